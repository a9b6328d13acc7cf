// WELL_INDEX_UG30: the equivalent radius from half the mean vertex offsets round a node (0.099 a on a
// uniform mesh of spacing a), the permeabilities of the node's first element, the lengths along the
// well from the neighbouring nodes' depths, a single node's length from its control volume's z extent,
// the well index, and the refusals of a node without offsets and of a radius not above RW.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/unit_numbers.hpp"
#include "support/deck_start.hpp"
#include "support/mesh_file.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

struct Ug30WellIndex : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
};

/// Hexahedra of spacing 10 ft in x and y over 4 x 4 columns, z levels 0, 10 and 30: vertex (i, j, k)
/// is 1 + i + 5 j + 25 k.
test::Solid layered() {
  test::Solid m = test::hex_mesh(4, 4, 2, 40.0, 40.0, 2.0);
  for (double& z : m.z) z = z == 0 ? 0 : z == 1 ? 10 : 30;
  return m;
}

TEST_F(Ug30WellIndex, RadiusLengthsAndIndex) {
  test::set_up_solid_grid(layered(), {.MAXNZM = 27}, {100, 100, 50, 0, 0, 0});
  auto& W = WELLS;
  W.NW = 2;
  // Well 1 down the interior column (i, j) = (2, 2): vertices 13, 38, 63; well 2 one node at 38.
  W.LZLAST(1) = 3, W.LZLAST(2) = 1;
  UGRID.IWCV(1, 1) = 13, UGRID.IWCV(1, 2) = 38, UGRID.IWCV(1, 3) = 63, UGRID.IWCV(2, 1) = 38;
  W.RW(1) = W.RW(2) = 0.25;
  W.HWCL(2, 3) = 99;  // every entry is cleared first
  WELL_INDEX_UG30();
  // r0 = 0.28 sqrt((a/2)^2 + (a/2)^2) / 2 with a = 10 ft: 0.28 * 5 sqrt(2) / 2.
  const double r0 = sp(0.28) * std::sqrt(50.0) / 2.0;
  EXPECT_NEAR(r0, 0.099 * 10, 0.001 * 10);
  const double h[3] = {5, 15, 10};
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(W.IWCBLK(j, 1), UGRID.IWCV(1, j));
    EXPECT_NEAR(W.REQW(1, j), r0, 1e-12) << j;
    EXPECT_DOUBLE_EQ(W.HWCL(1, j), h[j - 1]) << j;
    EXPECT_NEAR(W.WI(1, j), 100.0 * sp(0.07952) * h[j - 1] / (2.0 * std::log(r0 / 0.25)), 1e-10) << j;
  }
  // One node: half the z range of its elements' vertices (0 to 30).
  EXPECT_DOUBLE_EQ(W.HWCL(2, 1), 15.0);
  EXPECT_EQ(W.HWCL(2, 3), 0.0);
}

TEST_F(Ug30WellIndex, BoundaryNodeAndFirstElementPermeability) {
  test::set_up_solid_grid(layered(), {.MAXNZM = 27}, {100, 100, 50, 0, 0, 0});
  // The first element of vertex 1 (a corner) is element 1; make it anisotropic, the others not.
  GRID.PERMX(1) = 400, GRID.PERMY(1) = 100;
  auto& W = WELLS;
  W.NW = 1, W.LZLAST(1) = 2;
  UGRID.IWCV(1, 1) = 1, UGRID.IWCV(1, 2) = 26;
  W.RW(1) = 0.1;
  WELL_INDEX_UG30();
  // One element round the corner: offsets 10 on one side only, dx = dy = 5 still. ky/kx = 1/4:
  // r0 = 0.28 sqrt(25 * 0.5 + 25 * 2) / (0.25^0.25 + 4^0.25). The corner drains a quarter circle.
  const double r0 = sp(0.28) * std::sqrt(25 * 0.5 + 25 * 2.0) / (std::pow(0.25, 0.25) + std::pow(4.0, 0.25));
  EXPECT_NEAR(W.REQW(1, 1), r0, 1e-12);
  EXPECT_NEAR(W.WI(1, 1), 0.25 * 200.0 * sp(0.07952) * 5.0 / (2.0 * std::log(r0 / 0.1)), 1e-10);
}

