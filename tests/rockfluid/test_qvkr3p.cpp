// RELPERM_QVKR3P (model 7): the saturation-weighted curves with three-phase residuals and sets, the
// trapping-number blend of ICAP = 2, the path models (QVHYST, Carlson, Larsen-Skauge gas, Fayers oil),
// the capillary pressures and the monitor row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// Two-phase sets, phase p (row) against phase q (column), diagonal unused.
constexpr double SRW[3][3] = {{0, 0.15, 0.2}, {0.25, 0, 0.1}, {0.08, 0.12, 0}};
constexpr double PRW[3][3] = {{0, 0.4, 0.3}, {0.9, 0, 0.8}, {0.7, 0.6, 0}};
constexpr double C1W[3][3] = {{0, 2.0, 3.0}, {2.5, 0, 1.5}, {2.0, 1.8, 0}};
constexpr double C2W[3][3] = {{0, 0.0, 1.0}, {0.5, 0, 0.0}, {2.0, 1.5, 0}};
constexpr double SCRIT[3] = {0.1, 0.1, 0.05};
// Companions of water, oil, gas: (oil, gas), (gas, water), (water, oil).
constexpr int COMP[3][2] = {{2, 3}, {3, 1}, {1, 2}};

/// The curve PR (1 + C) s^n / (1 + C s^(n (1 + 1/C))), the power law for C <= 1e-8.
double curve(double PR, double n, double C, double s) {
  if (C <= 1e-8) return PR * std::pow(s, n);
  return PR * (1.0 + C) * std::pow(s, n) / (1.0 + C * std::pow(s, n * (1.0 + 1.0 / C)));
}

/// A block's state for the reference: saturations and the two-phase sets (0-based [p][q]).
struct Ref {
  double S[3];
  double SR[3][3], PR[3][3], C1[3][3], C2[3][3];
  double BSR[3] = {0, 0, 0};
  int ISR2P = 0, ISR3P = 0;
  double mob(int j) const { return std::max(S[j], SCRIT[j]) - SCRIT[j]; }
  /// Three-phase residual of phase p (0-based); the weighted base residual never exceeds the larger
  /// two-phase one.
  double sr3p(int p) const {
    const int q = COMP[p][0] - 1, r = COMP[p][1] - 1;
    double X = std::max(SR[p][q], SR[p][r]);
    const double G = 1.0 - SCRIT[q] - SCRIT[r] - S[p];
    if (ISR2P != 0 && G > 1e-8) X = std::min(X, (SR[p][q] * mob(q) + SR[p][r] * mob(r)) / G);
    const double Y = std::max((1.0 - mob(q) * BSR[p] * mob(r)) * X, SCRIT[p]);
    return ISR3P == 0 ? std::min(S[p], Y) : Y;
  }
  /// Relative permeability of phase p (0-based) without hysteresis; PR3 >= 0 replaces the end point.
  double kr(int p, double PR3 = -1.0) const {
    const int q = COMP[p][0] - 1, r = COMP[p][1] - 1;
    const double emax = std::max(PR[p][q], PR[p][r]);
    if (S[p] <= SCRIT[p]) return 0.0;
    const double D = 1.0 - sr3p(q) - sr3p(r);
    if (D <= 1e-8) return 0.0;
    const double B = 1.0 - std::min(SCRIT[q], S[q]) - std::min(SCRIT[r], S[r]) - S[p];
    if (B <= 1e-8) return emax;
    const double a = mob(q) / B, b = mob(r) / B;
    const double PRb = PR3 >= 0.0 ? PR3 : a * PR[p][q] + b * PR[p][r];
    const double k =
        curve(PRb, a * C1[p][q] + b * C1[p][r], a * C2[p][q] + b * C2[p][r], std::min(1.0, S[p] / D));
    return k > 1.0 ? emax : k;
  }
};

