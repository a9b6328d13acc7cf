// Transport on grid type 20: the upstream weights and their thresholds by element shape, the upstream
// molar mobilities, the conservation of the element terms of the component balance, the wells and
// dispersive rates added once, and the balance against the pressure equation it follows: with the
// assembled system solved directly, the volume the component rates bring into each control volume is
// the accumulation its row holds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "grids/grids.hpp"
#include "pressure/pressure.hpp"
#include "support/mesh_file.hpp"
#include "transport/transport.hpp"
#include "transport/ug20_strip.hpp"

namespace mrx {
namespace {

struct Ug20Transport : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::Mesh mesh;
  void TearDown() override { test::fresh_process(); }

  /// The mesh through the start-up routines with NP phases and NC = NCM components (so the water slot
  /// of UPMOBEL is the extra one), a full tensor, DT = 2 days.
  void start(const test::Mesh& m, int NP = 3, int NC = 2) {
    mesh = m;
    mesh.dz = 12;
    test::set_up_mesh_grid(mesh, {.NPM = 3, .NCM = NC, .NWM = 3}, 150, 60, 25, 25);
    COMPONENTS.NP = NP, COMPONENTS.NC = NC, COMPONENTS.NC1 = NC + 1;
    RUNCONTROL.DT = 2.0;
  }

