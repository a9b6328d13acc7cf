// Bad reservoir sections: each stops the run with a non-zero status after its error block and the line
// of the refused value, which end TEST.ECH; in both builds of the reader, from the same deck.
#include <functional>
#include <string>

#include "input/readrs_fixture.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::comments;
using test::Deck;
using test::rg;

// One row of the case tables below. check() turns a row into two runs, one per build of the
// reader, so a row describes the change to a valid deck and the echo expected from it, not the
// state of a run.
struct ErrorCase {
  const char* name;
  // Called twice per row, each time on a newly made Deck, so it should set whole sections rather
  // than build on an earlier call. A std::function lets some rows capture strings of their test by
  // reference.
  std::function<void(Deck&)> change;
  // Compared line for line, blanks included. A row that begins with the error heading says nothing
  // about the echo above it; a row that begins earlier also pins the echo of the values read just
  // before the refusal.
  std::vector<std::string> tail;             ///< the last lines of TEST.ECH before the place line
  std::string at;                            ///< the line of the section that holds the refused value
  int nth = 1;                               ///< which line of that text it is (-1: the last)
  // Empty means that both builds must end the echo alike.
  std::vector<std::string> block_tail = {};  ///< the tail of the block-order build where it differs
};

/// The number of the nth line equal to `line` in text (nth = -1: the last such line); 0 for none.
int line_number(const std::string& text, const std::string& line, int nth) {
  // Numbers start at 1 and the match is on whole lines: "2" does not match "2 2 2". For the text
  // "a\nb\na\n" and the line "a", nth = 1 gives 1, nth = 2 gives 3 and nth = -1 also gives 3. The
  // newline at the end adds no empty fourth line, because start then equals the size and the loop
  // ends.
  int number = 0, found = 0, last = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    ++number;
    // When the last line has no newline, end is npos and end - start is a huge length; compare()
    // cuts it at the end of the text, so that line is still matched correctly.
    if (text.compare(start, end - start, line) == 0) {
      last = number;
      // The count of matches is 1 or more here, so nth = -1 never equals it and the scan goes on
      // to the end with the latest match kept in last.
      if (++found == nth) return number;
    }
    // Needed before the step below: npos + 1 wraps to 0, which would start the scan again at the
    // top of the text and never end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Too few matches for a positive nth, or no match at all, gives 0, which check() treats as a
  // mistake in the row.
  return nth < 0 ? last : 0;
}

// The leading blanks of these four texts are part of the expected output. They are std::string
// objects so that a reason can be joined to DUE_TO with a plus sign.
const std::string HEAD = " ***** ERROR *****";
const std::string DUE_TO = " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO";
const std::string GRID_SIZE = "         NX        NY        NZ";
// Serves two purposes: the dimensions of the grid most rows run on, and in the first case of
// GridSizeAndType the limits NXM, NYM and NZM, which are also 2 each.
const std::string GRID_2X2X2 = "          2         2         2";

// Adds to the shared fixture the one procedure that the tests below put their rows through.
struct ReadrsErrors : test::ReadrsRun {
  // Runs one row through both builds: prepare the limits and the deck, run it with standard output
  // held back, find the line of the refused value in the same deck text, then compare the end of
  // the echo with the row.
  void check(const ErrorCase& c) {
    for (const bool block : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (block ? ", block order" : ", natural order"));
      block_order = block;
      limits();
      // Made inside the loop, so the second build starts from an unchanged deck and not from the
      // one the first pass altered.
      Deck deck;
      c.change(deck);
      set_stop_echo_unit(2);  // as the run does: the place line goes to the echo file too
      testing::internal::CaptureStdout();
      // EXPECT and not ASSERT: a fatal failure would return from here with the capture still open,
      // and GoogleTest allows only one capture of standard output at a time, so the next one would
      // abort the tests.
      EXPECT_NE(run(deck.text()), 0);
      testing::internal::GetCapturedStdout();
      // The expected number is worked out from the deck text itself, so records may be added ahead
      // of the refused one without editing the tables. The search covers the whole deck, not just
      // the changed section: an earlier line with the same text shifts what nth must be.
      const int line = line_number(deck.text(), c.at, c.nth);
      // Zero means that the row names a text the deck does not hold. The return ends this row, its
      // other build included, but not the test that called check().
      ASSERT_GT(line, 0) << c.at;
      // The auto makes a copy, so the place line added next goes into this run's list and leaves
      // the row as it was for the other build.
      auto tail = block && !c.block_tail.empty() ? c.block_tail : c.tail;
      tail.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line));
      // The size already counts the place line. One more line than that is requested, and since
      // whole lists are compared, without_record_line() has to bring it back to exactly
      // tail.size() lines for a match.
      EXPECT_EQ(test::without_record_line(echo_tail(tail.size() + 1), line), tail);
    }
  }
};

