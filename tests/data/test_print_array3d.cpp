// The grid-table printers against exact text. The expected tables come from gfortran running the
// layout of the printers (tests/data/grid_table_oracle.f90), with block n holding (n - 10) / 4.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/print_array3d.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using Lines = std::vector<std::string>;

// Each test works in its own temporary directory, because unit 2 is opened as OUT.TXT without a
// path. dir must stay declared before cd, whose initialiser reads dir.path. A test calls grid(),
// runs a printer on unit 2 and compares printed() with literal lines.
struct GridTable : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  Array<double, 1> A;
  Array<double, 2> A2;

  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }

  /// A Cartesian grid of nx x ny x nz blocks numbered y fastest, then z, then x; A(n) = (n - 10) / 4 and
  /// column 2 of A2 the same values (column 1 all 99).
  void grid(int igeom, int nx, int ny, int nz) {
    auto& G = GRID;
    G.IGEOM = igeom;
    G.NX = nx;
    G.NY = ny;
    G.NZ = nz;
    G.NB = nx * ny * nz;
    // Three entries more than there are blocks: with 44 blocks, A(45) to A(47) hold 8.75 to 9.25,
    // values that no expected table contains, so a printer running past the grid shows up.
    SIZES.NBM = G.NB + 3;
    G.IBLK.allocate(nx, ny, nz);
    // Block (2, 1, 2) of a 2 x 11 x 2 grid is 1 + 11 + 22 = 34 and holds (34 - 10) / 4 = 6, the
    // first value of row 2 under LZ = 2.
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j)
        for (int k = 1; k <= nz; ++k) G.IBLK(i, j, k) = j + (k - 1) * ny + (i - 1) * ny * nz;
    A.allocate(SIZES.NBM);
    A2.allocate(SIZES.NBM, 2);
    for (int n = 1; n <= SIZES.NBM; ++n) {
      A(n) = (n - 10) * 0.25;
      // A printer that took column 1 would show 0.99000E+02 instead of the block values.
      A2(n, 1) = 99.0;
      A2(n, 2) = A(n);
    }
    // grid() can run several times in one test, so unit 2 is closed before it is opened again.
    close_all_units();
    open_unit(2, "OUT.TXT");
  }
  /// The lines written to unit 2 (none when the unit was never written).
  Lines printed() {
    // Lines still buffered in the unit would be absent from the file read below.
    flush_all_units();
    if (!std::filesystem::exists(dir / "OUT.TXT")) return {};
    return test::read_lines(dir / "OUT.TXT");
  }
};

// Ten values fit on a line, so LY = 11 goes to a continuation line in the heading and in each row.
// A value takes 12 characters, and a negative one drops the zero before the point to keep that
// width.
const Lines ELEVEN_COLUMNS_TWO_LAYERS = {
    " LZ =    1",
    " LX/LY           1           2           3           4           5           6           7           8  "
    "         9"
    "          10",
    "                11",
    "     1 -.22500E+01 -.20000E+01 -.17500E+01 -.15000E+01 -.12500E+01 -.10000E+01 -.75000E+00 -.50000E+00 "
    "-.25000E+00 0.00000E+00",
    "       0.25000E+00",
    "     2 0.32500E+01 0.35000E+01 0.37500E+01 0.40000E+01 0.42500E+01 0.45000E+01 0.47500E+01 0.50000E+01 "
    "0.52500E+01 0.55000E+01",
    "       0.57500E+01",
    " LZ =    2",
    " LX/LY           1           2           3           4           5           6           7           8  "
    "         9"
    "          10",
    "                11",
    "     1 0.50000E+00 0.75000E+00 0.10000E+01 0.12500E+01 0.15000E+01 0.17500E+01 0.20000E+01 0.22500E+01 "
    "0.25000E+01 0.27500E+01",
    "       0.30000E+01",
    "     2 0.60000E+01 0.62500E+01 0.65000E+01 0.67500E+01 0.70000E+01 0.72500E+01 0.75000E+01 0.77500E+01 "
    "0.80000E+01 0.82500E+01",
    "       0.85000E+01",
};

