// RELPERM_COREY: phase-state codes, Corey curves of every state against their closed form, the
// middle phase and its limits, the liquid split, the final pass; the residual, end-point and exponent
// stage of ICAP = 1; capillary pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

using Corey = test::RockFluidTest;
using test::RockFluidTest;

/// The saturation-weighted middle phase of the closed form: (k1 a + k2 b) / (a + b).
double weighted(double k1, double a, double k2, double b) {
  return (k1 * a + k2 * b) / (a + b);
}

TEST_F(Corey, CurvesOfEveryPhaseStateFollowTheirClosedForm) {
  // Low-number set of the fixture: Sr 0.2, 0.25 | 0.1, 0.05, 0.12 | 0.08; kr0 0.4, 0.9, 0.7, 0.6;
  // n 2, 3 | 1.5, 2.5, 1.8 | 2.2 (phase 1, 2 slot 1 | slot 2, 3, 4 slot 1 | slot 2).
  grid(7, 1, 1, 4);
  low_number_set();
  RELPERM.SRESID.fill(0.33);  // never cleared: a slot no stage writes keeps it
  struct Case {
    const char* name;
    std::vector<double> s;
    int code;
    std::vector<double> kr;
  };
  const double k123_1 = corey(0.9, 0.4, 0.25, 0.55, 3), k123_2 = corey(0.9, 0.4, 0.1, 0.65, 1.5);
  const double k124_1 = corey(0.9, 0.4, 0.25, 0.55, 3), k124_2 = corey(0.9, 0.4, 0.1, 0.58, 1.5);
  const double k134_1 = corey(0.6, 0.4, 0.12, 0.68, 1.8), k134_2 = corey(0.6, 0.4, 0.08, 0.67, 2.2);
  // Code 1234: the oleic saturation alone in the middle phase, then L split 0.3 : 0.2.
  const double L = weighted(corey(0.9, 0.3, 0.25, 0.55, 3), 0.1, corey(0.9, 0.3, 0.1, 0.65, 1.5), 0.15);
  const Case CASES[] = {
      {"12", {0.3, 0.7, 0, 0}, 12, {corey(0.4, 0.3, 0.2, 0.55, 2), corey(0.9, 0.7, 0.25, 0.55, 3), 0, 0}},
      {"13", {0.3, 0, 0.7, 0}, 13, {corey(0.4, 0.3, 0.2, 0.75, 2), 0, corey(0.7, 0.7, 0.05, 0.75, 2.5), 0}},
      {"14 (water on 1 - Sr1 - Sr4)",
       {0.3, 0, 0, 0.7},
       14,
       {corey(0.4, 0.3, 0.2, 0.68, 2), 0, 0, corey(0.6, 0.7, 0.12, 0.68, 1.8)}},
      {"123",
       {0.3, 0.4, 0.3, 0},
       123,
       {corey(0.4, 0.3, 0.2, 0.55, 2), weighted(k123_1, 0.1, k123_2, 0.25), corey(0.7, 0.3, 0.05, 0.65, 2.5),
        0}},
      {"124",
       {0.3, 0.4, 0, 0.3},
       124,
       {corey(0.4, 0.3, 0.2, 0.55, 2), weighted(k124_1, 0.1, k124_2, 0.18), 0,
        corey(0.6, 0.3, 0.12, 0.58, 1.8)}},
      {"134",
       {0.3, 0, 0.3, 0.4},
       134,
       {corey(0.4, 0.3, 0.2, 0.68, 2), 0, corey(0.7, 0.3, 0.05, 0.67, 2.5),
        weighted(k134_1, 0.1, k134_2, 0.25)}},
      {"1234",
       {0.3, 0.3, 0.2, 0.2},
       1234,
       {corey(0.4, 0.3, 0.2, 0.55, 2), 0.6 * L, corey(0.7, 0.2, 0.05, 0.65, 2.5), 0.4 * L}},
  };
  int n = 0;
  for (const Case& c : CASES) saturations(++n, {c.s[0], c.s[1], c.s[2], c.s[3]});
  RELPERM_COREY();
  n = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    ++n;
    EXPECT_EQ(BLOCKSTATE.IPHIND(n), c.code);
    for (int p = 1; p <= 4; ++p) EXPECT_NEAR(BLOCKSTATE.RELPRM(n, p), c.kr[p - 1], 1e-14) << "phase " << p;
  }
  // Code 1234 sets no parameter of phase 4.
  for (int s = 1; s <= 2; ++s) {
    EXPECT_EQ(RELPERM.RPEND(7, 4, s), 0.0);
    EXPECT_EQ(RELPERM.RPEXP(7, 4, s), 0.0);
    EXPECT_EQ(RELPERM.SRESID(7, 4, s), 0.33);
  }
  EXPECT_EQ(RELPERM.SRESID(1, 3, 1), 0.33);
  EXPECT_EQ(RELPERM.SRESID(1, 1, 1), 0.2);
}

