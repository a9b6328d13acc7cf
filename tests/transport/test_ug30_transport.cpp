// The element transport of grid type 30. Upstream end vertices follow the phase potential (pressure,
// capillary pressure and the element's phase density over depth) on a box mesh, where every edge's
// interface is normal to the edge and the flow across it has the sign of the potential drop along it;
// a zero flow makes the first end upstream. The interface mobilities pick the upstream value and stay
// between the two end values for any weights. The component update conserves every component over a
// closed mesh, adds every completion and the dispersive rates, and agrees with the pressure equation
// it follows: with that system solved here, the volume balance of each row is the VBAR-weighted DTNK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "grids/grids.hpp"
#include "pressure/pressure.hpp"
#include "support/mesh_file.hpp"
#include "transport/transport.hpp"

namespace mrx {
namespace {

constexpr double ONE_144 = 1.0 / 144.0;

struct Ug30Transport : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::Solid mesh;
  void TearDown() override { test::fresh_process(); }

  /// The mesh through the start-up geometry with three phases and two components (NC = NCM).
  void start(const test::Solid& m, const std::array<double, 6>& K = {100, 50, 10, 0, 0, 0}) {
    mesh = m;
    test::set_up_solid_grid(mesh, {.NPM = 3, .NCM = 2, .NWM = 2, .MAXNZM = 27}, K);
    COMPONENTS.NP = 3, COMPONENTS.NC = 2, COMPONENTS.NC1 = 3;
  }
  double x(int v) const { return mesh.x[std::size_t(v - 1)]; }
  double y(int v) const { return mesh.y[std::size_t(v - 1)]; }
  double z(int v) const { return mesh.z[std::size_t(v - 1)]; }

