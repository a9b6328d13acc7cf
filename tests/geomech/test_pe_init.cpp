// The initial poroelastic state: uniaxial compaction of a column against closed forms, the reference
// state, the initial stresses and the restart path.
#include <gtest/gtest.h>

#include <algorithm>

#include "geomech/geomech.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_fixture.hpp"

namespace mrx {
namespace {

using test::node_number;

/// A 2 x 2 x NZ column of 10 ft x 10 ft x 5 ft cells, deck constants E, nu, alpha, grain density, on
/// rollers (the x faces fixed in x, the y faces in y, free otherwise), the base (+Z, deepest) fixed,
/// the top (-Z) loaded by a traction t in z; pressure PF + dp everywhere, porosity 0.25, no fluid weight.
struct Column : test::DeckTest {
  static constexpr int NZ = 10;
  const double E = 1.0e6, nu = 0.25, alpha = 0.9, h = 5.0;
  void build(double t, double dp, double rho) {
    test::poroe_grid(2, 2, NZ);
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    auto& M = GEOMECH;
    const int nb = G.NB;
    G.DXB.allocate(nb), G.DYB.allocate(nb), G.DZB.allocate(nb), G.VB.allocate(nb), G.POR.allocate(nb);
    G.CF.allocate(nb), G.DEPTH.allocate(nb);
    B.PRES.allocate(nb), B.PV.allocate(nb), B.PORP.allocate(nb), B.SAT.allocate(nb, 1),
        B.DENMAS.allocate(nb, 1);
    TIMERS.TIMER.allocate(15);
    alloc_poroe_arrays();
    G.PF = 2000.0;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= NZ; ++k) {
          const int n = G.IBLK(i, j, k);
          G.DXB(n) = G.DYB(n) = 10.0, G.DZB(n) = h;
          G.VB(n) = 500.0, G.POR(n) = 0.25, G.DEPTH(n) = 1000.0 + h * (k - 0.5);
          B.PRES(n) = G.PF + dp, B.PORP(n) = 0.25, B.PV(n) = 125.0;
          M.EMODUL(n) = E, M.EPOISS(n) = nu, M.EBIOTA(n) = alpha, M.EBIOTM(n) = 0.0, M.EROCKD(n) = rho;
        }
    M.ITYPE_BOUNDARY.allocate(6, 3);
    M.ITYPE_BOUNDARY.fill(2);
    M.ITYPE_BOUNDARY(1, 2) = M.ITYPE_BOUNDARY(2, 2) = M.ITYPE_BOUNDARY(5, 1) = M.ITYPE_BOUNDARY(6, 1) = 1;
    for (int d = 1; d <= 3; ++d) M.ITYPE_BOUNDARY(4, d) = 1;
    alloc_poroe_ebcon();
    for (int m = 1; m <= 4; ++m) M.EBCON(m, 3, 3) = t;
    M.MINITSTR = 1;  // the (zero) lists stand
    M.PESOLVER = 1, M.PEGMRESMAXIT = 100, M.PEGMRESMR = 60, M.PEGMRESTOL_ABS = 1e-12,
    M.PEGMRESTOL_REL = 1e-12;
    RUNCONTROL.ISTART = 1;
  }
  double constrained_modulus() const { return E * (1 - nu) / ((1 + nu) * (1 - 2 * nu)); }
  /// Largest difference of the z displacement of every node from u(s), s the height above the base
  /// (inches), and of every x and y displacement from zero.
  template <class F>
  double misfit(F&& u) const {
    double worst = 0.0;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= NZ + 1; ++k) {
          const int n = node_number(i, j, k);
          const double s = (NZ + 1 - k) * h * 12.0;
          worst = std::max({worst, std::fabs(GEOMECH.DISP(n, 3) - u(s)), std::fabs(GEOMECH.DISP(n, 1)),
                            std::fabs(GEOMECH.DISP(n, 2))});
        }
    return worst;
  }
};

