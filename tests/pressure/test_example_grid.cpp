// The bundled example deck read as the start-up reads it, then its neighbour table, pore volumes,
// transmissibilities and band width: 10 x 10 x 3 blocks of 50 x 50 x 10 ft, layer permeabilities 100,
// 50 and 200 md with kv/kh = 0.1, porosity 0.2 at 14.7 psia, CF 5e-6, initial pressure 3500 psia.
#include <gtest/gtest.h>

#include <string>

#include "pressure/pressure.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

constexpr double C1 = 0.012656000442802906;  // 0.012656 in single precision

struct ExampleGrid : test::DeckTest {};

TEST_F(ExampleGrid, NeighboursVolumesAndTransmissibilities) {
  test::read_example_deck(dir.path);
  NEIGHBOURS_CART();
  TRANS_SETUP();

  const auto& G = GRID;
  ASSERT_EQ(G.NB, 300);
  auto block = [](int i, int j, int k) { return j + (k - 1) * 10 + (i - 1) * 30; };
  const int first[6] = {0, 2, 0, 11, 0, 31};
  const int last[6] = {299, 0, 290, 0, 270, 0};
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(G.INBR(1, c), first[c - 1]) << "column " << c;
    EXPECT_EQ(G.INBR(300, c), last[c - 1]) << "column " << c;
  }

  // Equal blocks in one layer: 0.012656 A k / (2 d) = 0.012656 (50 10) k / 100 in x and in y.
  const double kh[3] = {100.0, 50.0, 200.0};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("layer " + std::to_string(k));
    EXPECT_DOUBLE_EQ(G.TX(block(4, 7, k)), C1 * 5.0 * kh[k - 1]);
    EXPECT_DOUBLE_EQ(G.TY(block(4, 7, k)), C1 * 5.0 * kh[k - 1]);
    EXPECT_EQ(G.TX(block(10, 7, k)), 0.0);
    EXPECT_EQ(G.TY(block(4, 10, k)), 0.0);
  }
  // Between layers: 0.012656 (50 50) kz1 kz2 / (10 kz2 + 10 kz1) with kz = 10, 5 and 20 md.
  EXPECT_DOUBLE_EQ(G.TZ(block(3, 3, 1)), C1 * 2500.0 * 50.0 / 150.0);
  EXPECT_DOUBLE_EQ(G.TZ(block(3, 3, 2)), C1 * 2500.0 * 100.0 / 250.0);
  EXPECT_EQ(G.TZ(block(3, 3, 3)), 0.0);

  const double pv = 0.2 * (1.0 + 5e-6 * (3500.0 - 14.7)) * 25000.0;
  EXPECT_DOUBLE_EQ(BLOCKSTATE.PV(150), pv);
  EXPECT_NEAR(BALANCE.PVINIT, 300 * pv, 1e-9 * 300 * pv);
  EXPECT_EQ(SOLVER.IBW, 61);
}

}  // namespace
}  // namespace mrx
