// READRS_UG and READRS_CP, the readers of the element grids and of the corner-point grid: their decks
// (tests/decks/ug_*, cp_*) read after a dimension section and what the mesh readers leave, echoed line
// for line as EXPECTED.ECH gives (written by gfortran from the record layouts, ug_cp_echo_oracle.f90),
// the values stored, the deck left at the next record; and each refusal with its exact block.
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::Edits;

/// A record group as the decks write it.
std::string rg(const std::string& label, const std::string& record) {
  return "CC\nCC   " + label + "\nCC\n" + record + "\n";
}

struct MeshReaderRun : test::DeckTest {
  /// The dimension section of a mesh grid, the allocation, and what the mesh readers leave: for grid
  /// types 20 and 30 NOE elements and NOV control volumes (the rock arrays sized NOE), for 50 the
  /// lattice counts. NC components named C1, C2, ...
  void start(int IGEOM, int NWM, int NC, int NX, int NY, int NZ) {
    std::string d;
    for (int i = 0; i < 27; ++i) d += "TITLE\n";
    for (int i = 0; i < 7; ++i) d += "CC\n";
    const bool element = IGEOM != 50;
    d += (element ? "2 2 2" : std::to_string(NX) + " " + std::to_string(NY) + " " + std::to_string(NZ)) +
         " 3 " + std::to_string(NC) + " 1 " + std::to_string(NWM) + " 0 1 0\n";
    d += "CC\nTEXT\n" + std::to_string(IGEOM) + " 7\n";
    d += "CC\nTEXT\n7 10 10 10 10 10 10\n";
    if (IGEOM == 30) d += "CC\nTEXT\n3\n";
    d += "CC\nTEXT\n0 0 0 0\n";
    test::write_file(dir.path / "INPUT.DAT", d);
    READDIM();
    ALLOC_ARRAYS();
    ALLOC_WORK_ARRAYS();
    ALLOC_NODE_GRID();
    SIZES.IUAUX = 300;
    COMPONENTS.NP = 3;
    COMPONENTS.NC = NC;
    for (int i = 1; i <= NC; ++i) {
      COMPONENTS.CNAME(i, 1) = "C" + std::to_string(i);
      COMPONENTS.CNAME(i, 2) = "";
    }
    if (element) {
      UGRID.NOE = 5;
      UGRID.NOV = 4;
      for (Array<double, 1>* a : {&GRID.POR, &GRID.PERMX, &GRID.PERMY, &GRID.PERMZ, &GRID.PERMXY, &GRID.PERMXZ,
                                  &GRID.PERMYX, &GRID.PERMYZ, &GRID.PERMZX, &GRID.PERMZY})
        a->allocate(UGRID.NOE);
    } else {
      GRID.NX = NX, GRID.NY = NY, GRID.NZ = NZ;
      OUTPUTCTL.NPF = 2;
    }
  }
  void start_ug(int IGEOM = 30) { start(IGEOM, 3, 2, 0, 0, 0); }
  void start_cp(int NX = 2, int NY = 3, int NZ = 2) { start(50, 2, 12, NX, NY, NZ); }

  /// Copies the deck, writes its section (edited) to INPUT.DAT and runs the reader; the exit status.
  int run(const std::string& deck, bool ug, const Edits& edits = {}) {
    set_stop_echo_unit(2);  // as the run does: the place line goes to the echo file too
    test::copy_deck(deck, dir.path);
    test::write_file(dir.path / "INPUT.DAT", test::edited(test::read_file(dir.path / "RESERVOIR.DAT"), edits));
    return run_with_stop_handler([this, ug] {
      open_unit(1, "INPUT.DAT", Status::Old);
      open_unit(2, "TEST.ECH", Status::Replace);
      if (ug)
        READRS_UG();
      else
        READRS_CP();
      // What the reader leaves open: the next deck line and the files of the fixed units.
      next_line = std::string(reader(1).read_title().view());
      for (int u : {60, 61, 62, 63}) unit_files.push_back(unit_file_name(u));
    });
  }
  std::string next_line;
  std::vector<std::string> unit_files;
  std::vector<std::string> echo() { return test::echo_lines(dir.path); }
  std::vector<std::string> expected() { return test::read_lines(dir.path / "EXPECTED.ECH"); }
};