TEST_F(Corey, MiddlePhaseWithOneOrNoMobileNeighbour) {
  grid(5, 1, 1, 3);
  low_number_set();
  saturations(1, {0.3, 0.66, 0.04});        // gas at or below its residual: the oil-water curve alone
  saturations(2, {0.2, 0.5, 0.3});          // water at its residual: the oil-gas curve alone
  saturations(3, {0.2, 0.77, 0.03});        // both immobile: the mean of the two curves
  saturations(4, {0.2, 0.8, 0.0});          // connate water, no gas
  saturations(5, {0.2, 0.8 - 1e-7, 1e-7});  // the first trace of gas at connate water
  RELPERM_COREY();
  const auto& KR = BLOCKSTATE.RELPRM;
  EXPECT_NEAR(KR(1, 2), corey(0.9, 0.66, 0.25, 0.55, 3), 1e-14);
  // Slot 2 numerator S2 + min(S1, Sr1) - Sr1 - Sr2,2 = 0.5 - 0.1 over 1 - 0.2 - 0.05 - 0.1.
  EXPECT_NEAR(KR(2, 2), corey(0.9, 0.5, 0.1, 0.65, 1.5), 1e-14);
  // Both outer phases at their residuals: the gas residual is the gas saturation itself, so the
  // oil-gas normalization is 1 and that curve gives the end point.
  EXPECT_NEAR(KR(3, 2), 0.5 * (corey(0.9, 0.77, 0.25, 0.55, 3) + 0.9), 1e-14);
  EXPECT_EQ(BLOCKSTATE.IPHIND(4), 12);
  EXPECT_EQ(BLOCKSTATE.IPHIND(5), 123);
  EXPECT_NEAR(KR(4, 2), 0.9, 1e-14);
  EXPECT_NEAR(KR(5, 2), KR(4, 2), 1e-6);
}

TEST_F(Corey, NormalizedSaturationsAboveOneInTheGasStateFollowIoil) {
  // Saturations that sum above 1 give normalized saturations above 1 (water: 0.77 / 0.75, gas 0.8 / 0.75).
  struct Case {
    int IOIL;
    double snorm_w, krw, snorm_g, krg, kro;
  };
  const Case CASES[] = {{1, 0.77 / 0.75, 0.4 * std::pow(0.77 / 0.75, 2), 0.8 / 0.75, 0.7, 0.9},
                        {0, 1.0, 0.4, 1.0, 0.7, 0.9}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IOIL " + std::to_string(c.IOIL));
    grid(3, 1, 1, 3);
    low_number_set();
    EOSOPTS.IOIL = c.IOIL;
    saturations(1, {0.97, 0.0, 0.1});
    saturations(2, {0.2, 0.0, 0.85});
    saturations(3, {0.3, 0.85, 0.0});  // code 12 keeps its upper clamp with any IOIL
    RELPERM_COREY();
    EXPECT_NEAR(RELPERM.SNORM(1, 1, 1), c.snorm_w, 1e-14);
    EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 1), c.krw, 1e-14);
    EXPECT_NEAR(RELPERM.SNORM(2, 3, 1), c.snorm_g, 1e-14);
    EXPECT_EQ(BLOCKSTATE.RELPRM(2, 3), c.krg);
    EXPECT_EQ(RELPERM.SNORM(3, 2, 1), 1.0);
    EXPECT_EQ(BLOCKSTATE.RELPRM(3, 2), c.kro);
  }
}

