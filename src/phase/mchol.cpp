// MCHOL: modified Cholesky factorisation (Gill-Murray) of the Newton-stage Hessian.
#include <algorithm>
#include <cmath>

#include "data/flashctl.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double DELTA = 1e-10;  // smallest admissible pivot, also the threshold on the corrections
constexpr double SHIFT_FACTOR = 1 + 1e-10;  // safety factor of the diagonal shift

/// One factorisation pass over the lower triangle of HESSFL (order n): the reduced columns in mc_col,
/// the pivots in mc_piv, the corrections in mc_corr. The last column (the only one when n = 1) counts
/// a negative pivot candidate as a correction of twice its size.
void factor_pass(int n, double beta2) {
  auto& F = FLASHCTL;
  const auto& H = F.HESSFL;
  auto& C = F.mc_col;
  auto& D = F.mc_piv;
  auto& E = F.mc_corr;
  // theta^2 / beta2; beta2 is 0 only for an all-zero matrix, where theta is 0 as well.
  auto raise = [&](double theta) {
    if (beta2 > 0.0) return theta * theta / beta2;
    if (theta != 0.0) ++F.kernel_fallbacks;
    return 0.0;
  };
  for (int j = 1; j <= n; ++j) {
    // Pivot candidate: H(j,j) less the reduced row j times the factor row j, L(j,s) = C(j,s)/D(s).
    double cp = H(j, j);
    for (int s = 1; s < j; ++s) cp -= C(j, s) / D(s) * C(j, s);
    if (j == n) {
      D(j) = std::max(std::abs(cp), DELTA);
      E(j) = D(j) - cp;
      break;
    }
    double theta = 0.0;
    for (int i = j + 1; i <= n; ++i) {
      double c = H(i, j);
      for (int s = 1; s < j; ++s) c -= C(j, s) / D(s) * C(i, s);
      C(i, j) = c;
      theta = std::max(theta, std::abs(c));
    }
    const double r = std::max(std::abs(cp), DELTA);
    D(j) = std::max(r, raise(theta));
    E(j) = D(j) - r;
  }
}

}  // namespace

void MCHOL() {
  auto& F = FLASHCTL;
  auto& H = F.HESSFL;
  const auto& C = F.mc_col;
  const auto& D = F.mc_piv;
  const auto& E = F.mc_corr;
  const int n = F.NXMIN;
  if (n < 1) return;

  const double beta2 = std::max(F.HDIAGMAX, F.HOFFMAX / double(n));
  factor_pass(n, beta2);
  double emax = 0.0;
  for (int k = 1; k <= n; ++k) emax = std::max(emax, E(k));
  F.IHINDF = 0;
  if (emax > DELTA) {
    F.IHINDF = 1;
    ++F.NITIND;
    // Shift: the largest shortfall of H(i,i) below the signed sum of the other entries of its row.
    double worst = 0.0;
    for (int i = 1; i <= n; ++i) {
      double s = 2.0 * H(i, i);
      for (int l = 1; l <= n; ++l) s -= H(i, l);
      if (s < 0.0) worst = std::max(worst, -s);
    }
    const double tau = SHIFT_FACTOR * worst;
    if (emax > tau) {
      for (int i = 1; i <= n; ++i) H(i, i) += tau;
      F.HDIAGMAX += tau;
      factor_pass(n, beta2);
    }
  }
  // Factors in place: pivots on the diagonal, L below it, L times the pivot above it.
  for (int k = 1; k <= n; ++k) {
    H(k, k) = D(k);
    for (int i = k + 1; i <= n; ++i) {
      const double l = C(i, k) / D(k);
      H(i, k) = l;
      H(k, i) = l * D(k);
    }
  }
}

void mchol_solve(double* v, int n) {
  const auto& H = FLASHCTL.HESSFL;
  for (int k = 2; k <= n; ++k)
    for (int l = 1; l < k; ++l) v[k - 1] -= H(k, l) * v[l - 1];
  for (int k = n; k >= 1; --k) {
    for (int l = k + 1; l <= n; ++l) v[k - 1] -= H(k, l) * v[l - 1];
    v[k - 1] /= H(k, k);
  }
}

}  // namespace mrx
