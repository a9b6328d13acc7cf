// The hysteresis scanning rules: Carlson against Land's closed forms; the Larsen-Skauge gas rule on one
// block over two cycles of calls (primary drainage, Land trapping at the reversal, imbibition, reduced
// secondary drainage, the curve in effect on both sides of the last rise's start), its trapped gas
// against Land's closed form, its continuity at every reversal and its no-room gate; the
// Larsen-Skauge water rule's cases on its path state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "rockfluid/hysteresis_rules.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

using Hysteresis = test::RockFluidTest;

/// A reversal tolerance that keeps S = SATTURN - tol exact in binary.
constexpr double TOL = 0.0009765625;

TEST_F(Hysteresis, CarlsonTrapsByLandAndFreesTheRootOfItsQuadratic) {
  // Oil (phase 2), critical saturation 0.1, Land constant 2, turning saturation 0.5: Smax = 0.4.
  grid(1, 1, 1, 3);
  auto& R = RELPERM;
  R.SATTOLHYST = TOL;
  R.SC(2) = 0.1;
  struct Case {
    const char* name;
    double C, B, S;
    bool limit;
    bool mobile;
    double s;  // the saturation returned
  };
  // Land (B = 0): St = 0.4 / (1 + 2 * 0.4) = 2/9, X = 0.35 - 2/9; the free saturation above Sc is the
  // positive root y of y^2 - X y - X/C = 0: 0.3246007586078291.
  // B = -4: St = 0.4 / (1 + 2 / 0.4) = 1/15, X = 0.2 - 1/15 = 2/15, y = (2/15 + 8/15)/2 = 1/3.
  const Case CASES[] = {
      {"Land, B = 0", 2.0, 0.0, 0.45, false, true, 0.4246007586078291},
      {"free saturation above S, not limited", 2.0, -4.0, 0.3, false, true, 0.1 + 1.0 / 3.0},
      {"free saturation above S, limited to S", 2.0, -4.0, 0.3, true, true, 0.3},
      {"at or below the trapped saturation (X <= 0)", 2.0, 0.0, 0.25, false, false, 0.0},
      {"Land constant 0 traps everything", 0.0, 0.0, 0.45, false, false, 0.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    R.CLAND(1, 2) = c.C;
    R.HYSTB(2) = c.B;
    R.SATTURN(1, 2) = 0.5;
    const CarlsonPoint got = carlson_rule(1, 2, c.S, c.limit);
    EXPECT_EQ(got.mobile, c.mobile);
    if (c.mobile) {
      EXPECT_NEAR(got.s, c.s, 1e-15);
    }
    EXPECT_EQ(R.SATTURN(1, 2), 0.5);  // a scanning curve keeps the turning saturation
  }
  // B != 0: St = Smax / (1 + C Smax^(1 + B/C)), and the free saturation solves the same quadratic.
  R.CLAND(1, 2) = 2.0;
  R.HYSTB(2) = 0.5;
  const double St = 0.4 / (1.0 + 2.0 * std::pow(0.4, 1.25)), X = 0.35 - St;
  const CarlsonPoint got = carlson_rule(1, 2, 0.45, false);
  ASSERT_TRUE(got.mobile);
  const double y = got.s - 0.1;
  EXPECT_NEAR(y * y - X * y - X / 2.0, 0.0, 1e-15);
  EXPECT_GT(y, 0.0);
  // At the turning point the free saturation is the saturation itself (B = 0).
  EXPECT_NEAR(land_free(0.1, 0.4 - carlson_trapped(0.4, 2.0, 0.0), 2.0), 0.5, 1e-15);
}

TEST_F(Hysteresis, CarlsonTurningSaturationFollowsFallsOfTheToleranceOrLess) {
  grid(1, 1, 1, 3);
  auto& R = RELPERM;
  R.SATTOLHYST = TOL;
  R.SC(1) = 0.1;
  R.CLAND(1, 1) = 2.0;
  // Exactly the tolerance below: no scanning curve (strict test); the turning saturation follows.
  R.SATTURN(1, 1) = 0.5;
  CarlsonPoint got = carlson_rule(1, 1, 0.5 - TOL, false);
  EXPECT_TRUE(got.mobile);
  EXPECT_EQ(got.s, 0.5 - TOL);
  EXPECT_EQ(R.SATTURN(1, 1), 0.5 - TOL);
  // Falls of 0.9 tol per call: always on the primary curve, never trapping.
  double S = 0.5;
  R.SATTURN(1, 1) = S;
  for (int call = 0; call < 20; ++call) {
    S -= 0.9 * TOL;
    got = carlson_rule(1, 1, S, false);
    ASSERT_TRUE(got.mobile);
    EXPECT_EQ(got.s, S);
    EXPECT_EQ(R.SATTURN(1, 1), S);
  }
  // A first call from the allocation's 0 takes the saturation as the turning saturation.
  R.SATTURN(1, 1) = 0.0;
  EXPECT_EQ(carlson_rule(1, 1, 0.3, false).s, 0.3);
  EXPECT_EQ(R.SATTURN(1, 1), 0.3);
}

/// One block (or two alike) in state 13 under model 2 with the Larsen-Skauge gas rule: Sr1 0.2,
/// Sr3 0.05, gas end point 0.7 and exponent 2.5; S1C 0.1, S2C 0.1, S3C 0.02, CLAND 2, HYSTA(3) 1.
struct LarsenSkaugeGas : test::RockFluidTest {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    grid(2, 1, 1, 3);
    low_number_set();
    auto& R = RELPERM;
    R.IPERM = 2;
    R.IHYST = 1;
    R.IHYSTPH(3) = 3;
    R.ILAND = 1;
    R.SATTOLHYST = TOL;
    R.SC(1) = 0.1;
    R.SC(2) = 0.1;
    R.SC(3) = 0.02;
    R.HYSTA(3) = 1.0;
    for (int i = 1; i <= 2; ++i) R.CLAND(i, 3) = 2.0;
    // Monitoring on (block 1, gas), so the labels are blanked at every call.
    OUTPUTCTL.NPRPERM = 1;
    OUTPUTCTL.IPRPERMG(1) = 1;
    OUTPUTCTL.IPRPERMPH(1) = 3;
    open_unit(51, "TEST.RPM");
  }
  /// The drainage curve of the state: 0.7 ((Sg - 0.05) / 0.75)^2.5, limited to [0, 1].
  static double kd(double Sg) {
    return 0.7 * std::pow(std::min(1.0, std::max(0.0, (Sg - 0.05) / 0.75)), 2.5);
  }
  /// Both blocks at (Sw, Sg), then one model call; the gas relative permeability of block 1.
  static double call(double Sw, double Sg) {
    for (int i = 1; i <= 2; ++i) saturations(i, {Sw, 0.0, Sg});
    RELPERM_STONE2_HYST();
    return BLOCKSTATE.RELPRM(1, 3);
  }
  /// Land's free gas above the trapped gas: (X + sqrt((4/C + X) X)) / 2 of X = Sg - St.
  static double free_gas(double Sg, double St, double C) {
    const double X = Sg - St;
    return 0.5 * (X + std::sqrt((4.0 / C + X) * X));
  }
};

