#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "evaluation_check.hpp"
#include "flash_fixture.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using Vec = std::vector<double>;

const test::PrFluid FLUID({test::CO2, test::NC4, test::NC10}, test::T160F);
const Vec FEED = {0.5, 0.2, 0.3};
constexpr double P_LIQUID = 1500;  // the feed is a stable liquid here
constexpr double P_SPLIT = 500;    // and splits into two phases here

/// Tangent-plane distance of y from the feed at P, by the independent equation of state.
double tangent_plane(const Vec& y, double P) {
  const Vec lz = FLUID.ln_phi(FEED, P), ly = FLUID.ln_phi(y, P);
  double f = 0;
  for (int i = 0; i < 3; ++i) f += y[i] * (std::log(y[i]) + ly[i] - std::log(FEED[i]) - lz[i]);
  return f;
}

/// "DELTA G" search of the trial slot 2 from y along the first two fractions of d; the search's
/// answer whether its point is its last trial.
bool delta_g_search(const Vec& y, const Vec& d, double P) {
  test::load_sample(FLUID, FEED, P);
  auto& F = FLASHCTL;
  F.JTRIAL = F.JPFIRST = F.JPLAST = 2;
  for (int i = 1; i <= 3; ++i) F.XFL(2, i) = FEED[i - 1];
  int istd = 0;
  FUGACITY(istd);
  for (int i = 1; i <= 3; ++i) {
    F.STMWK5(i) = std::log(F.XFL(2, i)) + F.LNPHIFL(2, i);
    F.XFL(2, i) = y[i - 1];
  }
  FUGACITY(istd);
  F.NXMIN = 2;
  F.IS0 = 1;
  F.IS1 = F.IGE = 0;
  F.DELXFL(1) = d[0];
  F.DELXFL(2) = d[1];
  return line_search(0);
}

Vec returned_point() {
  return {FLASHCTL.DELXFL(1), FLASHCTL.DELXFL(2), FLASHCTL.DELXFL(3)};
}

TEST(Lines, FullStepThatLowersTheObjectiveIsTaken) {
  const Vec y = {0.4, 0.25, 0.35};
  EXPECT_TRUE(delta_g_search(y, {0.1, -0.05}, P_LIQUID));
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.IERRFL, 0);
  EXPECT_EQ(F.NITLS, 1);
  EXPECT_EQ(F.HDIAGMAX, 1.0);
  // One step to the feed, the dependent fraction following the others.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(F.DELXFL(i), FEED[i - 1], 1e-15);
    EXPECT_EQ(F.XFL(2, i), F.DELXFL(i));  // the last trial evaluated
  }
  test::expect_workspace_is_evaluation_of_point(2, 2);
}

TEST(Lines, OvershootingStepIsShortenedToALowerPoint) {
  // The full step goes 1.5 times past the feed, the minimum of the tangent-plane distance, which
  // lies at alpha = 0.4 on this line. The search: full step (higher than the start), first short
  // step at 0.00195 (single precision), expansion by 4 while f falls, up to 256 times that step
  // (0.4992); the next trial is capped at 1 and rises; the cubic through the last two trials has its
  // minimum left of 0.4992, outside their bracket, so 0.4992 is taken. Seven trials are counted.
  const Vec y = {0.4, 0.25, 0.35};
  const Vec d = {2.5 * (FEED[0] - y[0]), 2.5 * (FEED[1] - y[1])};
  EXPECT_TRUE(delta_g_search(y, d, P_LIQUID));
  const auto& F = FLASHCTL;
  ASSERT_EQ(F.IERRFL, 0);
  const double alpha = 256 * double(0.00195f);
  EXPECT_EQ(F.HDIAGMAX, alpha);
  EXPECT_EQ(F.NITLS, 7);
  const Vec x = returned_point();
  EXPECT_NEAR(x[0], y[0] + alpha * d[0], 1e-15);
  EXPECT_NEAR(x[1], y[1] + alpha * d[1], 1e-15);
  EXPECT_NEAR(x[0] + x[1] + x[2], 1.0, 1e-15);
  EXPECT_LT(tangent_plane(x, P_LIQUID), tangent_plane(y, P_LIQUID));
  // The last trial evaluated is the interpolated one, at 0.4992 again.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(F.XFL(2, i), x[i - 1]);
  test::expect_workspace_is_evaluation_of_point(2, 2);
}

TEST(Lines, NonPositiveTrialFractionFailsWithoutReport) {
  // The third fraction is 0 and the direction leaves it there: the full step's trial has a zero.
  EXPECT_FALSE(delta_g_search({0.5, 0.5, 0.0}, {0.1, -0.1}, P_LIQUID));
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.IERRFL, 2);
  EXPECT_EQ(F.NNEGPCMP, 1);
  EXPECT_EQ(F.NITLS, 0);
  EXPECT_EQ(F.DELXFL(1), 0.1);
  EXPECT_EQ(F.DELXFL(2), -0.1);
}

