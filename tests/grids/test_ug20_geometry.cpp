// UG20_GEOMETRY and the quadrilateral kernels: the worked right triangle and unit square, the
// relabelling under reversed vertex order, and the tiling of whole meshes (regular, distorted, mixed,
// clockwise): the bulk volumes add up to area times thickness, and the coefficients of every interior
// control volume take no net flux from a uniform gradient (its interface normals close).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/units.hpp"
#include "data/grid.hpp"
#include "grids/mesh_quad.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

constexpr double UNIT = 0.006328000221401453;  // 0.006328 held in single precision

struct Geometry : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  std::string console;
  void TearDown() override { test::fresh_process(); }
  /// Reads the mesh, gives every element the tensor [[kxx, kxy], [kyx, kyy]] and runs the geometry.
  void run(const test::Mesh& m, double kxx, double kyy, double kxy = 0, double kyx = 0) {
    test::read_mesh(m);
    for (int e = 1; e <= m.noe(); ++e) {
      GRID.PERMX(e) = kxx, GRID.PERMY(e) = kyy, GRID.PERMXY(e) = kxy, GRID.PERMYX(e) = kyx;
    }
    testing::internal::CaptureStdout();
    UG20_GEOMETRY();
    flush_all_units();
    console = testing::internal::GetCapturedStdout();
  }
};

TEST(QuadKernels, UnitSquareMap) {
  // Square (1,1), (0,1), (0,0), (1,0): x = (1 + xi)/2, y = (1 + eta)/2 everywhere.
  const double x[] = {1, 0, 0, 1}, y[] = {1, 1, 0, 0};
  const QuadPoint q = quad_point(x, y, 0.3, -0.6);
  EXPECT_DOUBLE_EQ(q.dxdxi, 0.5);
  EXPECT_DOUBLE_EQ(q.dydeta, 0.5);
  EXPECT_DOUBLE_EQ(q.dxdeta, 0.0);
  EXPECT_DOUBLE_EQ(q.D, 0.25);
  // N1 = (1 + xi)(1 + eta)/4: dN1/dx = (1 + eta)/2, dN1/dy = (1 + xi)/2.
  EXPECT_DOUBLE_EQ(q.dndx[0], 0.2);
  EXPECT_DOUBLE_EQ(q.dndy[0], 0.65);
  EXPECT_EQ(QUAD_DN_DXI(0.5, 5), 0.0);
  EXPECT_EQ(QUAD_DN_DETA(0.5, 0), 0.0);
}

TEST_F(Geometry, RightTriangle) {
  test::Mesh m;
  m.dz = 3.0;
  m.x = {0, 1, 0};
  m.y = {0, 0, 1};
  m.elems = {{1, 2, 3}};
  run(m, 50, 50);
  const auto& U = UGRID;
  for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(U.SCVVOL(k, 1), 3.0 / 6);
  const double gx[] = {-1, 1, 0}, gy[] = {-1, 0, 1};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_DOUBLE_EQ(U.DNDX(1, i, j), gx[j - 1]);
      EXPECT_DOUBLE_EQ(U.DNDYN(1, i, j), gy[j - 1]);
    }
  const double g1[] = {-0.5, 1.0 / 3, 1.0 / 6};
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(U.G1(1, j, 1), UNIT * 3 * 50 * g1[j - 1], 1e-15);
  for (int j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(U.G2(1, j, 1), -U.G1(3, j, 1));
  EXPECT_DOUBLE_EQ(GRID.VB(1) + GRID.VB(2) + GRID.VB(3), 1.5);
}

TEST_F(Geometry, UnitSquare) {
  test::Mesh m;
  m.dz = 2.0;
  m.x = {1, 0, 0, 1};
  m.y = {1, 1, 0, 0};
  m.elems = {{1, 2, 3, 4}};
  run(m, 10, 10);
  const auto& U = UGRID;
  const double g1[] = {-0.375, 0.375, 0.125, -0.125};
  for (int j = 1; j <= 4; ++j) EXPECT_NEAR(U.G1(1, j, 1), UNIT * 2 * 10 * g1[j - 1], 1e-15);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_DOUBLE_EQ(U.SCVVOL(i, 1), 0.5);
    EXPECT_LT(U.G1(i, i, 1), 0.0);
    double sum = 0;
    for (int j = 1; j <= 4; ++j) sum += U.G1(i, j, 1);
    EXPECT_NEAR(sum, 0.0, 1e-16);
  }
  // Written by gfortran: WRITE(*,*) 'Total Reservoir Volume: ', 2.0D0.
  EXPECT_EQ(console, " Total Reservoir Volume:    2.0000000000000000     \n");
}