TEST_F(LarsenSkaugeGas, PrimaryDrainageTrappingAndTwoCyclesOfImbibitionAndSecondaryDrainage) {
  auto& R = RELPERM;
  const std::string blank(20, ' ');
  for (int i = 1; i <= 2; ++i) saturations(i, {0.6, 0.0, 0.4});
  HYSTINIT();
  // A block that has not turned is on its primary drainage curve, from its initial gas on: the curve
  // in effect is kd itself (factor 1, no value from an earlier turn), whatever the water.
  EXPECT_EQ(R.LSFACT(1), 1.0);
  EXPECT_EQ(R.KRGREV(1), 0.0);
  EXPECT_EQ(R.KRGSTART(1), 0.0);
  EXPECT_NEAR(call(0.6, 0.4), kd(0.4), 1e-15);
  EXPECT_NEAR(call(0.5, 0.5), kd(0.5), 1e-15);
  EXPECT_EQ(R.SATTURN(1, 3), 0.5);
  EXPECT_TRUE(is_set(R.IHYSTDIR(1, 3)));

  // Fall to 0.3: Land trapping of the turning saturation 0.5, St = 0.5 / (2 * 0.5 + 1) = 0.25, the
  // scanning constant 1/0.25 - 1/0.5 = 2; the gas reads kd at the free gas (no S3C added), which is
  // 0.5 at Sg = 0.5: the primary imbibition curve leaves the drainage curve where the gas turned.
  const double kr2 = call(0.7, 0.3);
  EXPECT_EQ(R.SGTRAP(1), 0.25);
  EXPECT_EQ(R.SGTRAP0(1), 0.0);
  EXPECT_EQ(R.CLANDSCAN(1), 2.0);
  EXPECT_FALSE(is_set(R.IHYSTDIR(1, 3)));
  EXPECT_EQ(R.HYSTLABEL(1).str(), "  XXI-TO-XXD!" + std::string(7, ' '));
  EXPECT_EQ(R.SATTURN(1, 3), 0.3);
  EXPECT_EQ(R.SWTURN(1), 0.7);
  EXPECT_NEAR(free_gas(0.5, 0.25, 2.0), 0.5, 1e-15);
  EXPECT_NEAR(R.SFREE(1), free_gas(0.3, 0.25, 2.0), 1e-15);
  EXPECT_NEAR(kr2, kd(free_gas(0.3, 0.25, 2.0)), 1e-15);

  // Rise to 0.4, then 0.6: secondary drainage from the value reached, reduced by S1C / Sw at the
  // lowest gas (0.7, not the initial 0.6).
  const double f1 = 0.1 / 0.7;
  const auto secondary = [&](double k) { return kr2 + f1 * (k - kd(0.3)); };
  EXPECT_NEAR(call(0.6, 0.4), secondary(kd(0.4)), 1e-15);
  EXPECT_NEAR(R.LSFACT(1), f1, 1e-15);
  EXPECT_NEAR(R.KRGREV(1), kd(0.3), 1e-15);
  EXPECT_EQ(R.KRGSTART(1), kr2);
  EXPECT_TRUE(is_set(R.IHYSTDIR(1, 3)));
  EXPECT_EQ(R.HYSTLABEL(1).str(), "  XXD-TO-XXI!" + std::string(7, ' '));
  const double kr4 = call(0.4, 0.6);
  EXPECT_NEAR(kr4, secondary(kd(0.6)), 1e-15);
  EXPECT_EQ(R.HYSTLABEL(1).str(), blank);

  // No mobile room (1 - Sg - min(S1C, Sw) - min(S2C, So) = 0): the previous value stands, the path
  // does not move, and block 1 alone writes its line of asterisks.
  testing::internal::CaptureStdout();
  const double kr_no_room = call(0.1, 0.9);
  flush_all_units();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "********************************\n");
  EXPECT_EQ(kr_no_room, kr4);
  EXPECT_EQ(BLOCKSTATE.RELPRM(2, 3), kr4);
  EXPECT_EQ(R.SATTURN(1, 3), 0.6);
  EXPECT_TRUE(is_set(R.IHYSTDIR(1, 3)));

  // Fall from 0.6: St = 0.6 / 2.2 = 0.2727 above the 0.25 trapped before, Cs = 1/(St - 0.25) -
  // 1/(0.6 - 0.25); the gas reads the curve of its last rise at the free gas 0.25 + Land's above 0.25
  // while kd there is above kd(0.3), where that rise began, and below that the primary curve scaled
  // to meet kr2 there; nothing at or below St.
  const double St = 0.6 / 2.2, Cs = 1.0 / (St - 0.25) - 1.0 / (0.6 - 0.25);
  const auto Se = [&](double Sg) { return 0.25 + free_gas(Sg, St, Cs); };
  EXPECT_NEAR(Se(0.6), 0.6, 1e-15);
  const double kr5 = call(0.5, 0.5);
  EXPECT_NEAR(R.SGTRAP(1), St, 1e-15);
  EXPECT_EQ(R.SGTRAP0(1), 0.25);
  EXPECT_NEAR(R.CLANDSCAN(1), Cs, 1e-12);
  ASSERT_GT(Se(0.5), 0.3);
  EXPECT_NEAR(kr5, secondary(kd(Se(0.5))), 1e-15);
  EXPECT_LT(kr5, kr4);
  ASSERT_LT(Se(0.29), 0.3);
  const double kr6 = call(0.71, 0.29);
  EXPECT_NEAR(kr6, kr2 * kd(Se(0.29)) / kd(0.3), 1e-15);
  EXPECT_GT(kr6, 0.0);
  EXPECT_LT(kr6, kr2);
  EXPECT_EQ(call(0.73, 0.27), 0.0);
  EXPECT_EQ(R.SFREE(1), 0.0);
}

