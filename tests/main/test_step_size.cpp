// Step size and clock: the automatic proposal, its growth limit and floor, the print-time cuts, the
// segment end, the cumulative-injection cut, the halving; the flash-method switch; the end tests of a
// segment and the continuation rule; the print cursors of a restart.
#include <gtest/gtest.h>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// STB per lb-mole of water as the system holds it (0.0513721 in single precision).
constexpr double STB_PER_LBMOLE = 0.05137210339307785;

struct StepSize : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  MainLocalState L;

  void SetUp() override {
    test::fresh_process();
    // One injector, two hydrocarbon components and water; no blocks, so AUTO_DT proposes DTMAX.
    COMPONENTS.NC = 2;
    COMPONENTS.NC1 = 3;
    WELLS.NW = 1;
    WELLS.IWTYPE0.allocate(1);
    WELLS.QWCOMP.allocate(1, 3);
    BALANCE.CUMINJ.allocate(3);
    auto& O = OUTPUTCTL;
    O.TPR.allocate(3);
    O.TPF.allocate(3);
    O.TCT.allocate(3);
    O.NXTPR = O.NXTPF = O.NXTCT = 1;
    auto& RC = RUNCONTROL;
    RC.MDT = 1;
    RC.TM = 100.0;
    RC.DTMIN = 0.1;
    L.NEWSEG = false;
  }
  void TearDown() override { test::fresh_process(); }

  /// A step from TIME = t0 after a step of dt_old, with the automatic proposal dtsugg.
  void step(double t0, double dt_old, double dtsugg) {
    RUNCONTROL.TIME = t0;
    RUNCONTROL.DT = dt_old;
    RUNCONTROL.DTMAX = dtsugg;
    ASSERT_TRUE(step_size_and_clock(L));
  }
};

