// RELPERM_JERAULD (model 6): the gas curve under Land trapping with and without its history, the
// water blend, the oil of the two-phase edge and of the three-phase blend, the second liquid's share,
// and the monitor rows with their rebuilt phase-state codes.
#include <gtest/gtest.h>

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

/// Land's trapped part S / (C S^E + 1).
double land(double S, double C, double E) {
  return S / (C * std::pow(S, E) + 1.0);
}
/// Jerauld's curve E (1 + C) S^n / (1 + C S^(n (1 + 1/C))).
double jerauld_curve(double E, double C, double n, double S) {
  return E * (1.0 + C) * std::pow(S, n) / (1.0 + C * std::pow(S, n * (1.0 + 1.0 / C)));
}

struct Jerauld : test::RockFluidTest {
  /// The fixture's Jerauld set, HYSTB(3) = 0 and S3C = 0 (Land's form), no hysteresis option.
  static void model6(int n, int NP = 3) {
    grid(n, 1, 1, NP);
    jerauld_set();
    RELPERM.SATTOLHYST = 0.01;
  }
  // Constants of the set: Swx = 1 - land(0.8; 1/0.3 - 1, 1/0.7), the oil end point
  // kro0 = 0.9 s0 2/(s0 + 1) with s0 = (Swx - 0.2)/0.7, and the water-curve shift from
  // R = sqrt(0.04/1.96): Sws = (0.2 - R)/(1 - R).
  static double Swx() { return 1.0 - land(0.8, 1.0 / 0.3 - 1.0, 1.0 / 0.7); }
  static double kro0() {
    const double s0 = (Swx() - 0.2) / 0.7;
    return 0.9 * s0 * 2.0 / (s0 + 1.0);
  }
  static double krwo(double Sw) {
    const double R = std::sqrt(0.04 / 1.96), Sws = (0.2 - R) / (1.0 - R);
    const double a = std::pow((Sw - Sws) / (1.0 - Sws), 2.0);
    return 2.0 * a / (a + 1.0);
  }
  static double krow(double Sw) { return kro0() * std::pow((Swx() - Sw) / (Swx() - 0.2), 2.0); }
  /// Gas of the set from the history Sgh: Land constant 1/SGRMAX - 1 = 3.
  static double krg(double Sg, double Sgh, double C = 3.0) {
    return jerauld_curve(0.8, 1.0, 2.0, std::min(1.0, (Sg - std::min(Sg, land(Sgh, C, 1.0))) / 0.75));
  }
};

TEST_F(Jerauld, TwoPhaseEdgesAndTheThreePhaseBlend) {
  model6(4);
  // Block 1, water and oil: with no gas the oil-gas factor is kro0 (A3 = 1, P6 = A4, P8 = 1), so the
  // Stone-type oil reduces to the oil-water curve; the water is the water-oil curve alone.
  saturations(1, {0.5, 0.5, 0.0});
  // Block 2, water only: the water-oil curve.
  saturations(2, {1.0, 0.0, 0.0});
  // Block 3, three phases: water blended by So and Sg with the water-gas curve.
  saturations(3, {0.4, 0.35, 0.25});
  // Block 4, so much gas that the oil room left is all trapped (A3 = 0): the oil-gas factor is 1.
  // (The laws alone: the saturations need not sum to 1.)
  saturations(4, {0.3, 0.0, 0.85});
  RELPERM_JERAULD();
  const auto& K = BLOCKSTATE.RELPRM;
  EXPECT_NEAR(K(1, 1), krwo(0.5), 1e-14);
  EXPECT_NEAR(K(1, 2), krow(0.5), 1e-14);
  EXPECT_EQ(K(1, 3), 0.0);
  EXPECT_NEAR(K(2, 1), krwo(1.0), 1e-14);

  // Block 3: krwg = 0.5 2 Swn^2/(Swn^3 + 1), Swn = 0.15/0.75.
  const double Swn = 0.15 / 0.75, krwg = 0.5 * 2.0 * Swn * Swn / (std::pow(Swn, 3.0) + 1.0);
  const double krw3 = (krwg * 0.25 + krwo(0.4) * 0.35) / 0.6;
  EXPECT_NEAR(K(3, 1), krw3, 1e-14);
  const double krg3 = krg(0.25, 0.25);
  EXPECT_NEAR(K(3, 3), krg3, 1e-14);
  // Oil: Sorw* = 0.3 - 0.1 0.25/0.6; Land constants Co = 1/Sorw* - 1, Cg = 9 (exponents 1).
  const double Sorw = 0.3 - 0.1 * 0.25 / 0.6, Co = 1.0 / Sorw - 1.0, Cg = 9.0;
  const double T1 = 0.8 - land(0.8, Co, 1.0), Somax = 0.8;
  const double A3 = std::min(1.0, (0.75 - land(Somax, Co, 1.0)) / (1.0 - Sorw));
  const double A4 = std::min(1.0, T1 / (1.0 - Sorw));
  const double P6 = (T1 - 0.25) / (1.0 - Sorw), P8 = (0.75 - land(Somax, Cg, 1.0)) / 0.9;
  ASSERT_GT(A3, 0.0);
  const double krog = kro0() * std::min(1.0, P6) * std::min(1.0, P8) / (A3 * A4);
  const double k0 = kro0(), ow = krow(0.4);
  EXPECT_NEAR(K(3, 2), k0 * ((ow / k0 + krw3) * (std::min(1.0, krog) / k0 + krg3) - krw3 - krg3), 1e-14);

  // Block 4: Sorw* = 0.3 - 0.1 0.85/0.6, 1 - Sg = 0.15 is below the oil trapped from Somax = 0.8.
  const double Sorw4 = 0.3 - 0.1 * 0.85 / 0.6;
  ASSERT_LE(0.15 - land(0.8, 1.0 / Sorw4 - 1.0, 1.0), 0.0);
  const double Swn4 = 0.05 / 0.75, w4 = 0.5 * 2.0 * Swn4 * Swn4 / (std::pow(Swn4, 3.0) + 1.0);
  const double g4 = krg(0.85, 0.85), ow4 = krow(0.3);
  EXPECT_NEAR(K(4, 1), w4, 1e-14);
  const double kro4 = k0 * ((ow4 / k0 + w4) * (1.0 / k0 + g4) - w4 - g4);
  EXPECT_NEAR(K(4, 2), std::min(1.0, std::max(0.0, kro4)), 1e-14);
  EXPECT_NEAR(K(4, 3), g4, 1e-14);
  EXPECT_GT(K(4, 2), 0.0);
}