TEST_F(LarsenSkaugeGas, CurveInEffectJoinsWhereTheLastRiseBegan) {
  // The curve of the last rise and the scaled primary curve below its start meet at kd = KRGREV, where
  // both give KRGSTART; the primary path (factor 1, no turn) is kd itself on both sides.
  auto& R = RELPERM;
  R.KRGREV(1) = 0.2;
  R.KRGSTART(1) = 0.05;
  R.LSFACT(1) = 0.4;
  for (const double d : {1e-3, 1e-9}) {
    EXPECT_NEAR(ls_gas_curve_in_effect(1, 0.2 + d), 0.05 + 0.4 * d, 1e-15);
    EXPECT_NEAR(ls_gas_curve_in_effect(1, 0.2 - d), 0.05 * (0.2 - d) / 0.2, 1e-15);
  }
  EXPECT_EQ(ls_gas_curve_in_effect(1, 0.2), 0.05);
  EXPECT_EQ(ls_gas_curve_in_effect(1, 0.0), 0.0);
  R.KRGREV(1) = R.KRGSTART(1) = 0.0;
  R.LSFACT(1) = 1.0;
  for (const double k : {0.0, 0.3, 1.0}) EXPECT_EQ(ls_gas_curve_in_effect(1, k), k);
}

TEST_F(LarsenSkaugeGas, TrappedGasAtTheTurnByLandsClosedForm) {
  // The rule itself on block 1 with a closed-form drainage curve kd(S) = S^2: a rising path at its
  // highest gas Smax with T0 trapped before falls by 2 tol. The trapped gas is max(Smax / (1 + C
  // Smax^(1 + B/C)), T0); the scanning curve's free gas above T0 makes Se = Smax at Sg = Smax (the
  // turn leaves kr where it was: kd(Smax) on the primary path), and with no new trapping Se = Sg.
  const auto kd = [](double S) { return S * S; };
  struct Case {
    const char* name;
    double Smax, C, B, T0, St;
  };
  const Case CASES[] = {
      {"plain Land", 0.5, 2.0, 0.0, 0.0, 0.25},
      {"the guide's example", 0.4, 18.75, 0.0, 0.0, 0.4 / 8.5},
      {"modifier B = 1", 0.5, 2.0, 1.0, 0.0, 0.5 / (1.0 + 2.0 * std::pow(0.5, 1.5))},
      {"more than trapped before", 0.6, 2.0, 0.0, 0.25, 0.6 / 2.2},
      {"no more than trapped before", 0.45, 2.0, 0.0, 0.25, 0.25},
      {"Land constant 0: all trapped", 0.5, 0.0, 0.0, 0.0, 0.5},
  };
  auto& R = RELPERM;
  R.SC(3) = 0.02;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    R.CLAND(1, 3) = c.C;
    R.IHYSTDIR(1, 3) = FLAG_TRUE;
    R.SATTURN(1, 3) = c.Smax;
    R.SGTRAP(1) = c.T0;
    R.LSFACT(1) = 1.0;
    R.KRGREV(1) = R.KRGSTART(1) = 0.0;
    const double Sg = c.Smax - 2.0 * TOL;
    const double kr = ls_gas_rule(1, 0.3, 0.0, Sg, c.B, kd);
    EXPECT_NEAR(R.SGTRAP(1), c.St, 1e-15);
    EXPECT_EQ(R.SGTRAP0(1), c.T0);
    EXPECT_FALSE(is_set(R.IHYSTDIR(1, 3)));
    if (c.St >= c.Smax) {
      EXPECT_EQ(kr, 0.0);
      continue;
    }
    const double Cs = R.CLANDSCAN(1);
    if (c.St > c.T0) {
      EXPECT_NEAR(Cs, 1.0 / (c.St - c.T0) - 1.0 / (c.Smax - c.T0), 1e-9 * Cs);
      EXPECT_NEAR(c.T0 + free_gas(c.Smax, c.St, Cs), c.Smax, 1e-15);
      EXPECT_NEAR(kr, kd(c.T0 + free_gas(Sg, c.St, Cs)), 1e-15);
    } else {
      EXPECT_NEAR(kr, kd(Sg), 1e-15);
    }
    // Below where it turned by no more than twice the curve's change over the fall (slope 2 Smax).
    EXPECT_LT(kr, kd(c.Smax));
    EXPECT_GT(kr, kd(c.Smax) - 2.0 * (2.0 * TOL) * (2.0 * c.Smax));
  }
}

