// A whole run of one gas block produced at a molar rate until its flowing pressure reaches the minimum
// bottom-hole pressure (tests/decks/one_block_depletion): the moles produced, the block pressure and
// the flowing pressure against the material balance of the block, an independent Peng-Robinson
// equation of state and the linear well-index relation, and the switch to pressure control where they
// put it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "phase/pr_reference.hpp"
#include "runs/result_reader.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// The deck: one block 100 x 100 x 20 ft, porosity 0.2, no rock compressibility; water at its residual
// saturation 0.2, incompressible and immobile; methane at 160 F (620 R, the program's Rankine
// offset of 460), 3000 psia at the start; a producer of 100 lb-moles/d (total molar rate) in the
// block (grid type 12, DY = DX), permeability 0.1 md, gas viscosity 0.02 cp, gas
// relative permeability 1 (its normalised saturation is 1 with no gas or oil residual and end-point
// 1); minimum bottom-hole pressure 1000 psia; one-day steps to 150 days.
constexpr double GAS_VOLUME = 100.0 * 100.0 * 20.0 * 0.2 * (1.0 - 0.2);  // ft3, constant
constexpr double T_R = 160.0 + 460.0;
constexpr double P0 = 3000.0, PBH = 1000.0, Q = 100.0;  // psia, psia, lb-moles/d
constexpr double MU = 0.02, K_MD = 0.1, H = 20.0, DX = 100.0;

struct Methane {
  test::PrFluidK fluid{{test::Comp{343.01, 667.03, 0.011, 16.043}}, {{0.0}}, T_R};
  /// Molar density of the gas at P [lb-moles/ft3]: P / (Z R T).
  double density(double P) const {
    double Z = 0;
    fluid.ln_phi({1.0}, P, &Z);
    return P / (Z * test::R_PSIA * T_R);
  }
  /// Moles of gas in the block at block pressure P.
  double moles(double P) const { return GAS_VOLUME * density(P); }
  /// The block pressure at which the block holds n moles (moles rise with pressure), by bisection.
  double pressure_of(double n) const {
    double lo = 10.0, hi = 2.0 * P0;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (moles(mid) < n ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  /// The flowing pressure of the completion producing Q at block pressure P: P - q mu / (WI kr), q the
  /// reservoir rate Q / density [ft3/d]. On a one-dimensional grid the index is that of linear flow
  /// from the block into the well along x: WI = DY DZ k / (79.01822 DX), the field-unit Darcy factor
  /// 0.0063283 ft3 cp/(d psi md ft) over the half block, 1 / (2 x 0.0063283), as the program carries it
  /// in single precision.
  double flowing(double P) const { return flowing(P, P); }
  /// The same with the reservoir rate at the gas density of block pressure P_density.
  double flowing(double P, double P_density) const {
    const double wi = DX * H * K_MD / (79.01822 * DX);
    return P - Q / density(P_density) * MU / wi;
  }
};

TEST(RunDepletion, RateProducerSwitchesToItsBottomHolePressureWhereItsFlowingPressureReachesIt) {
  test::TempDir dir;
  test::copy_deck("one_block_depletion", dir.path);
  const auto r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;

  const Methane gas;
  const double N0 = gas.moles(P0);
  // The switch: the block pressure at which the flowing pressure is PBH, by bisection (the flowing
  // pressure rises with the block pressure), and the day the rate has then produced down to it.
  double lo = PBH, hi = P0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (gas.flowing(mid) < PBH ? lo : hi) = mid;
  }
  const double t_switch = (N0 - gas.moles(0.5 * (lo + hi))) / Q;
  ASSERT_GT(t_switch, 50.0);
  ASSERT_LT(t_switch, 149.0);

  // The independent equation of state and the program's differ by the single-precision constants of
  // the program; 2e-5 relative covers them on moles and pressures. The table fields carry 7 digits
  // (balances) and 10 (average pressure).
  const auto balances = test::read_balance_reports(dir / "TEST.TAB");
  const auto pressures = test::read_pressure_reports(dir / "TEST.TAB");
  ASSERT_EQ(balances.size(), 2u);
  ASSERT_EQ(pressures.size(), 2u);
  const test::BalanceRow* c1[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k)
    for (const test::BalanceRow& b : balances[k].rows)
      if (b.name == "C1") c1[k] = &b;
  ASSERT_TRUE(c1[0] && c1[1]);
  EXPECT_NEAR(c1[0]->original, N0, 2e-5 * N0);
  // At 50 days, on the rate: 50 days x 100 lb-moles/d produced, the block pressure where the block
  // holds what is left.
  EXPECT_EQ(balances[0].days, 50.0);
  EXPECT_NEAR(c1[0]->produced, 50.0 * Q, 5e-7 * 50.0 * Q);
  EXPECT_NEAR(pressures[0].average, gas.pressure_of(c1[0]->original - 50.0 * Q), 2e-5 * P0);
  // At 150 days, on pressure since the switch: less than the rate would have made, more than the
  // rate made up to the switch; the block pressure is again where the block holds what is left.
  EXPECT_EQ(balances[1].days, 150.0);
  EXPECT_LT(c1[1]->produced, Q * 150.0 - Q);
  EXPECT_GT(c1[1]->produced, Q * (t_switch - 1.0));
  EXPECT_NEAR(pressures[1].average, gas.pressure_of(c1[1]->original - c1[1]->produced), 2e-5 * P0);

  // The well's flowing pressure, day by day: on the rate it is the block pressure of the day (from the
  // moles left, N0 - Q t) less the drawdown of the molar rate turned into a reservoir rate by the gas
  // density at the start of the step (phase densities are explicit in a step); from the switch on it
  // is PBH. The switch
  // is tested with the pressures of the step before, so the first day at PBH is the first whole day
  // after t_switch, at most one step late.
  const auto flowing = test::read_history_table(dir / "TEST.HIS", " FLOWING PRESSURE FOR WELL NUMBER:    1");
  ASSERT_EQ(flowing.size(), 150u);
  int first_at_pbh = 0;
  for (const auto& row : flowing) {
    const double t = row[0], pwf = row[2];
    SCOPED_TRACE("day " + std::to_string(t));
    if (first_at_pbh == 0 && std::abs(pwf - PBH) <= 5e-6 * PBH) first_at_pbh = int(std::lround(t));
    if (first_at_pbh == 0) {
      // Printed to six digits; the block pressure of the day from the rate integral.
      const double want = gas.flowing(gas.pressure_of(c1[0]->original - Q * t),
                                      gas.pressure_of(c1[0]->original - Q * (t - 1.0)));
      EXPECT_NEAR(pwf, want, 5e-6 * pwf + 2e-5 * P0);
      EXPECT_GT(pwf, PBH);
    } else {
      EXPECT_NEAR(pwf, PBH, 5e-6 * PBH);
    }
  }
  EXPECT_GE(first_at_pbh, int(std::ceil(t_switch)));
  EXPECT_LE(first_at_pbh, int(std::ceil(t_switch)) + 1);
}

}  // namespace
}  // namespace mrx