  /// A fluid state that differs from vertex to vertex and phase to phase, every phase present.
  void random_state(unsigned seed) {
    auto& B = BLOCKSTATE;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
    for (int v = 1; v <= mesh.nov(); ++v) {
      B.PRES(v) = 3000.0 + 50.0 * u(gen);
      for (int p = 1; p <= NP; ++p) {
        B.IPHASE(v, p) = 1;
        B.PCAP(v, p) = p == 2 ? 0.0 : 10.0 * (u(gen) - 0.5);
        B.RELPRM(v, p) = 0.05 + 0.9 * u(gen);
        B.DENM(v, p) = p == 1 ? 3.4 + 0.1 * u(gen) : 0.1 + 0.5 * u(gen);
        B.VISCPH(v, p) = p == 3 ? 0.02 + 0.01 * u(gen) : 0.3 + 2.0 * u(gen);
        double sum = 0.0;
        for (int k = 1; k <= NC; ++k) sum += B.XPH(v, p, k) = 0.1 + u(gen);
        for (int k = 1; k <= NC; ++k) B.XPH(v, p, k) /= sum;
      }
    }
  }
};

// ---- upstream weights ----

/// One element alone: vertex 1 at potential 1 in every phase, the others at 0, and interface i's row of
/// G1 chosen so that the flow out of vertex i across it is F (every other interface carries none).
struct OneElement : Ug20Transport {
  void element(int n) {
    test::Mesh m;
    if (n == 3)
      m.x = {0, 1, 0}, m.y = {0, 0, 1}, m.elems = {{1, 2, 3}};
    else
      m.x = {1, 0, 0, 1}, m.y = {1, 1, 0, 0}, m.elems = {{1, 2, 3, 4}};
    start(m);
  }
  void flow(int i, double F) {
    auto& U = UGRID;
    for (int a = 1; a <= 4; ++a)
      for (int v = 1; v <= 4; ++v) U.G1(a, v, 1) = 0.0;
    U.G1(i, 1, 1) = -F;
    for (int v = 1; v <= U.NVEN(1); ++v) {
      BLOCKSTATE.PRES(v) = v == 1 ? 1.0 : 0.0;
      for (int p = 1; p <= 3; ++p) BLOCKSTATE.PCAP(v, p) = 0.0;
    }
  }
};

TEST_F(OneElement, UpstreamThresholdsByShape) {
  struct Case {
    const char* what;
    int n, i;
    double F;
    bool first;  ///< the first vertex of interface i upstream
  };
  const double EPS10 = 1e-10;
  const Case CASES[] = {
      {"triangle, no flow", 3, 1, 0.0, false},
      {"triangle, a tiny flow out", 3, 2, 1e-11, true},
      {"triangle, a flow in", 3, 3, -2.0, false},
      {"quadrilateral, no flow", 4, 1, 0.0, false},
      {"quadrilateral, a tiny flow out", 4, 2, 5e-11, false},
      {"quadrilateral, a flow out of EPS10", 4, 3, EPS10, false},
      {"quadrilateral, above EPS10", 4, 4, 2e-10, true},
      {"quadrilateral, a flow in", 4, 1, -3.0, false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    element(c.n);
    flow(c.i, c.F);
    UGRID.IUPEL.fill(7.0);  // the element's whole block is cleared
    UPSTREAM_G20();
    const auto& IUPEL = UGRID.IUPEL;
    for (int p = 1; p <= 3; ++p)
      for (int i = 1; i <= c.n; ++i) {
        // Every interface without flow takes its second vertex.
        const int second = i % c.n + 1;
        const int up = i == c.i && c.first ? i : second;
        for (int v = 1; v <= 4; ++v)
          EXPECT_EQ(IUPEL(i, v, p, 1), v == up ? 1.0 : 0.0)
              << "interface " << i << " vertex " << v << " phase " << p;
      }
    test::fresh_process();
  }
}

TEST_F(Ug20Transport, UpstreamVertexIsTheHigherPotentialInAUniformFlow) {
  // An isotropic tensor and p = 3000 - 2x, the capillary pressure of each phase a constant: every
  // interface between vertices at different x takes the one at the smaller x, on quadrilaterals and on
  // their triangles alike.
  for (int every : {0, 1}) {
    SCOPED_TRACE(every ? "triangles" : "quadrilaterals");
    const test::Mesh q = test::quad_mesh(3, 2, 60, 40);
    mesh = every ? test::mixed(q, 1) : q;
    mesh.dz = 10;
    test::set_up_mesh_grid(mesh, {.NPM = 3, .NCM = 2}, 100, 100);
    COMPONENTS.NP = 3, COMPONENTS.NC = 2, COMPONENTS.NC1 = 3;
    for (int v = 1; v <= mesh.nov(); ++v) {
      BLOCKSTATE.PRES(v) = 3000.0 - 2.0 * mesh.x[v - 1];
      for (int p = 1; p <= 3; ++p) BLOCKSTATE.PCAP(v, p) = 5.0 * (p - 2);
    }
    UPSTREAM_G20();
    const auto& U = UGRID;
    int counted = 0;
    for (int e = 1; e <= U.NOE; ++e) {
      const int n = U.NVEN(e);
      for (int i = 1; i <= n; ++i) {
        const int a = i, b = i % n + 1;
        const double xa = mesh.x[U.NVE(a, e) - 1], xb = mesh.x[U.NVE(b, e) - 1];
        if (std::abs(xa - xb) < 1e-9) continue;
        const int up = xa < xb ? a : b;
        for (int p = 1; p <= 3; ++p)
          EXPECT_EQ(U.IUPEL(i, up, p, e), 1.0) << "element " << e << " interface " << i;
        ++counted;
      }
    }
    EXPECT_GT(counted, mesh.noe());
    test::fresh_process();
  }
}

// ---- upstream mobilities ----

TEST_F(OneElement, MobilitiesTakeTheUpstreamVertex) {
  // Interface 1 takes vertex 1 in every phase, the others their second vertex. Vertex 1: water
  // kr 0.25, xi 3, mu 0.5 (1.5); phase 2 kr 0.5, xi 0.4, mu 2 (0.1) with x = 0.3, 0.7 and IPHASE 3 (its
  // lowest bit set); phase 3 absent (IPHASE 2) though vertex 2 holds it. Vertex 2: every phase present
  // with mobilities of order 1, which interface 1 must not see.
  struct Case {
    const char* what;
    int n;
    double kr2;              ///< phase-2 kr at vertex 1
    double water, hc1, hc2;  ///< UPMOBEL at interface 1: water, phase 2 components 1 and 2
  };
  const Case CASES[] = {
      {"triangle", 3, 0.5, 1.5, 0.03, 0.07},
      {"quadrilateral", 4, 0.5, 1.5, 0.03, 0.07},
      // kr 2.5e-10: phase-2 mobility 5e-11, 1.5e-11 and 3.5e-11 by component.
      {"triangle, tiny mobilities kept", 3, 2.5e-10, 1.5, 1.5e-11, 3.5e-11},
      {"quadrilateral, tiny mobilities dropped", 4, 2.5e-10, 1.5, 0.0, 0.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    element(c.n);
    auto& B = BLOCKSTATE;
    auto& U = UGRID;
    for (int v = 1; v <= c.n; ++v)
      for (int p = 1; p <= 3; ++p) {
        B.IPHASE(v, p) = 1, B.RELPRM(v, p) = 0.9, B.DENM(v, p) = 1.0 + p, B.VISCPH(v, p) = 0.7;
        B.XPH(v, p, 1) = 0.5, B.XPH(v, p, 2) = 0.5;
      }
    B.RELPRM(1, 1) = 0.25, B.DENM(1, 1) = 3.0, B.VISCPH(1, 1) = 0.5;
    B.RELPRM(1, 2) = c.kr2, B.DENM(1, 2) = 0.4, B.VISCPH(1, 2) = 2.0, B.IPHASE(1, 2) = 3;
    B.XPH(1, 2, 1) = 0.3, B.XPH(1, 2, 2) = 0.7;
    B.IPHASE(1, 3) = 2;
    U.IUPEL.fill(0.0);
    for (int p = 1; p <= 3; ++p)
      for (int i = 1; i <= c.n; ++i) U.IUPEL(i, i == 1 ? 1 : i % c.n + 1, p, 1) = 1.0;
    U.UPMOBEL.fill(9.0);  // every slot is rebuilt
    UG20_ELEM_MOBILITY();
    const auto& M = U.UPMOBEL;
    EXPECT_DOUBLE_EQ(M(1, 3, 1, 1), c.water);
    EXPECT_DOUBLE_EQ(M(1, 1, 2, 1), c.hc1);
    EXPECT_DOUBLE_EQ(M(1, 2, 2, 1), c.hc2);
    EXPECT_EQ(M(1, 1, 3, 1), 0.0);
    EXPECT_EQ(M(1, 2, 3, 1), 0.0);
    // Slots that no phase fills: the hydrocarbon slots of phase 1, the water slot of phases 2 and 3,
    // the fourth interface of a triangle.
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(M(i, 1, 1, 1), 0.0);
      EXPECT_EQ(M(i, 2, 1, 1), 0.0);
      EXPECT_EQ(M(i, 3, 2, 1), 0.0);
      EXPECT_EQ(M(i, 3, 3, 1), 0.0);
    }
    if (c.n == 3) {
      for (int k = 1; k <= 3; ++k)
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(M(4, k, p, 1), 0.0);
    }
    // Interface 2 takes the second vertex, 3: phase 3 there, 4.0 x 0.9 / 0.7 x 0.5.
    EXPECT_DOUBLE_EQ(M(2, 1, 3, 1), 4.0 * 0.9 / 0.7 * 0.5);
    test::fresh_process();
  }
}

TEST_F(OneElement, TinyWaterMobilityOfAQuadrilateralIsKept) {
  element(4);
  auto& B = BLOCKSTATE;
  for (int v = 1; v <= 4; ++v)
    B.IPHASE(v, 1) = 1, B.RELPRM(v, 1) = 5e-11, B.DENM(v, 1) = 1.0, B.VISCPH(v, 1) = 1.0;
  UGRID.IUPEL.fill(0.0);
  for (int i = 1; i <= 4; ++i) UGRID.IUPEL(i, i, 1, 1) = 1.0;
  UG20_ELEM_MOBILITY();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(UGRID.UPMOBEL(i, 3, 1, 1), 5e-11);
}

// ---- the component balance ----

/// The element stage before the solve and the element coefficients of the pressure equation, from the
/// random state; then new pressures.
void element_stage_and_new_pressures(const test::Mesh& mesh, unsigned seed) {
  UPSTREAM_G20();
  UG20_ELEM_MOBILITY();
  UG20_ELEM_COEF();
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dp(-30.0, 30.0);
  for (int v = 1; v <= mesh.nov(); ++v) BLOCKSTATE.PRES(v) += dp(gen);
}

TEST_F(Ug20Transport, ElementTermsConserveAndWellsAndDispersionAddOnce) {
  start(test::mixed(test::distorted(test::quad_mesh(5, 4, 50, 40), 5, 4, 0.2, 11), 3));
  random_state(3);
  element_stage_and_new_pressures(mesh, 4);
  const int NB = mesh.nov(), NC = 2, NC1 = 3;
  auto& DTNK = BLOCKSTATE.DTNK;
  auto& W = WELLS;
  W.NW = 0;
  COMP_UPDATE_G20();

  // Over the closed mesh the element terms of every component sum to zero.
  std::vector<std::vector<double>> base(NC1 + 1, std::vector<double>(NB + 1));
  for (int k = 1; k <= NC1; ++k) {
    double sum = 0.0, size = 0.0;
    for (int v = 1; v <= NB; ++v) {
      base[k][v] = DTNK(v, k);
      sum += DTNK(v, k);
      size += std::abs(DTNK(v, k));
    }
    ASSERT_GT(size, 0.0) << k;
    EXPECT_NEAR(sum, 0.0, 1e-13 * size * NB) << "component " << k;
  }

  // Two wells in control volume 8 and one in 1, and dispersive rates on every column (water's too): each
  // completion rate enters once, the dispersive rates of the hydrocarbon components only, whatever
  // MDISP is.
  W.NW = 3;
  const int at[] = {8, 8, 1};
  for (int w = 1; w <= 3; ++w) {
    W.IWCBLK(1, w) = at[w - 1];
    for (int k = 1; k <= NC1; ++k) W.WCOMPF(w, 1, k) = (w == 2 ? -1.0 : 1.0) * (0.5 * w + 0.1 * k);
  }
  auto& DISPFLX = DISPERSION.DISPFLX;
  DISPERSION.MDISP = 0;
  for (int v = 1; v <= NB; ++v)
    for (int k = 1; k <= NC1; ++k) DISPFLX(v, k) = 0.01 * ((3 * v + k) % 7) - 0.03;
  COMP_UPDATE_G20();
  for (int v = 1; v <= NB; ++v)
    for (int k = 1; k <= NC1; ++k) {
      double expect = base[k][v];
      for (int w = 1; w <= 3; ++w)
        if (at[w - 1] == v) expect += W.WCOMPF(w, 1, k);
      if (k <= NC) expect += DISPFLX(v, k);
      EXPECT_NEAR(DTNK(v, k), expect, 1e-12 * (std::abs(base[k][v]) + 1.0))
          << "vertex " << v << " component " << k;
    }
}

TEST_F(Ug20Transport, ComponentRatesCloseThePressureRows) {
  // Rate wells only (their completion rates do not change with the solve), compressible rock, a fluid
  // volume that differs from the pore volume, capillary pressures and dispersive rates: the row of
  // control volume i states A (Pnew - P) - (VT - PV) = DT sum_k VBAR_k DTNK_k, with A = sum of
  // CF POR SCVVOL over its sub-control volumes less DVTDP.
  for (int every : {0, 1}) {
    SCOPED_TRACE(every ? "triangles" : "quadrilaterals");
    const test::Mesh q = test::distorted(test::quad_mesh(5, 4, 50, 40), 5, 4, 0.2, 11);
    start(every ? test::mixed(q, 1) : q);
    random_state(8);
    auto& B = BLOCKSTATE;
    auto& G = GRID;
    const auto& U = UGRID;
    const int NB = mesh.nov(), NC1 = 3;
    const double DT = RUNCONTROL.DT;
    std::mt19937 gen(21);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int e = 1; e <= U.NOE; ++e) G.CF(e) = 2e-6 + 6e-6 * u(gen);
    for (int v = 1; v <= NB; ++v) {
      B.PV(v) = 0.2 * G.VB(v);
      B.VT(v) = B.PV(v) * (1.0 + 1e-3 * (u(gen) - 0.5));
      B.DVTDP(v) = -1e-5 * B.PV(v);
      for (int k = 1; k <= NC1; ++k) B.VBAR(v, k) = k == NC1 ? 0.29 : 1.0 + 2.0 * u(gen);
      for (int k = 1; k <= 2; ++k) DISPERSION.DISPFLX(v, k) = 0.05 * (u(gen) - 0.5);
    }
    auto& W = WELLS;
    W.NW = 2;
    W.IWTYPE(1) = 1, W.IWTYPE(2) = -1;
    W.IWCBLK(1, 1) = 1, W.IWCBLK(1, 2) = NB;
    W.WCOMPF(1, 1, NC1) = 40.0;
    for (int k = 1; k <= NC1; ++k) W.WCOMPF(2, 1, k) = -3.0 * k;

    UPSTREAM_G20();
    UG20_ELEM_MOBILITY();
    std::vector<double> old(NB + 1), A(NB + 1, 0.0);
    for (int v = 1; v <= NB; ++v) old[v] = B.PRES(v), A[v] = -B.DVTDP(v);
    for (int e = 1; e <= U.NOE; ++e)
      for (int b = 1; b <= U.NVEN(e); ++b) A[U.NVE(b, e)] += G.CF(e) * G.POR(e) * U.SCVVOL(b, e);
    PRES_EQ_UG20();
    std::vector<std::vector<double>> M(NB, std::vector<double>(NB + 1, 0.0));
    for (int i = 1; i <= NB; ++i) {
      for (int j = 1; j <= U.NNBRV(i); ++j) M[i - 1][U.NBRV(i, j) - 1] = SOLVER.PCOEF(i, j);
      M[i - 1][NB] = SOLVER.PRHS(i);
    }
    const auto x = test::solve_dense(M);
    double moved = 0.0;
    for (int v = 1; v <= NB; ++v) B.PRES(v) = x[v - 1], moved = std::max(moved, std::abs(x[v - 1] - old[v]));
    ASSERT_GT(moved, 1.0);  // the solve moved the pressures well beyond round-off

    COMP_UPDATE_G20();
    for (int i = 1; i <= NB; ++i) {
      double in = 0.0, size = 0.0;
      for (int k = 1; k <= NC1; ++k) in += B.VBAR(i, k) * B.DTNK(i, k) * DT;
      const double row = A[i] * (B.PRES(i) - old[i]) - (B.VT(i) - B.PV(i));
      // Round-off is that of the interface terms, coefficients times potentials of 3000 psi.
      for (int e = 1; e <= U.NOE; ++e)
        for (int b = 1; b <= U.NVEN(e); ++b)
          if (U.NVE(b, e) == i)
            for (int a = 1; a <= U.NVEN(e); ++a) {
              double c = std::abs(U.ELCOEFW(b, a, e)) * B.VBAR(i, NC1);
              for (int p = 2; p <= 3; ++p)
                for (int k = 1; k <= 2; ++k) c += std::abs(U.ELCOEF(k, p, b, a, e)) * B.VBAR(i, k);
              size += c * 3000.0 * DT;
            }
      EXPECT_NEAR(in, row, 1e-10 * size) << "control volume " << i;
    }
    test::fresh_process();
  }
}

// ---- a reservoir at rest ----

struct Ug20RestStrip : test::Ug20Strip {};

TEST_F(Ug20RestStrip, InterfacesAtRestCarryTheVertexTheFlowLeaves) {
  // The upstream weights are set with every vertex at the same potential: every interface is a tie
  // and names its second vertex, on half the interfaces of the strip the downstream one. The flow
  // that then starts along x carries the oil of the vertex it leaves: the light component of the
  // first two columns enters the third at the second's fraction. The volume mobility is the same at
  // every vertex, so the rates follow in closed form.
  start();
  auto& B = BLOCKSTATE;
  only_phase(2);
  const double x[NX + 1] = {0.3, 0.3, 0.1, 0.1, 0.1};
  for (int v = 1; v <= m.nov(); ++v) {
    B.XPH(v, 2, 1) = x[column_of(v)];
    B.XPH(v, 2, 2) = 1.0 - x[column_of(v)];
  }
  for (bool at_rest : {false, true}) {
    SCOPED_TRACE(at_rest ? "weights set at rest" : "weights set in the flow");
    pressures(!at_rest);
    UPSTREAM_G20();
    UG20_ELEM_MOBILITY();
    UG20_ELEM_COEF();
    pressures(true);
    COMP_UPDATE_G20();
    for (int v = 1; v <= m.nov(); ++v) {
      SCOPED_TRACE("vertex " + std::to_string(v));
      const int c = column_of(v);
      const double r1 = upwind_rate(c, [&](int j) { return x[j]; });
      const double r2 = upwind_rate(c, [&](int j) { return 1.0 - x[j]; });
      EXPECT_NEAR(B.DTNK(v, 1), r1 * Q() / 2, 1e-9 * Q());
      EXPECT_NEAR(B.DTNK(v, 2), r2 * Q() / 2, 1e-9 * Q());
      EXPECT_NEAR(B.DTNK(v, 3), 0.0, 1e-9 * Q());
    }
  }
}

}  // namespace
}  // namespace mrx
