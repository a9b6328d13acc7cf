// The Corey-type parameter sets in their four forms, the completion of the high-number sets, and the
// Jerauld records.
#include <functional>

#include "input/rock_fluid_records.hpp"
#include "rock_fluid_fixture.hpp"

namespace mrx::test::rockfluid {
namespace {

using RP = RelPermGroup;

/// Every block 1..NB of the array holds v.
void expect_all(Array<double, 1> RP::*a, double v, const char* what) {
  // The pointer to member picks a field of the global RELPERM at the time of the call, so a table
  // of expectations built earlier still reads the current run's arrays. With GRID.NB at 0 the loop
  // would pass without checking anything, so the grid has to be set up first.
  for (int n = 1; n <= GRID.NB; ++n) EXPECT_DOUBLE_EQ((RELPERM.*a)(n), v) << what << " block " << n;
}

class CoreySets : public RockFluidTest {};

// Each case is a separate run: fresh process, grid with its phase count, ICAP, deck, then the
// read. The NEXT text behind the records is the check on how much was read, as a reader taking one
// record too few or too many does not end in front of it.
TEST_F(CoreySets, RecordsPerPhaseCountAndHighSetSwitch) {
  struct Expect {
    Array<double, 1> RP::*a;
    double v;
    const char* what;
  };
  struct Case {
    const char* name;
    // np goes to grid(), icap to RELPERM.ICAP and irperm to forms(), where it selects the form in
    // which the parameters are read.
    int np, icap, irperm;
    std::string deck;
    std::vector<Expect> expect;
  };
  // Residual saturations, end points and exponents, one record each. The values differ within each
  // record, so an entry stored in a neighbour's place shows up.
  const std::string three_phase = rec("0.2 0.1 0.15 0.05") + rec("0.8 0.9 0.7") + rec("2 3 4 5");
  // Completion copies the end points and exponents of the low set but not its residual
  // saturations: P1RC takes 0.8 from P1RW and E2C2 takes 4 from the third record, while S1RC stays
  // 0 although S1RW is 0.2. The entries of the fourth phase, such as S4RW1 and P4RC, are 0 too.
  const std::vector<Expect> three_phase_completed = {
      {&RP::S1RW, 0.2, "S1RW"}, {&RP::S3RW, 0.05, "S3RW"}, {&RP::P3RW, 0.7, "P3RW"}, {&RP::E3W, 5, "E3W"},
      {&RP::S1RC, 0, "S1RC"},   {&RP::S3RC, 0, "S3RC"},    {&RP::P1RC, 0.8, "P1RC"}, {&RP::P3RC, 0.7, "P3RC"},
      {&RP::E1C, 2, "E1C"},     {&RP::E2C2, 4, "E2C2"},    {&RP::P4RC, 0, "P4RC"},   {&RP::E4C1, 0, "E4C1"},
      {&RP::S4RW1, 0, "S4RW1"}};
  // The four-phase row checks mostly the first and last value of its records, where a wrong record
  // length or a swapped pair of records would show. Its fourth record is split as 1 1 1 and 1 over
  // two lines, so a record has to go on to the next line until it has its four values.
  const Case cases[] = {
      {"three phases, no high sets: three records, high sets completed", 3, 0, 0, three_phase,
       three_phase_completed},
      {"two phases take the three-phase records", 2, 0, 0, three_phase, three_phase_completed},
      {"four phases with high sets: six records of 6, 6, 4, 4, 6, 6 values",
       4,
       1,
       0,
       rec("0.1 0.2 0.3 0.4 0.5 0.6") + rec("0.01 0.02 0.03 0.04 0.05 0.06") + rec("0.9 0.8 0.7 0.6") +
           rec("1 1 1\n1") + rec("1 2 3 4 5 6") + rec("6 5 4 3 2 1"),
       {{&RP::S1RW, 0.1, "S1RW"},
        {&RP::S4RW2, 0.6, "S4RW2"},
        {&RP::S1RC, 0.01, "S1RC"},
        {&RP::S4RC2, 0.06, "S4RC2"},
        {&RP::P4RW, 0.6, "P4RW"},
        {&RP::P4RC, 1, "P4RC"},
        {&RP::E4W2, 6, "E4W2"},
        {&RP::E1C, 6, "E1C"},
        {&RP::E4C2, 1, "E4C2"}}},
      {"a form outside 0 to 3 reads nothing; the completion copies zeros",
       3,
       0,
       5,
       "",
       {{&RP::S1RW, 0, "S1RW"}, {&RP::P1RC, 0, "P1RC"}, {&RP::E3C, 0, "E3C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The groups are global, so without a fresh start the values of one case could satisfy the
    // expectations of the next, above all the zeros of the last case.
    fresh_process();
    grid(2, 1, 2, c.np);
    RELPERM.ICAP = c.icap;
    ListReader& d = deck(c.deck + NEXT);
    ParamForms in = forms(d, c.irperm);
    read_corey_sets(in);
    expect_next(d);
    for (const Expect& e : c.expect) expect_all(e.a, e.v, e.what);
  }
}

// The whole echo is compared, so an additional line fails the test. Three records give three
// groups of blank line, labels and values; the completed high sets are not echoed.
TEST_F(CoreySets, OneRecordEchoesEachRecordOnce) {
  grid(1, 1, 1);
  ListReader& d = deck(rec("0.2 0.1 0.15 0.05") + rec("0.8 0.9 0.7") + rec("2 3 4 5") + NEXT);
  ParamForms in = forms(d, ONE_RECORD);
  read_corey_sets(in);
  const std::vector<std::string> expect = {
      "", "       S1RW     S2RW1     S2RW2      S3RW", "    0.20000   0.10000   0.15000   0.05000",
      "", "       P1RW      P2RW      P3RW",           "    0.80000   0.90000   0.70000",
      "", "        E1W      E2W1      E2W2       E3W", "    2.00000   3.00000   4.00000   5.00000"};
  EXPECT_EQ(echo(), expect);
}

// In this form one set of comment lines stands before a group of NZ lines, and line K serves every
// block of layer K. The last line, 3 0 0 0 9 9, has two values more than needed; they must be
// dropped with the rest of the line for the deck to stand at NEXT.
TEST_F(CoreySets, RecordPerLayerFillsItsLayer) {
  grid(2, 2, 3);
  ListReader& d = deck(comments() + "0.1 0 0 0\n0.2 0 0 0\n0.3 0 0 0\n" + comments() +
                       "0.5 0 0\n0.6 0 0\n0.7 0 0\n" + comments() + "1 0 0 0\n2 0 0 0\n3 0 0 0 9 9\n" + NEXT);
  ParamForms in = forms(d, RECORD_PER_LAYER);
  read_corey_sets(in);
  expect_next(d);
  for (int K = 1; K <= 3; ++K)
    for (int J = 1; J <= 2; ++J)
      for (int I = 1; I <= 2; ++I) {
        // Expected values follow from K alone. In layer 2, S1RW is 0.2, P1RW is 0.4 + 0.2 = 0.6
        // and E1W is 2; E1C has the same 2 through the completion, as the deck has no record for
        // it.
        const int n = IBLK(I, J, K);
        EXPECT_DOUBLE_EQ(RELPERM.S1RW(n), 0.1 * K) << n;
        EXPECT_DOUBLE_EQ(RELPERM.P1RW(n), 0.4 + 0.1 * K) << n;
        EXPECT_DOUBLE_EQ(RELPERM.E1W(n), K) << n;
        EXPECT_DOUBLE_EQ(RELPERM.E1C(n), K) << n;
      }
  // One label line per layer, not one per block: the grid has 12 blocks but only 3 layers.
  EXPECT_EQ(count_lines("       P1RW      P2RW      P3RW"), 3);
}

// A name line precedes each list, while the comment lines come only once before each group of
// lists. S1RW is the one list with differing values, so it alone shows whether natural order is
// turned into block order.
TEST_F(CoreySets, ListsInDeckAreStoredByBlockAndEchoedInBlockOrder) {
  grid(2, 3, 1);
  // S1RW in natural order 0.1 .. 0.6 over two lines; the other lists by repeat counts, each leaving
  // the water and the other phase a mobile range.
  const std::string lists = "S1RW\n0.1 0.2 0.3\n0.4 0.5 0.6\nS2RW1\n6*0.3\nS2RW2\n6*0.3\nS3RW\n6*0.3\n";
  ListReader& d = deck(comments() + lists + comments() + "P1RW\n6*1\nP2RW\n6*1\nP3RW\n6*1\n" + comments() +
                       "E1W\n6*2\nE2W1\n6*2\nE2W2\n6*2\nE3W\n6*2\n" + NEXT);
  ParamForms in = forms(d, LISTS_IN_DECK);
  read_corey_sets(in);
  expect_next(d);
  for (int J = 1; J <= 3; ++J)
    for (int I = 1; I <= 2; ++I) EXPECT_DOUBLE_EQ(RELPERM.S1RW(IBLK(I, J, 1)), 0.1 * (I + 2 * (J - 1)));
  // Blocks 1..6 are the cells (1,1), (1,2), (1,3), (2,1), (2,2), (2,3): natural positions 1, 3, 5, 2, 4, 6.
  const auto lines = echo_from("       S1RW     S2RW1     S2RW2      S3RW", 18);
  ASSERT_EQ(lines.size(), 18u);
  const char* first[] = {"0.10000", "0.30000", "0.50000", "0.20000", "0.40000", "0.60000"};
  // Index n stands for block n + 1. For n = 1 that is block 2, cell (1,2), the third value of the
  // list, so its line must begin with 0.30000.
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(lines[3 * n], "       S1RW     S2RW1     S2RW2      S3RW");
    EXPECT_EQ(lines[3 * n + 1], std::string("    ") + first[n] + "   0.30000   0.30000   0.30000");
  }
}

// All values come from the files, and the deck holds only NEXT to prove that nothing was taken
// from it. Each file holds its arrays one after the other, each behind a header line of its own.
TEST_F(CoreySets, DataFilesOnConsecutiveUnits) {
  grid(2, 1, 1);
  // Header lines that hold numbers are still skipped.
  write_file(dir / "SRW", "1 2 3\n0.1 0.2\n9\n0.3 0.3\nh\n0.4 0.4\nh\n0.5 0.6 extra\n");
  write_file(dir / "SRC", "h\n0.01 0.02\nh\n2*0\nh\n2*0\nh\n0.05 0.06\n");
  write_file(dir / "PRW", "h\n0.8 0.9\nh\n2*1\nh\n2*1\n");
  write_file(dir / "PRC", "h\n0.7 0.6\nh\n2*1\nh\n2*1\n");
  write_file(dir / "EW", "h\n2 3\nh\n2*2\nh\n2*2\nh\n2*2\n");
  write_file(dir / "EC", "h\n4 5\nh\n2*2\nh\n2*2\nh\n2*2\n");
  // With ICAP at 1 the high sets are read from SRC, PRC and EC instead of being completed from the
  // low sets. The differing values prove it: P1RC of block 2 is 0.6 from PRC, whereas a copy of
  // P1RW would give 0.9.
  RELPERM.ICAP = 1;
  ListReader& d = deck(NEXT);
  ParamForms in = forms(d, LISTS_IN_FILE);
  read_corey_sets(in);
  expect_next(d);
  // The names are in the order of opening, low set before high set for each kind of parameter.
  // Units run from 301, and IUAUX ends at 306, the last unit taken and not the next one free.
  const char* names[] = {"SRW", "SRC", "PRW", "PRC", "EW", "EC"};
  for (int u = 0; u < 6; ++u) EXPECT_EQ(unit_file_name(301 + u), names[u]);
  EXPECT_EQ(SIZES.IUAUX, 306);
  // Natural order and block order coincide on a 2 x 1 x 1 grid.
  EXPECT_DOUBLE_EQ(RELPERM.S1RW(2), 0.2);
  EXPECT_DOUBLE_EQ(RELPERM.S3RW(2), 0.6);
  EXPECT_DOUBLE_EQ(RELPERM.S3RC(1), 0.05);
  EXPECT_DOUBLE_EQ(RELPERM.P1RC(2), 0.6);
  EXPECT_DOUBLE_EQ(RELPERM.E1C(2), 5);
  EXPECT_EQ(count_lines("        E1C      E2C1      E2C2       E3C"), 2);
}

// The five records hold 6, 6, 6, 3 and 3 values. The echo does not keep the order of the first
// one: SWMIN and SGRMAX are its first and sixth values and are printed together, before the four
// values that stand between them in the deck.
TEST_F(CoreySets, JerauldRecords) {
  grid(1, 1, 1);
  ListReader& d = deck(rec("0.15 0.1 0.2 0.25 0.12 0.3") + rec("1 2 3 4 5 6") + rec("7 8 9 10 11 12") +
                       rec("0.5 1.5 2.5") + rec("2 3 4") + NEXT);
  read_jerauld_records(d);
  expect_next(d);
  const auto& R = RELPERM;
  EXPECT_DOUBLE_EQ(R.SGRMAX, 0.3);
  EXPECT_DOUBLE_EQ(R.SOR, 0.12);
  EXPECT_DOUBLE_EQ(R.CWG3, 6);
  EXPECT_DOUBLE_EQ(R.COG1, 12);
  EXPECT_DOUBLE_EQ(R.BJER3, 2.5);
  EXPECT_DOUBLE_EQ(R.EKGCW, 4);
  const auto lines = echo();
  ASSERT_GE(lines.size(), 8u);
  const std::vector<std::string> head = {"",
                                         "  ----JERALD MODEL WAS CHOSEN----",
                                         "",
                                         "      SWMIN      SGRMAX",
                                         "   0.15E+00  0.30E+00",
                                         "",
                                         "      SWRG      SORW       SORG       SOR",
                                         "   0.10E+00  0.20E+00  0.25E+00  0.12E+00"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), head);
}

// An exponent below 0 would turn a curve upside down (kr above its end point, infinite at the
// residual): refused in the data file and in the Jerauld records, with the file and line of the value.
TEST_F(CoreySets, NegativeExponentsAreRefusedWhereTheyAreRead) {
  struct Case {
    const char* name;
    // The read is kept as a function because the table is built before the loop resets the process
    // and sets the grid; files and deck must be made after that, just before the reading.
    std::function<void()> read;
    std::vector<std::string> block;
    std::string file;
    // Counted from 0: the refused value is the second of its list or record in both cases, hence
    // 1.
    long value;  ///< the refused value's position in its record
    int line;
  };
  // The caller passes the number as text because the two readers print it differently, -0.200000
  // from the data file and -2 from the Jerauld record.
  const auto impossible = [](const std::string& item, const std::string& value) {
    return std::vector<std::string>{
        "", " ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO AN IMPOSSIBLE VALUE OF " + item,
        " " + item + " = " + value + "   (ALLOWED: 0 OR ABOVE)"};
  };
  const Case cases[] = {
      {"E1W of block 2 in the file EW",
       [&] {
         // Only SRW, PRW and EW are written: ICAP is not set to 1 here, so the files of the high
         // sets are not asked for. The first two hold acceptable values so that the read gets as
         // far as EW.
         write_file(dir / "SRW", "h\n2*0.1\nh\n2*0.1\nh\n2*0.1\nh\n2*0.1\n");
         write_file(dir / "PRW", "h\n2*1\nh\n2*1\nh\n2*1\n");
         write_file(dir / "EW", "h\n2.0\n-0.2\nh\n2*2\nh\n2*2\nh\n2*2\n");
         ParamForms in = forms(deck(NEXT), LISTS_IN_FILE);
         read_corey_sets(in);
       },
       impossible("E1W(2)", "-0.200000"), "EW", 1, 3},
      {"Jerauld CWO4",
       [&] { read_jerauld_records(deck(rec("0.15 0.1 0.2 0.25 0.12 0.3") + rec("1 -2 3 4 5 6") + NEXT)); },
       impossible("CWO4", "-2"), "INPUT.DAT", 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_process();
    grid(2, 1, 1);
    EXPECT_THROW(c.read(), RunStopped);
    const auto lines = echo();
    ASSERT_GE(lines.size(), c.block.size());
    // Records accepted before the refused one have already been echoed, so only the tail of the
    // echo is compared. The size check above keeps the iterator from moving in front of the first
    // line.
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(c.block.size()), lines.end()), c.block);
    const InputPlace at = last_read_place(c.value);
    EXPECT_EQ(at.file, c.file);
    EXPECT_EQ(at.first_line, c.line);
  }
}

}  // namespace
}  // namespace mrx::test::rockfluid
