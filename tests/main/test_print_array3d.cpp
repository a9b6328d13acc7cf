// Grid-table printers: layered tables with continuation lines, the cross-section table, the grid types
// that print nothing, and the column printer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "main/data/groups.hpp"
#include "main/main.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

struct PrintArray3d : test::DeckTest {
  Array<double, 1> v;
  /// A grid of nx x ny x nz blocks numbered y fastest, then z, then x; v(b) = b.
  void grid(int igeom, int nx, int ny, int nz) {
    auto& G = GRID;
    G.IGEOM = igeom, G.NX = nx, G.NY = ny, G.NZ = nz, G.NB = nx * ny * nz;
    G.IBLK.allocate(nx, ny, nz < 1 ? 1 : nz);
    for (int i = 1; i <= nx; ++i)
      for (int k = 1; k <= nz; ++k)
        for (int j = 1; j <= ny; ++j) G.IBLK(i, j, k) = j + ny * (k - 1) + ny * nz * (i - 1);
    v.allocate(G.NB < 1 ? 1 : G.NB);
    for (int b = 1; b <= G.NB; ++b) v(b) = b;
    open_unit(2, "TEST.ECH", Status::Unknown);
  }
};

/// b in the E11.5 form: 0.ddddd E+0x for 1 <= b < 100.
std::string e(int b) {
  char s[16];
  std::snprintf(s, sizeof s, b < 10 ? " 0.%d0000E+01" : " 0.%d%d000E+02", b < 10 ? b : b / 10, b % 10);
  return s;
}

TEST_F(PrintArray3d, ElevenColumnsContinueOnASecondLine) {
  grid(31, 2, 11, 1);
  PRINT_ARRAY3D(2, v);
  const std::string head =
      " LX/LY           1           2           3           4           5           6           7           8"
      "           9          10";
  std::string row1 = "     1", row2 = "     2";
  for (int b = 1; b <= 10; ++b) row1 += e(b);
  for (int b = 12; b <= 21; ++b) row2 += e(b);
  EXPECT_EQ(echo(), (std::vector<std::string>{" LZ =    1", head,
                                              "              "
                                              "  11    ",
                                              row1, "      " + e(11), row2, "      " + e(22)}));
}

TEST_F(PrintArray3d, LayersAndTheColumnPrinter) {
  grid(11, 2, 1, 2);
  Array<double, 2> a;
  a.allocate(4, 3);
  for (int b = 1; b <= 4; ++b) a(b, 2) = 10 + b;
  PRINT_ARRAY3D_COL(2, a, 2);
  EXPECT_EQ(echo(), (std::vector<std::string>{" LZ =    1", " LX/LY           1", "     1" + e(11),
                                              "     2" + e(13), " LZ =    2", " LX/LY           1",
                                              "     1" + e(12), "     2" + e(14)}));
}

TEST_F(PrintArray3d, CrossSectionIsOneTableOfLayers) {
  grid(23, 2, 1, 3);
  PRINT_ARRAY3D(2, v);
  EXPECT_EQ(echo(), (std::vector<std::string>{" LZ/LX           1           2           3",
                                              "     1" + e(1) + e(2) + e(3), "     2" + e(4) + e(5) + e(6)}));
}

TEST_F(PrintArray3d, GridTypesThatPrintNothing) {
  Array<double, 2> a;
  a.allocate(4, 1);
  struct Case {
    int igeom, nz;
    bool column_only;
  };
  for (const Case c : {Case{50, 1, false}, Case{20, 1, true}, Case{30, 1, true}, Case{31, 0, false}}) {
    SCOPED_TRACE(c.igeom);
    restart();
    grid(c.igeom, 2, 2, c.nz);
    PRINT_ARRAY3D_COL(2, a, 1);
    if (!c.column_only) PRINT_ARRAY3D(2, v);
    EXPECT_TRUE(echo().empty());
  }
  // Grid types 20 and 30 print the one-column array in the layered layout.
  restart();
  grid(20, 1, 1, 1);
  PRINT_ARRAY3D(2, v);
  EXPECT_EQ(echo(), (std::vector<std::string>{" LZ =    1", " LX/LY           1", "     1" + e(1)}));
}

}  // namespace
}  // namespace mrx