TEST_F(Geometry, ReversedOrderRelabels) {
  // One distorted quadrilateral and one triangle, full tensor; the same elements numbered clockwise.
  test::Mesh m;
  m.dz = 1.5;
  m.x = {3.2, 0.4, -0.3, 2.6, 4.5};
  m.y = {2.1, 2.6, 0.2, -0.4, 0.9};
  m.elems = {{1, 2, 3, 4}, {4, 5, 1}};
  const double kxx = 120, kyy = 35, kxy = 18, kyx = 11;
  run(m, kxx, kyy, kxy, kyx);
  auto copy = [](const Array<double, 3>& a) {
    std::vector<double> v(a.begin(), a.end());
    return v;
  };
  const auto& U = UGRID;
  const int NOE = 2;
  std::vector<double> scv(U.SCVVOL.begin(), U.SCVVOL.end());
  const auto g1 = copy(U.G1), g2 = copy(U.G2), dnx = copy(U.DNDXN), dny = copy(U.DNDYN);
  const double vb = GRID.VB(1);
  run(test::clockwise(m), kxx, kyy, kxy, kyx);
  auto at3 = [](const std::vector<double>& a, int i, int j, int e) {
    return a[(i - 1) + 4 * (j - 1) + 16 * (e - 1)];
  };
  auto atn = [NOE](const std::vector<double>& a, int e, int i, int j) {
    return a[(e - 1) + NOE * (i - 1) + NOE * 4 * (j - 1)];
  };
  for (int e = 1; e <= NOE; ++e) {
    const int n = U.NVEN(e);
    for (int a = 1; a <= n; ++a) {
      const int r = n + 1 - a;
      EXPECT_NEAR(U.SCVVOL(r, e), scv[(a - 1) + 4 * (e - 1)], 1e-12);
      for (int j = 1; j <= n; ++j) {
        const int s = n + 1 - j;
        // Flux from a into a + 1 was G1(a, j); a + 1 is now r - 1, so it is G2(r, s).
        EXPECT_NEAR(U.G2(r, s, e), at3(g1, a, j, e), 1e-12) << e << " " << a << " " << j;
        EXPECT_NEAR(U.G1(r, s, e), at3(g2, a, j, e), 1e-12) << e << " " << a << " " << j;
        EXPECT_NEAR(U.DNDXN(e, r, s), -atn(dnx, e, a, j), 1e-12);
        EXPECT_NEAR(U.DNDYN(e, r, s), -atn(dny, e, a, j), 1e-12);
      }
    }
  }
  EXPECT_NEAR(GRID.VB(1), vb, 1e-12);
}

TEST_F(Geometry, MeshesTile) {
  const double lx = 60, ly = 45;
  const test::Mesh regular = test::quad_mesh(6, 5, lx, ly);
  const test::Mesh warped = test::distorted(regular, 6, 5, 0.22);
  struct Case {
    const char* what;
    test::Mesh m;
  };
  const Case cases[] = {{"regular", regular},
                        {"distorted", warped},
                        {"mixed", test::mixed(warped)},
                        {"triangles, clockwise", test::clockwise(test::mixed(warped, 1))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Mesh m = c.m;
    m.dz = 7.0;
    run(m, 90, 30, 12, 12);
    double total = 0;
    for (int v = 1; v <= m.nov(); ++v) total += GRID.VB(v);
    EXPECT_NEAR(total, lx * ly * 7.0, 1e-9 * lx * ly * 7.0);
    // Net flux into each control volume of the fields p = x and p = y: zero inside the mesh.
    std::vector<double> net_x(m.nov() + 1, 0.0), net_y(m.nov() + 1, 0.0);
    const auto& U = UGRID;
    for (int e = 1; e <= m.noe(); ++e)
      for (int b = 1; b <= U.NVEN(e); ++b)
        for (int j = 1; j <= U.NVEN(e); ++j) {
          const int v = U.NVE(b, e), w = U.NVE(j, e);
          const double g = U.G1(b, j, e) + U.G2(b, j, e);
          net_x[v] += g * GRID.XGP(w);
          net_y[v] += g * GRID.YGP(w);
        }
    const double scale = UNIT * 90 * 7.0 * 10;  // coefficient times a cell side
    int interior = 0;
    for (int v = 1; v <= m.nov(); ++v) {
      const double x = m.x[v - 1], y = m.y[v - 1];
      if (x <= 0 || x >= lx || y <= 0 || y >= ly) continue;
      ++interior;
      EXPECT_NEAR(net_x[v], 0.0, 1e-12 * scale) << v;
      EXPECT_NEAR(net_y[v], 0.0, 1e-12 * scale) << v;
    }
    EXPECT_EQ(interior, 5 * 4);
  }
}

}  // namespace
}  // namespace mrx