TEST_F(Column, UniaxialCompactionMatchesClosedForms) {
  struct Case {
    const char* name;
    double t, dp, rho;
  } cases[] = {{"top traction", 500.0, 0.0, 0.0},
               {"excess pore pressure", 0.0, 300.0, 0.0},
               {"grain weight", 0.0, 0.0, 2.65}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    build(c.t, c.dp, c.rho);
    PE_ELASTIC_CONST();
    PE_INIT();
    const double Mc = constrained_modulus();
    const double H = NZ * h * 12.0;
    // Grain weight: (VB - PV) rho lbm per cell of 120 x 120 x 60 in, applied as lbf: w lbf/in3.
    const double w = (500.0 - 125.0) * c.rho * 62.42795181274414 / (120.0 * 120.0 * 60.0);
    double scale = 0.0;
    auto u = [&](double s) {
      return c.t * s / Mc - alpha * c.dp * s / Mc + w * (2.0 * H * s - s * s) / (2.0 * Mc);
    };
    for (int k = 1; k <= NZ + 1; ++k) scale = std::max(scale, std::fabs(u((NZ + 1 - k) * h * 12.0)));
    ASSERT_GT(scale, 0.0);
    EXPECT_LT(misfit(u), 1e-8 * scale);
    // The initial state is the reference: the pore volume the first step would see is PORREF VB.
    EXPECT_EQ(GEOMECH.PORREF(1), 0.25);
    EXPECT_EQ(GEOMECH.PREF(1), GRID.PF + c.dp);
    GEOMECH.PVGEO.fill(0.0);
    PEPORE_VOL();
    for (int n = 1; n <= GRID.NB; ++n) EXPECT_NEAR(GEOMECH.PVGEO(n), 125.0, 1e-9) << n;
    EXPECT_TRUE(std::equal(GEOMECH.DISP.begin(), GEOMECH.DISP.end(), GEOMECH.DISP0.begin()));
  }
}

TEST_F(Column, InitialStressesCellStressesAndSolidWeights) {
  build(500.0, 0.0, 0.0);
  auto& M = GEOMECH;
  M.MINITSTR = 0;  // references and gradients: zero gradients leave the reference values
  M.STRXX_REF = -4000.0, M.STRYY_REF = -4100.0, M.STRZZ_REF = -4500.0, M.STR_DEPTH = 1020.0;
  PE_ELASTIC_CONST();
  PE_INIT();
  for (int n = 1; n <= GRID.NB; ++n) {
    EXPECT_EQ(M.ESTRXX_INIT(n), -4000.0);
    EXPECT_EQ(M.ESTRYY_INIT(n), -4100.0);
    EXPECT_EQ(M.ESTRZZ_INIT(n), -4500.0);
  }
  EXPECT_EQ(M.FTPERIN, 1.0 / 12.0);
  EXPECT_EQ(M.VSCALE, 1.0);
  // The lateral initial stresses are held by the rollers; on the free top the initial stress is
  // released, so each cell's displacement stress is what the top traction leaves over it: zz -t - s0zz,
  // xx and yy lambda/(lambda + 2G) of that.
  const double Mc = constrained_modulus(), lambda = nu * E / ((1 - 2 * nu) * (1 + nu));
  const double szz = -500.0 + 4500.0;
  for (int n = 1; n <= GRID.NB; ++n) {
    EXPECT_NEAR(M.STRCELL(n, 3), szz, 1e-7 * 4500.0) << n;
    EXPECT_NEAR(M.STRCELL(n, 1), lambda / Mc * szz, 1e-7 * 4500.0) << n;
    EXPECT_NEAR(M.STRCELL(n, 4), 0.0, 1e-7 * 4500.0) << n;
  }
  for (int n = 1; n <= int(M.NELNODE.extent(1)); ++n) EXPECT_NEAR(M.STRNODE(n, 3), szz, 1e-7 * 4500.0) << n;

  // Grains: VB - PV of a cell with pores, the whole VB of one whose porosity is negative.
  restart();
  build(0.0, 0.0, 2.0);
  BLOCKSTATE.PORP(GRID.IBLK(1, 1, 1)) = -0.1;
  PE_ELASTIC_CONST();
  PE_INIT();
  const double rho = 2.0 * 62.42795181274414;
  EXPECT_NEAR(GEOMECH.SOLIDWT(1, 1, 1), 500.0 * rho, 1e-9);
  EXPECT_NEAR(GEOMECH.SOLIDWT(2, 1, 1), 375.0 * rho, 1e-9);
}

TEST_F(Column, GradientsGiveDepthStresses) {
  build(0.0, 0.0, 0.0);
  auto& M = GEOMECH;
  M.MINITSTR = 0;
  M.STRXX_REF = -4000.0, M.STRYY_REF = -4100.0, M.STRZZ_REF = -4500.0, M.STR_DEPTH = 1020.0;
  M.STRXX_GRAD = -0.7, M.STRYY_GRAD = -0.75, M.STRZZ_GRAD = -1.0;
  PE_ELASTIC_CONST();
  PE_INIT();
  for (int n = 1; n <= GRID.NB; ++n) {
    const double d = GRID.DEPTH(n) - 1020.0;
    EXPECT_DOUBLE_EQ(M.ESTRXX_INIT(n), -0.7 * d - 4000.0);
    EXPECT_DOUBLE_EQ(M.ESTRYY_INIT(n), -0.75 * d - 4100.0);
    EXPECT_DOUBLE_EQ(M.ESTRZZ_INIT(n), -1.0 * d - 4500.0);
  }
}

