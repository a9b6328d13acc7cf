// PORVOL_MESH and UG_ELEM_DENSITY on small meshes whose sub-control volumes are known in closed form
// (squares: a quarter of the area each; triangles: a third), and the pore-volume sum on a distorted
// mixed mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "data/blockstate.hpp"
#include "data/grid.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct MeshPoreVolume : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
  void load(const test::Mesh& m) { test::set_up_mesh_grid(m, {}, 0, 0); }
};

TEST_F(MeshPoreVolume, ElementPressureAndPorosity) {
  // Two 10 ft squares of thickness 2 (vertices 1 2 3 / 4 5 6), porosities 0.1 and 0.3.
  test::Mesh m = test::quad_mesh(2, 1, 20, 10);
  m.dz = 2.0;
  load(m);
  auto& B = BLOCKSTATE;
  GRID.POR(1) = 0.1, GRID.POR(2) = 0.3;
  GRID.PF = 14.7;
  const double p[] = {1000, 1200, 1400, 1100, 1300, 1500};
  for (int v = 1; v <= 6; ++v) B.PRES(v) = p[v - 1];

  // CF = 0: porosity as given whatever the pressure; the shared vertices mix the two elements.
  GRID.CF(1) = GRID.CF(2) = 0.0;
  PORVOL_MESH();
  const double q = 2.0 * 100 / 4;  // sub-control volume of each corner, ft3
  EXPECT_DOUBLE_EQ(B.PORP(1), 0.1);
  EXPECT_DOUBLE_EQ(B.PV(1), 0.1 * q);
  EXPECT_DOUBLE_EQ(B.PV(2), 0.1 * q + 0.3 * q);
  EXPECT_DOUBLE_EQ(B.PV(6), 0.3 * q);

  // CF by element: element 1 at the mean of 1000, 1200, 1100, 1300; element 2 of 1200, 1400, 1300, 1500.
  GRID.CF(1) = 1e-5, GRID.CF(2) = -2e-5;
  PORVOL_MESH();
  EXPECT_NEAR(B.PORP(1), 0.1 * (1 + 1e-5 * (1150 - 14.7)), 1e-15);
  EXPECT_NEAR(B.PORP(2), 0.3 * (1 - 2e-5 * (1350 - 14.7)), 1e-15);
  EXPECT_NEAR(B.PV(5), (B.PORP(1) + B.PORP(2)) * q, 1e-12);
}

TEST_F(MeshPoreVolume, UniformPressureOnADistortedMixedMesh) {
  const test::Mesh m = test::mixed(test::distorted(test::quad_mesh(4, 3, 40, 30), 4, 3));
  load(m);
  auto& B = BLOCKSTATE;
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> por(0.05, 0.35);
  for (int e = 1; e <= m.noe(); ++e) GRID.POR(e) = por(gen), GRID.CF(e) = 3e-6;
  GRID.PF = 500;
  for (int v = 1; v <= m.nov(); ++v) B.PRES(v) = 2500;
  PORVOL_MESH();
  // Every element at 2500 psia; the pore volumes add up to the element pore volumes (area times dz).
  double total = 0, expected = 0;
  for (int e = 1; e <= m.noe(); ++e) {
    EXPECT_NEAR(B.PORP(e), GRID.POR(e) * (1 + 3e-6 * 2000), 1e-15);
    const auto& c = m.elems[e - 1];
    double area2 = 0;  // shoelace
    for (std::size_t a = 0; a < c.size(); ++a) {
      const int v = c[a] - 1, w = c[(a + 1) % c.size()] - 1;
      area2 += m.x[v] * m.y[w] - m.x[w] * m.y[v];
    }
    expected += B.PORP(e) * std::abs(area2) / 2 * m.dz;
  }
  for (int v = 1; v <= m.nov(); ++v) total += B.PV(v);
  EXPECT_NEAR(total, expected, 1e-10 * expected);
}

TEST_F(MeshPoreVolume, ElementDensities) {
  // A square (5 4 1 2) and two triangles (2 3 6), (2 6 5); three phases.
  test::Mesh m = test::quad_mesh(2, 1);
  m.elems = {{5, 4, 1, 2}, {2, 3, 6}, {2, 6, 5}};
  load(m);
  COMPONENTS.NP = 3;
  auto& B = BLOCKSTATE;
  for (int v = 1; v <= 6; ++v) {
    B.DENMAS(v, 1) = 60 + v;
    B.DENMAS(v, 2) = 40 + v;
    B.DENMAS(v, 3) = 10 + v;
    B.IPHASE(v, 1) = 1;
    B.IPHASE(v, 2) = v == 3 ? 3 : 2;  // bit 0 set only at vertex 3 (3 = binary 11)
    B.IPHASE(v, 3) = v == 2 || v == 6 ? 1 : 0;
  }
  UG_ELEM_DENSITY();
  const auto& U = UGRID;
  EXPECT_DOUBLE_EQ(U.ELDEN(1, 1), (61 + 62 + 64 + 65) / 4.0);  // equal quarters
  EXPECT_DOUBLE_EQ(U.ELDEN(2, 2), 43.0);                       // only vertex 3 holds phase 2
  EXPECT_EQ(U.ELDEN(1, 2), 0.0);                               // phase 2 at no vertex of element 1
  EXPECT_DOUBLE_EQ(U.ELDEN(3, 3), (12 + 16) / 2.0);            // equal thirds, two vertices
  EXPECT_DOUBLE_EQ(U.ELDEN(1, 3), 12.0);
}

}  // namespace
}  // namespace mrx
