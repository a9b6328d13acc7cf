// PRES_SOLVE_CART: the layouts of the direct methods for every Cartesian grid type, the single block,
// the codes that solve nothing, the return to the cell order of grid type 50 and the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "solvers/solvers.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

// Feeds PRES_SOLVE_CART small hand-filled systems and checks what it leaves in the global PRES,
// DPRES and RELRES, or in the echo file when it stops. Each case calls grid() first, because that
// sizes the arrays and sets the neighbours, method code and bandwidth; only then can PCOEF, PRHS
// and old pressures be written. These groups are shared by the whole program, so TearDown ends
// each test with fresh_process.
struct PresSolveCart : ::testing::Test {
  test::TempDir dir;
  // Must stay below dir: members are initialised in declaration order and this one reads dir.path.
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  void grid(int igeom, int nx, int ny, int nz, int ipress) {
    test::allocate_run({.NXM = 4, .NYM = 4, .NZM = 3, .MAXNZM = 25});
    test::set_grid(igeom, nx, ny, nz);
    NEIGHBOURS_CART();
    SOLVER.IPRESS = ipress;
    // Twice the farthest column offset plus the diagonal. Rows run J fastest, then K, then I, so 3
    // x 2 x 3 blocks of type 31 reach NY NZ = 6 columns away and give 13.
    SOLVER.IBW = 2 * (igeom == 23 ? nz : igeom == 31 ? ny * nz : igeom >= 20 ? ny : 1) + 1;
  }
};

TEST_F(PresSolveCart, DirectMethodsSolveTheSevenDiagonalSystemOfEveryGridType) {
  struct Case {
    int igeom, nx, ny, nz, ipress;
  };
  const Case CASES[] = {{11, 1, 4, 1, 1}, {12, 4, 1, 1, 1}, {13, 1, 1, 3, 1}, {21, 3, 4, 1, 2},
                        {22, 1, 4, 3, 2}, {23, 4, 1, 3, 2}, {31, 3, 2, 3, 2}, {31, 2, 4, 3, 2}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.igeom) + ", IPRESS " + std::to_string(c.ipress));
    grid(c.igeom, c.nx, c.ny, c.nz, c.ipress);
    const auto& G = GRID;
    const int NB = G.NB;
    // Column j of row i multiplies the pressure of block i + offset(j); INBR gives the neighbour.
    const int offset[8] = {0, -G.NYNZ, -G.NY, -1, 0, 1, G.NY, G.NYNZ};
    const int inbr_of[8] = {0, 5, 3, 1, 0, 2, 4, 6};
    std::vector<std::vector<double>> A(NB + 1, std::vector<double>(8, 0.0));
    for (int i = 1; i <= NB; ++i) {
      double off = 0.0;
      for (int j = 1; j <= 7; ++j) {
        // A missing neighbour keeps its 0.0, which the residual loop later uses to avoid reading a
        // pressure outside 1..NB.
        if (j == 4 || G.INBR(i, inbr_of[j]) == 0) continue;
        // Row 1, column 5 gives -(0.5 + 0.1 * (8 % 7)) = -0.6, its mirror in row 2, column 3 gives
        // -0.7.
        A[i][j] = -(0.5 + 0.1 * ((3 * i + j) % 7));  // not symmetric
        off -= A[i][j];
      }
      // Exceeds the sum of the off-diagonal magnitudes by more than 1, so the matrix is strictly
      // dominant and cannot be singular.
      A[i][4] = off + 1.0 + 0.01 * i;
      for (int j = 1; j <= 25; ++j) SOLVER.PCOEF(i, j) = j <= 7 ? A[i][j] : 1e30;  // stale columns
      SOLVER.PRHS(i) = 100.0 * std::sin(double(i));
      BLOCKSTATE.PRES(i) = 3000.0 + i;
    }
    // A nonzero start shows that the direct solve itself sets RELRES to 0.
    SOLVER.RELRES = 5.0;
    PRES_SOLVE_CART();
    EXPECT_EQ(SOLVER.RELRES, 0.0);
    const auto& P = BLOCKSTATE.PRES;
    for (int i = 1; i <= NB; ++i) {
      // The residual uses the test's own copy A, so it holds even if the solve overwrites PCOEF.
      double r = -SOLVER.PRHS(i);
      for (int j = 1; j <= 7; ++j)
        if (A[i][j] != 0.0) r += A[i][j] * P(i + offset[j]);
      EXPECT_NEAR(r, 0.0, 1e-11) << "row " << i;
      EXPECT_EQ(BLOCKSTATE.DPRES(i), P(i) - (3000.0 + i)) << "row " << i;
    }
  }
}

