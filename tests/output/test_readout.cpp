// The output-control reader after the component section, as the main program calls them: values,
// echo lines, the table-size warning, the order check and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "output/output.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::Edits;
using test::expect_block;
using test::expect_tail;

// Two rows of the TABLE list as they stand in the deck: the time, then seven flags in the order of
// the echoed heading, MPRP to MPRATES. The edits use this string as the text to be replaced, so
// its blanks must match the deck exactly.
const std::string TABLE_ROWS = "   10.0  1  1  0  1  0  0  1\n   20.5  1  1  1  1  1  1  1\n";
const std::string WARNING = " ***** WARNING *****";
// Holds only for the tables whose capacity is 3. The monitor rows have a capacity of 2 and a
// message that says MODULEPARA, so their test spells out its own line.
const std::string CUT_TO_3 =
    "  EXCEEDED THE TABLE SIZE DEFINED IN PARAMETER  TABLE SIZE WAS SET TO   3 AND THE FOLLOWING LINES WERE "
    "IGNORED.";

struct Readout : test::DeckTest {
  // Each edit is a pair of the text to find in the deck and the text to put in its place; with no
  // edits the deck is read as it stands.
  void read(const Edits& edits = {}) {
    test::prepare_deck("three_components", dir.path, edits);
    test::start_run();
    // READOUT goes on in the deck where READHC stopped, so the two must run in this order.
    READHC();
    READOUT();
  }
  // Only the READOUT call is expected to throw: a stop in READHC leaves the helper as an exception
  // and fails the test. The echo is returned even when nothing was thrown, so the caller's
  // comparison still shows what was written.
  std::vector<std::string> refused(const Edits& edits) {
    test::prepare_deck("three_components", dir.path, edits);
    test::start_run();
    READHC();
    EXPECT_THROW(READOUT(), RunStopped);
    return echo();
  }
};

TEST_F(Readout, SectionAfterTheComponents) {
  read();
  const auto& O = OUTPUTCTL;
  EXPECT_EQ(O.NHSSKIP, 1);
  EXPECT_EQ(RUNCONTROL.NSTSKIP, 10);
  EXPECT_EQ(O.IPV, 0);
  // Reference concentrations kept as their reciprocals.
  EXPECT_EQ(O.CREF(1), 2.0);
  // The deck gives 0.5, 0.25 and 0.125. These are powers of two, so their reciprocals 2, 4 and 8
  // are exact and need no tolerance.
  EXPECT_EQ(O.CREF(2), 4.0);
  EXPECT_EQ(O.CREF(3), 8.0);
  EXPECT_EQ(O.NPR, 2);
  EXPECT_EQ(O.TPR(2), 20.5);
  // The third flag is 0 in the first row and 1 in the second, so rows stored in the wrong order
  // would show here.
  EXPECT_EQ(O.MPRIND(1), 0);
  EXPECT_EQ(O.MPRIND(2), 1);
  EXPECT_EQ(O.MPRATES(1), 1);
  // A count of 0 has no rows after it; the contour values below come out right only if the reader
  // goes straight on to the next table.
  EXPECT_EQ(O.NPF, 0);
  EXPECT_EQ(O.NCT, 1);
  EXPECT_EQ(O.TCT(1), 20.5);
  EXPECT_EQ(O.MCTPMFR(1), 0);
  EXPECT_EQ(O.MCTPRO(1), 2);
  EXPECT_EQ(O.NPRPERM, 1);
  EXPECT_EQ(O.IPRPERMG(1), 4);
  EXPECT_EQ(O.IPRPERMPH(1), 2);
  // Nothing is left in the deck, so the section took exactly its own records.
  EXPECT_TRUE(reader(1).at_end());

  // One blank and 70 letters make 71 columns. The inner lines agree: a blank, CC, 66 columns and
  // CC, where the title takes 17 of the 66 and 49 blanks fill the rest.
  const std::string border = " " + std::string(70, 'C');
  expect_block(
      echo(), {" TRACER OPTION IS NOT SELECTED",
               "",
               "",
               "",
               border,
               " CC   OUTPUT CONTROL" + std::string(49, ' ') + "CC",
               " CC" + std::string(66, ' ') + "CC",
               " CC" + std::string(66, ' ') + "CC",
               " CC" + std::string(66, ' ') + "CC",
               " CC" + std::string(66, ' ') + "CC",
               border,
               "",
               " \tNO POSTPROCESSOR WAS SELECTED",
               "",
               "    NHSSKIP: FOR <<HISTORY>> PRINTING. TABLE SIZE SET IN PARAMETER TO NHSM =    100",
               "          1",
               "",
               "    NSTSKIP: FOR <<STORE> PRINTING",
               "         10",
               "",
               "    IPV: SPECIFYS PRINTING OR SIMULATION TIMES   (0=IN DAYS 1=PORE VOLUMES INJECTED)",
               "          0",
               "",
               "    REFERENCE CONCENTRATIONS:",
               "   C1        0.500000",
               "   NC4       0.250000",
               "   NC10      0.125000",
               "",
               "        NPR: FOR <<TABLE>> PRINTING (ALSO FOR TRAPPING & ASPHALTENE DATA)",
               "          2",
               "         TPR(DAY) MPRP    MPRSAT   MPRIND   MPROMFR   MPRPMFR    MPRPRO   MPRATES",
               "      10.000         1         1         0         1         0         0         1",
               "      20.500         1         1         1         1         1         1         1",
               "",
               "        NPF: FOR 1-D <<PROFILE>> PRINTING FLAGS WILL BE IGNORED IF NOT A 1-D CASE (IGEOM>20)",
               "          0",
               "",
               "        NCT: FOR  <<CONTOUR>> PRINTING",
               "          1",
               "         TCT(D)   MCTP    MCTSAT   MCTOMFR   MCTPMFR    MCTPRO",
               "      20.500         1         1         1         0         2",
               "",
               "        NPRPERM: FOR  REL PERM PRINTING",
               "                    1",
               "",
               "         IPRPERMG   IPRPERMPH",
               "          4         2"});
  // The block may stand anywhere in the echo; this line adds that nothing follows the last monitor
  // row.
  EXPECT_EQ(echo().back(), "          4         2");
}

