#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "phase/co2_fluid.hpp"
#include "phase/evaluation_check.hpp"
#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "phase/split_check.hpp"
#include "phase/wag_fluid.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr double T160F = 619.67;  // R

/// Methane and n-decane at 160 F with k_ij = 0.04.
test::PrFluidK c1_c10() {
  return test::PrFluidK({test::C1, test::NC10}, {{0, 0.04}, {0.04, 0}}, T160F);
}

/// Methane, carbon dioxide and hydrogen sulphide at 210.5 K, the three-phase mixture of R. Huron,
/// G.-N. Dufour and J. Vidal (Fluid Phase Equilib. 1 (1977/78) 247), here with the interaction
/// coefficients below.
test::PrFluidK c1_co2_h2s() {
  return test::PrFluidK({test::C1, test::CO2, test::H2S}, {{0, 0.1, 0.08}, {0.1, 0, 0.1}, {0.08, 0.1, 0}},
                        378.9);
}
const Vec HURON_FEED{0.4989, 0.0988, 0.4023};

Vec slot(int j) {
  Vec v;
  for (int i = 1; i <= FLASHCTL.NCFL; ++i) v.push_back(FLASHCTL.XFL(j, i));
  return v;
}

TEST(Stmin, OnePhaseVerdictsAgreeWithATangentPlaneScanAndWithSuccessiveSubstitution) {
  const test::PrFluidK f = c1_c10();
  struct Case {
    double z1, P;
    bool unstable;
  };
  // Both sides of the bubble- and dew-point curves of the binary.
  const Case CASES[] = {{0.3, 1000, true},   {0.3, 1500, false},  {0.5, 2000, true}, {0.5, 3000, false},
                        {0.7, 4000, true},   {0.7, 5000, false},  {0.9, 5000, true}, {0.97, 300, true},
                        {0.995, 2000, true}, {0.995, 4000, false}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("z1 = " + std::to_string(c.z1) + ", P = " + std::to_string(c.P));
    const Vec z{c.z1, 1 - c.z1};
    // The scan itself must be clear about the case.
    const double scan = f.min_tpd(z, c.P, 2000);
    ASSERT_EQ(scan < -1e-4, c.unstable) << scan;
    if (!c.unstable) {
      ASSERT_GT(scan, -1e-12);
    }

    test::load_fluid(f, 1, 3);
    test::load_sample(z, c.P);
    auto& F = FLASHCTL;
    F.NPFL = 1;
    for (int i = 1; i <= 2; ++i) F.XFL(2, i) = z[i - 1];
    STMIN(0);
    EXPECT_EQ(F.IERRFL, 0);
    if (c.unstable) {
      EXPECT_EQ(F.NPFL, 2);
      // The trial left in slot 2 lies below the feed's tangent plane, and the workspace holds its
      // evaluation: the split that follows evaluates only its new slot 3 first.
      EXPECT_LT(f.tpd(slot(2), z, c.P), -1e-8);
      test::expect_workspace_is_evaluation_of_point(2, 2);
    } else {
      EXPECT_EQ(F.NPFL, 1);
      double zf = 0.0;
      f.ln_phi(z, c.P, &zf);
      EXPECT_EQ(slot(2), z);
      EXPECT_NEAR(F.ZFL(2), zf, 1e-9);
      EXPECT_EQ(F.BETAFL(2), 1.0);
    }

    // The test by successive substitution comes to the same verdict.
    test::load_sample(z, c.P);
    F.NPFL = 1;
    for (int i = 1; i <= 2; ++i) F.XFL(2, i) = z[i - 1];
    STAB_SS(0);
    EXPECT_EQ(F.NPFL, c.unstable ? 2 : 1);
  }
}