TEST_F(PresSolveCart, SingleBlockAndCodesThatSolveNothing) {
  struct Case {
    const char* name;
    int igeom, nx, ipress;
    double p1, p2;  // the pressures after the call
  };
  // Where a division happens, 1 / 4 = 0.25 replaces 1000; with two blocks and code 7 the old
  // pressures stay and DPRES is 0.
  const Case CASES[] = {
      {"one block, tridiagonal", 11, 1, 1, 0.25, 0.0},
      {"one block, no method: the division alone", 21, 1, 0, 0.25, 0.0},
      {"two blocks, no method", 12, 2, 7, 1000.0, 2000.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(c.igeom, c.nx, 1, 1, c.ipress);
    for (int i = 1; i <= c.nx; ++i) {
      SOLVER.PCOEF(i, 4) = 4.0;
      SOLVER.PRHS(i) = 1.0;
      BLOCKSTATE.PRES(i) = 1000.0 * i;
    }
    PRES_SOLVE_CART();
    EXPECT_EQ(BLOCKSTATE.PRES(1), c.p1);
    EXPECT_EQ(BLOCKSTATE.DPRES(1), c.p1 - 1000.0);
    if (c.nx == 2) {
      EXPECT_EQ(BLOCKSTATE.PRES(2), c.p2);
      EXPECT_EQ(BLOCKSTATE.DPRES(2), 0.0);
    }
  }
}

TEST_F(PresSolveCart, CornerPointPressuresReturnToTheCellOrder) {
  // NX = 2, NY = 3, NZ = 2: row J + (K-1) NY + (I-1) NY NZ holds cell I + (J-1) NX + (K-1) NX NY.
  grid(50, 2, 3, 2, 1);
  // Set by hand as NX NY = 2 * 3, since this test runs no mesh reader.
  CPGRID.NXYCP = 6;
  for (int row = 1; row <= 12; ++row) {
    SOLVER.PCOEF(row, 2) = 1.0;  // a diagonal system in the tridiagonal columns: P = PRHS
    SOLVER.PRHS(row) = 100.0 * row;
    BLOCKSTATE.PRES(row) = 10.0 * row;
  }
  PRES_SOLVE_CART();
  for (int I = 1; I <= 2; ++I)
    for (int J = 1; J <= 3; ++J)
      for (int K = 1; K <= 2; ++K) {
        const int cell = I + (J - 1) * 2 + (K - 1) * 6, row = J + (K - 1) * 3 + (I - 1) * 6;
        EXPECT_EQ(BLOCKSTATE.PRES(cell), 100.0 * row) << "cell " << cell;
        // Old pressures are taken by row too: cell 2 gets 700 - 70 = 630, not 700 - 20.
        EXPECT_EQ(BLOCKSTATE.DPRES(cell), 90.0 * row) << "cell " << cell;
      }
  EXPECT_EQ(BLOCKSTATE.PRES(2), 700.0);  // cell (2,1,1) from row 7
}

TEST_F(PresSolveCart, SingularBlockAndNonFinitePressureStop) {
  struct Case {
    const char* name;
    int nx;
    double diag, rhs;
    std::vector<std::string> echo;
  };
  const std::string head = " ***** ERROR *****";
  const std::string columns = "      CELL (I, J, K)       STEP    TIME(DAYS)         VALUE";
  const Case CASES[] = {
      {"a single block without a coefficient",
       1,
       0.0,
       1.0,
       {head, " PROGRAM STOPPED IN SUBROUTINE PRES_SOLVE_CART DUE TO", " A ZERO OR NON-FINITE PIVOT", columns,
        " (    1,    1,    1)          3  0.150000E+01  0.000000E+00"}},
      {"an infinite right-hand side",
       1,
       2.0,
       std::numeric_limits<double>::infinity(),
       {head, " PROGRAM STOPPED IN SUBROUTINE PRES_SOLVE_CART DUE TO", " A NON-FINITE PRESSURE", columns,
        " (    1,    1,    1)          3  0.150000E+01      Infinity"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(12, c.nx, 1, 1, 1);
    // The expected echo shows step 3, one more than NSTEP.
    RUNCONTROL.NSTEP = 2;
    RUNCONTROL.TIME = 1.5;
    for (int i = 1; i <= c.nx; ++i) {
      SOLVER.PCOEF(i, 4) = c.diag;
      SOLVER.PRHS(i) = i == 1 ? c.rhs : 1.0;
    }
    open_unit(2, "TEST.ECH");
    set_stop_echo_unit(2);
    EXPECT_NE(run_with_stop_handler([] { PRES_SOLVE_CART(); }), 0);
    // Compares the whole file, so nothing from the previous case may remain in it.
    EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), c.echo);
  }
}

}  // namespace
}  // namespace mrx
