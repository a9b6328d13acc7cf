// Whole runs of the bundled decks with their wells far from the reservoir's pressure: a producer whose
// minimum bottom-hole pressure lies above the initial pressure, a pressure injector far above it, and
// an injector whose rate no block can take. Every run either keeps its block pressures within the
// range the program's readers accept, ends normally and restarts from its own store, or stops naming
// the block, its pressure, the step and the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/result_reader.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The bundled examples with a producer at an oil rate whose minimum bottom-hole pressure is 1500 psia
/// and a water injector at a molar rate whose completions are held at 5000 psia at most, on the four
/// kinds of grid; each starts at 3500 psia.
const char* const EXAMPLES[] = {"example", "grid20-five-spot", "grid30-hexahedra", "corner-point-pinch-out"};
constexpr double EXAMPLE_PRESSURE = 3500.0, PRODUCER_LIMIT = 1500.0, INJECTOR_LIMIT = 5000.0;

const std::string INITIAL_PRESSURE = "CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n";
const std::string NEW_RUN_WITHOUT_STORE = "ISTORE: 0 = NO STORE FILE\nCC\n     1     0\n";

std::string initial_pressure(double p) {
  char line[64];
  std::snprintf(line, sizeof line, "   %.1f\n", p);
  return "CC   INITIAL PRESSURE (PSIA)\nCC\n" + std::string(line);
}

/// examples/<name>/ into dir, its deck edited; the README is not part of a run.
void prepare_example(const fs::path& dir, const std::string& name, const test::Edits& edits) {
  const fs::path from = fs::path(MRX_SOURCE_DIR) / "examples" / name;
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.path().filename() != "README.md")
      fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
  test::write_file(dir / "INPUT.DAT", test::edited(test::read_file(dir / "INPUT.DAT"), edits));
}

/// The least and largest of the average reservoir pressures of TEST.HIS and of the block pressures of
/// the table reports (TEST.TAB, at the print times) and of the state TEST.STO holds (the last one
/// stored).
struct PressureSpan {
  double average_lo = 1e300, average_hi = -1e300, block_lo = 1e300, block_hi = -1e300;
  int averages = 0, blocks = 0;
};

PressureSpan pressure_span(const fs::path& dir) {
  PressureSpan s;
  for (const auto& row : test::read_history_table(dir / "TEST.HIS", " AVERAGE RESERVOIR PRESSURE")) {
    s.average_lo = std::min(s.average_lo, row[2]);
    s.average_hi = std::max(s.average_hi, row[2]);
    ++s.averages;
  }
  const auto block = [&s](double p) {
    s.block_lo = std::min(s.block_lo, p);
    s.block_hi = std::max(s.block_hi, p);
    ++s.blocks;
  };
  for (const auto& report : test::read_pressure_reports(dir / "TEST.TAB"))
    for (double p : report.blocks) block(p);
  for (const auto& record : test::read_store_records(dir / "TEST.STO")) {
    if (test::words_of(record.label) != std::vector<std::string>{"PRESSURES"}) continue;
    for (double p : record.values) block(p);
  }
  return s;
}

/// Runs dir to its normal end (exit 0); then the same deck from the run's last store, which its reader
/// must take.
void run_and_restart(const fs::path& dir) {
  const test::RunResult r = test::run_mrx(dir);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  ASSERT_NE(r.console.find("*** END OF SIMULATION"), std::string::npos) << r.console;
  test::TempDir again;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() == "INPUT.DAT" || entry.path().filename() == "MESH.TXT")
      fs::copy_file(entry.path(), again / entry.path().filename());
  fs::copy_file(dir / "TEST.STO", again / "TEST.RES");
  test::write_file(again / "INPUT.DAT", test::edited(test::read_file(again / "INPUT.DAT"),
                                                     {{"ISTORE: 0 = NO STORE FILE\nCC\n     1     1\n",
                                                       "ISTORE: 0 = NO STORE FILE\nCC\n     2     1\n"}}));
  const test::RunResult restarted = test::run_mrx(again.path);
  EXPECT_EQ(restarted.exit_code, 0) << restarted.console;
}