Ref deck_ref(double Sw, double So, double Sg) {
  Ref f{{Sw, So, Sg}, {}, {}, {}, {}};
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 3; ++q) {
      f.SR[p][q] = SRW[p][q];
      f.PR[p][q] = PRW[p][q];
      f.C1[p][q] = C1W[p][q];
      f.C2[p][q] = C2W[p][q];
    }
  return f;
}

struct Qvkr3p : test::RockFluidTest {
  /// n blocks of three phases with the deck sets above in every block, no hysteresis, no capillary
  /// pressure, ICAP 0.
  static void model7(int n) {
    grid(n, 1, 1, 3);
    auto& R = RELPERM;
    R.IPERM = 7;
    for (int p = 1; p <= 3; ++p) R.SC(p) = SCRIT[p - 1];
    R.PR12P3P = R.C112P3P = R.C212P3P = 1.0;
    for (int i = 1; i <= n; ++i)
      for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q) {
          R.SRW2P(i, p, q) = SRW[p - 1][q - 1];
          R.PRW2P(i, p, q) = PRW[p - 1][q - 1];
          R.C1W2P(i, p, q) = C1W[p - 1][q - 1];
          R.C2W2P(i, p, q) = C2W[p - 1][q - 1];
        }
  }
  static void blocks(const std::vector<std::vector<double>>& S) {
    for (int i = 1; i <= static_cast<int>(S.size()); ++i)
      saturations(i, {S[i - 1][0], S[i - 1][1], S[i - 1][2]});
  }
};

TEST_F(Qvkr3p, CurvesOfThreeTwoAndOnePhaseBlocks) {
  // Residual options as a table: the larger residual bounded by the saturation; the weighted residual
  // (ISR2P 1) unbounded (ISR3P 1) with a three-phase reduction BSR.
  const std::vector<std::vector<double>> S = {
      {0.3, 0.5, 0.2},    // 123
      {0.4, 0.6, 0.0},    // 12
      {0.5, 0.0, 0.5},    // 13: the gas shape is the water-gas value alone
      {0.6, 0.3, 0.1},    // 123, water low
      {0.05, 0.5, 0.45},  // water at its critical saturation: none
      {0.3, 0.08, 0.62},  // oil under its critical saturation
  };
  struct Option {
    int ISR2P, ISR3P;
    double BSR;
  };
  for (const Option o : {Option{0, 0, 0.0}, Option{1, 1, 0.8}, Option{1, 0, 0.3}}) {
    SCOPED_TRACE("ISR2P " + std::to_string(o.ISR2P) + " ISR3P " + std::to_string(o.ISR3P));
    model7(static_cast<int>(S.size()));
    RELPERM.ISR2P = o.ISR2P;
    RELPERM.ISR3P = o.ISR3P;
    RELPERM.BSR.fill(o.BSR);
    blocks(S);
    RELPERM_QVKR3P();
    for (int i = 1; i <= static_cast<int>(S.size()); ++i) {
      Ref f = deck_ref(S[i - 1][0], S[i - 1][1], S[i - 1][2]);
      f.ISR2P = o.ISR2P;
      f.ISR3P = o.ISR3P;
      for (double& b : f.BSR) b = o.BSR;
      for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE("block " + std::to_string(i) + " phase " + std::to_string(p));
        EXPECT_NEAR(RELPERM.SR3P(i, p), f.sr3p(p - 1), 1e-15);
        EXPECT_NEAR(BLOCKSTATE.RELPRM(i, p), f.kr(p - 1), 1e-14);
      }
    }
  }
  EXPECT_EQ(BLOCKSTATE.IPHIND(1), 123);
  EXPECT_EQ(BLOCKSTATE.IPHIND(3), 13);
  // A worked point: block 2 (12) with the first option, oil against water only: S'q = 0 (no gas),
  // S'r = 0.3, B = 1 - 0 - 0.1 - 0.6 = 0.3; PR 0.9, n 2.5, C 0.5; D = 1 - SR3P(gas) - SR3P(water)
  // = 1 - 0 - 0.2 (no gas: its residual is bounded by its saturation; water max(0.15, 0.2)).
  model7(1);
  saturations(1, {0.4, 0.6, 0.0});
  RELPERM_QVKR3P();
  const double s = 0.6 / 0.8;
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 2), 0.9 * 1.5 * std::pow(s, 2.5) / (1.0 + 0.5 * std::pow(s, 2.5 * 3.0)),
              1e-15);
}

