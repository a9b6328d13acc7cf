#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flash_fixture.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using Vec = std::vector<double>;

const test::PrFluid FLUID({test::CO2, test::NC4, test::NC10}, test::T160F);
const Vec FEED = {0.5, 0.2, 0.3};
constexpr double P_LIQUID = 1500;  // a stable liquid
constexpr double P_SPLIT = 500;    // two phases

/// The one-phase state of the feed at P, with the options of the test.
void one_phase_state(double P, int istam = 0) {
  test::load_sample(FLUID, FEED, P);
  EosOptsGroup& O = EOSOPTS;
  O.ISTAM = istam;
  O.TOLSAS = 1e-10;
  O.TOLSUM = 1e-3;
  O.SWIPSA = 1e-2;
  O.MAXSAS = 200;
  FLASHCTL.NPFL = 1;
}

/// Tangent-plane distance of y from the feed by the independent equation of state.
double tangent_plane(const Vec& y, double P) {
  const Vec lz = FLUID.ln_phi(FEED, P), ly = FLUID.ln_phi(y, P);
  double f = 0;
  for (int i = 0; i < 3; ++i) f += y[i] * (std::log(y[i]) + ly[i] - std::log(FEED[i]) - lz[i]);
  return f;
}

/// The stable one-phase result: the feed in slot 2 with its Z, amount 1, nothing elsewhere.
void expect_feed_restored(double P) {
  const auto& F = FLASHCTL;
  double z = 0;
  FLUID.ln_phi(FEED, P, &z);
  EXPECT_EQ(F.NPFL, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(F.XFL(2, i), FEED[i - 1]);
  EXPECT_NEAR(F.ZFL(2), z, 1e-9);
  EXPECT_EQ(F.BETAFL(2), 1.0);
  EXPECT_EQ(F.BETAFL(3), 0.0);
  EXPECT_EQ(F.BETAFL(4), 0.0);
}

TEST(StabSs, StableLiquidStaysOnePhase) {
  one_phase_state(P_LIQUID);
  STAB_SS(0);
  expect_feed_restored(P_LIQUID);
  EXPECT_GT(FLASHCTL.NITSPS, 0);
  EXPECT_EQ(FLASHCTL.NITSPN, 0);
  EXPECT_EQ(FLASHCTL.JTRIAL, 2);
  EXPECT_EQ(FLASHCTL.NXMIN, 3);
}

TEST(StabSs, UnstableFeedReturnsANormalisedTrialPhase) {
  struct Case {
    const char* name;
    int istam;
  };
  const Case cases[] = {{"successive substitution", 0}, {"with the Newton finish", -1}};
  Vec first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    one_phase_state(P_SPLIT, c.istam);
    STAB_SS(0);
    const auto& F = FLASHCTL;
    ASSERT_EQ(F.NPFL, 2);
    const Vec y = {F.XFL(2, 1), F.XFL(2, 2), F.XFL(2, 3)};
    EXPECT_NEAR(y[0] + y[1] + y[2], 1.0, 1e-15);
    EXPECT_LT(tangent_plane(y, P_SPLIT), -1e-3);  // the trial phase lowers the Gibbs energy
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(F.ZFEED(i), FEED[i - 1]);
    if (c.istam < 0) {
      EXPECT_GT(F.NITSPN, 0);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], first[i], 1e-7);  // the same stationary point
    } else {
      EXPECT_EQ(F.NITSPN, 0);
      first = y;
    }
  }
}

TEST(StabSs, LimitsAndTolerancesOfTheOnePhaseTest) {
  {
    SCOPED_TRACE("no iteration allowed: only the feed is evaluated");
    one_phase_state(P_SPLIT, -1);
    EOSOPTS.MAXSAS = 0;
    STAB_SS(0);
    expect_feed_restored(P_SPLIT);
    EXPECT_EQ(FLASHCTL.NITSPS, 0);
    EXPECT_EQ(FLASHCTL.NITSPN, 0);
  }
  {
    SCOPED_TRACE("a sum tolerance above every trial's excess over 1 finds no instability");
    one_phase_state(P_SPLIT);
    EOSOPTS.TOLSUM = 1e6;
    STAB_SS(0);
    expect_feed_restored(P_SPLIT);
  }
}

