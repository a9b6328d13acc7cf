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
#include "pressure/batched_llt.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

/// Factorisation of entries 1..COUNT, order N.
void factorise(int COUNT, int N) {
  auto& F = FLASHCTL;
  auto& H = HESSBL;
  auto& beta = F.mcb_beta;
  auto& xi = F.mcb_xi;
  auto& delta = F.mcb_delta;
  auto& theta = F.mcb_theta;
  auto& d = F.mcb_pivot;
  auto& sum = F.mcb_sum;
  const double ONE = CONSTANTS.ONE, TWO = CONSTANTS.TWO;
  // eps = SRELPR (2^-52): eps^(1/4) = 2^-13 scales the smallest pivot bound, kappa = 1 + 2 sqrt(eps)
  // keeps a replaced pivot just above its bound.
  const double eps = SOLVER.SRELPR;
  const double eps4 = std::sqrt(std::sqrt(eps));
  const double kappa = ONE + TWO * std::sqrt(eps);
  const double n_real = double(N);

  // 1 to 5. Largest diagonal element (signed) and off-diagonal magnitude, the scale and the bound.
  for (int b = 1; b <= COUNT; ++b) {
    beta(b) = H(b, 1, 1);
    xi(b) = 0.0;
  }
  for (int i = 2; i <= N; ++i)
    for (int b = 1; b <= COUNT; ++b) beta(b) = std::max(beta(b), H(b, i, i));
  for (int j = 2; j <= N; ++j)
    for (int i = 1; i < j; ++i)
      for (int b = 1; b <= COUNT; ++b) xi(b) = std::max(xi(b), std::abs(H(b, i, j)));
  for (int b = 1; b <= COUNT; ++b) {
    const double mu = ADDBL(b);
    LSPDBL(b) = mu == 0.0;
    // No off-diagonal element and no positive diagonal element leaves a scale of 0, under which a
    // pivot that is not positive would have no finite replacement; the scale 1 is taken instead.
    const double scale = std::sqrt(std::max(xi(b) / n_real, beta(b) + mu));
    beta(b) = scale > 0.0 ? scale : ONE;
    delta(b) = eps4 * beta(b);
  }
  // 6 and 7. The shift on the diagonal; ADDBL then accumulates the largest pivot shortfall.
  for (int i = 1; i <= N; ++i)
    for (int b = 1; b <= COUNT; ++b) H(b, i, i) = H(b, i, i) + ADDBL(b);
  for (int b = 1; b <= COUNT; ++b) ADDBL(b) = 0.0;

  // 8. Columns in order.
  for (int j = 1; j <= N; ++j) {
    for (int b = 1; b <= COUNT; ++b) sum(b) = 0.0;
    for (int k = 1; k < j; ++k)
      for (int b = 1; b <= COUNT; ++b) sum(b) += H(b, k, j) * H(b, k, j);
    for (int b = 1; b <= COUNT; ++b) {
      d(b) = H(b, j, j) - sum(b);
      theta(b) = 0.0;
    }
    for (int i = j + 1; i <= N; ++i) {
      for (int b = 1; b <= COUNT; ++b) sum(b) = 0.0;
      for (int k = 1; k < j; ++k)
        for (int b = 1; b <= COUNT; ++b) sum(b) += H(b, k, i) * H(b, k, j);
      for (int b = 1; b <= COUNT; ++b) {
        H(b, j, i) = H(b, j, i) - sum(b);
        theta(b) = std::max(theta(b), std::abs(H(b, j, i)));
      }
    }
    for (int b = 1; b <= COUNT; ++b) {
      const double q = kappa * std::max(theta(b) / beta(b), delta(b));
      ADDBL(b) = std::max(ADDBL(b), q * q - d(b));
      // A positive pivot is kept however small; only a pivot that is not positive is replaced.
      double l;
      if (d(b) > 0.0) {
        l = std::sqrt(d(b));
      } else {
        l = q;
        LSPDBL(b) = 0;
      }
      DINVBL(b, j) = ONE / l;
    }
    for (int i = j + 1; i <= N; ++i)
      for (int b = 1; b <= COUNT; ++b) H(b, j, i) = H(b, j, i) * DINVBL(b, j);
  }

  // 10. A positive definite entry reports no shortfall; any other raises IHINDB.
  for (int b = 1; b <= COUNT; ++b) {
    if (LSPDBL(b) != 0)
      ADDBL(b) = 0.0;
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
