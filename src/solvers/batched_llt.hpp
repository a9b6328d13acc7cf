#pragma once
// Solve with a batched L L' factor: one system per list entry b, the entry innermost in every loop.
#include "core/array.hpp"

namespace mrx {

/// X(b, .) := (L L')^-1 RHS(b, .) for entries 1..COUNT of order N. The strict lower factor element
/// L(i, k), k < i, is held at position (b, k, i) of FACTOR when TRANSPOSED, at (b, i, k) otherwise;
/// DINV(b, i) = 1/L(i, i); SUM is a work vector of at least COUNT entries.
template <bool TRANSPOSED>
void batched_llt_solve(const Array<double, 3>& FACTOR, const Array<double, 2>& DINV,
                       const Array<double, 2>& RHS, Array<double, 2>& X, Array<double, 1>& SUM, int COUNT,
                       int N) {
  // Contiguous columns over the entries, index e = entry - 1.
  auto l = [&](int i, int k) { return TRANSPOSED ? FACTOR.ptr(1, k, i) : FACTOR.ptr(1, i, k); };
  double* __restrict sum = SUM.data();
  for (int i = 1; i <= N; ++i) {
    const double* __restrict r = RHS.ptr(1, i);
    double* __restrict x = X.ptr(1, i);
    for (int e = 0; e < COUNT; ++e) x[e] = r[e];
  }
  // Forward: y_i = (y_i - sum_{k < i} L(i, k) y_k) / L(i, i).
  for (int i = 1; i <= N; ++i) {
    for (int e = 0; e < COUNT; ++e) sum[e] = 0.0;
    for (int k = 1; k < i; ++k) {
      const double* __restrict lik = l(i, k);
      const double* __restrict yk = X.ptr(1, k);
      for (int e = 0; e < COUNT; ++e) sum[e] += lik[e] * yk[e];
    }
    double* __restrict yi = X.ptr(1, i);
    const double* __restrict dinv = DINV.ptr(1, i);
    for (int e = 0; e < COUNT; ++e) yi[e] = (yi[e] - sum[e]) * dinv[e];
  }
  // Backward: x_i = (y_i - sum_{k > i} L(k, i) x_k) / L(i, i).
  for (int i = N; i >= 1; --i) {
    for (int e = 0; e < COUNT; ++e) sum[e] = 0.0;
    for (int k = i + 1; k <= N; ++k) {
      const double* __restrict lki = l(k, i);
      const double* __restrict xk = X.ptr(1, k);
      for (int e = 0; e < COUNT; ++e) sum[e] += lki[e] * xk[e];
    }
    double* __restrict xi = X.ptr(1, i);
    const double* __restrict dinv = DINV.ptr(1, i);
    for (int e = 0; e < COUNT; ++e) xi[e] = (xi[e] - sum[e]) * dinv[e];
  }
}

}  // namespace mrx
