// RELPERM_BURDINE_HYST (model 4): the laws of every phase state against their closed forms, the
// ranges' edges, continuity from state 12 to 123 at vanishing gas, the Carlson scanning curve against
// Land's relation, and a Larsen-Skauge gas history on the Burdine curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

/// The Burdine form kr0 s^2 (1 - (1 - s)^n).
double burdine(double kr0, double s, double n) {
  return kr0 * s * s * (1.0 - std::pow(1.0 - s, n));
}

struct Burdine : test::RockFluidTest {
  /// A grid of n blocks with NP phase slots, the fixture's low-number set, model 4, IOIL = 1.
  static void model4(int n, int NP) {
    grid(n, 1, 1, NP);
    low_number_set();
    RELPERM.IPERM = 4;
    RELPERM.SATTOLHYST = 0.001;
    EOSOPTS.IOIL = 1;
  }
};

TEST_F(Burdine, LawsOfEveryStateAgainstTheirClosedForms) {
  // Fixture sets: Sr 0.2 | 0.25, 0.1 | 0.05 | 0.12; kr0 0.4, 0.9, 0.7, 0.6; n 2, 3 (oil slot 1), 2.5,
  // 1.8. Residuals are limited by the saturation; M is one minus the residuals of the present phases.
  // Saturations need not sum to 1: each row checks the laws alone.
  struct Case {
    const char* name;
    std::vector<double> S;
    double kr[4];  // expected RELPRM of slots 1..4
  };
  const double EPS10 = 1e-10;
  // Fayers-Matthews residual oil with third-phase saturation G: 0.25 - 0.15 G / 0.7.
  const auto som = [](double G) { return 0.25 - 0.15 * G / 0.7; };
  const Case CASES[] = {
      // Water at its residual takes the 1e-10 floor; oil at S* = 1 its end point.
      {"12 at the residual water", {0.2, 0.8, 0, 0}, {0.4 * std::pow(EPS10, 2.0), 0.9, 0, 0}},
      {"12 inside",
       {0.5, 0.5, 0, 0},
       {0.4 * std::pow(0.3 / 0.55, 2.0), burdine(0.9, 0.25 / 0.55, 3.0), 0, 0}},
      // Oil at its residual in state 12: S* = 1e-10.
      {"12 at the residual oil", {0.75, 0.25, 0, 0}, {0.4, burdine(0.9, EPS10, 3.0), 0, 0}},
      {"13 inside",
       {0.25, 0, 0.75, 0},
       {0.4 * std::pow(0.05 / 0.75, 2.0), 0, burdine(0.7, 0.7 / 0.75, 2.5), 0}},
      // Gas at S* exactly 1 (Sr1 = 0.15) goes through the Burdine form: the end point.
      {"13 at S* = 1", {0.15, 0, 0.85, 0}, {0.4 * std::pow(EPS10, 2.0), 0, 0.7, 0}},
      // Above the range, IOIL = 1: 1 - (1 - 0.7)(1 - 0.9)/(0.2 + 0.1) = 0.9.
      {"13 above the range", {0.2, 0, 0.9, 0}, {0.4 * std::pow(EPS10, 2.0), 0, 0.9, 0}},
      {"14 inside",
       {0.4, 0, 0, 0.6},
       {0.4 * std::pow(0.2 / 0.68, 2.0), 0, 0, burdine(0.6, 0.48 / 0.68, 1.8)}},
      {"123 inside",
       {0.3, 0.4, 0.3, 0},
       {0.4 * 0.2 * 0.2, burdine(0.9, (0.4 - som(0.3)) / 0.5, 3.0), burdine(0.7, 0.25 / 0.5, 2.5), 0}},
      // Oil below its Fayers-Matthews residual (0.2286 at Sg = 0.1): S* = 0, no flow. The oil's
      // residual in M is limited to its saturation 0.2: M = 0.55.
      {"123 below the oil residual",
       {0.5, 0.2, 0.1, 0},
       {0.4 * std::pow(0.3 / 0.55, 2.0), 0, burdine(0.7, 0.05 / 0.55, 2.5), 0}},
      // The second liquid of 1234 keeps its deck residual 0.12: M = 0.38.
      {"1234 inside",
       {0.3, 0.3, 0.2, 0.2},
       {0.4 * std::pow(0.1 / 0.38, 2.0), burdine(0.9, (0.3 - som(0.2)) / 0.38, 3.0),
        burdine(0.7, 0.15 / 0.38, 2.5), burdine(0.6, 0.08 / 0.38, 1.8)}},
      // The second liquid above its range: 1 - (1 - 0.6)(1 - 0.95)/(0.2 + 0.1); oil residual by
      // a = 0.95/0.7 (not limited).
      {"124 above the range",
       {0.2, 0.3, 0, 0.95},
       {0.4 * std::pow(EPS10, 2.0), burdine(0.9, (0.3 - som(0.95)) / 0.43, 3.0), 0, 1.0 - 0.4 * 0.05 / 0.3}},
      {"134 inside",
       {0.3, 0, 0.3, 0.3},
       {0.4 * std::pow(0.1 / 0.63, 2.0), 0, burdine(0.7, 0.25 / 0.63, 2.5), burdine(0.6, 0.18 / 0.63, 1.8)}},
  };
  const int n = int(std::size(CASES));
  model4(n, 4);
  for (int b = 1; b <= n; ++b) {
    const auto& S = CASES[b - 1].S;
    saturations(b, {S[0], S[1], S[2], S[3]});
  }
  RELPERM_BURDINE_HYST();
  for (int b = 1; b <= n; ++b) {
    SCOPED_TRACE(CASES[b - 1].name);
    for (int p = 1; p <= 4; ++p) EXPECT_NEAR(BLOCKSTATE.RELPRM(b, p), CASES[b - 1].kr[p - 1], 1e-14) << p;
  }
}

