// Whole runs of the iterative pressure solve that does not converge in ITMAX iterations and of the redo
// of a failed step, and of the print-time check of a segment's first step: the bundled example with its
// pressure solve held to a few iterations, so that its solves are carried on beyond ITMAX, or fail and
// halve their steps, or stop the run; and the waterflood line with print times that the first step of a
// segment may or may not pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "runs/result_reader.hpp"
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

/// The whole number after `head` in the first line of `lines` that holds it, -1 for none.
int count_after(const std::vector<std::string>& lines, const std::string& head) {
  for (const auto& l : lines)
    if (const auto at = l.find(head); at != std::string::npos) return std::stoi(l.substr(at + head.size()));
  return -1;
}

// Conjugate gradients squared without a preconditioner needs about 95 iterations a solve on the example
// (up to 456). At ITMAX 50 most solves are carried on beyond it, every one to convergence, so the run takes
// the steps of the same deck at ITMAX 500 and ends with its pressures to the solver's tolerance. (Keeping
// the unconverged iterates took 579 steps and left pressures tens of psi apart.)
TEST(RunStepRedo, SolvesCarriedOnBeyondItmaxGiveTheRunOfALargeItmax) {
  struct Run {
    std::vector<std::string> tab;
    std::vector<test::PressureReport> pressures;
  };
  const auto run = [](const std::string& ITMAX) {
    test::TempDir dir;
    test::prepare_example_deck(dir.path, solver_edits("4", "1", ITMAX));
    const auto r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 0) << r.console;
    return Run{test::read_lines(dir / "TEST.TAB"), test::read_pressure_reports(dir / "TEST.TAB")};
  };
  const Run small = run("50"), large = run("500");
  const std::string STEPS = "TOTAL ITERATIONS         =";
  EXPECT_EQ(count_after(small.tab, STEPS), count_after(large.tab, STEPS));
  EXPECT_TRUE(lines_starting(small.tab, " STEPS HALVED AND REDONE").empty());
  ASSERT_EQ(small.pressures.size(), 3u);
  ASSERT_EQ(large.pressures.size(), small.pressures.size());
  for (std::size_t t = 0; t < small.pressures.size(); ++t) {
    SCOPED_TRACE(small.pressures[t].days);
    EXPECT_EQ(small.pressures[t].days, large.pressures[t].days);
    EXPECT_NEAR(small.pressures[t].average, large.pressures[t].average, 1e-8 * large.pressures[t].average);
    ASSERT_EQ(small.pressures[t].blocks.size(), 300u);
    // The maps print five digits: at most one unit of the last apart.
    for (std::size_t i = 0; i < 300; ++i)
      EXPECT_NEAR(small.pressures[t].blocks[i], large.pressures[t].blocks[i], 0.11) << i;
  }
}