TEST_F(Readout, PostProcessorLine) {
  read({{"      0        0\n", "      0        1\n"}});
  expect_block(echo(),
               {" \t\"S3GRAPH\" WAS SELECTED AS THE POSTPROCESSOR", "",
                "    NHSSKIP: FOR <<HISTORY>> PRINTING. TABLE SIZE SET IN PARAMETER TO NHSM =    100"});
}

TEST_F(Readout, RowsBeyondTheCapacityAreEchoedAndDropped) {
  // Five TABLE rows for a capacity of 3; the dropped rows are out of order, which the check ignores.
  read({{"   2\nCC\nCC   TPR", "   5\nCC\nCC   TPR"},
        {TABLE_ROWS,
         TABLE_ROWS +
             "   30.0  0  0  0  0  0  0  0\n   5.0  2  0  0  0  0  0  0\n   1.0  0  0  0  0  0  0  3\n"}});
  const auto& O = OUTPUTCTL;
  // The deck asks for 5 rows, and the stored count itself is lowered to 3, so a loop up to NPR
  // stays within the rows that were kept. The third is the 30.0 row, the first of those added.
  EXPECT_EQ(O.NPR, 3);
  EXPECT_EQ(O.TPR(3), 30.0);
  EXPECT_EQ(O.MPRP(3), 0);
  EXPECT_EQ(O.NCT, 1);  // the next table is read from the right line
  // The warning stands between the last row kept and the first one dropped, so a reader of the
  // echo can tell which rows took effect.
  expect_block(
      echo(),
      {"      20.500         1         1         1         1         1         1         1",
       "      30.000         0         0         0         0         0         0         0", WARNING,
       CUT_TO_3, "       5.000         2         0         0         0         0         0         0",
       "       1.000         0         0         0         0         0         0         3", "",
       "        NPF: FOR 1-D <<PROFILE>> PRINTING FLAGS WILL BE IGNORED IF NOT A 1-D CASE (IGEOM>20)"});
}

TEST_F(Readout, MonitorRowsBeyondTheCapacity) {
  read({{"   1\nCC\nCC   IPRPERMG IPRPERMPH\nCC\n   4  2\n",
         "   3\nCC\nCC   IPRPERMG IPRPERMPH\nCC\n   4  2\n   1  1\n   2  3\n"}});
  // Three rows are asked for and two fit: 4 2 and 1 1 are kept, while 2 3 appears only in the
  // echo, below the warning.
  EXPECT_EQ(OUTPUTCTL.NPRPERM, 2);
  EXPECT_EQ(OUTPUTCTL.IPRPERMG(2), 1);
  expect_tail(
      echo(),
      {"          4         2", "          1         1", WARNING,
       "  EXCEEDED THE TABLE SIZE DEFINED IN MODULEPARA  TABLE SIZE WAS SET TO   2 AND THE FOLLOWING LINES "
       "WERE IGNORED.",
       "          2         3"});
}

