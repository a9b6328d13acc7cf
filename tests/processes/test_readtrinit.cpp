// The reader of the initial tracer concentrations: both builds, the two input modes, a tracer listed
// twice, no tracer at all, the echo layouts, and the refusals of a tracer number or mode out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "processes/processes.hpp"
#include "support/deck_start.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

using test::expect_block;

// Fixes the length of the vectors column returns and of the expected ones, so it must change
// together with the grid sizes in start.
constexpr int NB = 6;  // 2 x 3 x 1 blocks

struct ReadTrinit : test::DeckTest {
  /// Three tracers on a 2 x 3 x 1 grid, the section text on unit 1 and the echo on unit 2.
  void start(const std::string& section) {
    restart();
    test::allocate_run({.NXM = 2, .NYM = 3, .NZM = 1, .NCMT = 3});
    test::set_grid(1, 2, 3, 1);
    TRACERS.NCTR = 3;
    for (int t = 1; t <= 3; ++t) {
      // Name and unit are both eight characters wide with their leading blanks, and EchoLayouts
      // expects those blanks inside the parentheses.
      TRACERS.NAMET(t) = "  TRATER";
      TRACERS.TRUNITC(t) = "     PPM";
    }
    test::write_file("INPUT.DAT", section);
    open_unit(1, "INPUT.DAT", Status::Old);
    open_unit(2, "TEST.ECH", Status::Unknown);
  }
  void read(bool natural_build) { natural_build ? READTRINIT() : READTRINIT_ALT(); }
  // Element n - 1 holds block n, because TRTOT counts from 1 and the vector from 0.
  std::vector<double> column(int t) {
    std::vector<double> c;
    for (int n = 1; n <= NB; ++n) c.push_back(TRACERS.TRTOT(n, t));
    return c;
  }
};

// Three lines stand before each record of the section: the tracer count, each entry line and each
// entry's values.
const std::string CC3 = "CC\nCC\nCC\n";

TEST_F(ReadTrinit, ModesRepeatsAndEmptySectionInBothBuilds) {
  struct Case {
    const char* what;
    std::string section;
    int ntrinit;
    std::vector<double> t1, t2, t3;
  };
  const std::vector<double> zero(NB, 0.0);
  // An entry line holds the tracer number and then the mode: 0 takes one value for the whole grid,
  // 1 takes one value per block. In the last case the zeros of the second entry must replace the
  // 9.5 of the first, and NTRINIT stays 2 because it counts entries, not distinct tracers.
  const std::vector<Case> cases = {
      {"no tracer", CC3 + "0\n", 0, zero, zero, zero},
      {"one value for every block", CC3 + "1\n" + CC3 + "2 0\n" + CC3 + "200.0\n", 1, zero,
       std::vector<double>(NB, 200.0), zero},
      {"one value per block over three lines, block order",
       CC3 + "1\n" + CC3 + "1 1\n" + CC3 + "1 2\n3 4 5\n6 extra-is-not-read\n",
       1,
       {1, 2, 3, 4, 5, 6},
       zero,
       zero},
      {"a tracer listed twice: the later entry holds",
       CC3 + "2\n" + CC3 + "3 0\n" + CC3 + "9.5\n" + CC3 + "3 1\n" + CC3 + "0 0 7 0 0 8\n",
       2,
       zero,
       zero,
       {0, 0, 7, 0, 0, 8}},
  };
  for (const bool natural : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (natural ? " (natural build)" : " (block build)"));
      // Each case in each build starts afresh, so values stored by one read cannot satisfy the
      // checks of the next.
      start(c.section);
      read(natural);
      EXPECT_EQ(TRACERS.NTRINIT, c.ntrinit);
      EXPECT_EQ(column(1), c.t1);
      EXPECT_EQ(column(2), c.t2);
      EXPECT_EQ(column(3), c.t3);
    }
}

// Expected lines from tests/processes/trinit_layouts.f90 compiled with gfortran; the grid table
// is the one of the per-block echoes.
TEST_F(ReadTrinit, EchoLayouts) {
  // Tracer 2 is listed before tracer 1 to show that the echo follows the order of the entries. In
  // the table, row 1 holds blocks 1 to 3 and row 2 blocks 4 to 6.
  start(CC3 + "2\n" + CC3 + "2 0\n" + CC3 + "200.0\n" + CC3 + "1 1\n" + CC3 + "1 2 3 4 5 6\n");
  READTRINIT();
  const auto lines = echo();
  expect_block(lines, {"", "   2 TRACERS INITIALLY PRESENTED IN THE RESERVOIR", "",
                       " INIT. CONCENTRATION FOR TRACER     2 (   TRATER ) (      PPM ) ", "   200.0000", "",
                       " INIT. CONCENTRATION FOR TRACER     1 (   TRATER ) (      PPM ) ", "", " LZ =    1"});
  expect_block(lines,
               {"     1 0.10000E+01 0.20000E+01 0.30000E+01", "     2 0.40000E+01 0.50000E+01 0.60000E+01"});

  start(CC3 + "0\n");
  READTRINIT_ALT();
  // The whole echo is compared here, so any further line after the count fails the test.
  EXPECT_EQ(echo(), (std::vector<std::string>{"", "   0 TRACERS INITIALLY PRESENTED IN THE RESERVOIR"}));
}

TEST_F(ReadTrinit, RefusesATracerOutsideTheTracersAndAnUnknownMode) {
  struct Case {
    const char* entry;
    std::vector<std::string> tail;
  };
  // With NCTR = 3, the numbers 0 and 4 lie just outside the range on either side. Each entry has a
  // single fault, so only the check it names can stop the run.
  const Case cases[] = {
      {"0 0",
       {"  THE TRACER NUMBER MUST BE ONE OF THE TRACERS 1 TO NCTR.", "   ENTRY     1   ITRNUM =         0"}},
      {"4 1",
       {"  THE TRACER NUMBER MUST BE ONE OF THE TRACERS 1 TO NCTR.", "   ENTRY     1   ITRNUM =         4"}},
      {"2 2",
       {"  THE INPUT MODE OF AN INITIAL TRACER MUST BE 0 OR 1.", "   ENTRY     1   ITRINIT =         2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    start(CC3 + "1\n" + CC3 + c.entry + "\n" + CC3 + "1.0\n");
    set_stop_echo_unit(2);
    testing::internal::CaptureStdout();
    EXPECT_THROW(READTRINIT(), RunStopped);
    // Ends the capture, which must happen before the next case starts another one.
    testing::internal::GetCapturedStdout();
    std::vector<std::string> tail = {"", " ***** ERROR *****",
                                     " PROGRAM STOPPED IN SUBROUTINE READTRINIT DUE TO:"};
    tail.insert(tail.end(), c.tail.begin(), c.tail.end());
    tail.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE 8");
    test::expect_tail_and_record_line(echo(), tail, 8);
  }
}

}  // namespace
}  // namespace mrx
