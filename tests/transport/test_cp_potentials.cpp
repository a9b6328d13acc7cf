// The corner-point face driving forces, upstream cells and component balance, on the sheared lattice
// with a full tensor (tests/support/cp_mesh.hpp) and on small columns.
#include <cmath>

#include "core/sp.hpp"
#include "support/cp_mesh.hpp"
#include "transport/transport.hpp"

namespace mrx {
namespace {

constexpr double HALF_HEAD = 0.0034722222480922937;  // 1/288 in single precision

struct CpPotentials : test::DeckTest {};

/// The area vector of the face of direction d toward the plus cell on the sheared lattice.
CpVec area(int d) {
  return cross(test::SHEAR[(d + 1) % 3], test::SHEAR[(d + 2) % 3]);
}

// A linear potential Phi = 1000 + g . x through a full tensor on sheared cells, with gravity balanced
// into the pressure (PRES = Phi + depth rho): every face of every direction, boundary cells with
// one-sided transverse differences included, gets the driving force -(c/2) A . K g, c = 0.012656, A
// the face's area vector toward the plus cell. POT_DIFF_G50 at unchanged pressures gives it again.
TEST_F(CpPotentials, LinearPotentialGivesTheTensorFlux) {
  test::sheared_flow_state();
  auto& B = BLOCKSTATE;
  const CpVec g{0.3, -0.2, 0.5};
  const double rho_m = 45.0;
  cp_for_cells([&](int i, int j, int k, int n) {
    const CpVec x = cp_cell_centre(i, j, k);
    B.DENMAS(n, 1) = B.DENMAS(n, 2) = rho_m;
    B.PRES(n) = 1000.0 + dot(g, x) + CPGRID.CPDEPTH(n) * 2.0 * rho_m * HALF_HEAD;
  });
  POT_DIFF_G50X();
  const Array<double, 2>* force[3] = {&B.DPHIX, &B.DPHIY, &B.DPHIZ};
  for (CpAxis axis : CP_AXES) {
    const int d = int(axis);
    const double expect = -0.5 * sp(0.012656) * test::tensor_dot(area(d), g);
    cp_for_face_cells(axis, [&](int, int, int, int n) {
      for (int p = 1; p <= 2; ++p)
        EXPECT_NEAR((*force[d])(n, p), expect, 1e-9 * std::abs(expect)) << d << ' ' << n;
    });
  }
  std::vector<double> before[3];
  for (int d = 0; d < 3; ++d)
    for (int n = 1; n <= 27; ++n) before[d].push_back((*force[d])(n, 1));
  POT_DIFF_G50();
  for (CpAxis axis : CP_AXES)
    cp_for_face_cells(axis, [&](int, int, int, int n) {
      const double b = before[axis][std::size_t(n - 1)];
      EXPECT_NEAR((*force[axis])(n, 1), b, 1e-12 * std::abs(b));
    });
}

// A column whose layers are 2 and 6 ft thick, in hydrostatic balance between cell centres: no driving
// force. With equal pressures the phase flows down: the force is TZ rho (depth(m) - depth(n)) > 0 and
// the upper cell is upstream; with no density it is 0 and the lower cell is upstream.
TEST_F(CpPotentials, GravityAndUpstreamCells) {
  const double tops[4] = {0, 2, 8, 11};
  auto column = [&](int I, int J, int K) { return CpVec{10.0 * (I - 1), 7.0 * (J - 1), 6000 + tops[K - 1]}; };
  test::start_cp(test::mesh_layout1(1, 1, 3, column), 3, 3, 3);
  auto& B = BLOCKSTATE;
  GRID.NB = 3;
  COMPONENTS.NP = 1;
  for (int n = 1; n <= 3; ++n) GRID.PERMX(n) = GRID.PERMY(n) = GRID.PERMZ(n) = 100.0;
  TRANS_CP();
  const double rho = 62.4 * 2 * HALF_HEAD;
  for (int n = 1; n <= 3; ++n) {
    B.DENMAS(n, 1) = 62.4;
    B.PRES(n) = 3000.0 + CPGRID.CPDEPTH(n) * rho;
  }
  POT_DIFF_G50X();
  EXPECT_NEAR(B.DPHIZ(1, 1), 0.0, 1e-9);
  EXPECT_NEAR(B.DPHIZ(2, 1), 0.0, 1e-9);
  for (int n = 1; n <= 3; ++n) B.PRES(n) = 3000.0;
  POT_DIFF_G50X();
  UPSTREAM_G50();
  // Cell centres at 6001, 6005 and 6009.5 ft.
  EXPECT_NEAR(B.DPHIZ(1, 1), GRID.TZ(1) * rho * 4.0, 1e-9);
  EXPECT_NEAR(B.DPHIZ(2, 1), GRID.TZ(2) * rho * 4.5, 1e-9);
  EXPECT_EQ(B.IUPW(1, 1, 2), 1);
  EXPECT_EQ(B.IUPW(2, 1, 2), 2);
  EXPECT_EQ(B.IUPW(1, 1, 3), 0);  // no x faces
  for (int n = 1; n <= 3; ++n) B.DENMAS(n, 1) = 0.0;
  POT_DIFF_G50X();
  UPSTREAM_G50();
  EXPECT_EQ(B.DPHIZ(1, 1), 0.0);
  EXPECT_EQ(B.IUPW(1, 1, 2), 2);
  EXPECT_EQ(B.IUPW(2, 1, 2), 3);
}

// Every face adds to one cell what it takes from the other: summed over the cells, the change of
// every component is the sum of the completion rates. One face by hand: water leaving cell 1 along
// x at mobility 2, force 3 and upstream density 0.5 gives DTNK(1, NC+1) a share of -3.
TEST_F(CpPotentials, ComponentBalanceSumsToTheWells) {
  test::sheared_flow_state();
  auto& B = BLOCKSTATE;
  cp_for_cells([&](int i, int j, int k, int n) {
    B.PRES(n) = 2000.0 + 3.0 * i * i - 2.0 * j * k + 0.5 * k;
    B.DENM(n, 1) = 0.5 + 0.01 * n;
    B.DENM(n, 2) = 0.2 + 0.003 * n;
    B.DENMAS(n, 1) = 60.0, B.DENMAS(n, 2) = 40.0 + n;
  });
  POT_DIFF_G50X();
  UPSTREAM_G50();
  POT_DIFF_G50();
  WELLS.NW = 1;
  WELLS.LZFIRST(1) = 2, WELLS.LZLAST(1) = 3;
  WELLS.IWCBLK(2, 1) = 5, WELLS.IWCBLK(3, 1) = 14;
  const double rate[3] = {-1.5, -0.25, -4.0};
  for (int k = 1; k <= 3; ++k) WELLS.WCOMPF(1, 2, k) = rate[k - 1], WELLS.WCOMPF(1, 3, k) = 2.0 * rate[k - 1];
  COMP_FLUX_G50();
  for (int k = 1; k <= 3; ++k) {
    double sum = 0.0, scale = 0.0;
    for (int n = 1; n <= 27; ++n) sum += B.DTNK(n, k), scale += std::abs(B.DTNK(n, k));
    EXPECT_NEAR(sum, 3.0 * rate[k - 1], 1e-12 * scale) << k;
    EXPECT_GT(scale, 1.0);
  }

  restart();
  test::start_cp(test::mesh_layout1(2, 1, 1, test::box_lattice(10, 7, 3)), 2, 2, 2);
  GRID.NB = 2;
  COMPONENTS.NP = 1, COMPONENTS.NC = 2, COMPONENTS.NC1 = 3;
  WELLS.NW = 0;
  B.FACEVX(1, 1) = 2.0;
  B.DPHIX(1, 1) = 3.0;
  B.IUPW(1, 1, 3) = 1;
  B.DENM(1, 1) = 0.5;
  B.DENM(2, 1) = 7.0;
  COMP_FLUX_G50();
  EXPECT_EQ(B.DTNK(1, 3), -3.0);
  EXPECT_EQ(B.DTNK(2, 3), 3.0);
  EXPECT_EQ(B.DTNK(1, 1), 0.0);
}

// Two cells along x at rest (no driving force) when the upstream cells are chosen: the tie names the
// plus cell. The solve then drives both phases from cell 1 into cell 2 (force 3, mobility 2): the
// moles leave cell 1 with cell 1's density and composition, not cell 2's (density 7 would take 42
// lb-mole/day of water from a cell the face moves 3 of; cell 2's oil has the other composition).
// A phase cell 1 does not hold moves nothing.
TEST_F(CpPotentials, FacesAtRestCarryTheCellTheFlowLeaves) {
  for (bool oil_in_cell_1 : {true, false}) {
    SCOPED_TRACE(oil_in_cell_1 ? "both phases in cell 1" : "no oil in cell 1");
    restart();
    test::start_cp(test::mesh_layout1(2, 1, 1, test::box_lattice(10, 7, 3)), 2, 2, 2);
    auto& B = BLOCKSTATE;
    GRID.NB = 2;
    COMPONENTS.NP = 2, COMPONENTS.NC = 2, COMPONENTS.NC1 = 3;
    WELLS.NW = 0;
    const double DEN[2][2] = {{0.5, 0.2}, {7.0, 0.9}}, X1[2] = {0.25, 0.75};
    for (int n = 1; n <= 2; ++n) {
      for (int p = 1; p <= 2; ++p) {
        B.DENM(n, p) = DEN[n - 1][p - 1];
        B.IPHASE(n, p) = !(n == 1 && p == 2 && !oil_in_cell_1);
        B.DPHIX(n, p) = 0.0;
      }
      B.XPH(n, 2, 1) = X1[n - 1];
      B.XPH(n, 2, 2) = 1.0 - X1[n - 1];
    }
    UPSTREAM_G50();
    for (int p = 1; p <= 2; ++p) {
      ASSERT_EQ(B.IUPW(1, p, 3), 2);
      B.FACEVX(1, p) = 2.0;
      B.DPHIX(1, p) = 3.0;
      for (int k = 1; k <= 2; ++k) B.XUPX(1, p, k) = B.XPH(2, p, k);  // the first-order face value
    }
    COMP_FLUX_G50();
    EXPECT_DOUBLE_EQ(B.DTNK(1, 3), -3.0);
    EXPECT_DOUBLE_EQ(B.DTNK(2, 3), 3.0);
    const double oil = oil_in_cell_1 ? 2.0 * 3.0 * 0.2 : 0.0;
    EXPECT_DOUBLE_EQ(B.DTNK(1, 1), -oil * 0.25);
    EXPECT_DOUBLE_EQ(B.DTNK(1, 2), -oil * 0.75);
    EXPECT_DOUBLE_EQ(B.DTNK(2, 1), oil * 0.25);
    EXPECT_DOUBLE_EQ(B.DTNK(2, 2), oil * 0.75);
  }
}

}  // namespace
}  // namespace mrx