  /// A state that differs between vertices, phases and components; phase 3 absent at every fifth
  /// vertex. The element densities come from the vertex mass densities.
  void fill_state() {
    auto& B = BLOCKSTATE;
    const double denm[3] = {3.4, 0.5, 0.1}, visc[3] = {0.5, 1.2, 0.02}, denmas[3] = {62.4, 45.0, 8.0};
    for (int v = 1; v <= mesh.nov(); ++v) {
      B.PRES(v) = 3000 + 0.2 * x(v) - 0.15 * y(v) + 0.4 * z(v) + 5 * std::sin(1.7 * v);
      B.PCAP(v, 1) = -(5 + 0.1 * v), B.PCAP(v, 2) = 0, B.PCAP(v, 3) = 3 + 0.05 * v;
      for (int p = 1; p <= 3; ++p) {
        B.IPHASE(v, p) = p == 3 && v % 5 == 0 ? 0 : 1;
        B.RELPRM(v, p) = 0.1 + 0.02 * ((v * p) % 7);
        B.DENM(v, p) = denm[p - 1] * (1 + 0.01 * v);
        B.VISCPH(v, p) = visc[p - 1];
        B.DENMAS(v, p) = denmas[p - 1];
        B.XPH(v, p, 1) = 0.3 + 0.01 * (v % 9) + 0.1 * p;
        B.XPH(v, p, 2) = 1 - B.XPH(v, p, 1);
      }
    }
    UG_ELEM_DENSITY();
  }
};

/// Box meshes of unequal sides: hexahedra with a diagonal tensor, every edge along an axis.
const test::Solid BOX = test::hex_mesh(2, 2, 2, 30.0, 20.0, 10.0);

TEST_F(Ug30Transport, UpstreamEndHasTheHigherPotential) {
  // z is depth: a phase potential is p + pc - rho z / 144. Across an interface normal to its edge the
  // flow goes from the higher to the lower end potential.
  struct Case {
    const char* what;
    double grad[3];  ///< pressure gradient [psi/ft]
    double rho[3];   ///< element density of each phase [lbm/ft3]
    double pc_x[3];  ///< capillary pressure of each phase per ft of x
  };
  const Case cases[] = {
      {"lateral pressure, no gravity", {0.3, -0.2, 0.1}, {0, 0, 0}, {0, 0, 0}},
      {"equal pressures: toward the deeper end", {0, 0, 0}, {62.4, 45, 10}, {0, 0, 0}},
      // 0.3 psi/ft lies between the gas head (0.069) and the water head (0.433): water flows down, gas up.
      {"pressure rising with depth", {0, 0, 0.3}, {62.4, 45, 10}, {0, 0, 0}},
      {"capillary pressure turns one phase", {0.1, 0, 0}, {0, 0, 0}, {0, -0.3, 0.05}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(BOX);
    auto& B = BLOCKSTATE;
    auto& U = UGRID;
    U.IUPEL.fill(7.0);  // stale weights are cleared
    for (int v = 1; v <= mesh.nov(); ++v) {
      B.PRES(v) = 3000 + c.grad[0] * x(v) + c.grad[1] * y(v) + c.grad[2] * z(v);
      for (int p = 1; p <= 3; ++p) B.PCAP(v, p) = c.pc_x[p - 1] * x(v);
    }
    for (int e = 1; e <= U.NOE; ++e)
      for (int p = 1; p <= 3; ++p) U.ELDEN(e, p) = c.rho[p - 1];
    UPSTREAM_G30();
    int checked[3] = {0, 0, 0};
    for (int e = 1; e <= U.NOE; ++e) {
      ASSERT_EQ(U.NEDGE(e), 12);
      for (int p = 1; p <= 3; ++p)
        for (int j = 1; j <= 12; ++j) {
          const int a = U.IEDGND(1, j, e), b = U.IEDGND(2, j, e);
          auto phi = [&](int l) {
            const int v = U.NVE(l, e);
            return B.PRES(v) + B.PCAP(v, p) - c.rho[p - 1] * z(v) * ONE_144;
          };
          const double drop = phi(a) - phi(b);
          if (std::abs(drop) < 1e-9) continue;  // no flow along this edge
          const int up = drop > 0 ? a : b;
          ++checked[p - 1];
          for (int l = 1; l <= 8; ++l)
            EXPECT_EQ(U.IUPEL(j, l, p, e), l == up ? 1.0 : 0.0) << e << " " << j << " " << l;
        }
    }
    for (int p = 0; p < 3; ++p) EXPECT_GT(checked[p], 0) << p;
    test::fresh_process();
  }
}

TEST_F(Ug30Transport, ZeroFlowTakesTheFirstEnd) {
  // Coefficient rows that sum to exactly zero and equal potentials: S = 0 on every edge.
  for (const test::Solid& m : {test::hex_mesh(1, 1, 1), test::tet_mesh(test::hex_mesh(1, 1, 1))}) {
    start(m);
    auto& U = UGRID;
    for (int e = 1; e <= U.NOE; ++e)
      for (int a = 1; a <= U.NVEN(e); ++a)
        for (int l = 1; l <= U.NVEN(e); ++l) {
          const double g = l % 2 ? 1.5 : -1.5;
          U.G1(a, l, e) = g, U.G2(a, l, e) = 2 * g, U.G3(a, l, e) = -3 * g;
        }
    for (int v = 1; v <= mesh.nov(); ++v) BLOCKSTATE.PRES(v) = 2500;
    UPSTREAM_G30();
    for (int e = 1; e <= U.NOE; ++e)
      for (int p = 1; p <= 3; ++p)
        for (int j = 1; j <= U.NEDGE(e); ++j) {
          EXPECT_EQ(U.IUPEL(j, U.IEDGND(1, j, e), p, e), 1.0) << e << " " << j;
          EXPECT_EQ(U.IUPEL(j, U.IEDGND(2, j, e), p, e), 0.0) << e << " " << j;
        }
    test::fresh_process();
  }
}

TEST_F(Ug30Transport, InterfaceMobilityLiesBetweenTheEndValues) {
  // One hexahedron; at global vertex v the molar mobility of phase p is 0.05 v p 2 / 0.25 = 0.4 v p and
  // component 1 makes 0.2 of it (component 2: 0.8). Edge 1 runs between local vertices 1 and 2.
  start(test::hex_mesh(1, 1, 1));
  auto& B = BLOCKSTATE;
  auto& U = UGRID;
  for (int v = 1; v <= 8; ++v)
    for (int p = 1; p <= 3; ++p) {
      B.IPHASE(v, p) = 1, B.RELPRM(v, p) = 0.05 * v * p, B.DENM(v, p) = 2, B.VISCPH(v, p) = 0.25;
      B.XPH(v, p, 1) = 0.2, B.XPH(v, p, 2) = 0.8;
    }
  const int a = U.IEDGND(1, 1, 1), b = U.IEDGND(2, 1, 1);
  ASSERT_EQ(a, 1);
  ASSERT_EQ(b, 2);
  int V[9];
  for (int l = 1; l <= 8; ++l) V[l] = U.NVE(l, 1);
  // The foreign vertices with the largest and the smallest mobility.
  int hi = 3, lo = 3;
  for (int l = 3; l <= 8; ++l) hi = V[l] > V[hi] ? l : hi, lo = V[l] < V[lo] ? l : lo;
  ASSERT_GT(V[hi], std::max(V[a], V[b]));
  ASSERT_LT(V[lo], std::min(V[a], V[b]));
  const int big = V[a] > V[b] ? a : b;
  auto mob = [&](int l, int p) { return 0.4 * V[l] * p; };
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> weights;  ///< local vertex, weight (phases 1 and 2)
    int absent;                                   ///< local vertex without phases 1 and 2, or 0
    double water, comp1;                          ///< expected water slot, component 1 of phase 2
  };
  const Case cases[] = {
      {"first end upstream", {{a, 1.0}}, 0, mob(a, 1), 0.2 * mob(a, 2)},
      {"second end upstream", {{b, 1.0}}, 0, mob(b, 1), 0.2 * mob(b, 2)},
      {"foreign weight above both ends",
       {{hi, 1.0}},
       0,
       std::max(mob(a, 1), mob(b, 1)),
       0.2 * std::max(mob(a, 2), mob(b, 2))},
      {"foreign weight below both ends",
       {{lo, 1.0}},
       0,
       std::min(mob(a, 1), mob(b, 1)),
       0.2 * std::min(mob(a, 2), mob(b, 2))},
      {"a negative weight is left out", {{big, 1.0}, {hi, -1.0}}, 0, mob(big, 1), 0.2 * mob(big, 2)},
      {"phase absent at the upstream end", {{a, 1.0}}, a, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int p = 1; p <= 3; ++p) B.IPHASE(V[a], p) = 1;
    if (c.absent) B.IPHASE(V[c.absent], 1) = B.IPHASE(V[c.absent], 2) = 0;
    U.IUPEL.fill(0.0);
    U.UPMOBEL.fill(9.0);
    for (const auto& [l, w] : c.weights) U.IUPEL(1, l, 1, 1) = U.IUPEL(1, l, 2, 1) = w;
    UG30_ELEM_MOBILITY();
    EXPECT_DOUBLE_EQ(U.UPMOBEL(1, 3, 1, 1), c.water);
    EXPECT_DOUBLE_EQ(U.UPMOBEL(1, 1, 2, 1), c.comp1);
    EXPECT_DOUBLE_EQ(U.UPMOBEL(1, 2, 2, 1), 4 * c.comp1);
    // Slots that carry nothing and that nothing reads keep what they held: hydrocarbons of the
    // aqueous phase, water of phase 2.
    EXPECT_EQ(U.UPMOBEL(1, 1, 1, 1), 9.0);
    EXPECT_EQ(U.UPMOBEL(1, 3, 2, 1), 9.0);
  }
  // Absent at both ends: zero whatever the weights.
  B.IPHASE(V[a], 2) = B.IPHASE(V[b], 2) = 0;
  U.IUPEL.fill(0.0);
  U.IUPEL(1, hi, 2, 1) = 1.0;
  UG30_ELEM_MOBILITY();
  EXPECT_EQ(U.UPMOBEL(1, 1, 2, 1), 0.0);
  // One phase: only the water slot is written.
  for (int p = 1; p <= 3; ++p) B.IPHASE(V[a], p) = B.IPHASE(V[b], p) = 1;
  COMPONENTS.NP = 1;
  U.UPMOBEL.fill(9.0);
  for (int j = 1; j <= 12; ++j)
    for (int p = 1; p <= 3; ++p) U.IUPEL(j, U.IEDGND(1, j, 1), p, 1) = 1.0;
  UG30_ELEM_MOBILITY();
  for (int j = 1; j <= 12; ++j) {
    EXPECT_DOUBLE_EQ(U.UPMOBEL(j, 3, 1, 1), mob(U.IEDGND(1, j, 1), 1)) << j;
    for (int p = 2; p <= 3; ++p)
      for (int k = 1; k <= 2; ++k) EXPECT_EQ(U.UPMOBEL(j, k, p, 1), 9.0) << j;
  }
}

/// The start of a step as the main program runs it: densities, upstream weights, mobilities, element
/// coefficients.
void element_terms() {
  UG_ELEM_DENSITY();
  UPSTREAM_G30();
  UG30_ELEM_MOBILITY();
  UG30_ELEM_COEF();
}

TEST_F(Ug30Transport, ClosedMeshConservesEveryComponent) {
  // Distorted hexahedra and tetrahedra with a full tensor, and the pyramids round a cube's centre.
  const test::Solid meshes[] = {test::distorted(test::hex_mesh(2, 2, 2, 300, 300, 60), 20.0),
                                test::distorted(test::tet_mesh(test::hex_mesh(2, 2, 2, 300, 300, 60)), 20.0),
                                test::pyramid_cube()};
  for (const test::Solid& m : meshes) {
    SCOPED_TRACE(m.noe());
    start(m, {120, 80, 40, 15, -10, 5});
    fill_state();
    element_terms();
    COMP_UPDATE_G30();
    for (int k = 1; k <= 3; ++k) {
      double sum = 0, mag = 0;
      for (int v = 1; v <= mesh.nov(); ++v)
        sum += BLOCKSTATE.DTNK(v, k), mag += std::abs(BLOCKSTATE.DTNK(v, k));
      ASSERT_GT(mag, 0.0) << k;
      EXPECT_NEAR(sum, 0.0, 1e-12 * mag) << k;
    }
    test::fresh_process();
  }
}

TEST_F(Ug30Transport, StepReadsNoInterfaceMobilityItDidNotWrite) {
  // The interface mobilities are not cleared before they are formed: with every entry NaN beforehand,
  // the element coefficients and the component update of a step are those of entries cleared to 0,
  // to the bit, on hexahedra, tetrahedra and pyramids (whose apex reads a fourth interface).
  const test::Solid meshes[] = {test::distorted(test::hex_mesh(2, 2, 1, 300, 300, 60), 20.0),
                                test::tet_mesh(test::hex_mesh(1, 1, 1, 300, 300, 60)), test::pyramid_cube()};
  for (const test::Solid& m : meshes) {
    SCOPED_TRACE(m.noe());
    std::vector<double> results[2];
    for (double before : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
      start(m, {120, 80, 40, 15, -10, 5});
      fill_state();
      UGRID.UPMOBEL.fill(before);
      element_terms();
      COMP_UPDATE_G30();
      std::vector<double>& r = results[std::isnan(before)];
      const auto& U = UGRID;
      r.insert(r.end(), U.ELCOEF.begin(), U.ELCOEF.end());
      r.insert(r.end(), U.ELCOEFW.begin(), U.ELCOEFW.end());
      r.insert(r.end(), BLOCKSTATE.DTNK.begin(), BLOCKSTATE.DTNK.end());
      test::fresh_process();
    }
    EXPECT_EQ(test::bit_differences(results[0], results[1]).size(), 0u);
    EXPECT_GT(std::count_if(results[0].begin(), results[0].end(), [](double v) { return v != 0.0; }), 0);
  }
}

TEST_F(Ug30Transport, WellsAndDispersionAreAddedAndOnePhaseMovesOnlyWater) {
  start(BOX);
  fill_state();
  element_terms();
  auto& B = BLOCKSTATE;
  const int n = mesh.nov();
  COMP_UPDATE_G30();
  std::vector<double> flow(std::size_t(3 * n));
  for (int k = 1; k <= 3; ++k)
    for (int v = 1; v <= n; ++v) flow[std::size_t((k - 1) * n + v - 1)] = B.DTNK(v, k);
  auto& W = WELLS;
  W.NW = 2;
  // Well 1: completions at vertices 4 and 9, 9 twice over the list (both count); well 2 has none, so
  // the rates left in its first slot are not added.
  W.LZLAST(1) = 3, W.LZLAST(2) = 0;
  W.IWCBLK(1, 1) = 4, W.IWCBLK(2, 1) = 9, W.IWCBLK(3, 1) = 9, W.IWCBLK(1, 2) = 4;
  for (int k = 1; k <= 3; ++k) {
    for (int q = 1; q <= 3; ++q) W.WCOMPF(1, q, k) = 10.0 * q + k;
    W.WCOMPF(2, 1, k) = 1000.0;
  }
  // Dispersion of the hydrocarbon components only: the water column of DISPFLX is not read.
  for (int v = 1; v <= n; ++v)
    for (int k = 1; k <= 3; ++k) DISPERSION.DISPFLX(v, k) = k == 3 ? 500.0 : 0.5 * v - k;
  COMP_UPDATE_G30();
  for (int k = 1; k <= 3; ++k)
    for (int v = 1; v <= n; ++v) {
      double add = k == 3 ? 0.0 : 0.5 * v - k;
      if (v == 4) add += 11.0 + k - 1;
      if (v == 9) add += (20.0 + k) + (30.0 + k);
      const double f = flow[std::size_t((k - 1) * n + v - 1)];
      EXPECT_NEAR(B.DTNK(v, k), f + add, 1e-12 * (std::abs(f) + std::abs(add))) << v << " " << k;
    }
  // One phase: the hydrocarbon coefficients the assembly left are not read.
  W.NW = 0;
  DISPERSION.DISPFLX.fill(0.0);
  COMPONENTS.NP = 1;
  COMP_UPDATE_G30();
  for (int v = 1; v <= n; ++v) {
    EXPECT_EQ(B.DTNK(v, 1), 0.0);
    EXPECT_EQ(B.DTNK(v, 2), 0.0);
    EXPECT_EQ(B.DTNK(v, 3), flow[std::size_t(2 * n + v - 1)]);
  }
}

TEST_F(Ug30Transport, UpdateClosesTheRowsOfTheSolvedPressureEquation) {
  // Each row of the pressure equation states A (Pnew - P) - (VT - PV) = DT sum_k VBAR_k (inflow of k)
  // with A its accumulation coefficient; solved here directly, with a rate well of two completions and
  // dispersive rates, the update at the new pressures must give the same inflows.
  const test::Solid meshes[] = {test::distorted(test::hex_mesh(2, 2, 2, 300, 300, 60), 20.0),
                                test::distorted(test::tet_mesh(test::hex_mesh(2, 2, 2, 300, 300, 60)), 20.0)};
  for (const test::Solid& m : meshes) {
    SCOPED_TRACE(m.noe());
    start(m, {120, 80, 40, 15, -10, 5});
    fill_state();
    auto& B = BLOCKSTATE;
    auto& U = UGRID;
    const int n = mesh.nov();
    RUNCONTROL.DT = 3.0;
    for (int e = 1; e <= U.NOE; ++e) GRID.CF(e) = 5e-6;
    for (int v = 1; v <= n; ++v) {
      B.VBAR(v, 1) = 0.9 + 0.01 * v, B.VBAR(v, 2) = 1.3, B.VBAR(v, 3) = 0.29;
      B.VT(v) = B.PV(v) * (1 + 1e-4 * std::cos(v)), B.DVTDP(v) = -2e-6 * B.PV(v);
      DISPERSION.DISPFLX(v, 1) = 0.01 * (v % 4) - 0.015, DISPERSION.DISPFLX(v, 2) = 0.0;
    }
    auto& W = WELLS;
    W.NW = 1, W.IWTYPE(1) = 1, W.LZLAST(1) = 2;
    W.IWCBLK(1, 1) = 1, W.IWCBLK(2, 1) = n;
    const double q[2][3] = {{2.0, 1.0, 40.0}, {-1.5, -0.5, -10.0}};
    for (int c = 1; c <= 2; ++c)
      for (int k = 1; k <= 3; ++k) W.WCOMPF(1, c, k) = q[c - 1][k - 1];

    element_terms();
    PRES_EQ_UG30();
    std::vector<std::vector<double>> A(std::size_t(n), std::vector<double>(std::size_t(n + 1), 0.0));
    std::vector<double> row_mag(std::size_t(n + 1), 0.0);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= U.NNBRV(i); ++j) {
        A[i - 1][U.NBRV(i, j) - 1] = SOLVER.PCOEF(i, j);
        row_mag[i] += std::abs(SOLVER.PCOEF(i, j));
      }
      A[i - 1][n] = SOLVER.PRHS(i);
    }
    const auto pnew = test::solve_dense(A);
    std::vector<double> pold(std::size_t(n + 1)), acc(std::size_t(n + 1));
    double moved = 0;
    for (int v = 1; v <= n; ++v) {
      pold[v] = B.PRES(v), acc[v] = B.BWORK1(v);
      B.PRES(v) = pnew[v - 1];
      moved = std::max(moved, std::abs(pnew[v - 1] - pold[v]));
    }
    EXPECT_GT(moved, 1.0);
    COMP_UPDATE_G30();
    for (int v = 1; v <= n; ++v) {
      const double balance = acc[v] * (B.PRES(v) - pold[v]) - (B.VT(v) - B.PV(v));
      double update = 0;
      for (int k = 1; k <= 3; ++k) update += RUNCONTROL.DT * B.VBAR(v, k) * B.DTNK(v, k);
      EXPECT_NEAR(update, balance, 1e-12 * row_mag[v] * 3000) << v;
    }
    test::fresh_process();
  }
}

