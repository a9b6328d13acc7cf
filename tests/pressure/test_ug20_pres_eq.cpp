// PRES_EQ_UG20 and UG20_ELEM_COEF: the assembled rows against closed forms. A linear pressure field in
// incompressible water on a distorted mixed mesh with a full tensor leaves every interior row at zero
// and is returned by a solve with the boundary held; uniform potentials solve to the old pressures; the
// accumulation is the pressure derivative of PORVOL_MESH; and each kind of well adds its worked terms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pressure.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct PressureEquation : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::Mesh mesh;
  double lx = 50, ly = 40;
  void TearDown() override { test::fresh_process(); }

  /// The distorted mixed mesh through the start-up routines, NP phases of NC components, the full
  /// tensor, DT = 2 days; a fluid state that is uniform and at rest.
  void start(int NP, int NC = 2, test::Mesh m = {}) {
    mesh = m.nov() ? m : test::mixed(test::distorted(test::quad_mesh(5, 4, lx, ly), 5, 4, 0.2, 11), 3);
    mesh.dz = 12;
    test::set_up_mesh_grid(mesh, {.NPM = 3, .NCM = 3}, 150, 60, 25, 25);
    COMPONENTS.NP = NP, COMPONENTS.NC = NC, COMPONENTS.NC1 = NC + 1;
    RUNCONTROL.DT = 2.0;
    auto& B = BLOCKSTATE;
    for (int i = 1; i <= mesh.nov(); ++i) {
      B.PRES(i) = 3000;
      B.VT(i) = B.PV(i) = 100;
      for (int k = 1; k <= NC + 1; ++k) B.VBAR(i, k) = 0.3 + 0.1 * k;
    }
  }
  /// Every interface of every element with the same mobilities: water w, component k of phase p h(k, p).
  void uniform_mobility(double w, double h) {
    auto& U = UGRID;
    for (int e = 1; e <= U.NOE; ++e)
      for (int f = 1; f <= 4; ++f) {
        U.UPMOBEL(f, COMPONENTS.NC1, 1, e) = w;
        for (int p = 2; p <= 3; ++p)
          for (int k = 1; k <= COMPONENTS.NC; ++k) U.UPMOBEL(f, k, p, e) = h * (k + p);
      }
  }
  /// Row i of the assembled matrix applied to the vertex values x.
  double row_times(int i, const std::vector<double>& x) {
    double s = 0;
    for (int j = 1; j <= UGRID.NNBRV(i); ++j) s += SOLVER.PCOEF(i, j) * x[UGRID.NBRV(i, j)];
    return s;
  }
  bool boundary(int v) const {
    const double x = mesh.x[v - 1], y = mesh.y[v - 1];
    return x <= 0 || x >= lx || y <= 0 || y >= ly;
  }
  /// The assembled system solved by Gaussian elimination with partial pivoting (independent of the
  /// iterative solver): the vertex values, index 1..NOV.
  std::vector<double> dense_solve() {
    const int n = UGRID.NOV;
    std::vector<std::vector<double>> A(n, std::vector<double>(n + 1, 0.0));
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= UGRID.NNBRV(i); ++j) A[i - 1][UGRID.NBRV(i, j) - 1] = SOLVER.PCOEF(i, j);
      A[i - 1][n] = SOLVER.PRHS(i);
    }
    const auto x = test::solve_dense(A);
    std::vector<double> r(n + 1, 0.0);
    for (int v = 1; v <= n; ++v) r[v] = x[v - 1];
    return r;
  }
};

