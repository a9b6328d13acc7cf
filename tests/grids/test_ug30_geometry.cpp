// UG30_GEOMETRY: the listing "gs.txt" of one cube against closed-form coefficients; on distorted
// hexahedral and tetrahedral meshes and on pyramids round a cube's centre, the closure of every interior
// control volume (its outward interface vectors sum to zero, the pyramid apex's fourth interface
// included), the bulk volumes, coefficient rows that sum to zero and reproduce the flux of a linear
// field through a full tensor, and the per-element edge tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "grids/ug30_elements.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct Ug30Geometry : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
};

std::string f15(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%15.7f", v);
  return b;
}

TEST_F(Ug30Geometry, CubeListing) {
  // One hexahedron, the cube [-1, 1]^3 (edge 2 ft) at the reference nodes, isotropic 100 md. At the
  // interface of an edge along xi (the point xi = 0, eta0, zeta0, area vector (1, 0, 0)) grad N_j has
  // the x component xi_j (1 + eta0 eta_j)(1 + zeta0 zeta_j)/8, and likewise for the other directions.
  const double ref[9][3] = {{},          {1, -1, 1},   {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1},
                            {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}};
  test::Solid m;
  std::vector<int> c;
  for (int k = 1; k <= 8; ++k) c.push_back(m.add(ref[k][0], ref[k][1], ref[k][2]));
  m.elems.push_back(c);
  test::set_up_solid_grid(m, {.MAXNZM = 27}, {100, 100, 100, 0, 0, 0});
  const auto lines = test::read_lines(dir / "gs.txt");
  ASSERT_EQ(lines.size(), 9u + 8 * 3 * 2);
  for (int v = 1; v <= 8; ++v) {
    std::istringstream in(lines[std::size_t(v - 1)]);
    std::string i, eq, vol, eq2;
    int number = 0;
    double value = 0;
    in >> i >> eq >> number >> vol >> eq2 >> value;
    EXPECT_EQ(i + eq + vol + eq2, "i=vol=");
    EXPECT_EQ(number, v);
    EXPECT_EQ(value, 1.0);
  }
  EXPECT_EQ(lines[8].find(" The reservoir volume is = "), 0u) << lines[8];
  EXPECT_DOUBLE_EQ(std::stod(lines[8].substr(27)), 8.0);

  // The interface points (the tables of the kernels) of the edges of each node, and their signs.
  const int node_edge[9][3] = {{},        {1, 4, 9},  {2, 1, 10}, {3, 2, 11}, {4, 3, 12},
                               {5, 8, 9}, {6, 5, 10}, {7, 6, 11}, {8, 7, 12}};
  const int sign[9][3] = {{},         {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1},
                          {-1, 1, 1}, {1, 1, 1},   {1, -1, 1}, {-1, -1, 1}};
  const double pt[13][3] = {
      {},           {0, -.5, .5}, {-.5, 0, .5}, {0, .5, .5},   {.5, 0, .5},  {0, -.5, -.5}, {-.5, 0, -.5},
      {0, .5, -.5}, {.5, 0, -.5}, {.5, -.5, 0}, {-.5, -.5, 0}, {-.5, .5, 0}, {.5, .5, 0}};
  const char* label[3] = {" g1 ", " g2 ", " g3 "};
  const double unit = sp(0.006328) * 100;
  std::size_t at = 9;
  for (int i = 1; i <= 8; ++i)
    for (int p = 0; p < 3; ++p) {
      const int m_ = node_edge[i][p];
      const int dir_ = m_ >= 9 ? 2 : (m_ % 2 == 1 ? 0 : 1);  // along xi, eta or zeta
      double g[9];
      for (int j = 1; j <= 8; ++j) {
        double f = ref[j][dir_] / 8;
        for (int d = 0; d < 3; ++d)
          if (d != dir_) f *= 1 + pt[m_][d] * ref[j][d];
        g[j] = unit * sign[i][p] * f;
      }
      char head[32];
      std::snprintf(head, sizeof head, "i= %3d j=%2d", 1, i);
      EXPECT_EQ(lines[at++], head + std::string(label[p]) + f15(g[1]) + f15(g[2]) + f15(g[3]) + f15(g[4]));
      EXPECT_EQ(lines[at++], f15(g[5]) + f15(g[6]) + f15(g[7]) + f15(g[8]));
      // A higher pressure at node i drives flux out of its sub-control volume.
      EXPECT_LT(g[i], 0.0);
    }
  for (int v = 1; v <= 8; ++v) {
    EXPECT_DOUBLE_EQ(GRID.VB(v), 1.0);
    EXPECT_DOUBLE_EQ(UGRID.PVREF(v), 0.2);
  }
}

/// The outward area vector (s_p A_p) of interface p of node k of element e.
std::array<double, 3> outward(int e, int k, int p) {
  double a[3] = {};
  UG_SCV_AREAS_BY_TYPE(e, k, p, a[0], a[1], a[2]);
  const double s = p == 1 ? UG_REFTAB_A(e, k) : p == 2 ? UG_REFTAB_B(e, k) : UG_REFTAB_C(e, k);
  return {s * a[0], s * a[1], s * a[2]};
}