TEST_F(Jerauld, GasHistoryFollowsTheGasDownOnlyWithinTheTolerance) {
  // Gas digit 1, tolerance 0.01, a deck Land constant 2 (hysteresis on): the gas goes 0.30, 0.40,
  // 0.35, 0.395. At 0.35 the history stays 0.40 and the trapped gas comes from 0.40; at 0.395 (within
  // the tolerance of 0.40) the history follows the gas. With digit 0 the history is the gas itself.
  // A deck Land constant of 0 traps all the gas.
  struct Step {
    double Sg, history;
  };
  const Step STEPS[] = {{0.30, 0.30}, {0.40, 0.40}, {0.35, 0.40}, {0.395, 0.395}};
  for (int digit : {1, 0}) {
    SCOPED_TRACE("gas digit " + std::to_string(digit));
    model6(2);
    auto& R = RELPERM;
    R.IHYST = 1;
    R.IHYSTPH(3) = digit;
    R.CLAND(1, 3) = 2.0;
    R.CLAND(2, 3) = 0.0;
    for (const Step& s : STEPS) {
      saturations(1, {0.5, 0.5 - s.Sg, s.Sg});
      saturations(2, {0.5, 0.5 - s.Sg, s.Sg});
      RELPERM_JERAULD();
      const double h = digit == 1 ? s.history : s.Sg;
      EXPECT_EQ(R.SATTURN(1, 3), h) << s.Sg;
      EXPECT_NEAR(BLOCKSTATE.RELPRM(1, 3), krg(s.Sg, h, 2.0), 1e-14) << s.Sg;
      EXPECT_EQ(BLOCKSTATE.RELPRM(2, 3), 0.0) << s.Sg;
    }
  }
  // The history matters: at 0.35 with digit 1 less gas flows than without memory.
  EXPECT_LT(krg(0.35, 0.40, 2.0), krg(0.35, 0.35, 2.0));
}

TEST_F(Jerauld, SecondLiquidSharesTheOilByItsSaturation) {
  // Four phase slots: the oil value of the block split by So : S4 (here equally); no oil gives it all
  // to the second liquid. The monitor row of block 2, phase 4 rebuilds that block's phase-state code
  // (134 from the presence flags) and writes the row of model 1's layout.
  model6(2, 4);
  saturations(1, {0.4, 0.2, 0.2, 0.2});
  saturations(2, {0.4, 0.0, 0.3, 0.3});
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  open_unit(51, "TEST.RPM");
  OUTPUTCTL.NPRPERM = 1;
  OUTPUTCTL.IPRPERMG(1) = 2;
  OUTPUTCTL.IPRPERMPH(1) = 4;
  RUNCONTROL.TIME = 2.5;
  RELPERM_JERAULD();
  close_unit(51);
  const auto& K = BLOCKSTATE.RELPRM;
  const double k1 = K(1, 2) + K(1, 4);
  EXPECT_NEAR(K(1, 2), 0.5 * k1, 1e-15);
  EXPECT_GT(k1, 0.0);
  EXPECT_EQ(K(2, 2), 0.0);
  EXPECT_GT(K(2, 4), 0.0);
  EXPECT_EQ(BLOCKSTATE.IPHIND(2), 134);
  EXPECT_EQ(BLOCKSTATE.IPHIND(1), 0);  // not monitored: left alone
  char row[200];
  std::snprintf(row, sizeof row,
                "     %9.5f      %3d       %1d       %3d    %9.5f    %9.5f    %9.5f        %9.5f", 2.5, 2, 4,
                134, 0.4, 0.0, 0.3, K(2, 4));
  EXPECT_EQ(test::read_lines(dir / "TEST.RPM"), (std::vector<std::string>{"", row}));
}

}  // namespace
}  // namespace mrx
