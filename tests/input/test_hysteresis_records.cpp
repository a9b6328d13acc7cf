// The hysteresis records: accepted and refused codes, the announcement, the records the digits need,
// and the Land constants.
#include <algorithm>
#include <map>
#include <set>

#include "input/rock_fluid_records.hpp"
#include "rock_fluid_fixture.hpp"
#include "support/deck_start.hpp"

namespace mrx::test::rockfluid {
namespace {

// Shared helpers for reading a deck of hysteresis records and looking at its echo. They do not
// reset anything, so a test that reads more than once calls fresh_process() and grid() before each
// read.
class HysteresisRecords : public RockFluidTest {
 protected:
  /// Reads the hysteresis records of `text`; returns whether the run was stopped.
  bool read(const std::string& text, int IPERM, int IRPERM = ONE_RECORD,
            const RockFluidLayout& layout = NATURAL_ROCK_FLUID) {
    // IPERM must be in place before the read, because it decides along with the digits which
    // records are expected.
    RELPERM.IPERM = IPERM;
    ListReader& d = deck(text);
    ParamForms in = forms(d, IRPERM);
    // Only RunStopped counts as a stop; another exception passes through and fails the test. The
    // position in the deck is checked only after a complete read, since a stopped one may end
    // anywhere.
    try {
      read_hysteresis_records(in, layout);
    } catch (const RunStopped&) {
      return true;
    }
    expect_next(d);
    return false;
  }
  /// The echo after the label and value lines of the phase digits.
  std::vector<std::string> after_digits() {
    // The three lines dropped are the blank line, the labels and the digits. A shorter echo is
    // returned as it is, so that a test comparing it fails with the lines that were really
    // written.
    const auto lines = echo();
    return lines.size() > 3 ? std::vector<std::string>(lines.begin() + 3, lines.end()) : lines;
  }
};

// The accepted codes: water, oil and gas digits of the model table.
const std::set<int> ACCEPTED = {0,   1,   3,   4,   10,  21,  23,  24,  40,  100, 101, 104, 121, 123, 124,
                                311, 313, 314, 321, 323, 324, 341, 343, 344, 401, 403, 404, 421, 423, 424};

// Of the 64 combinations tried, 30 are in the table. Accepted and refused codes both stop here, as
// the deck has nothing after the digits, so the stop itself tells nothing; the first line after
// the digits does.
TEST_F(HysteresisRecords, OnlyTheCodesOfTheTableAreAccepted) {
  // Every combination of digits that the phases allow; the deck ends after the digits, so an accepted
  // code stops at the next record after its announcement and a refused one at its error block.
  for (int w : {0, 1, 3, 4})
    for (int o : {0, 1, 2, 4})
      for (int g : {0, 1, 3, 4}) {
        // The digits 3, 2 and 4 give 300 + 20 + 4 = 324.
        const int code = 100 * w + 10 * o + g;
        SCOPED_TRACE(code);
        fresh_process();
        grid(1, 1, 1);
        ASSERT_TRUE(read(rec(std::to_string(w) + " " + std::to_string(o) + " " + std::to_string(g)), 1));
        const auto lines = after_digits();
        ASSERT_FALSE(lines.empty());
        const bool refused = lines[0] == " ***** ERROR *****";
        EXPECT_EQ(refused, ACCEPTED.count(code) == 0);
        if (!refused) {
          EXPECT_EQ(RELPERM.IHYSTCODE, code);
        }
      }
}

// Each deck lists its records in the order of reading, and read() checks that the reader ends at
// NEXT, so a record too many or too few for the digits fails the row. Only the announcement is
// compared line by line; echoes of later records may follow it.
TEST_F(HysteresisRecords, AcceptedCodesAnnounceTheirModelsAndReadWhatTheDigitsNeed) {
  // The second value is ILAND. At 0 no Land constants are read, so none of the decks below has a
  // record for them.
  const std::string tol = rec("0.01 0");
  const std::string hystb = rec("1 2 3");
  const std::string sc = rec("0.05 0.1 0.15");
  struct Case {
    const char* name;
    int IPERM;
    std::string deck;
    std::vector<std::string> announcement;
  };
  // HYSTA, the record 4 5 6, appears in the rows with a digit 4 (40, 324, 403) and also for 313
  // under IPERM 7, which has none. A water digit of 3 brings the water record: two values under
  // IPERM 2, three under IPERM 7, and under IPERM 6 just its comment lines.
  const Case cases[] = {
      {"no hysteresis: all later records still read",
       1,
       rec("0 0 0") + tol + hystb + sc,
       {" WATER PHASE HAS NO HYSTERESIS,OIL PHASE HAS NO HYSTERESIS,GAS PHASE HAS NO HYSTERESIS"}},
      {"code 101 on three lines",
       1,
       rec("1 0 1") + tol + hystb + sc,
       {" WATER PHASE HYSTERESIS BY CARLSON MODEL,", " OIL PHASE HAS NO HYSTERESIS,",
        " GAS PHASE HYSTERESIS BY CARLSON MODEL"}},
      {"code 40: oil digit 4 reads HYSTA; two-phase gas text",
       2,
       rec("0 4 0") + tol + hystb + rec("4 5 6") + sc,
       {" WATER PHASE HAS NO HYSTERESIS,OIL PHASE HSYTERESIS BY QVHYST MODEL,HYSTERESIS IS NOT APPLICABLE TO "
        "GAS "
        "PHASE(TWO-PHASE WATER-OIL FLOW)"}},
      {"code 324: HYSTA, the three-phase water record, HYSTWET2, in that order",
       2,
       rec("3 2 4") + tol + hystb + rec("4 5 6") + rec("0.5 2.5") + rec("0.7") + sc,
       {" WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,OIL PHASE HYSTERESIS BY FAYERS MODEL,GAS PHASE "
        "HYSTERESIS BY QVHYST MODEL"}},
      {"water digit 3 with the Jerauld model: three comment lines only",
       6,
       rec("3 1 1") + tol + hystb + comments() + sc,
       {" WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,OIL PHASE HYSTERESIS BY CARLSON MODEL,GAS PHASE "
        "HYSTERESIS BY CARLSON MODEL"}},
      {"code 403",
       1,
       rec("4 0 3") + tol + hystb + rec("4 5 6") + sc,
       {" WATER PHASE HYSTERESIS BY QVHYST MODEL,OIL PHASE HAS NOT HYSTERESIS,GAS PHASE HYSTERESIS BY LARSEN "
        "AND "
        "SKAUGE MODEL"}},
      {"QVKR3P: the water record with two coefficients, no critical saturations",
       7,
       rec("3 1 3") + tol + hystb + rec("4 5 6") + rec("0.4 1.5 2.5"),
       {" WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,OIL PHASE HYSTERESIS BY CARLSON MODEL,GAS PHASE "
        "HYSTERESIS BY LARSEN AND SKAUGE MODEL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_process();
    grid(1, 1, 1);
    // Here a stop is a failure, unlike in the test of the table, because every deck is complete
    // for its code.
    ASSERT_FALSE(read(c.deck + NEXT, c.IPERM));
    const auto lines = after_digits();
    for (std::size_t i = 0; i < c.announcement.size(); ++i) {
      ASSERT_LT(i, lines.size());
      EXPECT_EQ(lines[i], c.announcement[i]);
    }
    // Every row has this record, and its third value is right only if the records before it were
    // consumed in full.
    EXPECT_DOUBLE_EQ(RELPERM.HYSTB(3), 3);
    // Under IPERM 7 the water record is 0.4 1.5 2.5, so its third value must land in C212P3P. That
    // deck has no record of critical saturations, and SC has to keep its 0; the other rows end
    // with 0.05 0.1 0.15.
    if (c.IPERM == 7) {
      EXPECT_DOUBLE_EQ(RELPERM.PR12P3P, 0.4);
      EXPECT_DOUBLE_EQ(RELPERM.C212P3P, 2.5);
      EXPECT_DOUBLE_EQ(RELPERM.SC(1), 0);
    } else {
      EXPECT_DOUBLE_EQ(RELPERM.SC(3), 0.15);
    }
  }
}

// Code 324 needs every optional record except the Land constants, which makes it the case for
// checking where each value is stored. The start of the echo is compared from its first line, with
// the announcement on a single line in the default layout.
TEST_F(HysteresisRecords, Code324StoresItsModelParameters) {
  grid(1, 1, 1);
  ASSERT_FALSE(read(rec("3 2 4") + rec("0.01 0") + rec("1 2 3") + rec("4 5 6") + rec("0.5 2.5") + rec("0.7") +
                        rec("0.05 0.1 0.15") + NEXT,
                    2));
  const auto& R = RELPERM;
  EXPECT_EQ(R.IHYSTCODE, 324);
  EXPECT_DOUBLE_EQ(R.HYSTA(3), 6);
  EXPECT_DOUBLE_EQ(R.PR12P3P, 0.5);
  EXPECT_DOUBLE_EQ(R.E12P3P, 2.5);
  EXPECT_DOUBLE_EQ(R.HYSTWET2, 0.7);
  const std::vector<std::string> head = {
      "",
      "      IHYSTPH1      IHYSTPH2      IHYSTPH3",
      "           3          2          4",
      R"( WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,OIL PHASE HYSTERESIS BY FAYERS MODEL,GAS PHASE HYSTERESIS BY QVHYST MODEL)",
      "       SATTOLHYSTILAND",
      "   0.01000      0"};
  const auto lines = echo();
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  // The label line is looked up rather than counted, so the check does not depend on how many
  // lines the records before it echo.
  const auto pr = echo_from(" PR12P3P     E12P3P", 2);
  ASSERT_EQ(pr.size(), 2u);
  EXPECT_EQ(pr[1], "     0.500         2.500");
}

// The expected text is put together from the digits and then split according to the line count of
// the code. Since the comparison covers everything after the digits, line breaks and spelling must
// both match.
TEST_F(HysteresisRecords, TheBlockOrderBuildReportsEachCodeOnTheLinesOfItsRow) {
  // The report texts follow from the digits; the block-order build writes them on 1, 3 or 4 lines as
  // its code table says (3 lines for 040 and 100 put both gas texts on the third).
  const std::map<int, int> LINES = {{0, 3},   {1, 3},   {3, 3},   {4, 3},   {10, 4},
                                    {21, 1},  {23, 3},  {24, 3},  {40, 3},  {100, 3},
                                    {101, 3}, {104, 3}, {121, 3}, {123, 3}, {124, 1}};
  for (const int code : ACCEPTED) {
    SCOPED_TRACE(code);
    // For 324 this gives w = 3, o = 32 % 10 = 2 and g = 4. The digits then index the model names,
    // where entry 0 is empty because digit 0 has a sentence of its own.
    const int w = code / 100, o = code / 10 % 10, g = code % 10;
    const std::string model[5] = {"", "CARLSON", "FAYERS", "LARSEN AND SKAUGE", "QVHYST"};
    const std::string water =
        w == 0 ? "WATER PHASE HAS NO HYSTERESIS," : "WATER PHASE HYSTERESIS BY " + model[w] + " MODEL,";
    // Water digit 4 with oil digit 0, as in 401, 403 and 404, has the wording HAS NOT instead of
    // HAS NO.
    std::string oil = o == 0 ? (w == 4 ? "OIL PHASE HAS NOT HYSTERESIS," : "OIL PHASE HAS NO HYSTERESIS,")
                             : "OIL PHASE HYSTERESIS BY " + model[o] + " MODEL,";
    // Codes 10 and 40 have their own spelling of the oil text, and the comparison is letter by
    // letter, so these replace the text built from the digits.
    if (code == 10) oil = "OIL PHASE HISTERESIS BY CARLSON MODEL,";
    if (code == 40) oil = "OIL PHASE HSYTERESIS BY QVHYST MODEL,";
    // Gas digit 0 means two-phase flow unless all digits are 0. Among the accepted codes this
    // holds for 10, 40 and 100, and only these get the tail in brackets.
    const bool two_phase = g == 0 && code != 0;
    const std::string gas =
        g == 0 ? (two_phase ? "HYSTERESIS IS NOT APPLICABLE TO GAS PHASE" : "GAS PHASE HAS NO HYSTERESIS")
               : "GAS PHASE HYSTERESIS BY " + model[g] + " MODEL";
    const std::string tail = two_phase ? "(TWO-PHASE WATER-OIL FLOW)" : "";
    // A code without an entry is reported on one line, which covers all codes from 311 up.
    const int lines = LINES.count(code) ? LINES.at(code) : 1;
    // On one line only the water text has a leading space, while on several lines each text has
    // one. Code 10 is the only one with four lines, the tail standing alone on the last. A count
    // other than 1, 3 or 4 would leave the list empty and fail the comparison.
    std::vector<std::string> expected;
    if (lines == 1) expected = {" " + water + oil + gas + tail};
    if (lines == 3) expected = {" " + water, " " + oil, " " + gas + tail};
    if (lines == 4) expected = {" " + water, " " + oil, " " + gas, " " + tail};
    fresh_process();
    grid(1, 1, 1);
    ASSERT_TRUE(read(rec(std::to_string(w) + " " + std::to_string(o) + " " + std::to_string(g)), 1,
                     ONE_RECORD, BLOCK_ROCK_FLUID));
    const auto after = after_digits();
    // The deck ends after the digits: the announcement is all, then the run stops at the missing
    // tolerance record.
    EXPECT_EQ(after, expected);
  }
}

TEST_F(HysteresisRecords, RefusedCodesAndLandOptionStopWithTheirErrorBlocks) {
  // The value is passed with its padding, six characters wide, because the echo prints it that
  // way: IHYSTPH1 =     2.
  auto digit_refusal = [](const char* name, const char* value, const char* allowed) {
    return std::vector<std::string>{
        " ***** ERROR *****",
        std::string(" PROGRAM STOPPED IN SUBROUTINE READRS DUE TO IMPROPER VALUE OF ") + name,
        std::string(" ") + name + " =" + value + "   (ALLOWED: " + allowed + ")"};
  };
  struct Case {
    const char* name;
    std::string deck;
    // A refused digit follows the three lines that echo the digits. The ILAND row skips 6: those
    // three, the one-line announcement of code 0, and the labels and values of the tolerance
    // record.
    int skip;  ///< echo lines before the error block
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"20: digits allowed, combination not", rec("0 2 0"), 3, test::ihystph_refusal("0 2 0")},
      {"110", rec("1 1 0"), 3, test::ihystph_refusal("1 1 0")},
      {"300", rec("3 0 0"), 3, test::ihystph_refusal("3 0 0")},
      {"gas digit 10 (the combined code 10 would be accepted)", rec("0 0 10"), 3,
       digit_refusal("IHYSTPH3", "    10", "0, 1, 3 OR 4")},
      {"water digit 2", rec("2 0 0"), 3, digit_refusal("IHYSTPH1", "     2", "0, 1, 3 OR 4")},
      {"oil digit 3", rec("0 3 1"), 3, digit_refusal("IHYSTPH2", "     3", "0, 1, 2 OR 4")},
      {"negative digit", rec("-1 0 0"), 3, digit_refusal("IHYSTPH1", "    -1", "0, 1, 3 OR 4")},
      {"ILAND 2", rec("0 0 0") + rec("0.01 2"), 6, digit_refusal("ILAND", "     2", "0 OR 1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_process();
    grid(1, 1, 1);
    // More records follow the refused one, so the deck does not simply run out and the stop is due
    // to the value. The exact line count below also proves that nothing is echoed after the error
    // block.
    EXPECT_TRUE(read(c.deck + rec("0.01 0") + rec("1 2 3") + rec("0 0 0"), 1));
    const auto lines = echo();
    ASSERT_EQ(lines.size(), c.skip + c.expect.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + c.skip, lines.end()), c.expect);
  }
}

// ILAND = 1 calls for the Land constants, and the form given by IRPERM decides where they come
// from: a deck record between the tolerance and HYSTB, the file CLAND, or nowhere. The deck tail
// is the same in all three parts, so the check at NEXT shows whether the deck was asked for them.
TEST_F(HysteresisRecords, LandConstantsInOneRecordAndFromTheirFile) {
  const std::string tail = rec("1 2 3") + rec("0.05 0.1 0.15") + NEXT;
  grid(2, 3, 1);
  ASSERT_FALSE(read(rec("1 0 1") + rec("0.01 1") + rec("0.5 1.5 2.5") + tail, 1, ONE_RECORD));
  // The second index is the phase. One record serves all six blocks, so its third value, 2.5, is
  // the gas constant of each.
  for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(RELPERM.CLAND(n, 3), 2.5);
  const auto land = echo_from("       CLAND1    CLAND2    CLAND3", 2);
  ASSERT_EQ(land.size(), 2u);
  EXPECT_EQ(land[1], "       0.50      1.50      2.50");

  // The file form: three sections in natural order, no deck line; one echo per block.
  fresh_process();
  grid(2, 3, 1);
  write_file(dir / "CLAND", "water\n1 2 3 4 5 6\noil\n6*7\ngas\n11 12 13 14 15 16\n");
  ASSERT_FALSE(read(rec("1 0 1") + rec("0.01 1") + tail, 1, LISTS_IN_FILE));
  EXPECT_EQ(unit_file_name(301), "CLAND");
  for (int J = 1; J <= 3; ++J)
    for (int I = 1; I <= 2; ++I) {
      // The natural position is also the water value in the file, and the gas value is 10 more.
      // Cell (2,2) has p = 2 + 2 = 4, so its block must hold 4 for water and 14 for gas.
      const int p = I + 2 * (J - 1);
      EXPECT_DOUBLE_EQ(RELPERM.CLAND(IBLK(I, J, 1), 1), p);
      EXPECT_DOUBLE_EQ(RELPERM.CLAND(IBLK(I, J, 1), 3), 10 + p);
    }
  EXPECT_EQ(count_lines("       CLAND1    CLAND2    CLAND3"), 6);

  // A form outside 0 to 3: nothing read, the constants stay zero.
  fresh_process();
  grid(1, 1, 1);
  // Form 4 skips only the Land constants; the records after them are still read, as read() finds
  // the deck at NEXT.
  ASSERT_FALSE(read(rec("1 0 1") + rec("0.01 1") + tail, 1, 4));
  EXPECT_DOUBLE_EQ(RELPERM.CLAND(1, 1), 0);
}

}  // namespace
}  // namespace mrx::test::rockfluid