const std::string UG_WELLS = rg("LZLAST OF EACH WELL", "3 1 2") + "CC\nCC   IWCV OF EACH WELL\nCC\n1 2 3\n4\n2 3\n";

TEST_F(MeshReaderRun, Grid30DeckIsReadAndEchoedExactly) {
  start_ug();
  ASSERT_EQ(run("ug_grid30", true), 0);
  EXPECT_EQ(echo(), expected());
  const auto& G = GRID;
  const auto& W = WELLS;
  // Counts 3, 1, 2 and then one list a well.
  const int counts[3] = {3, 1, 2};
  const std::vector<int> volumes[3] = {{1, 2, 3}, {4}, {2, 3}};
  for (int L = 1; L <= 3; ++L) {
    EXPECT_EQ(W.LZFIRST(L), 1);
    EXPECT_EQ(W.LZLAST(L), counts[L - 1]);
    for (int m = 1; m <= counts[L - 1]; ++m) EXPECT_EQ(UGRID.IWCV(L, m), volumes[L - 1][m - 1]) << L << " " << m;
  }
  EXPECT_DOUBLE_EQ(W.RW(3), 0.5);
  // Five elements from the deck and the fixed-unit files; four control volumes.
  EXPECT_EQ(G.NB, 4);
  EXPECT_DOUBLE_EQ(G.POR(5), 0.24);
  ASSERT_EQ(unit_files.size(), 4u);
  EXPECT_EQ(unit_files[0], "POR.DAT");
  EXPECT_EQ(unit_files[3], "PERMZ.DAT");
  EXPECT_EQ(SIZES.IUAUX, 300);
  EXPECT_DOUBLE_EQ(G.PERMX(4), 400);
  EXPECT_DOUBLE_EQ(G.PERMY(5), 150);
  EXPECT_DOUBLE_EQ(G.PERMZ(3), 30);
  EXPECT_DOUBLE_EQ(G.PERMXY(5), 0);
  EXPECT_DOUBLE_EQ(G.PERMXZ(5), 5);
  EXPECT_DOUBLE_EQ(G.PERMZX(5), 3.5);
  EXPECT_DOUBLE_EQ(G.PERMZY(2), -2);
  // CF of all NBM = 7 blocks, then PF.
  EXPECT_DOUBLE_EQ(G.CF(7), 7e-6);
  EXPECT_DOUBLE_EQ(G.PF, 14.7);
  // The options record: five values, the sixth of the line unread.
  EXPECT_EQ(RELPERM.IPERM, 2);
  EXPECT_EQ(RELPERM.IHYST, 0);
  // The sets of form 0 fill the NB control volumes only.
  EXPECT_DOUBLE_EQ(RELPERM.S1RC(4), 0.01);
  EXPECT_DOUBLE_EQ(RELPERM.S1RC(5), 0);
  EXPECT_DOUBLE_EQ(RELPERM.E3C(4), 1.3);
  EXPECT_DOUBLE_EQ(RELPERM.T32, 8000);
  EXPECT_EQ(SOLVER.IPRESS, 1);
  // The deck is left at the line after the solver controls.
  EXPECT_EQ(next_line.substr(0, 3), "CC ");
}

TEST_F(MeshReaderRun, Grid20TakesOneControlVolumePerWell) {
  start_ug(20);
  ASSERT_EQ(run("ug_grid30", true, {{"30 0", "20 0"}, {UG_WELLS, rg("IWCV", "4 1\n3")}}), 0);
  auto want = expected();
  want[12] = "         20         0";
  EXPECT_EQ(echo(), want);
  const int cv[3] = {4, 1, 3};
  for (int L = 1; L <= 3; ++L) {
    EXPECT_EQ(UGRID.IWCV(L, 1), cv[L - 1]);
    EXPECT_EQ(WELLS.LZFIRST(L), 1);
    EXPECT_EQ(WELLS.LZLAST(L), 1);
  }
}

