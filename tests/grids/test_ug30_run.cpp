// A whole run on grid type 30: the bundled example's fluid, output control, initial state and wells on
// a 4 by 4 by 2 hexahedral mesh (MESH.TXT written here), one well of three nodes down an interior
// column and one of a single node. The run passes the mesh, the control volumes, the geometry and the
// well indices and the relative permeabilities, and stops at the first routine of the start-up not built
// yet; "gs.txt" is checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/deck_start.hpp"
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

TEST(Grid30Run, StartUpGetsPastTheRelativePermeabilities) {
  test::TempDir dir;
  test::write_file(dir / "INPUT.DAT", grid30_deck());
  // 40 x 40 ft columns of 10 ft, z levels 0, 10 and 30 ft: vertex (i, j, k) is 1 + i + 5 j + 25 k.
  test::Solid m = test::hex_mesh(4, 4, 2, 40.0, 40.0, 2.0);
  for (double& z : m.z) z = z == 0 ? 0 : z == 1 ? 10 : 30;
  test::write_file(dir / "MESH.TXT", test::solid_text(m));
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.console.find("WELL_INDEX_UG30"), std::string::npos) << r.console;
  // Past the well indices and the relative permeabilities, to the first routine of the start-up not
  // built: the upstream weights of the element transport.
  EXPECT_EQ(r.console.find("RELPERM_UNSTR"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(" *** UPSTREAM_G30 IS NOT BUILT IN THIS VERSION *** "), std::string::npos) << r.console;

  // "gs.txt": the 75 control volumes, the total of 40 x 40 x 30 ft3, then three coefficient groups of
  // two lines for every corner of the 32 hexahedra.
  const auto gs = test::read_lines(dir / "gs.txt");
  ASSERT_EQ(gs.size(), 75u + 1 + 32 * 8 * 3 * 2);
  EXPECT_EQ(gs[75].find(" The reservoir volume is = "), 0u) << gs[75];
  EXPECT_DOUBLE_EQ(std::stod(gs[75].substr(27)), 48000.0);
  // The corner vertex 1 holds one eighth of a 10 x 10 x 10 ft box.
  EXPECT_DOUBLE_EQ(std::stod(gs[0].substr(gs[0].find("vol =") + 5)), 125.0);
  EXPECT_EQ(gs[76].substr(0, 12), "i=   1 j= 1 ");
}

}  // namespace
}  // namespace mrx
