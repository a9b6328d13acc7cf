#pragma once
// The cells of a Cartesian grid in the two orders of the per-block lists of a deck: natural order
// (I fastest, then J, then K) and block order (J fastest, then K, then I), for tests that write one
// reservoir in both.
#include <vector>

namespace mrx::test {

/// f(I, J, K) of every cell of an nx x ny x nz grid, in natural order or in block order.
template <class F>
std::vector<double> cells_in_order(bool block, int nx, int ny, int nz, F f) {
  std::vector<double> out;
  if (block) {
    for (int I = 1; I <= nx; ++I)
      for (int K = 1; K <= nz; ++K)
        for (int J = 1; J <= ny; ++J) out.push_back(f(I, J, K));
  } else {
    for (int K = 1; K <= nz; ++K)
      for (int J = 1; J <= ny; ++J)
        for (int I = 1; I <= nx; ++I) out.push_back(f(I, J, K));
  }
  return out;
}

}  // namespace mrx::test
