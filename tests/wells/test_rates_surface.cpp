// The surface rates of the producers against the independent Peng-Robinson flash of the phase tests:
// the stock-tank oil, gas and water of an oil-rate producer's molar rates and of the stage-1 streams of
// molar-rate and pressure producers, and a producer without hydrocarbon flow, on the block grids and
// on the meshes (RATES_UG20, RATES_UG30).
#include <cmath>
#include <string>

#include "core/sp.hpp"
#include "pressure/pressure.hpp"
#include "wells/mesh_rates_fixture.hpp"

namespace mrx {
namespace {

using test::PhaseState;
using test::Vec;

const double FT3_PER_STB = sp(5.6146);  // the system's barrel, 5.6146 ft3 in single precision
// One block of oil, gas and water: molar mobilities 0.48 (oil), 1.0 (gas) and 0.85 (water).
constexpr PhaseState OIL3{0.6, 0.5, 0.4, 45.0, 0.5};
constexpr PhaseState GAS3{0.2, 0.02, 0.1, 8.0, 0.3};
constexpr PhaseState WATER3{0.1, 0.4, 3.4, 62.4, 0.2};

/// Stock-tank volumes of N lb-mole of stream z by the reference flash at 14.7 psia and 60 F [ft3].
struct StockTank {
  double oil, gas, x1;  // oil and gas volumes, the methane fraction of the oil
};
StockTank stock_tank(const Vec& z, double N) {
  const test::PrFluidK f = test::c1_c4_c10(test::TSTD_R);
  const double P = test::PSTD_PSIA, RT = test::R_PSIA * test::TSTD_R;
  const test::Split s = test::reference_split(f, z, P, test::wilson(f, P));
  double zl = 0.0, zv = 0.0;
  f.ln_phi(s.x, P, &zl);
  f.ln_phi(s.y, P, &zv);
  return {(1.0 - s.V) * N * zl * RT / P, s.V * N * zv * RT / P, s.x[0]};
}

/// The hydrocarbon stream of well 1 from its component rates, and its moles per day.
Vec stream(double& N) {
  N = 0.0;
  for (int k = 1; k <= 3; ++k) N += std::abs(WELLS.QWCOMP(1, k));
  Vec z;
  for (int k = 1; k <= 3; ++k) z.push_back(std::abs(WELLS.QWCOMP(1, k)) / N);
  return z;
}

struct RatesSurface : test::RatesRun {
  void three_phases() {
    setup(1, 1, 1, 1);
    phase(1, 1, WATER3);
    phase(1, 2, OIL3);
    phase(1, 3, GAS3);
    axis_well(1, 3, 1, 1, 1, 1);
    WELLS.ZINIT1 = 0.25;
  }
};

TEST_F(RatesSurface, OilRateProducerMakesItsTargetAtStockTankConditions) {
  three_phases();
  oil_producer(1, -100.0, 0.0);
  stage(0);
  const auto& W = WELLS;
  double N = 0.0;
  const Vec z = stream(N);
  // The stream is the mobility-weighted mix 0.48 x + 1.0 y of the hydrocarbon phases.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(z[k], (0.48 * test::OIL_X[k] + 1.0 * test::GAS_Y[k]) / 1.48, 1e-12);
  const StockTank st = stock_tank(z, N);
  EXPECT_NEAR(st.oil / FT3_PER_STB, 100.0, 1e-4);
  EXPECT_EQ(W.QWPH(1, 2), -100.0);
  const double gor = st.gas / 1000.0 / (st.oil / FT3_PER_STB);  // MSCF/STB
  EXPECT_NEAR(W.GORW(1), gor, 1e-5 * gor);
  EXPECT_NEAR(W.QWPH(1, 3), -1000.0 * W.GORW(1) * 100.0, 1e-9);
  // Water: 0.85 / 1.48 of the hydrocarbon moles, as stock-tank barrels at the standard density.
  EXPECT_NEAR(W.QWCOMP(1, 4), -N * 0.85 / 1.48, 1e-9 * N);
  EXPECT_NEAR(W.QWPH(1, 1), W.QWCOMP(1, 4) / test::WATER_DENSITY / FT3_PER_STB, 1e-9);
  EXPECT_NEAR(W.WORW(1), std::abs(W.QWPH(1, 1)) / 100.0, 1e-12);
  EXPECT_NEAR(W.QWOILADJ(1, 2), -100.0 * (1.25 - st.x1), 1e-5);
  EXPECT_NEAR(W.QTW(1), W.QWCL(1, 1), 1e-12);
  EXPECT_NEAR(W.QWCL(1, 1), -N * (1.0 + 0.85 / 1.48), 1e-9 * N);
}

TEST_F(RatesSurface, OilRateProducerReportsTheStreamItMakesAfterTheSolve) {
  // The oil's kr rises 1e-3 a psi at fixed moles, the gas's falls as much, and the well term took the
  // answer of the split: the solve's 30 psi move the hydrocarbon phases' shares of the molar rate, which
  // stands, by the quotient rule. The oil, gas and gas-oil ratio reported are the stock-tank volumes of
  // the stream so moved, not those of the target's stream.
  three_phases();
  auto& B = BLOCKSTATE;
  B.dkr_dp(1, 2) = 1e-3, B.dkr_dp(1, 3) = -1e-3;
  for (int k = 1; k <= 4; ++k) B.VBAR(1, k) = 1.0 + 0.5 * k;  // ft3/lb-mole
  oil_producer(1, -100.0, 0.0);
  stage(0);
  const auto& W = WELLS;
  const double gas0 = W.QWPH(1, 3);
  ASSERT_GT(rate_producer_answer(1, 1, 1, 1.0), 0.0);
  const double DP = 30.0;
  B.PRES(1) += DP, B.DPRES(1) = DP;
  stage(1);
  // Molar mobilities kr xi / mu of oil and gas, their sum H and the answers.
  const double mo = 0.48, mg = 1.0, dmo = 1e-3 * 0.4 / 0.5, dmg = -1e-3 * 0.1 / 0.02;
  const double H = mo + mg, dH = dmo + dmg;
  Vec z0, moved;
  for (int k = 0; k < 3; ++k) z0.push_back((mo * test::OIL_X[k] + mg * test::GAS_Y[k]) / H);
  const double q = -100.0 * FT3_PER_STB / stock_tank(z0, 1.0).oil;  // the target's hydrocarbon moles
  double N = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double f = mo * test::OIL_X[k] + mg * test::GAS_Y[k],
                 df = dmo * test::OIL_X[k] + dmg * test::GAS_Y[k];
    moved.push_back(-q * (f / H + (df * H - f * dH) / (H * H) * DP));
    N += moved.back();
  }
  EXPECT_NEAR(N, -q, 1e-12 * N);
  for (double& x : moved) x /= N;
  const StockTank st = stock_tank(moved, N);
  EXPECT_NEAR(W.QWPH(1, 2), -st.oil / FT3_PER_STB, 1e-6 * st.oil);
  EXPECT_NEAR(W.QWPH(1, 3), -st.gas, 1e-6 * st.gas);
  EXPECT_NEAR(W.GORW(1), st.gas / st.oil * FT3_PER_STB / 1000.0, 1e-5 * W.GORW(1));
  EXPECT_NEAR(W.WORW(1), W.QWPH(1, 1) / W.QWPH(1, 2), 1e-12 * W.WORW(1));
  EXPECT_NEAR(W.QWOILADJ(1, 2), W.QWPH(1, 2) * (1.25 - st.x1), 1e-5 * st.oil);
  EXPECT_GT(std::abs(W.QWPH(1, 3) - gas0), 0.02 * std::abs(gas0));  // the move shows
}

TEST_F(RatesSurface, OilRateProducerOfAStreamWithoutStockTankOilMakesNothing) {
  // The mobile hydrocarbon is methane gas alone: no oil at the surface, so no rate reaches the target.
  three_phases();
  absent(1, 2);
  for (int k = 1; k <= 3; ++k) BLOCKSTATE.XPH(1, 3, k) = k == 1 ? 1.0 : 0.0;
  oil_producer(1, -100.0, 0.0);
  stage(0);
  const auto& W = WELLS;
  EXPECT_EQ(W.PHMFRW(1, 2), 0.0);
  for (double v : {W.QWPH(1, 1), W.QWPH(1, 2), W.QWPH(1, 3), W.GORW(1), W.WORW(1), W.QTW(1), W.QWCL(1, 1)})
    EXPECT_EQ(v, 0.0);
}

TEST_F(RatesSurface, StageOneStreamsOfMolarRateAndPressureProducers) {
  for (int code : {-1, -2}) {
    SCOPED_TRACE("code " + std::to_string(code));
    three_phases();
    if (code == -1)
      molar_producer(1, -50.0, 0.0);
    else
      control(1, -2, 2900.0);
    step();
    const auto& W = WELLS;
    double N = 0.0;
    const Vec z = stream(N);
    const StockTank st = stock_tank(z, N);
    EXPECT_NEAR(W.QWPH(1, 2), -st.oil / FT3_PER_STB, 1e-5 * st.oil);
    EXPECT_NEAR(W.QWPH(1, 3), -st.gas, 1e-5 * st.gas);
    EXPECT_NEAR(W.QWPH(1, 1), W.QWCOMP(1, 4) / test::WATER_DENSITY / FT3_PER_STB, 1e-9);
    EXPECT_NEAR(W.GORW(1), st.gas / st.oil * FT3_PER_STB / 1000.0, 1e-5 * W.GORW(1));
    EXPECT_NEAR(W.WORW(1), W.QWPH(1, 1) / W.QWPH(1, 2), 1e-12);
    EXPECT_NEAR(W.QWOILADJ(1, 2), W.QWPH(1, 2) * (1.25 - st.x1), 1e-5 * st.oil);
    EXPECT_EQ(W.QWOILADJ(1, 3), W.QWPH(1, 3));
    EXPECT_EQ(W.IWTYPE(1), code);
  }
}

TEST_F(RatesSurface, ProducerWithoutHydrocarbonFlowReportsWaterAloneAndIsShutUnderALimit) {
  for (double GORLIM : {0.0, 0.5}) {
    SCOPED_TRACE("GORLIM " + std::to_string(GORLIM));
    setup(1, 1, 1, 1);
    only_oil(1, {0.0, 1.0, 0.5, 45.0, 0.2});
    phase(1, 1, WATER3);
    axis_well(1, 3, 1, 1, 1, 1);
    control(1, -2, 2900.0);
    WELLS.GORLIM = GORLIM;
    stage(1);
    const auto& W = WELLS;
    // 100 psi x WI 2 x kr 0.1 x 3.4 lb-mole/ft3 / 0.4 cp of water.
    const double water = -2.0 * 100.0 * 0.1 * 3.4 / 0.4;
    if (GORLIM == 0.0) {
      EXPECT_NEAR(W.QWCOMP(1, 4), water, 1e-9);
      EXPECT_NEAR(W.QWPH(1, 1), water / test::WATER_DENSITY / FT3_PER_STB, 1e-9);
      EXPECT_EQ(W.QWPH(1, 2), 0.0);
      EXPECT_EQ(W.QWPH(1, 3), 0.0);
      EXPECT_EQ(W.GORW(1), 0.0);
      EXPECT_EQ(W.WORW(1), 0.0);
      EXPECT_EQ(W.IWTYPE(1), -2);
    } else {
      EXPECT_EQ(W.IWTYPE(1), 0);
      EXPECT_EQ(W.QWPH(1, 1), 0.0);
      EXPECT_EQ(W.QWCOMP(1, 4), 0.0);
      EXPECT_EQ(W.QWCL(1, 1), 0.0);
    }
  }
}

struct MeshRatesSurface : test::MeshRatesRun {
  void three_phases(int igeom) {
    mesh_setup(igeom, 1);
    phase(1, 1, WATER3);
    phase(1, 2, OIL3);
    phase(1, 3, GAS3);
    mesh_well(1, {1});
  }
};

TEST_F(MeshRatesSurface, OilRateProducerMakesItsTargetAtItsGasOilRatioAndTheTotalsCountItsGas) {
  // Grid type 20 forms the molar rate in 4 bytes (7 digits); the reference flash of the moles it then
  // makes is compared at that precision.
  for (int IGEOM : {20, 30}) {
    SCOPED_TRACE("grid type " + std::to_string(IGEOM));
    three_phases(IGEOM);
    oil_producer(1, -100.0, 0.0);
    mesh_stage(0);
    const auto& W = WELLS;
    const double rel = IGEOM == 20 ? 1e-6 : 1e-8;
    double N = 0.0;
    const Vec z = stream(N);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(z[k], (0.48 * test::OIL_X[k] + 1.0 * test::GAS_Y[k]) / 1.48, rel);
    const StockTank st = stock_tank(z, N);
    EXPECT_NEAR(st.oil / FT3_PER_STB, 100.0, 100.0 * (rel + 1e-6));
    EXPECT_EQ(W.QWPH(1, 2), -100.0);
    const double gor = st.gas / 1000.0 / (st.oil / FT3_PER_STB);  // MSCF/STB
    EXPECT_NEAR(W.GORW(1), gor, 1e-5 * gor);
    EXPECT_NEAR(W.QWPH(1, 3), -1000.0 * W.GORW(1) * 100.0, 1e-9);  // SCF/day
    EXPECT_NEAR(W.QWCOMP(1, 4), -N * 0.85 / 1.48, rel * N);
    EXPECT_NEAR(W.QWPH(1, 1), W.QWCOMP(1, 4) / test::WATER_DENSITY / FT3_PER_STB, 1e-6);
    EXPECT_NEAR(W.WORW(1), std::abs(W.QWPH(1, 1)) / 100.0, 1e-8);
    EXPECT_NEAR(W.QTW(1), W.QWCL(1, 1), 1e-12);
    EXPECT_NEAR(W.H2OFW(1), W.QWCOMP(1, 4) / W.QTW(1), 1e-12);
    EXPECT_EQ(W.QWOILADJ(1, 2), 0.0);

    // The cumulative surface production of a step of 2.5 days.
    RUNCONTROL.DT = 2.5;
    for (int p = 1; p <= 3; ++p) BALANCE.CUMPPH(p) = 0.0;
    WELL_CUM_TOTALS();
    EXPECT_NEAR(BALANCE.CUMPPH(3), -1000.0 * W.GORW(1) * 100.0 * 2.5, 1e-9);
    EXPECT_NEAR(BALANCE.CUMPPH(2), -250.0, 1e-12);
  }
}

TEST_F(MeshRatesSurface, StageOneStreamsAndAProducerOfWaterAlone) {
  for (int IGEOM : {20, 30}) {
    for (int code : {-1, -2}) {
      SCOPED_TRACE("grid type " + std::to_string(IGEOM) + ", code " + std::to_string(code));
      three_phases(IGEOM);
      if (code == -1)
        molar_producer(1, -50.0, 0.0);
      else
        control(1, -2, 2900.0);
      mesh_step();
      const auto& W = WELLS;
      double N = 0.0;
      const Vec z = stream(N);
      const StockTank st = stock_tank(z, N);
      const double rel = IGEOM == 20 ? 1e-4 : 1e-5;
      EXPECT_NEAR(W.QWPH(1, 2), -st.oil / FT3_PER_STB, rel * st.oil);
      EXPECT_NEAR(W.QWPH(1, 3), -st.gas, rel * st.gas);
      EXPECT_NEAR(W.QWPH(1, 1), W.QWCOMP(1, 4) / test::WATER_DENSITY / FT3_PER_STB, 1e-9);
      EXPECT_NEAR(W.GORW(1), st.gas / st.oil * FT3_PER_STB / 1000.0, rel * W.GORW(1));
      EXPECT_NEAR(W.WORW(1), W.QWPH(1, 1) / W.QWPH(1, 2), 1e-12);
      EXPECT_EQ(W.IWTYPE(1), code);
    }
    for (double GORLIM : {0.0, 0.5}) {
      SCOPED_TRACE("grid type " + std::to_string(IGEOM) + ", water alone, GORLIM " + std::to_string(GORLIM));
      mesh_setup(IGEOM, 1);
      only_oil(1, {0.0, 1.0, 0.5, 45.0, 0.2});
      phase(1, 1, WATER3);
      mesh_well(1, {1});
      control(1, -2, 2900.0);
      WELLS.GORLIM = GORLIM;
      mesh_stage(1);
      const auto& W = WELLS;
      const double water = -2.0 * 100.0 * 0.1 * 3.4 / 0.4;  // WI drawdown kr DENM / visc
      EXPECT_EQ(W.IWTYPE(1), GORLIM > 0.0 ? 0 : -2);
      EXPECT_NEAR(W.QWCOMP(1, 4), GORLIM > 0.0 ? 0.0 : water, 1e-6);
      EXPECT_NEAR(W.QWPH(1, 1), GORLIM > 0.0 ? 0.0 : water / test::WATER_DENSITY / FT3_PER_STB, 1e-6);
      for (double v : {W.QWPH(1, 2), W.QWPH(1, 3), W.GORW(1), W.WORW(1)}) EXPECT_EQ(v, 0.0);
    }
  }
}

}  // namespace
}  // namespace mrx