TEST_F(Ug30Geometry, InteriorControlVolumesCloseAndCoefficientsAreConsistent) {
  struct Case {
    const char* what;
    test::Solid mesh;
    double volume;  ///< the domain's volume, or 0 where the one-point sub-volumes are not exact
  };
  // 3 x 3 x 3 boxes: vertex v is (i, j, k) = ((v-1) % 4, (v-1) / 4 % 4, (v-1) / 16), interior when all
  // three are 1 or 2. A distorted trilinear hexahedron's sub-volumes are not exact; a sheared one's are.
  const test::Solid box = test::hex_mesh(3, 3, 3, 30.0, 30.0, 15.0);
  test::Solid sheared = box;
  for (int v = 0; v < box.nov(); ++v)
    sheared.x[v] += 0.2 * box.y[v] + 0.1 * box.z[v], sheared.y[v] += 0.1 * box.z[v];
  const Case cases[] = {{"distorted hexahedra", test::distorted(box, 5.0), 0.0},
                        {"sheared hexahedra", sheared, 30.0 * 30 * 15},
                        {"tetrahedra", test::distorted(test::tet_mesh(box), 5.0), 30.0 * 30 * 15},
                        {"pyramids", test::pyramid_cube(), 8.0}};
  // A full symmetric tensor and a linear field p = 3x - 2y + z: every coefficient row times p gives
  // 0.006328 (K grad p) . (s A).
  const std::array<double, 6> K = {120, 80, 40, 15, -10, 5};
  const double gp[3] = {3, -2, 1};
  const double Kg[3] = {K[0] * gp[0] + K[3] * gp[1] + K[4] * gp[2],
                        K[3] * gp[0] + K[1] * gp[1] + K[5] * gp[2],
                        K[4] * gp[0] + K[5] * gp[1] + K[2] * gp[2]};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::set_up_solid_grid(c.mesh, {.MAXNZM = 27}, K);
    const auto& U = UGRID;
    const int nov = c.mesh.nov();
    std::vector<std::array<double, 3>> sum(std::size_t(nov + 1), {0, 0, 0});
    double scale = 0;
    for (int e = 1; e <= U.NOE; ++e) {
      const int n = U.NVEN(e);
      for (int k = 1; k <= n; ++k)
        for (int p = 1; p <= 3; ++p) {
          const auto a = outward(e, k, p);
          for (int d = 0; d < 3; ++d)
            sum[std::size_t(U.NVE(k, e))][d] += a[d], scale = std::max(scale, std::abs(a[d]));
          // The apex's fourth interface is node 4's third, seen from the other side.
          if (n == 5 && k == 4 && p == 3)
            for (int d = 0; d < 3; ++d) sum[std::size_t(U.NVE(5, e))][d] -= a[d];
          const Array<double, 3>& G = p == 1 ? U.G1 : p == 2 ? U.G2 : U.G3;
          double row = 0, flux = 0, mag = 0;
          for (int j = 1; j <= n; ++j) {
            const int v = U.NVE(j, e);
            row += G(k, j, e);
            flux += G(k, j, e) * (gp[0] * GRID.XGP(v) + gp[1] * GRID.YGP(v) + gp[2] * GRID.ZGP(v));
            mag += std::abs(G(k, j, e));
          }
          EXPECT_NEAR(row, 0.0, 1e-13 * mag);
          const double expect = sp(0.006328) * (Kg[0] * a[0] + Kg[1] * a[1] + Kg[2] * a[2]);
          EXPECT_NEAR(flux, expect, 1e-10 * (std::abs(expect) + mag));
        }
    }
    int interior = 0;
    for (int v = 1; v <= nov; ++v) {
      const int i = (v - 1) % 4, j = (v - 1) / 4 % 4, k = (v - 1) / 16;
      const bool inside = nov == 9 ? v == 9 : i % 3 != 0 && j % 3 != 0 && k % 3 != 0;
      if (!inside) continue;
      ++interior;
      for (int d = 0; d < 3; ++d) EXPECT_NEAR(sum[std::size_t(v)][d], 0.0, 1e-12 * scale) << "vertex " << v;
    }
    EXPECT_EQ(interior, nov == 9 ? 1 : 8);
    double vb = 0;
    for (int v = 1; v <= nov; ++v) vb += GRID.VB(v);
    if (c.volume > 0) {
      EXPECT_NEAR(vb, c.volume, 1e-9 * c.volume);
    }
    test::fresh_process();
  }
}

TEST_F(Ug30Geometry, TetrahedronEdgeTables) {
  test::set_up_solid_grid(test::tet_mesh(test::hex_mesh(1, 1, 1)), {.MAXNZM = 27}, {10, 10, 10, 0, 0, 0});
  const auto& U = UGRID;
  for (int e = 1; e <= U.NOE; ++e) {
    EXPECT_EQ(U.NEDGE(e), 6);
    EXPECT_EQ(U.IEDPOS(1, 1, e), 1);
    EXPECT_EQ(U.IEDPOS(1, 4, e), 3);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(U.IEDPOS(4, m, e), 0);
    EXPECT_EQ(U.IEDGND(1, 3, e), 3);
    EXPECT_EQ(U.IEDGND(2, 3, e), 1);
    EXPECT_EQ(U.INDEDG(3, 2, e), 5);
  }
  // Twelve records of "areas.txt" for every tetrahedron.
  EXPECT_EQ(test::read_lines(dir / "areas.txt").size(), std::size_t(12 * U.NOE));
}

}  // namespace
}  // namespace mrx