TEST_F(StepSize, ProposalGrowthFloorAndPrintTimeCuts) {
  // The print time that the candidate step just reaches: T - 1e-10 == 2 exactly.
  const double T_EDGE = 2.0 + 1e-10;
  ASSERT_EQ(T_EDGE - 1e-10, 2.0);
  struct Case {
    const char* name;
    int mdt;
    bool newseg;
    double dt_old, dtsugg, tpr, tpf, tct;  // print times 0 = no row
    double expect_dt;
  };
  const Case cases[] = {
      {"growth limited to twice the last step", 1, false, 1.0, 5.0, 0, 0, 0, 2.0},
      {"DTMIN 0.1 above DTMAX 0.01: the step keeps to DTMAX", 1, false, 1.0, 0.01, 0, 0, 0, 0.01},
      {"automatic proposal taken", 1, false, 1.0, 1.5, 0, 0, 0, 1.5},
      {"cut to the TABLE time", 1, false, 1.0, 5.0, 0.5, 0, 0, 0.5},
      {"cut to the PROFILE time", 1, false, 1.0, 5.0, 0, 0.75, 0, 0.75},
      {"cut to the CONTOUR time", 1, false, 1.0, 5.0, 0, 0, 1.25, 1.25},
      {"TABLE then CONTOUR: the earlier wins", 1, false, 1.0, 5.0, 1.5, 0, 0.5, 0.5},
      {"TABLE time reached exactly: cut (>=)", 1, false, 1.0, 2.0, T_EDGE, 0, 0, T_EDGE},
      {"PROFILE time reached exactly: cut (>=)", 1, false, 1.0, 2.0, 0, T_EDGE, 0, T_EDGE},
      {"CONTOUR time reached exactly: no cut (>)", 1, false, 1.0, 2.0, 0, 0, T_EDGE, 2.0},
      {"end short of a print time within single precision: stretched", 1, false, 1.0, 1.0 - 1e-8, 1.0, 0, 0,
       1.0},
      {"first step of a segment: the segment's DT, no cut", 1, true, 3.0, 5.0, 0.5, 0.5, 0.5, 3.0},
      {"MDT not 1: DT unchanged, no cut", 0, false, 3.0, 5.0, 0.5, 0.5, 0.5, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& O = OUTPUTCTL;
    O.NPR = c.tpr > 0 ? 1 : 0;
    O.NPF = c.tpf > 0 ? 1 : 0;
    O.NCT = c.tct > 0 ? 1 : 0;
    O.TPR(1) = c.tpr;
    O.TPF(1) = c.tpf;
    O.TCT(1) = c.tct;
    RUNCONTROL.MDT = c.mdt;
    L.NEWSEG = c.newseg;
    step(0.0, c.dt_old, c.dtsugg);
    EXPECT_EQ(RUNCONTROL.DT, c.expect_dt);
    EXPECT_EQ(RUNCONTROL.TIME, c.expect_dt);
  }
}

TEST_F(StepSize, LastStepOfASegmentEndsExactlyOnTM) {
  RUNCONTROL.TM = 10.0;
  step(9.25, 1.0, 2.0);
  EXPECT_EQ(RUNCONTROL.DT, 0.75);
  EXPECT_EQ(RUNCONTROL.TIME, 10.0);
  EXPECT_FALSE(step_again(L));
}

TEST_F(StepSize, PrintRowAlreadyPassedDoesNotShortenTheStep) {
  // Two TABLE rows passed by one long first step: the second is printed at the end of the next step,
  // which keeps its size instead of being cut back to the passed row.
  auto& O = OUTPUTCTL;
  O.NPR = 2;
  O.TPR(1) = 1.0;
  O.TPR(2) = 2.0;
  O.NXTPR = 2;
  step(3.0, 1.0, 5.0);
  EXPECT_EQ(RUNCONTROL.DT, 2.0);
  EXPECT_EQ(RUNCONTROL.TIME, 5.0);
}

TEST_F(StepSize, PoreVolumeModeAdvancesByTheProposalOnly) {
  auto& O = OUTPUTCTL;
  O.IPV = 1;
  O.NPR = 1;
  O.TPR(1) = 0.5;
  RUNCONTROL.TM = 1.0;  // pore volumes: no cut to TM either
  step(4.0, 1.0, 5.0);
  EXPECT_EQ(RUNCONTROL.DT, 2.0);
  EXPECT_EQ(RUNCONTROL.TIME, 6.0);
}

TEST_F(StepSize, HydrocarbonInjectionTargetCutsTheStep) {
  auto& RC = RUNCONTROL;
  GRID.INUG = 1;
  RC.IESOCF = 1;
  RC.IHCLIM = 1;
  RC.HCLIM = 100.0;
  WELLS.IWTYPE0(1) = 1;
  WELLS.QWCOMP(1, 1) = 10.0;
  BALANCE.CUMINJ(1) = 95.0;
  L.NEWSEG = true;
  step(7.0, 1.0, 5.0);
  // The estimate 95 + 10 x 1 passes the target: the step is cut to (100 - 95) / 10.
  EXPECT_EQ(L.HCINJEST, 105.0f);
  EXPECT_EQ(RC.DT, 0.5);
  EXPECT_EQ(RC.TIME, 7.5);
  EXPECT_FALSE(step_again(L));

  // Below the target the step runs whole and the segment goes on.
  BALANCE.CUMINJ(1) = 50.0;
  step(7.0, 1.0, 5.0);
  EXPECT_EQ(RC.DT, 1.0);
  EXPECT_EQ(RC.TIME, 8.0);
  EXPECT_TRUE(step_again(L));
}

TEST_F(StepSize, WaterInjectionTargetCutsTheStep) {
  auto& RC = RUNCONTROL;
  GRID.INUG = 1;
  RC.IESOCF = 2;
  RC.IHCLIM = 1;
  RC.H2OLIM = 1.0;  // STB
  WELLS.IWTYPE0(1) = 2;
  WELLS.QWCOMP(1, 3) = 100.0;  // lb-mole/day of water
  L.NEWSEG = true;
  step(0.0, 1.0, 5.0);
  EXPECT_EQ(L.WINJEST, float(100.0 * STB_PER_LBMOLE));
  EXPECT_DOUBLE_EQ(RC.DT, (1.0 / STB_PER_LBMOLE) / 100.0);
  EXPECT_DOUBLE_EQ(RC.TIME, RC.DT);
  EXPECT_FALSE(step_again(L));
}

TEST_F(StepSize, SurfaceRateInjectorsAreNotCounted) {
  auto& RC = RUNCONTROL;
  GRID.INUG = 1;
  RC.IESOCF = 1;
  RC.IHCLIM = 2;
  RC.HCLIM = 100.0;
  WELLS.IWTYPE0(1) = 4;
  WELLS.QWCOMP(1, 2) = 1000.0;
  BALANCE.CUMINJ(2) = 30.0;
  L.NEWSEG = true;
  step(0.0, 1.0, 5.0);
  EXPECT_EQ(L.HCINJEST, 30.0f);
  EXPECT_EQ(RC.DT, 1.0);
  EXPECT_TRUE(step_again(L));
}

TEST_F(StepSize, TargetAlreadyReachedEndsTheSegmentWithoutAStep) {
  struct Case {
    const char* name;
    int iesocf;
    double rate;  // of the counted injector
  };
  const Case cases[] = {
      {"hydrocarbon target reached, injecting", 1, 10.0},
      {"hydrocarbon target reached, no injection", 1, 0.0},
      {"water target reached, no injection", 2, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& RC = RUNCONTROL;
    GRID.INUG = 1;
    RC.IESOCF = c.iesocf;
    RC.IHCLIM = 1;
    RC.HCLIM = 100.0;
    RC.H2OLIM = 5.0;
    WELLS.IWTYPE0(1) = 1;
    WELLS.QWCOMP(1, 1) = c.rate;
    WELLS.QWCOMP(1, 3) = c.rate;
    BALANCE.CUMINJ(1) = 100.0;
    BALANCE.CUMINJ(3) = 5.0 / STB_PER_LBMOLE + 1.0;
    RC.TIME = 7.0;
    RC.DT = 1.0;
    EXPECT_FALSE(step_size_and_clock(L));
    EXPECT_EQ(RC.TIME, 7.0);
    EXPECT_EQ(RC.DT, 1.0);
  }
}

TEST_F(StepSize, HalvingAfterAnIndefiniteHessian) {
  auto& RC = RUNCONTROL;
  RC.HALVE = 1;
  RC.TIME = 3.0;
  RC.DT = 2.0;
  halve_step();
  EXPECT_EQ(RC.TIME, 2.0);
  EXPECT_EQ(RC.DT, 1.0);
  EXPECT_EQ(RC.HALVE, 0);

  // Days mode: the halved step is cut to a print time it reaches.
  OUTPUTCTL.NPR = 1;
  OUTPUTCTL.TPR(1) = 1.5;
  RC.HALVE = 1;
  RC.TIME = 3.0;
  RC.DT = 2.0;
  halve_step();
  EXPECT_EQ(RC.DT, 0.5);
  EXPECT_EQ(RC.TIME, 1.5);

  // Pore-volume mode: no cut.
  OUTPUTCTL.IPV = 1;
  RC.TIME = 3.0;
  RC.DT = 2.0;
  halve_step();
  EXPECT_EQ(RC.DT, 1.0);
  EXPECT_EQ(RC.TIME, 2.0);
}

TEST_F(StepSize, FlashMethodSwitch) {
  struct Case {
    const char* name;
    bool kiauto;
    int nstep, kiflag;
    int expect_ki, expect_ivecfl, expect_kiflag;
  };
  const Case cases[] = {
      {"no automatic switching: untouched", false, 5, 1, 7, 7, 1},
      {"first three steps: scalar flash", true, 2, 2, 0, 0, 2},
      {"fourth step: batched flash", true, 3, 2, 2, 1, 2},
      {"flag raised: scalar for one step, flag consumed", true, 3, 1, 0, 0, 0},
      {"flag consumed: batched again", true, 4, 0, 2, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EOSOPTS.KI = 7;
    EOSOPTS.IVECFL = 7;
    RUNCONTROL.NSTEP = c.nstep;
    RUNCONTROL.KIFLAG = c.kiflag;
    flash_method_switch(c.kiauto);
    EXPECT_EQ(EOSOPTS.KI, c.expect_ki);
    EXPECT_EQ(EOSOPTS.IVECFL, c.expect_ivecfl);
    EXPECT_EQ(RUNCONTROL.KIFLAG, c.expect_kiflag);
  }
}

TEST_F(StepSize, SegmentEndTests) {
  struct Case {
    const char* name;
    int ipv, inug, iesocf;
    double time, pvinj, tm, dt, hclim, h2olim;
    int expect;
  };
  const Case cases[] = {
      {"end record TM <= 0", 0, 0, 0, 5.0, 0.0, 0.0, 1.0, 0, 0, 1},
      {"end record DT <= 0", 0, 0, 0, 5.0, 0.0, 10.0, 0.0, 0, 0, 1},
      {"TM ahead: run goes on", 0, 0, 0, 5.0, 0.0, 10.0, 1.0, 0, 0, 0},
      {"TM reached", 0, 0, 0, 10.0, 0.0, 10.0, 1.0, 0, 0, 1},
      {"TM within the single-precision 1e-12", 0, 0, 0, 10.0 - 5e-13, 0.0, 10.0, 1.0, 0, 0, 1},
      {"TM 1e-11 ahead: goes on", 0, 0, 0, 10.0 - 1e-11, 0.0, 10.0, 1.0, 0, 0, 0},
      {"pore volumes reached", 1, 0, 0, 50.0, 0.7, 0.7, 1.0, 0, 0, 1},
      {"pore volumes ahead", 1, 0, 0, 50.0, 0.5, 0.7, 1.0, 0, 0, 0},
      {"injection criterion ignores TM", 0, 1, 1, 10.0, 0.0, 5.0, 1.0, 50, 0, 0},
      {"hydrocarbon target not positive", 0, 1, 1, 10.0, 0.0, 5.0, 1.0, 0, 0, 2},
      {"water target not positive", 0, 1, 2, 10.0, 0.0, 5.0, 1.0, 0, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& RC = RUNCONTROL;
    OUTPUTCTL.IPV = c.ipv;
    GRID.INUG = c.inug;
    RC.IESOCF = c.iesocf;
    RC.TIME = c.time;
    RC.PVINJ = c.pvinj;
    RC.TM = c.tm;
    RC.DT = c.dt;
    RC.HCLIM = c.hclim;
    RC.H2OLIM = c.h2olim;
    EXPECT_EQ(segment_end_test(), c.expect);
  }
}

TEST_F(StepSize, ContinuationRule) {
  auto& RC = RUNCONTROL;
  RC.TM = 10.0;
  RC.TIME = 10.0 - 2e-10;
  EXPECT_TRUE(step_again(L));
  RC.TIME = 10.0 - 5e-11;
  EXPECT_FALSE(step_again(L));
  OUTPUTCTL.IPV = 1;
  RC.PVINJ = 9.0;
  EXPECT_TRUE(step_again(L));
  RC.IESOCF = 1;
  RC.HCLIM = 5.0;
  L.HCINJEST = 4.5f;
  EXPECT_TRUE(step_again(L));
  L.HCINJEST = 5.0f;
  EXPECT_FALSE(step_again(L));
  RC.IESOCF = 2;
  RC.H2OLIM = 5.0;
  L.WINJEST = 4.0f;
  EXPECT_TRUE(step_again(L));
}

TEST_F(StepSize, RestartSkipsEveryPrintRowAtOrBeforeTheRestartPoint) {
  auto& O = OUTPUTCTL;
  O.NPR = 3;
  O.NPF = 2;
  O.NCT = 3;
  const double tpr[] = {1.0, 2.0, 3.0}, tpf[] = {2.5, 4.0}, tct[] = {0.5, 3.0, 1.0};
  for (int i = 1; i <= 3; ++i) O.TPR(i) = tpr[i - 1], O.TCT(i) = tct[i - 1];
  for (int i = 1; i <= 2; ++i) O.TPF(i) = tpf[i - 1];
  RUNCONTROL.TIME = 2.0;
  skip_print_rows_before_restart();
  EXPECT_EQ(O.NXTPR, 3);  // 1 and 2 (at the restart time) are passed
  EXPECT_EQ(O.NXTPF, 1);
  EXPECT_EQ(O.NXTCT, 3);  // rows are counted, not walked: 0.5 and 1.0 both count
  // Pore-volume mode compares the pore volumes injected.
  O.IPV = 1;
  O.NXTPR = O.NXTPF = O.NXTCT = 1;
  RUNCONTROL.TIME = 100.0;
  RUNCONTROL.PVINJ = 2.5;
  skip_print_rows_before_restart();
  EXPECT_EQ(O.NXTPR, 3);
  EXPECT_EQ(O.NXTPF, 2);
  EXPECT_EQ(O.NXTCT, 3);
}

// A restart point close to a print row is compared to all its digits: a store 1e-6 day before the
// row at 365 days (364.999999, which single precision rounds to 365) leaves the row to print, and a
// store at a row that single precision cannot hold (364.99, rounded down to 364.98999) or within the
// print tolerance of 1e-10 below it counts that row as printed, as the stored run printed it.
TEST_F(StepSize, RestartPointNearAPrintRowIsComparedToAllItsDigits) {
  auto& O = OUTPUTCTL;
  O.NPR = 1;
  struct Case {
    const char* name;
    double restart, row;
    int next;
  } const CASES[] = {{"1e-6 day before the row", 364.999999, 365.0, 1},
                     {"1e-9 day before the row", 365.0 - 1e-9, 365.0, 1},
                     {"at a row single precision rounds down", 364.99, 364.99, 2},
                     {"within the print tolerance below the row", 365.0 - 5e-11, 365.0, 2}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    O.NXTPR = 1;
    O.TPR(1) = c.row;
    RUNCONTROL.TIME = c.restart;
    skip_print_rows_before_restart();
    EXPECT_EQ(O.NXTPR, c.next);
  }
}

}  // namespace
}  // namespace mrx