TEST_F(PressureEquation, LinearFieldInWaterAlone) {
  start(1);
  uniform_mobility(2.5, 1.0);  // hydrocarbon mobilities set, but NP = 1 must leave them out
  PRES_EQ_UG20();
  const auto& U = UGRID;
  for (int e = 1; e <= U.NOE; ++e)
    for (int b = 1; b <= 4; ++b)
      for (int a = 1; a <= 4; ++a)
        for (int k = 1; k <= 2; ++k) ASSERT_EQ(U.ELCOEF(k, 2, b, a, e), 0.0);
  // p = 1000 + 3x - 2y: no net flow into any interior control volume.
  std::vector<double> p(mesh.nov() + 1);
  for (int v = 1; v <= mesh.nov(); ++v) p[v] = 1000 + 3 * mesh.x[v - 1] - 2 * mesh.y[v - 1];
  double scale = 0;
  for (int i = 1; i <= mesh.nov(); ++i)
    for (int j = 1; j <= U.NNBRV(i); ++j) scale = std::max(scale, std::abs(SOLVER.PCOEF(i, j)));
  ASSERT_GT(scale, 0.0);
  for (int i = 1; i <= mesh.nov(); ++i) {
    if (boundary(i)) continue;
    EXPECT_NEAR(row_times(i, p), 0.0, 1e-12 * scale * 1000) << i;
    EXPECT_EQ(SOLVER.PRHS(i), 0.0);
  }
  // The boundary rows held at the field: the solve returns it.
  for (int i = 1; i <= mesh.nov(); ++i) {
    if (!boundary(i)) continue;
    for (int j = 1; j <= U.NNBRV(i); ++j) SOLVER.PCOEF(i, j) = 0.0;
    SOLVER.PCOEF(i, U.IDIAGPOS(i)) = 1.0;
    SOLVER.PRHS(i) = p[i];
  }
  const auto x = dense_solve();
  for (int v = 1; v <= mesh.nov(); ++v) EXPECT_NEAR(x[v], p[v], 1e-10 * p[v]) << v;
}

TEST_F(PressureEquation, EquilibriumSolvesToTheOldPressures) {
  start(3);
  uniform_mobility(1.5, 0.7);
  auto& B = BLOCKSTATE;
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> cf(1e-6, 8e-6), mob(0.1, 3.0);
  for (int e = 1; e <= mesh.noe(); ++e) {
    GRID.CF(e) = cf(gen);
    for (int f = 1; f <= 4; ++f) UGRID.UPMOBEL(f, 1, 2, e) = mob(gen);  // upstream values differ per face
  }
  for (int i = 1; i <= mesh.nov(); ++i) {
    B.DVTDP(i) = -1e-4;
    B.PCAP(i, 1) = -15, B.PCAP(i, 2) = 0, B.PCAP(i, 3) = 7;
  }
  PRES_EQ_UG20();
  // Uniform capillary pressures add nothing through the interfaces: only the accumulation is left.
  // BWORK1 holds the accumulation coefficient of each control volume.
  for (int i = 1; i <= mesh.nov(); ++i) {
    const double accumulation = B.BWORK1(i) * 3000 / RUNCONTROL.DT;
    EXPECT_NEAR(SOLVER.PRHS(i), accumulation, 1e-12 * accumulation) << i;
  }
  const auto x = dense_solve();
  for (int v = 1; v <= mesh.nov(); ++v) EXPECT_NEAR(x[v], 3000, 1e-9 * 3000) << v;
}

TEST_F(PressureEquation, AccumulationIsThePoreVolumeDerivative) {
  start(3);
  // No flow; compressibility and porosity differ from element to element.
  std::mt19937 gen(9);
  std::uniform_real_distribution<double> cf(1e-6, 2e-5), por(0.1, 0.3), pres(2000, 4000);
  for (int e = 1; e <= mesh.noe(); ++e) GRID.CF(e) = cf(gen), GRID.POR(e) = por(gen);
  GRID.PF = 14.7;
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= mesh.nov(); ++i) B.PRES(i) = pres(gen), B.DVTDP(i) = -3e-4;
  PORVOL_MESH();
  std::vector<double> pv0(B.PV.begin(), B.PV.begin() + mesh.nov());
  PRES_EQ_UG20();
  // PV is linear in a uniform shift of the pressures: its difference quotient is exact.
  const double delta = 10.0;
  for (int i = 1; i <= mesh.nov(); ++i) B.PRES(i) += delta;
  PORVOL_MESH();
  for (int i = 1; i <= mesh.nov(); ++i) {
    const double dpv = (B.PV(i) - pv0[i - 1]) / delta;
    EXPECT_NEAR(SOLVER.PCOEF(i, UGRID.IDIAGPOS(i)) * RUNCONTROL.DT, dpv + 3e-4, 1e-9 * dpv) << i;
  }
}

/// Answers of the completion of well 1 (control volume 7) to its block pressure: of its rates,
/// dwcompf_dp = 0.1, -0.2, 0.05 times sign; of the kr of its block's phases, 1e-4, -2e-4, 5e-5.
void set_rate_answer(double sign) {
  const double answer[3] = {0.1, -0.2, 0.05};
  for (int k = 1; k <= 3; ++k) WELLS.dwcompf_dp(1, 1, k) = sign * answer[k - 1];
}
void set_kr_answer() {
  const double dkr[3] = {1e-4, -2e-4, 5e-5};
  for (int p = 1; p <= 3; ++p) BLOCKSTATE.dkr_dp(7, p) = dkr[p - 1];
}

