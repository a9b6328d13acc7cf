// PRES_EQ_UG30 and UG30_ELEM_COEF: the assembled rows against closed forms. A linear potential with
// hydrostatic gravity in incompressible water, with a full tensor, on distorted hexahedral and
// tetrahedral meshes and on pyramids round a cube's centre, leaves every interior row at zero and is
// returned by a solve with the boundary held; the element coefficients conserve mass with a different
// mobility on every edge (the pyramid apex's fourth interface included); each kind of well adds its
// worked terms at every completion; and every call leaves two records in "maw.txt".
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/units.hpp"
#include "pressure/pressure.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct Ug30PressureEquation : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::Solid mesh;
  void TearDown() override { test::fresh_process(); }

  /// The mesh through the start-up routines with a full tensor, water only (NP = 1, one hydrocarbon
  /// component), DT = 2 days, incompressible and at rest; mobility `w` on every edge.
  void start(const test::Solid& m, double w = 2.5) {
    mesh = m;
    test::set_up_solid_grid(mesh, {.NPM = 3, .NCM = 3, .MAXNZM = 27}, {120, 80, 40, 15, -10, 5});
    COMPONENTS.NP = 1, COMPONENTS.NC = 1, COMPONENTS.NC1 = 2;
    RUNCONTROL.DT = 2.0;
    auto& B = BLOCKSTATE;
    for (int i = 1; i <= mesh.nov(); ++i)
      B.PRES(i) = 3000, B.VBAR(i, 2) = 0.8, B.VBAR(i, 1) = 0.5, B.VT(i) = B.PV(i);
    for (int e = 1; e <= UGRID.NOE; ++e) {
      UGRID.ELDEN(e, 1) = 62.4;
      for (int f = 1; f <= 12; ++f) UGRID.UPMOBEL(f, 2, 1, e) = w;
    }
  }
  double row_times(int i, const std::vector<double>& x) {
    double s = 0;
    for (int j = 1; j <= UGRID.NNBRV(i); ++j) s += SOLVER.PCOEF(i, j) * x[std::size_t(UGRID.NBRV(i, j))];
    return s;
  }
};

/// Interior vertices: of a 3 x 3 x 3 box mesh (i, j, k all 1 or 2), or the pyramids' centre.
bool interior(const test::Solid& m, int v) {
  if (m.nov() == 9) return v == 9;
  const int i = (v - 1) % 4, j = (v - 1) / 4 % 4, k = (v - 1) / 16;
  return i % 3 != 0 && j % 3 != 0 && k % 3 != 0;
}

const test::Solid BOX = test::hex_mesh(3, 3, 3, 300.0, 300.0, 60.0);

TEST_F(Ug30PressureEquation, HydrostaticLinearFieldIsExact) {
  const test::Solid meshes[] = {test::distorted(BOX, 20.0), test::distorted(test::tet_mesh(BOX), 20.0),
                                test::pyramid_cube()};
  const double g = 0.0069444444961845875;  // 1/144 in single precision
  for (const test::Solid& m : meshes) {
    SCOPED_TRACE(m.noe());
    start(m);
    // p = 2000 + 0.3x - 0.2y + rho g z: the potential p - rho g z is linear.
    std::vector<double> p(std::size_t(m.nov() + 1));
    for (int v = 1; v <= m.nov(); ++v)
      p[v] = 2000 + 0.3 * m.x[v - 1] - 0.2 * m.y[v - 1] + 62.4 * g * m.z[v - 1];
    PRES_EQ_UG30();
    const auto& U = UGRID;
    double scale = 0;
    for (int i = 1; i <= m.nov(); ++i)
      for (int j = 1; j <= U.NNBRV(i); ++j) scale = std::max(scale, std::abs(SOLVER.PCOEF(i, j)));
    ASSERT_GT(scale, 0.0);
    for (int i = 1; i <= m.nov(); ++i)
      if (interior(m, i)) {
        EXPECT_NEAR(row_times(i, p) - SOLVER.PRHS(i), 0.0, 1e-12 * scale * 2000) << i;
      }
    for (int i = 1; i <= m.nov(); ++i) {
      if (interior(m, i)) continue;
      for (int j = 1; j <= U.NNBRV(i); ++j) SOLVER.PCOEF(i, j) = 0.0;
      SOLVER.PCOEF(i, U.IDIAGPOS(i)) = 1.0;
      SOLVER.PRHS(i) = p[i];
    }
    const int n = m.nov();
    std::vector<std::vector<double>> A(std::size_t(n), std::vector<double>(std::size_t(n + 1), 0.0));
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= U.NNBRV(i); ++j) A[i - 1][U.NBRV(i, j) - 1] = SOLVER.PCOEF(i, j);
      A[i - 1][n] = SOLVER.PRHS(i);
    }
    const auto x = test::solve_dense(A);
    for (int v = 1; v <= n; ++v) EXPECT_NEAR(x[v - 1], p[v], 1e-10 * p[v]) << v;
    test::fresh_process();
  }
}

