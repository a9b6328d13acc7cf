// READRS_UG and READRS_CP, the readers of the element grids and of the corner-point grid: their decks
// (tests/decks/ug_*, cp_*) read after a dimension section and what the mesh readers leave, echoed line
// for line as EXPECTED.ECH gives (written by gfortran from the record layouts, ug_cp_echo_oracle.f90),
// the values stored, the deck left at the next record; and each refusal with its exact block.
#include <algorithm>
#include <functional>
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
      for (Array<double, 1>* a : {&GRID.POR, &GRID.PERMX, &GRID.PERMY, &GRID.PERMZ, &GRID.PERMXY,
                                  &GRID.PERMXZ, &GRID.PERMYX, &GRID.PERMYZ, &GRID.PERMZX, &GRID.PERMZY})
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
    test::write_file(dir.path / "INPUT.DAT",
                     test::edited(test::read_file(dir.path / "RESERVOIR.DAT"), edits));
    return run_with_stop_handler([this, ug] {
      open_unit(1, "INPUT.DAT", Status::Old);
      open_unit(2, "TEST.ECH", Status::Replace);
      if (ug)
        READRS_UG();
      else
        READRS_CP();
      // What the reader leaves open: the next deck line and the files of the fixed units.
      next_line = std::string(reader(1).read_title().view());
      next_line.erase(next_line.find_last_not_of(' ') + 1);
      for (int u : {60, 61, 62, 63}) unit_files.push_back(unit_file_name(u));
      for (int u = 301; u <= SIZES.IUAUX; ++u) aux_files.push_back(unit_file_name(u));
      if (then_readic) READIC();
    });
  }
  /// A corner-point deck whose section is cp_lattice's to its run switches, with MDISP 0, and then the
  /// relative-permeability records of tests/decks/cp_rf_<name>, edited; the expected echo is the lattice
  /// deck's to the same place, the MDISP echo, and the branch deck's own EXPECTED.ECH.
  int run_branch(const std::string& name, const Edits& edits = {}) {
    test::copy_deck("cp_lattice", dir.path);
    const std::string lattice = test::read_file(dir.path / "RESERVOIR.DAT");
    const std::string head = lattice.substr(0, lattice.find("CC\nCC   MDISP\n")) + "CC\nCC   MDISP\nCC\n0\n";
    const auto lattice_echo = test::read_lines(dir.path / "EXPECTED.ECH");
    const auto mdisp = std::find(lattice_echo.begin(), lattice_echo.end(), "      MDISP");
    branch_echo.assign(lattice_echo.begin(), mdisp);
    branch_echo.insert(branch_echo.end(), {"      MDISP", "          0"});
    return run_spliced(head, "cp_rf_" + name, false, edits);
  }
  /// An element-grid deck whose section is ug_grid30's to its run switches, then the relative-
  /// permeability records of tests/decks/ug_rf_<name>; the expected echo is ug_grid30's to the same
  /// place and the branch deck's own EXPECTED.ECH. The edits act on the whole section.
  int run_ug_branch(const std::string& name, const Edits& edits = {}) {
    test::copy_deck("ug_grid30", dir.path);
    const std::string grid30 = test::read_file(dir.path / "RESERVOIR.DAT");
    const std::string head = grid30.substr(0, grid30.find("CC\nCC   IPERM ICPRES ICAP IRPERM IHYST"));
    const auto grid30_echo = test::read_lines(dir.path / "EXPECTED.ECH");
    const auto options = std::find(grid30_echo.begin(), grid30_echo.end(),
                                   "      IPERM    ICPRES      ICAP    IRPERM      IHYST");
    branch_echo.assign(grid30_echo.begin(), options - 1);  // up to the empty line before the options
    return run_spliced(head, "ug_rf_" + name, true, edits);
  }
  /// The section head followed by the branch deck's RELPERM.DAT, read; the branch deck's EXPECTED.ECH
  /// goes on the end of branch_echo.
  int run_spliced(const std::string& head, const std::string& deck, bool ug, const Edits& edits) {
    test::copy_deck(deck, dir.path);
    const auto own = test::read_lines(dir.path / "EXPECTED.ECH");
    branch_echo.insert(branch_echo.end(), own.begin(), own.end());
    test::write_file(dir.path / "RESERVOIR.DAT", head + test::read_file(dir.path / "RELPERM.DAT"));
    return run(deck, ug, edits);
  }
  std::vector<std::string> branch_echo;
  std::string next_line;
  std::vector<std::string> unit_files;
  std::vector<std::string> aux_files;  ///< the files on units 301 to IUAUX when the reader returns
  bool then_readic = false;            ///< READIC follows, from the line after next_line
  std::vector<std::string> echo() { return test::echo_lines(dir.path); }
  std::vector<std::string> expected() { return test::read_lines(dir.path / "EXPECTED.ECH"); }
};