// Each grid here is two records: IGEOM and INUG, then NX, NY and NZ. The place line must name the
// record held responsible. For the x-z section the block prints IGEOM too, but the dimensions are
// blamed, as NZ = 1 is what does not fit type 23.
TEST_F(ReadrsErrors, GridSizeAndType) {
  const ErrorCase CASES[] = {
      // The grid-size banner has no blank before ERROR, and the block lists the limits.
      {"grid larger than the limits",
       [](Deck& d) { d.grid = rg("31 0") + rg("3 2 2"); },
       {" *****ERROR *****", DUE_TO, " INSUFFICIENT ARRAY SIZE FOR RESERVOIR GRID BLOCKS",
        "        NXM       NYM       NZM", GRID_2X2X2},
       "3 2 2"},
      {"x-z section with one layer",
       [](Deck& d) { d.grid = rg("23 0") + rg("2 1 1"); },
       {HEAD, DUE_TO + " INCONSISTENCY IN RESERVOIR CONFIGURATION",
        "      IGEOM        NX        NY        NZ", "         23         2         1         1"},
       "2 1 1"},
      {"variable width on a 3-D grid",
       [](Deck& d) { d.grid = rg("31 1") + rg("2 2 2"); },
       {HEAD, DUE_TO + " INCONSISTENCY IN RESERVOIR CONFIGURATION",
        "      INUG        IGEOM        NX        NY        NZ",
        "          1        31         2         2         2",
        " IGEOM=23 (2-D X-Z) OR IGEOM=12 (1-D X) IS REQUIRED WHEN USING THE VARIABLE WIDTH X-SECTION "
        "OPTION"},
       "31 1"},  // the grid type and the switch, read before the dimensions
      {"no blocks in x",
       [](Deck& d) { d.grid = rg("22 0") + rg("0 2 2"); },
       {HEAD, DUE_TO + " A NUMBER OF GRID BLOCKS BELOW 1", GRID_SIZE, "          0         2         2"},
       "0 2 2"},
      {"variable-width switch outside 0 and 1",
       [](Deck& d) { d.grid = rg("31 2") + rg("2 2 2"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF INUG", " INUG =     2   (ALLOWED: 0 OR 1)"},
       "31 2"},
      // A layered mesh (type 25 of the dimension section) has no reservoir reader.
      {"grid type that names no grid",
       [](Deck& d) { d.grid = rg("25 0") + rg("2 2 2"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF IGEOM",
        " IGEOM =    25   (ALLOWED: 11, 12, 13, 21, 22, 23 OR 31 (20, 30 AND 50 WITH THEIR MESH FILES))"},
       "25 0"},
      {"corner-point grid type",
       [](Deck& d) { d.grid = rg("50 0") + rg("2 2 2"); },
       {HEAD, DUE_TO + " A GRID TYPE THAT THIS READER DOES NOT SERVE", "      IGEOM", "         50"},
       "50 0"},
  };
  // A row that fails its fatal check leaves check() only, so the remaining rows still run and
  // report under their own names.
  for (const ErrorCase& c : CASES) check(c);
}

// The well record holds LX, LY, IDIR and the first and last completed position. In "1 1 5 1 2" the
// third number, 5, is the refused direction; in "1 1 1 1 3" the direction is x and the last
// position, 3, exceeds NX = 2. LW in the blocks is the number of the well and is not part of that
// record.
TEST_F(ReadrsErrors, Wells) {
  const ErrorCase CASES[] = {
      {"more wells than the limit",
       [](Deck& d) { d.wells = rg("3 0") + rg("0.25 0.25 0.25"); },
       {HEAD, DUE_TO + " INSUFFICIENT ARRAY SIZE FOR WELLS", "         NW       NWM",
        "          3         2"},
       "3 0"},
      {"negative well count",
       [](Deck& d) { d.wells = rg("-1 0"); },
       {HEAD, DUE_TO + " A NEGATIVE NUMBER OF WELLS", "         NW", "         -1"},
       "-1 0"},
      {"unknown direction",
       [](Deck& d) { d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 5 1 2\n"; },
       {"          1         1         5         1         2", HEAD, DUE_TO + " AN IMPROPER WELL DIRECTION",
        "         LW      IDIR", "          1         5",
        " IDIR = 1 (X), 2 (Y), 3 (Z) OR 4 (COMPLETION TABLE)"},
       "1 1 5 1 2"},
      // A well along x is completed in x columns 1..3 of a grid with two.
      {"completed range beyond the grid",
       [](Deck& d) { d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 1 1 3\n"; },
       {"          1         1         1         1         3", HEAD,
        DUE_TO + " A WELL LOCATION OUTSIDE THE RESERVOIR GRID",
        "         LW        LX        LY      IDIR   LZ(FIRST)  LZ(LAST)",
        "          1         1         1         1         1         3", GRID_SIZE, GRID_2X2X2},
       "1 1 1 1 3"},
      {"more completions than blocks",
       [](Deck& d) { d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 4 0 0\n" + rg("9"); },
       {HEAD, DUE_TO + " INSUFFICIENT ARRAY SIZE FOR WELL COMPLETIONS", "         LW   NWCOMPL       NBM",
        "          1         9         8"},
       "9"},
      {"completion cell beyond the grid",
       [](Deck& d) {
         // IDIR = 4 takes the completed cells from a table: a count, then here one line. The count
         // of 1 is within the limit of 8, so the reader gets as far as the cell, whose x index 3
         // is beyond NX = 2.
         d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 4 0 0\n" + rg("1") + comments() + "3 1 1 1.0\n";
       },
       {"        1    1        3           1           1          1.000000", HEAD,
        DUE_TO + " A WELL COMPLETION OUTSIDE THE RESERVOIR GRID", GRID_SIZE, GRID_2X2X2},
       "3 1 1 1.0",
       1,
       // The block-order build echoes the multiplier in E11.4.
       {"        1    1        3           1           1   0.1000E+01", HEAD,
        DUE_TO + " A WELL COMPLETION OUTSIDE THE RESERVOIR GRID", GRID_SIZE, GRID_2X2X2}},
  };
  for (const ErrorCase& c : CASES) check(c);
}

// A size form of 1 is followed by one value per column, so in "100 0" the second number is the bad
// one and the block names DX(2). The echo of both values comes before the error block.
TEST_F(ReadrsErrors, CellSizesAndDepthForm) {
  const ErrorCase CASES[] = {
      {"size form outside 0 and 1",
       [](Deck& d) { d.sizes = rg("2"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF KDX", " KDX =     2   (ALLOWED: 0 OR 1)"},
       "2"},
      {"zero cell size",
       [](Deck& d) { d.sizes = rg("1") + rg("100 0"); },
       {"   100.0000    0.0000", HEAD, DUE_TO + " NON-POSITIVE GRID BLOCK SIZE", " DX(   2) =   0.0000E+00"},
       "100 0"},
      {"variable width without a width list",
       [](Deck& d) {
         // Type 23 with one block in y and two layers passes the configuration checks of the grid
         // section, so the refusal can only come later, at KDY.
         d.grid = rg("23 1") + rg("2 1 2");
         // KDX and KDY are both the record "0", and the search compares text alone, so the row
         // asks for the second such line of the deck. Another lone "0" placed ahead of KDX would
         // make that number wrong.
         d.sizes = rg("0") + rg("100") + rg("0") + rg("50");
       },
       {HEAD, DUE_TO + " INCONSISTENCY IN RESERVOIR CONFIGURATION", "      INUG       KDY",
        "          1         0",
        " KDY=1 (ONE WIDTH PER X COLUMN) IS REQUIRED WHEN USING THE VARIABLE WIDTH X-SECTION OPTION"},
       "0",
       2},  // KDY, after KDX
      {"depth form outside 0 to 5",
       [](Deck& d) { d.depths = rg("6"); },
       {"          MD", "          6", HEAD, DUE_TO + " IMPROPER VALUE OF MD",
        " MD =     6   (ALLOWED: 0 TO 5)"},
       "6"},
  };
  for (const ErrorCase& c : CASES) check(c);
}

/// The water and run-switch records with the given ISTART ISTORE and MDT records.
std::string water(const std::string& start, const std::string& mdt) {
  // The fixed records carry the reader up to the last two, which the rows vary. None of them is a
  // lone "2", so a search for the refused MDT cannot stop at one of them.
  return rg("0") + rg("3e-6") + rg("14.7") + rg("3e-6 14.7 3.467") + rg("18 0.7") + rg("140") +
         rg("60 14.7") + rg("1") + rg("0") + rg(start) + rg(mdt);
}

TEST_F(ReadrsErrors, RockSwitchesZonesAndDispersion) {
  // Porosity form 0 with the value 0.2 and all other switches off, which brings the reader
  // straight to the permeability forms. The rows hold this string by reference; that works because
  // they are used only within this test.
  const std::string rock_head = rg("0 0 0 0 0") + rg("0.2");
  const ErrorCase CASES[] = {
      {"porosity form",
       [](Deck& d) { d.rock = rg("4 0 0 0 0"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF KPOR", " KPOR =     4   (ALLOWED: 0 TO 3)"},
       "4 0 0 0 0"},
      {"multiplier switch",
       [](Deck& d) { d.rock = rg("0 0 2 0 0"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF ITMULT", " ITMULT =     2   (ALLOWED: 0 OR 1)"},
       "0 0 2 0 0"},
      // Without the refusal form 5 would read nothing and the deck would go on out of step.
      {"x permeability form",
       [&](Deck& d) { d.rock = rock_head + rg("5"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF KPERMX", " KPERMX =     5   (ALLOWED: 0 TO 3)"},
       "5"},
      {"y permeability form",
       [&](Deck& d) { d.rock = rock_head + rg("0") + rg("100") + rg("5"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF KPERMY", " KPERMY =     5   (ALLOWED: 0 TO 4)"},
       "5"},
      {"zone beyond the grid",
       [](Deck& d) {
         // The fourth switch, 1, turns the zones on. The porosity and the permeabilities that
         // follow are acceptable, so the reader reaches the zone records.
         d.rock =
             rg("0 0 0 1 0") + rg("0.2") + rg("0") + rg("100") + rg("0") + rg("100") + rg("0") + rg("10");
         // The flags select porosity only, and one zone follows. Its x range is 1 to 3 on a grid
         // with NX = 2. The zone is echoed before it is refused, hence the long line ahead of the
         // heading.
         d.zones = rg("1 0 0 0 0") + rg("1") + comments() + "1 3 1 2 1 1 2 0.5\n";
       },
       {"", "     ZONES WITH MODIFIED POROSITY:", "",
        "     IMIN =  1  IMAX =  3  JMIN =  1  JMAX =  2  KMIN =  1  KMAX =  1  IFACT = 2  FACTX =   0.5000  "
        "  ",
        HEAD, DUE_TO + " A ZONE OUTSIDE THE RESERVOIR GRID", GRID_SIZE, GRID_2X2X2},
       "1 3 1 2 1 1 2 0.5"},
      {"zone flag outside 0 and 1",
       [](Deck& d) {
         d.rock =
             rg("0 0 0 1 0") + rg("0.2") + rg("0") + rg("100") + rg("0") + rg("100") + rg("0") + rg("10");
         // The flags stand in the order IMPOR, IMKX, IMKY, IMKZ, IMSW, so the 2 belongs to IMKX.
         // No zone follows in the deck, as the reader stops at this record.
         d.zones = rg("1 2 0 1 1");
       },
       {"", "     IMPOR = 1  IMKX = 2  IMKY = 0  IMKZ = 1  IMSW = 1", HEAD,
        DUE_TO + " IMPROPER VALUE OF IMKX", " IMKX =     2   (ALLOWED: 0 OR 1)"},
       "1 2 0 1 1"},
      {"start option",
       [](Deck& d) { d.water = water("3 0", "1"); },
       {"     ISTART    ISTORE", "          3         0", HEAD, DUE_TO + " IMPROPER VALUE OF ISTART",
        " ISTART =     3   (ALLOWED: 0 TO 2)"},
       "3 0"},
      {"store option",
       [](Deck& d) { d.water = water("1 12", "1"); },
       {"     ISTART    ISTORE", "          1         12", HEAD, DUE_TO + " IMPROPER VALUE OF ISTORE",
        " ISTORE =    12   (ALLOWED: 0 OR 1)"},
       "1 12"},
      {"step control",
       [](Deck& d) { d.water = water("1 0", "2"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF MDT", " MDT =     2   (ALLOWED: 0 OR 1)"},
       "2"},
      {"zero tortuosity",
       [](Deck& d) { d.dispersion = rg("1") + comments() + "0.5 0.5\n0.5 0.5\n0.5 0.5\n" + rg("0"); },
       {"        TAU", "      0.000", HEAD, DUE_TO + " A NON-POSITIVE TORTUOSITY TAU WITH DISPERSION ON"},
       "0",
       -1},  // the last record "0" of the section
      // Porosity is a fraction of the bulk volume, as read and as the zones leave it.
      {"porosity above 1 for every block",
       [](Deck& d) {
         // Form 0 gives one value to the whole grid, so every block is wrong and the block
         // reported is the first, (1,1,1).
         d.rock =
             rg("0 0 0 0 0") + rg("1.5") + rg("0") + rg("100") + rg("0") + rg("100") + rg("0") + rg("10");
       },
       {HEAD, DUE_TO + " AN IMPOSSIBLE VALUE OF POR OF BLOCK (1,1,1)",
        " POR OF BLOCK (1,1,1) = 1.50000   (ALLOWED: 0 TO 1)"},
       "1.5"},
      // The sixth value of the list, on its second line, is cell (2,1,2) in natural order and block 6,
      // cell (2,2,1) = 2 + 2 (1 - 1) + 4 (2 - 1), in block order.
      {"porosity above 1 in a list",
       [](Deck& d) {
         // Eight values over two lines, and the place line must point to the second. With I = 2, J
         // = 1 and K = 2 the natural position is 2 + 2 (1 - 1) + 4 (2 - 1) = 6. Only the cell
         // named differs between the builds; the line is the same.
         d.rock = rg("1 0 0 0 0") + rg("0.2 0.2 0.2 0.2\n0.2 1.2 0.2 0.2") + rg("0") + rg("100") + rg("0") +
                  rg("100") + rg("0") + rg("10");
       },
       {HEAD, DUE_TO + " AN IMPOSSIBLE VALUE OF POR OF BLOCK (2,1,2)",
        " POR OF BLOCK (2,1,2) = 1.20000   (ALLOWED: 0 TO 1)"},
       "0.2 1.2 0.2 0.2",
       1,
       {HEAD, DUE_TO + " AN IMPOSSIBLE VALUE OF POR OF BLOCK (2,2,1)",
        " POR OF BLOCK (2,2,1) = 1.20000   (ALLOWED: 0 TO 1)"}},
      {"porosity zone above 1",
       [](Deck& d) {
         // 0.6 is a valid porosity, so the value as read is accepted and only the zone can cause
         // the refusal.
         d.rock =
             rg("0 0 0 1 0") + rg("0.6") + rg("0") + rg("100") + rg("0") + rg("100") + rg("0") + rg("10");
         // The zone is the single cell (1,1,2), and IFACT = 2 multiplies: 0.6 x 2.0 = 1.2, above
         // 1. The line blamed is the zone record, not the porosity record.
         d.zones = rg("1 0 0 0 0") + rg("1") + comments() + "1 1 1 1 2 2 2 2.0\n";
       },
       {"     IMIN =  1  IMAX =  1  JMIN =  1  JMAX =  1  KMIN =  2  KMAX =  2  IFACT = 2  FACTX =    2.000  "
        "  ",
        "", HEAD, DUE_TO + " AN IMPOSSIBLE VALUE OF POR OF BLOCK (1,1,2)",
        " POR OF BLOCK (1,1,2) = 1.20000   (ALLOWED: 0 TO 1)"},
       "1 1 1 1 2 2 2 2.0"},
  };
  for (const ErrorCase& c : CASES) check(c);
}

// The first relative permeability switch picks the model, and each row supplies records only as
// far as the one refused. Rows that ask for the last match do so because their text can occur
// earlier: "2 2 2", for one, is also how a grid of 2 x 2 x 2 blocks is written.
TEST_F(ReadrsErrors, RelativePermeabilityCodesAndRegions) {
  // QVKR3P with one record per set and no high sets: the four two-phase sets, S1C, BSR, then the codes.
  const std::string qvkr3p = rg("7 0 0 0 0 0") + rg("0.1 0.2 0.3 0.4 0.5 0.05") +
                             rg("0.1 0.2 0.3 0.4 0.5 0.6") + rg("1 2 3 4 5 6") + rg("1 2 3 4 5 6") +
                             rg("0.1 0.2 0.3") + rg("1 2 3 1 0");
  // Two kinds of refusal meet here. A digit may be wrong by itself, such as the 2 for water or
  // gas; or each digit may be allowed while the combination is not, as in 0 1 1, 1 1 0 and 3 0 1.
  // With 2 2 2 the water digit is reported first.
  const ErrorCase CASES[] = {
      {"endpoint code above 111",
       [&](Deck& d) { d.relperm = qvkr3p + rg("112 0 0"); },
       {HEAD, DUE_TO + " IMPROPER IPR3P DEFINITION", "        112"},
       "112 0 0"},
      {"negative endpoint code",
       [&](Deck& d) { d.relperm = qvkr3p + rg("-1 0 0"); },
       {HEAD, DUE_TO + " IMPROPER IPR3P DEFINITION", "         -1"},
       "-1 0 0"},
      {"endpoint code with a digit 5",
       [&](Deck& d) { d.relperm = qvkr3p + rg("5 0 0"); },
       {HEAD, DUE_TO + " IMPROPER IPR3P DEFINITION", "          5"},
       "5 0 0"},
      // The gas endpoint member (0.5 in F9.2) is read and echoed before the first-coefficient code fails.
      {"first-coefficient code 200 after the endpoint member",
       [&](Deck& d) { d.relperm = qvkr3p + rg("1 200 0") + rg("0.5"); },
       {"       PR3W3P", "       0.50", HEAD, DUE_TO + " IMPROPER IC13P DEFINITION", "        200"},
       "1 200 0"},
      {"water digit 2",
       [&](Deck& d) { d.relperm = rg("9 0 0 0 0 1") + rg("2 2 2"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF IHYSTPH1", " IHYSTPH1 =     2   (ALLOWED: 0, 1, 3 OR 4)"},
       "2 2 2",
       -1},
      {"gas digit 2",
       [&](Deck& d) { d.relperm = rg("9 0 0 0 0 1") + rg("0 0 2"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF IHYSTPH3", " IHYSTPH3 =     2   (ALLOWED: 0, 1, 3 OR 4)"},
       "0 0 2"},
      {"code 011", [&](Deck& d) { d.relperm = rg("9 0 0 0 0 1") + rg("0 1 1"); },
       test::ihystph_refusal("0 1 1"), "0 1 1"},
      {"code 110", [&](Deck& d) { d.relperm = rg("9 0 0 0 0 1") + rg("1 1 0"); },
       test::ihystph_refusal("1 1 0"), "1 1 0"},
      {"code 301", [&](Deck& d) { d.relperm = rg("9 0 0 0 0 1") + rg("3 0 1"); },
       test::ihystph_refusal("3 0 1"), "3 0 1"},
      {"Land option 2",
       [&](Deck& d) { d.relperm = rg("9 0 0 0 0 1") + rg("1 2 1") + rg("0.001 2"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF ILAND", " ILAND =     2   (ALLOWED: 0 OR 1)"},
       "0.001 2"},
      // 2 x 2 x 2 cells: at most 8 regions.
      {"more regions than cells",
       [&](Deck& d) { d.relperm = rg("1 0 0 0 1 0") + rg("9"); },
       {"     NREGION =   9", HEAD, DUE_TO + " IMPROPER VALUE OF NREGION",
        " NREGION =     9   (ALLOWED: 1 TO 8)"},
       "9"},
      {"no region",
       [&](Deck& d) { d.relperm = rg("1 0 0 0 1 0") + rg("0"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF NREGION", " NREGION =     0   (ALLOWED: 1 TO 8)"},
       "0",
       -1},
  };
  for (const ErrorCase& c : CASES) check(c);
}

// The solver record starts with IPRESS, IPREC and METHSL. Rows about the method keep the other two
// at 1, a valid value, so that only one setting can be refused at a time.
TEST_F(ReadrsErrors, PressureSolverAndGridType) {
  const std::string solver_for = DUE_TO + " A PRESSURE SOLVER THAT DOES NOT SERVE THE GRID TYPE";
  // The fourth number is NS1, here 10. The ORTHOMIN row writes its own record with 0 in that
  // place.
  const std::string iteration = rg("100 0 0 10 10 1e-6");
  const ErrorCase CASES[] = {
      {"no method 0",
       [&](Deck& d) { d.solver = rg("0 1 1 1.0") + iteration; },
       {"          0          1          1        1.0", HEAD, DUE_TO + " IMPROPER VALUE OF IPRESS",
        " IPRESS =     0   (ALLOWED: 1 TO 6)"},
       "0 1 1 1.0"},
      {"no method 7",
       [&](Deck& d) { d.solver = rg("7 1 1 1.0") + iteration; },
       {HEAD, DUE_TO + " IMPROPER VALUE OF IPRESS", " IPRESS =     7   (ALLOWED: 1 TO 6)"},
       "7 1 1 1.0"},
      // Method 6 hands the iterative package no method: the pressures of 8 blocks would never change.
      {"method 6 on more than one block",
       [&](Deck& d) { d.solver = rg("6 1 1 1.0") + iteration; },
       {HEAD, solver_for, "     IPRESS      IGEOM", "          6         31",
        " IPRESS = 6 SOLVES NO PRESSURE EQUATION: CHOOSE 3, 4 OR 5 (ITERATIVE)"},
       "6 1 1 1.0"},
      {"tridiagonal on a 3-D grid",
       [&](Deck& d) { d.solver = rg("1 1 1 1.0") + iteration; },
       {HEAD, solver_for, "     IPRESS      IGEOM", "          1         31",
        " IPRESS = 1 (TRIDIAGONAL) NEEDS IGEOM = 11, 12 OR 13"},
       "1 1 1 1.0"},
      {"banded on a 1-D grid",
       [&](Deck& d) {
         // With NY = 1 and NZ = 2 the band would be 2 x 1 x 2 + 1 = 5 columns, within the 7
         // available, so the grid type is the sole reason to refuse method 2.
         d.grid = rg("13 0") + rg("1 1 2");
         d.solver = rg("2 1 1 1.0") + iteration;
       },
       {HEAD, solver_for, "     IPRESS      IGEOM", "          2         13",
        " IPRESS = 2 (BANDED) NEEDS IGEOM = 21, 22, 23 OR 31"},
       "2 1 1 1.0"},
      // 2 x 2 x 2 blocks: the band has 2 NY NZ + 1 = 9 columns, PCOEF 7.
      {"band wider than the columns of PCOEF",
       [&](Deck& d) { d.solver = rg("2 1 1 1.0") + iteration; },
       {HEAD, DUE_TO + " INSUFFICIENT ARRAY SIZE FOR THE BANDED PRESSURE SOLVE", "     MAXNZM        IBW",
        "          7          9", " MAXNZM MUST BE AT LEAST THE BAND WIDTH IBW"},
       "2 1 1 1.0"},
      // The iterative methods take preconditioners 1 to 4 and orders 1 to 3; ORTHOMIN at least one
      // direction.
      {"iterative method with preconditioner 5",
       [&](Deck& d) { d.solver = rg("3 5 1 1.0") + iteration; },
       {HEAD, DUE_TO + " IMPROPER VALUE OF IPREC", " IPREC =     5   (ALLOWED: 1 TO 4)"},
       "3 5 1 1.0"},
      {"iterative method with order 0",
       [&](Deck& d) { d.solver = rg("4 1 0 1.0") + iteration; },
       {HEAD, DUE_TO + " IMPROPER VALUE OF METHSL", " METHSL =     0   (ALLOWED: 1 TO 3)"},
       "4 1 0 1.0"},
      {"ORTHOMIN without directions",
       [&](Deck& d) { d.solver = rg("5 1 1 1.0") + rg("100 0 0 0 10 1e-6"); },
       {HEAD, DUE_TO + " IMPROPER VALUE OF NS1", " NS1 =     0   (ALLOWED: 1 OR MORE)"},
       "100 0 0 0 10 1e-6"},
  };
  for (const ErrorCase& c : CASES) check(c);

  // Settings of the iterative package are not checked where no iterative method runs.
  const struct {
    const char* name;
    // An empty grid keeps the one the deck already has. The row sets IPREC = 7, METHSL = 0 and NS1
    // = 0, each of which is refused above with an iterative method, and must pass with method 1.
    std::string grid, solver;
  } ACCEPTED[] = {{"a direct method", rg("13 0") + rg("1 1 2"), rg("1 7 0 1.0") + rg("100 0 0 0 10 1e-6")}};
  // block_order is not set in this loop, so the run uses what check() left there: true, once a row
  // has gone through both builds.
  for (const auto& a : ACCEPTED) {
    SCOPED_TRACE(a.name);
    limits();
    Deck d;
    if (!a.grid.empty()) d.grid = a.grid;
    d.solver = a.solver;
    EXPECT_EQ(run(d.text()), 0);
  }

  // The tridiagonal method on a 1-D grid is accepted.
  block_order = false;
  // Natural order is set just above for this run, so the accepted tridiagonal case does not depend
  // on the runs before it.
  limits();
  Deck deck;
  deck.grid = rg("13 0") + rg("1 1 2");
  deck.solver = rg("1 1 1 1.0") + iteration;
  EXPECT_EQ(run(deck.text()), 0);
  // A zero status shows only that the deck was read to the end; this shows that the method in the
  // record is the one stored for the solver.
  EXPECT_EQ(SOLVER.IPRESS, 1);
}

}  // namespace
}  // namespace mrx
