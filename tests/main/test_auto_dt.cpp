// The automatic step-size limits on a small grid and the TEST.DET line; porosity and pore volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/porvol.hpp"
#include "main/main.hpp"
#include "runs/buckley_leverett.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

struct AutoDt : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    test::fresh_process();
    // Two blocks, three phases, two hydrocarbon components and water, one tracer slot.
    GRID.NB = 2;
    COMPONENTS.NP = 3;
    COMPONENTS.NC = 2;
    COMPONENTS.NC1 = 3;
    auto& B = BLOCKSTATE;
    B.DSAT.allocate(2, 3);
    B.DPRES.allocate(2);
    B.PRES.allocate(2);
    B.VT.allocate(2);
    B.PV.allocate(2);
    B.TNK.allocate(2, 3);
    B.DTNK.allocate(2, 3);
    B.BWORK1.allocate(2);
    B.BWORK2.allocate(2);
    B.BWORK3.allocate(2);
    B.BWORK4.allocate(2);
    B.vol_out.allocate(2);
    B.SAT.allocate(2, 3);
    B.RELPRM.allocate(2, 3);
    B.VISCPH.allocate(2, 3);
    RELPERM.RPEXP.allocate(2, 3, 2);
    RELPERM.SRESID.allocate(2, 3, 2);
    TRACERS.TRTOT.allocate(2, 1);
    TRACERS.DTRTOT.allocate(2, 1);
    for (int i = 1; i <= 2; ++i) {
      B.PRES(i) = 1000.0;
      B.PV(i) = 100.0;
      B.VT(i) = 100.0;
    }
    auto& RC = RUNCONTROL;
    RC.DT = 2.0;
    RC.DTMAX = 50.0;
    RC.DTMIN = 0.01;
    RC.DSLIM = 0.1;
    RC.DPLIM = 0.05;
    RC.DVLIM = 0.02;
    RC.DMFACT = 0.25;
    open_unit(20, "TEST.DET");
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(AutoDt, QuietStepProposesDTMAX) {
  // Changes below every threshold: a saturation change under 1e-4 (single precision), a relative
  // pressure change under 1e-4, a volume error under 1e-10, amounts or rates at 1e-10 and below.
  auto& B = BLOCKSTATE;
  B.DSAT(1, 2) = 9.9e-5;
  B.DPRES(2) = 0.099;
  B.VT(1) = 100.0 + 5e-9;
  B.TNK(1, 1) = 1e-10;
  B.DTNK(1, 1) = -5.0;
  // An amount the floor holds at 1e-10, a little above it by the rounding of TNK + DT DTNK, with the
  // floor's rate (the whole amount of the last step): not moles of its own.
  B.TNK(2, 1) = 1.0000178e-10;
  B.DTNK(2, 1) = -10921.8;
  B.TNK(2, 2) = 10.0;
  B.DTNK(2, 2) = 1e-10;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 50.0);
}