TEST_F(MeshReaderRun, CornerPointDeckIsReadToItsModelRecords) {
  start_cp();
  EXPECT_NE(run("cp_lattice", false), 0);
  auto want = expected();
  want.push_back(" *** READRS_CP PARAMETER RECORDS IS NOT BUILT IN THIS VERSION *** ");
  EXPECT_EQ(echo(), want);
  const auto& G = GRID;
  // 2 x 3 x 2 cells, I fastest.
  EXPECT_EQ(G.NB, 12);
  EXPECT_EQ(G.NYNZ, 6);
  EXPECT_EQ(G.NY1, 4);
  EXPECT_EQ(G.NYNZ1, 7);
  EXPECT_EQ(G.NB1, 11);
  EXPECT_EQ(G.NBNY, 9);
  EXPECT_EQ(G.NBNYNZ, 6);
  EXPECT_EQ(G.IBLK(2, 1, 1), 2);
  EXPECT_EQ(G.IBLK(1, 2, 1), 3);
  EXPECT_EQ(G.IBLK(2, 3, 2), 12);
  // Floors: porosity 0.005 and exactly 0.01 make tight cells with every component 1e-5; a principal
  // permeability of 9e-6 is raised to 1e-5, one of 1e-5 stays; the cross terms keep what was read.
  for (int n : {1, 2}) {
    EXPECT_DOUBLE_EQ(G.POR(n), 0.01);
    for (const Array<double, 1>* p : {&G.PERMX, &G.PERMY, &G.PERMZ, &G.PERMXY, &G.PERMXZ, &G.PERMYZ})
      EXPECT_EQ((*p)(n), 1e-5) << n;
  }
  EXPECT_DOUBLE_EQ(G.POR(3), 0.2);
  EXPECT_EQ(G.PERMY(3), 1e-5);
  EXPECT_EQ(G.PERMY(4), 1e-5);
  EXPECT_DOUBLE_EQ(G.PERMXZ(5), -2.0);
  EXPECT_DOUBLE_EQ(G.PERMXY(6), 0.0);
  EXPECT_DOUBLE_EQ(G.PERMYZ(12), 1.5);
  EXPECT_DOUBLE_EQ(G.PERMX(12), 100);
  for (const Array<double, 1>* t : {&G.TMULT1, &G.TMULT2, &G.TMULT3}) EXPECT_EQ((*t)(12), 0.0);
  // CF of every cell; the fluid constants.
  EXPECT_DOUBLE_EQ(G.CF(12), 4e-6);
  EXPECT_DOUBLE_EQ(ROCKFLUID.VISCG, 0.02);
  EXPECT_DOUBLE_EQ(ROCKFLUID.DENO, 3.2);
  // TEMPF 200: TEMPR 660, RT = 10.732 * 660 = 7083.12, with the gas constant held in single precision.
  EXPECT_DOUBLE_EQ(ROCKFLUID.TEMPR, 660);
  EXPECT_DOUBLE_EQ(ROCKFLUID.RT, double(10.732f) * 660.0);
  EXPECT_NEAR(ROCKFLUID.RT, 7083.12, 1e-3);
  EXPECT_EQ(EOSOPTS.RTFL, ROCKFLUID.RT);
  EXPECT_DOUBLE_EQ(ROCKFLUID.TSTDR, 520);
  // Twelve diffusivities per phase, stored over TAU = 2.
  EXPECT_DOUBLE_EQ(DISPERSION.DIFFM(3, 12), 0.036 / 2);
  EXPECT_DOUBLE_EQ(DISPERSION.ALPHAT(2), 0.02);
  // The wells by lattice position.
  EXPECT_EQ(WELLS.IDIR(2), 1);
  EXPECT_EQ(WELLS.LZLAST(2), 2);
  EXPECT_EQ(RELPERM.ICPRES, 1);
  EXPECT_DOUBLE_EQ(RELPERM.EPC, 2.5);
  EXPECT_DOUBLE_EQ(RELPERM.RIFTWG, 20);
}

/// A refusal: the deck, its edits, the block that ends TEST.ECH and the deck line of the value.
struct Refusal {
  const char* what;
  bool ug;
  Edits edits;
  std::vector<std::string> block;
  int line;  ///< 0: no place line
};

