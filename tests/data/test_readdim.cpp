#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// The 27 title lines and 7 comment lines before the first size record. Some look like data, so a
/// reader that takes them for records goes wrong.
std::string deck_head() {
  std::string s;
  for (int i = 1; i <= 27; ++i) s += "TITLE LINE " + std::to_string(i) + "  9 9 9 9\n";
  for (int i = 1; i <= 7; ++i) s += "CC COMMENT " + std::to_string(i) + "\n";
  return s;
}

/// One group of the dimension section: a skipped line, a text line, the record.
std::string group(const std::string& record) {
  return "CC\n  88 77 66 TEXT LINE\n" + record + "\n";
}

struct ReadDim : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }

  void read_deck(const std::string& body) {
    test::write_file(dir / "INPUT.DAT", deck_head() + body + "FIRST LINE OF THE COMPONENT SECTION\n");
    READDIM();
  }
};

TEST_F(ReadDim, RecordsLandInTheirMembersAndSizesAreDerived) {
  read_deck("4 3 2 3 5 7 6 1 0 -1\n" + group("9 11 12 13 14 15 16") + group("17 18 19 20"));
  const SizesGroup& S = SIZES;
  EXPECT_EQ(S.NXM, 4);
  EXPECT_EQ(S.NYM, 3);
  EXPECT_EQ(S.NZM, 2);
  EXPECT_EQ(S.NPM, 3);
  EXPECT_EQ(S.NCM, 5);
  EXPECT_EQ(S.NCMT, 7);
  EXPECT_EQ(S.NWM, 6);
  EXPECT_EQ(S.IRDVAR, 1);
  EXPECT_EQ(S.MAXNZM, 9);
  EXPECT_EQ(S.NPRM, 11);
  EXPECT_EQ(S.NPFM, 12);
  EXPECT_EQ(S.NCTM, 13);
  EXPECT_EQ(S.NHSM, 14);
  EXPECT_EQ(S.NPRPERMM, 15);
  EXPECT_EQ(S.NDIMX2, 16);
  EXPECT_EQ(S.INQUA, 17);
  EXPECT_EQ(S.INCON, 18);
  EXPECT_EQ(S.INVEL, 19);
  EXPECT_EQ(S.NOSWTM, 20);
  // Derived: 4*3*2 blocks, (5)(4)(3) corners, two hydrocarbon phases.
  EXPECT_EQ(S.NBM, 24);
  EXPECT_EQ(S.NLAYM, 24);
  EXPECT_EQ(S.NNODM, 60);
  EXPECT_EQ(S.NBPM1, 48);
  EXPECT_EQ(S.NBCM, 1);
  EXPECT_EQ(S.NBB, 24);
  EXPECT_EQ(S.NC2M, 10);
  EXPECT_EQ(S.NCM1, 6);
  EXPECT_EQ(S.NPCM, 10);
  EXPECT_EQ(S.NDIM_A2, 2);
  EXPECT_EQ(S.NDIM_A3, 3);
  EXPECT_EQ(S.NDIM_A10, 10);
  EXPECT_EQ(S.NDIM_A30, 30);
  EXPECT_EQ(S.NDIM_A12, 12);
  EXPECT_EQ(S.NDIM_A30B, 30);
  EXPECT_EQ(S.NDIM_A20, 20);
  EXPECT_EQ(S.IUAUX, 0);  // the main program sets it, not READDIM
  EXPECT_EQ(GRID.IGEOM, 0);
  EXPECT_EQ(OUTPUTCTL.IRESTYP, -1);
  EXPECT_FALSE(unit_is_open(66));
}

