// Nodal loads: boundary tractions, the pore-pressure load, the weights and the initial stresses.
#include <gtest/gtest.h>

#include "geomech/pe_coupling.hpp"
#include "geomech/pe_fixture.hpp"

namespace mrx {
namespace {

using test::node_number;

struct Loads : test::DeckTest {
  /// nx x ny x nz cells of hx x hy x hz inches, every cell lambda 1e5, G 5e4, alpha 0.8, PF 1000.
  void box(int nx, int ny, int nz, double hx = 12.0, double hy = 24.0, double hz = 6.0) {
    test::brick_lattice(nx, ny, nz, std::vector<double>(nx, hx), std::vector<double>(ny, hy),
                        std::vector<double>(nz, hz));
    for (int b = 1; b <= GRID.NB; ++b) test::set_material(b, {1.0e5, 5.0e4, 0.8});
    GEOMECH.ITYPE_BOUNDARY.allocate(6, 3);
    GEOMECH.ITYPE_BOUNDARY.fill(1);
    alloc_poroe_ebcon();
    GRID.PF = 1000.0;
    auto& B = BLOCKSTATE;
    B.PRES.allocate(GRID.NB), B.PV.allocate(GRID.NB);
  }
  int nnod() const { return int(GEOMECH.PEFORCE.extent(1)); }
};

TEST_F(Loads, TractionQuartersOnTheFaceNodes) {
  box(2, 3, 1);
  auto& M = GEOMECH;
  // +Z face in z: 2 x 3 face cells, entry j + (i-1) NY, traction t_m = m psi; area 12 x 24 in.
  M.ITYPE_BOUNDARY(4, 3) = 2;
  for (int m = 1; m <= 6; ++m) M.EBCON(m, 3, 4) = double(m);
  // -X face in y as a traction (a tangential one), x displacement on it: only y is loaded.
  M.ITYPE_BOUNDARY(5, 2) = 2;
  for (int m = 1; m <= 3; ++m) M.EBCON(m, 2, 5) = 10.0, M.EBCON(m, 1, 5) = 99.0;
  // A cell without stiffness (lambda 0, as nu = 0 gives) takes no traction: cell (2, 3, 1).
  M.EMODUL(GRID.IBLK(2, 3, 1)) = 0.0;
  PE_TRACTION_LOAD();
  const double A = 12.0 * 24.0;
  auto t = [](int i, int j) { return double(j + (i - 1) * 3); };
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) {
      double expect = 0.0;  // quarter of each adjacent loaded face cell
      for (int ci = i - 1; ci <= i; ++ci)
        for (int cj = j - 1; cj <= j; ++cj)
          if (ci >= 1 && ci <= 2 && cj >= 1 && cj <= 3 && !(ci == 2 && cj == 3))
            expect += 0.25 * t(ci, cj) * A;
      EXPECT_NEAR(M.PEFORCE(node_number(i, j, 2), 3), expect, 1e-9) << i << " " << j;
      EXPECT_EQ(M.PEFORCE(node_number(i, j, 1), 3), 0.0);
    }
  // Shared node (1, 2, 1) of two -X cells of 24 x 6 in: two quarters.
  EXPECT_NEAR(M.PEFORCE(node_number(1, 2, 1), 2), 0.5 * 10.0 * 24.0 * 6.0, 1e-9);
  EXPECT_NEAR(M.PEFORCE(node_number(1, 1, 1), 2), 0.25 * 10.0 * 24.0 * 6.0, 1e-9);
  for (int n = 1; n <= nnod(); ++n) EXPECT_EQ(M.PEFORCE(n, 1), 0.0) << n;
}

TEST_F(Loads, UniformPorePressureLoadsOnlyBoundaryNodes) {
  box(2, 2, 2);
  PE_STIFFNESS();
  auto& M = GEOMECH;
  for (int b = 1; b <= GRID.NB; ++b) BLOCKSTATE.PRES(b) = GRID.PF;
  PE_PRESSURE_LOAD();
  for (int n = 1; n <= nnod(); ++n)
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(M.PEFORCE(n, d), 0.0) << "pressure at PF";
  const double dp = 250.0, alpha = 0.8;
  for (int b = 1; b <= GRID.NB; ++b) BLOCKSTATE.PRES(b) = GRID.PF + dp;
  PE_PRESSURE_LOAD();
  // A uniform pressure pushes the box outward: each face node takes alpha dp times its share of the
  // face area (a quarter of each adjacent face cell), along the outward normal.
  const double h[3] = {12.0, 24.0, 6.0};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= 3; ++k) {
        const int idx[3] = {i, j, k};
        for (int d = 0; d < 3; ++d) {
          double expect = 0.0;
          if (idx[d] == 1 || idx[d] == 3) {
            double share = 1.0;
            for (int e = 0; e < 3; ++e)
              if (e != d) share *= (idx[e] == 2 ? 2.0 : 1.0) * 0.5 * h[e];
            expect = (idx[d] == 3 ? 1.0 : -1.0) * alpha * dp * share;
          }
          EXPECT_NEAR(M.PEFORCE(node_number(i, j, k), d + 1), expect, 1e-9) << i << j << k << " d " << d + 1;
        }
      }
}

