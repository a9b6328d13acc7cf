#pragma once
// Solve with a batched L L' factor: one system per list entry b, the entry innermost in every loop.
#include "core/array.hpp"

namespace mrx {

/// X(b, .) := (L L')^-1 RHS(b, .) for entries 1..COUNT of order N. The strict lower factor element
/// L(i, k), k < i, is held at position (b, k, i) of FACTOR when TRANSPOSED, at (b, i, k) otherwise;
/// DINV(b, i) = 1/L(i, i); SUM is a work vector of at least COUNT entries.
template <bool TRANSPOSED>
void batched_llt_solve(const Array<double, 3>& FACTOR, const Array<double, 2>& DINV, const Array<double, 2>& RHS,
                       Array<double, 2>& X, Array<double, 1>& SUM, int COUNT, int N) {
  auto L = [&](int b, int i, int k) -> double { return TRANSPOSED ? FACTOR(b, k, i) : FACTOR(b, i, k); };
  for (int i = 1; i <= N; ++i)
    for (int b = 1; b <= COUNT; ++b) X(b, i) = RHS(b, i);
  // Forward: y_i = (y_i - sum_{k < i} L(i, k) y_k) / L(i, i).
  for (int i = 1; i <= N; ++i) {
    for (int b = 1; b <= COUNT; ++b) SUM(b) = 0.0;
    for (int k = 1; k < i; ++k)
      for (int b = 1; b <= COUNT; ++b) SUM(b) += L(b, i, k) * X(b, k);
    for (int b = 1; b <= COUNT; ++b) X(b, i) = (X(b, i) - SUM(b)) * DINV(b, i);
  }
  // Backward: x_i = (y_i - sum_{k > i} L(k, i) x_k) / L(i, i).
  for (int i = N; i >= 1; --i) {
    for (int b = 1; b <= COUNT; ++b) SUM(b) = 0.0;
    for (int k = i + 1; k <= N; ++k)
      for (int b = 1; b <= COUNT; ++b) SUM(b) += L(b, k, i) * X(b, k);
    for (int b = 1; b <= COUNT; ++b) X(b, i) = (X(b, i) - SUM(b)) * DINV(b, i);
  }
}

}  // namespace mrx
