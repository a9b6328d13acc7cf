// A whole run on grid type 30: the bundled example's fluid, output control, initial state and wells on
// a 4 by 4 by 2 hexahedral mesh (MESH.TXT written here), one well of three nodes down an interior
// column and one of a single node. The run goes from its first to its last step and closes the molar
// balance of every component; "gs.txt" is checked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "main/main.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

/// The example deck with the dimension section of grid type 30 (NBM 75, NLAYM 3) and a reservoir
/// section of the element grid: wells by completion node, one rock value for every element, CF for
/// every block.
std::string grid30_deck() {
  const std::string example = test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const std::string head = example.substr(0, example.find("CC   IGEOM: GRID TYPE"));
  const std::string tail = example.substr(example.find("CC   CW(1/PSI)  PW(PSIA)  DENSWS"));
  std::string cf;
  for (int i = 0; i < 75; ++i) cf += " 5.0E-6";
  std::string reservoir =
      "CC   IGEOM INUG\nCC\n    30     0\nCC\nCC   NW IWMODEL\nCC\n     2     0\nCC\nCC   RW\nCC\n  0.25  0.25\n"
      "CC\nCC   LZLAST\nCC\n     3     1\nCC\nCC   IWCV OF EACH WELL\nCC\n    13    38    63\n    37\n"
      "CC\nCC   KPOR\nCC\n     0\nCC\nCC   POR\nCC\n  0.20\n"
      "CC\nCC   KPERMX\nCC\n     0\nCC\nCC   PERMX\nCC\n  100.0\nCC\nCC   KPERMY\nCC\n     0\nCC\nCC   PERMY\nCC\n  100.0\n"
      "CC\nCC   KPERMZ\nCC\n     0\nCC\nCC   PERMZ\nCC\n   10.0\n";
  for (const char* c : {"XY", "XZ", "YX", "YZ", "ZX", "ZY"})
    reservoir += std::string("CC\nCC   MPERM") + c + "\nCC\n     0\nCC\nCC   PERM" + c + "\nCC\n    0.0\n";
  reservoir += "CC\nCC   CF(1..NBM) PF\nCC\n" + cf + " 14.7\nCC\n";
  return test::edited(head + reservoir + tail,
                      {{"     10   10    3    3    6    0    2    1      0        0\n",
                        "     10   10    3    3    6    0    2    1      1        0\nCC\nCC   IGEOM NBM\n    30    75\n"},
                       {"     61      10    10    10    2000    1       1000\n",
                        "     61      10    10    10    2000    1       1000\nCC\nCC   NLAYM\n     3\n"},
                       {"     2     1     1    1.0\n", "     1     1     1    1.0\n"}});
}

struct Grid30Run : test::DeckTest {};

TEST_F(Grid30Run, RunsToItsLastStepAndClosesTheMolarBalance) {
  test::write_file(dir / "INPUT.DAT", grid30_deck());
  // 500 x 500 ft in columns of 125 ft, z levels 0, 10 and 30 ft: the bulk volume of the example's
  // grid, for its rates. Vertex (i, j, k) is 1 + i + 5 j + 25 k.
  test::Solid m = test::hex_mesh(4, 4, 2, 500.0, 500.0, 2.0);
  for (double& z : m.z) z = z == 0 ? 0 : z == 1 ? 10 : 30;
  test::write_file(dir / "MESH.TXT", test::solid_text(m));
  int status = -1;
  flush_all_units();
  testing::internal::CaptureStdout();
  status = run_with_stop_handler([] { MAIN(); });
  flush_all_units();
  const std::string console = testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << console;
  EXPECT_NE(console.find(test::EXAMPLE_RUN_END), std::string::npos) << console;
  // The example's last time, 730 days, reached in many steps.
  EXPECT_NEAR(RUNCONTROL.TIME, 730.0, 1e-6);
  EXPECT_GT(RUNCONTROL.NSTEP, 10);

  // Per component: in place = initial + injected - produced + the moles the floor and the clip added,
  // the in-place moles summed here from the block amounts.
  const auto& BA = BALANCE;
  for (int k = 1; k <= COMPONENTS.NC1; ++k) {
    SCOPED_TRACE(k);
    double in_place = 0.0;
    for (int v = 1; v <= GRID.NB; ++v) in_place += BLOCKSTATE.TNK(v, k);
    ASSERT_GT(BA.CUMORIG(k), 0.0);
    EXPECT_GT(BA.CUMPRO(k), 0.0);
    const double expect = BA.CUMORIG(k) + BA.CUMINJ(k) - BA.CUMPRO(k) + BA.floor_moles(k) + BA.clip_moles(k);
    EXPECT_NEAR(in_place, expect, 1e-10 * BA.CUMORIG(k));
    EXPECT_NEAR(BA.CUMINPL(k), in_place, 1e-12 * BA.CUMORIG(k));
  }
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
