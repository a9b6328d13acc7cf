// Higher-order face weights FACEG1 .. FACEG6 from the block sizes.
#include <gtest/gtest.h>

#include <vector>

#include "data/groups.hpp"
#include "data/ho_weights.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using V = std::vector<double>;

struct Case {
  const char* name;
  int nx, ny, nz, kdx, kdy, kdz, iupstw;
  V dx, dy, dz;              // column, row and layer widths (one value when the form is 0)
  V g1, g2, g3, g4, g5, g6;  // expected FACEG1 .. FACEG6 of blocks 1..NB
};

constexpr double s6 = 0.1666666716337204;  // 1/6 in single precision

// clang-format off
const Case CASES[] = {
    {"uniform x, third order", 4, 1, 1, 0, 0, 0, 3, {5}, {5}, {5},
     {0, 0, 0, 0}, {0, 0, 0, 0}, {s6, s6, s6, s6}, {0, 0, 0, 0}, {0, 0, 0, 0}, {s6, s6, s6, s6}},
    {"uniform x, TVD", 4, 1, 1, 0, 0, 0, 4, {5}, {5}, {5},
     {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 2, 2}},
    // 1/3 of the block's share of the centre distance: 10 ft next to 30 ft gives 1/12 and 1/4.
    {"x sizes 10 30 10, two-point", 3, 1, 1, 1, 0, 0, 2, {10, 30, 10}, {5}, {5},
     {0, 0, 0}, {0, 0, 0}, {1.0 / 12, 0.25, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0.25, 1.0 / 12}},
    // Blocks n = j + (i-1) NY: the x partner is two numbers away; (d(n) + d(m))/d(n) = 4 and 4/3.
    {"x sizes 10 30 10 with two rows, TVD", 3, 2, 1, 1, 0, 0, 4, {10, 30, 10}, {5}, {5},
     V(6, 0.0), V(6, 0.0), {4, 4, 4.0 / 3, 4.0 / 3, 0, 0}, V(6, 0.0), V(6, 0.0),
     {0, 0, 4.0 / 3, 4.0 / 3, 4, 4}},
    // Two layers leave z at zero; the y weights pair block 3 (end of a row) with block 4.
    {"y sizes 1 2 4 over two layers", 1, 3, 2, 0, 1, 1, 3, {5}, {1, 2, 4}, {5, 5},
     V(6, 0.0), {1.0 / 9, 1.0 / 9, 4.0 / 15, 1.0 / 9, 1.0 / 9, 0}, V(6, 0.0), V(6, 0.0),
     {0, 2.0 / 9, 2.0 / 9, 1.0 / 15, 2.0 / 9, 2.0 / 9}, V(6, 0.0)},
    {"z sizes 2 4 6, stride NY", 1, 2, 3, 0, 0, 1, 3, {5}, {5}, {2, 4, 6},
     {1.0 / 9, 1.0 / 9, 2.0 / 15, 2.0 / 15, 0, 0}, V(6, 0.0), V(6, 0.0),
     {0, 0, 2.0 / 9, 2.0 / 9, 0.2, 0.2}, V(6, 0.0), V(6, 0.0)},
    {"other size form leaves zeros", 3, 1, 1, 2, 0, 0, 3, {10, 30, 10}, {5}, {5},
     V(3, 0.0), V(3, 0.0), V(3, 0.0), V(3, 0.0), V(3, 0.0), V(3, 0.0)},
};
// clang-format on

void set_up_grid(const Case& c) {
  test::fresh_process();
  CONSTANTS.TWOB = 2.0;
  CONSTANTS.THIRDB = 1.0 / 3.0;
  CONSTANTS.SIXTHS = s6;
  RUNCONTROL.IUPSTW = c.iupstw;
  GridGroup& G = GRID;
  G.NX = c.nx;
  G.NY = c.ny;
  G.NZ = c.nz;
  G.NB = c.nx * c.ny * c.nz;
  G.NYNZ = c.ny * c.nz;
  G.NB1 = G.NB - 1;
  G.NBNY = G.NB - c.ny;
  G.NBNYNZ = G.NB - G.NYNZ;
  G.KDX = c.kdx;
  G.KDY = c.kdy;
  G.KDZ = c.kdz;
  for (Array<double, 1>* a :
       {&G.DXB, &G.DYB, &G.DZB, &G.FACEG1, &G.FACEG2, &G.FACEG3, &G.FACEG4, &G.FACEG5, &G.FACEG6})
    a->allocate(G.NB);
  auto width = [](const V& w, int index) { return w.size() == 1 ? w[0] : w[index - 1]; };
  for (int i = 1; i <= c.nx; ++i)
    for (int k = 1; k <= c.nz; ++k)
      for (int j = 1; j <= c.ny; ++j) {
        const int n = j + (k - 1) * c.ny + (i - 1) * c.ny * c.nz;
        G.DXB(n) = width(c.dx, i);
        G.DYB(n) = width(c.dy, j);
        G.DZB(n) = width(c.dz, k);
      }
}

TEST(HoWeights, Cases) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    set_up_grid(c);
    HO_WEIGHTS();
    const Array<double, 1>* got[6] = {&GRID.FACEG1, &GRID.FACEG2, &GRID.FACEG3,
                                      &GRID.FACEG4, &GRID.FACEG5, &GRID.FACEG6};
    const V* want[6] = {&c.g1, &c.g2, &c.g3, &c.g4, &c.g5, &c.g6};
    for (int f = 0; f < 6; ++f) {
      ASSERT_EQ(want[f]->size(), std::size_t(GRID.NB));
      for (int n = 1; n <= GRID.NB; ++n)
        EXPECT_DOUBLE_EQ((*got[f])(n), (*want[f])[n - 1]) << "FACEG" << f + 1 << "(" << n << ")";
    }
  }
}

}  // namespace
}  // namespace mrx
