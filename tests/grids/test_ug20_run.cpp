// A whole run on grid type 20: the bundled example's fluid, output control, initial state and wells on
// a 4 by 4 square mesh of 50 ft cells (MESH.TXT), the wells at two opposite corners. The run goes
// through the mesh, the control volumes, the geometry, the pore volumes, the well indices and the
// relative permeabilities of the element grid to its last step; the diagnostic files of the mesh are
// checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/grid20_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

TEST(Grid20Run, RunGoesFromTheMeshToItsLastStep) {
  test::TempDir dir;
  test::write_file(dir / "INPUT.DAT", test::grid20_deck());
  test::Mesh m = test::quad_mesh(4, 4, 200, 200);
  m.dz = 30;
  test::write_file(dir / "MESH.TXT", test::mesh_text(m));
  const auto r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  // Past the mesh, the control volumes, the geometry (200 x 200 x 30 ft), the well indices (one element
  // at each corner well) and the relative permeabilities, to the end of the run.
  EXPECT_NE(r.console.find(" Total Reservoir Volume:    1200000.0000000000     \n"), std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find(" wok1\n wok1\n"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find(" wok1\n wok1\n wok1\n"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("RELPERM_UNSTR"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("NOT BUILT"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(test::EXAMPLE_RUN_END), std::string::npos) << r.console;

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