// A node drains the sector of the circle round the well that its control volume fills: radial inflow
// over the angle theta, q = theta 0.006328 sqrt(kx ky) h dp / (mu ln(r0 / RW)) in field units, that is
// theta / (2 pi) of the full-circle index (0.07952 / 2 = 2 pi 0.006328). Single nodes of the middle level
// of the layered mesh (h = 15 ft): a corner of the square (theta pi/2), the middle of a side (pi) and an
// inside node (2 pi), on hexahedra (r0 = 0.28 sqrt(50) / 2 as above), on the same boxes cut into
// tetrahedra (their r0 is the routine's own, from their other vertex offsets), and at the acute corner
// of the hexahedra sheared along x by half of y (theta = atan2(1, 0.5)).
TEST_F(Ug30WellIndex, SectorOfACornerASideAndAnInsideNode) {
  struct Case {
    const char* what;
    int mesh;  // 0 hexahedra, 1 tetrahedra, 2 sheared hexahedra
    int vertex;
    double theta;
  };
  const double PI = std::acos(-1.0);
  const Case cases[] = {
      {"hexahedra, corner", 0, 26, PI / 2},
      {"hexahedra, side", 0, 28, PI},
      {"hexahedra, inside", 0, 38, 2 * PI},
      {"tetrahedra, corner", 1, 26, PI / 2},
      {"tetrahedra, side", 1, 28, PI},
      {"tetrahedra, inside", 1, 38, 2 * PI},
      {"sheared, acute corner", 2, 26, std::atan2(1.0, 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Solid m = layered();
    if (c.mesh == 1) m = test::tet_mesh(m);
    if (c.mesh == 2)
      for (int v = 0; v < m.nov(); ++v) m.x[std::size_t(v)] += 0.5 * m.y[std::size_t(v)];
    test::set_up_solid_grid(m, {.MAXNZM = 27}, {100, 100, 50, 0, 0, 0});
    auto& W = WELLS;
    W.NW = 1, W.LZLAST(1) = 1;
    UGRID.IWCV(1, 1) = c.vertex;
    W.RW(1) = 0.25;
    WELL_INDEX_UG30();
    const double r0 = c.mesh == 0 ? sp(0.28) * std::sqrt(50.0) / 2.0 : W.REQW(1, 1);
    if (c.mesh == 0) {
      EXPECT_NEAR(W.REQW(1, 1), r0, 1e-12);
    }
    EXPECT_DOUBLE_EQ(W.HWCL(1, 1), 15.0);
    const double full = 100.0 * sp(0.07952) * 15.0 / (2.0 * std::log(r0 / 0.25));
    EXPECT_NEAR(W.WI(1, 1), c.theta / (2 * PI) * full, 1e-12 * full);
    test::fresh_process();
  }
}

TEST_F(Ug30WellIndex, Refusals) {
  struct Case {
    const char* what;
    double lx, rw;
    std::string reason;
  };
  const Case cases[] = {
      {"no x offset above 0.01 ft", 0.005, 0.1,
       " A WELL NODE WITHOUT VERTICES OFFSET IN BOTH X AND Y ROUND IT"},
      {"radius not above RW", 40.0, 5.0, " AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::set_up_solid_grid(test::hex_mesh(1, 4, 1, c.lx, 40.0, 10.0), {.MAXNZM = 27},
                            {100, 100, 50, 0, 0, 0});
    auto& W = WELLS;
    W.NW = 1, W.LZLAST(1) = 1;
    UGRID.IWCV(1, 1) = 3;
    W.RW(1) = c.rw;
    testing::internal::CaptureStdout();
    const int rc = run_with_stop_handler([] { WELL_INDEX_UG30(); });
    testing::internal::GetCapturedStdout();
    EXPECT_NE(rc, 0);
    flush_all_units();
    const auto lines = test::echo_lines(dir.path);
    test::expect_block(
        lines, {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_UG30 DUE TO", c.reason});
    bool named = false;
    for (const auto& l : lines)
      named |= l.find("WELL =   1  COMPLETION =   1  VERTEX =       3") != std::string::npos;
    EXPECT_TRUE(named);
    test::fresh_process();
  }
}

}  // namespace
}  // namespace mrx
