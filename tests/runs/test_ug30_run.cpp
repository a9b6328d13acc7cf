// A whole run on grid type 30: the bundled example's fluid, output control, initial state and wells on
// a 4 by 4 by 2 hexahedral mesh (MESH.TXT written here), one well of three nodes down an interior
// column and one of a single node. The run goes from its first to its last step and closes the molar
// balance of every component; "gs.txt" is checked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/grid30_deck.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

struct Grid30Run : test::DeckTest {};

TEST_F(Grid30Run, RunsToItsLastStepAndClosesTheMolarBalance) {
  test::run_grid30_to_end(dir.path, test::grid30_deck());
  if (HasFatalFailure()) return;
  // The example's last time reached in many steps.
  EXPECT_GT(RUNCONTROL.NSTEP, 10);
  test::expect_molar_balance_closes();
  const auto& BA = BALANCE;
  // Water was injected.
  EXPECT_GT(BA.CUMINJ(COMPONENTS.NC1), 0.0);

  // "gs.txt": the 75 control volumes, the total of 500 x 500 x 30 ft3, then three coefficient groups of
  // two lines for every corner of the 32 hexahedra.
  const auto gs = test::read_lines(dir / "gs.txt");
  ASSERT_EQ(gs.size(), 75u + 1 + 32 * 8 * 3 * 2);
  EXPECT_EQ(gs[75].find(" The reservoir volume is = "), 0u) << gs[75];
  EXPECT_DOUBLE_EQ(std::stod(gs[75].substr(27)), 7.5e6);
  // The corner vertex 1 holds one eighth of a 125 x 125 x 10 ft box.
  EXPECT_DOUBLE_EQ(std::stod(gs[0].substr(gs[0].find("vol =") + 5)), 19531.25);
  EXPECT_EQ(gs[76].substr(0, 12), "i=   1 j= 1 ");
}

}  // namespace
}  // namespace mrx
