// MCHOL_BLOCKS: modified Cholesky factorisation and solve of one symmetric matrix per entry of a block
// list, all entries at once. The factor is always positive definite: L L' = H + mu I + E with E a
// non-negative diagonal, zero unless a pivot was not positive. The list entry is the first index of
// every batch array and the innermost loop of every step.
//
// Storage: on return the diagonal of HESSBL holds H(i, i) + mu and position (b, j, i), j < i, the
// factor element L(i, j); DINVBL(b, i) = 1/L(i, i). The lower triangle of HESSBL is never touched.
#include <algorithm>
#include <cmath>

#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "solvers/batched_llt.hpp"

namespace mrx {

namespace {

/// Factorisation of entries 1..COUNT, order N. Every loop below runs over the entries (index e =
/// entry - 1) of one contiguous column (b, i, j), b = 1..COUNT, of the batch arrays.
void factorise(int COUNT, int N) {
  auto& F = FLASHCTL;
  auto col = [](int i, int j) { return HESSBL.ptr(1, i, j); };
  double* __restrict beta = F.mcb_beta.data();
  double* __restrict xi = F.mcb_xi.data();
  double* __restrict delta = F.mcb_delta.data();
  double* __restrict theta = F.mcb_theta.data();
  double* __restrict d = F.mcb_pivot.data();
  double* __restrict sum = F.mcb_sum.data();
  double* __restrict add = ADDBL.data();
  int* __restrict spd = LSPDBL.data();
  const double ONE = CONSTANTS.ONE, TWO = CONSTANTS.TWO;
  // eps = SRELPR (2^-52): eps^(1/4) = 2^-13 scales the smallest pivot bound, kappa = 1 + 2 sqrt(eps)
  // keeps a replaced pivot just above its bound.
  const double eps = SOLVER.SRELPR;
  const double eps4 = std::sqrt(std::sqrt(eps));
  const double kappa = ONE + TWO * std::sqrt(eps);
  const double n_real = double(N);

  // 1 to 5. Largest diagonal element (signed) and off-diagonal magnitude, the scale and the bound.
  {
    const double* __restrict h = col(1, 1);
    for (int e = 0; e < COUNT; ++e) {
      beta[e] = h[e];
      xi[e] = 0.0;
    }
  }
  for (int i = 2; i <= N; ++i) {
    const double* __restrict h = col(i, i);
    for (int e = 0; e < COUNT; ++e) beta[e] = std::max(beta[e], h[e]);
  }
  for (int j = 2; j <= N; ++j)
    for (int i = 1; i < j; ++i) {
      const double* __restrict h = col(i, j);
      for (int e = 0; e < COUNT; ++e) xi[e] = std::max(xi[e], std::abs(h[e]));
    }
  for (int e = 0; e < COUNT; ++e) {
    const double mu = add[e];
    spd[e] = mu == 0.0;
    // No off-diagonal element and no positive diagonal element leaves a scale of 0, under which a
    // pivot that is not positive would have no finite replacement; the scale 1 is taken instead.
    const double scale = std::sqrt(std::max(xi[e] / n_real, beta[e] + mu));
    beta[e] = scale > 0.0 ? scale : ONE;
    delta[e] = eps4 * beta[e];
  }
  // 6 and 7. The shift on the diagonal; ADDBL then accumulates the largest pivot shortfall.
  for (int i = 1; i <= N; ++i) {
    double* __restrict h = col(i, i);
    for (int e = 0; e < COUNT; ++e) h[e] = h[e] + add[e];
  }
  for (int e = 0; e < COUNT; ++e) add[e] = 0.0;

  // 8. Columns in order; L(i, k) stands at (b, k, i).
  for (int j = 1; j <= N; ++j) {
    for (int e = 0; e < COUNT; ++e) sum[e] = 0.0;
    for (int k = 1; k < j; ++k) {
      const double* __restrict l = col(k, j);
      for (int e = 0; e < COUNT; ++e) sum[e] += l[e] * l[e];
    }
    {
      const double* __restrict h = col(j, j);
      for (int e = 0; e < COUNT; ++e) {
        d[e] = h[e] - sum[e];
        theta[e] = 0.0;
      }
    }
    for (int i = j + 1; i <= N; ++i) {
      for (int e = 0; e < COUNT; ++e) sum[e] = 0.0;
      for (int k = 1; k < j; ++k) {
        const double* __restrict li = col(k, i);
        const double* __restrict lj = col(k, j);
        for (int e = 0; e < COUNT; ++e) sum[e] += li[e] * lj[e];
      }
      double* __restrict t = col(j, i);
      for (int e = 0; e < COUNT; ++e) {
        t[e] = t[e] - sum[e];
        theta[e] = std::max(theta[e], std::abs(t[e]));
      }
    }
    double* __restrict dinv = DINVBL.ptr(1, j);
    for (int e = 0; e < COUNT; ++e) {
      const double q = kappa * std::max(theta[e] / beta[e], delta[e]);
      add[e] = std::max(add[e], q * q - d[e]);
      // A positive pivot is kept however small; only a pivot that is not positive is replaced.
      double l;
      if (d[e] > 0.0) {
        l = std::sqrt(d[e]);
      } else {
        l = q;
        spd[e] = 0;
      }
      dinv[e] = ONE / l;
    }
    for (int i = j + 1; i <= N; ++i) {
      double* __restrict t = col(j, i);
      for (int e = 0; e < COUNT; ++e) t[e] = t[e] * dinv[e];
    }
  }

  // 10. A positive definite entry reports no shortfall; any other raises IHINDB.
  for (int e = 0; e < COUNT; ++e) {
    if (spd[e] != 0)
      add[e] = 0.0;
    else
      F.IHINDB = 1;
  }
}

}  // namespace

void MCHOL_BLOCKS(int COUNT, int N, int MODE) {
  if (COUNT < 1 || N < 1) return;
  if (MODE != 2) factorise(COUNT, N);
  if (MODE != 1) batched_llt_solve<true>(HESSBL, DINVBL, RHSBL, SOLBL, FLASHCTL.mcb_sum, COUNT, N);
}

}  // namespace mrx