TEST_F(MeshReaderRun, BadInputIsRefusedWithItsBlock) {
  const std::string HEAD = " ***** ERROR *****";
  const std::string WHY = " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO ";
  const std::vector<Refusal> cases = {
      {"a grid type other than the dimension section's", true, {{"30 0", "25 0"}},
       {HEAD, WHY + "A GRID TYPE OTHER THAN THAT OF THE DIMENSION SECTION", "      IGEOM   IGEOM(DIM)",
        "         25           30"},
       11},
      {"more wells than NWM", true, {{"3 2", "4 2"}},
       {HEAD, WHY + "INSUFFICIENT ARRAY SIZE FOR WELLS", "         NW       NWM", "          4         3"}, 15},
      {"a completion count above NLAYM", true, {{"3 1 2", "3 4 2"}},
       {HEAD, WHY + "A NUMBER OF WELL COMPLETIONS OUTSIDE 0 TO NLAYM", "         LW    LZLAST     NLAYM",
        "          2         4         3"},
       23},
      {"a control volume outside the mesh", true, {{"1 2 3\n4\n", "1 2 3\n5\n"}},
       {HEAD, WHY + "A WELL CONTROL VOLUME OUTSIDE THE MESH", "         LW      IWCV       NOV",
        "          2         5         4"},
       28},
      {"the per-layer porosity form", true, {{"3 0 0 0 0", "2"}},
       {HEAD, WHY + "IMPROPER VALUE OF KPOR", " KPOR =     2   (ALLOWED: 0, 1 OR 3)"}, 33},
      {"an off-diagonal file form", true, {{"CC   MPERMXZ\nCC\n1", "CC   MPERMXZ\nCC\n3"}},
       {HEAD, WHY + "IMPROPER VALUE OF MPERMXZ", " MPERMXZ =     3   (ALLOWED: 0 OR 1)"}, 66},
      {"the per-layer parameter form", true, {{"2 0 1 0 0 7", "2 0 1 1 0"}},
       {HEAD, WHY + "IMPROPER VALUE OF IRPERM", " IRPERM =     1   (ALLOWED: 0, 2 OR 3)"}, 146},
      {"a completion table on the corner-point grid", false, {{"2 2 1 1 2", "2 2 4 1 2"}},
       {HEAD, WHY + "AN IMPROPER WELL DIRECTION", "         LW      IDIR", "          2         4",
        " IDIR = 1 (X), 2 (Y) OR 3 (Z)"},
       24},
      {"a y-well outside the lattice", false, {{"2 2 1 1 2", "2 3 2 1 4"}},
       {HEAD, WHY + "A WELL LOCATION OUTSIDE THE RESERVOIR GRID",
        "         LW        LX        LY      IDIR   LZ(FIRST)  LZ(LAST)",
        "          2         2         3         2         1         4", "         NX        NY        NZ",
        "          2         3         2"},
       24},
      {"a porosity form outside 0 and 1", false, {{"CC   KPOR\nCC\n1", "CC   KPOR\nCC\n2"}},
       {HEAD, WHY + "IMPROPER VALUE OF KPOR", " KPOR =     2   (ALLOWED: 0 OR 1)"}, 28},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    if (c.ug)
      start_ug();
    else
      start_cp();
    EXPECT_NE(run(c.ug ? "ug_grid30" : "cp_lattice", c.ug, c.edits), 0);
    auto tail = c.block;
    if (c.line > 0) tail.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(c.line));
    test::expect_tail(echo(), tail);
  }
}

TEST_F(MeshReaderRun, CornerPointLatticeBeyondTheLimitsIsRefusedBeforeTheCellMap) {
  start_cp();
  GRID.NX = 3;  // NXM is 2
  EXPECT_NE(run("cp_lattice", false), 0);
  test::expect_tail(echo(), {" ***** ERROR *****",
                             " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO A CORNER-POINT LATTICE OUTSIDE THE ARRAY SIZES",
                             "         NX        NY        NZ", "          3         3         2",
                             "        NXM       NYM       NZM", "          2         3         2"});
  EXPECT_EQ(GRID.IBLK(1, 1, 1), 0);
}

}  // namespace
}  // namespace mrx
