// RELPERM_STONE2_HYST and RELPERM_FM_HYST: the curves of each phase state against their closed forms,
// Stone II, the Fayers-Matthews oil, the continuations beyond the end points, the four-phase second
// liquid's parameters and capillary pressure, the skipped states, and where the hysteresis digits
// meet the capillary pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

/// The worked block's sets (RockFluidTest::worked_sets) in every block.
struct HystModels : test::RockFluidTest {};

TEST_F(HystModels, WorkedBlockOfState123InModels3And2) {
  // S = (0.3, 0.4, 0.3). Model 3: D = 0.45, g = 0.3/0.7, Som = 0.214286, S*2 = 0.412698,
  // kro = 0.8 S*2^2 = 0.136256; water 0.1/0.45 = 0.222222, gas 0.25/0.45 = 0.555556.
  grid(1, 1, 1, 3);
  worked_sets();
  saturations(1, {0.3, 0.4, 0.3});
  const auto& B = BLOCKSTATE;
  const auto& R = RELPERM;
  RELPERM.IPERM = 3;
  RELPERM_FM_HYST();
  EXPECT_NEAR(B.RELPRM(1, 2), 0.136256, 5e-7);
  EXPECT_NEAR(R.SNORM(1, 2, 1), 0.412698, 5e-7);
  EXPECT_NEAR(R.SNORM(1, 1, 1), 0.222222, 5e-7);
  EXPECT_NEAR(R.SNORM(1, 3, 1), 0.555556, 5e-7);
  EXPECT_NEAR(B.RELPRM(1, 1), 0.4 * std::pow(0.1 / 0.45, 2), 1e-15);
  EXPECT_NEAR(B.RELPRM(1, 3), 0.7 * std::pow(0.25 / 0.45, 2.5), 1e-15);

  // Model 2: water over its pair 0.1/0.5 = 0.2, gas over 1 - Sr1 - Sr22 - Sr3: 0.25/0.65 = 0.384615;
  // the oil by Stone II from the pair curves at x1 = 0.4/0.5 and x2 = 0.4/0.65.
  RELPERM.IPERM = 2;
  RELPERM_STONE2_HYST();
  EXPECT_NEAR(R.SNORM(1, 1, 1), 0.2, 1e-15);
  EXPECT_NEAR(R.SNORM(1, 3, 1), 0.384615, 5e-7);
  const double krw = 0.4 * 0.2 * 0.2, krg = 0.7 * std::pow(0.25 / 0.65, 2.5);
  const double krow = 0.8 * 0.8 * 0.8, krog = 0.8 * std::pow(0.4 / 0.65, 2);
  EXPECT_NEAR(B.RELPRM(1, 1), krw, 1e-15);
  EXPECT_NEAR(B.RELPRM(1, 3), krg, 1e-15);
  EXPECT_NEAR(R.KRPAIR(1, 2, 1), krow, 1e-15);
  EXPECT_NEAR(R.KRPAIR(1, 2, 2), krog, 1e-15);
  EXPECT_NEAR(B.RELPRM(1, 2), 0.8 * ((krow / 0.8 + krw) * (krog / 0.8 + krg) - krw - krg), 1e-15);
}

TEST_F(HystModels, StoneIIWithoutWaterOrGasAndBelowZero) {
  grid(3, 1, 1, 3);
  worked_sets();
  RELPERM.IPERM = 2;
  // Block 1: water and gas at their residuals (their curves at the 1e-10 floor): krow krog / kro0.
  saturations(1, {0.2, 0.75, 0.05});
  // Block 2: water and gas so mobile that the bracket is negative: 0 after the final pass.
  saturations(2, {0.55, 0.1, 0.35});
  // Block 3: an oil end point of 0 leaves no oil flow.
  saturations(3, {0.3, 0.4, 0.3});
  RELPERM.P2RW(3) = 0.0;
  RELPERM_STONE2_HYST();
  const auto& B = BLOCKSTATE;
  // Both pair curves at their end points there (x1 = x2 = 1): krow krog / kro0 = 0.8.
  EXPECT_NEAR(B.RELPRM(1, 2), 0.8 * 0.8 / 0.8, 1e-15);
  // Block 2: Sr2 = Sr22 = 0.1 (limited by the saturation); water over 0.7, gas over 0.65;
  // x1 = 0.35/0.7, x2 = 0.35/0.65.
  const double w = 0.4 * std::pow(0.35 / 0.7, 2), g = 0.7 * std::pow(0.3 / 0.65, 2.5);
  const double ow = 0.8 * std::pow(0.35 / 0.7, 2), og = 0.8 * std::pow(0.35 / 0.65, 2);
  ASSERT_LT((ow / 0.8 + w) * (og / 0.8 + g) - w - g, 0.0);
  EXPECT_EQ(B.RELPRM(2, 2), 0.0);
  EXPECT_EQ(B.RELPRM(3, 2), 0.0);
  EXPECT_GT(B.RELPRM(3, 1), 0.0);
}