TEST_F(Qvkr3p, WeightedResidualWithACompanionBelowItsCriticalSaturation) {
  // ISR2P 1 in water-oil blocks (no gas) along Sw = 1 - So: for the water, G = 1 - 0.1 - 0.05 - Sw =
  // So - 0.15 counts the gas critical saturation that no gas fills, while its weight S'o = So - 0.1.
  // At So = 0.16, G = 0.01 and the weighted residual 0.15 (0.06/0.01) = 0.9 would make SR3P(water)
  // = Sw = 0.84, the oil's D = 0.16 and its kr the full end point 0.9 just above its critical
  // saturation, higher than at So = 1 - 0.2. The residual stays at most the larger two-phase one,
  // 0.2: the oil's D = 0.8 and, with oil against water alone (PR 0.9, n 2.5, C 0.5, s = So/0.8),
  // kr = 0.9 (1.5) s^2.5 / (1 + 0.5 s^7.5).
  const std::vector<double> So = {0.1001, 0.12, 0.15, 0.1501, 0.16, 0.2, 0.3, 0.5, 0.8};
  model7(static_cast<int>(So.size()));
  RELPERM.ISR2P = 1;
  for (int i = 1; i <= static_cast<int>(So.size()); ++i) saturations(i, {1.0 - So[i - 1], So[i - 1], 0.0});
  RELPERM_QVKR3P();
  double last = 0.0;
  for (int i = 1; i <= static_cast<int>(So.size()); ++i) {
    SCOPED_TRACE("So " + std::to_string(So[i - 1]));
    EXPECT_LE(RELPERM.SR3P(i, 1), 0.2);
    const double kr = BLOCKSTATE.RELPRM(i, 2);
    EXPECT_GE(kr, last);
    last = kr;
  }
  const double s = 0.16 / 0.8;
  EXPECT_NEAR(RELPERM.SR3P(5, 1), 0.2, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(5, 2), 0.9 * 1.5 * std::pow(s, 2.5) / (1.0 + 0.5 * std::pow(s, 7.5)), 1e-15);
}

TEST_F(Qvkr3p, WaterAloneAndTheEndPointLimit) {
  // Water only: B = 1 - S1; at S1 = 1 the larger water end point, below it nothing flows (PR = 0/B).
  // A curve above 1 gives the larger end point: water against gas PR 3 here.
  model7(3);
  blocks({{1.0, 0.0, 0.0}, {0.6, 0.0, 0.0}, {0.5, 0.0, 0.5}});
  RELPERM.PRW2P(3, 1, 3) = 3.0;
  RELPERM_QVKR3P();
  EXPECT_EQ(BLOCKSTATE.RELPRM(1, 1), 0.4);
  EXPECT_EQ(BLOCKSTATE.RELPRM(2, 1), 0.0);
  EXPECT_EQ(BLOCKSTATE.RELPRM(3, 1), 3.0);  // max(0.4, 3) since the curve 3 (1+1) s^3/... > 1
}

TEST_F(Qvkr3p, ThreePhaseSetsOnlyInThreePhaseBlocks) {
  // Oil end point digit 1: the three-phase end point 0.5 in the 123 block, the weighted ones in the
  // 12 block; with ICAP 0 the W value stands whatever the C value.
  model7(2);
  blocks({{0.3, 0.5, 0.2}, {0.4, 0.6, 0.0}});
  RELPERM.IPR3PD(2) = 1;
  RELPERM.PRW3P.fill(0.5);
  RELPERM.PRC3P.fill(0.05);
  RELPERM_QVKR3P();
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 2), deck_ref(0.3, 0.5, 0.2).kr(1, 0.5), 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(2, 2), deck_ref(0.4, 0.6, 0.0).kr(1), 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 1), deck_ref(0.3, 0.5, 0.2).kr(0), 1e-15);
}

