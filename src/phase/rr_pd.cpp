// RR_PD: phase amounts of a three-phase estimate with fixed K-values (the estimate shortcut).
#include <algorithm>
#include <cmath>

#include "core/sp.hpp"
#include "data/eosopts.hpp"
#include "data/flashctl.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {
constexpr double STEP_TINY = 1e-12;  // steps of this size or less are never bounded
constexpr double FAILED = -1.0;      // BETAFL(2) of an estimate that did not converge
}  // namespace

void RR_PD() {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  const auto& KFL = F.KFL;
  const auto& z = F.ZFEED;
  auto& c = F.rr_m;
  auto& t = F.rr_t;
  auto& beta = F.rr_beta;
  auto& res = F.rr_g;
  auto& jac = F.rr_h;
  auto& step = F.rr_step;
  const int ncfl = F.NCFL;
  const int L = F.JPLAST;
  const double TOLPD = EOSOPTS.TOLPD;

  for (int j = 3; j <= L; ++j) {
    beta(j) = BETAFL(j);
    for (int i = 1; i <= ncfl; ++i) c(j, i) = 1.0 / KFL(j, i) - 1.0;
  }
  int n = 0;
  bool converged = false;
  for (int pass = 1; pass <= EOSOPTS.MAXPD; ++pass) {
    bool defined = true;
    for (int i = 1; i <= ncfl; ++i) {
      double den = 1.0;
      for (int j = 3; j <= L; ++j) den += beta(j) * c(j, i);
      t(i) = 1.0 / den;
      if (!std::isfinite(t(i))) defined = false;
    }
    double hoff = 0.0;  // off-diagonal, accumulated in single precision
    for (int j = 3; j <= L; ++j) {
      res(j) = 0.0;
      jac(j) = 0.0;
    }
    for (int i = 1; i <= ncfl; ++i) {
      for (int j = 3; j <= L; ++j) {
        res(j) += z(i) * c(j, i) * t(i);
        jac(j) -= z(i) * c(j, i) * c(j, i) * t(i) * t(i);
      }
      hoff = sp(hoff - z(i) * c(3, i) * c(L, i) * t(i) * t(i));
    }
    const double det = jac(3) * jac(L) - sp(hoff * hoff);
    const double r = sp(1.0 / det);
    if (!defined || !std::isfinite(r)) {
      // Amounts at a pole of the balance (a zero denominator; a negative one is kept, the caller
      // rejects an estimate whose amounts sum above 1), or a Jacobian singular in single precision:
      // no estimate.
      ++F.kernel_fallbacks;
      break;
    }
    step(3) = (hoff * res(L) - jac(L) * res(3)) * r;
    step(L) = (hoff * res(3) - jac(3) * res(L)) * r;
    ++n;
    double ed = 0.0, ef = 0.0;
    for (int j = 3; j <= L; ++j) {
      ed = std::max(ed, sp(std::abs(step(j))));
      ef = std::max(ef, sp(std::abs(res(j))));
    }
    if (ed <= TOLPD || ef <= TOLPD) {
      converged = true;
      break;
    }
    // A step past 1 or below 0 moves the amount halfway to that bound instead.
    for (int j = 3; j <= L; ++j) {
      double d = step(j);
      if (d > STEP_TINY && sp((1.0 - beta(j)) / d) < 1.0) d = 0.5 * (1.0 - beta(j));
      if (d < -STEP_TINY && sp(-beta(j) / d) < 1.0) d = -0.5 * beta(j);
      beta(j) += d;
    }
  }
  F.NITPD += n;
  if (!converged) {
    BETAFL(2) = FAILED;
    return;
  }
  for (int i = 1; i <= ncfl; ++i) {
    XFL(2, i) = z(i) * t(i);
    for (int j = 3; j <= L; ++j) XFL(j, i) = XFL(2, i) / KFL(j, i);
  }
  float sum = 0.0f;
  for (int j = 3; j <= L; ++j) {
    BETAFL(j) = beta(j);
    sum = float(double(sum) + beta(j));
  }
  BETAFL(2) = 1.0 - double(sum);
}

}  // namespace mrx
