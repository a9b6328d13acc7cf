// PRES_EQ_CP50: the assembled rows on the sheared lattice against a steady linear field, the
// accumulation, identity and well rows of a pinched column, the renumbering for the Cartesian
// solvers, and the rows of a rectangular lattice against the Cartesian assembly of the same blocks.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "pressure/pressure.hpp"
#include "support/cp_mesh.hpp"
#include "support/run_limits.hpp"
#include "transport/transport.hpp"

namespace mrx {
namespace {

struct CpPresEq : test::DeckTest {};

/// The cell that column c (1 z-, 2 y-, 3 x-, 4 itself, 5 x+, 6 y+, 7 z+) of row r couples to.
int column_cell(int r, int c) {
  constexpr int INBR_COLUMN[8] = {0, 3, 1, 5, 0, 6, 2, 4};
  return c == 4 ? r : GRID.INBR(r, INBR_COLUMN[c]);
}

/// x of A x = b by Gaussian elimination with partial pivoting.
std::vector<double> solve(std::vector<std::vector<double>> A, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t piv = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::abs(A[r][c]) > std::abs(A[piv][c])) piv = r;
    std::swap(A[c], A[piv]);
    std::swap(b[c], b[piv]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = A[r][c] / A[c][c];
      for (std::size_t k = c; k < n; ++k) A[r][k] -= f * A[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t r = n; r-- > 0;) {
    double s = b[r];
    for (std::size_t k = r + 1; k < n; ++k) s -= A[r][k] * x[k];
    x[r] = s / A[r][r];
  }
  return x;
}

// Incompressible flow of both phases through sheared cells with a full tensor: a linear pressure
// field is steady. Every row's face coefficients sum to zero, every interior row holds at the field,
// and with the boundary rows held at the field the solve of the assembled system returns it.
TEST_F(CpPresEq, LinearFieldIsSteadyThroughShearedCells) {
  const int N = 4;
  test::sheared_flow_state(N);
  auto& B = BLOCKSTATE;
  SOLVER.IPRESS = 1;
  const CpVec g{0.3, -0.2, 0.5};
  std::vector<double> field;
  cp_for_cells([&](int i, int j, int k, int n) {
    B.PRES(n) = 1000.0 + dot(g, cp_cell_centre(i, j, k));
    field.push_back(B.PRES(n));
    GRID.CF(n) = 0.0, B.DVTDP(n) = 0.0, B.VT(n) = B.PV(n) = 500.0;
  });
  POT_DIFF_G50X();
  UPSTREAM_G50();
  PRES_EQ_CP50();
  const int NB = N * N * N;
  std::vector<std::vector<double>> A(NB, std::vector<double>(NB, 0.0));
  std::vector<double> b(NB);
  double scale = 0.0;
  cp_for_cells([&](int i, int j, int k, int r) {
    double row_sum = 0.0, residual = -SOLVER.PRHS(r);
    for (int c = 1; c <= 7; ++c) {
      row_sum += SOLVER.PCOEF(r, c);
      scale = std::max(scale, std::abs(SOLVER.PCOEF(r, c)));
      if (const int m = column_cell(r, c); m > 0) {
        A[r - 1][m - 1] = SOLVER.PCOEF(r, c);
        residual += SOLVER.PCOEF(r, c) * field[m - 1];
      } else {
        EXPECT_EQ(SOLVER.PCOEF(r, c), 0.0);
      }
    }
    EXPECT_NEAR(row_sum, 0.0, 1e-12 * std::abs(SOLVER.PCOEF(r, 4)));
    b[r - 1] = SOLVER.PRHS(r);
    const bool interior = i > 1 && i < N && j > 1 && j < N && k > 1 && k < N;
    if (interior) {
      EXPECT_NEAR(residual, 0.0, 1e-10 * SOLVER.PCOEF(r, 4) * 1000.0) << r;
    } else {
      A[r - 1].assign(NB, 0.0);
      A[r - 1][r - 1] = 1.0;
      b[r - 1] = field[r - 1];
    }
  });
  EXPECT_GT(scale, 1.0);
  const std::vector<double> P = solve(A, b);
  for (int n = 0; n < NB; ++n) EXPECT_NEAR(P[n], field[n], 1e-10 * field[n]) << n;
}

// One phase in a column whose middle layer is pinched out: the accumulation and right-hand side per
// day, the pinched cell's identity row, and a rate well's volume rate in its row without DT.
TEST_F(CpPresEq, AccumulationIdentityAndWellRows) {
  const double tops[4] = {0, 3, 3, 8};
  auto column = [&](int I, int J, int K) { return CpVec{10.0 * (I - 1), 7.0 * (J - 1), tops[K - 1]}; };
  test::start_cp(test::mesh_layout1(1, 1, 3, column), 3, 3, 3);
  auto& B = BLOCKSTATE;
  auto& G = GRID;
  G.NB = 3;
  COMPONENTS.NP = 1, COMPONENTS.NC = 1, COMPONENTS.NC1 = 2;
  RUNCONTROL.DT = 2.0;
  SOLVER.IPRESS = 1;
  for (int n = 1; n <= 3; ++n) {
    G.PERMX(n) = G.PERMY(n) = G.PERMZ(n) = 50.0;
    G.VB(n) = CPGRID.CPVOL(n) != 0.0 ? 1.0 / CPGRID.CPVOL(n) : 0.1;
    G.POR(n) = 0.25, G.CF(n) = 4e-6;
    B.PRES(n) = 2500.0 + n;
    B.DVTDP(n) = -0.03, B.VT(n) = 40.0 + n, B.PV(n) = 41.0;
    B.VBAR(n, 1) = 2.0, B.VBAR(n, 2) = 0.3;
    B.DENM(n, 1) = 3.0, B.FACEVZ(n, 1) = 1.0;
  }
  TRANS_CP();
  POT_DIFF_G50X();
  UPSTREAM_G50();
  WELLS.NW = 1;
  WELLS.IWTYPE(1) = 1, WELLS.IDIR(1) = 3, WELLS.LX(1) = 1, WELLS.LY(1) = 1, WELLS.LZFIRST(1) = 3,
  WELLS.LZLAST(1) = 3;
  WELLS.IWCBLK(3, 1) = 3;
  WELLS.WCOMPF(1, 3, 1) = 0.0, WELLS.WCOMPF(1, 3, 2) = 10.0;
  PRES_EQ_CP50();
  // Cell 1: 10 x 7 x 3 ft, accumulation (4e-6 * 210 * 0.25 + 0.03) / 2; cell 3 is 5 ft thick.
  const double acc1 = 4e-6 * 210.0 * 0.25 + 0.03, acc3 = 4e-6 * 350.0 * 0.25 + 0.03;
  const double face = 0.3 * GRID.TZ(1) * 3.0;  // VBAR of water, T, upstream molar density
  EXPECT_NEAR(SOLVER.PCOEF(1, 4), acc1 / 2.0 + face, 1e-12);
  EXPECT_NEAR(SOLVER.PCOEF(1, 7), -face, 1e-12);
  EXPECT_NEAR(SOLVER.PCOEF(3, 1), -face, 1e-12);
  EXPECT_NEAR(SOLVER.PRHS(1), (41.0 - 41.0 + acc1 * 2501.0) / 2.0, 1e-9);
  EXPECT_NEAR(SOLVER.PRHS(3), (43.0 - 41.0 + acc3 * 2503.0) / 2.0 + 0.3 * 10.0, 1e-9);
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(SOLVER.PCOEF(2, c), c == 4 ? 1.0 : 0.0) << c;
  EXPECT_EQ(SOLVER.PRHS(2), 2502.0);
}

// IPRESS 3: the system in the Cartesian block order (y fastest, then z, then x), each row's
// coefficients in the Cartesian columns x-, z-, y-, centre, y+, z+, x+.
TEST_F(CpPresEq, RenumberedForTheCartesianSolvers) {
  const double xs[3] = {0, 10, 22}, ys[4] = {0, 7, 15, 18}, zs[3] = {0, 3, 7};
  auto lattice = [&](int I, int J, int K) { return CpVec{xs[I - 1], ys[J - 1], 1000.0 + zs[K - 1]}; };
  test::start_cp(test::mesh_layout1(2, 3, 2, lattice), 3, 3, 3);
  auto& B = BLOCKSTATE;
  auto& G = GRID;
  G.NB = 12;
  COMPONENTS.NP = 1, COMPONENTS.NC = 1, COMPONENTS.NC1 = 2;
  RUNCONTROL.DT = 1.0;
  WELLS.NW = 0;
  for (int n = 1; n <= 12; ++n) {
    G.PERMX(n) = 100.0 + n, G.PERMY(n) = 30.0 + 2 * n, G.PERMZ(n) = 5.0 + n;
    G.VB(n) = 1.0 / CPGRID.CPVOL(n), G.POR(n) = 0.2, G.CF(n) = 1e-6;
    B.PRES(n) = 3000.0 + 7.0 * n, B.DVTDP(n) = -0.01 * n, B.VT(n) = 10.0, B.PV(n) = 10.0 + 0.1 * n;
    B.VBAR(n, 2) = 0.3, B.DENM(n, 1) = 3.0;
    B.FACEVX(n, 1) = B.FACEVY(n, 1) = B.FACEVZ(n, 1) = 1.0;
  }
  TRANS_CP();
  POT_DIFF_G50X();
  UPSTREAM_G50();
  SOLVER.IPRESS = 1;
  PRES_EQ_CP50();
  std::vector<std::vector<double>> cp(13, std::vector<double>(8));
  std::vector<double> rhs(13), pres(13);
  for (int s = 1; s <= 12; ++s) {
    for (int c = 1; c <= 7; ++c) cp[s][c] = SOLVER.PCOEF(s, c);
    rhs[s] = SOLVER.PRHS(s), pres[s] = B.PRES(s);
  }
  SOLVER.IPRESS = 3;
  PRES_EQ_CP50();
  // Cartesian column, and the INBR column of the same neighbour.
  const int toward[8] = {0, 5, 3, 1, 0, 2, 4, 6};
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) {
        const int s = i + 2 * (j - 1) + 6 * (k - 1), d = j + 3 * (k - 1) + 6 * (i - 1);
        EXPECT_EQ(B.PRES(d), pres[s]);
        EXPECT_EQ(SOLVER.PRHS(d), rhs[s]);
        EXPECT_EQ(SOLVER.PCOEF(d, 4), cp[s][4]);
        for (int c : {1, 2, 3, 5, 6, 7}) {
          const int nbr = G.INBR(s, toward[c]);
          double expect = 0.0;
          for (int cc = 1; cc <= 7; ++cc)
            if (cc != 4 && nbr > 0 && column_cell(s, cc) == nbr) expect = cp[s][cc];
          EXPECT_EQ(SOLVER.PCOEF(d, c), expect) << s << ' ' << c;
          if (nbr > 0) {
            EXPECT_NE(expect, 0.0);
          }
        }
      }
}

}  // namespace
}  // namespace mrx

