// A split close to its critical point: the example's oil enriched with its injection gas, a few psi
// below the saturation pressure, where the two phases differ by a few percent, and one whose
// substitution needs several times its iteration limit. The split converges there, to the
// equilibrium of an independent Peng-Robinson fluid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "phase/split_check.hpp"

namespace mrx {
namespace {

using test::Vec;

TEST(NearCriticalSplit, NewtonStageConvergesToTheEquilibriumOfTheIndependentFluid) {
  // 160 F; 26 % of the example's oil and 74 % of its injection gas (85 % C1, 10 % C2, 5 % C3).
  const test::PrFluidK f = test::example_fluid(620.0);
  const Vec z = test::oil_with_injection_gas(0.74);
  // Saturation pressure of the independent fluid by bisection on its stability (about 3992 psia),
  // and the state 5 psi below it.
  double lo = 3500.0, hi = 4500.0;
  for (int k = 0; k < 30; ++k) {
    const double m = 0.5 * (lo + hi);
    (test::ss_min_tpd(f, z, m) < -1e-10 ? lo : hi) = m;
  }
  const double P = lo - 5.0;
  const test::Split ref = test::reference_split(f, z, P, test::wilson(f, P));
  // Near-critical: K-values within 20 % of 1 and Z factors within 1 % of each other.
  double zx = 0.0, zy = 0.0;
  f.ln_phi(ref.x, P, &zx);
  f.ln_phi(ref.y, P, &zy);
  double lnk = 0.0;
  for (int i = 0; i < 6; ++i) lnk = std::max(lnk, std::abs(std::log(ref.y[i] / ref.x[i])));
  ASSERT_LT(lnk, 0.2);
  ASSERT_LT(std::abs(zx - zy), 0.01 * zx);
  ASSERT_GT(ref.V, 0.1);
  ASSERT_LT(ref.V, 0.9);

  ASSERT_NO_FATAL_FAILURE(test::split_from_the_stability_test(f, z, P, 1e-3));
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.IERRFL, 0);
  EXPECT_EQ(F.NPFL, 2);  // converged, not negated
  EXPECT_GT(F.NITFLM, 0);
  EXPECT_LT(F.NITFLM, 20);  // well inside its 100 iterations
  // The split the independent successive substitution reaches is itself slow this near the critical
  // point: it stops some 1e-5 short in the amounts.
  test::expect_independent_split(f, z, P, ref, 1e-5, 1e-4);
}

TEST(NearCriticalSplit, SubstitutionStillConvergingAtItsLimitGoesOnToTheSplit) {
  // 30 % of the example's oil and 70 % of its injection gas at 3900 and 3950 psia: the stability
  // test finds a trial just below the tangent plane, close to the feed, so the substitution starts
  // next to the one-phase solution and needs several hundred iterations (a hundred are allowed).
  const test::PrFluidK f = test::example_fluid(620.0);
  const Vec z = test::oil_with_injection_gas(0.70);
  for (const double P : {3900.0, 3950.0}) {
    SCOPED_TRACE(P);
    // Near-critical in the independent fluid: Z factors (the phase densities) within 2 % of each
    // other, every K-value within a factor e of 1, and both phases with a sizeable share of the feed.
    const test::Split ref = test::reference_split(f, z, P, test::wilson(f, P));
    double zx = 0.0, zy = 0.0, lnk = 0.0;
    const Vec rx = f.ln_phi(ref.x, P, &zx), ry = f.ln_phi(ref.y, P, &zy);
    for (int i = 0; i < 6; ++i) {
      lnk = std::max(lnk, std::abs(std::log(ref.y[i] / ref.x[i])));
      ASSERT_NEAR(std::log(ref.x[i]) + rx[i], std::log(ref.y[i]) + ry[i], 1e-9);
    }
    ASSERT_LT(lnk, 1.0);
    ASSERT_LT(std::abs(zx - zy), 0.02 * zx);
    ASSERT_GT(ref.V, 0.1);
    ASSERT_LT(ref.V, 0.9);

    ASSERT_NO_FATAL_FAILURE(test::split_from_the_stability_test(f, z, P, 1e-6));
    const auto& F = FLASHCTL;
    EXPECT_EQ(F.IERRFL, 0);
    ASSERT_EQ(F.NPFL, 2);  // converged, not negated
    EXPECT_GT(F.NITFLA, EOSOPTS.MAXFLA);
    EXPECT_GT(F.NITFLM, 0);  // finished by the Newton stage
    test::expect_independent_split(f, z, P, ref, 1e-6, 1e-5);
  }
}

TEST(NearCriticalSplit, SubstitutionStabilityTestAtItsLimitBelowThePlaneStillSplits) {
  // 30 % of the example's oil and 70 % of its injection gas at 3900 psia, tested by successive
  // substitution alone (ISTAM = 0): the vapour-like trial moves slowly towards a stationary point
  // about 1e-4 below the tangent plane and is still converging at MAXSAS = 100 iterations. Its
  // composition there is below the plane, so the feed splits, into the independent fluid's phases.
  const test::PrFluidK f = test::example_fluid(620.0);
  const Vec z = test::oil_with_injection_gas(0.70);
  const double P = 3900.0;
  const double tpd = test::ss_min_tpd(f, z, P);
  ASSERT_LT(tpd, -1e-5);
  ASSERT_GT(tpd, -1e-3);
  const test::Split ref = test::reference_split(f, z, P, test::wilson(f, P));

  test::load_fluid(f, 1, 3, 3);
  test::load_sample(z, P);
  auto& E = EOSOPTS;
  E.ISTAM = 0;
  E.TOLSAS = E.TOLSUM = 1e-8;
  E.MAXSAS = 100;
  auto& F = FLASHCTL;
  F.NPFL = 1;
  STAB_SS(0);
  ASSERT_EQ(F.NPFL, 2);
  Vec y(6);
  for (int i = 0; i < 6; ++i) y[i] = F.XFL(2, i + 1);
  EXPECT_LT(f.tpd(y, z, P), -1e-8);

  ASSERT_NO_FATAL_FAILURE(test::split_from_the_stability_test(f, z, P, 1e-6, 0));
  EXPECT_EQ(F.IERRFL, 0);
  ASSERT_EQ(F.NPFL, 2);  // converged, not negated
  test::expect_independent_split(f, z, P, ref, 1e-6, 1e-5);
}

}  // namespace
}  // namespace mrx