TEST_F(AutoDt, EachCriterionLimitsTheStep) {
  struct Case {
    const char* name;
    void (*set)();
    double expect;
  };
  const Case cases[] = {
      // DT DSLIM / DSMAX = 2 x 0.1 / 0.05
      {"saturation", [] { BLOCKSTATE.DSAT(2, 3) = -0.05; }, 4.0},
      // the threshold is 1e-4 in single precision (9.9999997e-5): a change just under 1e-4 limits
      {"saturation just under 1e-4",
       [] { BLOCKSTATE.DSAT(1, 1) = 9.9999999e-5, RUNCONTROL.DSLIM = 9.9999999e-5; }, 2.0},
      // DT DPLIM / (DPRES / PRES) = 2 x 0.05 / 0.01
      {"pressure", [] { BLOCKSTATE.DPRES(1) = -10.0; }, 10.0},
      // DT DVLIM / |VT - PV| / PV = 2 x 0.02 / 0.01
      {"volume balance", [] { BLOCKSTATE.VT(2) = 99.0; }, 4.0},
      // DMFACT TNK / |DTNK| = 0.25 x 5 / 10, water column included
      {"component moles", [] { BLOCKSTATE.TNK(1, 3) = 5.0, BLOCKSTATE.DTNK(1, 3) = -10.0; }, 0.125},
      // never below DTMIN
      {"floor DTMIN", [] { BLOCKSTATE.TNK(1, 1) = 1e-3, BLOCKSTATE.DTNK(1, 1) = 100.0; }, 0.01},
      // DTMIN above DTMAX
      {"DTMIN above DTMAX", [] { RUNCONTROL.DTMIN = 60.0; }, 60.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.set();
    AUTO_DT();
    EXPECT_DOUBLE_EQ(RUNCONTROL.DTSUGG, c.expect);
  }
}

// The stability limit of the explicit step: stable_bound / (vol_out F' / PV) with F' the slope of the
// water fractional flow, against an independent central difference of the closed-form Corey fractional
// flow of runs/buckley_leverett.hpp (Swc = Sor = 0.2, kr end points 0.3 and 0.9, exponents 2, water
// 0.5 cp, oil 2 cp): block 1 passes 10 ft3/day of its 100 ft3 pore volume.
TEST_F(AutoDt, StabilityLimitFollowsTheSlopeOfTheFractionalFlow) {
  using test::SWC;
  using test::SOR;
  struct Case {
    const char* name;
    double sw, bound;
  };
  const Case cases[] = {{"middle of the mobile range", 0.5, 1.0},
                        {"near the shock", 0.45, 1.0},
                        {"high water saturation", 0.75, 1.0},
                        {"bound of one half", 0.5, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& B = BLOCKSTATE;
    auto& R = RELPERM;
    const double sn = (c.sw - SWC) / (1.0 - SWC - SOR);
    B.SAT(1, 1) = c.sw;
    B.SAT(1, 2) = 1.0 - c.sw;
    B.RELPRM(1, 1) = test::KRW0 * sn * sn;
    B.RELPRM(1, 2) = test::KRO0 * (1.0 - sn) * (1.0 - sn);
    B.VISCPH(1, 1) = test::MUW;
    B.VISCPH(1, 2) = test::MUO;
    B.VISCPH(1, 3) = 0.02;
    R.RPEXP(1, 1, 1) = R.RPEXP(1, 2, 1) = 2.0;
    R.SRESID(1, 1, 1) = SWC;
    R.SRESID(1, 2, 1) = SOR;
    B.vol_out(1) = 10.0;
    RUNCONTROL.stable_bound = c.bound;
    const double expect = c.bound * 100.0 / (10.0 * test::dfw(c.sw));
    EXPECT_NEAR(stable_step(), expect, 1e-6 * expect);
    AUTO_DT();
    EXPECT_NEAR(RUNCONTROL.DTSUGG, std::min(50.0, expect), 1e-6 * expect);
  }
  // Nothing flows: no limit.
  SetUp();
  EXPECT_GE(stable_step(), 1e30);
}

TEST_F(AutoDt, BlocksWithoutPressureOrPoreVolumeAreSkipped) {
  auto& B = BLOCKSTATE;
  B.PRES(1) = 0.0;
  B.DPRES(1) = 5.0;
  B.PV(2) = 0.0;
  B.VT(2) = 3.0;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 50.0);
  EXPECT_TRUE(std::isfinite(RUNCONTROL.DTSUGG));
}

TEST_F(AutoDt, TracersJoinOnlyWithTheTracerOption) {
  TRACERS.NCTR = 1;
  TRACERS.TRTOT(2, 1) = 2.0;
  TRACERS.DTRTOT(2, 1) = 4.0;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 50.0);
  TRACERS.IFLAGT = 1;
  AUTO_DT();
  EXPECT_DOUBLE_EQ(RUNCONTROL.DTSUGG, 0.25 * 2.0 / 4.0);
  // Another option value: the tracer limit is not formed and enters the minimum as 0.
  TRACERS.IFLAGT = 2;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 0.01);
}

