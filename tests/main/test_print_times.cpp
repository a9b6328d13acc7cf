// The end of a step: pore volumes injected, print rows due, history and store cadence, the
// print-selection flags and the tracer material-balance table.
#include <gtest/gtest.h>

#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// Tests the end-of-step routines by filling the global data groups directly, calling one routine
// and comparing its return value, the groups or the file it wrote. The groups outlive a test, so
// the process state is renewed before and after each one, and a temporary working directory takes
// the output files. The history and store counters live in the fixture's L, which a test resets
// itself when it starts a second run of steps.
struct EndOfStep : ::testing::Test {
  test::TempDir dir;
  // Declared after dir because members are constructed in order: the path must exist before it is
  // used here, and cd is destroyed before dir.
  test::ChangeDir cd{dir.path};
  MainLocalState L;
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(EndOfStep, PoreVolumesInjectedFromTheOpenInjectors) {
  auto& W = WELLS;
  W.NW = 3;
  W.IWTYPE.allocate(3);
  W.QWTOT.allocate(3);
  W.IWTYPE(1) = 1;
  W.QWTOT(1) = 0.1;  // summed in single precision
  W.IWTYPE(2) = -1;  // producers do not count
  W.QWTOT(2) = 500.0;
  W.IWTYPE(3) = 4;
  W.QWTOT(3) = 200.0;
  BALANCE.PVINIT = 1000.0;
  RUNCONTROL.DT = 2.0;
  RUNCONTROL.PVINJ = 0.25;
  pore_volumes_injected();
  // Repeats the rounding of the routine: 0.1 is cut to float, 200 is added in double and the sum
  // is cut to float again. The comparisons below are exact, so a plain double 200.1 would not do.
  const double S = double(float(double(float(0.1)) + 200.0));
  EXPECT_EQ(RUNCONTROL.DTPV, S * 2.0 / 1000.0);
  EXPECT_EQ(RUNCONTROL.PVINJ, 0.25 + S * 2.0 / 1000.0);
  // Without an initial pore volume nothing is injected (no division by zero).
  BALANCE.PVINIT = 0.0;
  pore_volumes_injected();
  EXPECT_EQ(RUNCONTROL.DTPV, 0.0);
  // The second call sets the step's share to 0 but keeps the total accumulated by the first.
  EXPECT_EQ(RUNCONTROL.PVINJ, 0.25 + S * 2.0 / 1000.0);
}

TEST_F(EndOfStep, PrintRowsDueInDaysAndPoreVolumes) {
  Array<double, 1> T;
  T.allocate(3);
  T(1) = 1.0;
  T(2) = 1.5;
  T(3) = 4.0;
  struct Case {
    const char* name;
    int ipv;
    double time, pvinj;
    int next, count;
    bool expect;
  };
  // IPV 0 compares TIME with the row, IPV 1 compares PVINJ. The false cases put 9.0, beyond the
  // last row, in the quantity that must be ignored, so reading the wrong one would fail them. next
  // is 1-based; next above count (4 of 3, or 1 of 0) means no row is left.
  const Case cases[] = {
      {"days: landed on the row", 0, 1.0, 9.0, 1, 3, true},
      {"days: 1e-10 short still lands", 0, 1.0 - 5e-11, 9.0, 1, 3, true},
      {"days: before the row", 0, 0.9, 9.0, 1, 3, false},
      {"days: passed without landing, printed now", 0, 1.2, 9.0, 1, 3, true},
      {"days: the next row waits for its time", 0, 1.2, 9.0, 2, 3, false},
      {"days: table finished", 0, 9.0, 9.0, 4, 3, false},
      {"days: empty table", 0, 9.0, 9.0, 1, 0, false},
      {"pore volumes: reached", 1, 0.0, 1.5, 2, 3, true},
      {"pore volumes: passed", 1, 0.0, 3.0, 2, 3, true},
      {"pore volumes: ahead", 1, 9.0, 1.4, 2, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OUTPUTCTL.IPV = c.ipv;
    RUNCONTROL.TIME = c.time;
    RUNCONTROL.PVINJ = c.pvinj;
    EXPECT_EQ(print_row_due(c.next, c.count, T), c.expect);
  }
}

/// The steps (1-based) of a segment of n steps after which `due` holds; the last step reaches TM.
template <class Due>
std::vector<int> due_steps(int n, Due due) {
  std::vector<int> steps;
  // Makes step n the segment end. Only TM and TIME are set here, so the counter in L carries over
  // from one call to the next.
  RUNCONTROL.TM = double(n);
  for (int k = 1; k <= n; ++k) {
    RUNCONTROL.TIME = double(k);
    if (due()) steps.push_back(k);
  }
  return steps;
}

TEST_F(EndOfStep, HistoryCadence) {
  OUTPUTCTL.NHSSKIP = 5;
  // The first step, the multiples of 5 and the segment end at 12 are due.
  EXPECT_EQ(due_steps(12, [&] { return history_due(L); }), (std::vector<int>{1, 5, 10, 12}));
  L.NHSCNT = 0;
  OUTPUTCTL.NHSSKIP = 1;
  EXPECT_EQ(due_steps(3, [&] { return history_due(L); }), (std::vector<int>{1, 2, 3}));
}

TEST_F(EndOfStep, StoreCadence) {
  RUNCONTROL.ISTORE = 1;
  RUNCONTROL.NSTSKIP = 4;
  // Unlike the history, the store skips step 1: only the multiple of 4 and the segment end at 6
  // are due.
  EXPECT_EQ(due_steps(6, [&] { return store_due(L); }), (std::vector<int>{4, 6}));
  // The segment end that the frequency has just written is not written twice.
  L.NSTCNT = 0;
  EXPECT_EQ(due_steps(8, [&] { return store_due(L); }), (std::vector<int>{4, 8}));
  // With the injection criterion grid option, only the frequency.
  L.NSTCNT = 0;
  GRID.INUG = 1;
  EXPECT_EQ(due_steps(6, [&] { return store_due(L); }), (std::vector<int>{4}));
  // Without the store option never.
  RUNCONTROL.ISTORE = 0;
  EXPECT_EQ(due_steps(6, [&] { return store_due(L); }), (std::vector<int>{}));
}

// Adds a block set-up for the flag tests and reads the seven flags back as a vector, so that a
// case compares them in one go.
struct PrintFlags : EndOfStep {
  /// Blocks by the phases present, as digit codes (13 = phases 1 and 3).
  void blocks(std::vector<int> codes, int np) {
    const int nb = int(codes.size());
    GRID.NB = nb;
    COMPONENTS.NP = np;
    BLOCKSTATE.IPHASE.allocate(nb, 4);
    BLOCKSTATE.IPHIND.allocate(nb);
    for (int n = 1; n <= nb; ++n) {
      BLOCKSTATE.IPHIND(n) = codes[n - 1];
      // Takes the digits from the right: 123 marks phases 3, 2 and 1 of block n.
      for (int c = codes[n - 1]; c > 0; c /= 10) BLOCKSTATE.IPHASE(n, c % 10) = 1;
    }
    RUNCONTROL.PRTFLG.allocate(7);
    // 9 is no expected flag value, so a flag that the routine leaves unwritten shows up in the
    // comparison.
    for (int k = 1; k <= 7; ++k) RUNCONTROL.PRTFLG(k) = 9;
  }
  std::vector<int> flags() {
    std::vector<int> f;
    for (int k = 1; k <= 7; ++k) f.push_back(RUNCONTROL.PRTFLG(k));
    return f;
  }
};

TEST_F(PrintFlags, ByThePhasesPresent) {
  struct Case {
    const char* name;
    int icap, icpres, np;
    std::vector<int> codes;
    std::vector<int> expect;
  };
  // The first and third cases share their blocks and np and differ only in icpres, which shows
  // that either capillary option turns the flags on. Flag 6 is 1 only where a 13 block occurs. In
  // the last case np is 3, so the digit 4 counts for nothing and the flags equal those of {123,
  // 23}.
  const Case cases[] = {
      {"no capillary pressure: all off", 0, 0, 3, {123, 13}, {0, 0, 0, 0, 0, 0, 0}},
      {"oil and water only", 1, 0, 3, {12, 12}, {1, 0, 0, 0, 0, 0, 1}},
      {"gas, a block of water and gas", 0, 1, 3, {123, 13}, {1, 1, 1, 0, 0, 1, 1}},
      {"gas, no water-gas block", 1, 0, 3, {123, 23}, {1, 1, 0, 0, 0, 0, 1}},
      {"second liquid and gas", 1, 0, 4, {1234, 13}, {1, 0, 0, 1, 1, 1, 1}},
      {"second liquid without gas", 1, 0, 4, {124, 12}, {1, 0, 0, 1, 0, 0, 1}},
      {"fourth phase ignored with three phases in use", 1, 0, 3, {1234}, {1, 1, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RELPERM.ICAP = c.icap;
    RELPERM.ICPRES = c.icpres;
    // Must precede build_print_flags in each case: it sizes the arrays for the new block count and
    // puts the 9s back.
    blocks(c.codes, c.np);
    build_print_flags();
    EXPECT_EQ(flags(), c.expect);
  }
}

TEST_F(EndOfStep, TracerMaterialBalanceTable) {
  auto& T = TRACERS;
  T.NCTR = 2;
  for (auto* a : {&T.TRNETP, &T.TRINPL, &T.TRDECAY, &T.TRORIG, &T.TRCUMI, &T.TRCUMP, &T.TRBALERR})
    a->allocate(2);
  T.NAMET.allocate(2);
  T.NAMET(1) = "  TRATER";
  T.NAMET(2) = "TR2";
  // Tracer 1: d = net production 2.5 + in place 97 + decayed 1.5 - originally 0 = 101, and the error
  // is 100 d / injected = 101 percent.
  T.TRCUMI(1) = 100.0;
  // Cumulative production carries a negative sign and is printed so; the balance takes the
  // positive TRNETP instead.
  T.TRCUMP(1) = -2.5;
  T.TRNETP(1) = 2.5;
  T.TRINPL(1) = 97.0;
  T.TRDECAY(1) = 1.5;
  T.TRORIG(1) = 0.0;
  // Tracer 2: nothing injected, the raw difference 3 + 0 - 2.5 = 0.5.
  T.TRINPL(2) = 3.0;
  T.TRORIG(2) = 2.5;
  open_unit(8, "TEST.TAB");
  write_tracer_balance();
  EXPECT_DOUBLE_EQ(T.TRBALERR(1), 100.0 * (2.5 + 97.0 + 1.5) / 100.0);
  EXPECT_DOUBLE_EQ(T.TRBALERR(2), 0.5);
  // Output may still be buffered, so it has to reach the file before the file is read back.
  flush_all_units();
  const auto lines = test::read_lines(dir / "TEST.TAB");
  auto rule = [](int n) { return std::string(n, '-'); };
  // G10.3 prints 101 and 0.5 in fixed form followed by four blanks, which are part of the expected
  // lines. A8 pads the shorter name on the right and keeps the leading blanks of the other.
  const std::vector<std::string> expect = {
      "",
      "",
      " TRACER MATERIAL BALANCE ERROR:",
      "",
      "   COMPONENT" + std::string(5, ' ') + "CUMULATIVE INJECTION" + std::string(4, ' ') +
          "CUMULATIVE PRODUCTION" + std::string(5, ' ') + "CURRENTLY IN PLACE" + std::string(4, ' ') +
          "ORIGINALLY IN PLACE" + std::string(5, ' ') + "PERCENT ERROR",
      "   " + rule(9) + std::string(5, ' ') + rule(20) + std::string(4, ' ') + rule(21) +
          std::string(5, ' ') + rule(18) + std::string(4, ' ') + rule(19) + std::string(5, ' ') + rule(13),
      // gfortran: (4X,A8,6X,E15.7,9X,E15.7,10X,E15.7,8X,E15.7,9X,G10.3)
      "      TRATER        0.1000000E+03          -0.2500000E+01            0.9700000E+02          "
      "0.0000000E+00           101.    ",
      "    TR2             0.0000000E+00           0.0000000E+00            0.3000000E+01          "
      "0.2500000E+01          0.500    ",
  };
  EXPECT_EQ(lines, expect);
}

}  // namespace
}  // namespace mrx