const std::string UG_WELLS =
    rg("LZLAST OF EACH WELL", "3 1 2") + "CC\nCC   IWCV OF EACH WELL\nCC\n1 2 3\n4\n2 3\n";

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
    for (int m = 1; m <= counts[L - 1]; ++m)
      EXPECT_EQ(UGRID.IWCV(L, m), volumes[L - 1][m - 1]) << L << " " << m;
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
  EXPECT_EQ(next_line, "CC");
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

TEST_F(MeshReaderRun, Grid20QvkrDeckTakesEverySetFromItsFileOverTheControlVolumes) {
  // IPERM 7, ICAP 1, IRPERM 3, IHYST 1 on grid type 20: the two-phase sets, coefficient sets, BSR
  // with its switches, the three-phase members of codes 101 and 10 and the Land constants all come
  // from files, on the units after 300 in deck order; each file's value m of control volume n is
  // f + 0.1 m + 0.01 n (f the file's place), but for the fractions: the residual saturations and end
  // points of the two-phase sets SRW2P, SRC2P, PRW2P, PRC2P hold 0, 0.25, 0.5, 0.75 + 0.01 (4 (m - 1) + n),
  // the three-phase end points of files 10 to 13 hold 0.1 (f - 9) + 0.01 n. Four control volumes of
  // NBM = 7.
  start_ug(20);
  ASSERT_EQ(run_ug_branch("qvkr3p_files", {{"30 0", "20 0"}, {UG_WELLS, rg("IWCV", "4 1\n3")}}), 0);
  branch_echo[12] = "         20         0";
  EXPECT_EQ(echo(), branch_echo);
  EXPECT_EQ(next_line, "CC   THE NEXT SECTION");
  const char* FILES[16] = {"SRW2P",       "SRC2P",        "PRW2P",         "PRC2P",
                           "C1W",         "C1C",          "C2W",           "C2C",
                           "BSR",         "PR3PWATERLOW", "PR3PWATERHIGH", "PR3PGASLOW",
                           "PR3PGASHIGH", "C23POILLOW",   "C23POILHIGH",   "CLAND"};
  ASSERT_EQ(aux_files.size(), 16u);
  for (int f = 0; f < 16; ++f) EXPECT_EQ(aux_files[f], FILES[f]);
  EXPECT_EQ(SIZES.IUAUX, 316);
  const int cv[3] = {4, 1, 3};
  for (int L = 1; L <= 3; ++L) EXPECT_EQ(UGRID.IWCV(L, 1), cv[L - 1]);
  const auto& R = RELPERM;
  // Pairs in label order (1,2) (1,3) (2,1) (2,3) (3,1) (3,2): m = 6 is (3,2), m = 1 is (1,2).
  EXPECT_DOUBLE_EQ(R.SRW2P(4, 3, 2), 0.24);
  EXPECT_DOUBLE_EQ(R.SRC2P(1, 1, 2), 0.26);
  EXPECT_DOUBLE_EQ(R.PRC2P(2, 2, 1), 0.85);
  EXPECT_DOUBLE_EQ(R.C1W2P(3, 2, 3), 5.43);
  EXPECT_DOUBLE_EQ(R.C2C2P(4, 1, 3), 8.24);
  EXPECT_EQ(R.SRW2P(2, 2, 2), 0.0);  // no diagonal
  EXPECT_EQ(R.SRW2P(5, 1, 2), 0.0);  // beyond the control volumes
  EXPECT_DOUBLE_EQ(R.BSR(4, 3), 9.34);
  EXPECT_EQ(R.ISR2P, 0);
  EXPECT_EQ(R.ISR3P, 1);
  // Codes 101 and 10: water and gas end points, the second coefficient of oil, low and high sets.
  EXPECT_DOUBLE_EQ(R.PRW3P(1, 1), 0.11);
  EXPECT_DOUBLE_EQ(R.PRC3P(4, 1), 0.24);
  EXPECT_DOUBLE_EQ(R.PRW3P(2, 3), 0.32);
  EXPECT_DOUBLE_EQ(R.PRC3P(3, 3), 0.43);
  EXPECT_DOUBLE_EQ(R.C2W3P(2, 2), 14.02);
  EXPECT_DOUBLE_EQ(R.C2C3P(4, 2), 15.04);
  EXPECT_EQ(R.PRW3P(1, 2), 0.0);
  EXPECT_EQ(R.CW3P(1, 1), 0.0);
  EXPECT_DOUBLE_EQ(R.SC(2), 0.15);  // from the record of the model, not repeated by the hysteresis
  EXPECT_DOUBLE_EQ(R.T2, 2000);
  EXPECT_DOUBLE_EQ(R.TAU2, 0.5);
  // Hysteresis 3 2 1: Land constants block by block, the model's three water parameters, HYSTWET2.
  EXPECT_EQ(R.IHYSTCODE, 321);
  EXPECT_DOUBLE_EQ(R.SATTOLHYST, 0.002);
  EXPECT_DOUBLE_EQ(R.CLAND(4, 3), 20.34);
  EXPECT_DOUBLE_EQ(R.CLAND(1, 2), 20.21);
  EXPECT_EQ(R.CLAND(5, 1), 0.0);
  EXPECT_EQ(R.HYSTA(3), 0.0);
  EXPECT_DOUBLE_EQ(R.C212P3P, 2.5);
  EXPECT_DOUBLE_EQ(R.HYSTWET2, 0.35);
  EXPECT_DOUBLE_EQ(SOLVER.OMEGA, 10);
}

