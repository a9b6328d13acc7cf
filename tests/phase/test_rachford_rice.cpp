/*
 * Checks the Rachford-Rice solvers RR_MULTI and RR_PD against splits whose answer is known by
 * another route: a bisection for two phases, a feed mixed from chosen compositions and amounts for
 * three. Data passes through the globals FLASHCTL and EOSOPTS, so order matters: a helper loads
 * the sample, the test then overrides limits, calls the solver and reads amounts, compositions,
 * ratios and flags back. Slot 2 is the reference phase; slots 3 and 4 carry the starting amounts.
 * The failure cases also pin what must be left as it was on entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/sp.hpp"
#include "flash_fixture.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using Vec = std::vector<double>;

/// A two-phase sample: feed z, vapour/liquid K-values Kv (KFL(3, i) = 1/Kv_i), starting amount.
void two_phase(const Vec& z, const Vec& kv, double beta3) {
  test::load_plain(4, int(z.size()));
  auto& F = FLASHCTL;
  // The bound F.NCFL is not set in this function, so load_plain has to run before this loop.
  for (int i = 1; i <= F.NCFL; ++i) {
    F.ZFEED(i) = z[i - 1];
    F.KFL(3, i) = 1.0 / kv[i - 1];
  }
  F.NPFL = 2;
  F.JPFIRST = 2;
  F.JPLAST = 3;
  F.BETAFL(3) = beta3;
  // Both limits are reset on each call, so a test that wants its own TOLPD or MAXPD must assign it
  // after this helper.
  EOSOPTS.TOLPD = 1e-12;
  EOSOPTS.MAXPD = 50;
}

/// Three phases x2, x3, x4 (three components) with amounts b = (b2, b3, b4): the feed is their
/// mixture and KFL(p, i) = x2_i / xp_i, so the Rachford-Rice solution is b itself.
struct ThreePhase {
  Vec x2, x3, x4, b;
  Vec feed() const {
    Vec z(3);
    for (int i = 0; i < 3; ++i) z[i] = b[0] * x2[i] + b[1] * x3[i] + b[2] * x4[i];
    return z;
  }
};

void three_phase(const ThreePhase& t, double b3, double b4) {
  test::load_plain(4, 3);
  auto& F = FLASHCTL;
  const Vec z = t.feed();
  for (int i = 1; i <= 3; ++i) {
    F.ZFEED(i) = z[i - 1];
    F.KFL(3, i) = t.x2[i - 1] / t.x3[i - 1];
    F.KFL(4, i) = t.x2[i - 1] / t.x4[i - 1];
  }
  F.NPFL = 3;
  F.JPFIRST = 2;
  F.JPLAST = 4;
  // Only slots 3 and 4 get a start; BETAFL(2) is not assigned here, as the reference amount
  // follows from the other two.
  F.BETAFL(3) = b3;
  F.BETAFL(4) = b4;
  EOSOPTS.TOLPD = 1e-12;
  EOSOPTS.MAXPD = 50;
}

/// Vapour fraction of the two-phase Rachford-Rice equation by bisection on (0, 1).
double bisect_vapour(const Vec& z, const Vec& kv) {
  auto f = [&](double v) {
    double s = 0;
    for (size_t i = 0; i < z.size(); ++i) s += z[i] * (kv[i] - 1) / (1 + v * (kv[i] - 1));
    return s;
  };
  double lo = 0, hi = 1;
  // f falls as v grows, so a positive value puts the root to the right and moves lo, otherwise hi
  // moves. For z = (0.2, 0.3, 0.5), Kv = (3, 1.2, 0.2), f(0.5) is about -0.41 and hi becomes 0.5;
  // the root lies near 0.056. Without a sign change the result just runs to an end of the
  // interval.
  for (int k = 0; k < 200; ++k) (f(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}

const ThreePhase THREE{{0.1, 0.3, 0.6}, {0.6, 0.3, 0.1}, {0.3, 0.4, 0.3}, {0.3, 0.3, 0.4}};

TEST(RrMulti, TwoPhaseSolutionsAndFailures) {
  struct Case {
    const char* name;
    Vec z, kv;
    double start;
    int maxpd;
    bool split;  // a root inside (0, 1) is expected
  };
  // With K = (2, 1.5) f is still about 0.42 at v = 1, so no root lies in (0, 1). The last case
  // does have a root, but MAXPD = 0 must end in the same failure state.
  const Case cases[] = {
      {"start far below the root", {0.2, 0.3, 0.5}, {3.0, 1.2, 0.2}, 0.01, 50, true},
      {"start far above the root", {0.2, 0.3, 0.5}, {3.0, 1.2, 0.2}, 0.99, 50, true},
      {"every K above 1: root beyond the bound", {0.5, 0.5}, {2.0, 1.5}, 0.5, 50, false},
      {"no pass allowed", {0.2, 0.3, 0.5}, {3.0, 1.2, 0.2}, 0.3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    two_phase(c.z, c.kv, c.start);
    EOSOPTS.MAXPD = c.maxpd;
    auto& F = FLASHCTL;
    F.XFL(2, 1) = F.XFL(3, 1) = 0.123;  // marks the compositions on entry
    RR_MULTI(0);
    if (!c.split) {
      EXPECT_EQ(F.IERRFL, 1);
      EXPECT_EQ(F.NPFL, 1);
      EXPECT_EQ(F.NPHDSNOCNV, 1);
      EXPECT_EQ(F.NITPD, 0);
      // Exact equality: a failed solve must hand back the starting amount, not a partly iterated
      // one.
      EXPECT_EQ(F.BETAFL(3), c.start);
      EXPECT_EQ(F.XFL(2, 1), 0.123);
      continue;
    }
    const double v = bisect_vapour(c.z, c.kv);
    EXPECT_EQ(F.IERRFL, 0);
    EXPECT_GT(F.NITPD, 0);
    EXPECT_NEAR(F.BETAFL(3), v, 1e-10);
    EXPECT_DOUBLE_EQ(F.BETAFL(2) + F.BETAFL(3), 1.0);
    for (int i = 1; i <= F.NCFL; ++i) {
      const double x = c.z[i - 1] / (1 + v * (c.kv[i - 1] - 1));
      EXPECT_NEAR(F.XFL(2, i), x, 1e-10);
      EXPECT_NEAR(F.XFL(3, i), c.kv[i - 1] * x, 1e-10);
    }
  }
}

TEST(RrMulti, AmountAtTheRootNeedsOnePass) {
  // z = (1/2, 1/2), Kv = (2, 1/2): g(beta) = 1/(2(1 + beta)) - 1/(4(1 - beta/2)) vanishes at 1/2.
  two_phase({0.5, 0.5}, {2.0, 0.5}, 0.5);
  // Replaces the 1e-12 that two_phase has just set.
  EOSOPTS.TOLPD = 1e-10;
  RR_MULTI(0);
  EXPECT_EQ(FLASHCTL.IERRFL, 0);
  EXPECT_EQ(FLASHCTL.NITPD, 1);
  EXPECT_EQ(FLASHCTL.BETAFL(3), 0.5);
  // x_1 = 0.5 / (1 + 0.5 * (2 - 1)) = 1/3.
  EXPECT_NEAR(FLASHCTL.XFL(2, 1), 1.0 / 3.0, 1e-15);
}

TEST(RrMulti, ThreePhaseSolutionAndRecovery) {
  {
    SCOPED_TRACE("amounts inside [0, 1]");
    three_phase(THREE, 0.2, 0.5);
    RR_MULTI(0);
    const auto& F = FLASHCTL;
    EXPECT_EQ(F.IERRFL, 0);
    EXPECT_EQ(F.IRRDROP, 0);
    for (int p = 2; p <= 4; ++p) EXPECT_NEAR(F.BETAFL(p), THREE.b[p - 2], 1e-10);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(F.XFL(2, i), THREE.x2[i - 1], 1e-10);
      EXPECT_NEAR(F.XFL(3, i), THREE.x3[i - 1], 1e-10);
      EXPECT_NEAR(F.XFL(4, i), THREE.x4[i - 1], 1e-10);
    }
  }
  {
    // The balance is met with a reference amount of -0.2: it is clamped to 1e-8, the amounts are
    // renormalised to sum 1 and the ratios rebuilt from the (unchanged) compositions.
    SCOPED_TRACE("reference amount below 0");
    ThreePhase t = THREE;
    // The amounts still sum to 1 and the feed stays positive, (0.52, 0.36, 0.12), so the sample is
    // valid input although one amount is negative.
    t.b = {-0.2, 0.6, 0.6};
    three_phase(t, 0.55, 0.55);
    RR_MULTI(0);
    const auto& F = FLASHCTL;
    EXPECT_EQ(F.IERRFL, 0);
    const double total = 1e-8 + 1.2;
    EXPECT_NEAR(F.BETAFL(2), 1e-8 / total, 1e-12);
    EXPECT_NEAR(F.BETAFL(3), 0.6 / total, 1e-10);
    EXPECT_NEAR(F.BETAFL(4), 0.6 / total, 1e-10);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(F.XFL(3, i), t.x3[i - 1], 1e-10);
      // Compared with the stored compositions themselves, hence the tight bound; the next check is
      // against the constructed ratio and carries the solver's error.
      EXPECT_NEAR(F.KFL(3, i), F.XFL(2, i) / F.XFL(3, i), 1e-15);
      EXPECT_NEAR(F.KFL(4, i), t.x2[i - 1] / t.x4[i - 1], 1e-9);
    }
  }
}

TEST(RrMulti, ThreePhaseFailuresDropOnceThenEnd) {
  {
    SCOPED_TRACE("identical ratios of slots 3 and 4: singular Jacobian");
    ThreePhase t = THREE;
    // Rows 3 and 4 of KFL become equal, so the balances fix only the sum of the two amounts, not
    // each one.
    t.x4 = t.x3;
    three_phase(t, 0.2, 0.5);
    RR_MULTI(0);
    EXPECT_EQ(FLASHCTL.IERRFL, 2);
    EXPECT_EQ(FLASHCTL.NPHDSNOCNV, 1);
    EXPECT_EQ(FLASHCTL.BETAFL(4), 0.5);
  }
  {
    // One pass per start cannot converge from a distant start: three starts fail.
    SCOPED_TRACE("first and second failure within one flash");
    three_phase(THREE, 0.05, 0.05);
    EOSOPTS.MAXPD = 1;
    auto& F = FLASHCTL;
    RR_MULTI(0);
    EXPECT_EQ(F.IERRFL, 0);
    EXPECT_EQ(F.IRRDROP, 1);
    EXPECT_EQ(F.IRRFAIL, 1);
    // Three starts of one pass each.
    EXPECT_EQ(F.NITPD, 3);
    EXPECT_EQ(F.BETAFL(3), 0.05);
    // Only IRRDROP is cleared; IRRFAIL stays 1 from the first call, and the second failure must
    // end with one phase. NITPD is 3 again, not 6, so passes are counted per call.
    F.IRRDROP = 0;
    RR_MULTI(0);
    EXPECT_EQ(F.IERRFL, 1);
    EXPECT_EQ(F.NPFL, 1);
    EXPECT_EQ(F.NPHDSNOCNV, 1);
    EXPECT_EQ(F.NITPD, 3);
  }
}

TEST(RrPd, ThreePhaseEstimates) {
  struct Case {
    const char* name;
    ThreePhase t;
    double b3, b4;
    int maxpd;
    double beta2;  // expected BETAFL(2); -1 marks a failed estimate
  };
  ThreePhase over = THREE;
  // RR_MULTI clamps this negative reference amount, whereas RR_PD is expected to return -0.2 as it
  // is.
  over.b = {-0.2, 0.6, 0.6};
  const Case cases[] = {
      {"distant start converges", THREE, 0.05, 0.9, 50, 0.3},
      {"amounts summing above 1 leave a negative reference", over, 0.5, 0.5, 50, -0.2},
      {"no pass allowed", THREE, 0.2, 0.5, 0, -1.0},
      {"too few passes", THREE, 0.05, 0.9, 1, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    three_phase(c.t, c.b3, c.b4);
    EOSOPTS.MAXPD = c.maxpd;
    RR_PD();
    const auto& F = FLASHCTL;
    if (c.maxpd <= 1)
      EXPECT_EQ(F.NITPD, c.maxpd);
    else
      EXPECT_GT(F.NITPD, 1);
    // The marker can be compared exactly because no expected amount in the table equals -1.
    if (c.beta2 == -1.0) {
      EXPECT_EQ(F.BETAFL(2), -1.0);
      EXPECT_EQ(F.BETAFL(3), c.b3);
      EXPECT_EQ(F.XFL(2, 1), 0.0);
      continue;
    }
    // The amounts come back to the constructed ones (the reference amount from a single-precision sum).
    EXPECT_NEAR(F.BETAFL(2), c.beta2, 1e-6);
    EXPECT_NEAR(F.BETAFL(3), c.t.b[1], 1e-6);
    EXPECT_NEAR(F.BETAFL(4), c.t.b[2], 1e-6);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(F.XFL(2, i), c.t.x2[i - 1], 1e-6);
      EXPECT_NEAR(F.XFL(4, i), c.t.x4[i - 1], 1e-6);
    }
  }
}

TEST(RrPd, StartAtTheSolutionConvergesInOnePassUnchanged) {
  three_phase(THREE, 0.3, 0.4);
  RR_PD();
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.NITPD, 1);
  EXPECT_EQ(F.BETAFL(3), 0.3);
  EXPECT_EQ(F.BETAFL(4), 0.4);
  // Repeats the single-precision sum so that equality can be exact; the rounding moves the result
  // off 0.3 by less than 1e-7, which is why the estimates above are held only to 1e-6.
  EXPECT_EQ(F.BETAFL(2), 1.0 - double(float(sp(0.3) + 0.4)));
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(F.XFL(3, i), THREE.x3[i - 1], 1e-12);
}

}  // namespace
}  // namespace mrx
