// UG20_DISP_ELEM: the worked unit square and right triangle, the clockwise square, the scaling with an
// isotropic tensor, the zero sums and the two sides of each interface under a full tensor, and nothing
// written with one phase.
#include <gtest/gtest.h>

#include <cmath>

#include "data/dispersion.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct DispersionCoefficients : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
  /// Reads the mesh; every element, phase 2..3 and component 1..2 gets the tensor [[xx, xy], [yx, yy]].
  void run(const test::Mesh& m, double xx, double yy, double xy = 0, double yx = 0, int NP = 3) {
    test::read_mesh(m);
    COMPONENTS.NP = NP, COMPONENTS.NC = 2;
    auto& D = DISPERSION;
    for (int e = 1; e <= m.noe(); ++e)
      for (int p = 2; p <= 3; ++p)
        for (int k = 1; k <= 2; ++k)
          D.DXXEL(e, p, k) = xx * k, D.DYYEL(e, p, k) = yy * k, D.DXYEL(e, p, k) = xy * k,
                        D.DYXEL(e, p, k) = yx * k;
    UG20_DISP_ELEM();
  }
};

test::Mesh one(std::vector<double> x, std::vector<double> y, std::vector<int> c) {
  test::Mesh m;
  m.x = x, m.y = y, m.elems = {c};
  return m;
}

TEST_F(DispersionCoefficients, WorkedElements) {
  const auto& D = DISPERSION;
  // Unit square (1,1), (0,1), (0,0), (1,0), D the identity; then numbered clockwise (1,1), (1,0), (0,0),
  // (0,1): the same values by local index.
  const double dg1[] = {-0.375, 0.375, 0.125, -0.125}, dg2[] = {-0.375, -0.125, 0.125, 0.375};
  for (const auto& m :
       {one({1, 0, 0, 1}, {1, 1, 0, 0}, {1, 2, 3, 4}), one({1, 1, 0, 0}, {1, 0, 0, 1}, {1, 2, 3, 4})}) {
    run(m, 1, 1);
    for (int a = 1; a <= 4; ++a) {
      EXPECT_NEAR(D.DG1(1, 1, a, 2, 1), dg1[a - 1], 1e-15) << a;
      EXPECT_NEAR(D.DG2(1, 1, a, 2, 1), dg2[a - 1], 1e-15) << a;
      // Component 2 has the tensor 2 I: twice the values.
      EXPECT_NEAR(D.DG1(1, 1, a, 3, 2), 2 * dg1[a - 1], 1e-15) << a;
    }
  }
  // Triangle (0,0), (1,0), (0,1).
  run(one({0, 1, 0}, {0, 0, 1}, {1, 2, 3}), 1, 1);
  const double t1[] = {-0.5, 1.0 / 3, 1.0 / 6};
  for (int a = 1; a <= 3; ++a) EXPECT_NEAR(D.DG1(1, 1, a, 2, 1), t1[a - 1], 1e-15) << a;
}

TEST_F(DispersionCoefficients, FullTensorOnAMixedMesh) {
  const test::Mesh m = test::clockwise(test::mixed(test::distorted(test::quad_mesh(3, 3, 30, 30), 3, 3)));
  run(m, 4.0, 1.5, 0.7, 0.4);
  const auto& D = DISPERSION;
  for (int e = 1; e <= m.noe(); ++e) {
    const int n = UGRID.NVEN(e);
    for (int p = 2; p <= 3; ++p)
      for (int k = 1; k <= 2; ++k)
        for (int b = 1; b <= n; ++b) {
          double s1 = 0, s2 = 0;
          const int next = b % n + 1;
          for (int a = 1; a <= n; ++a) {
            s1 += D.DG1(e, b, a, p, k);
            s2 += D.DG2(e, b, a, p, k);
            EXPECT_NEAR(D.DG1(e, b, a, p, k), -D.DG2(e, next, a, p, k), 1e-12);
          }
          EXPECT_NEAR(s1, 0.0, 1e-12);
          EXPECT_NEAR(s2, 0.0, 1e-12);
        }
  }
  // The flux of U = x through interface b equals dz (D grad U) . nu: for a triangle nu from the
  // centroid construction, independent of the coefficients' own formula.
  for (int e = 1; e <= m.noe(); ++e) {
    if (UGRID.NVEN(e) != 3) continue;
    double x[3], y[3];
    for (int a = 0; a < 3; ++a) x[a] = m.x[m.elems[e - 1][a] - 1], y[a] = m.y[m.elems[e - 1][a] - 1];
    const double ox = (x[0] + x[1] + x[2]) / 3, oy = (y[0] + y[1] + y[2]) / 3;
    const double mx = (x[0] + x[1]) / 2, my = (y[0] + y[1]) / 2;
    // Clockwise element: the outward normal of vertex 1's sub-volume is the segment turned the other way.
    const double nx = -(oy - my), ny = ox - mx;
    double flux = 0;
    for (int a = 1; a <= 3; ++a) flux += D.DG1(e, 1, a, 2, 1) * x[a - 1];
    EXPECT_NEAR(flux, m.dz * (4.0 * nx + 0.4 * ny), 1e-10) << e;  // D grad x = (Dxx, Dyx)
  }
}

TEST_F(DispersionCoefficients, OnePhaseWritesNothing) {
  run(one({0, 1, 0}, {0, 0, 1}, {1, 2, 3}), 1, 1, 0, 0, 1);
  for (double v : DISPERSION.DG1) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace mrx