TEST_F(MeshReaderRun, Grid30CoreyDeckReadsEveryHysteresisGroup) {
  // IPERM 2, ICAP 1, IRPERM 0, IHYST 1 with digits 3 2 3: after the trapping records the code on one
  // line, the tolerance, one Land record for every control volume, HYSTB, HYSTA (gas digit 3), the
  // two water parameters of the Corey models, HYSTWET2 (oil digit 2) and the S1C record.
  start_ug();
  ASSERT_EQ(run_ug_branch("hysteresis"), 0);
  EXPECT_EQ(echo(), branch_echo);
  EXPECT_EQ(next_line, "CC   THE NEXT SECTION");
  const auto& R = RELPERM;
  EXPECT_EQ(R.IHYST, 1);
  EXPECT_EQ(R.IHYSTCODE, 323);
  EXPECT_DOUBLE_EQ(R.T32, 8000);
  EXPECT_DOUBLE_EQ(R.SATTOLHYST, 0.0015);
  for (int n = 1; n <= 4; ++n) EXPECT_DOUBLE_EQ(R.CLAND(n, 3), 3.5) << n;
  EXPECT_EQ(R.CLAND(5, 3), 0.0);
  EXPECT_DOUBLE_EQ(R.HYSTB(1), 0.5);
  EXPECT_DOUBLE_EQ(R.HYSTA(2), 1.2);
  EXPECT_DOUBLE_EQ(R.PR12P3P, 0.45);
  EXPECT_DOUBLE_EQ(R.E12P3P, 2.25);
  EXPECT_DOUBLE_EQ(R.C112P3P, 1.0);  // the start value: no record of the other model
  EXPECT_DOUBLE_EQ(R.HYSTWET2, 0.35);
  EXPECT_DOUBLE_EQ(R.SC(3), 0.3);
  EXPECT_EQ(SIZES.IUAUX, 300);
}

TEST_F(MeshReaderRun, CornerPointDeckIsReadToTheEndOfItsSection) {
  start_cp();
  ASSERT_EQ(run("cp_lattice", false), 0);
  EXPECT_EQ(echo(), expected());
  EXPECT_EQ(next_line, "CC   THE NEXT SECTION");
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
  // IRTYPE 1 brings in no region records: the Corey sets of form 0 fill all twelve cells.
  EXPECT_DOUBLE_EQ(RELPERM.S2RW2(12), 0.05);
  EXPECT_DOUBLE_EQ(RELPERM.P3RC(1), 0.95);
  EXPECT_DOUBLE_EQ(RELPERM.E2C1(12), 1.1);
  EXPECT_DOUBLE_EQ(RELPERM.T222, 6000);
  EXPECT_DOUBLE_EQ(RELPERM.T32, 8000);
  EXPECT_EQ(RELPERM.IHYSTCODE, 0);
  EXPECT_EQ(SOLVER.IPRESS, 1);  // the compressed-row solver of this grid
  EXPECT_DOUBLE_EQ(SOLVER.OMEGA, 1.5);
  EXPECT_EQ(SOLVER.NS2, 10);
  EXPECT_DOUBLE_EQ(SOLVER.ZETAIT, 1e-6);
  EXPECT_EQ(SOLVER.SRELPR, 0x1p-52);
}

