// The grid tables of the reports against gfortran's records of the same layouts (report_oracle.f90),
// the stop of the node tables on a grid without a geomechanics grid, the phase-pair print buffer and
// the pair rule of the table and contour reports.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/report_fixtures.hpp"
#include "output/reports.hpp"

namespace mrx {
namespace {

using test::Lines;

struct ReportLayouts : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  Array<double, 3> A;
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }

  /// A grid with block numbering and A(n, j, k) = (n - 10) / 4 * j - k in an array wider than the
  /// blocks and phases in use, so a slice shows the array's own extents.
  void fixture(int igeom, int nx, int ny, int nz) {
    test::allocate_fixture({nx, ny, nz + 1, 4, 2, 1, 1});
    test::grid(igeom, nx, ny, nz);
    A.allocate(SIZES.NBM, SIZES.NPM, 5);
    for (int n = 1; n <= SIZES.NBM; ++n)
      for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 5; ++k) A(n, j, k) = (n - 10) * 0.25 * j - k;
    open_unit(8, "OUT.TXT");
  }
};

TEST_F(ReportLayouts, LayerSlicesOfThreeIndexArrays) {
  struct Case {
    const char* oracle;
    int igeom, nx, ny, nz;
    bool b;
  };
  const Case cases[] = {
      {"layers_31_2x11x2", 31, 2, 11, 2, false},   // eleven columns: a second heading line, continuations
      {"layers_21_2x10x1", 21, 2, 10, 1, false},   // rows of exactly ten blocks fit one line
      {"layers_23_2x1x12", 23, 2, 1, 12, false},   // one table along z, no layer lines
      {"layers_b_50_2x11x1", 50, 2, 11, 1, true},  // the trapping printer lays out grid type 50 too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oracle);
    test::fresh_process();
    fixture(c.igeom, c.nx, c.ny, c.nz);
    if (c.b)
      PRINT_LAYERS_E11_B(8, A, 2, 3);
    else
      PRINT_LAYERS_E11(8, A, 2, 3);
    test::expect_lines(test::written(8), test::oracle(c.oracle));
  }
}

TEST_F(ReportLayouts, TwoIndexLayerTablesOfTheSelfAllocatingPrinter) {
  // Column K of a two-index array holding the slice A(., 2, 3) prints the slice's records; grid type
  // 50 is laid out like the other grids.
  for (const auto& [oracle, igeom, ny] :
       {std::tuple{"layers_31_2x11x2", 31, 11}, std::tuple{"layers_b_50_2x11x1", 50, 11}}) {
    SCOPED_TRACE(oracle);
    test::fresh_process();
    fixture(igeom, 2, ny, igeom == 50 ? 1 : 2);
    Array<double, 2> C;
    C.allocate(SIZES.NBM, 2);
    for (int n = 1; n <= SIZES.NBM; ++n) C(n, 1) = -99.0, C(n, 2) = A(n, 2, 3);
    PRINT_LAYERS_E11_C(8, C, 2);
    test::expect_lines(test::written(8), test::oracle(oracle));
  }
  // An array that holds nothing is allocated with NBM rows and one column of zeros, and printed.
  test::fresh_process();
  fixture(31, 2, 11, 2);
  for (double& v : A) v = 0.0;
  PRINT_LAYERS_E11_B(8, A, 2, 3);
  const Lines zeros = test::written(8);
  open_unit(8, "OUT.TXT");
  Array<double, 2> E;
  PRINT_LAYERS_E11_C(8, E, 1);
  EXPECT_EQ(E.extent(1), SIZES.NBM);
  EXPECT_EQ(E.extent(2), 1);
  EXPECT_EQ(test::written(8), zeros);
  // A column outside the array stops the run.
  testing::internal::CaptureStdout();
  EXPECT_THROW(PRINT_LAYERS_E11_C(8, E, 2), RunStopped);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find(" PRINT_LAYERS_E11_C: COLUMN 2 OUTSIDE THE ARRAY OF 66 ROWS AND 1 COLUMNS\n"),
            std::string::npos)
      << console;
}

TEST_F(ReportLayouts, CornerPointGridPrintsNoLayerSlice) {
  fixture(50, 2, 11, 1);
  PRINT_LAYERS_E11(8, A, 2, 3);
  EXPECT_TRUE(test::written(8).empty());
}

TEST_F(ReportLayouts, NodeTablesOfElevenNodesARow) {
  fixture(31, 1, 10, 1);
  Array<double, 2> D;
  D.allocate(50, 3);
  for (int m = 1; m <= 50; ++m)
    for (int c = 1; c <= 3; ++c) D(m, c) = (m - 7) * 1.5e-3 * c;
  PRINT_NODAL_ARRAY(8, D, 2);
  test::expect_lines(test::written(8), test::oracle("nodal_1x10x1"));
}