TEST_F(Loads, HomogeneousInitialStressCancelsInside) {
  box(3, 2, 2);
  auto& M = GEOMECH;
  const double s[3] = {-4500.0, -4600.0, -5200.0};
  for (int b = 1; b <= GRID.NB; ++b)
    M.ESTRXX_INIT(b) = s[0], M.ESTRYY_INIT(b) = s[1], M.ESTRZZ_INIT(b) = s[2];
  M.FSTR0.fill(7.0);  // recomputed, not added to
  PE_INIT_STRESS_LOAD();
  const double h[3] = {12.0, 24.0, 6.0};
  const int last[3] = {4, 3, 3};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= 3; ++k) {
        const int idx[3] = {i, j, k};
        for (int d = 0; d < 3; ++d) {
          double expect = 0.0;
          if (idx[d] == 1 || idx[d] == last[d]) {
            double share = 1.0;
            for (int e = 0; e < 3; ++e)
              if (e != d) share *= (idx[e] == 1 || idx[e] == last[e] ? 1.0 : 2.0) * 0.5 * h[e];
            expect = (idx[d] == last[d] ? 1.0 : -1.0) * s[d] * share;
          }
          EXPECT_NEAR(M.FSTR0(d + 1, i, j, k), expect, 1e-9) << i << j << k << " d " << d + 1;
        }
      }
  // Subtracted from the load at the node's number.
  M.PEFORCE.fill(1.0);
  PE_ADD_STRESS_LOAD();
  EXPECT_NEAR(M.PEFORCE(node_number(4, 2, 2), 1), 1.0 - s[0] * 24.0 * 6.0, 1e-9);
  EXPECT_NEAR(M.PEFORCE(node_number(2, 2, 2), 2), 1.0, 1e-12);
}

TEST_F(Loads, WeightsFromSaturationsAndFromMolesAgree) {
  box(1, 2, 2);
  auto& M = GEOMECH;
  auto& B = BLOCKSTATE;
  auto& C = COMPONENTS;
  // Two phases: water (phase 1) and a one-component oil; the moles hold the same masses.
  C.NP = 2, C.NC = 1, C.NC1 = 2;
  C.CMW.allocate(1);
  C.CMW(1) = 100.0;
  ROCKFLUID.MW = 18.0;
  const int nb = GRID.NB;
  B.SAT.allocate(nb, 2), B.DENMAS.allocate(nb, 2), B.TNK.allocate(nb, 2);
  for (int n = 1; n <= nb; ++n) {
    B.PV(n) = 10.0 * n;
    B.SAT(n, 1) = 0.3, B.SAT(n, 2) = 0.7;
    B.DENMAS(n, 1) = 62.0, B.DENMAS(n, 2) = 45.0;
    B.TNK(n, 2) = 0.3 * B.PV(n) * 62.0 / 18.0;
    B.TNK(n, 1) = 0.7 * B.PV(n) * 45.0 / 100.0;
  }
  for (int j = 1; j <= 2; ++j)
    for (int k = 1; k <= 2; ++k) M.SOLIDWT(1, j, k) = 1000.0 * (j + 2 * k);
  const int dry = GRID.IBLK(1, 2, 2);
  B.PV(dry) = 0.0;  // no pore volume: no fluid weight at set-up, no gravity load
  PE_WEIGHT_SAT();
  std::vector<double> from_sat(M.EWEIGHT.begin(), M.EWEIGHT.end());
  for (int j = 1; j <= 2; ++j)
    for (int k = 1; k <= 2; ++k) {
      const int n = GRID.IBLK(1, j, k);
      const double fluid = n == dry ? 0.0 : B.PV(n) * (0.3 * 62.0 + 0.7 * 45.0);
      EXPECT_NEAR(M.EWEIGHT(1, j, k), M.SOLIDWT(1, j, k) + fluid, 1e-9);
    }
  M.EWEIGHT.fill(0.0);
  PE_WEIGHT_MOLES();
  for (int j = 1; j <= 2; ++j)
    for (int k = 1; k <= 2; ++k) {
      const int n = GRID.IBLK(1, j, k);
      // The moles of the dry cell (PV 0 now, 40 ft3 when they were formed) still count.
      const double fluid = (n == dry ? 40.0 : B.PV(n)) * (0.3 * 62.0 + 0.7 * 45.0);
      EXPECT_NEAR(M.EWEIGHT(1, j, k), M.SOLIDWT(1, j, k) + fluid, 1e-9);
    }
  M.PEFORCE.fill(0.0);
  PE_GRAVITY_LOAD();
  // Node (1, 1, 2) is a corner of cells (1,1,1), (1,1,2), (1,2,1) and (1,2,2, dry).
  const double expect = 0.125 * (M.EWEIGHT(1, 1, 1) + M.EWEIGHT(1, 1, 2) + M.EWEIGHT(1, 2, 1));
  EXPECT_NEAR(M.PEFORCE(node_number(1, 2, 2), 3), expect, 1e-9);
  EXPECT_EQ(M.PEFORCE(node_number(2, 3, 3), 3), 0.0) << "a corner of the dry cell only";
  EXPECT_NEAR(M.PEFORCE(node_number(2, 1, 1), 3), 0.125 * M.EWEIGHT(1, 1, 1), 1e-9);
  for (int n = 1; n <= nnod(); ++n) EXPECT_EQ(M.PEFORCE(n, 1) + M.PEFORCE(n, 2), 0.0);
}

}  // namespace
}  // namespace mrx
