// The potential-gradient numbers of RELPERM_UNSTR on the benchmark's mesh (100 x 100 vertices,
// triangles and quadrilaterals, distorted inside, full permeability tensor) against the gradient
// formed entry by entry, each element's orientation taken from its signed area at every entry: the
// results must agree to the last bit.
#include <gtest/gtest.h>

#include <cmath>

#include "../bench/ug20_bench_mesh.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid_fixture.hpp"

namespace mrx {
namespace {

/// The per-phase potential PRES + PCAP of vertex v, read by the reference below.
double potential(int v, int p) {
  return BLOCKSTATE.PRES(v) + BLOCKSTATE.PCAP(v, p);
}

/// Orientation of element e from the signed area of its vertex polygon.
double reference_orientation(int e) {
  const auto& U = UGRID;
  const int n = U.NVEN(e) == 3 ? 3 : 4;
  double a = 0.0;
  for (int k = 1; k <= n; ++k) {
    const int v = U.NVE(k, e), w = U.NVE(k % n + 1, e);
    a += GRID.XGP(v) * GRID.YGP(w) - GRID.XGP(w) * GRID.YGP(v);
  }
  return a < 0.0 ? -1.0 : 1.0;
}

/// log10(2.23e-8 |K grad Phi_p|) of vertex v with the floor, summed over every (element, interface)
/// entry of its connections in the order of the connection tables.
double reference_number(int v, int p) {
  const auto& U = UGRID;
  const auto& G = GRID;
  double kxx = 0, kxy = 0, kyx = 0, kyy = 0, sx = 0, sy = 0;
  for (int n = 1; n <= U.NNBRV(v); ++n)
    for (int k = 1; k <= U.NELCON(v, n) - 1; ++k) {
      const int e = U.IELCON(v, n, k);
      const int l = U.ISCVCON(v, U.IDIAGPOS(v), U.IPELEM(v, n, k));
      const double w = U.SCVVOL(l, e);
      kxx += w * G.PERMX(e), kxy += w * G.PERMXY(e), kyx += w * G.PERMYX(e), kyy += w * G.PERMY(e);
      double gx = 0, gy = 0;
      for (int q = 1; q <= (U.NVEN(e) == 3 ? 3 : 4); ++q) {
        gx += U.DNDX(e, l, q) * potential(U.NVE(q, e), p);
        gy += U.DNDY(e, l, q) * potential(U.NVE(q, e), p);
      }
      const double s = reference_orientation(e);
      sx += w * s * gx;
      sy += w * s * gy;
    }
  const double f = 1.0 / G.VB(v);
  const double gx = sx / G.VB(v), gy = sy / G.VB(v);
  const double fx = kxx * f * gx + kxy * f * gy, fy = kyx * f * gx + kyy * f * gy;
  const double t = fx * fx + fy * fy;
  return t > 1e-10 ? 0.5 * std::log10(t) - 7.651695251464844 : -11.651695251464844;
}

TEST(UnstrBenchMesh, GradientNumbersAgreeToTheBitWithTheEntryByEntryForm) {
  bench::build_ug20_mesh(99, [](int i, int j) { return (i + j) % 2 == 0; });
  const int NOV = UGRID.NOV;
  for (int e = 1; e <= UGRID.NOE; ++e) BLOCKSTATE.PORP(e) = 0.2;
  GRID.IGEOM = 20;
  COMPONENTS.NP = 3;
  COMPONENTS.NC = 2;
  CONSTANTS.EPS10 = 1e-10;
  test::RockFluidTest::low_number_set();
  auto& R = RELPERM;
  R.IPERM = 1;
  R.ICAP = 1;
  // Capillary pressures kept from the previous call: each phase has its own potential.
  R.ICPRES = 2;
  R.RIFTWO = 30.0, R.RIFTWG = 50.0;
  R.T11 = R.T211 = R.T212 = R.T31 = 0.1;
  R.T12 = R.T221 = R.T222 = R.T32 = 12.0;
  auto& B = BLOCKSTATE;
  for (int v = 1; v <= NOV; ++v) {
    const double x = GRID.XGP(v), y = GRID.YGP(v);
    test::RockFluidTest::saturations(v, {0.3, 0.5, 0.2});
    B.PRES(v) = 3000.0 + 0.5 * x - 0.2 * y + 1e-3 * x * y;
    B.PCAP(v, 1) = -std::sin(0.01 * x) * 3.0;
    B.PCAP(v, 2) = 0.0;
    B.PCAP(v, 3) = 2.0 * std::cos(0.02 * y) + 1e-4 * x * x;
  }
  // A uniform patch of potential around vertex 1 gives the floor there.
  for (int v : {1, 2, 101, 102}) B.PRES(v) = 3000.0, B.PCAP(v, 1) = B.PCAP(v, 2) = B.PCAP(v, 3) = 0.0;
  Array<double, 2> expected;
  expected.allocate(NOV, 3);
  for (int p = 1; p <= 3; ++p)
    for (int v = 1; v <= NOV; ++v) expected(v, p) = reference_number(v, p);
  ASSERT_EQ(expected(1, 1), -11.651695251464844);
  ASSERT_NE(expected(NOV / 2, 1), expected(NOV / 2, 3));

  RELPERM_UNSTR();
  int differ = 0;
  for (int p = 1; p <= 3; ++p)
    for (int v = 1; v <= NOV; ++v)
      if (R.TRAPNUM(v, p) != expected(v, p) && ++differ <= 5)
        ADD_FAILURE() << "vertex " << v << " phase " << p << ": " << R.TRAPNUM(v, p)
                      << " != " << expected(v, p);
  EXPECT_EQ(differ, 0);
  test::fresh_process();
}

}  // namespace
}  // namespace mrx
