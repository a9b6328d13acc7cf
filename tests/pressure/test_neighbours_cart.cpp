// NEIGHBOURS_CART: the neighbour table of every Cartesian grid type.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

struct NeighboursCart : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
};

TEST_F(NeighboursCart, TwoByTwoByTwoRows) {
  test::allocate_run({});
  test::set_grid(31, 2, 2, 2);
  NEIGHBOURS_CART();
  // Rows worked by hand from the numbering n = j + (k-1) NY + (i-1) NY NZ.
  const std::array<int, 7> ROWS[] = {{1, 0, 2, 0, 3, 0, 5},
                                     {3, 0, 4, 1, 0, 0, 7},
                                     {4, 3, 0, 2, 0, 0, 8},
                                     {5, 0, 6, 0, 7, 1, 0},
                                     {8, 7, 0, 6, 0, 4, 0}};
  for (const auto& r : ROWS) {
    SCOPED_TRACE("block " + std::to_string(r[0]));
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(GRID.INBR(r[0], c), r[c]) << "column " << c;
  }
}

TEST_F(NeighboursCart, EveryGridTypeMatchesTheCellIndicesAndPairsBothWays) {
  struct Case {
    int igeom, nx, ny, nz;
  };
  const Case CASES[] = {{11, 1, 1, 1}, {11, 1, 5, 1}, {12, 5, 1, 1}, {13, 1, 1, 5}, {21, 3, 4, 1},
                        {22, 1, 3, 4}, {23, 4, 1, 3}, {31, 3, 4, 2}, {31, 2, 2, 5}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.igeom) + ", " + std::to_string(c.nx) + " x " +
                 std::to_string(c.ny) + " x " + std::to_string(c.nz));
    // Limits larger than the grid, so that rows past NB exist and must stay 0.
    test::allocate_run({.NXM = 5, .NYM = 5, .NZM = 5});
    test::set_grid(c.igeom, c.nx, c.ny, c.nz);
    // A stale table of a previous run would show through any entry that is not written.
    for (int n = 1; n <= SIZES.NBM; ++n)
      for (int col = 1; col <= 6; ++col) GRID.INBR(n, col) = n <= GRID.NB ? -1 : 0;
    NEIGHBOURS_CART();
    const auto& INBR = GRID.INBR;
    auto block = [&](int i, int j, int k) {
      if (i < 1 || i > c.nx || j < 1 || j > c.ny || k < 1 || k > c.nz) return 0;
      return j + (k - 1) * c.ny + (i - 1) * c.ny * c.nz;
    };
    for (int i = 1; i <= c.nx; ++i)
      for (int k = 1; k <= c.nz; ++k)
        for (int j = 1; j <= c.ny; ++j) {
          const int n = block(i, j, k);
          const int expect[6] = {block(i, j - 1, k), block(i, j + 1, k), block(i, j, k - 1),
                                 block(i, j, k + 1), block(i - 1, j, k), block(i + 1, j, k)};
          for (int col = 1; col <= 6; ++col) {
            ASSERT_EQ(INBR(n, col), expect[col - 1]) << "block " << n << ", column " << col;
            // The reverse entry of every neighbour points back: (1,2), (3,4), (5,6).
            const int m = INBR(n, col);
            if (m > 0) {
              EXPECT_EQ(INBR(m, col % 2 == 1 ? col + 1 : col - 1), n);
            }
          }
        }
    for (int n = GRID.NB + 1; n <= SIZES.NBM; ++n)
      for (int col = 1; col <= 6; ++col) ASSERT_EQ(INBR(n, col), 0) << "row " << n;
  }
}

}  // namespace
}  // namespace mrx
