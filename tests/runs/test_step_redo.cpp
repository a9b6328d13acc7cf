// Whole runs of the redo of a failed step and of the print-time check of a segment's first step: the
// waterflood line and the bundled example with a pressure solve held to a few iterations, so that a
// solve ends unconverged and the component update after it fails, or the solve gives a non-finite
// pressure; and the waterflood line with print times that the first step of a segment may or may not
// pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runs/waterflood_deck.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// The example deck's solver records with method IPRESS, preconditioner IPREC and iteration limit ITMAX.
test::Edits solver_edits(const std::string& IPRESS, const std::string& IPREC, const std::string& ITMAX) {
  return {
      {"CC\n     2     1     1    1.0\n", "CC\n     " + IPRESS + "     " + IPREC + "     1    1.0\n"},
      {"\n   100     0     0    10    10  1.0E-8\n", "\n   " + ITMAX + "     0     0    10    10  1.0E-8\n"}};
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> lines_starting(const std::vector<std::string>& lines, const std::string& head) {
  std::vector<std::string> found;
  for (const auto& l : lines)
    if (l.rfind(head, 0) == 0) found.push_back(l);
  return found;
}

// The waterflood line solved by BCGS without a preconditioner at 5 iterations, its step limits opened
// (DTMAX 20 days, saturation and pressure changes of 0.5, volume error 0.1, DMFACT 5), to 20.18 days:
// at 20.1745 days the step's solve ends at ITMAX and the component update after it fails. The step is
// taken again at the same size with the solve carried on from its last iterate, and the run ends at
// its last time; the echo and the statistics say so, and no error block of the component update is
// written.
TEST(RunStepRedo, ComponentUpdateAfterAnUnconvergedSolveIsRedoneWithTheSolveCarriedOn) {
  test::TempDir dir;
  const test::Edits edits = {
      {"CC   IPRESS IPREC METHSL OMEGA\nCC\n     1", "CC   IPRESS IPREC METHSL OMEGA\nCC\n     4"},
      {"\n   100     0     0    10    10  1.0E-8\n", "\n     5     0     0    10    10  1.0E-8\n"},
      {"    1.0   0.01   0.02   0.10   0.01   0.50\n", "   20.0   0.01   0.50   0.50   0.10   5.0\n"},
      {"  200.0    0.1    2    0.0    0.0\n", "  20.18    0.1    2    0.0    0.0\n"}};
  const auto r = test::run_waterflood(dir.path, edits);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find(test::EXAMPLE_RUN_END), std::string::npos);
  const auto echo = test::read_lines(dir / "TEST.ECH");
  const auto carried = lines_starting(echo, " STEP AT ");
  ASSERT_EQ(carried.size(), 1u);
  // ITMAX iterations taken, then up to ten times ITMAX in all.
  EXPECT_NE(
      carried[0].find(
          " DAYS TAKEN AGAIN, ITS PRESSURE SOLVE CARRIED ON AFTER      5 ITERATIONS FOR AT MOST     45 MORE"),
      std::string::npos)
      << carried[0];
  const double day = std::stod(carried[0].substr(8, 13));
  EXPECT_GT(day, 20.0);
  EXPECT_LT(day, 20.18);
  EXPECT_FALSE(has_line(echo, " ***** ERROR *****"));
  EXPECT_TRUE(
      has_line(test::read_lines(dir / "TEST.TAB"), " STEPS REDONE, SOLVE ON   =                    1"));
}

