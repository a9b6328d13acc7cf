// A split close to its critical point: the example's oil enriched with its injection gas, a few psi
// below the saturation pressure, where the two phases differ by a few percent, one whose
// substitution needs several times its iteration limit, and a block of the WAG deck whose
// substitution ends short of the switch to the Newton stage. The split converges there, to the
// equilibrium of an independent Peng-Robinson fluid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "phase/split_check.hpp"
#include "phase/wag_fluid.hpp"

namespace mrx {
namespace {

using test::Vec;

/// Reduced Gibbs energy sum_i x_i ln(x_i phi_i) of composition x at P in the independent fluid.
double gibbs(const test::PrFluidK& f, const Vec& x, double P) {
  const Vec l = f.ln_phi(x, P);
  double g = 0.0;
  for (size_t i = 0; i < x.size(); ++i) g += x[i] * (std::log(x[i]) + l[i]);
  return g;
}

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

TEST(NearCriticalSplit, WagDeckBlockWhoseSubstitutionEndsShortOfSwipccIsFinishedByNewton) {
  // The feed of a bottom-layer block late in a gas cycle, at 3727 psia, about a psi below its
  // saturation pressure: the trial of the stability test lies just below the tangent plane, and the
  // substitution from it creeps towards two phases a few percent apart; after fifty times MAXFLA
  // its fugacities still differ by more than SWIPCC = 1e-6, and the Newton stage finishes the split.
  const test::PrFluidK f = test::wag_fluid();
  const Vec z{0.73324506898800357,  0.18286703139356686,  0.036534966420545219,
              0.023202312119515119, 0.017997479333059525, 0.0061531417453097089};
  const double P = 3727.0;
  ASSERT_NO_FATAL_FAILURE(test::split_from_the_stability_test(f, z, P, 1e-6));
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.IERRFL, 0);
  ASSERT_EQ(F.NPFL, 2);  // converged, not negated
  EXPECT_EQ(F.NITFLA, 50 * EOSOPTS.MAXFLA);
  EXPECT_GT(F.NITFLM, 0);
  EXPECT_LT(F.NITFLM, 20);
  // The split is an equilibrium of the independent fluid: equal fugacities, the feed's balance, two
  // phases of a few percent apart with a sizeable share each, and a Gibbs energy below the feed's.
  Vec x(6), y(6);
  for (int i = 1; i <= 6; ++i) {
    x[i - 1] = F.XFL(2, i);
    y[i - 1] = F.XFL(3, i);
  }
  const Vec lx = f.ln_phi(x, P), ly = f.ln_phi(y, P);
  double lnk = 0.0;
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(std::log(x[i]) + lx[i], std::log(y[i]) + ly[i], 1e-8) << i + 1;
    EXPECT_NEAR(F.BETAFL(2) * x[i] + F.BETAFL(3) * y[i], z[i], 1e-12) << i + 1;
    lnk = std::max(lnk, std::abs(std::log(y[i] / x[i])));
  }
  EXPECT_GT(lnk, 0.01);
  EXPECT_LT(lnk, 0.5);
  EXPECT_GT(F.BETAFL(2), 0.1);
  EXPECT_GT(F.BETAFL(3), 0.1);
  EXPECT_LT(F.BETAFL(2) * gibbs(f, x, P) + F.BETAFL(3) * gibbs(f, y, P), gibbs(f, z, P));
}

}  // namespace
}  // namespace mrx