TEST_F(Burdine, GasAboveItsRangeByIoilAndAFilledPoreSpace) {
  // State 13, S = (0.2, 0, 0.9): IOIL 0 the end point P3RW, 2 no value. Block 2: residuals 0.5 and 0.5
  // fill the pore space (M = 0): nothing flows and SNORM stays 0.
  for (int IOIL : {0, 2}) {
    SCOPED_TRACE("IOIL " + std::to_string(IOIL));
    model4(2, 3);
    EOSOPTS.IOIL = IOIL;
    saturations(1, {0.2, 0.0, 0.9});
    RELPERM.S1RW(2) = 0.5;
    RELPERM.S2RW1(2) = 0.5;
    saturations(2, {0.5, 0.5, 0.0});
    RELPERM_BURDINE_HYST();
    EXPECT_EQ(BLOCKSTATE.RELPRM(1, 3), IOIL == 0 ? 0.7 : 0.0);
    EXPECT_NEAR(RELPERM.SNORM(1, 3, 1), 0.85 / 0.75, 1e-15);
    EXPECT_EQ(BLOCKSTATE.RELPRM(2, 1), 0.0);
    EXPECT_EQ(BLOCKSTATE.RELPRM(2, 2), 0.0);
    EXPECT_EQ(RELPERM.SNORM(2, 1, 1), 0.0);
  }
}

TEST_F(Burdine, CurvesStayInRangeRiseWithTheirSaturationAndJoinAtVanishingGas) {
  // Swept saturations of states 12 and 13 (water and the other phase sharing the pore space): every
  // relative permeability in [0, 1], non-decreasing in its own saturation. State 123 with a gas
  // saturation of 1e-9 gives what state 12 gives.
  const int n = 41;
  model4(2 * n + 2, 3);
  for (int k = 0; k < n; ++k) {
    const double Sw = 0.25 + 0.7 * k / (n - 1);
    saturations(k + 1, {Sw, 1.0 - Sw, 0.0});
    saturations(n + k + 1, {Sw, 0.0, 1.0 - Sw});
  }
  saturations(2 * n + 1, {0.4, 0.6, 0.0});
  saturations(2 * n + 2, {0.4, 0.6 - 1e-9, 1e-9});
  RELPERM_BURDINE_HYST();
  const auto& K = BLOCKSTATE.RELPRM;
  for (int off : {0, n}) {
    const int q = off == 0 ? 2 : 3;
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE("block " + std::to_string(off + k));
      for (int p : {1, q}) {
        EXPECT_GE(K(off + k, p), 0.0);
        EXPECT_LE(K(off + k, p), 1.0);
      }
      if (k == 1) continue;
      // Water rises with the water, the other phase falls with its saturation; on the end-point
      // plateaus (a residual limited by the saturation) the normalized saturation is 1 up to rounding.
      EXPECT_GE(K(off + k, 1), K(off + k - 1, 1) - 1e-15);
      EXPECT_LE(K(off + k, q), K(off + k - 1, q) + 1e-15);
    }
  }
  for (int p : {1, 2}) EXPECT_NEAR(K(2 * n + 2, p), K(2 * n + 1, p), 1e-8) << p;
  EXPECT_GT(K(2 * n + 1, 2), 0.0);
}