/// What the first substitution of a Wilson trial gives, formed in the order the test forms it:
/// E = max |ln x_i + ln phi_i(x) - d_i| of the start x, S - 1 with S = sum_i exp(d_i - ln phi_i(x)),
/// and the mean |W_i / S - z_i|.
struct FirstSubstitution {
  double e, excess, mean;
};
FirstSubstitution first_substitution(double P, bool vapour) {
  one_phase_state(P);
  auto& F = FLASHCTL;
  int istd = 0;
  F.JPFIRST = F.JPLAST = 2;
  for (int i = 1; i <= 3; ++i) F.XFL(2, i) = FEED[i - 1];
  FUGACITY(istd);
  double d[3], x[3], s = 0;
  const double tr = EOSOPTS.RTFL / double(10.732f);
  for (int i = 0; i < 3; ++i) {
    d[i] = std::log(FEED[i]) + F.LNPHIFL(2, i + 1);
    // Wilson's K-value, ln K = 5.37 (1 + omega)(1 - Tc/T) + ln(Pc/P), with 5.37 in single precision.
    const double w1 = 1.0 + F.ACENFL(i + 1);
    const double k = std::exp(double(5.37f) * (w1 - w1 * F.TCFL(i + 1) / tr)) * F.PCFL(i + 1) / P;
    x[i] = vapour ? k * FEED[i] : FEED[i] / k;
    s += x[i];
  }
  const double u = 1.0 / s;
  for (int i = 0; i < 3; ++i) F.XFL(2, i + 1) = x[i] = x[i] * u;
  FUGACITY(istd);
  FirstSubstitution r{0, 0, 0};
  double w[3], sum = 0;
  for (int i = 0; i < 3; ++i) {
    r.e = std::max(r.e, std::abs(std::log(x[i]) + F.LNPHIFL(2, i + 1) - d[i]));
    w[i] = std::exp(d[i] - F.LNPHIFL(2, i + 1));
    sum += w[i];
  }
  r.excess = sum - 1.0;
  for (int i = 0; i < 3; ++i) r.mean += std::abs(w[i] * (1.0 / sum) - FEED[i]);
  r.mean *= 1.0 / 3.0;
  return r;
}