TEST_F(Corey, ThresholdsOfTheCurvesAndOfTheFinalPass) {
  grid(7, 1, 1, 3);
  low_number_set();
  auto& R = RELPERM;
  // Blocks 1 and 2: no residuals, so S*1 = S1 exactly.
  for (int n : {1, 2}) R.S1RW(n) = R.S2RW1(n) = 0.0;
  saturations(1, {1e-10, 0.5});  // S* = 1e-10 is not above the threshold
  saturations(2, {2e-10, 0.5});
  saturations(3, {1.0, 0.0, 0.0});                  // code 1: water alone
  saturations(4, {0.0, 0.5, 0.5});                  // code 23: no curve
  saturations(5, {0.0, 0.99999988079071045, 0.0});  // code 2 at 0.9999999 in single precision
  saturations(6, {0.0, 0.0, 0.9999999});            // code 3 just above it
  // Block 7: both phases at their residuals, so the mobile range 1 - Sr1 - Sr2 is 0.
  R.S1RW(7) = R.S2RW1(7) = 0.6;
  saturations(7, {0.5, 0.5});
  RELPERM_COREY();
  const auto& KR = BLOCKSTATE.RELPRM;
  EXPECT_EQ(KR(1, 1), 0.0);
  EXPECT_NEAR(KR(2, 1), 0.4 * 4e-20, 1e-35);
  EXPECT_GT(KR(2, 1), 0.0);
  const struct {
    int n, code;
    double kr[3];
  } FINAL[] = {
      {3, 1, {1, 0, 0}}, {4, 23, {0, 0, 0}}, {5, 2, {0, 0, 0}}, {6, 3, {0, 0, 1}}, {7, 12, {0, 0, 0}}};
  for (const auto& f : FINAL) {
    SCOPED_TRACE("block " + std::to_string(f.n));
    EXPECT_EQ(BLOCKSTATE.IPHIND(f.n), f.code);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(KR(f.n, p), f.kr[p - 1]) << "phase " << p;
  }
  EXPECT_EQ(R.SNORM(7, 1, 1), 0.0);
  EXPECT_EQ(R.SNORM(7, 2, 1), 0.0);
}