// The grid-type group and the layer-count group, the rules for NBM, NLAYM, NCMT and IRESTYP, and the
// number of deck lines read (title block and dimension section).
TEST_F(ReadDim, DeckLayoutsByGridType) {
  struct Case {
    const char* name;
    std::string body;
    int igeom, nbm, nlaym, ncmt, irestyp, lines;
  };
  const std::string tables = group("7 10 10 10 100 1 50");
  const std::string foam = group("2 3 4 5");
  const Case CASES[] = {
      {"no grid-type group", "5 4 3 3 6 0 2 1 0 1\n" + tables + foam, 0, 60, 60, 1, 2, 41},
      {"IGEOMREC other than 1", "5 4 3 3 6 2 2 1 2 5\n" + tables + foam, 0, 60, 60, 2, 2, 41},
      {"grid type 50: NBM replaced", "5 4 3 3 6 0 2 1 1 0\n" + group("50 7") + tables + foam, 50, 60, 60, 1,
       0, 44},
      {"grid type 20: NBM as read, one layer", "5 4 3 3 6 0 2 1 1 -3\n" + group("20 500") + tables + foam, 20,
       500, 1, 1, -3, 44},
      {"grid type 25: layer group", "5 4 3 3 6 3 2 1 1 0\n" + group("25 300") + tables + group("12") + foam,
       25, 300, 12, 3, 0, 47},
      {"grid type 30: layer group", "5 4 3 3 6 0 2 1 1 2\n" + group("30 400") + tables + group("8") + foam,
       30, 400, 8, 1, 2, 47},
      {"Cartesian grid type 31 given", "5 4 3 3 6 0 2 1 1 0\n" + group("31 9") + tables + foam, 31, 60, 60, 1,
       0, 44},
      // Record 1 over two lines and extra values at the end of records 3 and 5.
      {"values spread over two lines",
       "5 4 3 3 6\n 0 2 1 0 0\n" + group("7 10 10 10 100 1 50 99 98") + group("2 3 4 5 6"), 0, 60, 60, 1, 0,
       42},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::fresh_process();
    read_deck(c.body);
    EXPECT_EQ(GRID.IGEOM, c.igeom);
    EXPECT_EQ(SIZES.NBM, c.nbm);
    EXPECT_EQ(SIZES.NLAYM, c.nlaym);
    EXPECT_EQ(SIZES.NCMT, c.ncmt);
    EXPECT_EQ(OUTPUTCTL.IRESTYP, c.irestyp);
    EXPECT_EQ(SIZES.dimension_lines, c.lines);
    EXPECT_EQ(SIZES.NPRM, 10);
    EXPECT_EQ(SIZES.NHSM, 100);
    EXPECT_EQ(SIZES.NOSWTM, 5);
    EXPECT_EQ(SIZES.NBPM1, c.nbm * 2);
    EXPECT_EQ(SIZES.NBB, c.nbm);
  }
}

TEST_F(ReadDim, MeshGridTypesAcceptFewerThanSevenCoefficientsPerRow) {
  struct Case {
    const char* grid;
    std::string layers;
  };
  const Case CASES[] = {{"20 50", ""}, {"30 50", group("4")}, {"50 1", ""}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.grid);
    test::fresh_process();
    read_deck("2 2 2 2 2 1 1 1 1 0\n" + group(c.grid) + group("3 1 1 1 1 1 1") + c.layers + group("0 0 0 0"));
    EXPECT_EQ(SIZES.MAXNZM, 3);
  }
}

TEST_F(ReadDim, TheExampleDeckHasACompleteDimensionSection) {
  std::filesystem::copy_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT",
                             dir / "INPUT.DAT");
  READDIM();
  EXPECT_EQ(SIZES.dimension_lines, 27 + 14);
  EXPECT_EQ(SIZES.NBM, 300);
  EXPECT_EQ(SIZES.NPM, 3);
  EXPECT_EQ(SIZES.NCM, 6);
  EXPECT_EQ(SIZES.NCMT, 1);
  EXPECT_EQ(SIZES.NWM, 2);
  EXPECT_EQ(SIZES.IRDVAR, 1);
  // The band of the banded solve of the 10 x 10 x 3 grid: 2 NY NZ + 1 columns.
  EXPECT_EQ(SIZES.MAXNZM, 61);
  EXPECT_EQ(GRID.IGEOM, 0);
}

