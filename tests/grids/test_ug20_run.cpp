// A whole run on grid type 20: the bundled example's fluid, output control, initial state and wells on
// a 4 by 4 square mesh of 50 ft cells (MESH.TXT), the wells at two opposite corners. The run passes the
// mesh, the control volumes, the geometry, the pore volumes, the well indices and the relative
// permeabilities of the element grid, and stops at the first routine not built yet (the upstream
// weights of the element grid); the diagnostic files of the mesh are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/deck_start.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

/// The example deck with the dimension section of grid type 20 (NBM 25) and a reservoir section of the
/// element grid: wells by control volume, one rock value for every element, CF for every block, and the
/// compressed-row pressure solver.
std::string grid20_deck() {
  const std::string example = test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const std::string head = example.substr(0, example.find("CC   IGEOM: GRID TYPE"));
  const std::string tail = example.substr(example.find("CC   CW(1/PSI)  PW(PSIA)  DENSWS"));
  std::string cf;
  for (int i = 0; i < 25; ++i) cf += " 5.0E-6";
  const std::string reservoir =
      "CC   IGEOM INUG\nCC\n    20     0\nCC\nCC   NW IWMODEL\nCC\n     2     0\nCC\nCC   RW\nCC\n  0.25  0.25\n"
      "CC\nCC   IWCV OF EACH WELL\nCC\n     1    25\nCC\nCC   KPOR\nCC\n     0\nCC\nCC   POR\nCC\n  0.20\n"
      "CC\nCC   KPERMX\nCC\n     0\nCC\nCC   PERMX\nCC\n  100.0\nCC\nCC   KPERMY\nCC\n     0\nCC\nCC   PERMY\nCC\n  100.0\n"
      "CC\nCC   KPERMZ\nCC\n     0\nCC\nCC   PERMZ\nCC\n   10.0\n"
      "CC\nCC   MPERMXY\nCC\n     0\nCC\nCC   PERMXY\nCC\n    0.0\nCC\nCC   MPERMXZ\nCC\n     0\nCC\nCC   PERMXZ\nCC\n    0.0\n"
      "CC\nCC   MPERMYX\nCC\n     0\nCC\nCC   PERMYX\nCC\n    0.0\nCC\nCC   MPERMYZ\nCC\n     0\nCC\nCC   PERMYZ\nCC\n    0.0\n"
      "CC\nCC   MPERMZX\nCC\n     0\nCC\nCC   PERMZX\nCC\n    0.0\nCC\nCC   MPERMZY\nCC\n     0\nCC\nCC   PERMZY\nCC\n    0.0\n"
      "CC\nCC   CF(1..NBM) PF\nCC\n" + cf + " 14.7\nCC\n";
  return test::edited(head + reservoir + tail,
                      {{"     10   10    3    3    6    0    2    1      0        0\n",
                        "     10   10    3    3    6    0    2    1      1        0\nCC\nCC   IGEOM NBM\n    20    25\n"},
                       {"     2     1     1    1.0\n", "     1     1     1    1.0\n"}});
}

TEST(Grid20Run, RunPassesTheRelativePermeabilitiesToTheUpstreamWeights) {
  test::TempDir dir;
  test::write_file(dir / "INPUT.DAT", grid20_deck());
  test::Mesh m = test::quad_mesh(4, 4, 200, 200);
  m.dz = 30;
  test::write_file(dir / "MESH.TXT", test::mesh_text(m));
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  // Past the mesh, the control volumes, the geometry (200 x 200 x 30 ft), the well indices (one element
  // at each corner well) and the relative permeabilities, to the first routine not built.
  EXPECT_NE(r.console.find(" Total Reservoir Volume:    1200000.0000000000     \n"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(" wok1\n wok1\n"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find(" wok1\n wok1\n wok1\n"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("RELPERM_UNSTR"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(" *** UPSTREAM_G20 IS NOT BUILT IN THIS VERSION *** "), std::string::npos) << r.console;

  const auto confirm = test::read_lines(dir / "MESHCONFIRM.DAT");
  ASSERT_EQ(confirm.size(), 4u + 2 * (1 + 25) + 2 * (1 + 16));
  EXPECT_EQ(confirm[0], " NOE");
  EXPECT_EQ(confirm[1], "          16");
  EXPECT_EQ(confirm.back(), "          25          24          19          20");
  const auto aux = test::read_lines(dir / "AUXVECTOR.DAT");
  ASSERT_FALSE(aux.empty());
  EXPECT_EQ(aux.back(), "  NOE NOV           16          25");
  // The centre vertex 13 has all nine entries.
  EXPECT_NE(std::find(aux.begin(), aux.end(), "  Number of neighbours:            9"), aux.end());
}

}  // namespace
}  // namespace mrx