TEST_F(Corey, TrappingNumberParametersMoveBetweenTheLowAndHighSets) {
  // Water residual of code 12: Sr1 = 0.1 + (0.3 - 0.1) 0.5 (CAPNUM(2,1) + 2), limited to [0.1, 0.3]
  // and to S1; the oil's end point and exponent interpolate in it between W (Sr1 = 0.3) and C (0.1).
  grid(10, 1, 1, 3);
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  R.S1RW.fill(0.3);
  R.S1RC.fill(0.1);
  R.T11 = 0.5;
  R.T12 = 2.0;
  R.P2RW.fill(0.9);
  R.P2RC.fill(1.0);
  R.E2W1.fill(3.0);
  R.E2C1.fill(1.0);
  struct Case {
    const char* name;
    double capnum, S1, Sr1;
  };
  const Case CASES[] = {
      {"between the sets", -1.0, 0.5, 0.2},          {"factor 1: the W value", 0.0, 0.5, 0.3},
      {"factor above 1: held at W", 1.0, 0.5, 0.3},  {"factor 0: the C value", -2.0, 0.5, 0.1},
      {"factor below 0: held at C", -3.0, 0.5, 0.1}, {"saturation below the C value", -1.0, 0.05, 0.05}};
  int n = 0;
  for (const Case& c : CASES) {
    ++n;
    B.SAT(n, 1) = c.S1;
    B.SAT(n, 2) = 1.0 - c.S1;
    B.IPHIND(n) = 12;
    R.CAPNUM(n, 2, 1) = c.capnum;
  }
  // Block 7: a C residual above the W residual gives the C value.
  R.S1RC(7) = 0.4;
  B.SAT(7, 1) = 0.5;
  B.SAT(7, 2) = 0.5;
  B.IPHIND(7) = 12;
  R.CAPNUM(7, 2, 1) = -1.0;
  // Blocks 8 to 10, code 13: the water's end point follows the gas residual, which moves by
  // Sr3 = S3RC + (S3RW - S3RC) 1 (CAPNUM(1,1) + 0).
  R.T31 = 1.0;
  R.T32 = 0.0;
  R.P1RW.fill(0.4);
  R.P1RC.fill(0.8);
  R.E1W.fill(2.0);
  R.E1C.fill(1.0);
  const double S3W[] = {0.0, 0.05, 0.05}, S3C[] = {0.02, 0.05, 0.01};
  for (int k = 0; k < 3; ++k) {
    const int m = 8 + k;
    R.S3RW(m) = S3W[k];
    R.S3RC(m) = S3C[k];
    B.SAT(m, 1) = 0.5;
    B.SAT(m, 3) = 0.5;
    B.IPHIND(m) = 13;
    R.CAPNUM(m, 1, 1) = 0.5;
  }
  for (int group : {12, 13}) {
    corey_low_number_parameters(group);
    corey_trapping_parameters(group);
  }
  n = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    ++n;
    EXPECT_NEAR(R.SRESID(n, 1, 1), c.Sr1, 1e-15);
    EXPECT_NEAR(R.RPEND(n, 2, 1), 0.9 + (1.0 - 0.9) / (0.3 - 0.1) * (0.3 - c.Sr1), 1e-15);
    EXPECT_NEAR(R.RPEXP(n, 2, 1), 3.0 + (1.0 - 3.0) / (0.3 - 0.1) * (0.3 - c.Sr1), 1e-14);
  }
  EXPECT_EQ(R.SRESID(7, 1, 1), 0.4);
  EXPECT_NEAR(R.RPEND(7, 2, 1), 1.0, 1e-15);  // the conjugate at its C value gives the C end point
  // No gas W residual, or equal W and C residuals: no slope, the W end point and exponent stand.
  for (int m : {8, 9}) {
    SCOPED_TRACE("block " + std::to_string(m));
    EXPECT_EQ(R.RPEND(m, 1, 1), 0.4);
    EXPECT_EQ(R.RPEXP(m, 1, 1), 2.0);
  }
  EXPECT_NEAR(R.SRESID(8, 3, 1), 0.02, 1e-15);
  // Sr3 = 0.01 + 0.04 * 0.5 = 0.03: halfway, so halfway between the W and C values.
  EXPECT_NEAR(R.SRESID(10, 3, 1), 0.03, 1e-15);
  EXPECT_NEAR(R.RPEND(10, 1, 1), 0.6, 1e-14);
  EXPECT_NEAR(R.RPEXP(10, 1, 1), 1.5, 1e-14);
}

TEST_F(Corey, TwoPhaseCapillaryPressure) {
  // BWORK1 = CPC sqrt(PORP / PERMY) = 2 sqrt(0.25 / 100) = 0.1; IFTPH(1) = RIFTWO = 30; EPC = 1.5.
  grid(5, 1, 1, 3);
  low_number_set();
  auto& R = RELPERM;
  R.ICPRES = 1;
  R.CPC = 2.0;
  R.EPC = 1.5;
  R.RIFTWO = 30.0;
  BLOCKSTATE.PORP.fill(0.25);
  saturations(1, {0.2, 0.8});      // S*1 = 0
  saturations(2, {0.75, 0.25});    // S*1 = 1
  saturations(3, {0.475, 0.525});  // S*1 = 0.5
  saturations(4, {0.475, 0.525});
  GRID.PERMY(4) = 0.0;  // no scale, no capillary pressure
  R.S1RW(5) = R.S2RW1(5) = 0.6;
  saturations(5, {0.5, 0.5});  // no mobile range
  RELPERM_COREY();
  const auto& PCAP = BLOCKSTATE.PCAP;
  EXPECT_NEAR(PCAP(1, 1), -3.0, 1e-14);
  EXPECT_EQ(PCAP(2, 1), 0.0);
  EXPECT_NEAR(PCAP(3, 1), -3.0 * std::pow(0.5, 1.5), 1e-14);
  for (int n : {4, 5}) {
    EXPECT_EQ(PCAP(n, 1), 0.0);
    EXPECT_FALSE(std::signbit(PCAP(n, 1)));
  }
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(PCAP(n, 2), 0.0);
    EXPECT_EQ(PCAP(n, 3), 0.0);
  }
}