TEST_F(LarsenSkaugeGas, KrMovesWithTheGasAndJoinsAtEveryTurn) {
  // Steps of 2 tol and wiggles within the tolerance over three cycles, turns in both directions: at
  // every call the gas kr moves with the gas (never up while the gas falls nor down while it rises),
  // and the change at a turn is no larger than a step of the same size away from it.
  auto& R = RELPERM;
  std::vector<double> path;
  const auto run = [&](double from, double to) {
    const double step = (to > from ? 2.0 : -2.0) * TOL;
    for (double s = from; (to - s) * step > 0.0; s += step) path.push_back(s);
  };
  run(0.3, 0.6);
  path.push_back(path.back() - 0.5 * TOL);  // a wiggle within the tolerance
  run(0.6, 0.35);
  path.push_back(path.back() + 0.5 * TOL);
  run(0.35, 0.55);
  run(0.55, 0.26);
  run(0.26, 0.7);
  run(0.7, 0.2);
  for (int i = 1; i <= 2; ++i) saturations(i, {1.0 - path[0], 0.0, path[0]});
  HYSTINIT();
  double kr_prev = call(1.0 - path[0], path[0]);
  int turns = 0;
  for (std::size_t n = 1; n < path.size(); ++n) {
    // Water and gas alone: the water at the lowest gas, and so the secondary factor, differs per cycle.
    const double kr = call(1.0 - path[n], path[n]);
    const double dS = path[n] - path[n - 1], dk = kr - kr_prev;
    SCOPED_TRACE("Sg " + std::to_string(path[n]));
    EXPECT_GE(dS * dk, 0.0);
    if (R.HYSTLABEL(1).str() != std::string(20, ' ')) {
      ++turns;
      // No jump at a turn: kr moves by no more than twice the drainage curve over the step (a Land
      // scanning curve leaves its turning point 1 / (1 - 1/(1 + Cs Smax)^2) times as steep as the
      // curve it leaves, 1.26 at the first fall here).
      EXPECT_LE(std::abs(dk), 2.0 * std::abs(kd(path[n]) - kd(path[n - 1])));
    }
    kr_prev = kr;
  }
  EXPECT_EQ(turns, 5);
}