TEST_F(ReportLayouts, NodeTablesStopOnAGridWithoutGeomechanics) {
  fixture(21, 2, 3, 1);
  open_unit(2, "TEST.ECH");
  Array<double, 2> D;
  D.allocate(30, 3);
  for (auto print : {&PRINT_NODAL_ARRAY, &print_cell_layers}) {
    test::fresh_process();
    fixture(21, 2, 3, 1);
    open_unit(2, "TEST.ECH");
    testing::internal::CaptureStdout();
    try {
      print(8, D, 1);
      ADD_FAILURE() << "no stop";
    } catch (const RunStopped& s) {
      EXPECT_EQ(s.exit_code, 13);
      EXPECT_EQ(s.message, "13");
    }
    flush_all_units();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find(" POROE IS ONLY SETUP FOR IGEOM=31\n"), std::string::npos) << console;
    EXPECT_EQ(test::written(2), Lines{" POROE IS ONLY SETUP FOR IGEOM=31"});
    EXPECT_TRUE(test::written(8).empty());
  }
}

TEST_F(ReportLayouts, PhasePairSelectCopiesThePairColumnWhereThePairIsPresent) {
  fixture(21, 1, 9, 1);
  const int codes[9] = {12, 13, 14, 123, 124, 134, 1234, 1, 0};
  auto& B = BLOCKSTATE;
  Array<double, 2> SRC;
  SRC.allocate(SIZES.NBM, 4);
  for (int n = 1; n <= 9; ++n) {
    B.IPHIND(n) = codes[n - 1];
    B.PCAP(n, 2) = -5.0;  // stale buffer contents
    for (int c = 1; c <= 4; ++c) SRC(n, c) = 10 * n + c;
  }
  // The pair table: phase-state codes holding the pair, and the column of its value.
  struct Case {
    int i, j, column;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {1, 2, 1, {12, 123, 124, 1234}}, {1, 3, 1, {13}},  {1, 4, 1, {14, 134}}, {2, 3, 3, {123, 1234}},
      {2, 4, 4, {124, 1234}},          {3, 4, 3, {134}}, {2, 1, 0, {}},        {4, 4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "-" + std::to_string(c.j));
    PHASE_PAIR_SELECT(c.i, c.j, SRC);
    for (int n = 1; n <= 9; ++n) {
      bool holds = false;
      for (int code : c.codes) holds = holds || code == codes[n - 1];
      EXPECT_EQ(B.PCAP(n, 2), holds ? 10 * n + c.column : 0.0) << "block " << n;
    }
  }
  // With no blocks nothing is touched.
  B.PCAP(1, 2) = -5.0;
  GRID.NB = 0;
  PHASE_PAIR_SELECT(1, 2, SRC);
  EXPECT_EQ(B.PCAP(1, 2), -5.0);
}

TEST_F(ReportLayouts, PairRuleOfTheTableAndContourReports) {
  fixture(21, 1, 1, 1);
  struct Case {
    const char* name;
    int f[7];
    std::vector<int> pairs;  // 10 i + j in print order
  };
  const Case cases[] = {
      {"nothing", {1, 0, 0, 0, 0, 0, 0}, {}},
      {"oil only", {1, 0, 0, 0, 0, 0, 1}, {12}},
      {"gas, oil everywhere", {1, 1, 0, 0, 0, 0, 1}, {12, 23}},
      {"gas, a water-gas block", {1, 1, 1, 0, 0, 1, 1}, {12, 13, 23}},
      {"water-gas blocks only", {1, 1, 1, 0, 0, 1, 0}, {13}},
      {"fourth phase, a block without oil", {1, 0, 0, 1, 0, 1, 1}, {12, 14, 24}},
      {"fourth phase, oil everywhere", {1, 0, 0, 1, 0, 0, 1}, {12, 24}},
      {"fourth phase and gas", {1, 0, 0, 1, 1, 1, 1}, {12, 14, 23, 24, 34}},
      {"fourth phase and gas, no oil", {1, 0, 0, 1, 1, 1, 0}, {14, 34}},
      {"flag 5 before flag 3", {1, 1, 1, 1, 1, 0, 1}, {12, 23, 24}},
      {"gas without oil anywhere", {1, 1, 0, 0, 0, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 1; k <= 7; ++k) RUNCONTROL.PRTFLG(k) = c.f[k - 1];
    PhasePair pairs[5];
    const int n = report_phase_pairs(pairs);
    std::vector<int> got;
    for (int k = 0; k < n; ++k) got.push_back(10 * pairs[k].i + pairs[k].j);
    EXPECT_EQ(got, c.pairs);
  }
}

}  // namespace
}  // namespace mrx