TEST_F(Corey, ThreePhaseCapillaryPressureWeightsTheMiddleResidualByTheGasShare) {
  // Residuals Sr1 0.2, Sr2 0.25 against water and 0.1 against gas, Sr3 0.05; BWORK1 0.1, tensions
  // 30 (water) and 5 (oil-gas), EPC 1.5. The gas share f = S3 / (1 - 0.2 - 0.1) in [0, 1].
  struct Sat {
    const char* name;
    double S1, S2, S3;
  };
  const Sat SATS[] = {{"no gas: f = 0", 0.3, 0.7, 0.0},
                      {"gas fills the room: f = 1", 0.2, 0.1, 0.7},
                      {"f = 0.5", 0.3, 0.35, 0.35},
                      {"gas at its residual", 0.3, 0.65, 0.05}};
  for (int ICPRES : {1, 2}) {
    grid(4, 1, 1, 3);
    auto& R = RELPERM;
    auto& B = BLOCKSTATE;
    R.ICPRES = ICPRES;
    R.EPC = 1.5;
    B.PCAP.fill(7.0);
    int n = 0;
    for (const Sat& s : SATS) {
      ++n;
      B.IPHIND(n) = 123;
      B.SAT(n, 1) = s.S1;
      B.SAT(n, 2) = s.S2;
      B.SAT(n, 3) = s.S3;
      R.SRESID(n, 1, 1) = 0.2;
      R.SRESID(n, 2, 1) = 0.25;
      R.SRESID(n, 2, 2) = 0.1;
      R.SRESID(n, 3, 1) = 0.05;
      B.BWORK1(n) = 0.1;
      B.IFTPH(n, 1) = 30.0;
      B.IFTPH(n, 3) = 5.0;
    }
    corey_capillary_pressure(123);
    n = 0;
    for (const Sat& s : SATS) {
      SCOPED_TRACE(std::string(s.name) + ", ICPRES " + std::to_string(ICPRES));
      ++n;
      const double f = std::min(1.0, std::max(0.0, s.S3 / 0.7));
      const double Srm = (1 - f) * 0.25 + f * 0.1;
      const double s1 = std::min(1.0, std::max(0.0, (s.S1 - 0.2) / (1 - 0.2 - Srm - 0.05)));
      const double sm = std::min(1.0, std::max(0.0, s.S2 - Srm));
      const double sq = std::min(1.0, std::max(0.0, s.S3 - 0.05));
      EXPECT_NEAR(R.SNORM(n, 1, 1), s1, 1e-15);
      EXPECT_NEAR(R.SNORM(n, 2, 1), sm, 1e-15);
      EXPECT_NEAR(R.SNORM(n, 3, 1), sq, 1e-15);
      if (ICPRES == 1) {
        EXPECT_NEAR(B.PCAP(n, 1), s1 < 1 ? -0.1 * 30 * std::pow(1 - s1, 1.5) : 0.0, 1e-14);
        EXPECT_NEAR(B.PCAP(n, 3), sq > 0 ? 0.1 * 5 * std::pow(sq / (sm + sq), 1.5) : 7.0, 1e-14);
      } else {
        EXPECT_EQ(B.PCAP(n, 1), 7.0);
        EXPECT_EQ(B.PCAP(n, 3), 7.0);
      }
      EXPECT_EQ(B.PCAP(n, 2), 7.0);  // the oleic reference is never written
    }
    // The limits of the weight: the middle residual against water, then against gas.
    EXPECT_NEAR(B.PWORK2(1, 1), 0.25, 1e-15);
    EXPECT_NEAR(B.PWORK2(2, 1), 0.1, 1e-15);
  }
}

TEST_F(Corey, CapillaryPressureOffOrKept) {
  // ICPRES = 0 clears PCAP; ICPRES = 2 leaves it as it was.
  for (int ICPRES : {0, 2}) {
    SCOPED_TRACE("ICPRES " + std::to_string(ICPRES));
    grid(2, 1, 1, 3);
    low_number_set();
    RELPERM.ICPRES = ICPRES;
    BLOCKSTATE.PCAP.fill(7.0);
    saturations(1, {0.3, 0.7, 0.0});
    saturations(2, {0.3, 0.4, 0.3});
    RELPERM_COREY();
    for (int n = 1; n <= 2; ++n)
      for (int p = 1; p <= 3; ++p) EXPECT_EQ(BLOCKSTATE.PCAP(n, p), ICPRES == 0 ? 0.0 : 7.0);
  }
}

}  // namespace
}  // namespace mrx