// The echo is read by people: a cadence wider than its I5 field shows in full, not as asterisks, on the
// echo file of the run (as the main program names it to the stop).
TEST_F(Readout, CadenceWiderThanItsFieldEchoesInFull) {
  set_stop_echo_unit(2);
  read({{"   1  10  0\n", "   1  100000  0\n"}});
  EXPECT_EQ(RUNCONTROL.NSTSKIP, 100000);
  // The value 10 ends in column 11, the end of its I5 field in columns 7 to 11. The six digits of
  // 100000 start in column 7 too and run one column past the field.
  expect_block(echo(), {"    NSTSKIP: FOR <<STORE> PRINTING", "      100000", ""});
}

// The clock of the print times is days (IPV 0) or pore volumes injected (1); another code is refused at
// its value, after the echo of its record.
TEST_F(Readout, ClockOfThePrintTimesIsDaysOrPoreVolumes) {
  set_stop_echo_unit(2);
  const std::vector<std::string> lines = refused({{"   1  10  0\n", "   1  10  10\n"}});
  const std::string deck = test::read_file(dir.path / "INPUT.DAT");
  const auto line = 1 + std::count(deck.begin(), deck.begin() + long(deck.find("   1  10  10\n")), '\n');
  test::expect_tail_and_record_line(
      lines,
      {"         10", "", " ***** ERROR *****",
       " PROGRAM STOPPED IN SUBROUTINE READOUT DUE TO AN IMPOSSIBLE VALUE OF IPV",
       " IPV = 10   (ALLOWED: 0 OR 1)", " *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line)},
      int(line));
}

TEST_F(Readout, PrintTimesMustIncrease) {
  // The profile table is empty in the deck, so its case must replace the count of 0 with 2 and
  // supply the heading and both rows.
  const std::string profile = "CC\nCC   NPF\nCC\n   0\n";
  const std::string profile_rows =
      "CC\nCC   NPF\nCC\n   2\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n   5.0  1  0  0  1\n   5.0  "
      "1  0  0  1\n";
  struct Case {
    const char* name;
    Edits edits;
    // The last lines of the echo, so the message must also be the last thing written before the
    // stop.
    std::vector<std::string> tail;
  };
  // A time must be greater than the one before it: 20.5 after 20.5 is refused just like 7.25 after
  // 20.5. The offending row is echoed before the message. The last case concerns no time: a
  // reference concentration of zero has no reciprocal to keep. All three concentrations are echoed
  // before the check, so the tail begins with NC10 although the message names NC4.
  const Case cases[] = {
      {"two equal TABLE times",
       {{TABLE_ROWS, "   20.5  1  1  0  1  0  0  1\n   20.5  1  1  1  1  1  1  1\n"}},
       {"      20.500         1         1         1         1         1         1         1", "",
        " ***** ERROR *****", "  TABLE TIME       20.500 IS <= PREVIOUS ONE"}},
      {"equal PROFILE times",
       {{profile, profile_rows}},
       {"       5.000         1         0         0         1", "", " ***** ERROR *****",
        "  PROFILE TIME        5.000 IS <= PREVIOUS ONE"}},
      {"a CONTOUR time going back",
       {{"   1\nCC\nCC   TCT MCTP MCTSAT MCTOMFR MCTPMFR MCTPRO\nCC\n   20.5  1  1  1  0  2\n",
         "   2\nCC\nCC   TCT MCTP MCTSAT MCTOMFR MCTPMFR MCTPRO\nCC\n   20.5  1  1  1  0  2\n   7.25  0  0  "
         "0  0  0\n"}},
       {"       7.250         0         0         0         0         0", "", " ***** ERROR *****",
        "  CONTOUR TIME        7.250 IS <= PREVIOUS ONE"}},
      {"a reference concentration of zero",
       {{"   0.5  0.25  0.125\n", "   0.5  0.0  0.125\n"}},
       {"   NC10      0.125000", "", " ***** ERROR *****", "  REFERENCE CONCENTRATION OF NC4      IS <= 0."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before ended in a stopped run, so each one starts afresh before its own deck is
    // prepared.
    restart();
    expect_tail(refused(c.edits), c.tail);
  }
}

}  // namespace
}  // namespace mrx