TEST_F(Qvkr3p, TrappingBlendIsTheSameOnEveryCall) {
  // ICAP 2: residuals move to the C set by the phase's own weight, end points and curve coefficients
  // by the companion's; three-phase sets by 1 - w of gas (water, oil) or oil (gas). Blocks at rest take
  // the trapping number of a block at rest, read back from TRAPNUM. Two calls on one state agree.
  model7(2);
  auto& R = RELPERM;
  blocks({{0.3, 0.5, 0.2}, {0.05, 0.5, 0.45}});
  R.ICAP = 2;
  R.T11 = 50.0;
  R.T12 = 0.5;
  R.T2 = 3000.0;
  R.TAU2 = 1.0;
  R.T31 = 80.0;
  R.T32 = 0.5;
  for (int i = 1; i <= 2; ++i)
    for (int p = 1; p <= 3; ++p)
      for (int q = 1; q <= 3; ++q) {
        R.SRC2P(i, p, q) = 0.5 * SRW[p - 1][q - 1];
        R.PRC2P(i, p, q) = 1.0;
        R.C1C2P(i, p, q) = 1.0;
        R.C2C2P(i, p, q) = 0.0;
      }
  R.IPR3PD(3) = 1;
  R.PRW3P.fill(0.5);
  R.PRC3P.fill(0.9);
  RELPERM_QVKR3P();
  const std::vector<double> first = {BLOCKSTATE.RELPRM(1, 1), BLOCKSTATE.RELPRM(1, 2),
                                     BLOCKSTATE.RELPRM(1, 3), BLOCKSTATE.RELPRM(2, 2),
                                     BLOCKSTATE.RELPRM(2, 3)};
  double w[3];
  for (int p = 0; p < 3; ++p) {
    const double T[3] = {50.0, 3000.0, 80.0}, tau[3] = {0.5, 1.0, 0.5};
    w[p] = 1.0 / (1.0 + T[p] * std::pow(R.TRAPNUM(1, p + 1), tau[p]));
    EXPECT_GT(w[p], 0.05);
    EXPECT_LT(w[p], 0.95);
  }
  Ref f = deck_ref(0.3, 0.5, 0.2);
  for (int p = 0; p < 3; ++p)
    for (int j : {COMP[p][0] - 1, COMP[p][1] - 1}) {
      f.SR[p][j] = (SRW[p][j] - 0.5 * SRW[p][j]) * w[p] + 0.5 * SRW[p][j];
      f.PR[p][j] = PRW[p][j] + (1.0 - PRW[p][j]) * (1.0 - w[j]);
      f.C1[p][j] = C1W[p][j] + (1.0 - C1W[p][j]) * (1.0 - w[j]);
      f.C2[p][j] = C2W[p][j] * w[j];
    }
  EXPECT_NEAR(first[0], f.kr(0), 1e-14);
  EXPECT_NEAR(first[1], f.kr(1), 1e-14);
  EXPECT_NEAR(first[2], f.kr(2, 0.5 + 0.4 * (1.0 - w[1])), 1e-14);
  EXPECT_NEAR(R.TRAPWC(1, 1), 1.0 - w[2], 1e-15);
  EXPECT_NEAR(R.TRAPWC(1, 3), 1.0 - w[1], 1e-15);
  // Block 2: water at its critical saturation keeps its W set; oil and gas blend.
  EXPECT_EQ(R.SRWT2P(2, 1, 2), SRW[0][1]);
  EXPECT_NE(R.SRWT2P(2, 2, 3), SRW[1][2]);
  RELPERM_QVKR3P();
  EXPECT_EQ(first,
            (std::vector<double>{BLOCKSTATE.RELPRM(1, 1), BLOCKSTATE.RELPRM(1, 2), BLOCKSTATE.RELPRM(1, 3),
                                 BLOCKSTATE.RELPRM(2, 2), BLOCKSTATE.RELPRM(2, 3)}));
  EXPECT_EQ(R.SRW2P(1, 1, 2), SRW[0][1]);  // the deck set is not overwritten
}