/// A converged two-phase split (x, y, vapour amount V) in slots 2 and 3 of a four-slot workspace.
void load_split(const test::PrFluidK& f, const test::Split& s, const Vec& z, double P) {
  test::load_fluid(f, 1, 4);
  test::load_sample(z, P);
  auto& F = FLASHCTL;
  for (int i = 1; i <= 3; ++i) {
    F.XFL(2, i) = s.x[i - 1];
    F.XFL(3, i) = s.y[i - 1];
    F.XFL(4, i) = z[i - 1];
  }
  F.BETAFL(2) = 1 - s.V;
  F.BETAFL(3) = s.V;
  F.BETAFL(4) = 0.0;
  F.NPFL = 2;
}

TEST(Stmin, TwoPhaseStatesOfTheThreePhaseMixtureAgreeWithSuccessiveSubstitution) {
  // At 810 psia the split started from Wilson's K-values is stable; the split started from the one
  // found at 850 psia is a converged but unstable state (a third phase lies below its plane).
  const test::PrFluidK f = c1_co2_h2s();
  const double P = 810.0;
  const test::Split stable = test::reference_split(f, HURON_FEED, P, test::wilson(f, P));
  const test::Split other = test::reference_split(f, HURON_FEED, 850.0, test::wilson(f, 850.0));
  Vec K(3);
  for (int i = 0; i < 3; ++i) K[i] = other.y[i] / other.x[i];
  const test::Split unstable = test::reference_split(f, HURON_FEED, P, K);
  ASSERT_GT(f.min_tpd(stable.x, P, 150), -1e-9);
  ASSERT_LT(f.min_tpd(unstable.x, P, 150), -1e-3);

  auto& F = FLASHCTL;
  load_split(f, stable, HURON_FEED, P);
  STMIN(0);
  EXPECT_EQ(F.IERRFL, 0);
  EXPECT_EQ(F.NPFL, 2);
  EXPECT_EQ(F.BETAFL(4), 0.0);
  EXPECT_EQ(slot(4), HURON_FEED);
  EXPECT_EQ(slot(2), stable.x);
  EXPECT_EQ(slot(3), stable.y);
  EXPECT_EQ(F.BETAFL(3), stable.V);

  load_split(f, unstable, HURON_FEED, P);
  STMIN(0);
  EXPECT_EQ(F.IERRFL, 0);
  EXPECT_EQ(F.NPFL, 3);
  EXPECT_LT(f.tpd(slot(4), unstable.x, P), -1e-8);
  EXPECT_EQ(slot(2), unstable.x);
  EXPECT_EQ(slot(3), unstable.y);
  // The three-phase split that follows starts from the evaluations of all three slots.
  test::expect_workspace_is_evaluation_of_point(2, 4);

  load_split(f, stable, HURON_FEED, P);
  STAB_SS(0);
  EXPECT_EQ(F.NPFL, 2);
  load_split(f, unstable, HURON_FEED, P);
  STAB_SS(0);
  EXPECT_EQ(F.NPFL, 3);
  // The two phases were evaluated by the test; its trial in slot 4 was not, at its last update.
  test::expect_workspace_is_evaluation_of_point(2, 3);
}