TEST_F(HystModels, GasBeyondItsEndPointByIoil) {
  // State 13 with Sr1 = 0.2, Sr3 = 0.1 and Sg = 0.85: x = 0.75/0.7. IOIL = 1: the line
  // 1 - (1 - 0.8) 0.15 / (0.2 + 0.1) = 0.9; IOIL = 0: the end point 0.8; IOIL = 2: no value.
  struct Case {
    int IOIL;
    double kr;
  };
  for (const Case c : {Case{1, 0.9}, Case{0, 0.8}, Case{2, 0.0}}) {
    SCOPED_TRACE("IOIL " + std::to_string(c.IOIL));
    grid(1, 1, 1, 3);
    worked_sets();
    RELPERM.S3RW.fill(0.1);
    RELPERM.P3RW.fill(0.8);
    RELPERM.IPERM = 2;
    EOSOPTS.IOIL = c.IOIL;
    saturations(1, {0.2, 0.0, 0.85});  // the curve alone: the saturations need not sum to 1
    RELPERM_STONE2_HYST();
    EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), c.kr, 1e-15);
    EXPECT_NEAR(RELPERM.SNORM(1, 3, 1), 0.75 / 0.7, 1e-15);
  }
}

TEST_F(HystModels, ContinuationsAndFourPhaseOilTakeTheirStatesOwnResiduals) {
  // Four phase slots; the slots a state does not set hold a stale 0.33. Sets of the fixture: Sr 0.2,
  // 0.25 | 0.1, 0.05, 0.12; kr0 0.4, 0.9, 0.7, 0.6; n 2, 3 | 1.5, 2.5, 1.8. IOIL = 1; water on the
  // Carlson rule (a first call: the primary curve).
  grid(5, 1, 1, 4);
  low_number_set();
  auto& R = RELPERM;
  R.SRESID.fill(0.33);
  R.IPERM = 3;
  R.IHYST = 1;
  R.IHYSTPH(1) = 1;
  EOSOPTS.IOIL = 1;
  const auto fm = [](double S) { return (1.0 - S / 0.7) * 0.25 + S / 0.7 * 0.1; };
  struct Case {
    const char* name;
    std::vector<double> s;
    int p;
    double kr;
  };
  const double Som124 = fm(0.3);
  const Case CASES[] = {
      {"1234 oil beyond its end point: the line over Sr4 + Sr1",
       {0.2, 0.63, 0.05, 0.12},
       2,
       1.0 - 0.1 * 0.37 / (0.12 + 0.2)},
      {"14 second liquid beyond its end point: no oil residual",
       {0.2, 0.0, 0.0, 0.85},
       4,
       1.0 - 0.4 * 0.15 / 0.2},
      {"123 oil of model 3 beyond its end point: the gas residual",
       {0.2, 0.75, 0.05, 0.0},
       2,
       1.0 - 0.1 * 0.25 / (0.2 + 0.05)},
      {"13 water on the Carlson path beyond its end point: the gas residual twice",
       {0.96, 0.0, 0.1, 0.0},
       1,
       1.0 - 0.6 * 0.04 / 0.1},
      {"124 oil on the Fayers-Matthews residual of the second liquid",
       {0.3, 0.4, 0.0, 0.3},
       2,
       0.9 * std::pow((0.4 - Som124) / 0.43, 3)},
  };
  int n = 0;
  for (const Case& c : CASES) saturations(++n, {c.s[0], c.s[1], c.s[2], c.s[3]});
  RELPERM_FM_HYST();
  n = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    ++n;
    EXPECT_NEAR(BLOCKSTATE.RELPRM(n, c.p), c.kr, 1e-14);
  }
  // The second liquid of 1234 has its own low-number parameters, the residual not limited.
  EXPECT_EQ(R.SRESID(1, 4, 1), 0.12);
  EXPECT_EQ(R.RPEND(1, 4, 1), 0.6);
  EXPECT_EQ(R.RPEXP(1, 4, 1), 1.8);
}