// The same method at ITMAX 10, the first step 30 days, to 179.5 days: ten times ITMAX, 100 iterations,
// are too few for some steps, whose attempts fail and are taken again from their start at half the
// size, until the solve converges; the run ends at its last time. Each halved step carries on its solve
// once per size, to 100 iterations, and the next attempt is half the size of the one before. The step
// taken at the halved size ends half-way (its line on the console right after the note), and the water
// injected over it in the history is the injector's rate, 1440 lb-moles/d (0.0513721 STB each), times
// that size; the end of the run counts the halvings.
TEST(RunStepRedo, StepWhoseSolveDoesNotConvergeIsHalvedFromItsStart) {
  test::TempDir dir;
  test::Edits edits = solver_edits("4", "1", "10");
  edits.push_back({"  365.0    1.0    2    0.0    0.0\n", "  179.5    30.0    2    0.0    0.0\n"});
  edits.push_back({"  730.0    1.0    1    0.0    0.0\n", "    0.0    0.0    0    0.0    0.0\n"});
  test::prepare_example_deck(dir.path, edits);
  const auto r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find(test::EXAMPLE_RUN_END), std::string::npos);
  const auto echo = test::read_lines(dir / "TEST.ECH");
  EXPECT_FALSE(has_line(echo, " ***** ERROR *****"));
  const auto halved = lines_starting(echo, " STEP AT ");
  ASSERT_GE(halved.size(), 2u);

  std::vector<std::string> console;
  for (std::size_t at = 0; at < r.console.size();) {
    const std::size_t end = std::min(r.console.find('\n', at), r.console.size());
    console.push_back(r.console.substr(at, end - at));
    at = end + 1;
  }
  const auto water = test::read_history_table(dir / "TEST.HIS", "   TIME(DAYS)    TIME(PV)   CUM. INJ.");
  const double RATE = 1440.0 * 0.0513721;  // STB/d
  const std::string CAUSE = " DAYS AND TAKEN AGAIN: ITS PRESSURE SOLVE DID NOT CONVERGE IN 100 ITERATIONS";
  int notes = 0;
  double last_start = -1.0, last_dt = 0.0;
  for (std::size_t k = 0; k + 1 < console.size(); ++k) {
    const std::string& line = console[k];
    if (line.rfind(" STEP AT ", 0) != 0) continue;
    SCOPED_TRACE(line);
    ++notes;
    ASSERT_EQ(line.substr(21, 16), " DAYS HALVED TO ");
    EXPECT_EQ(line.substr(49), CAUSE);
    const double start = std::stod(line.substr(9, 12)), dt = std::stod(line.substr(37, 12));
    if (start == last_start) {
      EXPECT_NEAR(dt, 0.5 * last_dt, 1e-3 * dt);  // four digits each
    }
    last_start = start;
    last_dt = dt;
    if (console[k + 1].rfind(" STEP AT ", 0) == 0) continue;
    // The step the last halving carried: its end and size, then the water injected over it.
    const std::vector<std::string> f = test::words_of(console[k + 1]);
    ASSERT_EQ(f.size(), 2u);
    const double time = std::stod(f[0]), size = std::stod(f[1]);
    EXPECT_NEAR(size, dt, 5e-4 * dt);
    EXPECT_NEAR(time, start + size, 1e-3);
    std::size_t row = 1;
    while (row < water.size() && std::fabs(water[row][0] - time) > 5e-4 * time) ++row;
    ASSERT_LT(row, water.size());
    EXPECT_NEAR(water[row][2] - water[row - 1][2], RATE * size, 1e-3 * water[row][2]);
  }
  EXPECT_EQ(notes, int(halved.size()));
  const auto tab = test::read_lines(dir / "TEST.TAB");
  EXPECT_EQ(count_after(tab, " STEPS HALVED AND REDONE  ="), notes);
}