TEST(Stmin, WithoutIterationsAStableFeedIsReportedAndAnUnstableTrialStillCounts) {
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  close_all_units();
  open_unit(17, "TEST.MES");
  const test::PrFluidK f = c1_c10();
  auto& F = FLASHCTL;

  // A trial below the plane: unstable whatever MAXSAM, with no Newton step counted.
  test::load_fluid(f, 1, 3);
  EOSOPTS.MAXSAM = 0;
  test::load_sample({0.5, 0.5}, 2000.0);
  F.NPFL = 1;
  STMIN(0);
  EXPECT_EQ(F.NPFL, 2);
  EXPECT_EQ(F.NITS0 + F.NITS1, 0);

  // A feed of negative curvature (d2F/dy1^2 < 0 at z): the curvature line search finds a point
  // below the plane, which is a verdict without iterations too.
  test::load_fluid(f, 1, 3);
  EOSOPTS.MAXSAM = 0;
  const Vec zc{0.7, 0.3};
  ASSERT_LT(f.tpd({0.7 + 1e-3, 0.3 - 1e-3}, zc, 2000.0) + f.tpd({0.7 - 1e-3, 0.3 + 1e-3}, zc, 2000.0), 0.0);
  test::load_sample(zc, 2000.0);
  F.NPFL = 1;
  STMIN(0);
  EXPECT_EQ(F.NITIND, 1);
  EXPECT_EQ(F.NITS0, 1);
  EXPECT_EQ(F.NPFL, 2);
  EXPECT_LT(f.tpd(slot(2), zc, 2000.0), -1e-8);

  // A stable feed: the warning, then the stable exit.
  test::load_fluid(f, 1, 3);
  EOSOPTS.MAXSAM = 0;
  ROCKFLUID.TEMPF = 160.0;
  test::load_sample({0.7, 0.3}, 5000.0);
  F.NPFL = 1;
  STMIN(0);
  EXPECT_EQ(F.NPFL, 1);
  EXPECT_EQ(F.BETAFL(2), 1.0);
  close_all_units();
  const std::vector<std::string> expect = {
      "",
      " ***** WARNING *****",
      " NON-CONVERGENCE IN MINIMIZATION (SUBROUTINE STMIN):",
      " STABLE PHASE ASSUMED, USE AT OWN RISK",
      " PRESSURE:  0.500000000000E+04 (PSI)",
      " TEMPERATURE:  0.160000000000E+03 (F)",
      " COMPONENT INDICES:",
      "   1  2",
      " OVERALL COMPOSITION:",
      "   0.700000000000E+00  0.300000000000E+00",
  };
  EXPECT_EQ(test::read_lines(dir / "TEST.MES"), expect);
}

TEST(Stmin, FeedOfNegativeCurvatureWhoseCurvatureSearchEndsNextToItIsStillFoundUnstable) {
  // 60 % of the example's oil and 40 % of its injection gas (85 % C1, 10 % C2, 5 % C3) at 160 F and
  // 2200 psia: two phases far from critical, with a tangent-plane distance of about -0.09 in the
  // independent fluid. The feed's Hessian has a negative pivot, but along the direction of negative
  // curvature F rises again within 1e-4 of the feed, so the curvature search and the "DELTA G" stage
  // end at a stationary point next to the feed with |F| below 1e-8; the Wilson trials find the
  // instability.
  const test::PrFluidK f = test::example_fluid(620.0);
  const Vec z = test::oil_with_injection_gas(0.40);
  const double P = 2200.0;
  ASSERT_LT(test::ss_min_tpd(f, z, P), -0.05);
  const test::Split ref = test::reference_split(f, z, P, test::wilson(f, P));
  ASSERT_GT(ref.V, 0.2);
  ASSERT_LT(ref.V, 0.8);

  ASSERT_NO_FATAL_FAILURE(test::split_from_the_stability_test(f, z, P, 1e-6));
  const auto& F = FLASHCTL;
  // The path of the failed curvature test was taken: the curvature search counts a step of "DELTA
  // G", which an unstable trial phase alone does not.
  EXPECT_GT(F.NITS0, 0);
  EXPECT_EQ(F.IERRFL, 0);
  ASSERT_EQ(F.NPFL, 2);
  test::expect_independent_split(f, z, P, ref, 1e-8, 1e-8);
}