TEST_F(AutoDt, DetailLineHasSevenOrEightFields) {
  auto& RC = RUNCONTROL;
  RC.TIME = 2.0;
  RC.PVINJ = 0.5;
  RC.DTMIN = 1e-4;
  BLOCKSTATE.DSAT(1, 1) = 0.16;     // DTSAT 1.25
  BLOCKSTATE.DPRES(2) = 25.0;       // DTPRES 4
  BLOCKSTATE.VT(1) = 100.0 + 4e-9;  // relative error 4e-11, below 1e-10: DTVOL = DTMAX
  BLOCKSTATE.TNK(2, 1) = 4.0e-3;
  BLOCKSTATE.DTNK(2, 1) = 1.0;  // DTMOLE 1e-3
  AUTO_DT();
  TRACERS.IFLAGT = 1;
  TRACERS.NCTR = 1;
  TRACERS.TRTOT(1, 1) = 49.382712;
  TRACERS.DTRTOT(1, 1) = 1.0;  // DTMOLT 12.345678
  AUTO_DT();
  flush_all_units();
  const auto lines = test::read_lines(dir / "TEST.DET");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "   0.2000E+01   0.5000E+00   0.1000E-02   0.1250E+01   0.4000E+01   0.5000E+02   0.1000E-02");
  EXPECT_EQ(lines[1],
            "   0.2000E+01   0.5000E+00   0.1000E-02   0.1250E+01   0.4000E+01   0.5000E+02   0.1000E-02"
            "   0.1235E+02");
}

struct PoreVolume : ::testing::Test {
  void SetUp() override {
    test::fresh_process();
    GRID.NB = 2;
    GRID.PF = 1000.0;
    GRID.POR.allocate(2);
    GRID.CF.allocate(2);
    GRID.VB.allocate(2);
    BLOCKSTATE.PRES.allocate(2);
    BLOCKSTATE.DPRES.allocate(2);
    BLOCKSTATE.PORP.allocate(2);
    BLOCKSTATE.PV.allocate(2);
    for (int i = 1; i <= 2; ++i) {
      GRID.POR(i) = 0.2;
      GRID.VB(i) = 1000.0;
      BLOCKSTATE.PORP(i) = 0.25;
      BLOCKSTATE.PV(i) = -1.0;
    }
    GRID.CF(1) = 1e-5;  // block 2 incompressible
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(PoreVolume, LinearLawWithAndWithoutCompressibility) {
  BLOCKSTATE.PRES(1) = 3000.0;
  BLOCKSTATE.PRES(2) = 3000.0;
  PORVOL_UPDATE();
  // (1e-5 x 2000 + 1) x 0.2 = 0.204
  EXPECT_DOUBLE_EQ(BLOCKSTATE.PORP(1), 0.204);
  EXPECT_DOUBLE_EQ(BLOCKSTATE.PV(1), 204.0);
  // CF = 0: both kept as they were.
  EXPECT_EQ(BLOCKSTATE.PORP(2), 0.25);
  EXPECT_EQ(BLOCKSTATE.PV(2), -1.0);
}

TEST_F(PoreVolume, IncrementsReproduceTheLinearLaw) {
  // From PORP at P0 = 1500 (0.2 x (1 + 1e-5 x 500) = 0.201), two steps of +700 and -200 psi reach
  // the law's value at 2000 psi: 0.2 x (1 + 1e-5 x 1000) = 0.202.
  BLOCKSTATE.PORP(1) = 0.201;
  for (double dp : {700.0, -200.0}) {
    BLOCKSTATE.DPRES(1) = dp;
    BLOCKSTATE.DPRES(2) = dp;
    PORVOL_INCR();
  }
  EXPECT_NEAR(BLOCKSTATE.PORP(1), 0.202, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.PV(1), 202.0, 1e-12);
  // CF = 0: porosity kept, pore volume recomputed from it.
  EXPECT_EQ(BLOCKSTATE.PORP(2), 0.25);
  EXPECT_EQ(BLOCKSTATE.PV(2), 250.0);
}

TEST_F(PoreVolume, NoBlocksNothingChanges) {
  GRID.NB = 0;
  PORVOL_UPDATE();
  PORVOL_INCR();
  EXPECT_EQ(BLOCKSTATE.PV(1), -1.0);
  EXPECT_EQ(BLOCKSTATE.PORP(1), 0.25);
}

}  // namespace
}  // namespace mrx