TEST_F(Ug30Transport, EdgesAtRestCarryTheVertexTheFlowLeaves) {
  // A row of four boxes 100 ft long, 50 ft wide and 20 ft thick, 100 md, oil alone present with one
  // volume mobility everywhere and no element density. Set with every vertex at one potential, the
  // upstream weights make every edge a tie that names its first end vertex, the downstream one on
  // the x edges of one of the two flow directions. The flow that then runs along x at G = 0.5 psi/ft
  // crosses every section between two vertex columns at Q = 0.006328 k (W DZ) G kr DENM / VISC,
  // a quarter through the sub-control volumes of each of the column's four vertices, and must carry
  // the oil of the column it leaves: the light component of the first two columns (of the last two
  // for the flow toward -x) reaches one column further.
  constexpr int NX = 4;
  constexpr double G = 0.5, K = 100.0, W = 50.0, DZ = 20.0, KR = 0.6, DEN = 0.5, VISC = 1.2;
  start(test::hex_mesh(NX, 1, 1, 100.0 * NX, W, DZ), {K, K, K, 0, 0, 0});
  auto& B = BLOCKSTATE;
  WELLS.NW = 0;
  const double Q = double(float(0.006328)) * K * W * DZ * G * KR * DEN / VISC;
  for (int sign : {1, -1}) {
    // The light fraction of each column: rich behind the flow.
    double x[NX + 1];
    for (int c = 0; c <= NX; ++c) x[c] = (sign > 0 ? c <= 1 : c >= NX - 1) ? 0.3 : 0.1;
    for (int v = 1; v <= mesh.nov(); ++v) {
      const int c = (v - 1) % (NX + 1);
      for (int p = 1; p <= 3; ++p) {
        B.IPHASE(v, p) = p == 2, B.PCAP(v, p) = 0.0, B.DENMAS(v, p) = 0.0;
        B.RELPRM(v, p) = KR, B.DENM(v, p) = DEN, B.VISCPH(v, p) = VISC;
      }
      B.XPH(v, 2, 1) = x[c], B.XPH(v, 2, 2) = 1.0 - x[c];
    }
    UG_ELEM_DENSITY();
    for (bool at_rest : {false, true}) {
      SCOPED_TRACE(std::string(sign > 0 ? "flow toward +x" : "flow toward -x") +
                   (at_rest ? ", weights set at rest" : ", weights set in the flow"));
      const auto pressures = [&](bool flowing) {
        for (int v = 1; v <= mesh.nov(); ++v) B.PRES(v) = 3000.0 - (flowing ? sign * G * this->x(v) : 0.0);
      };
      pressures(!at_rest);
      UPSTREAM_G30();
      UG30_ELEM_MOBILITY();
      UG30_ELEM_COEF();
      pressures(true);
      COMP_UPDATE_G30();
      for (int v = 1; v <= mesh.nov(); ++v) {
        SCOPED_TRACE("vertex " + std::to_string(v));
        const int c = (v - 1) % (NX + 1);
        // In from the column behind, out at the column's own fraction, in units of Q / 4.
        const int behind = c - sign, ahead = c + sign;
        const auto rate = [&](auto f) {
          return (behind >= 0 && behind <= NX ? f(behind) : 0.0) - (ahead >= 0 && ahead <= NX ? f(c) : 0.0);
        };
        EXPECT_NEAR(B.DTNK(v, 1), rate([&](int j) { return x[j]; }) * Q / 4, 1e-9 * Q);
        EXPECT_NEAR(B.DTNK(v, 2), rate([&](int j) { return 1.0 - x[j]; }) * Q / 4, 1e-9 * Q);
      }
    }
  }
}

}  // namespace
}  // namespace mrx
