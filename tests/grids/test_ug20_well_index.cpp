// WELL_INDEX_UG20: the equivalent radius in closed form at an interior, an edge and a corner vertex of a
// square mesh (open angles 2 pi, pi, pi/2) and at the centre of four right triangles (r0 = D e^(-pi/2));
// the refusal of a radius not above RW; and a rate well at the centre of a radial mesh whose bottom-hole
// pressure matches steady radial inflow.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pressure.hpp"
#include "support/mesh_file.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double UNIT = 0.006328000221401453;

struct WellIndex : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  std::string console;
  void TearDown() override { test::fresh_process(); }
  /// The mesh through the start-up routines with isotropic k; wells at the vertices `at`, radius rw.
  void start(test::Mesh m, double k, const std::vector<int>& at, double rw, int MAXNZM = 9) {
    test::set_up_mesh_grid(m, {.NWM = int(at.size()), .MAXNZM = MAXNZM}, k, k);
    WELLS.NW = int(at.size());
    for (int w = 1; w <= WELLS.NW; ++w) UGRID.IWCV(w, 1) = at[w - 1], WELLS.RW(w) = rw;
  }
  void run() {
    testing::internal::CaptureStdout();
    WELL_INDEX_UG20();
    flush_all_units();
    console = testing::internal::GetCapturedStdout();
  }
};

TEST_F(WellIndex, OpenAnglesOfASquareMesh) {
  // Squares of side h: per element the coupling of a corner to its two edge neighbours and to the
  // opposite corner is J/4 each (the unit-square coefficients). Inside: 4 edge neighbours at h with J/2,
  // 4 diagonal ones at h sqrt 2 with J/4, sum 3J; on an edge and at a corner the sums are 3J/2 and 3J/4
  // with the open angle in the same ratio, so all three give ln r0 = ln h + ln(sqrt 2)/3 - 2 pi/3.
  const double h = 30, dz = 15, k = 80, rw = 0.3;
  test::Mesh m = test::quad_mesh(3, 3, 3 * h, 3 * h);
  m.dz = dz;
  start(m, k, {6, 2, 1}, rw);  // inside, on the lower edge, at the corner
  run();
  const double r0 = h * std::exp(std::log(std::sqrt(2.0)) / 3 - 2 * PI / 3);
  for (int w = 1; w <= 3; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(WELLS.IWCBLK(1, w), UGRID.IWCV(w, 1));
    EXPECT_NEAR(WELLS.REQW(w, 1), r0, 1e-12 * r0);
    EXPECT_NEAR(WELLS.WI(w, 1), 2 * PI * UNIT * dz * k / std::log(r0 / rw), 1e-10);
  }
  // One line per element around each well vertex: 4 + 2 + 1.
  std::string expected;
  for (int i = 0; i < 7; ++i) expected += " wok1\n";
  EXPECT_EQ(console, expected);
}

TEST_F(WellIndex, FourRightTriangles) {
  // Vertex 1 at the centre, its neighbours at distance D; each triangle couples the centre to each of
  // its other vertices with J/2 (the right-triangle coefficients), so the four connections sum to 4J.
  const double D = 40;
  test::Mesh m;
  m.dz = 10;
  m.x = {0, D, 0, -D, 0};
  m.y = {0, 0, D, 0, -D};
  m.elems = {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}};
  start(m, 120, {1}, 0.25);
  run();
  EXPECT_NEAR(WELLS.REQW(1, 1), D * std::exp(-PI / 2), 1e-12 * D);
}

TEST_F(WellIndex, RefusesARadiusNotAboveRw) {
  const double D = 40;
  test::Mesh m;
  m.x = {0, D, 0, -D, 0};
  m.y = {0, 0, D, 0, -D};
  m.elems = {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}};
  start(m, 120, {1}, 9.0);  // r0 = 8.31 ft
  testing::internal::CaptureStdout();
  const int rc = run_with_stop_handler([] { WELL_INDEX_UG20(); });
  console = testing::internal::GetCapturedStdout();
  EXPECT_NE(rc, 0);
  EXPECT_NE(console.find(" ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_UG20 DUE TO"
                         " AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW\n"
                         "  WELL =   1  VERTEX =       1  RW =  0.9000E+01"),
            std::string::npos)
      << console;
}