TEST(StabSs, DecisionBoundsAreStrict) {
  // One substitution per trial. With the convergence tolerance above its residual, the vapour-like
  // trial is judged on its first substitution; the liquid-like trial then has a sum below 1 and
  // the two Wilson starts lie on opposite sides of the feed, so the vapour-like trial decides.
  // At 700 psia that trial's S - 1 is below its mean difference, at 500 psia above it.
  struct Case {
    const char* name;
    double P;
    char bound;  // 'E': TOLSAS, 'S': TOLSUM at S - 1, 'M': TOLSUM at the mean difference
  };
  const Case cases[] = {{"residual equal to TOLSAS", 500, 'E'},
                        {"S - 1 equal to TOLSUM", 700, 'S'},
                        {"mean difference equal to TOLSUM", 500, 'M'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FirstSubstitution v = first_substitution(c.P, true), l = first_substitution(c.P, false);
    ASSERT_LT(l.excess, 0.0);
    ASSERT_EQ(c.bound == 'S', v.excess < v.mean);
    for (bool at_bound : {true, false}) {
      one_phase_state(c.P);
      EosOptsGroup& O = EOSOPTS;
      O.MAXSAS = 1;
      O.TOLSAS = 1e300;
      if (c.bound == 'E') O.TOLSAS = at_bound ? v.e : std::nextafter(v.e, 1e300);
      if (c.bound == 'S') O.TOLSUM = at_bound ? v.excess : std::nextafter(v.excess, 0.0);
      if (c.bound == 'M') O.TOLSUM = at_bound ? v.mean : std::nextafter(v.mean, 0.0);
      STAB_SS(0);
      if (c.bound != 'E') {
        EXPECT_EQ(FLASHCTL.NPFL, at_bound ? 1 : 2) << (at_bound ? "at the bound" : "just past it");
        continue;
      }
      // At the bound the trial has not converged in its one iteration, but its iterate lies below
      // the tangent plane, which shows the instability as well: it is left in slot 2 with its own
      // ln phi. Just past the bound the trial has converged, and slot 2 keeps the ln phi of the
      // Wilson start it was evaluated at.
      const auto& F = FLASHCTL;
      ASSERT_EQ(F.NPFL, 2) << (at_bound ? "at the bound" : "just past it");
      const Vec x = {F.XFL(2, 1), F.XFL(2, 2), F.XFL(2, 3)};
      EXPECT_LT(tangent_plane(x, c.P), -1e-8);
      const Vec lp = FLUID.ln_phi(x, c.P);
      double gap = 0;
      for (int i = 0; i < 3; ++i) gap = std::max(gap, std::abs(lp[i] - F.LNPHIFL(2, i + 1)));
      EXPECT_EQ(gap < 1e-9, at_bound) << gap;
    }
  }
}

/// The converged two-phase split of the feed at P, from the independent flash, in slots 2 (liquid)
/// and 3 (vapour), with slot 4 spare.
void two_phase_state(double P) {
  const test::TwoPhase eq = test::reference_flash(FLUID, FEED, P);
  one_phase_state(P);
  auto& F = FLASHCTL;
  F.NPFL = 2;
  F.BETAFL(2) = 1 - eq.vapour;
  F.BETAFL(3) = eq.vapour;
  for (int i = 1; i <= 3; ++i) {
    F.XFL(2, i) = eq.x[i - 1];
    F.XFL(3, i) = eq.y[i - 1];
  }
}

TEST(StabSs, StableTwoPhaseStateKeepsItsSplit) {
  two_phase_state(P_SPLIT);
  auto& F = FLASHCTL;
  const double b2 = F.BETAFL(2), b3 = F.BETAFL(3);
  const Vec x2 = {F.XFL(2, 1), F.XFL(2, 2), F.XFL(2, 3)}, x3 = {F.XFL(3, 1), F.XFL(3, 2), F.XFL(3, 3)};
  // The reference is the slot with the larger beta_j sum_i x_i (ln x_i + ln phi_i).
  auto weighted = [&](const Vec& x, double b) {
    const Vec lp = FLUID.ln_phi(x, P_SPLIT);
    double g = 0;
    for (int i = 0; i < 3; ++i) g += x[i] * (std::log(x[i]) + lp[i]);
    return b * g;
  };
  const int jref = weighted(x2, b2) > weighted(x3, b3) ? 2 : 3;
  STAB_SS(0);
  EXPECT_EQ(F.NPFL, 2);
  EXPECT_EQ(F.JREF, jref);
  EXPECT_EQ(F.JOTHER, 5 - jref);
  EXPECT_EQ(F.BETAFL(4), 0.0);
  EXPECT_EQ(F.BETAFL(2), b2);
  EXPECT_EQ(F.BETAFL(3), b3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(F.XFL(2, i), x2[i - 1]);
    EXPECT_EQ(F.XFL(3, i), x3[i - 1]);
  }
  EXPECT_EQ(F.JTRIAL, 4);
  EXPECT_EQ(F.JPFIRST, 4);
  EXPECT_EQ(F.JPLAST, 4);
  EXPECT_GT(F.NITSPS, 0);
}

TEST(StabSs, TwoPhaseStateOffEquilibriumGainsAPhase) {
  // Slot 2 holds the equilibrium liquid, slot 3 the feed itself, which is unstable at this pressure.
  // With slot 3 the other slot, the tangent plane is the feed's, and a trial below it is found.
  two_phase_state(P_SPLIT);
  auto& F = FLASHCTL;
  F.BETAFL(2) = 0.1;
  F.BETAFL(3) = 0.9;
  for (int i = 1; i <= 3; ++i) F.XFL(3, i) = FEED[i - 1];
  const Vec x2 = {F.XFL(2, 1), F.XFL(2, 2), F.XFL(2, 3)};
  auto weighted = [&](const Vec& x, double b) {
    const Vec lp = FLUID.ln_phi(x, P_SPLIT);
    double g = 0;
    for (int i = 0; i < 3; ++i) g += x[i] * (std::log(x[i]) + lp[i]);
    return b * g;
  };
  ASSERT_GT(weighted(x2, 0.1), weighted(FEED, 0.9));  // so JREF = 2 and JOTHER = 3
  STAB_SS(0);
  ASSERT_EQ(F.NPFL, 3);
  EXPECT_EQ(F.JREF, 2);
  EXPECT_EQ(F.JOTHER, 3);
  const Vec w = {F.XFL(4, 1), F.XFL(4, 2), F.XFL(4, 3)};
  EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-15);
  EXPECT_LT(tangent_plane(w, P_SPLIT), -1e-3);  // below the tangent plane of the feed
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(F.XFL(2, i), x2[i - 1]);
    EXPECT_EQ(F.XFL(3, i), FEED[i - 1]);
  }
}

