// RATES on small grids: the radial inflow of one completion against Peaceman's closed form, the
// control switches, the split of the targets over completions, the wellbore heads, the shut-in and the
// all-wells-shut end, the tracer rates of a pressure injector, and the completion blocks and heads of
// the corner-point grid.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "data/cp_lattice.hpp"
#include "pressure/pressure.hpp"
#include "wells/rates_fixture.hpp"

namespace mrx {
namespace {

using test::OIL;
using test::PhaseState;

constexpr double PI = 3.141592653589793;
constexpr PhaseState WATER{0.5, 0.5, 3.4, 62.4, 0.5};  // lambda 1, molar mobility 3.4

struct Rates : test::RatesRun {};

TEST_F(Rates, OneCompletionFollowsPeacemansRadialInflow) {
  // One 200 x 200 x 20 ft block of 100 md, a vertical well of radius 0.25 ft, one oil phase of kr 1,
  // 0.8 cp and 0.3 lb-mole/ft3 at 3000 psia. Radial inflow in field units (Peaceman, SPE J. 18 (1978)
  // 183): q = 2 pi 0.0063283 k h (Pb - Pw) / (mu ln(r0/rw)) ft3/day, r0 = 0.198 dx.
  const double k = 100.0, h = 20.0, dx = 200.0, rw = 0.25, mu = 0.8, xi = 0.3, P = 3000.0;
  const double J = 2.0 * PI * 0.0063283 * k * h / (mu * std::log(0.198 * dx / rw));  // ft3/(day psi)
  setup(1, 1, 1, 1);
  auto& G = GRID;
  G.DX(1) = G.DY(1) = G.DXB(1) = G.DYB(1) = dx;
  G.DZ(1) = G.DZB(1) = h;
  G.PERMX(1) = G.PERMY(1) = k;
  G.PERMZ(1) = 10.0;
  WELLS.IWMODEL = 0;
  WELLS.RW(1) = rw;
  axis_well(1, 3, 1, 1, 1, 1);
  WELL_INDEX_CART();
  only_oil(1, {1.0, mu, xi, 45.0, 1.0});
  const auto& W = WELLS;

  {
    SCOPED_TRACE("molar-rate producer: the completion pressure its rate needs");
    molar_producer(1, -30.0, 0.0, 1);
    stage(0);
    EXPECT_NEAR(P - W.PWCLEQ(1, 1), 30.0 / xi / J, 1e-4 * 30.0 / xi / J);
    EXPECT_EQ(W.IWTYPE(1), -1);
  }
  {
    SCOPED_TRACE("molar-rate injector of water (4 lb-mole/ft3)");
    water_injector(1, 50.0, 1e9);
    step();
    EXPECT_NEAR(W.PWCLEQ(1, 1) - P, 12.5 / J, 1e-4 * 12.5 / J);
  }
  {
    SCOPED_TRACE("pressure producer 50 psi below the block");
    control(1, -2, P - 50.0);
    step();
    EXPECT_NEAR(W.QTW(1), -xi * J * 50.0, 1e-4 * xi * J * 50.0);
  }
  {
    SCOPED_TRACE("pressure injector of water 50 psi above the block");
    water_injector(1, 1e9, P + 50.0, 0, 2);
    step();
    EXPECT_NEAR(W.QWTOT(1), J * 50.0, 1e-4 * J * 50.0);
    EXPECT_NEAR(W.QTW(1), 4.0 * J * 50.0, 4e-4 * J * 50.0);
  }
}

TEST_F(Rates, ControlSwitchesFollowTheStateTable) {
  // Two columns of two layers, blocks numbered y fastest: (1,1,1) = 1, (1,1,2) = 2, (2,1,1) = 3. Every
  // block holds oil of L = 1/cp, M = 0.5; each completion has WI = 2. A vertical well is completed in
  // blocks 1 and 2, a well along x in blocks 1 and 3; block 1 is at 3000 psia, the others at 3010.
  // A water injector of 200 lb-mole/day (4 lb-mole/ft3) puts 25 ft3/day into each completion, which
  // needs 12.5 psi over the block: 3012.5 and 3022.5. A producer of -200 lb-mole/day needs 100 psi
  // below: 2900 and 2910. A pressure injector at 3100 (3104.33 below the head of 20 ft of 62.4 lbm/ft3)
  // takes 200 + 188.67 ft3/day, 1554.7 lb-mole/day; a pressure producer at 2900 (2903.125 below the
  // head of the oil) makes -100 - 106.875 lb-mole/day.
  struct Case {
    const char* name;
    int IDIR;
    int code, code0;
    double QT, PBH;
    int ISWITCH;
    double RATESC, QTW;  // the surface gas limit, and QTW as the last step left it
    int stages;          // 0: stage 0 alone; 1: stage 0 then stage 1
    int expect;
  };
  const Case CASES[] = {
      {"1 to 2: the first completion of a vertical well needs more", 3, 1, 1, 200, 3012, 1, 0, 200, 0, 2},
      {"1 stays: only the second completion of a vertical well needs more", 3, 1, 1, 200, 3015, 1, 0, 200, 0,
       1},
      {"1 to 2: any completion of a well along x", 1, 1, 1, 200, 3015, 1, 0, 200, 0, 2},
      {"4 to 2 likewise", 3, 4, 4, 200, 3012, 1, 0, 200, 0, 2},
      {"1 stays without ISWITCH", 3, 1, 1, 200, 3012, 0, 0, 200, 1, 1},
      {"2 back to 1: takes more than QT", 3, 2, 1, 1000, 3100, 0, 0, 0, 1, 1},
      {"2 stays under QT", 3, 2, 1, 2000, 3100, 0, 0, 0, 1, 2},
      {"2 of water stays above a gas limit", 3, 2, 2, 0, 3100, 1, 100, 0, 1, 2},
      {"2 back to 1: a molar-rate record has no gas limit", 3, 2, 1, 1000, 3100, 1, 100, 0, 1, 1},
      {"2 stays under the gas limit", 3, 2, 2, 0, 3100, 1, 1000, 0, 1, 2},
      {"-1 stays at PBH equal to its need", 3, -1, -1, -200, 2900, 1, 0, -200, 0, -1},
      {"-1 to -2 with PBH above its need", 3, -1, -1, -200, 2900.5, 1, 0, -200, 0, -2},
      {"-2 back to -1 at stage 1: makes more than QT", 3, -2, -1, -150, 2900, 0, 0, 0, 1, -1},
      {"-2 stays making less than QT", 3, -2, -1, -300, 2900, 0, 0, 0, 1, -2},
      {"-2 back to -1 at stage 0 on the last step's rate", 3, -2, -1, -150, 2900, 0, 0, -500, 0, -1},
      {"-2 stays at stage 0 on a last step's rate under QT", 3, -2, -1, -150, 2900, 0, 0, -100, 0, -2},
      {"-2 of an oil-rate segment never goes back", 3, -2, -4, -150, 2900, 0, 0, -500, 0, -2},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(2, 1, 2, 1);
    BLOCKSTATE.PRES(2) = BLOCKSTATE.PRES(3) = 3010.0;
    if (c.IDIR == 3)
      axis_well(1, 3, 1, 1, 1, 2);
    else
      axis_well(1, 1, 1, 1, 1, 2);
    auto& W = WELLS;
    if (c.code > 0)
      water_injector(1, c.QT, c.PBH, c.ISWITCH, c.code);
    else
      molar_producer(1, c.QT, c.PBH, c.ISWITCH);
    W.IWTYPE(1) = c.code;
    W.IWTYPE0(1) = c.code0;
    W.RATESC(1) = c.RATESC;
    W.QTW(1) = c.QTW;
    stage(0);
    if (c.stages == 1) stage(1);
    EXPECT_EQ(W.IWTYPE(1), c.expect);
    if (c.code == 2 && c.stages == 1) {
      const double QWTOT = 2.0 * 100.0 + 2.0 * (3100.0 + 20.0 * 62.4 / 288.0 - 3010.0);
      EXPECT_NEAR(W.QTW(1), 4.0 * QWTOT, 1e-8);
    }
    // A switch keeps the segment's target and stream.
    if (c.code > 0) {
      EXPECT_EQ(W.QT(1), c.QT);
      EXPECT_EQ(W.H2OFRAC(1), 1.0);
    }
    // A well switched at stage 0 takes the wellbore head in the same call: 20 ft of the injected
    // water (62.4 lbm/ft3) or of the oil (45 lbm/ft3) down z, none along x.
    if (c.code == 1 && c.expect == 2) {
      EXPECT_EQ(W.PWCL(1, 1), c.PBH);
      EXPECT_NEAR(W.PWCL(1, 2), c.PBH + (c.IDIR == 3 ? 62.4 * 20.0 / 288.0 : 0.0), 1e-9);
    }
    if (c.code == -1 && c.expect == -2) {
      EXPECT_EQ(W.PWCL(1, 1), c.PBH);
      EXPECT_NEAR(W.PWCL(1, 2), c.PBH + 45.0 * 20.0 / 288.0, 1e-9);
    }
    if (c.code == -2 && c.code0 == -1 && c.expect == -1) {
      EXPECT_EQ(W.QTW(1), c.QT);
    }
  }
}

TEST_F(Rates, RateInjectorAtItsLimitInjectsAtItsLimitUntilItsTargetCanBeMetAgain) {
  // One block of oil (L = 1/cp), WI 2; water of 4 lb-mole/ft3 at 400 lb-mole/day, 100 ft3/day, needs
  // 50 psi over the block, the limit is 3030 psia. At the limit the well injects 4 x 2 x 1 x (3030 - P)
  // lb-mole/day, down to nothing when the block reaches the limit; when that rate exceeds 400 the well
  // goes back to its rate. The block pressure of each step is set here.
  struct Step {
    double P;
    int code;    // IWTYPE after the step
    double QTW;  // the rate of the step
  };
  const Step STEPS[] = {
      {3000.0, 2, 240.0}, {3020.0, 2, 80.0},   {3029.0, 2, 8.0},   {3030.0, 2, 0.0},
      {3020.0, 2, 80.0},  {2800.0, 1, 1840.0}, {2800.0, 1, 400.0},
  };
  for (bool henrates : {false, true}) {
    SCOPED_TRACE(henrates ? "HENRATES" : "RATES");
    setup(1, 1, 1, 1);
    axis_well(1, 3, 1, 1, 1, 1);
    water_injector(1, 400.0, 3030.0, 1);
    const auto& W = WELLS;
    for (const Step& s : STEPS) {
      SCOPED_TRACE("block at " + std::to_string(s.P));
      BLOCKSTATE.PRES(1) = s.P;
      step(henrates);
      EXPECT_EQ(W.IWTYPE(1), s.code);
      EXPECT_NEAR(W.QTW(1), s.QTW, 1e-9);
      EXPECT_NEAR(W.WCOMPF(1, 1, 4), s.QTW, 1e-9);
      EXPECT_EQ(W.QT(1), 400.0);
      EXPECT_EQ(W.H2OFRAC(1), 1.0);
      if (s.code == 2) {
        EXPECT_EQ(W.PWCL(1, 1), 3030.0);
      }
    }
  }
}

TEST_F(Rates, GasRateCapLimitsTheRateOfTheStreamAndNeverItsComposition) {
  // One block of oil (L = 1/cp) at 3000 psia, WI 2, a pressure injector at 3100 psia taking 200 ft3/day
  // of a stream of 0.9 C1 and 0.1 C4, a gas of 1 lb-mole/ft3, with water of 4 lb-mole/ft3 in the
  // water fraction fw: 200 / (fw/4 + 1 - fw) lb-mole/day, of which the fraction 1 - fw hydrocarbon,
  // 75.9 MSCF/day at fw = 0 and 60.7 at fw = 0.5. Above a cap the well injects, from the next step, the
  // same stream with its hydrocarbon at the cap; without a cap it stays at its pressure.
  constexpr double MOLES_PER_MSCF = 2.635740643;
  struct Case {
    const char* name;
    int code0;  // the record's type
    double fw, RATESC;
    int code;      // IWTYPE after the first step
    int INUG = 0;  // 1: a variable-width grid, whose type-2 record reads ANG in place of the cap
  };
  const Case CASES[] = {
      {"type-2 record of gas over its cap", 2, 0.0, 50.0, 4},
      {"type-4 record of water and gas, its gas over the cap", 4, 0.5, 50.0, 4},
      {"type-2 record under its cap", 2, 0.0, 100.0, 2},
      {"type-2 record without a cap", 2, 0.0, 0.0, 2},
      {"type-4 record without a cap", 4, 0.0, 0.0, 2},
      {"type-1 record: a cap left by an earlier segment is none", 1, 0.0, 50.0, 2},
      // 160 lb-mole/day of hydrocarbon, 60.7 MSCF/day, under the cap; counted with its water, 121.4.
      {"type-2 record of water and gas under its cap by its hydrocarbon, over it with its water", 2, 0.5,
       100.0, 2},
      {"type-2 record on a variable-width grid: a cap left by an earlier segment is none", 2, 0.0, 50.0, 2,
       1},
  };
  const double z[] = {0.9, 0.1, 0.0};
  for (bool henrates : {false, true}) {
    for (const Case& c : CASES) {
      SCOPED_TRACE(std::string(c.name) + (henrates ? ", HENRATES" : ", RATES"));
      setup(1, 1, 1, 1);
      axis_well(1, 3, 1, 1, 1, 1);
      water_injector(1, 1e6, 3100.0, 1, 2);
      GRID.INUG = c.INUG;
      auto& W = WELLS;
      W.IWTYPE0(1) = c.code0;
      W.RATESC(1) = c.RATESC;
      W.H2OFRAC(1) = W.H2OFW(1) = c.fw;
      for (int k = 1; k <= 3; ++k) W.ZINJ(1, k) = z[k - 1];
      W.PHFINJ(1, 2) = 0.0, W.PHFINJ(1, 3) = 1.0, W.DENINJ(1, 3) = 1.0;
      const double at_pressure = 200.0 / (c.fw / 4.0 + 1.0 - c.fw);
      step(henrates);
      EXPECT_NEAR(W.QTW(1), at_pressure, 1e-9);
      EXPECT_EQ(W.IWTYPE(1), c.code);
      const double QT = c.code == 4 ? c.RATESC * MOLES_PER_MSCF / (1.0 - c.fw) : 1e6;
      EXPECT_NEAR(W.QT(1), QT, 1e-9 * QT);
      // The next step: at the cap, or at the pressure again, with the stream's composition.
      step(henrates);
      EXPECT_EQ(W.IWTYPE(1), c.code);
      EXPECT_EQ(W.H2OFRAC(1), c.fw);
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(W.ZINJ(1, k), z[k - 1]);
      const double q = c.code == 4 ? QT : at_pressure;
      EXPECT_NEAR(W.QTW(1), q, 1e-9 * q);
      EXPECT_NEAR(W.QWCOMP(1, 4), c.fw * q, 1e-9 * q);
      EXPECT_NEAR(W.QWCOMP(1, 1), 0.9 * (1.0 - c.fw) * q, 1e-9 * q);
      EXPECT_NEAR(W.QWCOMP(1, 2), 0.1 * (1.0 - c.fw) * q, 1e-9 * q);
      EXPECT_EQ(W.QWCOMP(1, 3), 0.0);
      if (c.code == 4) {
        EXPECT_NEAR((W.QWCOMP(1, 1) + W.QWCOMP(1, 2)) / MOLES_PER_MSCF, c.RATESC, 1e-9);
      }
    }
  }
}

TEST_F(Rates, OilRateProducerSwitchesAtItsNeededPressureAndMolarRateProducerOnlyBelowIt) {
  // The needed pressure of a step without the switch becomes PBH of the same step again.
  for (int code : {-1, -4}) {
    for (double above : {-1e-6, 0.0, 1e-6}) {
      SCOPED_TRACE("code " + std::to_string(code) + ", PBH above the need by " + std::to_string(above));
      setup(1, 1, 1, 1);
      axis_well(1, 3, 1, 1, 1, 1);
      if (code == -1)
        molar_producer(1, -40.0, 0.0);
      else
        oil_producer(1, -20.0, 0.0);
      step();
      auto& W = WELLS;
      ASSERT_LT(W.PWCLEQ(1, 1), 3000.0);
      W.PBH(1) = W.PWCLEQ(1, 1) + above;
      W.ISWITCH(1) = 1;
      stage(1);
      const bool switches = above > 0.0 || (above == 0.0 && code == -4);
      EXPECT_EQ(W.IWTYPE(1), switches ? -2 : code);
      if (switches) {
        EXPECT_EQ(W.PWCL(1, 1), W.PBH(1));
      }
    }
  }
}

TEST_F(Rates, ProducersAreShutBeyondTheirLimitsOrWithoutOil) {
  // An oil-rate producer keeps its stage-0 surface values at stage 1, where only the shut-in runs.
  struct Case {
    const char* name;
    double GORLIM, WORLIM, oil, GORW, WORW;
    bool shut;
  };
  const Case CASES[] = {
      {"GOR at the limit", 0.5, 0.0, -100.0, 0.5, 3.0, false},
      {"GOR above the limit", 0.5, 0.0, -100.0, 0.5000001, 3.0, true},
      {"WOR at the limit", 0.0, 2.0, -100.0, 9.0, 2.0, false},
      {"WOR above the limit", 0.0, 2.0, -100.0, 9.0, 2.01, true},
      {"no oil under an active limit", 9.0, 0.0, 0.0, 0.0, 0.0, true},
      {"no oil and limits off", 0.0, 0.0, 0.0, 99.0, 99.0, false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(1, 1, 1, 1);
    axis_well(1, 3, 1, 1, 1, 1);
    oil_producer(1, -100.0, 0.0);
    auto& W = WELLS;
    W.GORLIM = c.GORLIM;
    W.WORLIM = c.WORLIM;
    W.QWPH(1, 1) = -10.0, W.QWPH(1, 2) = c.oil, W.QWPH(1, 3) = -5000.0;
    W.GORW(1) = c.GORW;
    W.WORW(1) = c.WORW;
    W.QWCL(1, 1) = W.QTW(1) = W.QWCOMP(1, 1) = W.WCOMPF(1, 1, 1) = -7.0;
    stage(1);
    EXPECT_EQ(W.IWTYPE(1), c.shut ? 0 : -4);
    if (c.shut) {
      for (double v : {W.QTW(1), W.GORW(1), W.WORW(1), W.QWPH(1, 1), W.QWPH(1, 2), W.QWPH(1, 3),
                       W.QWCOMP(1, 1), W.WCOMPF(1, 1, 1), W.QWCL(1, 1)})
        EXPECT_EQ(v, 0.0);
    }
  }
}

TEST_F(Rates, TargetsSplitByCompletionMobility) {
  // Block 1: oil, L = 1, M = 0.5, H = 0.5. Block 2: oil of kr 0.5 (L 0.5, M 0.25) and water (L 1,
  // M 3.4): L = 1.5, M = 3.65, H = 0.25. WI = 1 and 2.
  auto prepare = [&] {
    setup(1, 1, 2, 1);
    only_oil(2, {0.5, 1.0, 0.5, 45.0, 0.5});
    phase(2, 1, WATER);
    axis_well(1, 3, 1, 1, 1, 2);
    WELLS.WI(1, 1) = 1.0;
    WELLS.WI(1, 2) = 2.0;
  };
  const auto& W = WELLS;
  const int NC1 = 4;
  {
    SCOPED_TRACE("injector: WI L of 1 and 3 take a quarter and three quarters");
    prepare();
    water_injector(1, 100.0, 1e9);
    WELLS.H2OFRAC(1) = 0.4;
    WELLS.ZINJ(1, 1) = 1.0;
    stage(0);
    const double water[] = {10.0, 30.0}, c1[] = {15.0, 45.0};
    for (int l = 1; l <= 2; ++l) {
      EXPECT_NEAR(W.WCOMPF(1, l, NC1), water[l - 1], 1e-12);
      EXPECT_NEAR(W.WCOMPF(1, l, 1), c1[l - 1], 1e-12);
      EXPECT_NEAR(W.QWCL(1, l), water[l - 1] + c1[l - 1], 1e-12);
      EXPECT_EQ(W.QWCL(1, l), test::component_sum(1, l));
    }
  }
  {
    SCOPED_TRACE("molar-rate producer: WI M of 0.5 and 7.3 make -5 and -73");
    prepare();
    molar_producer(1, -78.0, 0.0);
    stage(0);
    EXPECT_NEAR(W.QWCL(1, 1), -5.0, 1e-12);
    EXPECT_NEAR(W.QWCL(1, 2), -73.0, 1e-12);
    EXPECT_NEAR(W.WCOMPF(1, 2, NC1), -73.0 * 3.4 / 3.65, 1e-12);
    for (int l = 1; l <= 2; ++l) {
      EXPECT_NEAR(W.QWCL(1, l), test::component_sum(1, l), 1e-12);
      for (int k = 1; k <= 3; ++k) EXPECT_NEAR(W.WCOMPF(1, l, k), -5.0 * test::OIL_X[k - 1], 1e-12);
    }
    EXPECT_EQ(W.WCOMPF(1, 1, NC1), 0.0);
    EXPECT_NEAR(W.H2OFW(1), 68.0 / 78.0, 1e-12);
  }
  {
    SCOPED_TRACE("oil-rate producer: WI H of 0.5 and 0.5 make equal hydrocarbon rates");
    prepare();
    oil_producer(1, -20.0, 0.0);
    stage(0);
    const double qh = W.QWCL(1, 1);
    EXPECT_LT(qh, 0.0);
    EXPECT_NEAR(W.QWCL(1, 2), qh * (1.0 + 3.4 / 0.25), 1e-10 * std::abs(qh));
    EXPECT_NEAR(W.QTW(1), W.QWCL(1, 1) + W.QWCL(1, 2), 1e-12 * std::abs(qh));
    EXPECT_NEAR(W.H2OFW(1), 13.6 / 15.6, 1e-12);
    for (int l = 1; l <= 2; ++l) {
      EXPECT_NEAR(W.QWCL(1, l), test::component_sum(1, l), 1e-10 * std::abs(qh));
      for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(W.WCOMPF(1, l, k), qh * test::OIL_X[k - 1], 1e-10 * std::abs(qh));
    }
  }
}

TEST_F(Rates, InjectorsCarryTheirStreamAsWaterAndTheHydrocarbonPhasesOfItsFlash) {
  // One block of oil (L = 1/cp) at 3000 psia, WI 2. The stream: 20 % water of 4 lb-mole/ft3; its
  // hydrocarbon 0.4 liquid of 0.5 lb-mole/ft3 and 0.6 gas of 0.2 lb-mole/ft3, of composition
  // 0.5, 0.2, 0.3. Per lb-mole of stream: 0.2/4 + 0.8 (0.4/0.5 + 0.6/0.2) = 3.09 ft3.
  const double z[] = {0.5, 0.2, 0.3};
  const auto stream = [&](int code, double QT, double PBH) {
    setup(1, 1, 1, 1);
    axis_well(1, 3, 1, 1, 1, 1);
    water_injector(1, QT, PBH, 0, code);
    auto& W = WELLS;
    W.H2OFRAC(1) = W.H2OFW(1) = 0.2;
    for (int k = 1; k <= 3; ++k) W.ZINJ(1, k) = z[k - 1];
    W.PHFINJ(1, 2) = 0.4, W.DENINJ(1, 2) = 0.5;
    W.PHFINJ(1, 3) = 0.6, W.DENINJ(1, 3) = 0.2;
  };
  const auto& W = WELLS;
  {
    SCOPED_TRACE("rate injector of 100 lb-mole/day: 5 + 64 + 240 ft3/day, 309 / 2 psi over the block");
    stream(1, 100.0, 1e9);
    step();
    const double by_phase[] = {5.0, 64.0, 240.0};
    for (int p = 1; p <= 3; ++p) {
      EXPECT_NEAR(W.QVCLPH(1, 1, p), by_phase[p - 1], 1e-12);
      EXPECT_NEAR(W.QVPH(1, p), by_phase[p - 1], 1e-12);
    }
    EXPECT_NEAR(W.QVCL(1, 1), 309.0, 1e-12);
    EXPECT_NEAR(W.QWTOT(1), 309.0, 1e-12);
    EXPECT_NEAR(W.PWCLEQ(1, 1), 3154.5, 1e-9);
    EXPECT_NEAR(W.WCOMPF(1, 1, 4), 20.0, 1e-12);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(W.WCOMPF(1, 1, k), 80.0 * z[k - 1], 1e-12);
  }
  {
    SCOPED_TRACE("pressure injector 100 psi above the block: 200 ft3/day of the stream");
    stream(2, 0.0, 3100.0);
    step();
    const double QTW = 200.0 / 3.09;
    EXPECT_NEAR(W.QWTOT(1), 200.0, 1e-12);
    EXPECT_NEAR(W.QTW(1), QTW, 1e-12);
    EXPECT_NEAR(W.QWCL(1, 1), QTW, 1e-12);
    EXPECT_NEAR(W.QWCOMP(1, 4), 0.2 * QTW, 1e-12);
    EXPECT_NEAR(W.WCOMPF(1, 1, 4), 0.2 * QTW, 1e-12);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(W.QWCOMP(1, k), 0.8 * QTW * z[k - 1], 1e-12);
      EXPECT_NEAR(W.WCOMPF(1, 1, k), 0.8 * QTW * z[k - 1], 1e-12);
    }
  }
}

TEST_F(Rates, ProducersFollowTheirBlockPressureAsTheirWellTermsLinearisedIt) {
  // Block 1 holds oil (kr 0.4, 0.5 cp, 0.5 lb-mole/ft3) and gas (kr 0.3, 0.05 cp, 0.2 lb-mole/ft3),
  // each kr answering the block pressure at fixed moles (the oil's rising, the gas's falling). The
  // well term of the pressure equation took that answer about the pressure of the start of the step,
  // 3000 psia; the solve moved the block by DP.
  const double dkr_oil = 2e-4, dkr_gas = -1e-4;  // [1/psi]
  const auto prepare = [&] {
    setup(1, 1, 1, 1);
    phase(1, 2, {0.4, 0.5, 0.5, 45.0, 0.6});
    phase(1, 3, {0.3, 0.05, 0.2, 20.0, 0.4});
    auto& B = BLOCKSTATE;
    B.dkr_dp(1, 2) = dkr_oil, B.dkr_dp(1, 3) = dkr_gas;
    for (int k = 1; k <= 4; ++k) B.VBAR(1, k) = 1.0 + 0.5 * k;  // ft3/lb-mole
    B.PRES(1) = 3000.0;
    axis_well(1, 3, 1, 1, 1, 1);
  };
  const auto solve_moves = [](double dP) {
    BLOCKSTATE.PRES(1) += dP;
    BLOCKSTATE.DPRES(1) = dP;
  };
  // The volume a unit molar mobility of each phase withdraws, and the well term's diagonal per unit
  // well factor without the answer (D) and the answer itself (dD) at 2000 psi of drawdown.
  const double v_oil = 0.3 * 1.5 + 0.2 * 2.0 + 0.5 * 2.5, v_gas = 0.9 * 1.5 + 0.08 * 2.0 + 0.02 * 2.5;
  const double D = v_oil * 0.5 * 0.4 / 0.5 + v_gas * 0.2 * 0.3 / 0.05;
  const double dD = 2000.0 * (v_oil * 0.5 * dkr_oil / 0.5 + v_gas * 0.2 * dkr_gas / 0.05);
  const bool taken[] = {false, false, true, true};
  const auto volume = [] {
    double v = 0.0;
    for (int k = 1; k <= 4; ++k) v -= BLOCKSTATE.VBAR(1, k) * WELLS.WCOMPF(1, 1, k);
    return v;
  };

  {
    SCOPED_TRACE("pressure producer: first order in DP about the rates of the moved kr");
    // With each kr moved along its answer, kr + dkr DP, the rates at the new pressure differ from the
    // linearised ones by J dkr DP^2 per phase: the gap quarters as DP halves.
    double gap[2] = {};
    for (int i = 0; i < 2; ++i) {
      const double dP = i == 0 ? 40.0 : 20.0;
      prepare();
      control(1, -2, 1000.0);
      stage(0);
      EXPECT_NEAR(pressure_producer_answer(1, 1, 1, taken, false, 1.0, D), dD, 1e-12 * std::abs(dD));
      EXPECT_EQ(WELLS.answer_share(1, 1), 1.0);
      solve_moves(dP);
      stage(1);
      std::vector<double> linear(3);
      for (int k = 1; k <= 3; ++k) linear[k - 1] = WELLS.WCOMPF(1, 1, k);
      prepare();
      BLOCKSTATE.RELPRM(1, 2) += dkr_oil * dP, BLOCKSTATE.RELPRM(1, 3) += dkr_gas * dP;
      BLOCKSTATE.dkr_dp(1, 2) = BLOCKSTATE.dkr_dp(1, 3) = 0.0;
      control(1, -2, 1000.0);
      stage(0);
      solve_moves(dP);
      stage(1);
      for (int k = 1; k <= 3; ++k) gap[i] = std::max(gap[i], std::abs(linear[k - 1] - WELLS.WCOMPF(1, 1, k)));
    }
    EXPECT_GT(gap[1], 0.0);
    EXPECT_NEAR(gap[0] / gap[1], 4.0, 1e-6);
  }
  {
    SCOPED_TRACE("pressure producer whose answer would turn its diagonal negative");
    // A falling answer of 3 D is taken as far as a diagonal of 0: the withdrawal then holds its
    // volume at the new pressure whatever DP.
    double withdrawn[2] = {};
    for (int i = 0; i < 2; ++i) {
      prepare();
      BLOCKSTATE.dkr_dp(1, 2) = -3.0 * D / (2000.0 * v_oil);
      BLOCKSTATE.dkr_dp(1, 3) = 0.0;
      control(1, -2, 1000.0);
      stage(0);
      EXPECT_NEAR(pressure_producer_answer(1, 1, 1, taken, false, 1.0, D), -D, 1e-12 * D);
      EXPECT_NEAR(WELLS.answer_share(1, 1), 1.0 / 3.0, 1e-15);
      solve_moves(i == 0 ? 0.0 : 30.0);
      stage(1);
      withdrawn[i] = volume();
    }
    EXPECT_GT(withdrawn[0], 0.0);
    EXPECT_NEAR(withdrawn[1], withdrawn[0], 1e-12 * withdrawn[0]);
  }
  {
    SCOPED_TRACE("molar-rate producer: its split answers the pressure, its rate stands");
    // The answer of each component rate against central differences of the split with the kr moved
    // along their answers; the well's rate of -100 lb-mole/day stays after the solve.
    const double h = 1e-3;
    std::vector<double> split[2];
    for (int i = 0; i < 2; ++i) {
      prepare();
      BLOCKSTATE.RELPRM(1, 2) += (i == 0 ? h : -h) * dkr_oil;
      BLOCKSTATE.RELPRM(1, 3) += (i == 0 ? h : -h) * dkr_gas;
      molar_producer(1, -100.0, 0.0);
      stage(0);
      for (int k = 1; k <= 3; ++k) split[i].push_back(WELLS.WCOMPF(1, 1, k));
    }
    prepare();
    molar_producer(1, -100.0, 0.0);
    stage(0);
    // The volume it withdraws rises with the pressure (its oil, of more volume per mole, takes a larger
    // share): the answer goes on the diagonal.
    std::vector<double> before(3);
    double G = 0.0;
    for (int k = 1; k <= 3; ++k) {
      before[k - 1] = WELLS.WCOMPF(1, 1, k);
      const double dq = (split[0][k - 1] - split[1][k - 1]) / (2.0 * h);
      EXPECT_NEAR(WELLS.dwcompf_dp(1, 1, k), dq, 1e-9 * std::abs(dq)) << k;
      G -= BLOCKSTATE.VBAR(1, k) * dq;
    }
    ASSERT_GT(G, 0.0);
    EXPECT_NEAR(rate_producer_answer(1, 1, 1, 1.0), G, 1e-8 * G);
    EXPECT_EQ(WELLS.answer_share(1, 1), 1.0);
    solve_moves(25.0);
    stage(1);
    EXPECT_NEAR(WELLS.QTW(1), -100.0, 1e-12);
    EXPECT_NEAR(test::component_sum(1, 1), -100.0, 1e-12);
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(WELLS.WCOMPF(1, 1, k), before[k - 1] + 25.0 * WELLS.dwcompf_dp(1, 1, k),
                  1e-12 * std::abs(before[k - 1]));
  }
  {
    SCOPED_TRACE("oil-rate producer: answers as a molar-rate producer of its rate, which stands");
    prepare();
    molar_producer(1, -100.0, 0.0);
    stage(0);
    const double QTW = WELLS.QTW(1);
    std::vector<double> molar(3), molar_answer(3);
    for (int k = 1; k <= 3; ++k)
      molar[k - 1] = WELLS.WCOMPF(1, 1, k), molar_answer[k - 1] = WELLS.dwcompf_dp(1, 1, k);
    const double G = rate_producer_answer(1, 1, 1, 1.0);
    // The oil target that takes the same hydrocarbon rate.
    prepare();
    oil_producer(1, -20.0, 0.0);
    stage(0);
    const double target = -20.0 * QTW / WELLS.QTW(1);
    prepare();
    oil_producer(1, target, 0.0);
    stage(0);
    ASSERT_NEAR(WELLS.QTW(1), QTW, 1e-10 * std::abs(QTW));
    std::vector<double> before(3), answer(3);
    for (int k = 1; k <= 3; ++k) {
      before[k - 1] = WELLS.WCOMPF(1, 1, k), answer[k - 1] = WELLS.dwcompf_dp(1, 1, k);
      EXPECT_NEAR(before[k - 1], molar[k - 1], 1e-10 * std::abs(QTW)) << k;
      EXPECT_NEAR(answer[k - 1], molar_answer[k - 1], 1e-10 * std::abs(molar_answer[k - 1])) << k;
    }
    EXPECT_NEAR(rate_producer_answer(1, 1, 1, 1.0), G, 1e-10 * std::abs(G));
    solve_moves(25.0);
    stage(1);
    EXPECT_NEAR(WELLS.QTW(1), QTW, 1e-12 * std::abs(QTW));
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(WELLS.WCOMPF(1, 1, k), before[k - 1] + 25.0 * answer[k - 1], 1e-12 * std::abs(QTW)) << k;
  }
}

TEST_F(Rates, RateProducersInAWaterBlockAnswerTheirBlockPressureByTheQuotientRule) {
  // Block 1 holds water (kr 0.5, 0.5 cp, 3.4 lb-mole/ft3), oil (kr 0.4, 0.5 cp, 0.5) and gas (kr 0.3,
  // 0.05 cp, 0.2), each kr answering the block pressure. One completion takes the whole rate q: a
  // molar-rate producer splits it by the molar mobilities lambda_p = kr xi / mu of every phase (g =
  // lambda_w + H), an oil-rate producer its hydrocarbon rate by the hydrocarbon ones (g = H) with the
  // water in proportion lambda_w / H. Each component rate is q f / g, so its answer is q (f' g - f g')
  // / g^2, the primes dkr_dp xi / mu.
  const double kr[] = {0.5, 0.4, 0.3}, mu[] = {0.5, 0.5, 0.05}, xi[] = {3.4, 0.5, 0.2};
  const double dkr[] = {1e-4, 2e-4, -1e-4};    // [1/psi]
  const double vbar[] = {0.5, 1.5, 3.0, 0.3};  // ft3/lb-mole
  double lambda[3], dlambda[3];
  for (int p = 0; p < 3; ++p) lambda[p] = kr[p] * xi[p] / mu[p], dlambda[p] = dkr[p] * xi[p] / mu[p];
  const double H = lambda[1] + lambda[2], dH = dlambda[1] + dlambda[2];
  const double DP = 30.0;  // the solve's change of the block pressure
  const auto prepare = [&] {
    setup(1, 1, 1, 1);
    phase(1, 1, {kr[0], mu[0], xi[0], 62.4, 0.3});
    phase(1, 2, {kr[1], mu[1], xi[1], 45.0, 0.4});
    phase(1, 3, {kr[2], mu[2], xi[2], 20.0, 0.3});
    for (int p = 1; p <= 3; ++p) BLOCKSTATE.dkr_dp(1, p) = dkr[p - 1];
    for (int k = 1; k <= 4; ++k) BLOCKSTATE.VBAR(1, k) = vbar[k - 1];
    axis_well(1, 3, 1, 1, 1, 1);
  };
  for (const bool molar : {true, false}) {
    SCOPED_TRACE(molar ? "molar-rate producer of -100 lb-mole/day" : "oil-rate producer of 20 STB/day");
    prepare();
    if (molar)
      molar_producer(1, -100.0, 0.0);
    else
      oil_producer(1, -20.0, 0.0);
    stage(0);
    const auto& W = WELLS;
    double q = 0.0;  // the rate the split shares out: the well's, or its hydrocarbon part
    for (int k = 1; k <= (molar ? 4 : 3); ++k) q += W.WCOMPF(1, 1, k);
    const double g = molar ? lambda[0] + H : H, dg = molar ? dlambda[0] + dH : dH;
    const auto answer = [&](double f, double df) { return q * (df * g - f * dg) / (g * g); };
    const double dwater = answer(lambda[0], dlambda[0]);
    EXPECT_NEAR(W.dwcompf_dp(1, 1, 4), dwater, 1e-12 * std::abs(dwater));
    for (int k = 1; k <= 3; ++k) {
      const double x = test::OIL_X[k - 1], y = test::GAS_Y[k - 1];
      const double dq = answer(lambda[1] * x + lambda[2] * y, dlambda[1] * x + dlambda[2] * y);
      EXPECT_NEAR(W.dwcompf_dp(1, 1, k), dq, 1e-12 * std::abs(dq)) << k;
    }
    // The volume withdrawn rises with the pressure, so the pressure equation takes the answer; after the
    // solve the rates follow it, an oil-rate producer's water rate at the surface and its water-oil ratio
    // with them.
    ASSERT_GT(rate_producer_answer(1, 1, 1, 1.0), 0.0);
    const double water = W.WCOMPF(1, 1, 4), water_stb = W.QWPH(1, 1);
    if (!molar) ASSERT_LT(water_stb, 0.0);
    BLOCKSTATE.PRES(1) += DP;
    BLOCKSTATE.DPRES(1) = DP;
    stage(1);
    const double moved = water + DP * dwater;
    EXPECT_NEAR(W.WCOMPF(1, 1, 4), moved, 1e-12 * std::abs(water));
    EXPECT_NEAR(W.QWCOMP(1, 4), moved, 1e-12 * std::abs(water));
    if (!molar) {
      EXPECT_NEAR(W.QWPH(1, 1), water_stb * moved / water, 1e-12 * std::abs(water_stb));
      EXPECT_NEAR(W.WORW(1), W.QWPH(1, 1) / W.QWPH(1, 2), 1e-12 * W.WORW(1));
    }
  }
}

#ifdef MRX_BOUNDS_CHECK
TEST_F(Rates, AnswerSharesAreReadOnlyAfterAnEquationFormedThem) {
  // A producer whose block's oil kr answers the pressure: the stage-1 rates follow the share of the
  // answer that the pressure equation took, so reading it with no equation since stage 0 is a fault of
  // the call order; with the share formed the stage runs.
  for (const int code : {-2, -1}) {
    SCOPED_TRACE(code == -2 ? "pressure producer" : "molar-rate producer");
    setup(1, 1, 1, 1);
    BLOCKSTATE.dkr_dp(1, 2) = 1e-4;
    for (int k = 1; k <= 4; ++k) BLOCKSTATE.VBAR(1, k) = 1.0;
    axis_well(1, 3, 1, 1, 1, 1);
    if (code == -2)
      control(1, -2, 2500.0);
    else
      molar_producer(1, -100.0, 0.0);
    stage(0);
    try {
      stage(1);
      ADD_FAILURE() << "no fault";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(
          e.what(),
          "WELLS.shares_formed = 0, valid 1..1: well 1 reads its answer shares with no pressure equation "
          "since stage 0");
    }
    stage(0);
    if (code == -2) {
      const bool taken[] = {false, false, true, false};
      pressure_producer_answer(1, 1, 1, taken, false, 1.0, 1.0);
    } else {
      rate_producer_answer(1, 1, 1, 1.0);
    }
    EXPECT_NO_THROW(stage(1));
  }
}
#endif

TEST_F(Rates, PressureWellsTakeOnlyThePhasesThatFlowTheirWay) {
  // Block of oil (kr 1, 1 cp) and water (kr 0.5, 0.5 cp) at 3000 psia after the solve, DP above its
  // pressure at the start of the step; the water pressure is 20 psi lower (PCAP -20). WI = 2. A phase
  // takes part only where the pressure equation of the step took it: as its record says (the new
  // pressure of the solve judged it), or, with none, where it flowed the well's way at the start of the
  // step.
  struct Case {
    const char* name;
    int code;
    double PWCL, water, oil;  // the completion pressure; expected volume or molar rates by phase
    double DP = 0.0;          // DPRES, the pressure change of the solve
    int oil_record = 0;       // the equation's record of the oil, WELLS.producer_phase
    bool answered = false;    // the well term took the oil's kr answer, 1e-3 per psi
  };
  const Case CASES[] = {
      // Injector at 2990: water (2980) takes 2 x 1 x 10 ft3/day; the oil (3000) would flow out.
      {"injector between the phase pressures", 2, 2990.0, 20.0, 0.0},
      {"injector below both phase pressures", 2, 2970.0, 0.0, 0.0},
      // The water stood at 3000 at the start of the step, above the completion pressure.
      {"injector whose water fell below it in the solve", 2, 2990.0, 0.0, 0.0, -20.0},
      // Producer at 2990: the oil gives 2 x 0.5 x 10 lb-mole/day; the water (2980) would flow in.
      {"producer between the phase pressures", -2, 2990.0, 0.0, -10.0},
      {"producer above both phase pressures", -2, 3010.0, 0.0, 0.0},
      // The oil stood at 2980 at the start of the step, below the completion pressure: nothing; at
      // 2990, at the completion pressure, it is taken.
      {"producer whose oil rose above it in the solve", -2, 2990.0, 0.0, 0.0, 20.0},
      {"producer at the oil pressure of the start of the step", -2, 2990.0, 0.0, -10.0, 10.0},
      // The solve took the block's oil above the completion pressure and the equation took it; a phase
      // that joins so flows with its kr as it stood (no drawdown at the start of the step for its
      // answer).
      {"producer whose oil the solve took above it", -2, 2990.0, 0.0, -10.0, 20.0, 1},
      {"producer whose oil joins with its kr answer", -2, 2990.0, 0.0, -10.0, 20.0, 1, true},
      {"producer whose oil the solve left out", -2, 2990.0, 0.0, 0.0, 0.0, -1},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(1, 1, 1, 1);
    phase(1, 1, WATER);
    BLOCKSTATE.PCAP(1, 1) = -20.0;
    BLOCKSTATE.DPRES(1) = c.DP;
    axis_well(1, 3, 1, 1, 1, 1);
    if (c.code == 2)
      water_injector(1, 1e9, c.PWCL, 0, 2);
    else
      control(1, -2, c.PWCL);
    WELLS.producer_phase(1, 1, 2) = c.oil_record;
    if (c.answered) {
      BLOCKSTATE.dkr_dp(1, 2) = 1e-3;
      WELLS.answer_share(1, 1) = 1.0;
      WELLS.shares_formed = 1;
    }
    stage(1);
    const auto& W = WELLS;
    if (c.code == 2) {
      EXPECT_NEAR(W.QVCLPH(1, 1, 1), c.water, 1e-12);
      EXPECT_EQ(W.QVCLPH(1, 1, 2), c.oil);
      EXPECT_NEAR(W.QWTOT(1), c.water, 1e-12);
      EXPECT_NEAR(W.QTW(1), 4.0 * c.water, 1e-12);
    } else {
      EXPECT_EQ(W.WCOMPF(1, 1, 4), c.water);
      EXPECT_NEAR(W.QWCL(1, 1), c.oil, 1e-12);
      EXPECT_NEAR(W.QTW(1), c.oil, 1e-12);
    }
  }
}

TEST_F(Rates, CompletionsThatCannotFlowTakeNoShareAndNeedTheirBlockPressure) {
  const auto& W = WELLS;
  for (int code : {1, -1, -4}) {
    for (bool both : {false, true}) {
      SCOPED_TRACE("code " + std::to_string(code) +
                   (both ? ", no completion can flow" : ", block 2 cannot flow"));
      setup(1, 1, 2, 1);
      BLOCKSTATE.PRES(2) = 3050.0;
      only_oil(2, {0.0, 1.0, 0.5, 45.0, 1.0});
      if (both) only_oil(1, {0.0, 1.0, 0.5, 45.0, 1.0});
      axis_well(1, 3, 1, 1, 1, 2);
      if (code == 1) water_injector(1, 100.0, 1e9);
      if (code == -1) molar_producer(1, -100.0, 0.0);
      if (code == -4) oil_producer(1, -20.0, 0.0);
      step();
      EXPECT_EQ(W.QWCL(1, 2), 0.0);
      EXPECT_EQ(W.PWCLEQ(1, 2), 3050.0);
      for (int k = 1; k <= 4; ++k) EXPECT_EQ(W.WCOMPF(1, 2, k), 0.0);
      if (both) {
        EXPECT_EQ(W.QTW(1), 0.0);
        EXPECT_EQ(W.QWCL(1, 1), 0.0);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(W.QWCOMP(1, k), 0.0);
        EXPECT_EQ(W.PWCLEQ(1, 1), 3000.0);
      } else {
        const double all = code == 1 ? 100.0 : code == -1 ? -100.0 : W.QTW(1);
        EXPECT_NEAR(W.QWCL(1, 1), all, 1e-12);
        EXPECT_NE(W.QWCL(1, 1), 0.0);
      }
      EXPECT_TRUE(std::isfinite(W.GORW(1)) && std::isfinite(W.WORW(1)) && std::isfinite(W.H2OFW(1)));
    }
  }
}

TEST_F(Rates, OilRateProducerWithoutTargetFlowsNoMore) {
  setup(1, 1, 1, 1);
  axis_well(1, 3, 1, 1, 1, 1);
  oil_producer(1, 0.0, 3500.0, 1);
  auto& W = WELLS;
  // Rates left from an earlier segment.
  W.QWCL(1, 1) = W.WCOMPF(1, 1, 1) = W.WCOMPF(1, 1, 4) = W.QWCOMP(1, 1) = W.QTW(1) = -9.0;
  stage(0);
  EXPECT_EQ(W.QWCL(1, 1), 0.0);
  EXPECT_EQ(W.WCOMPF(1, 1, 1), 0.0);
  EXPECT_EQ(W.WCOMPF(1, 1, 4), 0.0);
  EXPECT_EQ(W.QWCOMP(1, 1), 0.0);
  EXPECT_EQ(W.QTW(1), 0.0);
  EXPECT_EQ(W.IWTYPE(1), -4);  // its needed pressures are not looked at
  W.GORLIM = 1.0;
  stage(1);
  EXPECT_EQ(W.IWTYPE(1), 0);  // no oil under an active limit
}

TEST_F(Rates, WellboreHeadsRunDownFromTheFirstCompletion) {
  // Layers of 10, 20 and 30 ft; the injected fluid and the water of the producers' blocks weigh 62.4
  // lbm/ft3: the head from layer 1 to 2 is 62.4 x 30 / 288 = 6.5 psi, to layer 3 62.4 x 80 / 288.
  enum Block2 { Water, Mixed, Immobile };
  struct Case {
    const char* name;
    int code;
    bool henrates;
    std::vector<std::array<int, 3>> cells;  // a completion list, or empty for a well down z
    int first;
    Block2 block2;
    std::vector<double> expect;  // PWCL of the completions
  };
  const double F = 1.0 / 288.0, FS = sp(0.0034722222);
  // Block 2 of water (lambda 1, 62.4) and oil (lambda 0.5, 45): 56.6 lbm/ft3 entering; without a
  // mobile phase 0.6 water and 0.4 oil: 55.44 lbm/ft3.
  const double rm = (62.4 + 22.5) / 1.5, ri = 0.6 * 62.4 + 0.4 * 45.0;
  const Case CASES[] = {
      {"pressure injector down z",
       2,
       false,
       {},
       1,
       Water,
       {3000.0, 3000.0 + 1872.0 * F, 3000.0 + 4992.0 * F}},
      {"pressure injector down z, HENRATES",
       2,
       true,
       {},
       1,
       Water,
       {3000.0, 3000.0 + 1872.0 * FS, 3000.0 + 4992.0 * FS}},
      {"pressure producer down z",
       -2,
       false,
       {},
       1,
       Water,
       {3000.0, 3000.0 + 1872.0 * F, 3000.0 + 4992.0 * F}},
      {"pressure producer down z, HENRATES",
       -2,
       true,
       {},
       1,
       Water,
       {3000.0, 3000.0 + 1872.0 * FS, 3000.0 + 4992.0 * FS}},
      {"pressure producer over water and oil",
       -2,
       false,
       {},
       1,
       Mixed,
       {3000.0, 3000.0 + (rm * 20.0 + 624.0) * F, 3000.0 + (rm * 20.0 + 624.0 + 1872.0 + rm * 20.0) * F}},
      {"pressure producer over a block that cannot flow",
       -2,
       false,
       {},
       1,
       Immobile,
       {3000.0, 3000.0 + (ri * 20.0 + 624.0) * F, 3000.0 + (ri * 20.0 + 624.0 + 1872.0 + ri * 20.0) * F}},
      {"one completion", -2, false, {}, 3, Water, {3000.0}},
      {"listed producer down two layers",
       -2,
       false,
       {{1, 1, 1}, {1, 1, 3}},
       1,
       Water,
       {3000.0, 3000.0 + 2496.0 * F}},
      {"listed producer up two layers", -2, false, {{1, 1, 3}, {1, 1, 1}}, 1, Water, {3000.0, 3000.0}},
      {"listed injector up two layers",
       2,
       false,
       {{1, 1, 3}, {1, 1, 1}},
       1,
       Water,
       {3000.0, 3000.0 - 2496.0 * F}},
      {"listed injector up two layers, HENRATES",
       2,
       true,
       {{1, 1, 3}, {1, 1, 1}},
       1,
       Water,
       {3000.0, 3000.0}},
      {"listed injector within a layer", 2, false, {{1, 1, 2}, {1, 1, 2}}, 1, Water, {3000.0, 3000.0}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(1, 1, 3, 1);
    GRID.DZ(2) = 20.0;
    GRID.DZ(3) = 30.0;
    for (int n = 1; n <= 3; ++n) {
      only_oil(n, {0.0, 1.0, 0.5, 45.0, 0.0});
      phase(n, 1, {0.5, 0.5, 3.4, 62.4, 1.0});
    }
    if (c.block2 == Mixed) phase(2, 2, {0.5, 1.0, 0.5, 45.0, 0.5});
    if (c.block2 == Immobile) {
      phase(2, 1, {0.0, 0.5, 3.4, 62.4, 0.6});
      phase(2, 2, {0.0, 1.0, 0.5, 45.0, 0.4});
    }
    if (c.cells.empty())
      axis_well(1, 3, 1, 1, c.first, 3);
    else
      listed_well(1, c.cells);
    auto& W = WELLS;
    if (c.code == 2)
      water_injector(1, 0.0, 3000.0, 0, 2);
    else
      control(1, -2, 3000.0);
    for (int l = 1; l < c.first; ++l) W.PWCL(1, l) = 1234.0;
    stage(0, c.henrates);
    for (std::size_t i = 0; i < c.expect.size(); ++i) {
      const int l = c.first + int(i);
      EXPECT_NEAR(W.PWCL(1, l), c.expect[i], 1e-9) << "completion " << l;
      EXPECT_EQ(W.PWCLEQ(1, l), W.PWCL(1, l));
    }
    for (int l = 1; l < c.first; ++l) EXPECT_EQ(W.PWCL(1, l), 1234.0);
  }
}

TEST_F(Rates, AllWellsShutEndsTheRunOnlyWhenTheSegmentsProducersAreShut) {
  struct Case {
    const char* name;
    double GORLIM, WORLIM;
    std::vector<int> types, types0;  // IWTYPE and IWTYPE0 of the wells
    bool henrates;
    int expect;
  };
  const Case CASES[] = {
      {"limits off, every producer shut", 0.0, 0.0, {0, 0}, {-1, -2}, false, 0},
      {"GOR limit, every producer shut", 0.5, 0.0, {0, 1}, {-1, 1}, false, 1},
      {"WOR limit, every producer shut, HENRATES", 0.0, 2.0, {0, 0}, {-4, -2}, true, 1},
      {"GOR limit, a producer still open", 0.5, 0.0, {0, -2}, {-1, -2}, false, 0},
      {"GOR limit, injectors only", 0.5, 0.0, {1, 2}, {1, 2}, false, 0},
      {"GOR limit, no wells", 0.5, 0.0, {}, {}, false, 0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(1, 1, 1, 2);
    auto& W = WELLS;
    W.NW = int(c.types.size());
    W.GORLIM = c.GORLIM;
    W.WORLIM = c.WORLIM;
    for (int w = 1; w <= W.NW; ++w) {
      axis_well(w, 3, 1, 1, 1, 1);
      if (c.types[w - 1] > 0) water_injector(w, 10.0, 1e9, 0, c.types[w - 1]);
      if (c.types[w - 1] < 0) control(w, c.types[w - 1], 2000.0);
      W.IWTYPE(w) = c.types[w - 1];
      W.IWTYPE0(w) = c.types0[w - 1];
    }
    open_unit(2, "TEST.ECH", Status::Replace);
    testing::internal::CaptureStdout();
    const int shut = stage(0, c.henrates);
    flush_all_units();
    const std::string console = testing::internal::GetCapturedStdout();
    close_unit(2);
    EXPECT_EQ(shut, c.expect);
    const std::string name = c.henrates ? "HENRATES" : "RATES";
    const std::vector<std::string> message = {
        "", " ***** MESSAGE *****",
        " STOP AT SUBROUTINE " + name + " BECAUSE ALL WELLS REACH WOR AND/OR GOR LIMITS"};
    if (c.expect == 1) {
      EXPECT_EQ(console, "\n ***** MESSAGE *****\n STOP AT SUBROUTINE " + name +
                             " BECAUSE ALL WELLS REACH WOR AND/OR GOR LIMITS\n");
      EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), message);
    } else {
      EXPECT_EQ(console, "");
      EXPECT_TRUE(test::read_lines(dir / "TEST.ECH").empty());
    }
    EXPECT_EQ(W.IWCUR, W.NW + 1);
  }
}

TEST_F(Rates, WellsWithoutCompletionsKeepTheirValues) {
  setup(1, 1, 2, 2);
  auto& W = WELLS;
  axis_well(1, 3, 1, 1, 2, 1);  // LZLAST below LZFIRST
  axis_well(2, 3, 0, 1, 1, 2);  // LX = 0
  molar_producer(1, -10.0, 0.0, 1);
  molar_producer(2, -10.0, 0.0, 1);
  for (int w = 1; w <= 2; ++w) {
    W.QWCL(w, 1) = W.QWCL(w, 2) = W.WCOMPF(w, 1, 1) = W.QWCOMP(w, 1) = W.PWCLEQ(w, 1) = W.QWPH(w, 2) = -3.0;
    W.GORW(w) = 7.0;
  }
  step();
  for (int w = 1; w <= 2; ++w) {
    SCOPED_TRACE("well " + std::to_string(w));
    for (double v :
         {W.QWCL(w, 1), W.QWCL(w, 2), W.WCOMPF(w, 1, 1), W.QWCOMP(w, 1), W.PWCLEQ(w, 1), W.QWPH(w, 2)})
      EXPECT_EQ(v, -3.0);
    EXPECT_EQ(W.GORW(w), 7.0);
    EXPECT_EQ(W.IWTYPE(w), -1);
  }
}

TEST_F(Rates, PressureInjectorSetsTheRateOfEveryWaterTracer) {
  for (bool henrates : {false, true}) {
    SCOPED_TRACE(henrates ? "HENRATES" : "RATES");
    setup(1, 1, 1, 1);
    axis_well(1, 3, 1, 1, 1, 1);
    water_injector(1, 1e9, 3100.0, 0, 2);
    auto& T = TRACERS;
    T.IFLAGT = 1;
    T.NCTR = 3;
    T.NCOMPT = 1;  // the segment's last injector record gave one tracer
    const int types[] = {1, 1, 3}, units[] = {1, 3, 2};
    for (int t = 1; t <= 3; ++t) {
      T.ITYPET(t) = types[t - 1];
      T.IUNIT(t) = units[t - 1];
      T.TRINJC(1, t) = 10.0 * t;
      T.TRWELL(1, t) = -1.0;
    }
    stage(1, henrates);
    // 200 ft3/day of water at 4 lb-mole/ft3; standard water density 3.467 lb-mole/ft3 at PW = PSTD.
    const double qw = 800.0;
    EXPECT_NEAR(WELLS.QWCOMP(1, 4), qw, 1e-9);
    EXPECT_NEAR(T.TRWELL(1, 1), 18.0 * qw * 10.0 / 1e6, 1e-12);
    const double litres = 1000.0 * qw * sp(28.316847) * 20.0 / test::WATER_DENSITY;
    EXPECT_NEAR(T.TRWELL(1, 2), litres, 1e-12 * litres);
    EXPECT_EQ(T.TRWELL(1, 3), -1.0);  // a gas tracer keeps its rate
  }
}

TEST_F(Rates, VariableWidthGridsScaleThePressureWellRates) {
  // With INUG = 1 the completion's well factor gains ANG DXB / (2 DYB ln(DXB / (2 RW) + 1)): here
  // 0.5 x 100 / (2 x 100 x ln 201). Producers take it on every grid type, injectors on 12 and 23.
  const double f = 0.5 * 100.0 / (2.0 * 100.0 * std::log(201.0));
  struct Case {
    const char* name;
    int code, IGEOM;
    double factor;
  };
  const Case CASES[] = {{"producer, grid 12", -2, 12, f},
                        {"producer, grid 31", -2, 31, f},
                        {"injector, grid 12", 2, 12, f},
                        {"injector, grid 31", 2, 31, 1.0}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    double rate[2];
    for (int INUG = 0; INUG <= 1; ++INUG) {
      setup(1, 1, 1, 1);
      GRID.IGEOM = c.IGEOM;
      GRID.INUG = INUG;
      WELLS.ANG(1) = 0.5;
      WELLS.RW(1) = 0.25;
      axis_well(1, 3, 1, 1, 1, 1);
      if (c.code == 2)
        water_injector(1, 1e9, 3100.0, 0, 2);
      else
        control(1, -2, 2900.0);
      stage(1);
      rate[INUG] = WELLS.QTW(1);
    }
    EXPECT_NEAR(rate[1], c.factor * rate[0], 1e-12 * std::abs(rate[0]));
  }
}

TEST_F(Rates, CornerPointListedCompletionsAreNumberedAsItsCells) {
  // Cells of the corner-point grid run x fastest: (2,1,1) is cell 2 and (2,1,2) cell 6 of a 2 x 2 x 2
  // lattice. The head uses the cell lengths along k, 12 and 24 ft: 45 x 36 / 288 psi of oil.
  for (bool henrates : {false, true}) {
    SCOPED_TRACE(henrates ? "HENRATES" : "RATES");
    setup(2, 2, 2, 1);
    GRID.IGEOM = 50;
    set_cp_lattice_counts(2, 2, 2);
    CPGRID.CPLZ.allocate(8);
    CPGRID.CPLZ(2) = 12.0;
    CPGRID.CPLZ(6) = 24.0;
    listed_well(1, {{2, 1, 1}, {2, 1, 2}});
    control(1, -2, 3000.0);
    stage(0, henrates);
    const auto& W = WELLS;
    EXPECT_EQ(W.IWCBLK(1, 1), 2);
    EXPECT_EQ(W.IWCBLK(2, 1), 6);
    EXPECT_NEAR(W.PWCL(1, 2), 3000.0 + 1620.0 * (henrates ? sp(0.0034722222) : 1.0 / 288.0), 1e-9);
  }
}

TEST_F(Rates, CornerPointHeadsDownKFollowTheCellCentreDepths) {
  // A column of three cells whose centres lie at 1000, 1012 and 1040 ft while their lengths along k
  // are 10, 20 and 30 ft (layers thinning and a slanted pillar): the head between centres is the
  // depth difference, 12 and 28 ft, not the half-sums of the lengths, 15 and 25 ft. Water weighs
  // 62.4 lbm/ft3; a water-oil block 2 lets in rm (the mean of the two entering densities over the
  // depth difference, divided by 144).
  const double rm = (62.4 + 22.5) / 1.5;
  struct Case {
    const char* name;
    int code;
    bool mixed;
    double p2, p3;  // PWCL of completions 2 and 3
  };
  const double F = 1.0 / 288.0;
  const Case CASES[] = {
      {"pressure injector", 2, false, 3000.0 + 62.4 * 24.0 * F, 3000.0 + 62.4 * 80.0 * F},
      {"pressure producer", -2, false, 3000.0 + 62.4 * 24.0 * F, 3000.0 + 62.4 * 80.0 * F},
      {"pressure producer over water and oil", -2, true, 3000.0 + (62.4 + rm) * 12.0 * F,
       3000.0 + (62.4 + rm) * 40.0 * F},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(1, 1, 3, 1);
    GRID.IGEOM = 50;
    set_cp_lattice_counts(1, 1, 3);
    CPGRID.CPLZ.allocate(3);
    CPGRID.CPDEPTH.allocate(3);
    const double depth[] = {1000.0, 1012.0, 1040.0}, length[] = {10.0, 20.0, 30.0};
    for (int n = 1; n <= 3; ++n) {
      CPGRID.CPDEPTH(n) = depth[n - 1], CPGRID.CPLZ(n) = length[n - 1];
      only_oil(n, {0.0, 1.0, 0.5, 45.0, 0.0});
      phase(n, 1, {0.5, 0.5, 3.4, 62.4, 1.0});
    }
    if (c.mixed) phase(2, 2, {0.5, 1.0, 0.5, 45.0, 0.5});
    axis_well(1, 3, 1, 1, 1, 3);
    // The well-index set-up numbers a corner-point axis well's cells; here the column's own.
    for (int l = 1; l <= 3; ++l) WELLS.IWCBLK(l, 1) = l;
    if (c.code == 2)
      water_injector(1, 0.0, 3000.0, 0, 2);
    else
      control(1, -2, 3000.0);
    stage(0, false);
    EXPECT_NEAR(WELLS.PWCL(1, 2), c.p2, 1e-9);
    EXPECT_NEAR(WELLS.PWCL(1, 3), c.p3, 1e-9);
    EXPECT_EQ(WELLS.PWCLEQ(1, 3), WELLS.PWCL(1, 3));
  }
}

}  // namespace
}  // namespace mrx
