// The start-up of the bundled example deck up to its reports: the deck read and flashed as a new run
// does it, the pore volumes from the grid (bulk volume times porosity), the balance set-up and the oil
// and gas in place against an independent flash, and the contour head line for line.
#include <gtest/gtest.h>

#include <cmath>

#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"
#include "phase/example_fluid.hpp"

namespace mrx {
namespace {

struct ExampleStart : test::DeckTest {};

TEST_F(ExampleStart, BalancesInPlaceAndTheContourHead) {
  test::read_and_flash_example(dir.path, "3500.0");
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  ASSERT_EQ(G.NB, 300);
  for (int n = 1; n <= G.NB; ++n) B.PV(n) = G.DXB(n) * G.DYB(n) * G.DZB(n) * G.POR(n);
  INIT_BALANCE();
  INIT_OIP();
  open_unit(10, "TEST.CON");
  PRINT_CON_HEADER();
  test::expect_lines(test::written(10), test::oracle("contour_head_example"));

  // Independently: at 3500 psia and 160 F the feed is one liquid of molar density P / (Z R T); every
  // block holds 0.75 of its 50 x 50 x 10 x 0.2 ft3 pore volume of it. At 14.7 psia and 60 F it splits
  // into oil and gas of standard volumes (1 - V) Z_oil R T / P and V Z_gas R T / P per mole.
  const test::PrFluidK res = test::example_fluid(620.0), std_t = test::example_fluid(520.0);
  double z = 0.0;
  res.ln_phi(test::EXAMPLE_FEED, 3500.0, &z);
  const double moles = 0.75 * 5000.0 * 3500.0 / (z * 10.732 * 620.0);
  const test::Split s = test::reference_split(std_t, test::EXAMPLE_FEED, 14.7, test::wilson(std_t, 14.7));
  ASSERT_GT(s.V, 0.05);
  ASSERT_LT(s.V, 0.95);
  double zx = 0.0, zy = 0.0;
  std_t.ln_phi(s.x, 14.7, &zx);
  std_t.ln_phi(s.y, 14.7, &zy);
  const double rt = 10.732 * 520.0;
  const double oil = 300 * (1.0 - s.V) * moles * rt * zx / 14.7, gas = 300 * s.V * moles * rt * zy / 14.7;
  EXPECT_NEAR(BALANCE.OOIP, oil * 0.17810708284378052, 1e-5 * BALANCE.OOIP);
  EXPECT_NEAR(BALANCE.OGIP, gas * 0.0010000000474974513, 1e-5 * BALANCE.OGIP);
  for (int k = 1; k <= 6; ++k)
    EXPECT_NEAR(BALANCE.CUMORIG(k), 300 * moles * test::EXAMPLE_FEED[std::size_t(k - 1)],
                1e-5 * BALANCE.CUMORIG(k))
        << k;
}

}  // namespace
}  // namespace mrx