TEST_F(MeshReaderRun, EveryModelBranchOfTheCornerPointDeckIsReadExactly) {
  const auto& R = RELPERM;
  struct Branch {
    const char* deck;
    int NP, IAQUIF;
    std::function<void()> check;
  };
  const Branch cases[] = {
      {"corey_layers", 4, 0,
       [&] {
         // One record per layer: layer 1 is cells 1-6, layer 2 cells 7-12 (I fastest). The second record
         // runs over two lines; the fifth value of the first endpoint record is not read.
         EXPECT_DOUBLE_EQ(R.S1RW(6), 0.11);
         EXPECT_DOUBLE_EQ(R.S1RW(7), 0.12);
         EXPECT_DOUBLE_EQ(R.S4RW2(12), 0.62);
         EXPECT_DOUBLE_EQ(R.P4RW(6), 0.74);
         EXPECT_DOUBLE_EQ(R.P1RW(7), 0.81);
         EXPECT_DOUBLE_EQ(R.E4W2(7), 2.6);
         // ICAP 0: residuals of the C set 0, end points and exponents copies of the W set.
         EXPECT_EQ(R.S1RC(7), 0.0);
         EXPECT_EQ(R.S4RC2(3), 0.0);
         EXPECT_DOUBLE_EQ(R.P4RC(9), 0.84);
         EXPECT_DOUBLE_EQ(R.E4C2(12), 2.6);
         EXPECT_DOUBLE_EQ(R.E1C(1), 1.1);
         EXPECT_EQ(R.T11, 0.0);
         EXPECT_DOUBLE_EQ(SOLVER.OMEGA, 10);
       }},
      {"jerauld", 3, 0,
       [&] {
         EXPECT_DOUBLE_EQ(R.SGRMAX, 0.3);
         EXPECT_DOUBLE_EQ(R.CCG2, 1.5);
         EXPECT_EQ(R.BJER3, 0.0);  // the third number of record 4 is not read
         EXPECT_DOUBLE_EQ(R.EKGCW, 4);
         EXPECT_DOUBLE_EQ(R.T222, 0.7);
         EXPECT_DOUBLE_EQ(R.T32, 0.8);
         EXPECT_EQ(R.S1RW(1), 0.0);
         EXPECT_DOUBLE_EQ(SOLVER.OMEGA, 100);
       }},
      {"qvkr3p", 3, 0,
       [&] {
         EXPECT_DOUBLE_EQ(R.SRW2P(12, 3, 2), 0.16);
         EXPECT_DOUBLE_EQ(R.PRC2P(1, 2, 1), 0.63);
         EXPECT_DOUBLE_EQ(R.C2C2P(5, 2, 3), 4.4);
         EXPECT_DOUBLE_EQ(R.SC(2), 0.15);
         EXPECT_DOUBLE_EQ(R.BSR(12, 3), 0.7);
         EXPECT_EQ(R.ISR2P, 1);
         // Codes 101, 0, 10: end points of phases 1 and 3, the second coefficient of phase 2.
         EXPECT_EQ(R.IPR3PD(1), 1);
         EXPECT_EQ(R.IPR3PD(2), 0);
         EXPECT_EQ(R.IPR3PD(3), 1);
         EXPECT_DOUBLE_EQ(R.PRW3P(12, 3), 0.33);
         EXPECT_DOUBLE_EQ(R.PRC3P(1, 1), 0.32);
         EXPECT_EQ(R.PRW3P(1, 2), 0.0);
         EXPECT_EQ(R.IC13PD(1) + R.IC13PD(2) + R.IC13PD(3), 0);
         EXPECT_DOUBLE_EQ(R.C2C3P(6, 2), 1.14);
         EXPECT_DOUBLE_EQ(R.T2, 2000);
         EXPECT_DOUBLE_EQ(R.T12, 0.04);
         EXPECT_EQ(R.IHYSTCODE, 313);
         EXPECT_DOUBLE_EQ(R.CLAND(12, 3), 3.5);
         EXPECT_DOUBLE_EQ(R.C212P3P, 2.5);
         // No S1C record in the hysteresis section of this model: SC keeps the model's values.
         EXPECT_DOUBLE_EQ(R.SC(3), 0.05);
       }},
      {"iperm8", 3, 0,
       [&] {
         EXPECT_EQ(R.IHYSTCODE, 21);
         EXPECT_DOUBLE_EQ(R.HYSTWET2, 0.35);
         EXPECT_DOUBLE_EQ(R.SC(3), 0.3);
       }},
      {"iperm9", 3, 1,
       [&] {
         EXPECT_EQ(R.S1RW(1), 0.0);
         EXPECT_EQ(R.IHYSTCODE, 0);
         EXPECT_DOUBLE_EQ(SOLVER.OMEGA, 1.5);
       }},
  };
  for (const Branch& c : cases) {
    SCOPED_TRACE(c.deck);
    restart();
    start_cp();
    COMPONENTS.NP = c.NP;
    AQUEOUS.IAQUIF = c.IAQUIF;
    ASSERT_EQ(run_branch(c.deck), 0);
    EXPECT_EQ(echo(), branch_echo);
    EXPECT_EQ(next_line, "CC   THE NEXT SECTION");
    c.check();
  }
}