TEST_F(LarsenSkaugeGas, ReversalsWithoutNewTrappingOrWithAllOfItTakeTheirLimits) {
  auto& R = RELPERM;
  // A second fall from a turning saturation whose Land trap does not exceed the gas already trapped:
  // no new trapping, the scanning constant at its infinite limit (held as the largest finite value, so
  // that the stored path state stays finite) and the free gas X above the gas trapped before: the gas
  // reads the curve in effect at its own saturation.
  R.SGTRAP(1) = 0.3;
  R.SATTURN(1, 3) = 0.5;
  R.LSFACT(1) = 1.0;
  const double kr = call(0.55, 0.45);  // St = 0.25 < 0.3
  EXPECT_EQ(R.SGTRAP(1), 0.3);
  EXPECT_EQ(R.CLANDSCAN(1), std::numeric_limits<double>::max());
  EXPECT_NEAR(kr, kd(0.45), 1e-15);
  // A Land constant of 0 traps the whole turning saturation: the scanning constant is 0.
  for (int i = 1; i <= 2; ++i) R.CLAND(i, 3) = 0.0;
  R.SGTRAP(1) = 0.0;
  R.IHYSTDIR(1, 3) = FLAG_TRUE;
  R.SATTURN(1, 3) = 0.5;
  EXPECT_EQ(call(0.55, 0.45), 0.0);  // X = 0.45 - 0.5 < 0
  EXPECT_EQ(R.SGTRAP(1), 0.5);
  EXPECT_EQ(R.CLANDSCAN(1), 0.0);
  // A path state with such a curve and gas above its trapped gas (as a store may hold): the free gas,
  // unbounded by the scanning constant, is bounded by the gas above the gas trapped before, and stays
  // finite.
  R.SATTURN(1, 3) = 0.45;
  R.SGTRAP(1) = 0.3;
  R.SGTRAP0(1) = 0.1;
  EXPECT_NEAR(call(0.6, 0.4), kd(0.4), 1e-15);
  EXPECT_EQ(R.SFREE(1), 0.4 - 0.1);
}