TEST(Lines, DirectionBlockedBothWaysIsReported) {
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  close_all_units();
  open_unit(17, "TEST.MES");
  // y = (0, 0, 1): the direction (0.1, -0.1, 0) empties component 2, its reverse component 1.
  test::load_plain(4, 3);
  auto& F = FLASHCTL;
  F.JTRIAL = 2;
  F.XFL(2, 3) = 1.0;
  F.NXMIN = 2;
  F.IS0 = 1;
  F.DELXFL(1) = 0.1;
  F.DELXFL(2) = -0.1;
  LINES(0);
  EXPECT_EQ(F.IERRFL, 2);
  EXPECT_EQ(F.NNEGPCMP, 1);
  EXPECT_EQ(F.NITLS, 0);
  EXPECT_EQ(F.DELXFL(1), 0.1);
  close_all_units();
  const std::vector<std::string> expect = {
      "",
      " ***** ERROR *****",
      " DESCENT DIRECTION HAS NOT BEEN LOCATED FOR LINE-SEARCH PROGRAM:",
      " STOPPED IN SUBROUTINE LINES",
      " IS0 =  1 : MINIMIZATION OF THE STABILITY OBJECTIVE FUNCTION, DELTA G",
      " X",
      "     0.0000000000E+00    0.0000000000E+00    0.1000000000E+01",
      " DELX",
      // The dependent entry is -(-0.1 + 0.1), a negative zero.
      "    -0.1000000000E+00    0.1000000000E+00   -0.0000000000E+00",
  };
  EXPECT_EQ(test::read_lines(dir / "TEST.MES"), expect);
}

TEST(Lines, GibbsStepToTheEquilibriumSplitIsTaken) {
  // From perturbed mole numbers of the vapour slot 3 straight to the independent equilibrium split.
  const test::TwoPhase eq = test::reference_flash(FLUID, FEED, P_SPLIT);
  test::load_sample(FLUID, FEED, P_SPLIT);
  auto& F = FLASHCTL;
  Vec start(3), target(3);
  double nv = 0, nl = 0;
  for (int i = 0; i < 3; ++i) {
    target[i] = eq.vapour * eq.y[i];
    start[i] = target[i] * (i == 1 ? 0.8 : 1.1);
    nv += start[i];
    nl += FEED[i] - start[i];
  }
  for (int i = 1; i <= 3; ++i) {
    F.PHAWK1(i) = start[i - 1];
    F.DELXFL(i) = target[i - 1] - start[i - 1];
    F.XFL(3, i) = start[i - 1] / nv;
    F.XFL(2, i) = (FEED[i - 1] - start[i - 1]) / nl;
  }
  F.JPFIRST = 2;
  F.JPLAST = 3;
  F.NPFL = 2;
  int istd = 0;
  FUGACITY(istd);
  F.NXMIN = 3;
  F.IGE = 1;
  F.IS0 = F.IS1 = 0;
  EXPECT_TRUE(line_search(0));
  EXPECT_EQ(F.IERRFL, 0);
  EXPECT_EQ(F.NITLS, 1);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(F.DELXFL(i), target[i - 1], 1e-15);
    EXPECT_NEAR(F.XFL(3, i), eq.y[i - 1], 1e-10);  // compositions of the trial, normalised
    EXPECT_NEAR(F.XFL(2, i), eq.x[i - 1], 1e-10);
  }
  // The vapour slot, formed from the returned mole numbers as PHAFLA forms it, was evaluated last.
  double total = 0;
  for (int i = 1; i <= 3; ++i) total += F.DELXFL(i);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(F.XFL(3, i), F.DELXFL(i) / total);
  test::expect_workspace_is_evaluation_of_point(3, 3);
}

TEST(Lines, OneReferenceG1ReadsOnlyTheSecondReference) {
  // "G1" = DELTA G / (1/2 |y - z|^2) over the independent fractions, metric the identity. The first
  // reference, its metric and the two-phase scale are poisoned: they must not be read.
  const Vec y = {0.4, 0.25, 0.35};
  auto g1 = [&](const Vec& v) {
    const double q = 0.5 * ((v[0] - FEED[0]) * (v[0] - FEED[0]) + (v[1] - FEED[1]) * (v[1] - FEED[1]));
    return tangent_plane(v, P_LIQUID) / q;
  };
  test::load_sample(FLUID, FEED, P_LIQUID);
  auto& F = FLASHCTL;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  F.JTRIAL = F.JPFIRST = F.JPLAST = 2;
  for (int i = 1; i <= 3; ++i) F.XFL(2, i) = FEED[i - 1];
  int istd = 0;
  FUGACITY(istd);
  for (int i = 1; i <= 3; ++i) {
    F.STMWK5(i) = std::log(F.XFL(2, i)) + F.LNPHIFL(2, i);
    F.XFL(2, i) = y[i - 1];
    F.STMWK2(i) = FEED[i - 1];
    F.STMWK6(i) = nan;
    for (int k = 1; k <= 3; ++k) {
      F.STMWK4(i, k) = i == k ? 1.0 : 0.0;
      F.STMWK3(i, k) = nan;
    }
  }
  F.G1SCAL = nan;
  FUGACITY(istd);
  F.G1START = g1(y);
  F.NXMIN = 2;
  F.IS1 = 1;
  F.IS0 = F.IGE = 0;
  // Some direction: the search returns a point no worse than the start, from finite values only.
  F.DELXFL(1) = -0.05;
  F.DELXFL(2) = 0.02;
  LINES(0);
  ASSERT_EQ(F.IERRFL, 0);
  const Vec x = returned_point();
  for (double v : x) EXPECT_TRUE(std::isfinite(v));
  EXPECT_LE(g1(x), F.G1START);
}

}  // namespace
}  // namespace mrx