TEST_F(PressureEquation, WellTerms) {
  // One well in control volume 7; two components, water third. VBAR = 0.4, 0.5, 0.6 (start).
  struct Case {
    const char* what;
    int type;
    bool water;                   // SAT of phase 1 above EPS10
    bool dissolved;               // IFOSW = 1
    double diag, rhs;             // worked by hand below
    double pres = 3000;           // block pressure at the start of the step
    void (*answers)() = nullptr;  // sets the answers of the completion to its block pressure
  };
  // Block: SAT 0.3 / 0.5 / 0.2 (phases 1..3), RELPRM 0.2 / 0.4 / 0.1, DENM 3 / 0.5 / 0.1, VISCPH 0.5 /
  // 2 / 0.02, XPH(phase 2) = 0.6, 0.4, XPH(phase 3) = 0.9, 0.1, XPH(phase 1) = 0.01, 0.02, XWAQ 0.97;
  // PCAP -10 / 0 / 5. Well: WI 8, PW 2500, WCOMPF 10, -4, 2.
  // Rate: 0.4*10 + 0.5*(-4) + 0.6*2 = 3.2.
  // Producer, hydrocarbons: phase 2 M = 0.4*0.5/2 (0.6, 0.4) = 0.06, 0.04; phase 3 M = 0.1*0.1/0.02
  //   (0.9, 0.1) = 0.45, 0.05. u = 0.4*(0.06+0.45) + 0.5*(0.04+0.05) = 0.249;
  //   y = 0.4*(0.06*2500 + 0.45*2495) + 0.5*(0.04*2500 + 0.05*2495) = 0.4*1272.75 + 0.5*224.75 = 621.475.
  // Water: L1 = 0.2*3/0.5 = 1.2, u_w = 0.72, y_w = 0.72*2510 = 1807.2.
  // Dissolved: u_w = 0.72*0.97 + 1.2*(0.01*0.4 + 0.02*0.5) = 0.6984 + 0.0168 = 0.7152;
  //   y_w = 1807.2*0.97 + 0.0168*2510 = 1752.984 + 42.168 = 1795.152.
  // Injector of water (H2OFW 1, DENINJ 3): Vm = 1/3, Vp = 0.6; L = 0.2/0.5 + 0.4/2 + 0.1/0.02 = 5.6;
  //   Lp = 0.4*2510 + 0.2*2500 + 5*2495 = 13979; diag 8*5.6*1.8 = 80.64, rhs 8*13979*1.8 = 201297.6,
  //   at a block pressure of 2000 psia, below PW - PCAP of every phase. At 2497 psia the gas phase
  //   (2500 - 2497 - 5 < 0) takes no part: L = 0.6, Lp = 1504, diag 8.64, rhs 21657.6; at 3000 psia, above
  //   PW - PCAP of every phase, the injector adds nothing, as its rates after the solve give nothing.
  // Answers to the block pressure P0 = 3000: a rate producer's rates WCOMPF + dwcompf_dp (P - P0) add G =
  //   -sum VBAR dwcompf_dp to the diagonal and G P0 to the right-hand side, none where G < 0; with
  //   dwcompf_dp = 0.1, -0.2, 0.05, G = -(0.04 - 0.1 + 0.03) = 0.03. A pressure producer's kr answering
  //   by dkr_dp = 1e-4 / -2e-4 / 5e-5 at drawdowns 490 / 500 / 505 adds dD = sum v xi dkr / mu d0 (v the
  //   volume a mole of the phase carries): water 0.6 3 1e-4 / 0.5 490 = 0.1764, oil (v 0.44) -0.011,
  //   gas (v 0.41) 0.0517625, dD = 0.2171625; oil in water: v = 0.97 0.6 + 0.01 0.4 + 0.02 0.5 = 0.596,
  //   the water's term 0.175224, dD = 0.2159865.
  const std::vector<Case> cases = {
      {"rate, type 1", 1, true, false, 0, 3.2},
      {"rate, type 3", 3, true, false, 0, 3.2},
      {"rate, type -4", -4, true, false, 0, 3.2},
      {"producer without water", -2, false, false, 8 * 0.249, 8 * 621.475},
      {"producer", -2, true, false, 8 * (0.249 + 0.72), 8 * (621.475 + 1807.2)},
      {"producer, oil in water", -2, true, true, 8 * (0.249 + 0.7152), 8 * (621.475 + 1795.152)},
      {"rate producer whose withdrawal rises with its block pressure", -1, true, false, 0.03, 3.2 + 90, 3000,
       [] { set_rate_answer(1); }},
      {"oil-rate producer whose withdrawal falls as its block pressure rises", -4, true, false, 0, 3.2, 3000,
       [] { set_rate_answer(-1); }},
      {"producer whose kr answers its block pressure", -2, true, false, 8 * (0.969 + 0.2171625),
       8 * (2428.675 + 0.2171625 * 3000), 3000, set_kr_answer},
      {"producer, oil in water, whose kr answers its block pressure", -2, true, true,
       8 * (0.9642 + 0.2159865), 8 * (2416.627 + 0.2159865 * 3000), 3000, set_kr_answer},
      {"water injector", 2, true, false, 80.64, 201297.6, 2000},
      {"water injector into water and oil", 2, true, false, 8 * 0.6 * 1.8, 8 * 1504 * 1.8, 2497},
      {"water injector below the block pressure", 2, true, false, 0, 0, 3000},
      {"shut", 0, true, false, 0, 0},
      {"type -3", -3, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(3);
    auto& B = BLOCKSTATE;
    auto& W = WELLS;
    const int v = 7;
    const double sat[] = {c.water ? 0.3 : 0.0, 0.5, 0.2}, kr[] = {0.2, 0.4, 0.1}, den[] = {3, 0.5, 0.1},
                 mu[] = {0.5, 2, 0.02}, pc[] = {-10, 0, 5};
    for (int p = 1; p <= 3; ++p)
      B.SAT(v, p) = sat[p - 1], B.RELPRM(v, p) = kr[p - 1], B.DENM(v, p) = den[p - 1],
               B.VISCPH(v, p) = mu[p - 1], B.PCAP(v, p) = pc[p - 1];
    B.XPH(v, 2, 1) = 0.6, B.XPH(v, 2, 2) = 0.4, B.XPH(v, 3, 1) = 0.9, B.XPH(v, 3, 2) = 0.1;
    B.XPH(v, 1, 1) = 0.01, B.XPH(v, 1, 2) = 0.02;
    AQUEOUS.XWAQ(v) = 0.97;
    AQUEOUS.IFOSW = c.dissolved;
    B.PRES(v) = c.pres;
    PRES_EQ_UG20();
    const int d = UGRID.IDIAGPOS(v);
    const double diag0 = SOLVER.PCOEF(v, d), rhs0 = SOLVER.PRHS(v);
    W.NW = 1;
    W.IWTYPE(1) = c.type;
    W.IWCBLK(1, 1) = v;
    W.WI(1, 1) = 8;
    W.PWCLEQ(1, 1) = 2500;
    W.WCOMPF(1, 1, 1) = 10, W.WCOMPF(1, 1, 2) = -4, W.WCOMPF(1, 1, 3) = 2;
    W.H2OFW(1) = 1.0, W.DENINJ(1, 1) = 3.0;
    if (c.answers) c.answers();
    PRES_EQ_UG20();
    EXPECT_NEAR(SOLVER.PCOEF(v, d) - diag0, c.diag, 1e-9 * (1 + c.diag));
    EXPECT_NEAR(SOLVER.PRHS(v) - rhs0, c.rhs, 1e-9 * (1 + c.rhs));
    test::fresh_process();
  }
}

TEST_F(PressureEquation, InjectorWithoutMolarVolumeStops) {
  start(3);
  auto& W = WELLS;
  W.NW = 2;
  W.IWTYPE(1) = 0;
  W.IWTYPE(2) = 2;
  W.IWCBLK(1, 2) = 3;
  W.H2OFW(2) = 0.0;  // a hydrocarbon stream with no phase fraction: no molar volume
  W.DENINJ(2, 1) = 1.0;
  testing::internal::CaptureStdout();
  const int rc = run_with_stop_handler([] { PRES_EQ_UG20(); });
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(rc, 0);
  EXPECT_NE(console.find(" A PRESSURE INJECTOR WHOSE INJECTED STREAM HAS NO POSITIVE MOLAR VOLUME\n"
                         "       WELL       STEP    TIME(DAYS)  VOLUME(FT3/LB-MOLE)\n"
                         "          2          1  0.000000E+00        "
                         " 0.000000E+00\n"),
            std::string::npos)
      << console;
}

}  // namespace
}  // namespace mrx