TEST_F(Burdine, CarlsonOilScanningCurveFollowsLandsRelation) {
  // State 12, oil digit 1, HYSTB = 0, S2C = 0.1, CLAND = 2, oil turned at 0.7. The scanning curve reads
  // the primary oil curve at the free saturation Sf - S2C = F that solves Land's relation
  // S - S2C = St + F - F/(1 + C F), St = 0.6/(1 + 2 0.6) (found here by bisection). Near the turning
  // saturation it meets the bounding curve; at or below the trapped saturation nothing flows.
  const double C = 2.0, Sc = 0.1, turn = 0.7, St = 0.6 / 2.2;
  const double So[] = {0.5, 0.7 - 0.0011, 0.7 - 0.0009, 0.35};
  const int n = int(std::size(So));
  model4(n, 3);
  auto& R = RELPERM;
  R.IHYSTPH(2) = 1;
  R.SC(2) = Sc;
  for (int b = 1; b <= n; ++b) {
    saturations(b, {1.0 - So[b - 1], So[b - 1], 0.0});
    R.CLAND(b, 2) = C;
    R.SATTURN(b, 2) = turn;
  }
  RELPERM_BURDINE_HYST();
  const auto land_free = [&](double S) {
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 200; ++k) {
      const double F = 0.5 * (lo + hi);
      (St + F - F / (1.0 + C * F) < S - Sc ? lo : hi) = F;
    }
    return 0.5 * (lo + hi);
  };
  // Oil residual 0.25 (S2RW1), water residual 0.2: M = 0.55.
  const auto primary = [](double S) { return burdine(0.9, (S - 0.25) / 0.55, 3.0); };
  const double Sf = Sc + land_free(0.5);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 2), primary(Sf), 1e-12);
  EXPECT_NEAR(R.SFREE(1), Sf, 1e-12);
  EXPECT_LT(BLOCKSTATE.RELPRM(1, 2), primary(0.5));
  EXPECT_EQ(R.SATTURN(1, 2), turn);
  // Just beyond the tolerance below the turning saturation: on the scanning curve, next to the
  // bounding curve; within it: on the bounding curve, and the turning saturation follows.
  EXPECT_NEAR(BLOCKSTATE.RELPRM(2, 2), primary(0.7 - 0.0011), 5e-3 * primary(0.7));
  EXPECT_LT(BLOCKSTATE.RELPRM(2, 2), primary(0.7 - 0.0011));
  EXPECT_NEAR(BLOCKSTATE.RELPRM(3, 2), primary(0.7 - 0.0009), 1e-15);
  EXPECT_EQ(R.SATTURN(3, 2), 0.7 - 0.0009);
  // 0.35 - 0.1 is below the trapped 0.2727: S* = 0.
  EXPECT_EQ(BLOCKSTATE.RELPRM(4, 2), 0.0);
}

TEST_F(Burdine, LarsenSkaugeGasHistoryOnTheBurdineCurve) {
  // State 13, gas digit 3, S1C = 0.1, HYSTA(3) = 2, CLAND = 2. Water residual 0.2, gas residual 0.05:
  // M = 0.75, drainage curve P(S) = burdine(0.7, (S - 0.05)/0.75, 2.5). The gas rose to 0.6 on its
  // primary curve, then: 0.4 (imbibition: trapped 0.6/(1 + 2 0.6), scanning constant
  // 1/St - 1/0.6 = 2, the primary curve at the free gas, S3C not added), 0.25 (below the trapped gas:
  // 0), 0.35 (secondary drainage from the last value 0, reduced by (0.1/0.75)^2 with 0.75 the water at
  // the lowest gas 0.25).
  model4(1, 3);
  auto& R = RELPERM;
  R.IHYSTPH(3) = 3;
  R.SC(1) = 0.1;
  R.SC(2) = 0.05;
  R.SC(3) = 0.02;
  R.HYSTA(3) = 2.0;
  R.CLAND(1, 3) = 2.0;
  R.IHYSTDIR(1, 3) = -1;
  R.SATTURN(1, 3) = 0.6;
  R.LSFACT(1) = 1.0;
  OUTPUTCTL.NPRPERM = 1;
  OUTPUTCTL.IPRPERMG(1) = 2;  // no block 2: labels blanked, no row written
  OUTPUTCTL.IPRPERMPH(1) = 1;
  const auto P = [](double S) { return burdine(0.7, std::max(0.0, (S - 0.05) / 0.75), 2.5); };
  const double St = 0.6 / 2.2;

  saturations(1, {0.6, 0.0, 0.4});
  RELPERM_BURDINE_HYST();
  const double X = 0.4 - St, F = 0.5 * (X + std::sqrt(X * (4.0 / 2.0 + X)));
  EXPECT_NEAR(R.SGTRAP(1), St, 1e-15);
  EXPECT_NEAR(R.CLANDSCAN(1), 2.0, 1e-12);
  EXPECT_NEAR(R.SFREE(1), F, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), P(F), 1e-12);
  EXPECT_EQ(R.HYSTLABEL(1).str(), "  XXI-TO-XXD!       ");

  saturations(1, {0.75, 0.0, 0.25});
  RELPERM_BURDINE_HYST();
  EXPECT_EQ(BLOCKSTATE.RELPRM(1, 3), 0.0);
  EXPECT_EQ(R.HYSTLABEL(1).str(), std::string(20, ' '));

  saturations(1, {0.65, 0.0, 0.35});
  RELPERM_BURDINE_HYST();
  const double f = std::pow(0.1 / 0.75, 2.0);
  EXPECT_NEAR(R.LSFACT(1), f, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), f * (P(0.35) - P(0.25)), 1e-13);
  EXPECT_EQ(R.HYSTLABEL(1).str(), "  XXD-TO-XXI!       ");
}

}  // namespace
}  // namespace mrx
