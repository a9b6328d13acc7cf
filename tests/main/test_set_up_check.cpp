// The check of the measures after the set-up on a mesh grid: a control volume of no extent, below 0 or
// beyond any reservoir stops the run naming the corner and the element, and the deck item that made it
// with the lines the mesh reader read it from. The mesh readers refuse a degenerate element of
// MESH.TXT at its own line, so the control volumes here are set as such an element would leave them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "grids/grids.hpp"
#include "main/run_control.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

TEST(SetUpCheck, ControlVolumesOutOfRangeStopNamingCornerElementAndTheMeshLines) {
  struct Case {
    const char* name;
    double volume;  ///< of corner 3 of element 2
    double DZMESH;
    std::vector<std::string> tail;  ///< the last lines of the echo file
  };
  const std::string HEAD = " PROGRAM STOPPED AFTER THE SET-UP DUE TO AN IMPOSSIBLE CONTROL VOLUME MADE BY ";
  const std::string ALLOWED = "   (ALLOWED: ABOVE 0 AND AT MOST 1E+100)";
  const std::string COORDINATES = " *** CAUSED BY THE COORDINATES OF MESH.TXT: FILE MESH.TXT, LINES 13 TO 64";
  const Case CASES[] = {
      {"no extent",
       0.0,
       30.0,
       {" ***** ERROR *****", HEAD + "THE COORDINATES OF MESH.TXT",
        " CORNER 3 OF ELEMENT 2: CONTROL VOLUME = 0" + ALLOWED, COORDINATES}},
      {"below 0",
       -12.5,
       30.0,
       {" ***** ERROR *****", HEAD + "THE COORDINATES OF MESH.TXT",
        " CORNER 3 OF ELEMENT 2: CONTROL VOLUME = -12.5000" + ALLOWED, COORDINATES}},
      {"not a number",
       std::numeric_limits<double>::quiet_NaN(),
       30.0,
       {" ***** ERROR *****", HEAD + "THE COORDINATES OF MESH.TXT",
        " CORNER 3 OF ELEMENT 2: CONTROL VOLUME = NaN" + ALLOWED, COORDINATES}},
      // With a thickness out of range the thickness is named, with its own line.
      {"beyond any reservoir, from the thickness",
       1e300,
       1e300,
       {" ***** ERROR *****", HEAD + "DZMESH",
        " CORNER 3 OF ELEMENT 2: CONTROL VOLUME = 0.100000+301" + ALLOWED,
        " *** CAUSED BY DZMESH: FILE MESH.TXT, LINE 8"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::ChangeDir cd{dir.path};
    test::fresh_process();
    // Two quadrilaterals of grid type 20 whose corners hold 25 ft3 each but one.
    GRID.IGEOM = 20;
    auto& U = UGRID;
    U.NOE = 2;
    U.DZMESH = c.DZMESH;
    U.NVEN.allocate(2);
    U.SCVVOL.allocate(4, 2);
    for (int e = 1; e <= 2; ++e) {
      U.NVEN(e) = 4;
      for (int k = 1; k <= 4; ++k) U.SCVVOL(k, e) = 25.0;
    }
    U.SCVVOL(3, 2) = c.volume;
    remember_place(MESH_COORDINATES, {"MESH.TXT", 13, 64});
    remember_place("DZMESH", {"MESH.TXT", 8, 8});
    const int status = run_with_stop_handler([] {
      open_unit(2, "TEST.ECH", Status::Replace);
      set_stop_echo_unit(2);
      check_set_up_values();
    });
    set_stop_echo_unit(0);
    EXPECT_EQ(status, 1);
    const std::vector<std::string> echo = test::read_lines(dir / "TEST.ECH");
    ASSERT_GE(echo.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(echo.end() - long(c.tail.size()), echo.end()), c.tail);
    test::fresh_process();
  }
}

}  // namespace
}  // namespace mrx