/// A block of three phases under the digits 3 1 3 of a water-alternating-gas deck (water and gas on
/// the Larsen-Skauge rules, oil on Carlson's), the Land constants computed, monitored in "TEST.RPM":
/// residuals 0.2 (water), 0.25 and 0.1 (oil against water and gas), 0.05 (gas); gas end point 0.7 and
/// exponent 2.5; S1C 0.15, S2C 0.05, S3C 0.02; HYSTA(3) 1; the water's three-phase curve 0.45 x^2.
struct LarsenSkaugeWag : test::RockFluidTest {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    grid(1, 1, 1, 3);
    low_number_set();
    auto& R = RELPERM;
    R.IHYST = 1;
    R.IHYSTPH(1) = 3;
    R.IHYSTPH(2) = 1;
    R.IHYSTPH(3) = 3;
    R.ILAND = 0;
    R.SATTOLHYST = 0.001;
    R.SC(1) = 0.15;
    R.SC(2) = 0.05;
    R.SC(3) = 0.02;
    R.HYSTA(3) = 1.0;
    R.PR12P3P = 0.45;
    R.E12P3P = 2.0;
    OUTPUTCTL.NPRPERM = 1;
    OUTPUTCTL.IPRPERMG(1) = 1;
    OUTPUTCTL.IPRPERMPH(1) = 3;
    open_unit(51, "TEST.RPM");
  }
  /// The block at (Sw, So, Sg), one call of the model; the gas relative permeability, and the gas
  /// path flag and reversal label of the monitor row the call wrote (its last 24 characters).
  struct Row {
    double kr;
    std::string tail;
  };
  static Row call(int model, double Sw, double So, double Sg) {
    saturations(1, {Sw, So, Sg});
    if (model == 2)
      RELPERM_STONE2_HYST();
    else
      RELPERM_FM_HYST();
    flush_all_units();
    const std::vector<std::string> lines = test::read_lines("TEST.RPM");
    const std::string& last = lines.back();
    return {BLOCKSTATE.RELPRM(1, 3), last.size() >= 24 ? last.substr(last.size() - 24) : last};
  }
};

TEST_F(LarsenSkaugeWag, GasRisesFallsAndRisesAgainWithTheWaterRuleOnTheSameBlock) {
  // The gas rises from 0.30 to 0.40, falls to 0.06 and rises again to 0.30 while the water goes up
  // and down with it. Every value below is the rule's closed form at that turn. The gas curve of
  // state 123 is 0.7 ((Sg - 0.05) / Dg)^2.5 with Dg = 1 - 0.2 - 0.1 - 0.05 = 0.65 in model 2 and
  // 1 - 0.2 - 0.25 - 0.05 = 0.5 in model 3; both start on it, at the initial gas.
  const double C = 1.0 / 0.05 - 1.0 / (1.0 - 0.15 - 0.05);  // the gas Land constant, 18.75
  const std::string blank(20, ' ');
  const std::string i_to_d = "  XXI-TO-XXD!" + std::string(7, ' ');
  const std::string d_to_i = "  XXD-TO-XXI!" + std::string(7, ' ');
  for (const int model : {2, 3}) {
    SCOPED_TRACE("model " + std::to_string(model));
    SetUp();
    auto& R = RELPERM;
    R.IPERM = model;
    const double Dg = model == 2 ? 0.65 : 0.5;
    const auto kd = [&](double S) {
      return 0.7 * std::pow(std::min(1.0, std::max(0.0, (S - 0.05) / Dg)), 2.5);
    };
    saturations(1, {0.25, 0.45, 0.30});
    HYSTINIT();
    EXPECT_DOUBLE_EQ(R.CLAND(1, 3), C);
    // Primary drainage from the mobile initial gas: kd itself, unreduced by the initial water.
    Row r = call(model, 0.25, 0.45, 0.30);
    EXPECT_NEAR(r.kr, kd(0.30), 1e-15);
    EXPECT_EQ(r.tail, "   T" + blank);
    r = call(model, 0.25, 0.35, 0.40);
    EXPECT_NEAR(r.kr, kd(0.40), 1e-15);
    EXPECT_EQ(r.tail, "   T" + blank);

    // The gas falls from its highest 0.40 to 0.35: trapped St = Smax / (C Smax + 1), nothing trapped
    // before, so the scanning constant 1/St - 1/Smax is C itself; the falling gas flows on kd at the
    // free gas (X + sqrt((4/Cs + X) X)) / 2 of X = Sg - St (no S3C added: 0.40 at Sg = 0.40), the
    // primary imbibition curve.
    const double St = 0.40 / (C * 0.40 + 1.0), Cs = 1.0 / St - 1.0 / 0.40;
    const auto falling = [&](double Sg) {
      const double X = Sg - St;
      return kd(0.5 * (X + std::sqrt((4.0 / Cs + X) * X)));
    };
    EXPECT_NEAR(falling(0.40), kd(0.40), 1e-15);
    r = call(model, 0.30, 0.35, 0.35);
    EXPECT_NEAR(R.SGTRAP(1), St, 1e-15);
    EXPECT_EQ(R.SGTRAP0(1), 0.0);
    EXPECT_NEAR(R.CLANDSCAN(1), C, 1e-12);
    EXPECT_NEAR(r.kr, falling(0.35), 1e-15);
    EXPECT_EQ(r.tail, "   F" + i_to_d);
    r = call(model, 0.40, 0.50, 0.10);
    EXPECT_NEAR(r.kr, falling(0.10), 1e-15);
    EXPECT_EQ(r.tail, "   F" + blank);
    // Just above the trapped gas (0.047) the gas is immobile: its free gas, 0.034, lies below the gas
    // residual, while its primary curve at the same saturation flows.
    const Row low = call(model, 0.45, 0.49, 0.06);
    EXPECT_NEAR(low.kr, falling(0.06), 1e-15);
    EXPECT_EQ(low.kr, 0.0);
    EXPECT_GT(kd(0.06), 0.0);
    EXPECT_EQ(low.tail, "   F" + blank);

    // The gas rises from its lowest 0.06: secondary drainage from the value reached there, rising by
    // the factor (S1C / Sw at the lowest gas) = 0.15/0.45 times the rise of kd from 0.06.
    const double f1 = 0.15 / 0.45;
    r = call(model, 0.35, 0.45, 0.20);
    EXPECT_NEAR(R.LSFACT(1), f1, 1e-15);
    EXPECT_NEAR(r.kr, low.kr + f1 * (kd(0.20) - kd(0.06)), 1e-15);
    EXPECT_EQ(r.tail, "   T" + d_to_i);
    // The water rule's own memory: its turn to falling (0.45 to 0.35) took the gas of its previous
    // call, 0.06, not the gas path's turning saturation.
    EXPECT_EQ(R.SGTURNW0(1), 0.06);
    r = call(model, 0.30, 0.40, 0.30);
    EXPECT_NEAR(r.kr, low.kr + f1 * (kd(0.30) - kd(0.06)), 1e-15);
    EXPECT_EQ(r.tail, "   T" + blank);
  }
}