/// Saturations of a two-phase water-gas block (oil 0) whose gas is Sg.
void gas_water(int i, double Sg) {
  BLOCKSTATE.SAT(i, 1) = 1.0 - Sg;
  BLOCKSTATE.SAT(i, 2) = 0.0;
  BLOCKSTATE.SAT(i, 3) = Sg;
  BLOCKSTATE.IPHASE(i, 1) = BLOCKSTATE.IPHASE(i, 3) = FLAG_TRUE;
  BLOCKSTATE.IPHASE(i, 2) = FLAG_FALSE;
}

// Gas of a water-gas block (oil 0, water Sw = 1 - Sg >= 0.5) on the deck sets: the water is the only
// mobile companion (B = S'w), so PR 0.7, n 2, C 2 of gas against water; D = 1 - SR3P(water) - SR3P(oil)
// = 1 - min(Sw, 0.2) - min(So, 0.25) = 0.8.
double gas_kr(double s) {
  return curve(0.7, 2.0, 2.0, std::min(1.0, s / 0.8));
}

TEST_F(Qvkr3p, QvhystGasFallRiseAndTolerance) {
  // Tolerance 1/16: a fall of exactly the tolerance keeps the rising path; a larger fall turns it
  // (label, trapped gas by Land's relation from the residual in the same call); a rise of more than the
  // tolerance above the lowest gas turns it back with the trapped gas kept as the new base.
  model7(1);
  auto& R = RELPERM;
  R.IHYSTPH(3) = 4;
  R.SATTOLHYST = 0.0625;
  R.HYSTA(3) = 1.0;
  R.QVTRAPF(1, 3) = 1.0;
  OUTPUTCTL.NPRPERM = 1;
  OUTPUTCTL.IPRPERMG(1) = 1;
  OUTPUTCTL.IPRPERMPH(1) = 3;
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  open_unit(51, "TEST.RPM");
  gas_water(1, 0.5);
  RELPERM_QVKR3P();
  EXPECT_EQ(R.QVSEXT(1, 3), 0.5);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(0.5), 1e-15);
  gas_water(1, 0.4375);  // exactly the tolerance below
  RELPERM_QVKR3P();
  EXPECT_EQ(R.IHYSTDIR(1, 3), -1);
  EXPECT_EQ(R.HYSTLABEL(1).str(), std::string(20, ' '));
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(0.4375), 1e-15);
  gas_water(1, 0.375);
  RELPERM_QVKR3P();
  // Residual Y = max(SR(3,1), SR(3,2)) = 0.12 (BSR 0); A = B + Sg = 1 - 0.1; Land constant
  // 1/0.12 - 1/0.9; the fall from 0.5 traps d/(1 + L d) with d = 0.125 (HYSTB 0).
  const double L = 1.0 / 0.12 - 1.0 / 0.9, trap = 0.125 / (1.0 + L * 0.125);
  EXPECT_EQ(R.IHYSTDIR(1, 3), 0);
  EXPECT_EQ(R.HYSTLABEL(1).str(), "  XXI-TO-XXD!       ");
  EXPECT_NEAR(R.CLAND(1, 3), L, 1e-12);
  EXPECT_NEAR(R.QVSREFF(1, 3), trap, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(0.375 - trap), 1e-15);
  EXPECT_EQ(R.KRREV(1, 3), BLOCKSTATE.RELPRM(1, 3));
  // Rise to 0.5 (more than the tolerance above 0.375): base = trapped gas, factor (S1C/Sw at the
  // lowest gas)^HYSTA = 0.1/0.625.
  gas_water(1, 0.5);
  RELPERM_QVKR3P();
  close_unit(51);
  EXPECT_EQ(R.IHYSTDIR(1, 3), -1);
  EXPECT_EQ(R.HYSTLABEL(1).str(), "  XXD-TO-XXI!       ");
  EXPECT_NEAR(R.QVSRBASE(1, 3), trap, 1e-15);
  EXPECT_NEAR(R.QVTRAPF(1, 3), 0.1 / 0.625, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(0.5 - trap), 1e-15);
  // The last row: time 0, block 1, phase 3, saturations, code 13, the Land constant, the three-phase
  // residuals, the trapped gas, kr, the gas path flag T and the label.
  const auto rows = test::read_lines(dir / "TEST.RPM");
  ASSERT_EQ(rows.size(), 4u);
  char row[200];
  std::snprintf(row, sizeof row,
                "%10.5f   %3d   %3d   %9.6f   %9.6f   %9.6f    %3d    %9.4f    %9.4f    %9.4f    %9.4f    "
                "%9.4f    %13.8f   T%-20s",
                0.0, 1, 3, 0.5, 0.0, 0.5, 13, L, 0.2, 0.0, 0.12, trap, BLOCKSTATE.RELPRM(1, 3),
                "  XXD-TO-XXI!");
  EXPECT_EQ(rows[3], row);
}