// BCGS with the diagonal preconditioner at 20 iterations and DTMIN 0.004 days: the step control is at
// DTMIN when the solve of a step gives a non-finite pressure. Carrying on a non-finite iterate or halving
// below DTMIN cannot carry the step: the stop names the pressure, the unconverged solve with its residual
// and what to change, and the reports of the steps taken are written.
TEST(RunStepRedo, NonFinitePressureAtDtminStopsNamingTheUnconvergedSolve) {
  test::TempDir dir;
  test::Edits edits = solver_edits("4", "2", "20");
  edits.push_back(
      {"   10.0   0.01   0.05   0.10   0.01   0.50\n", "   10.0   0.004   0.05   0.10   0.01   0.50\n"});
  test::prepare_example_deck(dir.path, edits);
  const auto r = test::run_mrx(dir.path);
  ASSERT_NE(r.exit_code, 0);
  const auto echo = test::read_lines(dir / "TEST.ECH");
  const auto at = std::find(echo.begin(), echo.end(), " ***** ERROR *****");
  ASSERT_NE(at, echo.end()) << r.console;
  ASSERT_GE(echo.end() - at, 7);
  EXPECT_EQ(at[1].rfind(" PROGRAM STOPPED AT TIME STEP ", 0), 0u) << at[1];
  EXPECT_NE(at[1].find(": THE PRESSURE SOLVE GAVE A NON-FINITE PRESSURE"), std::string::npos) << at[1];
  const int step = std::stoi(at[1].substr(30));
  EXPECT_EQ(at[2], " BLOCK 1: PRESSURE = NaN");
  EXPECT_EQ(at[3], " THE PRESSURE SOLVES OF THIS STEP THAT DID NOT CONVERGE:");
  EXPECT_EQ(at[5], "   0.4000E-02    BCGS      2          20                NaN  AT ITMAX");
  EXPECT_EQ(at[6],
            " THE STEP NEEDS A CONVERGED PRESSURE SOLVE: RAISE ITMAX (NOW 20) OR CHOOSE ANOTHER "
            "PRECONDITIONER IPREC (NOW 2)");
  EXPECT_NE(
      r.console.find("RUN STOPPED BY THE ERROR ABOVE AFTER " + std::to_string(step - 1) + " TIME STEPS"),
      std::string::npos)
      << r.console;
}

// The waterflood line on 20 blocks with TABLE times 5, 500 and 1000 days. A segment's first step is not
// cut to the print times, so it may not pass the next one still to come; a print time already passed
// does not count. Segment 1 to day 500 at DT 1, segment 2 to day 1000 at DT 10 (500 to 510, the next
// print time 1000) runs to its end. A first step of DT 6 passes day 5, and a second segment's DT of 600
// passes day 1000: both decks stop at the start, before any step, at the segment's record.
TEST(RunStepRedo, FirstStepOfASegmentAgainstTheNextPrintTime) {
  struct Case {
    const char* name;
    const char* DT1;
    const char* DT2;
    int stop_line;  // line of the refused segment record, 0 for a run to its end
  };
  const Case CASES[] = {{"two segments", "1.0", "10.0", 0},
                        {"first DT past the first print time", "6.0", "10.0", 1},
                        {"second DT past the next print time", "1.0", "600.0", 2}};
  const std::string TPR = "CC   TPR MPRP MPRSAT MPRIND MPROMFR MPRPMFR MPRPRO MPRATES\nCC\n";
  const std::string ROW = "  1  1  0  0  0  0  1\n";
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::Edits edits = test::waterflood_line_edits(20);
    edits.push_back({"   1\nCC\n" + TPR + "   200.0" + ROW,
                     "   3\nCC\n" + TPR + "     5.0" + ROW + "   500.0" + ROW + "  1000.0" + ROW});
    edits.push_back({"  200.0    0.1    2    0.0    0.0\n",
                     std::string("  500.0    ") + c.DT1 + "    2    0.0    0.0\n"});
    edits.push_back({"CC\n    0.0    0.0    0    0.0    0.0\n",
                     std::string("CC\n 1000.0    ") + c.DT2 +
                         "    0    0.0    0.0\nCC\nCC\nCC\n    10.0   0.01   0.02   0.10   0.01   "
                         "0.50\nCC\nCC\nCC\n    0.0    0.0    0    0.0    0.0\n"});
    const auto r = test::run_waterflood(dir.path, edits);
    if (c.stop_line == 0) {
      ASSERT_EQ(r.exit_code, 0) << r.console;
      EXPECT_NE(r.console.find("\n   1000.000 "), std::string::npos);
      continue;
    }
    EXPECT_NE(r.exit_code, 0);
    const auto echo = test::read_lines(dir / "TEST.ECH");
    const auto at = std::find(echo.begin(), echo.end(), "  TABLE TIMES ARE BEYOND SIMULATION TIMES");
    ASSERT_NE(at, echo.end()) << r.console;
    ASSERT_NE(at + 1, echo.end());
    // The place of the refused record: the segment line of the deck.
    const auto deck = test::read_lines(dir / "INPUT.DAT");
    int line = 0, seen = 0;
    for (std::size_t k = 0; k < deck.size() && line == 0; ++k)
      if ((deck[k].rfind("  500.0 ", 0) == 0 || deck[k].rfind(" 1000.0 ", 0) == 0) && ++seen == c.stop_line)
        line = int(k) + 1;
    EXPECT_EQ(at[1], " *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line));
    EXPECT_EQ(r.console.find("TIME STEPS"), std::string::npos) << r.console;
  }
}

}  // namespace
}  // namespace mrx