TEST(Stmin, NearCriticalFeedsAreUnstableExactlyWhereAnIndependentMinimisationFindsThemSo) {
  // Feeds of three fluids near their critical points, each a deck's oil mixed with its injection gas at
  // 160 F: the example's, the CO2 deck's and the WAG deck's. For each, the independent fluid's lowest
  // point below the tangent plane of the feed from the multiple starts of multi_start_min_tpd decides:
  // a point 1e-6 or more below it, the test calls the feed unstable, with a trial that lies below the
  // independent plane; no point below -1e-9, the test calls it stable and leaves the feed in its trial
  // slot. Among the unstable feeds are some whose "G1" stage, from the best Wilson trial pulled halfway
  // to the feed, ends above the plane while F minimised from the vapour-like or the liquid-like trial
  // falls below it (the example's 85 % gas at 3450 psia, F_min -0.015; its 65 % gas at 3800 psia; the
  // CO2 deck's 70 to 80 % CO2 at 2000 to 2300 psia; the WAG deck's 95 % gas at 3100 psia).
  struct Family {
    const char* name;
    test::PrFluidK f;
    Vec oil, gas;
    std::vector<double> gas_shares, pressures;
  };
  const Family FAMILIES[] = {
      {"example",
       test::example_fluid(T160F),
       test::EXAMPLE_FEED,
       test::EXAMPLE_GAS,
       {0.65, 0.75, 0.85},
       {3450.0, 3600.0, 3750.0, 3800.0, 3950.0, 4100.0}},
      {"CO2 deck",
       test::co2_oil_fluid(),
       test::CO2_DECK_OIL,
       test::CO2_DECK_GAS,
       {0.70, 0.75, 0.80},
       {2000.0, 2200.0, 2300.0, 2500.0, 2700.0}},
      {"WAG deck",
       test::wag_fluid(),
       {0.50, 0.03, 0.07, 0.20, 0.15, 0.05},
       {0.77, 0.20, 0.03, 0.0, 0.0, 0.0},
       {0.90, 0.95},
       {2900.0, 3100.0, 3300.0}},
  };
  int unstable = 0, stable = 0;
  for (const Family& fam : FAMILIES) {
    const int n = fam.f.n();
    for (const double share : fam.gas_shares)
      for (const double P : fam.pressures) {
        SCOPED_TRACE(std::string(fam.name) + ", gas share " + std::to_string(share) + ", " +
                     std::to_string(P) + " psia");
        // The mixture, every component kept at 1e-6 at least.
        Vec z(n);
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
          sum += z[i] = std::max((1.0 - share) * fam.oil[i] + share * fam.gas[i], 1e-6);
        for (double& v : z) v /= sum;
        const double fmin = test::multi_start_min_tpd(fam.f, z, P, 3000).f;
        if (fmin < -1e-9 && fmin > -1e-6) continue;  // too close to the verdict to judge

        test::load_fluid(fam.f, 1, 3);
        EOSOPTS.MAXSAM = 100;
        test::load_sample(z, P);
        auto& F = FLASHCTL;
        F.NPFL = 1;
        STMIN(0);
        EXPECT_EQ(F.IERRFL, 0);
        if (fmin <= -1e-6) {
          ++unstable;
          EXPECT_EQ(F.NPFL, 2) << "F_min " << fmin;
          EXPECT_LT(fam.f.tpd(slot(2), z, P), -1e-8);
        } else {
          ++stable;
          EXPECT_EQ(F.NPFL, 1);
          EXPECT_EQ(slot(2), z);
        }
      }
  }
  EXPECT_GE(unstable, 10);
  EXPECT_GE(stable, 5);
}