TEST_F(Qvkr3p, CarlsonAndLarsenSkaugeGas) {
  // Block 1 Carlson gas: the label of the primary path on every call, then after a fall the free
  // saturation of the Land scanning curve. Block 2 gas (same states) under Larsen-Skauge with factor 1
  // and no earlier reversal follows the drainage curve while rising, and yields nothing once the gas
  // is at or below the trapped gas.
  model7(1);
  auto& R = RELPERM;
  R.IHYSTPH(3) = 1;
  R.SATTOLHYST = 0.0625;
  R.CLAND(1, 3) = 2.0;
  gas_water(1, 0.5);
  RELPERM_QVKR3P();
  EXPECT_EQ(R.HYSTLABEL(1).str(), "  PRIMARY INCREASE  ");
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(0.5), 1e-15);
  gas_water(1, 0.375);
  RELPERM_QVKR3P();
  // Trapped St = 0.05 + 0.45/(1 + 2 0.45); X = 0.375 - St; free = 0.05 + (X + sqrt(X (X + 4/2)))/2.
  const double St = 0.05 + 0.45 / 1.9, X = 0.375 - St;
  const double Sf = std::min(0.05 + 0.5 * (X + std::sqrt(X * (X + 2.0))), 0.375);
  EXPECT_NEAR(R.SFREE(1), Sf, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(Sf), 1e-15);

  // The same with the Larsen-Skauge water on the block too, whose memory is its own.
  for (const int water : {0, 3}) {
    SCOPED_TRACE("water digit " + std::to_string(water));
    model7(1);
    R.IHYSTPH(1) = water;
    R.IHYSTPH(3) = 3;
    R.PR12P3P = R.C112P3P = R.C212P3P = 1.0;
    R.SATTOLHYST = 0.0625;
    R.CLAND(1, 3) = 2.0;
    R.LSFACT(1) = 1.0;
    for (double Sg : {0.25, 0.5}) {
      gas_water(1, Sg);
      RELPERM_QVKR3P();
      EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(Sg), 1e-15);
    }
    // A fall by steps within the tolerance turns the gas once it is more than the tolerance below its
    // highest 0.5 (at 0.4): trapped gas 0.5/(1 + 2 0.5) = 0.25; at 0.1875, below it, nothing flows.
    for (double Sg : {0.45, 0.4}) {
      gas_water(1, Sg);
      RELPERM_QVKR3P();
    }
    EXPECT_EQ(R.IHYSTDIR(1, 3), 0);
    EXPECT_NEAR(R.SGTRAP(1), 0.25, 1e-15);
    gas_water(1, 0.1875);
    RELPERM_QVKR3P();
    EXPECT_EQ(BLOCKSTATE.RELPRM(1, 3), 0.0);
  }
}