// Every constant with the value it must hold, bit for bit; the single-precision ones as the widened
// float values.
TEST_F(ReadDim, SetsEveryConstantExactly) {
  OUTPUTCTL.IS3INIT = 5;
  read_deck("1 1 1 3 2 1 1 1 0 0\n" + group("7 1 1 1 1 1 1") + group("0 0 0 0"));
  const ConstantsGroup& K = CONSTANTS;
  struct Case {
    const char* name;
    double got, expect;
  };
  const Case CASES[] = {
      {"EPS8", K.EPS8, 1e-8},
      {"P05B", K.P05B, 0.05},
      {"C5EM5", K.C5EM5, 5e-5},
      {"TINY30", K.TINY30, 1e-30},
      {"ZERO", K.ZERO, 0.0},
      {"EPS3", K.EPS3, 0.001},
      {"C0P01", K.C0P01, 0.01},
      {"P05", K.P05, 0.05},
      {"P7F", K.P7F, 0.699999988079071},
      {"ONE", K.ONE, 1.0},
      {"TWO", K.TWO, 2.0},
      {"THREE", K.THREE, 3.0},
      {"FOUR", K.FOUR, 4.0},
      {"P9", K.P9, 0.9},
      {"P11", K.P11, 0.11},
      {"HALF", K.HALF, 0.5},
      {"THIRD", K.THIRD, 0.3333333333333333},
      {"P2", K.P2, 0.2},
      {"SIXTHD", K.SIXTHD, 0.16666666666666666},
      {"NINTH", K.NINTH, 0.1111111111111111},
      {"QUART", K.QUART, 0.25},
      {"P99999", K.P99999, 0.99999},
      {"P95", K.P95, 0.95},
      {"P99", K.P99, 0.99},
      {"HUNDRED", K.HUNDRED, 100.0},
      {"RGAS", K.RGAS, 10.732000350952148},
      {"TENTH", K.TENTH, 0.1},
      {"C00195F", K.C00195F, 0.0019499999471008778},
      {"C199F", K.C199F, 1.9900000095367432},
      {"C500", K.C500, 500.0},
      {"C537", K.C537, 5.369999885559082},
      {"P999", K.P999, 0.999},
      {"SQRT2F", K.SQRT2F, 1.4142135381698608},
      {"RSQRT8F", K.RSQRT8F, 0.3535533845424652},
      {"THOUSAND", K.THOUSAND, 1000.0},
      {"ZEROB", K.ZEROB, 0.0},
      {"ONEB", K.ONEB, 1.0},
      {"TWOB", K.TWOB, 2.0},
      {"THREEB", K.THREEB, 3.0},
      {"THIRDB", K.THIRDB, 0.3333333333333333},
      {"C1BY27", K.C1BY27, 0.037037037037037035},
      {"SIXTHS", K.SIXTHS, 0.1666666716337204},
      {"TWOPI3F", K.TWOPI3F, 2.094395160675049},
      {"FOURPI3F", K.FOURPI3F, 4.188790321350098},
      {"TWOTHIRDF", K.TWOTHIRDF, 0.6666666865348816},
      {"ONEC", K.ONEC, 1.0},
      {"HENCA", K.HENCA, 1.435563e23},
      {"HENCB", K.HENCB, -5.115},
      {"HENCC", K.HENCC, 7.8756476},
      {"HENCD", K.HENCD, -6869.5},
      {"HENCE", K.HENCE, 0.0},
      {"PCWATER", K.PCWATER, 217.6},
      {"TCWATER", K.TCWATER, 647.3},
      {"MWWATER", K.MWWATER, 18.015},
      {"RGAS2", K.RGAS2, 10.732000350952148},
      {"EPS10", K.EPS10, 1e-10},
      {"EPS3B", K.EPS3B, 0.001},
      {"EPS8B", K.EPS8B, 1e-8},
      {"EPS10B", K.EPS10B, 1e-10},
      {"EPS11", K.EPS11, 1e-11},
      {"EPS12", K.EPS12, 1e-12},
      {"NEPS10", K.NEPS10, -1e-10},
      {"NEPS12", K.NEPS12, -1e-12},
      {"SQRT2", K.SQRT2, 1.4142135623730951},
      {"PPM", K.PPM, 1e6},
      {"LITPERFT3", K.LITPERFT3, 28.31684684753418},
      {"CM3PERFT3", K.CM3PERFT3, 28316.84765625},
      {"FT3PERBBL", K.FT3PERBBL, 5.61460018157959},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expect);
  }
  EXPECT_EQ(OUTPUTCTL.IS3INIT, 0);
}