/// A radial mesh: vertex 1 at the centre, then `rings` rings of n vertices at radii r1 q^(i-1); a fan
/// of triangles around the centre and quadrilaterals between the rings.
test::Mesh radial_mesh(int rings, int n, double r1, double q) {
  test::Mesh m;
  m.x = {0};
  m.y = {0};
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < n; ++j) {
      const double r = r1 * std::pow(q, i), a = 2 * PI * j / n;
      m.x.push_back(r * std::cos(a));
      m.y.push_back(r * std::sin(a));
    }
  auto v = [n](int i, int j) { return 2 + i * n + (j % n); };
  for (int j = 0; j < n; ++j) m.elems.push_back({1, v(0, j), v(0, j + 1)});
  for (int i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < n; ++j) m.elems.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1), v(i, j + 1)});
  return m;
}

TEST_F(WellIndex, RateWellInARadialMesh) {
  // Incompressible water, 1 cp, 100 md, 20 ft; 500 ft3/day produced at the centre, the outer ring (250
  // ft) held at 3000 psia. Steady radial inflow: p_wf = p_e - q mu ln(r_e / r_w) / (2 pi 0.006328 k h).
  // The error is of the discretisation: it falls as the rings and sectors are refined.
  const double r1 = 2.0, k = 100, h = 20, rw = 0.25, pe = 3000, rate = 500;
  auto error = [&](int rings, int n, double q) {
    test::Mesh m = radial_mesh(rings, n, r1, q);
    m.dz = h;
    start(m, k, {1}, rw, n + 1);
    run();
    const int NOV = m.nov();
    COMPONENTS.NP = 1, COMPONENTS.NC = 1, COMPONENTS.NC1 = 2;
    RUNCONTROL.DT = 1.0;
    auto& U = UGRID;
    for (int e = 1; e <= U.NOE; ++e)
      for (int f = 1; f <= 4; ++f) U.UPMOBEL(f, 2, 1, e) = 1.0;  // kr xi / mu with xi = 1 lb-mole/ft3
    for (int i = 1; i <= NOV; ++i) BLOCKSTATE.VBAR(i, 2) = 1.0;
    WELLS.IWTYPE(1) = 1;
    WELLS.WCOMPF(1, 1, 2) = -rate;
    PRES_EQ_UG20();
    // The outer ring held at p_e; the rest solved by Gaussian elimination.
    std::vector<std::vector<double>> A(NOV, std::vector<double>(NOV + 1, 0.0));
    for (int i = 1; i <= NOV; ++i) {
      if (i > NOV - n) {
        A[i - 1][i - 1] = 1, A[i - 1][NOV] = pe;
        continue;
      }
      for (int j = 1; j <= U.NNBRV(i); ++j) A[i - 1][U.NBRV(i, j) - 1] = SOLVER.PCOEF(i, j);
      A[i - 1][NOV] = SOLVER.PRHS(i);
    }
    const std::vector<double> p = test::solve_dense(A);
    const double pwf = p[0] - rate * 1.0 / WELLS.WI(1, 1);
    const double re = r1 * std::pow(q, rings - 1);
    const double exact = pe - rate * std::log(re / rw) / (2 * PI * UNIT * k * h);
    test::fresh_process();
    return (pwf - exact) / (pe - exact);
  };
  const double coarse = error(14, 24, 1.45), fine = error(27, 48, std::sqrt(1.45));
  EXPECT_LT(std::abs(coarse), 0.02) << coarse;
  EXPECT_LT(std::abs(fine), 0.5 * std::abs(coarse)) << coarse << " " << fine;
}

}  // namespace
}  // namespace mrx