namespace mrx {
namespace {

// One state of a 2 x 3 x 2 box of 10 x 7 x 4 ft cells, by cell position: every cell holds every phase,
// the pore volumes are equal, and pressures, densities, capillary pressures, mobilities, compositions
// and permeabilities differ from cell to cell.
struct BoxState {
  static constexpr int NX = 2, NY = 3, NZ = 2, NP = 3;
  static double v(int i, int j, int k, int s) { return 0.1 + 0.01 * ((7 * i + 3 * j + 5 * k + 11 * s) % 13); }
  /// The state of the cell at (i, j, k), block n of its grid.
  static void set(int i, int j, int k, int n) {
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    G.PERMX(n) = 100.0 + 30.0 * v(i, j, k, 1), G.PERMY(n) = 40.0 + 20.0 * v(i, j, k, 2);
    G.PERMZ(n) = 5.0 + 10.0 * v(i, j, k, 3);
    G.POR(n) = 0.2, G.CF(n) = 1e-6 * v(i, j, k, 4);
    B.PRES(n) = 3000.0 + 40.0 * v(i, j, k, 5);
    B.PV(n) = 50.0, B.VT(n) = 50.0 + v(i, j, k, 6), B.DVTDP(n) = -1e-3 * v(i, j, k, 7);
    for (int c = 1; c <= 3; ++c) B.VBAR(n, c) = 0.5 + v(i, j, k, 8 + c);
    for (int p = 1; p <= NP; ++p) {
      B.SAT(n, p) = 1.0 / 3.0;
      B.IPHASE(n, p) = 1;
      B.RELPRM(n, p) = v(i, j, k, 12 + p);
      B.VISCPH(n, p) = 0.3 + v(i, j, k, 16 + p);
      B.DENM(n, p) = 1.0 + 2.0 * v(i, j, k, 20 + p);
      B.DENMAS(n, p) = 20.0 + 200.0 * v(i, j, k, 24 + p);
      B.PCAP(n, p) = p == 2 ? 0.0 : 5.0 * v(i, j, k, 28 + p);
      B.XPH(n, p, 1) = v(i, j, k, 32 + p), B.XPH(n, p, 2) = 1.0 - B.XPH(n, p, 1);
    }
  }
};

struct CpPresEqCart : test::DeckTest {};

// The box as corner-point cells and as Cartesian blocks: the corner-point rows (per day) times DT are
// the Cartesian rows (over the step), each in its own block order and columns.
TEST_F(CpPresEqCart, RectangularLatticeGivesTheCartesianRowsTimesDT) {
  using S = BoxState;
  const double DT = 2.5;
  auto init_counts = [&] {
    COMPONENTS.NP = S::NP, COMPONENTS.NC = 2, COMPONENTS.NC1 = 3;
    RUNCONTROL.DT = DT;
    WELLS.NW = 0;
  };
  // Corner point: rows in x-fastest order, columns z-, y-, x-, centre, x+, y+, z+.
  test::start_cp(test::mesh_layout1(S::NX, S::NY, S::NZ, test::box_lattice(10, 7, 4, 0, 0, 6000)), 3, 3, 3);
  GRID.NB = 12;
  init_counts();
  cp_for_cells([&](int i, int j, int k, int n) {
    S::set(i, j, k, n);
    GRID.VB(n) = 1.0 / CPGRID.CPVOL(n);
  });
  TRANS_CP();
  POT_DIFF_G50X();
  UPSTREAM_G50();
  FACE_UPSTREAM_CART();
  FACE_MOB_CART();
  SOLVER.IPRESS = 1;
  PRES_EQ_CP50();
  std::vector<std::array<double, 8>> cp(13);
  cp_for_cells([&](int, int, int, int n) {
    for (int c = 1; c <= 7; ++c) cp[n][c] = SOLVER.PCOEF(n, c);
    cp[n][0] = SOLVER.PRHS(n);
  });

  // Cartesian: rows y fastest, then z, then x; columns x-, z-, y-, centre, y+, z+, x+.
  test::fresh_process();
  test::allocate_run({.NXM = 2, .NYM = 3, .NZM = 2, .NPM = 3, .NCM = 2, .MAXNZM = 7});
  test::set_grid(31, S::NX, S::NY, S::NZ);
  init_counts();
  RUNCONTROL.ISTART = 1;
  for (int i = 1; i <= S::NX; ++i)
    for (int j = 1; j <= S::NY; ++j)
      for (int k = 1; k <= S::NZ; ++k) {
        const int n = GRID.IBLK(i, j, k);
        GRID.DXB(n) = 10.0, GRID.DYB(n) = 7.0, GRID.DZB(n) = 4.0;
        GRID.DEPTH(n) = 6002.0 + 4.0 * (k - 1);
        S::set(i, j, k, n);
      }
  NEIGHBOURS_CART();
  TRANS_SETUP();
  for (int i = 1; i <= S::NX; ++i)
    for (int j = 1; j <= S::NY; ++j)
      for (int k = 1; k <= S::NZ; ++k)
        S::set(i, j, k, GRID.IBLK(i, j, k));  // the set-up's pore volumes undone
  DPOT_CART();
  POT_DIFF_CART();
  UPSTREAM_CLEAR();
  FACE_UPSTREAM_CART();
  FACE_MOB_CART();
  FLUX_COEF_CART();
  SOLVER.IPRESS = 2;
  PRES_EQ_CART();

  // Cartesian column of each corner-point column.
  constexpr int COLUMN[8] = {0, 2, 3, 1, 4, 7, 5, 6};
  double scale = 0.0;
  for (int i = 1; i <= S::NX; ++i)
    for (int j = 1; j <= S::NY; ++j)
      for (int k = 1; k <= S::NZ; ++k) {
        SCOPED_TRACE("cell " + std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k));
        const int s = i + S::NX * (j - 1) + S::NX * S::NY * (k - 1), d = GRID.IBLK(i, j, k);
        for (int c = 1; c <= 7; ++c) {
          const double cart = SOLVER.PCOEF(d, COLUMN[c]);
          scale = std::max(scale, std::abs(cart));
          EXPECT_NEAR(cp[s][c] * DT, cart, 1e-12 * std::abs(SOLVER.PCOEF(d, 4))) << "column " << c;
        }
        // The right-hand side sums terms of the size of the row's coefficients times the pressures,
        // and may cancel to far less: its round-off is relative to those terms.
        EXPECT_NEAR(cp[s][0] * DT, SOLVER.PRHS(d), 1e-13 * std::abs(SOLVER.PCOEF(d, 4)) * BLOCKSTATE.PRES(d))
            << "right-hand side";
      }
  EXPECT_GT(scale, 1.0);
}

}  // namespace
}  // namespace mrx
