// MCHOL_STMIN: curvature test of the minimisation stability test. A plain LDL' factorisation of HESSFL
// (order NXMIN, lower triangle read, not written) that stops at the first pivot not above 1e-10 and
// then returns in DELXFL a direction of non-positive curvature.
#include <algorithm>
#include <cmath>

#include "data/flashctl.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {
constexpr double PIVOT_MIN = 1e-10;  // smallest pivot taken as positive
}  // namespace

void MCHOL_STMIN() {
  auto& F = FLASHCTL;
  const auto& H = F.HESSFL;
  auto& Dp = F.st_piv;
  auto& L = F.st_l;
  auto& s = F.DELXFL;
  const int n = F.NXMIN;
  if (n < 1) {
    F.IHINDF = 0;
    return;
  }

  int a = 0;  // the failed pivot, 0 while every pivot is positive
  Dp(1) = H(1, 1);
  if (Dp(1) <= PIVOT_MIN) a = 1;
  for (int j = 2; j <= n && a == 0; ++j) {
    for (int c = 1; c < j; ++c) {
      double t = H(j, c);
      for (int m = 1; m < c; ++m) t -= L(j, m) * Dp(m) * L(c, m);
      L(j, c) = t / Dp(c);
    }
    double dj = H(j, j);
    for (int c = 1; c < j; ++c) dj -= L(j, c) * L(j, c) * Dp(c);
    Dp(j) = dj;
    if (dj <= PIVOT_MIN) a = j;
  }
  if (a == 0) {
    F.IHINDF = 0;
    return;
  }

  ++F.NITIND;
  F.IHINDF = 1;
  s(a) = 1.0;
  for (int m = a + 1; m <= n; ++m) s(m) = 0.0;
  if (a == 1) return;
  for (int k = 1; k < a; ++k) s(k) = 0.0;
  if (Dp(a) == 0.0) {
    // No curvature at all along the factor row: a direction from the size of the matrix instead.
    const double beta2 = std::max(F.HDIAGMAX, F.HOFFMAX / double(n));
    for (int c = 1; c <= a - 2; ++c) L(a, c) = 0.0;
    L(a, a - 1) = -std::sqrt(beta2);
  }
  // Back substitution with the transposed factor: s' H s = D(a).
  for (int k = a - 1; k >= 1; --k) {
    double t = 0.0;
    for (int m = k + 1; m <= a; ++m) t += L(m, k) * s(m);
    s(k) = -t;
  }
}

}  // namespace mrx