TEST_F(Qvkr3p, LarsenSkaugeGasCycleOnTheOneRuleWithTheModelsTrappingModifier) {
  // The Larsen-Skauge gas of model 7 on a water-gas block (the gas curve gas_kr, S3C 0.05, S1C 0.1):
  // the rule of every model, Land trapping modified by HYSTB3 = 0.5. The block starts at Sg 0.25 on
  // its primary drainage curve, rises to 0.5, falls to 0.375 and rises to 0.5 again.
  model7(1);
  auto& R = RELPERM;
  R.IHYST = 1;
  R.IHYSTPH(3) = 3;
  R.ILAND = 1;
  R.SATTOLHYST = 0.0625;
  R.CLAND(1, 3) = 2.0;
  R.HYSTB(3) = 0.5;
  R.HYSTA(3) = 1.0;
  gas_water(1, 0.25);
  HYSTINIT();
  RELPERM_QVKR3P();
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(0.25), 1e-15);
  gas_water(1, 0.5);
  RELPERM_QVKR3P();
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), gas_kr(0.5), 1e-15);
  // The fall traps St = 0.5 / (1 + 2 0.5^(1 + 0.5/2)), scanning constant 1/St - 1/0.5; the gas reads
  // the curve at the free gas (X + sqrt((4/Cs + X) X)) / 2 of X = 0.375 - St, which is 0.5 at Sg = 0.5
  // (no critical gas added); the water there, 0.625, is kept for the next rise.
  gas_water(1, 0.375);
  RELPERM_QVKR3P();
  const double St = 0.5 / (1.0 + 2.0 * std::pow(0.5, 1.25)), Cs = 1.0 / St - 1.0 / 0.5;
  const auto free_gas = [&](double Sg) {
    const double X = Sg - St;
    return 0.5 * (X + std::sqrt((4.0 / Cs + X) * X));
  };
  EXPECT_NEAR(free_gas(0.5), 0.5, 1e-15);
  EXPECT_NEAR(R.SGTRAP(1), St, 1e-15);
  EXPECT_NEAR(R.SFREE(1), free_gas(0.375), 1e-15);
  const double low = BLOCKSTATE.RELPRM(1, 3);
  EXPECT_NEAR(low, gas_kr(free_gas(0.375)), 1e-15);
  EXPECT_EQ(R.SWTURN(1), 0.625);
  // The rise: secondary drainage from the value reached, reduced by S1C over the water at the lowest
  // gas (0.1/0.625, not the 0.1/0.75 of the start).
  gas_water(1, 0.5);
  RELPERM_QVKR3P();
  EXPECT_NEAR(R.LSFACT(1), 0.1 / 0.625, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), low + 0.1 / 0.625 * (gas_kr(0.5) - gas_kr(0.375)), 1e-15);
  EXPECT_EQ(R.KRGLAST(1), BLOCKSTATE.RELPRM(1, 3));
  // The gas at its critical saturation flows nothing and leaves the path as it is.
  gas_water(1, 0.05);
  RELPERM_QVKR3P();
  EXPECT_EQ(BLOCKSTATE.RELPRM(1, 3), 0.0);
  EXPECT_EQ(R.SATTURN(1, 3), 0.5);
  EXPECT_EQ(R.IHYSTDIR(1, 3), -1);
}