TEST_F(GridTable, ElevenColumnsGiveContinuationLines) {
  grid(31, 2, 11, 2);
  PRINT_ARRAY3D(2, A);
  EXPECT_EQ(printed(), ELEVEN_COLUMNS_TWO_LAYERS);
}

// Exactly ten columns must not leave an empty continuation line, and a single layer still gets its
// LZ heading.
TEST_F(GridTable, TenColumnsFitOneLine) {
  grid(21, 2, 10, 1);
  PRINT_ARRAY3D(2, A);
  EXPECT_EQ(printed(),
            (Lines{
                " LZ =    1",
                " LX/LY           1           2           3           4           5           6           7"
                "           8           9          10",
                "     1 -.22500E+01 -.20000E+01 -.17500E+01 -.15000E+01 -.12500E+01 -.10000E+01 "
                "-.75000E+00 -.50000E+00 -.25000E+00 0.00000E+00",
                "     2 0.25000E+00 0.50000E+00 0.75000E+00 0.10000E+01 0.12500E+01 0.15000E+01 "
                "0.17500E+01 0.20000E+01 0.22500E+01 0.25000E+01",
            }));
}

// With NY = 1 the layers become the columns and there is no LZ heading. Row 2 starts at block 1 +
// 12 = 13, which holds 0.75.
TEST_F(GridTable, CrossSectionIsOneTableAlongZ) {
  grid(23, 2, 1, 12);
  PRINT_ARRAY3D(2, A);
  EXPECT_EQ(printed(),
            (Lines{
                " LZ/LX           1           2           3           4           5           6           7"
                "           8           9          10",
                "                11          12",
                "     1 -.22500E+01 -.20000E+01 -.17500E+01 -.15000E+01 -.12500E+01 -.10000E+01 "
                "-.75000E+00 -.50000E+00 -.25000E+00 0.00000E+00",
                "       0.25000E+00 0.50000E+00",
                "     2 0.75000E+00 0.10000E+01 0.12500E+01 0.15000E+01 0.17500E+01 0.20000E+01 "
                "0.22500E+01 0.25000E+01 0.27500E+01 0.30000E+01",
                "       0.32500E+01 0.35000E+01",
            }));
}

TEST_F(GridTable, ColumnPrinterPrintsTheChosenColumn) {
  grid(31, 2, 11, 2);
  PRINT_ARRAY3D_COL(2, A2, 2);
  EXPECT_EQ(printed(), ELEVEN_COLUMNS_TWO_LAYERS);
}

// Grid type 50 prints nothing from either printer, types 20 and 30 nothing from the column
// printer.
TEST_F(GridTable, GridTypesThatPrintNothing) {
  struct Case {
    const char* name;
    int igeom, nz;
    bool col;
  };
  const Case cases[] = {
      {"corner point", 50, 2, false},   {"corner point, column", 50, 2, true},
      {"mesh 20, column", 20, 2, true}, {"mesh 30, column", 30, 2, true},
      {"no layers", 31, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid(c.igeom, 2, 11, 2);
    // Set after grid(), so IBLK and the arrays keep their two layers and only the layer count can
    // suppress the table.
    GRID.NZ = c.nz;
    if (c.col)
      PRINT_ARRAY3D_COL(2, A2, 2);
    else
      PRINT_ARRAY3D(2, A);
    EXPECT_EQ(printed(), Lines{});
  }
}

// The plain printer does print grid type 20, which the column printer skips.
TEST_F(GridTable, MeshGridsUseTheLayeredTable) {
  grid(20, 2, 11, 2);
  PRINT_ARRAY3D(2, A);
  EXPECT_EQ(printed(), ELEVEN_COLUMNS_TWO_LAYERS);
}

}  // namespace
}  // namespace mrx