// Conjugate gradients squared without a preconditioner at ITMAX 2 cannot solve the first step of the
// example even in 20 iterations. When that step cannot be halved (its 1 day is DTMIN, or the steps are
// fixed) the run stops at once, naming the solve, ITMAX and IPREC, and with fixed steps why nothing was
// taken again. The stop, its table and its advice reach the console whatever LEVLIT is: at 1 the
// solver's warnings go there first.
TEST(RunStepRedo, SolveThatCannotConvergeStopsWhereTheStepCannotBeHalved) {
  struct Case {
    const char* name;
    std::pair<std::string, std::string> edit;
    const char* last;
    const char* LEVLIT = "0";
  };
  const Case CASES[] = {
      {"automatic steps at DTMIN",
       {"   10.0   0.01   0.05   0.10   0.01   0.50\n", "   10.0   1.0   0.05   0.10   0.01   0.50\n"},
       nullptr},
      {"fixed steps",
       {"CC   MDT: 1 = AUTOMATIC TIME STEPS\nCC\n     1\n",
        "CC   MDT: 1 = AUTOMATIC TIME STEPS\nCC\n     0\n"},
       " A FAILED STEP IS TAKEN AGAIN AT HALF ITS SIZE ONLY UNDER AUTOMATIC STEP CONTROL (MDT = 1, NOW 0)"},
      {"automatic steps at DTMIN, LEVLIT 1",
       {"   10.0   0.01   0.05   0.10   0.01   0.50\n", "   10.0   1.0   0.05   0.10   0.01   0.50\n"},
       nullptr,
       "1"}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::Edits edits = solver_edits("4", "1", "2");
    edits.push_back(c.edit);
    edits.push_back({"\n   2     0     0    10    10  1.0E-8\n",
                     "\n   2     " + std::string(c.LEVLIT) + "     0    10    10  1.0E-8\n"});
    test::prepare_example_deck(dir.path, edits);
    const auto r = test::run_mrx(dir.path);
    ASSERT_NE(r.exit_code, 0);
    const auto echo = test::read_lines(dir / "TEST.ECH");
    const auto at = std::find(echo.begin(), echo.end(), " ***** ERROR *****");
    ASSERT_NE(at, echo.end()) << r.console;
    ASSERT_GE(echo.end() - at, 6);
    EXPECT_EQ(at[1], " PROGRAM STOPPED AT TIME STEP 1, TIME 1: THE PRESSURE SOLVE DID NOT CONVERGE");
    EXPECT_EQ(at[2], " THE PRESSURE SOLVES OF THIS STEP THAT DID NOT CONVERGE:");
    EXPECT_EQ(at[3], "     DT(DAYS)  METHOD  IPREC  ITERATIONS  RELATIVE RESIDUAL  OUTCOME");
    EXPECT_EQ(at[4].substr(0, 40), "   0.1000E+01    BCGS      1          20") << at[4];
    EXPECT_TRUE(at[4].ends_with("  AT ITMAX")) << at[4];
    EXPECT_EQ(at[5],
              " THE STEP NEEDS A CONVERGED PRESSURE SOLVE: RAISE ITMAX (NOW 2) OR CHOOSE ANOTHER "
              "PRECONDITIONER IPREC (NOW 1)");
    if (c.last) {
      ASSERT_GE(echo.end() - at, 7);
      EXPECT_EQ(at[6], c.last);
    }
    EXPECT_TRUE(lines_starting(echo, " STEP AT ").empty());
    // The stop reaches the console too, with the solves and the advice.
    std::string block;
    for (auto line = at; line != echo.end(); ++line) block += *line + "\n";
    EXPECT_NE(r.console.find(block), std::string::npos) << r.console;
    if (std::string(c.LEVLIT) == "1") {
      EXPECT_NE(r.console.find("FAILURE TO CONVERGE IN ITMAX ITERATIONS"), std::string::npos) << r.console;
    }
  }
}

// At ITMAX 2 (20 iterations carried on) the same method cannot solve the first step of the example from
// 16 days down to 1 day: the step is halved four times, to 16 / 2^4 = 1 day, and the run stops after the
// fourth halving with the five attempts' solves, not halving a fifth time.
TEST(RunStepRedo, StepIsHalvedAtMostFourTimes) {
  test::TempDir dir;
  test::Edits edits = solver_edits("4", "1", "2");
  edits.push_back({"  365.0    1.0    2    0.0    0.0\n", "  365.0   16.0    2    0.0    0.0\n"});
  test::prepare_example_deck(dir.path, edits);
  const auto r = test::run_mrx(dir.path);
  ASSERT_NE(r.exit_code, 0) << r.console;
  const auto echo = test::read_lines(dir / "TEST.ECH");
  const std::vector<std::string> notes = lines_starting(echo, " STEP AT ");
  ASSERT_EQ(notes.size(), 4u);
  const char* const HALVES[] = {"0.8000E+01", "0.4000E+01", "0.2000E+01", "0.1000E+01"};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(notes[std::size_t(k)],
              std::string(" STEP AT       0.0000 DAYS HALVED TO   ") + HALVES[k] +
                  " DAYS AND TAKEN AGAIN: ITS PRESSURE SOLVE DID NOT CONVERGE IN 20 ITERATIONS");
  const auto at = std::find(echo.begin(), echo.end(), " ***** ERROR *****");
  ASSERT_NE(at, echo.end());
  ASSERT_GE(echo.end() - at, 11);
  EXPECT_EQ(at[1], " PROGRAM STOPPED AT TIME STEP 1, TIME 1: THE PRESSURE SOLVE DID NOT CONVERGE");
  const char* const SIZES[] = {"0.1600E+02", "0.8000E+01", "0.4000E+01", "0.2000E+01", "0.1000E+01"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(at[4 + k].substr(0, 40), std::string("   ") + SIZES[k] + "    BCGS      1          20")
        << at[4 + k];
    EXPECT_TRUE(at[4 + k].ends_with("  AT ITMAX")) << at[4 + k];
  }
  EXPECT_EQ(at[10], " THE STEP WAS HALVED 4 TIMES, TO 1 DAYS (DTMIN 0.100000E-01), WITHOUT CARRYING IT");
}