TEST_F(Qvkr3p, FayersOilWithoutGasTrapping) {
  // Oil digit 2 with a gas digit 0: the oil residual is SR(2,1) = 0.25 bounded by the oil; block 2
  // has oil below that residual and nothing flows.
  model7(2);
  RELPERM.IHYSTPH(2) = 2;
  RELPERM.HYSTWET2 = 0.7;
  blocks({{0.3, 0.5, 0.2}, {0.3, 0.2, 0.5}});
  RELPERM_QVKR3P();
  const Ref f = deck_ref(0.3, 0.5, 0.2);
  const double D = 1.0 - f.sr3p(2) - f.sr3p(0), B = 1.0 - 0.1 - 0.05 - 0.5;
  const double a = 0.15 / B, b = 0.2 / B;  // gas, water excesses
  EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 2),
              curve(a * 0.8 + b * 0.9, a * 1.5 + b * 2.5, a * 0.0 + b * 0.5, (0.5 - 0.25) / D), 1e-15);
  EXPECT_EQ(BLOCKSTATE.RELPRM(2, 2), 0.0);
}

TEST_F(Qvkr3p, CapillaryPressures) {
  // J = CPC sqrt(0.16/100) = 4 0.04; water -IFT J (1 - S*)^EPC, gas IFT J Sg'/(So' + Sg')^EPC.
  model7(4);
  auto& R = RELPERM;
  R.ICPRES = 1;
  R.CPC = 4.0;
  R.EPC = 2.0;
  blocks({{0.4, 0.6, 0.0}, {0.75, 0.25, 0.0}, {0.3, 0.5, 0.2}, {0.3, 0.65, 0.05}});
  // The tensions come from IFT_CAPNUM_CART (ICPRES 1): the reference water tensions, and a parachor
  // tension of oil and gas from two components of parachor 100 split evenly in both phases.
  COMPONENTS.PARACH.fill(100.0);
  for (int i = 1; i <= 4; ++i) {
    BLOCKSTATE.PORP(i) = 0.16;
    BLOCKSTATE.DENM(i, 2) = 0.6;
    BLOCKSTATE.DENM(i, 3) = 0.15;
    for (int p = 2; p <= 3; ++p)
      for (int k = 1; k <= 2; ++k) BLOCKSTATE.XPH(i, p, k) = 0.5;
  }
  R.RIFTWO = 30.0;
  R.RIFTWG = 20.0;
  RELPERM_QVKR3P();
  for (int i = 1; i <= 4; ++i) ASSERT_GT(BLOCKSTATE.IFTPH(i, 1), 0.0);
  ASSERT_GT(BLOCKSTATE.IFTPH(3, 3), 0.0);
  const double J = 4.0 * 0.04;
  const auto& P = BLOCKSTATE.PCAP;
  // Block 1 (12): S* = (0.4 - 0.15)/(1 - 0.15 - 0.25).
  const double s1 = 0.25 / 0.6;
  EXPECT_NEAR(P(1, 1), -BLOCKSTATE.IFTPH(1, 1) * J * (1 - s1) * (1 - s1), 1e-14);
  // Block 2 at S1 = 1 - SR(2,1): S* = 1, none.
  EXPECT_NEAR(P(2, 1), 0.0, 1e-12);
  // Block 3 (123): a = 0.2/(1 - 0.15 - 0.1), Som = (1 - a) 0.25 + a 0.1,
  // Sw* = 0.15/(1 - 0.15 - 0.08 - Som), Sg' = 0.12, So' = 0.5 - Som.
  const double a = 0.2 / 0.75, Som = (1 - a) * 0.25 + a * 0.1, sw = 0.15 / (0.77 - Som);
  EXPECT_NEAR(P(3, 1), -BLOCKSTATE.IFTPH(3, 1) * J * (1 - sw) * (1 - sw), 1e-14);
  EXPECT_NEAR(P(3, 3), BLOCKSTATE.IFTPH(3, 3) * J * 0.12 / std::pow(0.5 - Som + 0.12, 2.0), 1e-14);
  // Block 4 (123) with gas under SR(3,1): the water only.
  EXPECT_LT(P(4, 1), 0.0);
  EXPECT_EQ(P(4, 3), 0.0);
}

}  // namespace
}  // namespace mrx