TEST_F(Ug30PressureEquation, ElementCoefficientsConserveWithEdgeMobilities) {
  // A different mobility on every edge: what one sub-control volume loses across an interface its
  // neighbour gains, so the coefficients of one potential sum to zero over the receiving vertices.
  // This holds at the pyramid apex only with its fourth interface taken from vertex 4's.
  for (const test::Solid& m :
       {test::pyramid_cube(), test::tet_mesh(test::hex_mesh(1, 1, 1)), test::hex_mesh(1, 1, 1)}) {
    start(m);
    auto& U = UGRID;
    COMPONENTS.NP = 2;
    for (int e = 1; e <= U.NOE; ++e)
      for (int f = 1; f <= 12; ++f)
        U.UPMOBEL(f, 2, 1, e) = 0.5 + 0.25 * f + 0.01 * e, U.UPMOBEL(f, 1, 2, e) = 1.0 + f;
    UG30_ELEM_COEF();
    for (int e = 1; e <= U.NOE; ++e)
      for (int a = 1; a <= U.NVEN(e); ++a) {
        double w = 0, h = 0, mag = 0;
        for (int b = 1; b <= U.NVEN(e); ++b)
          w += U.ELCOEFW(b, a, e), h += U.ELCOEF(1, 2, b, a, e), mag += std::abs(U.ELCOEFW(b, a, e));
        ASSERT_GT(mag, 0.0);
        EXPECT_NEAR(w, 0.0, 1e-13 * mag) << e << " " << a;
        EXPECT_NEAR(h, 0.0, 1e-12 * mag * 8) << e << " " << a;
      }
    if (m.nov() == 9) {
      // The apex row's edge-8 term is opposite to vertex 4's.
      const int e = 1;
      for (int a = 1; a <= 5; ++a) {
        const double apex = U.ELCOEFW(5, a, e), direct = U.G1(5, a, e) * U.UPMOBEL(5, 2, 1, e) +
                                                         U.G2(5, a, e) * U.UPMOBEL(6, 2, 1, e) +
                                                         U.G3(5, a, e) * U.UPMOBEL(7, 2, 1, e);
        const double edge8 = -U.G3(4, a, e) * U.UPMOBEL(8, 2, 1, e);
        ASSERT_NE(edge8, 0.0);
        EXPECT_NEAR(apex - direct, edge8, 1e-13 * (std::abs(direct) + std::abs(edge8)));
      }
    }
    test::fresh_process();
  }
}

