// RR_MULTI: Rachford-Rice material balance of the sample for two or three hydrocarbon phases.
#include <algorithm>
#include <cmath>

#include "core/sp.hpp"
#include "data/eosopts.hpp"
#include "data/flashctl.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double G_ZERO = 1e-10;      // |g| at the caller's amount that needs no bracket search
constexpr double BRACKET_STEP = 0.2;  // bracket search: step as a share of the way to the bound
constexpr int BRACKET_STEPS = 5;
constexpr double STEP_TINY = 1e-12;    // Newton steps of this size or less are never bounded
constexpr double AMOUNT_TINY = 1e-12;  // an amount this small that still falls ends the start
const double DET_TINY = sp(1e-14);     // singular three-phase Jacobian
constexpr double RESTART2 = 0.01;      // second start: this share of the caller's amount of slot 4
const double RESTART3 = sp(1.99);      // third start: this multiple of it
constexpr double CLAMP_LOW = 1e-8;     // recovery of amounts and fractions outside [0, 1]
constexpr double CLAMP_HIGH = 0.99999999;

/// t_i = 1 / (1 + sum_q beta_q m(q, i)) of every component; false at a pole of the balance (a zero
/// denominator). A negative denominator is kept: three-phase amounts may sum above 1 during the
/// iteration, and a converged result of that kind goes through the recovery below.
bool phase_factors(int ncfl, int jplast) {
  auto& F = FLASHCTL;
  for (int i = 1; i <= ncfl; ++i) {
    double den = 1.0;
    for (int q = 3; q <= jplast; ++q) den += F.rr_beta(q) * F.rr_m(q, i);
    F.rr_t(i) = 1.0 / den;
    if (!std::isfinite(F.rr_t(i))) return false;
  }
  return true;
}

/// g(beta) = sum_i z_i m_i / (1 + beta m_i) of the two-phase split.
double two_phase_g(double beta, int ncfl) {
  const auto& F = FLASHCTL;
  double g = 0.0;
  for (int i = 1; i <= ncfl; ++i) g += F.ZFEED(i) * F.rr_m(3, i) / (1.0 + beta * F.rr_m(3, i));
  return g;
}

}  // namespace