TEST_F(HystModels, FourPhaseStateCurvesAndTheSecondLiquidsCapillaryPressure) {
  // State 1234, S = (0.3, 0.3, 0.2, 0.2): D4 = 1 - 0.2 - 0.25 - 0.05 - 0.12 = 0.38, oil on the
  // Fayers-Matthews residual of the gas. Capillary pressure on: the second liquid against the oil
  // with the oil residual weighted by f = 0.2 / (1 - 0.2 - 0.1).
  grid(3, 1, 1, 4);
  low_number_set();
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  R.IPERM = 2;
  R.ICPRES = 1;
  R.CPC = 1.0;
  R.EPC = 2.0;
  R.RIFTWO = 30.0;
  B.PORP.fill(0.2);
  saturations(1, {0.3, 0.3, 0.2, 0.2});
  saturations(2, {0.3, 0.3, 0.35, 0.05});  // second liquid below its residual: no capillary pressure
  saturations(3, {0.3, 0.1, 0.3, 0.3});    // oil at its three-phase residual: ratio 1
  for (int i = 1; i <= 3; ++i) B.IFTPH(i, 4) = 20.0;  // not a slot the tensions of code 1234 write
  RELPERM_STONE2_HYST();
  const double Som = (1.0 - 0.2 / 0.7) * 0.25 + 0.2 / 0.7 * 0.1;
  EXPECT_NEAR(B.RELPRM(1, 1), 0.4 * std::pow(0.1 / 0.38, 2), 1e-15);
  EXPECT_NEAR(B.RELPRM(1, 2), 0.9 * std::pow((0.3 - Som) / 0.38, 3), 1e-15);
  EXPECT_NEAR(B.RELPRM(1, 3), 0.7 * std::pow(0.15 / 0.38, 2.5), 1e-15);
  EXPECT_NEAR(B.RELPRM(1, 4), 0.6 * std::pow(0.08 / 0.38, 1.8), 1e-15);
  const double scale = std::sqrt(0.2 / 100.0);
  const double f = 0.2 / 0.7, Srm = (1.0 - f) * 0.25 + f * 0.1, so = 0.3 - Srm, s4 = 0.08;
  EXPECT_NEAR(B.PCAP(1, 4), scale * 20.0 * std::pow(s4 / (so + s4), 2.0), 1e-15);
  EXPECT_EQ(B.PCAP(2, 4), 0.0);
  EXPECT_EQ(R.SRESID(2, 4, 1), 0.12);
  EXPECT_NEAR(B.PCAP(3, 4), scale * 20.0, 1e-15);
  EXPECT_EQ(B.PCAP(1, 2), 0.0);  // the oleic reference
}

TEST_F(HystModels, FilledPoreSpaceLeavesTheStateAndItsPathAlone) {
  // Residuals summing to 1 in state 123: no value and no move of the Carlson turning saturations.
  grid(1, 1, 1, 3);
  worked_sets();
  auto& R = RELPERM;
  R.S1RW.fill(0.4);
  R.S2RW1.fill(0.4);
  R.S3RW.fill(0.2);
  R.IHYST = 1;
  for (int p = 1; p <= 3; ++p) R.IHYSTPH(p) = 1;
  saturations(1, {0.4, 0.4, 0.2});
  for (int model : {2, 3}) {
    SCOPED_TRACE("model " + std::to_string(model));
    R.IPERM = model;
    if (model == 2) RELPERM_STONE2_HYST();
    if (model == 3) RELPERM_FM_HYST();
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(BLOCKSTATE.RELPRM(1, p), 0.0);
      EXPECT_EQ(R.SATTURN(1, p), 0.0);
    }
  }
}

TEST_F(HystModels, WaterRuleStatesAndTheCapillaryPressureOfItsNormalizedSaturation) {
  // Water digit 3 (Larsen-Skauge) with PR12P3P 0.3, E12P3P 3, Gm = 1 - 0.15 - 0.2, on a rising path
  // blended at the gas 0.2 of its last rise. Block 1, state 13: the capillary pressure follows the
  // water's normalized saturation. Block 2, state 14: no gas to blend, the primary curve. Block 3,
  // state 1234: the state's own normalized saturation, the four-slot three-phase curve
  // (kr0 / PR12P3P) x^(n / E12P3P).
  grid(3, 1, 1, 4);
  low_number_set();
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  R.IPERM = 2;
  R.IHYST = 1;
  R.IHYSTPH(1) = 3;
  R.SC(1) = 0.15;
  R.SC(2) = 0.2;
  R.PR12P3P = 0.3;
  R.E12P3P = 3.0;
  R.ICPRES = 1;
  R.CPC = 1.0;
  R.EPC = 2.0;
  R.RIFTWG = 50.0;
  B.PORP.fill(0.2);
  saturations(1, {0.5, 0.0, 0.5, 0.0});
  saturations(2, {0.5, 0.0, 0.0, 0.5});
  saturations(3, {0.3, 0.3, 0.2, 0.2});
  for (int i = 1; i <= 3; ++i) {
    R.SATTURN(i, 1) = B.SAT(i, 1);
    R.SGTURNW(i) = 0.2;
  }
  RELPERM_STONE2_HYST();
  const double Gm = 0.65;
  const auto mix = [&](double k2, double k3) { return (1.0 - 0.2 / Gm) * k2 + 0.2 / Gm * k3; };
  const double x1 = 0.3 / 0.75;
  EXPECT_NEAR(B.RELPRM(1, 1), mix(0.4 * x1 * x1, 0.3 * std::pow(x1, 3)), 1e-15);
  EXPECT_NEAR(B.PCAP(1, 1), -std::sqrt(0.002) * 50.0 * std::pow(1.0 - x1, 2.0), 1e-15);
  EXPECT_NEAR(B.RELPRM(2, 1), 0.4 * std::pow(0.3 / 0.68, 2), 1e-15);
  EXPECT_EQ(R.SATTURN(2, 1), 0.5);  // no rule ran
  EXPECT_EQ(R.SGTURN(2), 0.0);
  const double x3 = 0.1 / 0.38;
  EXPECT_NEAR(B.RELPRM(3, 1), mix(0.4 * x3 * x3, 0.4 / 0.3 * std::pow(x3, 2.0 / 3.0)), 1e-15);
}

}  // namespace
}  // namespace mrx
