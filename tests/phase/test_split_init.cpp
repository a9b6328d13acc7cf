/*
 * Runs SPLIT_INIT and PHASE_GIBBS on the shared FLASHCTL workspace and checks the slots they
 * leave. Both take phase count, amounts and compositions from that workspace and change it in
 * place, so each case reloads it before setting its own values. Phases start at slot 2: NPFL
 * phases fill slots 2 to NPFL + 1, hence the index shifts against the zero-based vectors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flash_fixture.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using Vec = std::vector<double>;

TEST(SplitInit, TrialPhaseShareIsHeldInSinglePrecision) {
  struct Case {
    const char* name;
    Vec z, y;
    float t;  // the trial amount: 0.01 m or 0.1 m of m = min(0.99, z/y) in single precision
  };
  const float m04 = 0.04f, m05 = 0.05f;  // 0.05f is 0.0500000007, not below the double 0.05
  // The ratio picks the factor: 0.02/0.5 = 0.04 is below 0.05 and gives t = 0.1 * 0.04 = 0.004,
  // while 0.025/0.5 = 0.05 gives 0.01 * 0.05 = 0.0005. With z = y the ratio 1 is capped at 0.99.
  const Case cases[] = {
      {"trial equal to the feed", {0.2, 0.3, 0.5}, {0.2, 0.3, 0.5}, float(0.01 * double(0.99f))},
      {"smallest ratio 0.04", {0.02, 0.48, 0.5}, {0.5, 0.3, 0.2}, float(0.1 * double(m04))},
      {"smallest ratio 0.05", {0.025, 0.475, 0.5}, {0.5, 0.3, 0.2}, float(0.01 * double(m05))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::load_plain(4, 3);
    auto& F = FLASHCTL;
    F.NPFL = 2;
    F.BETAFL(2) = 0.7;
    for (int i = 1; i <= 3; ++i) {
      F.ZFEED(i) = c.z[i - 1];
      F.XFL(2, i) = c.y[i - 1];
    }
    SPLIT_INIT(0);
    // The reciprocal is rounded to float before it is widened again; a plain double here would
    // break the exact comparisons below.
    const double u = double(float(1.0 / (1.0 - double(c.t))));
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(F.XFL(3, i), (c.z[i - 1] - double(c.t) * c.y[i - 1]) * u);
      EXPECT_EQ(F.XFL(2, i), c.y[i - 1]);
    }
    // The amounts are not normalised at this stage: they add up to 1.7.
    EXPECT_EQ(F.BETAFL(3), 1.0);
    EXPECT_EQ(F.BETAFL(2), 0.7);
  }
}

TEST(SplitInit, ThirdPhaseTakesHalfOfTheReference) {
  test::load_plain(4, 3);
  auto& F = FLASHCTL;
  F.NPFL = 3;
  // The reference's 0.6 is shared equally with the new slot 4, so the total stays 1.
  F.JREF = 3;
  F.BETAFL(2) = 0.4;
  F.BETAFL(3) = 0.6;
  SPLIT_INIT(0);
  EXPECT_EQ(F.BETAFL(2), 0.4);
  EXPECT_EQ(F.BETAFL(3), 0.3);
  EXPECT_EQ(F.BETAFL(4), 0.3);
}

TEST(PhaseGibbs, GivesUpOneSlotAndMovesTheLastIntoIt) {
  struct Case {
    const char* name;
    int iestgv, jref;
    Vec beta;  // slots 2, 3, 4
    int dropped;
  };
  const Case cases[] = {
      {"estimate: the negative amount", 1, 2, {0.5, -0.2, 0.7}, 3},
      {"estimate: the highest of two negative amounts", 1, 2, {-0.3, 0.6, -0.1}, 4},
      {"stability start: the reference slot", 0, 2, {0.5, 0.2, 0.3}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::load_plain(4, 2);
    auto& F = FLASHCTL;
    F.NPFL = 3;
    F.IESTGV = c.iestgv;
    F.JREF = c.jref;
    for (int j = 2; j <= 4; ++j) {
      F.BETAFL(j) = c.beta[j - 2];
      // Each composition encodes its slot number, which shows afterwards where a slot's contents
      // came from.
      F.XFL(j, 1) = 0.1 * j;
      F.XFL(j, 2) = 1 - 0.1 * j;
    }
    PHASE_GIBBS(0);
    EXPECT_EQ(F.NPFL, 2);
    EXPECT_EQ(F.BETAFL(4), 0.0);
    EXPECT_EQ(F.XFL(4, 1), 0.0);
    EXPECT_EQ(F.XFL(4, 2), 0.0);
    for (int j = 2; j <= 3; ++j) {
      // With slot 3 dropped, it must read 0.4, the mark of slot 4; with slot 4 dropped, nothing
      // moves.
      const int from = j == c.dropped ? 4 : j;
      EXPECT_DOUBLE_EQ(F.XFL(j, 1), 0.1 * from);
      EXPECT_EQ(F.BETAFL(j), c.beta[j - 2]);  // the amount stays with the slot
    }
  }
}

TEST(PhaseGibbs, WithoutNegativeAmountDropsTheLargestGibbsTerm) {
  // Three compositions of the CO2 / n-butane / n-decane fluid; the weighted terms
  // beta_j sum_i x_i (ln x_i + ln phi_i) come from the independent Peng-Robinson evaluation.
  const test::PrFluid f({test::CO2, test::NC4, test::NC10}, test::T160F);
  const double P = 500;
  const std::vector<Vec> x = {{0.36, 0.24, 0.40}, {0.91, 0.088, 0.002}, {0.6, 0.2, 0.2}};
  const Vec beta = {0.3, 0.5, 0.2};
  int expect = 0;
  double gmax = 0;
  for (int j = 0; j < 3; ++j) {
    const Vec lp = f.ln_phi(x[j], P);
    double g = 0;
    for (int i = 0; i < 3; ++i) g += x[j][i] * (std::log(x[j][i]) + lp[i]);
    g *= beta[j];
    // The first term is taken whatever its sign, since gmax = 0 would otherwise reject negative
    // terms; a tie goes to the later slot.
    if (expect == 0 || g >= gmax) {
      expect = j + 2;
      gmax = g;
    }
  }
  test::load_sample(f, {0.5, 0.2, 0.3}, P);
  auto& F = FLASHCTL;
  F.NPFL = 3;
  F.IESTGV = 1;
  F.JPFIRST = 2;
  F.JPLAST = 4;
  for (int j = 2; j <= 4; ++j) {
    F.BETAFL(j) = beta[j - 2];
    for (int i = 1; i <= 3; ++i) F.XFL(j, i) = x[j - 2][i - 1];
  }
  PHASE_GIBBS(0);
  ASSERT_NE(expect, 0);
  for (int j = 2; j <= 3; ++j) {
    // If slot 4 itself is dropped, no j matches and both remaining slots must keep their own
    // compositions.
    const Vec& want = j == expect ? x[2] : x[j - 2];
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(F.XFL(j, i), want[i - 1]);
  }
  EXPECT_EQ(F.BETAFL(4), 0.0);
}

}  // namespace
}  // namespace mrx