TEST_F(Column, WithoutSolverOnlyThePrescribedValuesStand) {
  build(500.0, 300.0, 2.65);
  auto& M = GEOMECH;
  M.PESOLVER = 0;
  for (int m = 1; m <= 9; ++m) M.EBCON(m, 3, 4) = 0.01 * m;  // base pushed down by differing amounts
  PE_ELASTIC_CONST();
  PE_INIT();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= NZ + 1; ++k) {
        const int n = node_number(i, j, k);
        EXPECT_EQ(M.DISP0(n, 3), k == NZ + 1 ? 0.01 * ((i - 1) * 3 + j) : 0.0);
        EXPECT_EQ(M.DISP0(n, 1), 0.0);
      }
}

TEST_F(Column, RestartKeepsTheRestoredStateAndSolvesOnward) {
  // The continuous run: initialisation and one step.
  build(500.0, 300.0, 2.65);
  PE_ELASTIC_CONST();
  PE_INIT();
  auto& M = GEOMECH;
  const std::vector<double> disp(M.DISP.begin(), M.DISP.end()), dir(M.DIRLOAD.begin(), M.DIRLOAD.end());
  const std::vector<double> pref(M.PREF.begin(), M.PREF.end());
  const std::vector<double> grains(M.SOLIDWT.begin(), M.SOLIDWT.end());
  // What the restart file keeps: DISP, DISP0, DIRLOAD, PREF, PORREF.
  for (int n = 1; n <= GRID.NB; ++n) BLOCKSTATE.PRES(n) += 50.0;
  auto step = [&] {
    M.PEFORCE.fill(0.0);
    PE_TRACTION_LOAD();
    PE_PRESSURE_LOAD();
    M.EWEIGHT.fill(0.0);
    PE_WEIGHT_SAT();  // the moles of this test hold no fluid, as the saturation form gives
    PE_GRAVITY_LOAD();
    PE_ADD_STRESS_LOAD();
    PE_RESIDUAL();
    PE_ZERO_BC_LOAD();
    M.DDISP.fill(0.0);
    PE_SOLVE(1);
    PE_UPDATE_DISP();
  };
  step();
  const std::vector<double> continued(M.DISP.begin(), M.DISP.end());
  const std::vector<double> disp0(M.DISP0.begin(), M.DISP0.end());

  restart();
  build(500.0, 300.0, 2.65);
  RUNCONTROL.ISTART = 2;
  std::copy(disp.begin(), disp.end(), M.DISP.begin());
  std::copy(disp0.begin(), disp0.end(), M.DISP0.begin());
  std::copy(dir.begin(), dir.end(), M.DIRLOAD.begin());
  std::copy(pref.begin(), pref.end(), M.PREF.begin());
  M.PORREF.fill(0.25);
  // The pore volumes the rock compressibility alone gives at start-up, not those of the restored state.
  for (int n = 1; n <= GRID.NB; ++n)
    BLOCKSTATE.PRES(n) += 50.0, BLOCKSTATE.PORP(n) = 0.3, BLOCKSTATE.PV(n) = 150.0;
  PE_ELASTIC_CONST();
  PE_INIT();
  EXPECT_EQ(std::vector<double>(M.SOLIDWT.begin(), M.SOLIDWT.end()), grains)
      << "the grains of the initial state";
  // The restored displacements are the initial ones (their strain cancels against the initial strain):
  // the pore volume is PORREF VB plus the Biot storage of the pressure rise over the reference.
  for (int n = 1; n <= GRID.NB; ++n) {
    const double pv = 0.25 * 500.0 + (BLOCKSTATE.PRES(n) - M.PREF(n)) * M.EBIOTM(n);
    EXPECT_NEAR(BLOCKSTATE.PV(n), pv, 1e-12 * pv) << "block " << n;
    EXPECT_NEAR(BLOCKSTATE.PORP(n), pv / 500.0, 1e-12) << "block " << n;
  }
  EXPECT_EQ(std::vector<double>(M.DISP.begin(), M.DISP.end()), disp) << "restored displacements kept";
  EXPECT_EQ(std::vector<double>(M.PREF.begin(), M.PREF.end()), pref) << "not the current pressure";
  EXPECT_EQ(M.PORREF(1), 0.25) << "not the current porosity";
  EXPECT_EQ(TIMERS.TIMER(15), 0.0) << "no solve at a restart";
  step();
  double worst = 0.0, size = 0.0;
  for (std::size_t e = 0; e < continued.size(); ++e)
    worst = std::max(worst, std::fabs(M.DISP.begin()[e] - continued[e])),
    size = std::max(size, std::fabs(continued[e]));
  EXPECT_LT(worst, 1e-9 * size);
}

}  // namespace
}  // namespace mrx