// Sizes the system cannot work with stop the run with the reason and the value, and the line of the
// record that holds them. Derived extents are computed wide: each case below wraps or overflows a 32-bit
// product (the expected values are the exact products).
TEST_F(ReadDim, RefusedSizesStopWithTheReasonAndTheValue) {
  struct Case {
    const char* name;
    std::string body;
    const char* reason;
    int line;  // the record: the title and comment lines take lines 1 to 34, each group three lines
  };
  const std::string tables7 = group("7 1 1 1 1 1 1");
  const std::string tables5 = group("5 1 1 1 1 1 1");
  const std::string foam = group("0 0 0 0");
  const Case CASES[] = {
      {"five phases", "3 3 3 5 4 1 1 1 0 0\n" + tables7 + foam, " NPM GREATER THAN 4: NPM = 5", 35},
      {"five coefficients, no grid type", "3 3 3 3 4 1 1 1 0 0\n" + tables5 + foam,
       " MAXNZM LESS THAN 7 FOR A CARTESIAN GRID: MAXNZM = 5, IGEOM = 0", 38},
      {"five coefficients, grid type 31", "3 3 3 3 4 1 1 1 1 0\n" + group("31 27") + tables5 + foam,
       " MAXNZM LESS THAN 7 FOR A CARTESIAN GRID: MAXNZM = 5, IGEOM = 31", 41},
      {"six coefficients, grid type 25",
       "3 3 3 3 4 1 1 1 1 0\n" + group("25 27") + group("6 1 1 1 1 1 1") + group("3") + foam,
       " MAXNZM LESS THAN 7 FOR A CARTESIAN GRID: MAXNZM = 6, IGEOM = 25", 41},
      // 2000 * 2000 * 1000 = 4e9 wraps to -294967296 in 32 bits.
      {"blocks", "2000 2000 1000 3 4 1 1 1 0 0\n" + tables7 + foam,
       " ARRAY EXTENT NXM*NYM*NZM = 4000000000 DOES NOT FIT A 32-BIT ARRAY INDEX", 35},
      {"blocks of negative limits", "-100000 100000 1 3 4 1 1 1 0 0\n" + tables7 + foam,
       " ARRAY EXTENT NXM*NYM*NZM = -10000000000 DOES NOT FIT A 32-BIT ARRAY INDEX", 35},
      // 1290**3 = 2146689000 fits, 1291**3 = 2151685171 does not.
      {"corners", "1290 1290 1290 3 4 1 1 1 0 0\n" + tables7 + foam,
       " ARRAY EXTENT (NXM+1)*(NYM+1)*(NZM+1) = 2151685171 DOES NOT FIT A 32-BIT ARRAY INDEX", 35},
      {"two lists of components", "3 3 3 3 2000000000 1 1 1 0 0\n" + tables7 + foam,
       " ARRAY EXTENT 2*NCM = 4000000000 DOES NOT FIT A 32-BIT ARRAY INDEX", 35},
      {"phase-component pairs", "3 3 3 4 1000000000 1 1 1 0 0\n" + tables7 + foam,
       " ARRAY EXTENT (NPM-1)*NCM = 3000000000 DOES NOT FIT A 32-BIT ARRAY INDEX", 35},
      // The block count of a mesh comes from the grid-type record.
      {"mesh blocks by phase", "3 3 3 4 4 1 1 1 1 0\n" + group("20 1000000000") + tables5 + foam,
       " ARRAY EXTENT NBM*(NPM-1) = 3000000000 DOES NOT FIT A 32-BIT ARRAY INDEX", 38},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::write_file(dir / "INPUT.DAT", deck_head() + c.body);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    // The block, the place, and last the record the refused value was read as.
    const std::string block =
        std::string(" ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE READDIM DUE TO\n") + c.reason +
        "\n *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(c.line) + "\n";
    ASSERT_TRUE(r.console.starts_with(block)) << r.console;
    const std::string rest = r.console.substr(block.size());
    EXPECT_EQ(rest.find('\n'), rest.size() - 1) << r.console;
    EXPECT_TRUE(test::is_record_line(rest.substr(0, rest.size() - 1), c.line)) << r.console;
  }
}

// The deck itself, named in the user's terms.
TEST_F(ReadDim, ADeckThatIsNoFileIsNamedSo) {
  const std::string head = " ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE READDIM DUE TO\n";
  test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.console,
            head + " INPUT.DAT NOT FOUND IN " + std::filesystem::canonical(dir.path).string() + "\n");
  std::filesystem::create_directory(dir / "INPUT.DAT");
  r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.console, head + " INPUT.DAT IS A DIRECTORY\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.ECH"));
}

}  // namespace
}  // namespace mrx