TEST_F(Ug30PressureEquation, WellTermsAtEveryCompletion) {
  // One well with completions in control volumes 21 and 22 of the box mesh; water only. VBAR 0.5
  // (component 1), 0.8 (water). Block: SAT 1, RELPRM 0.5, DENM 2, VISCPH 0.25, PCAP -10. WI 4 and 6,
  // PWCLEQ 2500 and 2600, WCOMPF (3, 5) and (1, -2). DT = 2.
  // Rate: DT (0.5 WCOMPF1 + 0.8 WCOMPF2): 2 (1.5 + 4) = 11, 2 (0.5 - 1.6) = -2.2.
  // Producer: L1 = 0.5 * 2 / 0.25 = 4, u = DT L1 0.8 = 6.4; diag WI u = 25.6, 38.4; rhs WI u (PW + 10)
  //   = 25.6 * 2510 = 64256, 38.4 * 2610 = 100224.
  // Water injector (H2OFW 1, DENINJ 4): Vm = 0.25, Vp = 0.8, L = 2, Lp = 2 (PW + 10); diag DT WI L Vp/Vm
  //   = 2 * 4 * 2 * 3.2 = 51.2, 76.8; rhs 51.2 * 2510 = 128512, 76.8 * 2610 = 200448, in blocks at
  //   2000 psia. In blocks at 2550 psia the first completion (2500 + 10 < 2550) injects nothing and adds
  //   nothing; at 3000 psia neither does.
  struct Case {
    const char* what;
    int type, completions;
    double diag[2], rhs[2];
    double pres = 3000;  // pressure of both completion blocks at the start of the step
  };
  const Case cases[] = {
      {"rate, type 1", 1, 2, {0, 0}, {11, -2.2}},
      {"rate, type 3", 3, 2, {0, 0}, {11, -2.2}},
      {"producer", -2, 2, {25.6, 38.4}, {64256, 100224}},
      {"water injector", 2, 2, {51.2, 76.8}, {128512, 200448}, 2000},
      {"water injector, first completion below its block pressure", 2, 2, {0, 76.8}, {0, 200448}, 2550},
      {"water injector below both block pressures", 2, 2, {0, 0}, {0, 0}, 3000},
      {"shut", 0, 2, {0, 0}, {0, 0}},
      {"type -3", -3, 2, {0, 0}, {0, 0}},
      {"no completions", -2, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(BOX);
    auto& B = BLOCKSTATE;
    auto& W = WELLS;
    const int v[2] = {21, 22};
    for (int i : v)
      B.SAT(i, 1) = 1, B.RELPRM(i, 1) = 0.5, B.DENM(i, 1) = 2, B.VISCPH(i, 1) = 0.25, B.PCAP(i, 1) = -10;
    for (int i : v) B.PRES(i) = c.pres;
    PRES_EQ_UG30();
    double diag0[2], rhs0[2];
    for (int l = 0; l < 2; ++l)
      diag0[l] = SOLVER.PCOEF(v[l], UGRID.IDIAGPOS(v[l])), rhs0[l] = SOLVER.PRHS(v[l]);
    W.NW = 1;
    W.IWTYPE(1) = c.type;
    W.LZLAST(1) = c.completions;
    const double wi[2] = {4, 6}, pw[2] = {2500, 2600}, q[2][2] = {{3, 5}, {1, -2}};
    for (int l = 1; l <= 2; ++l) {
      W.IWCBLK(l, 1) = v[l - 1], W.WI(1, l) = wi[l - 1], W.PWCLEQ(1, l) = pw[l - 1];
      W.WCOMPF(1, l, 1) = q[l - 1][0], W.WCOMPF(1, l, 2) = q[l - 1][1];
    }
    W.H2OFW(1) = 1.0, W.DENINJ(1, 1) = 4.0;
    PRES_EQ_UG30();
    for (int l = 0; l < 2; ++l) {
      EXPECT_NEAR(SOLVER.PCOEF(v[l], UGRID.IDIAGPOS(v[l])) - diag0[l], c.diag[l], 1e-9 * (1 + c.diag[l]))
          << l;
      EXPECT_NEAR(SOLVER.PRHS(v[l]) - rhs0[l], c.rhs[l], 1e-9 * (1 + std::abs(c.rhs[l]))) << l;
    }
    test::fresh_process();
  }
}

TEST_F(Ug30PressureEquation, AccumulationAndDiagnosticRecords) {
  start(test::hex_mesh(1, 1, 1, 2.0, 2.0, 2.0), 0.0);
  auto& B = BLOCKSTATE;
  // One cube of 8 ft3, CF 1e-5, POR 0.2: each corner's d PV / d P is 1e-5 * 0.2 * 1 ft3.
  for (int e = 1; e <= UGRID.NOE; ++e) GRID.CF(e) = 1e-5;
  for (int i = 1; i <= 8; ++i) B.DVTDP(i) = -3e-6, B.VT(i) = 0.21, B.PV(i) = 0.2;
  RUNCONTROL.TIME = 1.5;
  PRES_EQ_UG30();
  for (int i = 1; i <= 8; ++i) {
    EXPECT_NEAR(SOLVER.PCOEF(i, UGRID.IDIAGPOS(i)), 2e-6 + 3e-6, 1e-18);
    EXPECT_NEAR(SOLVER.PRHS(i), 0.01 + 5e-6 * 3000, 1e-15);
  }
  RUNCONTROL.TIME = 3.0;
  PRES_EQ_UG30();
  flush_all_units();
  const auto lines = test::read_lines(dir / "maw.txt");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].find(" Time"), 0u);
  EXPECT_DOUBLE_EQ(std::stod(lines[2].substr(5)), 3.0);
  // Row 1: its eight entries, each vertex of the cube connected to every other.
  std::istringstream row(lines[3]);
  double x, diag = 0;
  int n = 0;
  while (row >> x) diag += x == SOLVER.PCOEF(1, UGRID.IDIAGPOS(1)), ++n;
  EXPECT_EQ(n, 8);
  EXPECT_EQ(diag, 1);
}

}  // namespace
}  // namespace mrx