/// The Larsen-Skauge water rule under model 2 in state 123: Sr1 0.2, Sr2 0.05 (Dw = 0.75), water end
/// point 0.4 and exponent 2; three-phase curve 0.3 x^3; S1C 0.15, S2C 0.2 (Gm = 0.65).
struct LarsenSkaugeWater : test::RockFluidTest {
  void SetUp() override {
    grid(8, 1, 1, 3);
    low_number_set();
    auto& R = RELPERM;
    R.S2RW1.fill(0.05);
    R.IPERM = 2;
    R.IHYST = 1;
    R.IHYSTPH(1) = 3;
    R.SATTOLHYST = TOL;
    R.SC(1) = 0.15;
    R.SC(2) = 0.2;
    R.PR12P3P = 0.3;
    R.E12P3P = 3.0;
  }
  static double x_of(double Sw) { return (Sw - 0.2) / 0.75; }
  static double k2(double Sw) { return 0.4 * std::pow(x_of(Sw), 2.0); }
  static double k3(double Sw) { return 0.3 * std::pow(x_of(Sw), 3.0); }
  /// (1 - G/Gm) k2 + (G/Gm) k3.
  static double mix(double Sw, double G, double Gm = 0.65) {
    return (1.0 - G / Gm) * k2(Sw) + G / Gm * k3(Sw);
  }
};