// The producer's limit lies above the initial pressure at 0.1 and 0.3 times the examples' own (350 and
// 1050 psia against 1500): it switches to its bottom-hole pressure at once and takes nothing from a
// block below it, so the water injected at the molar rate raises the reservoir from its initial
// pressure. No block can then leave the span of the initial pressure and the wells' pressures (slightly
// compressible flow keeps its extremes at its boundaries and its start): the block pressures stay
// between the least of the initial pressure and 1500 psia and the largest of it and the injector's
// 5000 psia, with a per cent for the compositional effects, and the run restarts from its own store.
TEST(PressureRange, ProducerWhoseLimitLiesAboveTheReservoirKeepsThePressuresOfItsWells) {
  for (const char* name : EXAMPLES)
    for (const double share : {0.1, 0.3}) {
      const double P0 = share * EXAMPLE_PRESSURE;
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(P0) + " psia");
      test::TempDir dir;
      prepare_example(dir.path, name,
                      {{INITIAL_PRESSURE, initial_pressure(P0)},
                       {NEW_RUN_WITHOUT_STORE, "ISTORE: 0 = NO STORE FILE\nCC\n     1     1\n"}});
      run_and_restart(dir.path);
      if (HasFatalFailure()) return;
      const PressureSpan s = pressure_span(dir.path);
      ASSERT_GT(s.averages, 10);
      ASSERT_GT(s.blocks, 0);
      const double lo = 0.99 * std::min(P0, PRODUCER_LIMIT), hi = 1.01 * std::max(P0, INJECTOR_LIMIT);
      EXPECT_GE(s.average_lo, lo);
      EXPECT_LE(s.average_hi, hi);
      EXPECT_GE(s.block_lo, lo);
      EXPECT_LE(s.block_hi, hi);
    }
}

// A pressure injector far above a reservoir at 1164 psia, on the element grid: its first steps lift
// its block by thousands of psi, and the volume balance of a step, linear about the pressure of its
// start, leaves the blocks far over or short of their pore volume. The pressure solve takes back at most
// the volume error of a pressure change of DPLIM times the block pressure per step, so no block swings
// beyond the range: every average pressure stays within the injector's bottom-hole pressure (5 %
// allowed), every block pressure in the range of a reservoir, and the run restarts from its store.
TEST(PressureRange, PressureInjectorFarAboveTheReservoirStaysWithinItsBottomHolePressure) {
  for (const double PBH : {4000.0, 20000.0}) {
    SCOPED_TRACE(PBH);
    test::TempDir dir;
    char record[96];
    std::snprintf(record, sizeof record, "  %.1f    1.0    0    0    0.0\n", PBH);
    prepare_example(dir.path, "grid20-five-spot",
                    {{INITIAL_PRESSURE, initial_pressure(1164.0)},
                     {NEW_RUN_WITHOUT_STORE, "ISTORE: 0 = NO STORE FILE\nCC\n     1     1\n"},
                     {"    1    1\n", "    1    2\n"},
                     {"  1440.0    1.0    0    1    5000.0\n", record}});
    run_and_restart(dir.path);
    if (HasFatalFailure()) return;
    const PressureSpan s = pressure_span(dir.path);
    ASSERT_GT(s.averages, 10);
    EXPECT_GE(s.average_lo, 0.99 * 1164.0);
    EXPECT_LE(s.average_hi, 1.05 * PBH);
    EXPECT_GT(s.block_lo, 0.0);
    EXPECT_LE(s.block_hi, 50000.0);
  }
}

// The example's injector at the top of the range of a bottom-hole pressure, 50000 psia, at ten times
// its rates in both segments: it switches to its pressure and holds its first completion there, and
// the completions below it lie above 50000 psia (at the step of the switch by what their rates need,
// later by the head of the injected fluid). The run's store keeps those pressures in its history
// records, and its restart reads them: every completion pressure the run forms restarts.
TEST(PressureRange, InjectorAtTheTopOfTheRangeRestartsWithItsCompletionsBelowIt) {
  test::TempDir dir;
  prepare_example(dir.path, "example",
                  {{"  1440.0    1.0    0    1    5000.0\n", "  14400.0    1.0    0    1    50000.0\n"},
                   {"  253.0    0.0    3    1    5000.0\n", "  2530.0    0.0    3    1    50000.0\n"},
                   {NEW_RUN_WITHOUT_STORE, "ISTORE: 0 = NO STORE FILE\nCC\n     1     1\n"}});
  run_and_restart(dir.path);
  if (HasFatalFailure()) return;
  // The injector's rows: time, pore volumes, then its three completions from the top.
  double top = 0.0, below = 0.0;
  for (const auto& row :
       test::read_history_table(dir / "TEST.HIS", " FLOWING PRESSURE FOR WELL NUMBER:    1"))
    if (row.size() == 5) {
      top = std::max(top, row[2]);
      below = std::max({below, row[3], row[4]});
    }
  EXPECT_LE(top, 50000.0);
  EXPECT_GT(below, 50000.0);
}