TEST_F(MeshReaderRun, EachAcceptedHysteresisCodeIsAnnouncedOnItsLines) {
  // The announcements of the code table; the tolerance label follows at once.
  const std::string W0 = "WATER PHASE HAS NO HYSTERESIS,", W1 = "WATER PHASE HYSTERESIS BY CARLSON MODEL,",
                    W3 = "WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,";
  const std::string O0 = "OIL PHASE HAS NO HYSTERESIS,", O1 = "OIL PHASE HYSTERESIS BY CARLSON MODEL,",
                    O2 = "OIL PHASE HYSTERESIS BY FAYERS MODEL,";
  const std::string GA = "HYSTERESIS IS NOT APPLICABLE TO GAS PHASE", GB = "(TWO-PHASE WATER-OIL FLOW)";
  const std::string G1 = "GAS PHASE HYSTERESIS BY CARLSON MODEL";
  const struct {
    const char* digits;
    std::vector<std::string> lines;
  } cases[] = {
      {"0 0 0", {" " + W0, " " + O0, " GAS PHASE HAS NO HYSTERESIS"}},
      {"0 1 0", {" " + W0, " OIL PHASE HISTERESIS BY CARLSON MODEL,", " " + GA, " " + GB}},
      {"0 2 1", {" " + W0 + O2 + G1}},
      {"0 4 0", {" " + W0, " OIL PHASE HSYTERESIS BY QVHYST MODEL,", " " + GA + GB}},
      {"1 0 0", {" " + W1, " " + O0, " " + GA + GB}},
      {"1 2 4", {" " + W1 + O2 + "GAS PHASE HYSTERESIS BY QVHYST MODEL"}},
      {"3 1 1", {" " + W3 + O1 + G1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    restart();
    start_cp();
    // Only the announcement is looked at: the records after it need not suit the digits.
    run_branch("iperm8", {{"\n0 2 1\n", std::string("\n") + c.digits + "\n"}});
    const auto e = echo();
    const auto digits = std::find(e.begin(), e.end(), "      IHYSTPH1      IHYSTPH2      IHYSTPH3");
    ASSERT_NE(digits, e.end());
    ASSERT_GE(e.end() - digits, long(c.lines.size()) + 3);
    const std::vector<std::string> said(digits + 2, digits + 2 + long(c.lines.size()));
    EXPECT_EQ(said, c.lines);
    EXPECT_EQ(*(digits + 2 + long(c.lines.size())), "       SATTOLHYST     ILAND");
  }
}

TEST_F(MeshReaderRun, BadRelativePermeabilityInputIsRefusedWithItsBlock) {
  const std::string HEAD = " ***** ERROR *****";
  const std::string WHY = " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO ";
  // Deck lines: the lattice head ends at line 121, the model record of a branch deck is line 125, the
  // hysteresis digits of iperm8 line 129, the three-phase codes of qvkr3p line 173.
  const struct {
    const char* what;
    const char* deck;
    Edits edits;
    std::vector<std::string> block;
    int line;
  } cases[] = {
      {"a negative IHYST",
       "iperm8",
       {{"8 0 0 0 0 1", "8 0 0 0 0 -1"}},
       {HEAD, WHY + "IMPROPER VALUE OF IHYST", " IHYST =    -1   (ALLOWED: 0 OR ABOVE)"},
       125},
      {"code 110", "iperm8", {{"\n0 2 1\n", "\n1 1 0\n"}}, test::ihystph_refusal("1 1 0"), 129},
      {"code 300", "iperm8", {{"\n0 2 1\n", "\n3 0 0\n"}}, test::ihystph_refusal("3 0 0"), 129},
      {"a gas digit 2",
       "iperm8",
       {{"\n0 2 1\n", "\n0 0 2\n"}},
       {HEAD, WHY + "IMPROPER VALUE OF IHYSTPH3", " IHYSTPH3 =     2   (ALLOWED: 0, 1, 3 OR 4)"},
       129},
      {"a water digit 2",
       "iperm8",
       {{"\n0 2 1\n", "\n2 0 0\n"}},
       {HEAD, WHY + "IMPROPER VALUE OF IHYSTPH1", " IHYSTPH1 =     2   (ALLOWED: 0, 1, 3 OR 4)"},
       129},
      {"a second-coefficient code with a digit 2",
       "qvkr3p",
       {{"101 0 10", "101 0 12"}},
       {HEAD, WHY + "IMPROPER IC23P DEFINITION", "         12"},
       173},
      {"a first-coefficient code above 111",
       "qvkr3p",
       {{"101 0 10", "101 500 10"}},
       {HEAD, WHY + "IMPROPER IC13P DEFINITION", "        500"},
       173},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start_cp();
    EXPECT_NE(run_branch(c.deck, c.edits), 0);
    auto tail = c.block;
    tail.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(c.line));
    test::expect_tail_and_record_line(echo(), tail, c.line);
  }
}

/// The QVKR3P records of a branch deck put in place of the model record of cp_rf_iperm9.
Edits qvkr3p_model(const std::string& model, const std::string& records) {
  return {{"9 0 0 0 0 0\n", model + "\n" + records}};
}

TEST_F(MeshReaderRun, QvkrFileFormTakesItsFilesOnTheNextUnitsInDeckOrder) {
  start_cp();
  // Value of array m (0-based) of file f at cell n: f + 0.1 (m + 1) + 0.001 n; a hundredth of that in
  // the files of residual saturations and end points, which hold fractions.
  auto data_file = [this](const std::string& name, int f, int arrays, const std::string& tail,
                          double scale = 1.0) {
    std::string text;
    for (int m = 0; m < arrays; ++m) {
      text += "HEADER OF ARRAY " + std::to_string(m + 1) + "\n";
      for (int n = 1; n <= 12; ++n)
        text += std::to_string(scale * (f + 0.1 * (m + 1) + 0.001 * n)) + (n % 5 ? " " : "\n");
      text += "\n";
    }
    test::write_file(dir.path / name, text + tail);
  };
  const char* two_phase[8] = {"SRW2P", "SRC2P", "PRW2P", "PRC2P", "C1W", "C1C", "C2W", "C2C"};
  for (int f = 0; f < 8; ++f) data_file(two_phase[f], f, 6, "", f < 4 ? 0.01 : 1.0);
  data_file("BSR", 8, 3, "ISR2P\n1\nISR3P\n0\n");
  const char* three_phase[6] = {"PR3PWATERLOW", "PR3PWATERHIGH", "PR3PGASLOW",
                                "PR3PGASHIGH",  "C23POILLOW",    "C23POILHIGH"};
  for (int f = 0; f < 6; ++f) data_file(three_phase[f], 9 + f, 1, "", f < 4 ? 0.01 : 1.0);
  ASSERT_EQ(
      run_branch("iperm9", qvkr3p_model("7 0 1 3 0 0", rg("RIFTWO RIFTWG", "30 20") +
                                                           rg("S1C S2C S3C", "0.1 0.15 0.05") +
                                                           rg("IPR3P IC13P IC23P", "101 0 10") +
                                                           rg("T1 TAU1 T2 TAU2 T3 TAU3", "1 2 3 4 5 6"))),
      0);
  EXPECT_EQ(next_line, "CC   THE NEXT SECTION");
  const auto& R = RELPERM;
  ASSERT_EQ(aux_files.size(), 15u);
  for (int f = 0; f < 8; ++f) EXPECT_EQ(aux_files[f], two_phase[f]);
  EXPECT_EQ(aux_files[8], "BSR");
  for (int f = 0; f < 6; ++f) EXPECT_EQ(aux_files[9 + f], three_phase[f]);
  EXPECT_EQ(SIZES.IUAUX, 315);
  EXPECT_DOUBLE_EQ(R.SRW2P(1, 1, 2), 0.00101);   // file 0, pair (1,2), cell 1
  EXPECT_DOUBLE_EQ(R.PRC2P(12, 3, 2), 0.03612);  // file 3, pair (3,2), cell 12
  EXPECT_DOUBLE_EQ(R.C2C2P(7, 2, 3), 7.407);     // file 7, pair (2,3), cell 7
  EXPECT_DOUBLE_EQ(R.BSR(12, 3), 8.312);
  EXPECT_EQ(R.ISR2P, 1);  // the switches from the file
  EXPECT_EQ(R.ISR3P, 0);
  EXPECT_DOUBLE_EQ(R.PRW3P(5, 1), 0.09105);
  EXPECT_DOUBLE_EQ(R.PRC3P(5, 3), 0.12105);
  EXPECT_EQ(R.PRW3P(5, 2), 0.0);
  EXPECT_DOUBLE_EQ(R.C2C3P(12, 2), 14.112);
  EXPECT_DOUBLE_EQ(R.TAU2, 4);
}

TEST_F(MeshReaderRun, QvkrLayerAndUnknownFormsOfTheCornerPointDeck) {
  const auto& R = RELPERM;
  // One record per layer, ICAP 0: four W sets, then BSR with other switches on the second layer.
  start_cp();
  std::string layers;
  // The residual saturations and end points, fractions, a tenth of the coefficients.
  for (const char* set : {"SR1W2 ...", "PR1W2 ..."})
    layers += rg(set, "0.01 0.02 0.03 0.04 0.05 0.06\n0.07 0.08 0.09 0.10 0.11 0.12");
  for (const char* set : {"C11W2 ...", "C21W2 ..."})
    layers += rg(set, "0.1 0.2 0.3 0.4 0.5 0.6\n0.7 0.8 0.9 1.0 1.1 1.2");
  ASSERT_EQ(run_branch("iperm9", qvkr3p_model("7 0 0 1 0 0", layers + rg("S1C S2C S3C", "0.1 0.15 0.05") +
                                                                 rg("BSR1 BSR2 BSR3 ISR2P ISR3P",
                                                                    "0.5 0.6 0.7 1 0\n0.8 0.9 1 0 1") +
                                                                 rg("IPR3P IC13P IC23P", "0 0 0"))),
            0);
  EXPECT_EQ(next_line, "CC   THE NEXT SECTION");
  EXPECT_DOUBLE_EQ(R.SRW2P(6, 3, 2), 0.06);
  EXPECT_DOUBLE_EQ(R.SRW2P(7, 1, 2), 0.07);
  EXPECT_DOUBLE_EQ(R.C2W2P(12, 2, 3), 1.0);
  EXPECT_DOUBLE_EQ(R.BSR(6, 1), 0.5);
  EXPECT_DOUBLE_EQ(R.BSR(7, 1), 0.8);
  EXPECT_EQ(R.ISR2P, 0);  // the last layer's switches stand
  EXPECT_EQ(R.ISR3P, 1);
  EXPECT_EQ(R.SRC2P(1, 1, 2), 0.0);

  // Form 4: S1C S2C S3C and the codes are read, no set record and no file.
  restart();
  start_cp();
  ASSERT_EQ(run_branch("iperm9", qvkr3p_model("7 0 0 4 0 0", rg("S1C S2C S3C", "0.2 0.25 0.3") +
                                                                 rg("IPR3P IC13P IC23P", "111 0 0"))),
            0);
  EXPECT_EQ(next_line, "CC   THE NEXT SECTION");
  EXPECT_EQ(SIZES.IUAUX, 300);
  EXPECT_DOUBLE_EQ(R.SC(3), 0.3);
  EXPECT_EQ(R.IPR3PD(2), 1);
  for (int n : {1, 12}) {
    EXPECT_EQ(R.SRW2P(n, 1, 2), 0.0);
    EXPECT_EQ(R.BSR(n, 1), 0.0);
    EXPECT_EQ(R.PRW3P(n, 2), 0.0);
  }
  EXPECT_DOUBLE_EQ(SOLVER.OMEGA, 1.5);
}

TEST_F(MeshReaderRun, InitialStateListsOfTheCornerPointDeckLandInTheCellsOfTheReadersMap) {
  start_cp();
  // After the reservoir section, the initial state: the pressures 1 to 12 and water saturations
  // 0.01 to 0.12 in natural order (i fastest), which on this grid is the cell order itself.
  std::string pres, sat;
  for (int n = 1; n <= 12; ++n) {
    pres += std::to_string(n) + " ";
    sat += "0." + std::string(n < 10 ? "0" : "") + std::to_string(n) + " ";
  }
  std::string initial = "CC   THE NEXT SECTION\n" + rg("TIME", "0") + rg("IPINIT", "1") + rg("PRES", pres) +
                        rg("ISWINIT", "1") + rg("SAT", sat) + rg("IZINIT", "0") +
                        rg("OMFR", "0.5 0.5 0 0 0 0 0 0 0 0 0 0");
  then_readic = true;
  ASSERT_EQ(run("cp_lattice", false, {{"CC   THE NEXT SECTION\n", initial}}), 0);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_DOUBLE_EQ(BLOCKSTATE.PRES(n), n) << n;
    EXPECT_DOUBLE_EQ(BLOCKSTATE.SAT(n, 1), 0.01 * n) << n;
  }
  EXPECT_DOUBLE_EQ(BLOCKSTATE.OMFR(12, 2), 0.5);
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
      {"a grid type other than the dimension section's",
       true,
       {{"30 0", "25 0"}},
       {HEAD, WHY + "A GRID TYPE OTHER THAN THAT OF THE DIMENSION SECTION", "      IGEOM   IGEOM(DIM)",
        "         25           30"},
       11},
      {"more wells than NWM",
       true,
       {{"3 2", "4 2"}},
       {HEAD, WHY + "INSUFFICIENT ARRAY SIZE FOR WELLS", "         NW       NWM", "          4         3"},
       15},
      {"a completion count above NLAYM",
       true,
       {{"3 1 2", "3 4 2"}},
       {HEAD, WHY + "A NUMBER OF WELL COMPLETIONS OUTSIDE 0 TO NLAYM", "         LW    LZLAST     NLAYM",
        "          2         4         3"},
       23},
      {"a control volume outside the mesh",
       true,
       {{"1 2 3\n4\n", "1 2 3\n5\n"}},
       {HEAD, WHY + "A WELL CONTROL VOLUME OUTSIDE THE MESH", "         LW      IWCV       NOV",
        "          2         5         4"},
       28},
      {"the per-layer porosity form",
       true,
       {{"CC   KPOR\nCC\n3\n", "CC   KPOR\nCC\n2\n"}},
       {HEAD, WHY + "IMPROPER VALUE OF KPOR", " KPOR =     2   (ALLOWED: 0, 1 OR 3)"},
       33},
      {"an off-diagonal file form",
       true,
       {{"CC   MPERMXZ\nCC\n1", "CC   MPERMXZ\nCC\n3"}},
       {HEAD, WHY + "IMPROPER VALUE OF MPERMXZ", " MPERMXZ =     3   (ALLOWED: 0 OR 1)"},
       66},
      {"the per-layer parameter form",
       true,
       {{"2 0 1 0 0\n", "2 0 1 1 0\n"}},
       {HEAD, WHY + "IMPROPER VALUE OF IRPERM", " IRPERM =     1   (ALLOWED: 0, 2 OR 3)"},
       146},
      {"a completion table on the corner-point grid",
       false,
       {{"2 2 1 1 2", "2 2 4 1 2"}},
       {HEAD, WHY + "AN IMPROPER WELL DIRECTION", "         LW      IDIR", "          2         4",
        " IDIR = 1 (X), 2 (Y) OR 3 (Z)"},
       24},
      {"a y-well outside the lattice",
       false,
       {{"2 2 1 1 2", "2 3 2 1 4"}},
       {HEAD, WHY + "A WELL LOCATION OUTSIDE THE RESERVOIR GRID",
        "         LW        LX        LY      IDIR   LZ(FIRST)  LZ(LAST)",
        "          2         2         3         2         1         4", "         NX        NY        NZ",
        "          2         3         2"},
       24},
      {"a porosity form outside 0 and 1",
       false,
       {{"CC   KPOR\nCC\n1", "CC   KPOR\nCC\n2"}},
       {HEAD, WHY + "IMPROPER VALUE OF KPOR", " KPOR =     2   (ALLOWED: 0 OR 1)"},
       28},
      // Values no rock holds, on both mesh readers: element 3, the third value; cell (1,1,1).
      {"a negative element permeability",
       true,
       {{"100 200 300\n400 500", "100 200 -300\n400 500"}},
       {HEAD, " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO AN IMPOSSIBLE VALUE OF PERMX(3)",
        " PERMX(3) = -300   (ALLOWED: 0 OR ABOVE)"},
       41},
      {"a negative corner-point porosity",
       false,
       {{"0.005 0.01 0.2 0.2 0.2 0.2", "-0.005 0.01 0.2 0.2 0.2 0.2"}},
       {HEAD, " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO AN IMPOSSIBLE VALUE OF POR OF BLOCK (1,1,1)",
        " POR OF BLOCK (1,1,1) = -0.500000E-02   (ALLOWED: 0 TO 1)"},
       32},
      // The constant gas viscosity of the corner-point build: 0 leaves the gas to the viscosity model,
      // below 0 is no viscosity.
      {"a negative constant gas viscosity",
       false,
       {{"18 0.7 0.02 1.5", "18 0.7 -0.02 1.5"}},
       {HEAD, " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO AN IMPOSSIBLE VALUE OF VISCG",
        " VISCG = -0.200000E-01   (ALLOWED: 0 OR ABOVE)"},
       93},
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
    if (c.line <= 0) {
      test::expect_tail(echo(), tail);
      continue;
    }
    tail.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(c.line));
    test::expect_tail_and_record_line(echo(), tail, c.line);
  }
}