// ORTHOMIN with the factorisation of the seven-point pattern, one old direction and a restart at every
// iteration (IPRESS 5, IPREC 3, NS1 1, NS2 1, ITMAX 50) stagnates on the first step of the example at 5
// days, its residual far above ZETAIT, and stagnates again when carried on. The stagnated solve is not
// kept: with DTMIN 5 the step cannot be halved and the run stops naming the solve gone to sleep; with
// DTMIN 0.01 the step is taken again at 2.5 days.
TEST(RunStepRedo, StagnatedSolveFailsItsAttempt) {
  struct Case {
    const char* name;
    const char* DTMIN;
    bool stops;
  };
  const Case CASES[] = {{"step at DTMIN", "5.0 ", true}, {"automatic steps", "0.01", false}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const test::Edits edits = {
        {"CC\n     2     1     1    1.0\n", "CC\n     5     3     1    1.0\n"},
        {"\n   100     0     0    10    10  1.0E-8\n", "\n    50     0     0     1     1  1.0E-8\n"},
        {"  365.0    1.0    2    0.0    0.0\n", "    5.0    5.0    2    0.0    0.0\n"},
        {"   10.0   0.01   0.05   0.10   0.01   0.50\n",
         std::string("   10.0   ") + c.DTMIN + "   0.05   0.10   0.01   0.50\n"},
        {"  730.0    1.0    1    0.0    0.0\n", "    0.0    0.0    0    0.0    0.0\n"}};
    test::prepare_example_deck(dir.path, edits);
    const auto r = test::run_mrx(dir.path);
    const auto echo = test::read_lines(dir / "TEST.ECH");
    const std::vector<std::string> notes = lines_starting(echo, " STEP AT ");
    if (!c.stops) {
      EXPECT_EQ(r.exit_code, 0) << r.console;
      ASSERT_FALSE(notes.empty()) << r.console;
      const std::string HALVED =
          " STEP AT       0.0000 DAYS HALVED TO   0.2500E+01 DAYS AND TAKEN AGAIN: "
          "ITS PRESSURE SOLVE DID NOT CONVERGE IN ";
      EXPECT_EQ(notes[0].substr(0, HALVED.size()), HALVED);
      continue;
    }
    ASSERT_NE(r.exit_code, 0) << r.console;
    EXPECT_TRUE(notes.empty());
    const auto at = std::find(echo.begin(), echo.end(), " ***** ERROR *****");
    ASSERT_NE(at, echo.end()) << r.console;
    ASSERT_GE(echo.end() - at, 6);
    EXPECT_EQ(at[1], " PROGRAM STOPPED AT TIME STEP 1, TIME 5: THE PRESSURE SOLVE DID NOT CONVERGE");
    EXPECT_EQ(at[3], "     DT(DAYS)  METHOD  IPREC  ITERATIONS  RELATIVE RESIDUAL  OUTCOME");
    EXPECT_EQ(at[4].substr(0, 28), "   0.5000E+01    OMIN      3") << at[4];
    EXPECT_TRUE(at[4].ends_with("  GONE TO SLEEP")) << at[4];
    // The residual the solve ended with, far above ZETAIT.
    EXPECT_GT(std::stod(test::words_of(at[4])[4]), 1e-6) << at[4];
    EXPECT_EQ(at[5].substr(0, 40), " THE STEP NEEDS A CONVERGED PRESSURE SOL");
  }
}