// A molar-rate injector of 1e8 lb-moles/d, which no block can take, lifts its block beyond the range
// of a reservoir at every size of the first step: the step is halved and redone down to DTMIN, then
// the run stops naming the step, its time, the block, its pressure, the range and the well.
TEST(PressureRange, BlockPressureBeyondTheRangeStopsNamingBlockPressureStepAndWell) {
  test::TempDir dir;
  prepare_example(dir.path, "example",
                  {{"  1440.0    1.0    0    1    5000.0\n", "  99999999.9    1.0    0    0    5000.0\n"}});
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> echo = test::read_lines(dir / "TEST.ECH");
  const auto head = std::find(echo.begin(), echo.end(), " ***** ERROR *****");
  ASSERT_NE(head, echo.end());
  ASSERT_GE(echo.end() - head, 4);
  const std::string stop = head[1], block = head[2], well = head[3];
  int step = 0;
  double time = 0.0;
  char rest[128] = {};
  ASSERT_EQ(
      std::sscanf(stop.c_str(), " PROGRAM STOPPED AT TIME STEP %d, TIME %lf: %127[^\n]", &step, &time, rest),
      3)
      << stop;
  EXPECT_EQ(step, 1);
  EXPECT_GE(time, 0.01);  // the first step, at least DTMIN long
  EXPECT_LE(time, 1.0);   // and at most the segment's first step
  EXPECT_EQ(std::string(rest), "THE PRESSURE SOLVE GAVE A BLOCK PRESSURE OUTSIDE THE RANGE OF A RESERVOIR");
  double p = 0.0;
  ASSERT_EQ(std::sscanf(block.c_str(), " BLOCK 1 (I,J,K) = (1,1,1): PRESSURE = %lf", &p), 1) << block;
  EXPECT_GT(p, 50000.0);
  EXPECT_NE(block.find("   (ALLOWED: ABOVE 0 AND AT MOST 50000 PSIA)"), std::string::npos) << block;
  EXPECT_EQ(well, " WELL 1 (TYPE 1, QT 0.100000E+09 LB-MOLE/D) IS COMPLETED IN THIS BLOCK");
  // The halvings that did not carry the step follow.
  EXPECT_NE(
      std::find_if(head, echo.end(),
                   [](const std::string& l) { return l.find("THE STEP WAS HALVED") != std::string::npos; }),
      echo.end());
}

// An oil-rate producer held at 80000 STB/d without a switch (ISWITCH 0) at the end of a 40-block line:
// no block can give that rate, and the pressure solve takes blocks between it and the injector below
// 0 psia, not only its own. The stop names, besides the wells completed in the block, the producer held
// at its rate wherever it is completed; the injector, which may switch, is named only where completed.
TEST(PressureRange, RangeStopNamesTheRateWellHeldWithoutASwitch) {
  test::TempDir dir;
  test::Edits edits = test::waterflood_line_edits(40);
  edits.push_back({"    2   -2\nCC\nCC   PBH(PSIA)\nCC\n  3500.0\n",
                   "    2   -4\nCC\nCC   OIL RATE ISWITCH PBH\nCC\n  -80000.0    0    1000.0\n"});
  const test::RunResult r = test::run_waterflood(dir.path, edits);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> echo = test::read_lines(dir / "TEST.ECH");
  const auto head = std::find(echo.begin(), echo.end(), " ***** ERROR *****");
  ASSERT_NE(head, echo.end()) << r.console;
  ASSERT_GE(echo.end() - head, 4);
  EXPECT_NE(head[1].find(": THE PRESSURE SOLVE GAVE A BLOCK PRESSURE OUTSIDE THE RANGE OF A RESERVOIR"),
            std::string::npos)
      << head[1];
  int n = 0;
  ASSERT_EQ(std::sscanf(head[2].c_str(), " BLOCK %d (I,J,K)", &n), 1) << head[2];
  EXPECT_LT(n, 40);  // not the producer's own block
  EXPECT_EQ(head[3],
            " WELL 2 (TYPE -4, OIL RATE -80000 STB/D) IS HELD AT ITS RATE WITHOUT A SWITCH (ISWITCH 0)");
  EXPECT_EQ(std::count_if(echo.begin(), echo.end(),
                          [](const std::string& l) { return l.rfind(" WELL 1 ", 0) == 0; }),
            0);
}

}  // namespace
}  // namespace mrx