TEST_F(LarsenSkaugeWater, EveryCaseOfThePathStateAndTheMends) {
  auto& R = RELPERM;
  struct Case {
    const char* name;
    bool rising;             // IHYSTDIR(i,1) before the call
    double Wp, G, up, down;  // SATTURN(i,1), SGTURN, SGTURNW, SGTURNW0 before the call
    double Sw, Sg;
    double kr;
    bool rising_after;
    double up_after, down_after;
  };
  const double hi = 0.5 + 0.5 * TOL, lo = 0.5 - 0.5 * TOL;
  // Scanning weights: towards k3 over [down, Gm], towards k2 over [0, down].
  const double w3 = (0.4 - 0.3) / (0.65 - 0.3), w2 = (0.45 - 0.3) / 0.45;
  const Case CASES[] = {
      {"rising, water up", true, 0.4, 0.3, 0.2, 0.1, 0.5, 0.3, mix(0.5, 0.2), true, 0.2, 0.1},
      {"falling, a rise of the tolerance turns it", false, 0.5 - TOL, 0.35, 0.2, 0.1, 0.5, 0.3,
       mix(0.5, 0.35), true, 0.35, 0.1},
      {"falling, a smaller rise scans towards k3", false, lo, 0.3, 0.2, 0.3, 0.5, 0.4,
       (1 - w3) * mix(0.5, 0.2) + w3 * k3(0.5), false, 0.2, 0.3},
      {"falling, water down, gas below the last fall's", false, 0.6, 0.3, 0.2, 0.45, 0.5, 0.3,
       (1 - w2) * mix(0.5, 0.2) + w2 * k2(0.5), false, 0.2, 0.45},
      {"rising, a fall of more than the tolerance turns it at the previous gas", true, 0.6, 0.25, 0.2, 0.1,
       0.5, 0.3, (1 - (0.3 - 0.25) / (0.65 - 0.25)) * mix(0.5, 0.2) + (0.3 - 0.25) / (0.65 - 0.25) * k3(0.5),
       false, 0.2, 0.25},
      {"rising, a fall within the tolerance stays on the curve", true, hi, 0.3, 0.2, 0.1, 0.5, 0.3,
       mix(0.5, 0.2), true, 0.2, 0.1},
      {"falling, no gas at either turn: the curve itself", false, 0.6, 0.0, 0.2, 0.0, 0.5, 0.0, mix(0.5, 0.2),
       false, 0.2, 0.0},
  };
  int n = 0;
  for (const Case& c : CASES) {
    ++n;
    saturations(n, {c.Sw, 1.0 - c.Sw - c.Sg, c.Sg});
    if (c.Sg == 0.0) state(n, 123);  // the gas slot present with no gas
    R.IHYSTDIR(n, 1) = c.rising ? FLAG_TRUE : FLAG_FALSE;
    R.SATTURN(n, 1) = c.Wp;
    R.SGTURN(n) = c.G;
    R.SGTURNW(n) = c.up;
    R.SGTURNW0(n) = c.down;
  }
  RELPERM_STONE2_HYST();
  n = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    ++n;
    EXPECT_NEAR(BLOCKSTATE.RELPRM(n, 1), c.kr, 1e-15);
    EXPECT_EQ(is_set(R.IHYSTDIR(n, 1)), c.rising_after);
    EXPECT_EQ(R.SGTURNW(n), c.up_after);
    EXPECT_EQ(R.SGTURNW0(n), c.down_after);
    EXPECT_EQ(R.SATTURN(n, 1), c.Sw);
    EXPECT_EQ(R.SGTURN(n), c.Sg);
    EXPECT_NEAR(R.SNORM(n, 1, 1), x_of(c.Sw), 1e-15);  // the water's own normalized saturation
  }
  // The same saturations evaluated again (as the first evaluation of a restart does) give the same
  // values, the turns included.
  RELPERM_STONE2_HYST();
  n = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    ++n;
    EXPECT_NEAR(BLOCKSTATE.RELPRM(n, 1), c.kr, 1e-15);
  }
}

TEST_F(LarsenSkaugeWater, FirstCallMixesAtTheInitialGasAndEmptyRangesGiveFullWeight) {
  auto& R = RELPERM;
  R.ILAND = 1;
  saturations(1, {0.4, 0.3, 0.3});
  HYSTINIT();
  EXPECT_EQ(R.SGMAXLS, 1.0 - 0.15 - 0.2);
  RELPERM_STONE2_HYST();
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 1), mix(0.4, 0.3), 1e-15);
  // Critical saturations that leave no gas range: full three-phase weight.
  R.SC(1) = 0.5;
  R.SC(2) = 0.5;
  RELPERM_STONE2_HYST();
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 1), k3(0.4), 1e-15);
  // The last fall at the top of the range: scanning up to k3 at full weight.
  R.SC(1) = 0.15;
  R.SC(2) = 0.2;
  R.IHYSTDIR(1, 1) = FLAG_FALSE;
  R.SGTURNW0(1) = 1.0 - R.SC(1) - R.SC(2);  // Gm itself
  R.SGTURNW(1) = 0.0;
  R.SATTURN(1, 1) = 0.6;
  saturations(1, {0.3, 0.05, 0.65});
  RELPERM_STONE2_HYST();
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 1), k3(0.3), 1e-15);
}

}  // namespace
}  // namespace mrx
