// DARCY_VEL_G20: a linear phase pressure on a distorted mixed mesh with a full tensor gives
// -0.006328 K lambda grad p in every element, lambda the mean of the upstream points' mobilities; the
// point cases (viscosity at or below 1e-10, no upstream weights, zero relative permeability, uniform
// pressure) on one triangle and one quadrilateral; no element leaves the velocities alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/sp.hpp"
#include "transport/ug20_fixture.hpp"

namespace mrx {
namespace {

struct DarcyVelocity : test::Ug20Test {};

TEST_F(DarcyVelocity, LinearPressureOnADistortedMesh) {
  start(test::mixed(test::distorted(test::quad_mesh(4, 3, 40, 30), 4, 3, 0.2), 3), 150, 60, 25, 10);
  auto& B = BLOCKSTATE;
  // Phase pressure gradients (psi/ft): PRES contributes (2, -1.5), PCAP of phase 1 (-0.5, 0.25), of
  // phase 3 a constant.
  const double gx[4] = {0, 1.5, 2.0, 2.0}, gy[4] = {0, -1.25, -1.5, -1.5};
  at_vertices([&](int v, double x, double y) {
    B.PRES(v) = 3000 + 2 * x - 1.5 * y;
    B.PCAP(v, 1) = -0.5 * x + 0.25 * y;
    B.PCAP(v, 2) = 0;
    B.PCAP(v, 3) = 10;
    for (int j = 1; j <= 3; ++j) {
      B.VISCPH(v, j) = 0.4 * j + 0.01 * v;
      B.RELPRM(v, j) = 0.1 * j + 0.002 * v;
    }
  });
  DARCY_VEL_G20();
  const double c = double(0.006328f);
  const auto& U = UGRID;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    for (int j = 1; j <= 3; ++j) {
      // Interface ip takes its first vertex, local vertex ip, upstream.
      double lambda = 0;
      for (int ip = 1; ip <= n; ++ip) lambda += B.RELPRM(U.NVE(ip, e), j) / B.VISCPH(U.NVE(ip, e), j) / n;
      const double ux = -c * lambda * (150 * gx[j] + 25 * gy[j]),
                   uy = -c * lambda * (10 * gx[j] + 60 * gy[j]);
      EXPECT_NEAR(B.PVEL3(e, j), ux, 1e-12 * std::abs(ux)) << e << " " << j;
      EXPECT_NEAR(B.PVEL2(e, j), uy, 1e-12 * std::abs(uy)) << e << " " << j;
    }
  }
}

struct PointCase {
  std::string name;
  double mu1;       ///< viscosity of the vertex upstream at point 1 (2 elsewhere)
  double kr;        ///< relative permeability of every vertex
  bool weights;     ///< upstream weights stored
  bool flat;        ///< uniform phase pressure
  int live_points;  ///< points with a velocity, of n
};

TEST_F(DarcyVelocity, PointCases) {
  const PointCase cases[] = {
      {"viscosity exactly 1e-10 at point 1", 1e-10, 0.5, true, false, -1},
      {"viscosity below 1e-10 at point 1", 5e-11, 0.5, true, false, -1},
      {"no upstream weights", 2.0, 0.5, false, false, 0},
      {"zero relative permeability", 2.0, 0.0, true, false, 0},
      {"uniform pressure", 2.0, 0.5, true, true, 0},
  };
  for (int n : {3, 4})
    for (const auto& t : cases) {
      start(test::single(n), 100, 100);
      auto& B = BLOCKSTATE;
      at_vertices([&](int v, double x, double y) {
        B.PRES(v) = t.flat ? 500 : 500 + 3 * x + 4 * y;
        for (int j = 1; j <= 3; ++j) B.VISCPH(v, j) = 2.0, B.RELPRM(v, j) = t.kr;
      });
      B.VISCPH(1, 2) = t.mu1;  // local vertex 1, upstream at point 1 only
      if (!t.weights) UGRID.IUPEL.fill(0.0);
      B.PVEL3(1, 2) = B.PVEL2(1, 2) = 99;  // rebuilt from zero
      DARCY_VEL_G20();
      // One live point moves -0.006328 k kr / mu grad p; the mean divides by n whatever the points.
      const int live = t.live_points < 0 ? n - 1 : t.live_points;
      const double u = double(0.006328f) * 100 * t.kr / 2.0 * live / n;
      EXPECT_NEAR(B.PVEL3(1, 2), -3 * u, 1e-14) << t.name << ", n = " << n;
      EXPECT_NEAR(B.PVEL2(1, 2), -4 * u, 1e-14) << t.name << ", n = " << n;
      test::fresh_process();
    }
}

TEST_F(DarcyVelocity, NoElementsAndPhasesBeyondNp) {
  start(test::single(4), 100, 100, 0, 0, 2);
  auto& B = BLOCKSTATE;
  at_vertices([&](int v, double x, double) {
    B.PRES(v) = 200 + x, B.PCAP(v, 1) = -7, B.PCAP(v, 2) = 3;
    for (int j = 1; j <= 3; ++j) B.VISCPH(v, j) = 1, B.RELPRM(v, j) = 1;
  });
  B.PVEL3(1, 3) = B.PVEL2(1, 3) = 5;
  DARCY_VEL_G20();
  EXPECT_EQ(B.PVEL3(1, 3), 5);  // phase 3 is beyond NP = 2
  EXPECT_NEAR(B.PVEL3(1, 2), -double(0.006328f) * 100, 1e-14);
  UGRID.NOE = 0;
  B.PVEL3(1, 2) = 8;
  DARCY_VEL_G20();
  EXPECT_EQ(B.PVEL3(1, 2), 8);
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(B.PWORK1(v, 1), 193 + mesh.x[v - 1]);
}

}  // namespace
}  // namespace mrx