/// The lines of a run's console that report a step: its time and size.
std::vector<std::string> step_lines(const std::string& console) {
  std::vector<std::string> steps;
  for (std::size_t at = 0; at < console.size();) {
    const std::size_t end = std::min(console.find('\n', at), console.size());
    const std::string line = console.substr(at, end - at);
    const std::vector<std::string> w = test::words_of(line);
    if (w.size() == 2 && std::isdigit(static_cast<unsigned char>(w[0][0])) &&
        std::isdigit(static_cast<unsigned char>(w[1][0])))
      steps.push_back(line);
    at = end + 1;
  }
  return steps;
}

/// The first line at which two texts part, "" where they are equal.
std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
    const std::string x = k < a.size() ? a[k] : "(none)", y = k < b.size() ? b[k] : "(none)";
    if (x != y) return "line " + std::to_string(k + 1) + ":\n" + x + "\n" + y;
  }
  return "";
}

// The example at ITMAX 10 to day 20, then gas injection to day 24.05 whose first step of 4 days does not
// converge in 100 iterations and is taken again at 2 days (the next step ends the segment); and the same
// deck whose gas segment starts with 2 days, taken at once. A halved step is that step taken from the
// state it started from, to the bit: both runs, their stores written to all the digits of their reals,
// store the same state at the end and write the same history and step lines.
TEST(RunStepRedo, HalvedStepIsTheSameSizeTakenFromTheStepsStart) {
  struct Run {
    std::string console;
    std::vector<std::string> store, history;
  };
  const auto run = [](const std::string& DT) {
    test::TempDir dir;
    test::Edits edits = solver_edits("4", "1", "10");
    edits.push_back({"  365.0    1.0    2    0.0    0.0\n", "   20.0    1.0    2    0.0    0.0\n"});
    edits.push_back({"  730.0    1.0    1    0.0    0.0\n", "  24.05    " + DT + "    1    0.0    0.0\n"});
    edits.push_back({"NO STORE FILE\nCC\n     1     0\n", "NO STORE FILE\nCC\n     1     1\n"});
    test::prepare_example_deck(dir.path, edits);
    const auto r =
        test::run_command("cd '" + dir.path.string() + "' && '" MRX_STORE_ALL_DIGITS_BINARY "' 2>&1");
    EXPECT_EQ(r.exit_code, 0) << r.console;
    return Run{r.console, test::read_lines(dir / "TEST.STO"), test::read_lines(dir / "TEST.HIS")};
  };
  const Run halved = run("4.0"), direct = run("2.0");
  const std::string NOTE =
      " STEP AT      20.0000 DAYS HALVED TO   0.2000E+01 DAYS AND TAKEN AGAIN: ITS PRESSURE SOLVE DID NOT "
      "CONVERGE IN 100 ITERATIONS\n";
  ASSERT_NE(halved.console.find(NOTE), std::string::npos) << halved.console;
  ASSERT_EQ(direct.console.find(" STEP AT      20.0000 DAYS"), std::string::npos) << direct.console;
  ASSERT_FALSE(halved.store.empty());
  EXPECT_EQ(first_difference(halved.store, direct.store), "");
  EXPECT_EQ(first_difference(halved.history, direct.history), "");
  EXPECT_EQ(first_difference(step_lines(halved.console), step_lines(direct.console)), "");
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
