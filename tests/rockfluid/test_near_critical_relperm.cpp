// The hydrocarbon relative permeabilities of a near-critical block: the deck's curves at tensions of 1
// dyne/cm and above; below, the two phases' curves moved towards their shares of the curve of one
// hydrocarbon phase, which at a vanishing tension joins the curves the block takes as one phase: the
// gas's where the oil vanishes, the oil's where the gas does.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/sp.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

struct NearCritical : test::RockFluidTest {
  /// Two components of parachors 0 and 100; block n's oil (0.5, 0.5) and gas (0.5 + d, 0.5 - d), both of
  /// molar density 0.5 lb-mole/ft3: a parachor sum of 50 d, a tension of 6.583140788e-8 (50 d)^4.
  static void phases(int n, double sigma) {
    COMPONENTS.PARACH(1) = 0.0;
    COMPONENTS.PARACH(2) = 100.0;
    const double d = std::pow(sigma / sp(6.583140788e-8), 0.25) / 50.0;
    auto& B = BLOCKSTATE;
    B.DENM(n, 2) = B.DENM(n, 3) = 0.5;
    B.XPH(n, 2, 1) = B.XPH(n, 2, 2) = 0.5;
    B.XPH(n, 3, 1) = 0.5 + d;
    B.XPH(n, 3, 2) = 0.5 - d;
  }

  static void run_model(int iperm) {
    RELPERM.IPERM = iperm;
    if (iperm == 1) RELPERM_COREY();
    if (iperm == 2) RELPERM_STONE2_HYST();
    if (iperm == 3) RELPERM_FM_HYST();
  }
};

TEST_F(NearCritical, CurvesMoveTowardsTheOnePhaseCurveBelowTheReferenceTension) {
  // Block 1 at the tension of the case, block 2 (the same saturations) far from critical, 100
  // dynes/cm: the deck's curves. At 1 dyne/cm and above they stand; below, kr_p = f kr_p + (1 - f)
  // (S_p / S_h) kr_h with f the eighth root of the tension, kr_h the oil curve and the gas curve
  // against water at S_h = 0.7, 0.8 ((0.7 - 0.3) / 0.5)^2 and 0.7 ((0.7 - 0.05) / 0.75)^2.5, weighted
  // by the saturations 0.4 and 0.3.
  struct Case {
    const char* name;
    double sigma;
    double f;
  };
  const Case CASES[] = {{"above the reference", 2.0, 1.0},
                        {"at the reference", 1.0, 1.0},
                        {"a ten-thousandth", 1e-4, std::pow(1e-4, 0.125)},
                        {"a millionth", 1e-6, std::pow(1e-6, 0.125)}};
  const double Sh = 0.7, So = 0.4, Sg = 0.3;
  const double krh = (So * 0.8 * std::pow(0.4 / 0.5, 2) + Sg * 0.7 * std::pow(0.65 / 0.75, 2.5)) / Sh;
  for (int iperm : {1, 2, 3}) {
    for (const Case& c : CASES) {
      SCOPED_TRACE(std::string(c.name) + ", model " + std::to_string(iperm));
      grid(2, 1, 1, 3);
      worked_sets();
      for (int n : {1, 2}) saturations(n, {0.3, So, Sg});
      phases(1, c.sigma);
      phases(2, 100.0);
      run_model(iperm);
      const auto& B = BLOCKSTATE;
      EXPECT_NEAR(RELPERM.near_critical_share(1), 1.0 - c.f, 1e-12);
      EXPECT_EQ(RELPERM.near_critical_share(2), 0.0);
      EXPECT_EQ(B.RELPRM(1, 1), B.RELPRM(2, 1));
      EXPECT_NEAR(B.RELPRM(1, 2), c.f * B.RELPRM(2, 2) + (1.0 - c.f) * So / Sh * krh, 1e-14);
      EXPECT_NEAR(B.RELPRM(1, 3), c.f * B.RELPRM(2, 3) + (1.0 - c.f) * Sg / Sh * krh, 1e-14);
    }
  }
}

TEST_F(NearCritical, AtAVanishingTensionTheCurvesJoinThoseOfTheBlockAsOnePhase) {
  // Block 1: a near-critical split (1e-12 dynes/cm) whose oil or gas all but vanishes; block 2 the
  // same hydrocarbon saturation as one phase, gas or oil: the total hydrocarbon relative permeability
  // of block 1 meets the one-phase block's as the vanishing phase's saturation goes to 0.
  for (int iperm : {1, 2, 3}) {
    for (const bool oil_vanishes : {true, false}) {
      SCOPED_TRACE(std::string(oil_vanishes ? "oil" : "gas") + " vanishes, model " + std::to_string(iperm));
      double gap = 0.0;
      for (double s : {1e-3, 1e-6}) {
        grid(2, 1, 1, 3);
        worked_sets();
        saturations(1, {0.35, oil_vanishes ? s : 0.65 - s, oil_vanishes ? 0.65 - s : s});
        saturations(2, {0.35, oil_vanishes ? 0.0 : 0.65, oil_vanishes ? 0.65 : 0.0});
        phases(1, 1e-12);
        run_model(iperm);
        const auto& B = BLOCKSTATE;
        const double two = B.RELPRM(1, 2) + B.RELPRM(1, 3), one = B.RELPRM(2, 2) + B.RELPRM(2, 3);
        ASSERT_GT(one, 0.01);
        const double g = std::abs(two - one);
        if (s == 1e-3) gap = g;
        if (s == 1e-6) EXPECT_LT(g, 1e-3 * one);
        if (s == 1e-6) EXPECT_LT(g, gap + 1e-12);
      }
    }
  }
}

TEST_F(NearCritical, OtherStatesModelsAndTensionModelsKeepTheirCurves) {
  // No blend: a block whose hydrocarbon is one phase; model 4; a capillary-number model (ICAP 1); a
  // block whose gas slot holds no composition (a state the tests of the curves set up by hand).
  grid(4, 1, 1, 3);
  worked_sets();
  saturations(1, {0.3, 0.7, 0.0});
  saturations(2, {0.3, 0.4, 0.3});
  saturations(3, {0.3, 0.4, 0.3});
  saturations(4, {0.3, 0.4, 0.3});
  for (int n : {1, 2, 3}) phases(n, 1e-6);
  BLOCKSTATE.DENM(4, 2) = 0.5;
  run_model(2);
  for (int n : {1, 4}) EXPECT_EQ(RELPERM.near_critical_share(n), 0.0) << n;
  EXPECT_GT(RELPERM.near_critical_share(2), 0.0);
  // The curves of model 4, and with a capillary-number model (whose numbers already follow the
  // tension), are left as their model gives them.
  const auto& B = BLOCKSTATE;
  const double kro = B.RELPRM(3, 2), krg = B.RELPRM(3, 3);
  for (const auto& [iperm, icap] : {std::pair{4, 0}, std::pair{2, 1}}) {
    SCOPED_TRACE("model " + std::to_string(iperm) + ", ICAP " + std::to_string(icap));
    RELPERM.IPERM = iperm;
    RELPERM.ICAP = icap;
    near_critical_relperm();
    EXPECT_EQ(RELPERM.near_critical_share(3), 0.0);
    EXPECT_EQ(B.RELPRM(3, 2), kro);
    EXPECT_EQ(B.RELPRM(3, 3), krg);
  }
}

}  // namespace
}  // namespace mrx