// The reservoir readers' own guards on the mesh counts (counts the mesh readers let through no longer
// fit) name the line of MESH.TXT the mesh reader remembered for the count; here the fixture stands in
// for the mesh reader and remembers it.
TEST_F(MeshReaderRun, CornerPointLatticeBeyondTheLimitsIsRefusedBeforeTheCellMap) {
  start_cp();
  GRID.NX = 3;  // NXM is 2
  remember_place("NX NY NZ", InputPlace{"MESH.TXT", 4, 4});
  EXPECT_NE(run("cp_lattice", false), 0);
  test::expect_tail(
      echo(), {" ***** ERROR *****",
               " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO A CORNER-POINT LATTICE OUTSIDE THE ARRAY SIZES",
               "         NX        NY        NZ", "          3         3         2",
               "        NXM       NYM       NZM", "          2         3         2",
               " *** CAUSED BY NX NY NZ: FILE MESH.TXT, LINE 4"});
  EXPECT_EQ(GRID.IBLK(1, 1, 1), 0);
}

TEST_F(MeshReaderRun, ElementCountBeyondTheRockArraysNamesItsMeshLine) {
  start_ug();
  UGRID.NOE = 6;  // the rock arrays hold 5
  remember_place("NOE", InputPlace{"MESH.TXT", 4, 4});
  remember_place("NOV", InputPlace{"MESH.TXT", 6, 6});
  EXPECT_NE(run("ug_grid30", true), 0);
  const auto lines = echo();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), " *** CAUSED BY NOE: FILE MESH.TXT, LINE 4");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO INSUFFICIENT ARRAY SIZE FOR THE MESH"),
            lines.end());
}

}  // namespace
}  // namespace mrx