TEST(StabSs, TwoPhaseTrialsRunByTheShareOfTheFirstComponent) {
  // Two equal slots (so JREF = 3) with a first-component fraction r; one substitution per trial and a
  // convergence tolerance no trial meets in one step, so every trial run counts one iteration: the
  // mean, the two rich trials and the fugacity trial, plus the shifted trial when r > 0.11 strictly.
  // Without an iteration no trial runs at all.
  struct Case {
    const char* name;
    double r;
    int maxsas;
    int trials;
  };
  const Case cases[] = {{"first fraction exactly 0.11", 0.11, 1, 4},
                        {"first fraction just above 0.11", std::nextafter(0.11, 1.0), 1, 5},
                        {"no iteration allowed", 0.3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    one_phase_state(P_SPLIT, -1);
    auto& F = FLASHCTL;
    EOSOPTS.MAXSAS = c.maxsas;
    EOSOPTS.TOLSAS = 1e-14;
    F.NPFL = 2;
    F.BETAFL(2) = F.BETAFL(3) = 0.5;
    const Vec x = {c.r, 0.6 - c.r, 0.4};
    for (int i = 1; i <= 3; ++i) F.XFL(2, i) = F.XFL(3, i) = x[i - 1];
    STAB_SS(0);
    EXPECT_EQ(F.JREF, 3);
    EXPECT_EQ(F.NPFL, 2);
    EXPECT_EQ(F.NITSPS, c.trials);
    EXPECT_EQ(F.NITSPN, 0);
    EXPECT_EQ(F.BETAFL(4), 0.0);
  }
}

TEST(StabSs, EqualWeightedGibbsTermsMakeSlotThreeTheReference) {
  // Two identical halves of a stable liquid: equal terms, JREF = 3; no third phase.
  one_phase_state(P_LIQUID);
  auto& F = FLASHCTL;
  F.NPFL = 2;
  F.BETAFL(2) = F.BETAFL(3) = 0.5;
  for (int i = 1; i <= 3; ++i) F.XFL(2, i) = F.XFL(3, i) = FEED[i - 1];
  STAB_SS(0);
  EXPECT_EQ(F.JREF, 3);
  EXPECT_EQ(F.JOTHER, 2);
  EXPECT_EQ(F.NPFL, 2);
  EXPECT_EQ(F.BETAFL(4), 0.0);
}

}  // namespace
}  // namespace mrx