TEST(Stmin, GasSweptFeedsWithTraceHeavyComponentsConvergeStable) {
  // Blocks swept by injection gas. In the example deck's lean gas the heavy components are left at
  // 1e-8 to 1e-6, and the "G1" stage comes to its verdict well within the deck's MAXSAM = 100
  // iterations. In the WAG deck's gas the heavy ends are left at 1e-7 to 1e-4 (the injector's block
  // at 3400 to 6100 psia), where "G1" alone drifts to its limit and the minimisation of F itself
  // gives the verdict. Each feed is one stable phase (successive substitution from both Wilson
  // trials finds no trial below its plane), and no warning is written.
  const test::PrFluidK example = test::example_fluid(T160F);
  const test::PrFluidK wag = test::wag_fluid();
  const Vec swept{0.77101396598025784,    0.19903244670986764,    0.029827873722278034,
                  9.7089898182281593e-05, 2.5734916606128802e-05, 2.8887728080801736e-06};
  struct Case {
    const test::PrFluidK& f;
    Vec z;
    double P;
    int most;  // iterations of both minimisations
  };
  const Case CASES[] = {
      {example, {0.84999974, 0.09999999, 0.05000001, 1.62e-8, 4.42e-8, 1.87e-7}, 3231.416, 30},
      {example,
       {0.849998033606, 0.0999999835618, 0.0500001119810, 1.23076246913e-7, 3.34703064915e-7,
        1.41307201966e-6},
       3242.45463275,
       30},
      {example,
       {0.849997900669, 0.100000010167, 0.0500001490440, 9.07817189591e-8, 2.75983112265e-7,
        1.57335470225e-6},
       3131.85621949,
       30},
      {wag, swept, 3412.9519836188347, 200},
      {wag, swept, 5977.4809418284603, 200},
      {wag,
       {0.770003157729, 0.199995868794, 0.0299992569469, 0.996928551447e-06, 0.557578710027e-06,
        0.162023316069e-06},
       6119.96025334,
       200},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE("P = " + std::to_string(c.P));
    test::TempDir dir;
    test::ChangeDir cd(dir.path);
    close_all_units();
    open_unit(17, "TEST.MES");
    ASSERT_GT(test::ss_min_tpd(c.f, c.z, c.P), -1e-10);

    test::load_fluid(c.f, 1, 3);
    EOSOPTS.MAXSAM = 100;
    test::load_sample(c.z, c.P);
    auto& F = FLASHCTL;
    F.NPFL = 1;
    STMIN(0);
    close_all_units();
    EXPECT_EQ(F.IERRFL, 0);
    EXPECT_EQ(F.NPFL, 1);
    EXPECT_EQ(slot(2), c.z);
    EXPECT_EQ(F.BETAFL(2), 1.0);
    EXPECT_LE(F.NITS0 + F.NITS1, c.most);
    // No warning: the message file is not even written.
    EXPECT_TRUE(!std::filesystem::exists(dir / "TEST.MES") || test::read_lines(dir / "TEST.MES").empty());
  }
}

// When the "G1" minimisation of a one-phase feed reaches its limit, the minimisation of F itself starts
// again from the trial start, not from where "G1" drifted: its iterations and its end point do not
// depend on how far "G1" went. The WAG deck's gas at 5977 psia (heavy ends of 1e-5 to 1e-7), where
// "G1" drifts to any limit of 20 or more, is stable: F ends at the feed itself (the trivial solution),
// whose fugacity coefficients the independent fluid gives, and no warning is written.
TEST(Stmin, TheMinimisationOfFAfterADriftedG1StartsFromTheTrialStart) {
  const test::PrFluidK f = test::wag_fluid();
  const Vec z{0.77101396598025784,    0.19903244670986764,    0.029827873722278034,
              9.7089898182281593e-05, 2.5734916606128802e-05, 2.8887728080801736e-06};
  const double P = 5977.4809418284603;
  const Vec lz = f.ln_phi(z, P);
  int f_iterations = -1;
  for (const int limit : {20, 50, 100}) {
    SCOPED_TRACE("MAXSAM = " + std::to_string(limit));
    test::TempDir dir;
    test::ChangeDir cd(dir.path);
    close_all_units();
    open_unit(17, "TEST.MES");
    test::load_fluid(f, 1, 3);
    EOSOPTS.MAXSAM = limit;
    test::load_sample(z, P);
    auto& F = FLASHCTL;
    F.NPFL = 1;
    STMIN(0);
    close_all_units();
    EXPECT_EQ(F.NPFL, 1);
    EXPECT_EQ(F.NITS1, limit);  // "G1" went to its limit
    // The last evaluation of the trial slot is the end point of F: the feed.
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F.LNPHIFL(2, i), lz[i - 1], 1e-7) << "component " << i;
    if (f_iterations < 0) f_iterations = F.NITS0;
    EXPECT_EQ(F.NITS0, f_iterations);
    EXPECT_GT(F.NITS0, 0);
    EXPECT_LT(F.NITS0, limit);
    EXPECT_TRUE(!std::filesystem::exists(dir / "TEST.MES") || test::read_lines(dir / "TEST.MES").empty());
  }
}

}  // namespace
}  // namespace mrx