void RR_MULTI(int ISTD) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  auto& KFL = F.KFL;
  const auto& z = F.ZFEED;
  auto& m = F.rr_m;
  auto& t = F.rr_t;
  auto& beta = F.rr_beta;
  auto& g = F.rr_g;
  auto& h = F.rr_h;
  auto& step = F.rr_step;
  const int ncfl = F.NCFL;
  const int jplast = F.JPLAST;
  const bool three = F.NPFL == 3;
  const double TOLPD = EOSOPTS.TOLPD;
  const int MAXPD = EOSOPTS.MAXPD;

  F.IERRFL = 0;
  for (int p = 3; p <= jplast; ++p) {
    for (int i = 1; i <= ncfl; ++i) m(p, i) = 1.0 / KFL(p, i) - 1.0;
    beta(p) = BETAFL(p);
  }

  if (!three) {
    // Short bracket search on g, which falls as the amount rises.
    double b0 = beta(3);
    double g0 = two_phase_g(b0, ncfl);
    if (std::abs(g0) > G_ZERO) {
      const double bound = g0 < 0.0 ? 0.0 : 1.0;
      const double s = BRACKET_STEP * (bound - b0);
      double b1 = b0;
      for (int k = 1; k <= BRACKET_STEPS; ++k) {
        b1 = b0 + s;
        const double g1 = two_phase_g(b1, ncfl);
        if (g0 * g1 <= 0.0) break;
        if (k < BRACKET_STEPS) {
          b0 = b1;
          g0 = g1;
        }
      }
      beta(3) = 0.5 * (b0 + b1);
    }
  }

  const int starts = three ? 3 : 1;
  int passes = 0;
  bool converged = false;
  for (int start = 1; start <= starts && !converged; ++start) {
    if (start == 2) beta(4) = RESTART2 * BETAFL(4);
    if (start == 3) beta(4) = RESTART3 * BETAFL(4);
    for (int pass = 1; pass <= MAXPD; ++pass) {
      if (!phase_factors(ncfl, jplast)) {
        ++F.kernel_fallbacks;
        break;
      }
      for (int p = 3; p <= jplast; ++p) {
        double gp = 0.0, hp = 0.0;
        for (int i = 1; i <= ncfl; ++i) {
          gp += z(i) * m(p, i) * t(i);
          hp -= z(i) * m(p, i) * m(p, i) * t(i) * t(i);
        }
        g(p) = gp;
        h(p) = hp;
      }
      if (!three) {
        step(3) = -g(3) / h(3);
      } else {
        double h34 = 0.0;
        for (int i = 1; i <= ncfl; ++i) h34 -= z(i) * m(3, i) * m(4, i) * t(i) * t(i);
        const double det = h(3) * h(4) - h34 * h34;
        if (std::abs(det) < DET_TINY) {
          F.IERRFL = 2;
          ++F.NPHDSNOCNV;
          return;
        }
        step(3) = (h34 * g(4) - h(4) * g(3)) / det;
        step(4) = (h34 * g(3) - h(3) * g(4)) / det;
      }
      ++passes;
      double dmax = 0.0, gmax = 0.0;
      for (int p = 3; p <= jplast; ++p) {
        dmax = std::max(dmax, std::abs(step(p)));
        gmax = std::max(gmax, std::abs(g(p)));
      }
      if (dmax <= TOLPD || gmax <= TOLPD) {
        converged = true;
        break;
      }
      // Each amount moves at most halfway to 0 or 1; one that is already vanishing ends the start.
      bool vanished = false;
      for (int p = 3; p <= jplast && !vanished; ++p) {
        double d = step(p);
        if (d > STEP_TINY && (1.0 - beta(p)) / d < 1.0) d = 0.5 * (1.0 - beta(p));
        if (d < -STEP_TINY) {
          if (-beta(p) / d < 1.0) d = -0.5 * beta(p);
          if (beta(p) < AMOUNT_TINY) {
            vanished = true;
            break;
          }
        }
        beta(p) += d;
      }
      if (vanished) break;
    }
  }

  if (!converged) {
    if (three && F.IRRFAIL == 0) {
      F.IRRDROP = 1;
      F.IRRFAIL = 1;
      F.NITPD += passes;
    } else {
      F.IERRFL = 1;
      ++F.NPHDSNOCNV;
      F.NPFL = 1;
    }
    return;
  }

  F.NITPD += passes;
  auto& S = F.rr_sum;
  double rest = 1.0;
  for (int p = 3; p <= jplast; ++p) rest -= beta(p);
  beta(2) = rest;
  for (int p = 2; p <= jplast; ++p) S(p) = 0.0;
  for (int i = 1; i <= ncfl; ++i) {
    XFL(2, i) = z(i) * t(i);
    S(2) += XFL(2, i);
    for (int p = 3; p <= jplast; ++p) {
      XFL(p, i) = XFL(2, i) / KFL(p, i);
      S(p) += XFL(p, i);
    }
  }
  bool inside = true;
  for (int p = 2; p <= jplast; ++p) {
    BETAFL(p) = beta(p);
    if (BETAFL(p) < 0.0 || BETAFL(p) > 1.0) inside = false;
  }
  if (inside) return;

  // Recovery of a split with an amount outside [0, 1]: clamp, renormalise, rebuild the ratios.
  auto clamp = [](double v) { return v < 0.0 ? CLAMP_LOW : (v > 1.0 ? CLAMP_HIGH : v); };
  double total = 0.0;
  for (int p = 2; p <= jplast; ++p) {
    BETAFL(p) = clamp(BETAFL(p));
    total += BETAFL(p);
    for (int i = 1; i <= ncfl; ++i) XFL(p, i) = clamp(XFL(p, i) / S(p));
  }
  for (int p = 2; p <= jplast; ++p) {
    BETAFL(p) /= total;
    double sum = 0.0;
    for (int i = 1; i <= ncfl; ++i) sum += XFL(p, i);
    for (int i = 1; i <= ncfl; ++i) XFL(p, i) /= sum;
  }
  for (int p = 3; p <= jplast; ++p)
    for (int i = 1; i <= ncfl; ++i) KFL(p, i) = XFL(2, i) / XFL(p, i);
}

}  // namespace mrx
