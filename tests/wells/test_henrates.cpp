// HENRATES: with nothing dissolved in the aqueous phase it gives what RATES gives; gas dissolved in the
// produced water joins the hydrocarbon components and the surface gas, never the surface water; the
// gas-oil ratio of an oil-rate producer counts the dissolved gas against the well's hydrocarbon rate,
// after the solve as before it; and an oil-rate producer without a target is a producer of rate zero.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "pressure/pressure.hpp"
#include "wells/rates_fixture.hpp"

namespace mrx {
namespace {

using test::PhaseState;

constexpr PhaseState WATER{0.3, 0.5, 3.4, 62.4, 0.3};  // molar mobility 2.04
constexpr PhaseState OIL2{0.6, 0.5, 0.4, 45.0, 0.5};   // 0.48
constexpr PhaseState GAS2{0.2, 0.02, 0.1, 8.0, 0.2};   // 1.0

struct Henrates : test::RatesRun {
  /// Two blocks along x holding water, oil and gas, and `nw` wells.
  void two_blocks(int nw) {
    setup(2, 1, 1, nw);
    for (int n = 1; n <= 2; ++n) {
      phase(n, 1, WATER);
      phase(n, 2, OIL2);
      phase(n, 3, GAS2);
    }
  }
  /// Methane dissolved in the water of every block: XWAQ = 1 - x, XPH(n,1,1) = x.
  void dissolve(double x) {
    for (int n = 1; n <= GRID.NB; ++n) {
      AQUEOUS.XWAQ(n) = 1.0 - x;
      BLOCKSTATE.XPH(n, 1, 1) = x;
    }
  }
};

/// Everything the rate routines write for the wells, in one list.
std::vector<double> well_outputs() {
  const auto& W = WELLS;
  std::vector<double> v;
  for (int w = 1; w <= W.NW; ++w) {
    v.push_back(W.IWTYPE(w));
    for (double x : {W.QTW(w), W.H2OFW(w), W.QWTOT(w), W.GORW(w), W.WORW(w)}) v.push_back(x);
    for (int k = 1; k <= 4; ++k) v.push_back(W.QWCOMP(w, k));
    for (int p = 1; p <= 3; ++p) v.push_back(W.QWPH(w, p));
    for (int p = 2; p <= 3; ++p) v.push_back(W.QWOILADJ(w, p));
    for (int l = 1; l <= 2; ++l) {
      for (double x : {W.QWCL(w, l), W.PWCL(w, l), W.PWCLEQ(w, l), W.QVCL(w, l)}) v.push_back(x);
      for (int k = 1; k <= 4; ++k) v.push_back(W.WCOMPF(w, l, k));
    }
  }
  return v;
}

TEST_F(Henrates, WithNothingDissolvedItGivesWhatRatesGives) {
  // A well of every control: along x through both blocks (every completion at PBH, no head factor),
  // or a single vertical completion.
  const std::function<void()> wells = [&] {
    axis_well(1, 1, 1, 1, 1, 2);
    water_injector(1, 300.0, 3050.0, 1);
    axis_well(2, 3, 1, 1, 1, 1);
    water_injector(2, 1e9, 3080.0, 1, 2);
    WELLS.RATESC(2) = 1e9;
    axis_well(3, 1, 1, 1, 1, 2);
    molar_producer(3, -60.0, 2950.0, 1);
    axis_well(4, 3, 2, 1, 1, 1);
    control(4, -2, 2920.0);
    axis_well(5, 1, 1, 1, 1, 2);
    oil_producer(5, -20.0, 2980.0, 1);
  };
  std::vector<double> rates[2][2];
  for (int hen = 0; hen <= 1; ++hen) {
    two_blocks(5);
    dissolve(0.0);
    wells();
    stage(0, hen == 1);
    rates[hen][0] = well_outputs();
    stage(1, hen == 1);
    rates[hen][1] = well_outputs();
  }
  for (int s = 0; s <= 1; ++s) {
    SCOPED_TRACE("stage " + std::to_string(s));
    ASSERT_EQ(rates[0][s].size(), rates[1][s].size());
    for (std::size_t i = 0; i < rates[0][s].size(); ++i)
      EXPECT_DOUBLE_EQ(rates[1][s][i], rates[0][s][i]) << i;
  }
  // The wells did flow, and the injectors met their limits.
  EXPECT_NE(rates[0][1][1], 0.0);
}

TEST_F(Henrates, DissolvedGasFlowsWithTheWaterIntoTheSurfaceGas) {
  // 5 % methane in the aqueous phase of every block.
  for (int code : {-1, -2}) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::vector<double> rates[2];
    double water[2], gas[2], c1[2];
    for (int hen = 0; hen <= 1; ++hen) {
      two_blocks(1);
      if (hen == 1) dissolve(0.05);
      axis_well(1, 3, 1, 1, 1, 1);
      if (code == -1)
        molar_producer(1, -60.0, 0.0);
      else
        control(1, -2, 2920.0);
      step(hen == 1);
      const auto& W = WELLS;
      EXPECT_NEAR(test::component_sum(1, 1), W.QWCL(1, 1), 1e-12 * std::abs(W.QWCL(1, 1)));
      water[hen] = W.QWCOMP(1, 4);
      c1[hen] = W.QWCOMP(1, 1);
      gas[hen] = W.QWPH(1, 3);
      EXPECT_NEAR(W.QWPH(1, 1), W.QWCOMP(1, 4) / test::WATER_DENSITY / sp(5.6146), 1e-9);
    }
    // The aqueous phase's moles split 0.95 water, 0.05 methane.
    EXPECT_NEAR(water[1], 0.95 * water[0], 1e-10 * std::abs(water[0]));
    EXPECT_NEAR(c1[1], c1[0] + 0.05 * water[0], 1e-10 * std::abs(water[0]));
    EXPECT_LT(gas[1], gas[0]);
  }
}

TEST_F(Henrates, OilRateProducersGasOilRatioCountsTheDissolvedGasPerHydrocarbonMole) {
  // One completion, then two alike: the dissolved moles per hydrocarbon mole, and so the ratio, stay.
  const double x = 0.05;
  double gor[2];
  for (int completions = 1; completions <= 2; ++completions) {
    SCOPED_TRACE(std::to_string(completions) + " completions");
    two_blocks(1);
    dissolve(x);
    axis_well(1, 1, 1, 1, 1, completions);
    oil_producer(1, -20.0, 0.0);
    stage(0, true);
    const auto& W = WELLS;
    const double Rs = CONSTANTS.RGAS2 * test::TSTD_R, P = test::PSTD_PSIA;
    const double vo = W.ZFACTW(1, 2) * Rs / P * W.PHMFRW(1, 2);
    const double vg = W.PHMFRW(1, 3) * Rs * W.ZFACTW(1, 3) / P;
    // Hydrocarbon moles per day qh = 5.6146 QPSPEC / vo; the water 2.04/1.48 of them, 5 % dissolved gas.
    const double qh = sp(5.6146) * -20.0 / vo;
    const double D = x * qh * 2.04 / 1.48;
    const double expect = sp(0.0056146) * vg / vo + 0.3587722159995388 * std::abs(D) / (vo * std::abs(qh));
    EXPECT_NEAR(W.GORW(1), expect, 1e-12 * expect);
    EXPECT_NEAR(W.QWPH(1, 3), 1000.0 * W.GORW(1) * -20.0, 1e-9);
    EXPECT_NEAR(W.WCOMPFAQ(1, 1, 1), D / completions, 1e-12 * std::abs(D));
    EXPECT_EQ(W.WCOMPFAQ(1, 1, 2), 0.0);
    double sum = 0.0;
    for (int l = 1; l <= completions; ++l) sum += W.QWCL(1, l);
    EXPECT_NEAR(sum, qh * (1.0 + 2.04 / 1.48), 1e-12 * std::abs(qh));
    EXPECT_NEAR(W.QWCOMP(1, 4), (1.0 - x) * qh * 2.04 / 1.48, 1e-12 * std::abs(qh));
    gor[completions - 1] = W.GORW(1);
  }
  EXPECT_NEAR(gor[1], gor[0], 1e-12 * gor[0]);
}

TEST_F(Henrates, OilRateProducerWhoseWellTermAnswersReportsAsItsSplitDidWhereThePressureStays) {
  // The oil's kr rising with the pressure and the gas's falling, the well term takes the split's answer;
  // a solve that leaves the block where it was leaves the stream, and so the surface rates and the
  // gas-oil ratio of stage 1, those of stage 0: the dissolved gas counted per hydrocarbon mole, not
  // through the flash.
  for (const bool hen : {false, true}) {
    SCOPED_TRACE(hen ? "HENRATES, 5 % methane dissolved" : "RATES");
    two_blocks(1);
    if (hen) dissolve(0.05);
    auto& B = BLOCKSTATE;
    B.dkr_dp(1, 2) = 1e-3, B.dkr_dp(1, 3) = -1e-3;
    for (int k = 1; k <= 4; ++k) B.VBAR(1, k) = 1.0 + 0.5 * k;
    axis_well(1, 3, 1, 1, 1, 1);
    oil_producer(1, -20.0, 0.0);
    stage(0, hen);
    const auto& W = WELLS;
    const double before[] = {W.QWPH(1, 2), W.QWPH(1, 3), W.GORW(1), W.QWOILADJ(1, 2)};
    ASSERT_GT(rate_producer_answer(1, 1, 1, 1.0), 0.0);
    B.DPRES(1) = 0.0;
    stage(1, hen);
    const double after[] = {W.QWPH(1, 2), W.QWPH(1, 3), W.GORW(1), W.QWOILADJ(1, 2)};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(after[i], before[i], 1e-12 * std::abs(before[i])) << i;
  }
}

TEST_F(Henrates, OilRateProducerWithoutTargetIsAProducerOfRateZero) {
  // With ISWITCH = 1 it goes to pressure control once PBH reaches the pressure of a completion block,
  // which its zero rate needs.
  for (double PBH : {2999.0, 3000.0}) {
    SCOPED_TRACE("PBH " + std::to_string(PBH));
    two_blocks(1);
    dissolve(0.05);
    axis_well(1, 3, 1, 1, 1, 1);
    oil_producer(1, 0.0, PBH, 1);
    stage(0, true);
    const auto& W = WELLS;
    EXPECT_EQ(W.QWCL(1, 1), 0.0);
    EXPECT_EQ(W.QWPH(1, 2), 0.0);
    EXPECT_EQ(W.WORW(1), 0.0);
    EXPECT_EQ(W.IWTYPE(1), PBH >= 3000.0 ? -2 : -4);
  }
}

}  // namespace
}  // namespace mrx
