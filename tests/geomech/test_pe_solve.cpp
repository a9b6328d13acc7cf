// The compressed-row displacement matrix, its rows, and the displacement solve.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geomech/pe_fixture.hpp"
#include "support/allocation_counter.hpp"

namespace mrx {
namespace {

/// Solver settings tight enough that the iterate agrees with a direct solve to about 1e-9.
void tight_solver() {
  auto& M = GEOMECH;
  M.PESOLVER = 1;
  M.PEGMRESMAXIT = 50;
  M.PEGMRESMR = 40;
  M.PEGMRESTOL_ABS = 1e-14;
  M.PEGMRESTOL_REL = 1e-13;
}

/// 2 x 2 x 2 cells of differing sizes and moduli, assembled.
void two_by_two(int skipped = 0) {
  test::brick_lattice(2, 2, 2, {12.0, 30.0}, {20.0, 8.0}, {10.0, 25.0});
  for (int b = 1; b <= GRID.NB; ++b) test::set_material(b, {1.0e5 * b, 4.0e4 * (1 + b % 3), 1.0});
  if (skipped) GEOMECH.EMODUL(skipped) = -1.0;
  PE_STIFFNESS();
}

struct Build : test::DeckTest {};

TEST_F(Build, RowLengthsEntryCountAndColumnOrder) {
  two_by_two();
  pe_build_matrix();
  const auto& M = GEOMECH;
  auto length = [&](int row) { return M.PECSR_ROW(row + 1) - M.PECSR_ROW(row); };
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(length(d), 42) << "node 1";
    EXPECT_EQ(length(3 * 26 + d), 42) << "node 27";
    EXPECT_EQ(length(3 * 13 + d), 81) << "node 14";
  }
  EXPECT_EQ(M.PECSR_ROW(1), 1);
  EXPECT_EQ(M.PECSR_ROW(82) - 1, 4923);
  EXPECT_EQ(M.PECSR_COL(4923 + 1), 0) << "nothing past the last entry";
  // Node 1: its own block, then the higher nodes 1 + NODOFF(s), s = 1..13, that is 14, 13, ..., 2
  // (NY = NZ = 2: offsets 13 down to 1); within each node x, y, z.
  std::vector<int> cols = {1, 2, 3};
  for (int m = 14; m >= 2; --m)
    for (int e = 1; e <= 3; ++e) cols.push_back(3 * (m - 1) + e);
  for (int d = 1; d <= 3; ++d)
    for (int e = 0; e < 42; ++e) EXPECT_EQ(M.PECSR_COL(M.PECSR_ROW(d) + e), cols[e]) << "row " << d;
  // Node 14: the lower nodes 1..13 ascending, itself, then the higher ones from 27 down to 15.
  std::vector<int> nodes14;
  for (int m = 1; m <= 14; ++m) nodes14.push_back(m);
  for (int m = 27; m >= 15; --m) nodes14.push_back(m);
  for (int e = 0; e < 81; ++e)
    EXPECT_EQ(M.PECSR_COL(M.PECSR_ROW(3 * 13 + 2) + e), 3 * (nodes14[e / 3] - 1) + e % 3 + 1) << e;
  // Values: row (n, d) holds the dense matrix's entries, each column once here.
  const test::Dense A = test::dense_global_stiffness();
  for (int row = 1; row <= 81; ++row)
    for (int p = M.PECSR_ROW(row); p < M.PECSR_ROW(row + 1); ++p)
      EXPECT_NEAR(M.PECSR_VAL(p), A(row - 1, M.PECSR_COL(p) - 1), 1e-12 * A.largest()) << row << " " << p;

  // GETCOLS gives node 14 the same three rows, one after another.
  int icol[243], ncol[3];
  double val[243];
  GETCOLS(2, 2, 2, icol, val, ncol);
  EXPECT_EQ(ncol[0] + ncol[1] + ncol[2], 243);
  for (int e = 0; e < 243; ++e) {
    EXPECT_EQ(icol[e], M.PECSR_COL(M.PECSR_ROW(3 * 13 + 1) + e));
    EXPECT_EQ(val[e], M.PECSR_VAL(M.PECSR_ROW(3 * 13 + 1) + e));
  }
}

TEST_F(Build, SmallGridKeepsDuplicatedColumnsWithOneNonZeroBlock) {
  // 1 x 1 x 2 cells: NY = 1 makes NODOFF 3 and 4 (7), 6 and 7 (5), 9 and 10 (3), 12 and 13 (1) coincide,
  // so the last node's rows (12 nodes, every slot below it present) name nodes 5, 7, 9 and 11 twice.
  test::brick_lattice(1, 1, 2, {12.0}, {20.0}, {10.0, 25.0});
  for (int b = 1; b <= 2; ++b) test::set_material(b, {1.0e5, 5.0e4, 1.0});
  PE_STIFFNESS();
  pe_build_matrix();
  const auto& M = GEOMECH;
  const int row = 3 * 11 + 1;  // node 12, x
  ASSERT_EQ(M.PECSR_ROW(row + 1) - M.PECSR_ROW(row), 42);
  std::vector<int> seen(37, 0);
  std::vector<double> sum(37, 0.0);
  for (int p = M.PECSR_ROW(row); p < M.PECSR_ROW(row + 1); ++p) {
    ++seen[M.PECSR_COL(p)];
    sum[M.PECSR_COL(p)] += M.PECSR_VAL(p);
  }
  for (int m : {5, 7, 9, 11})
    for (int e = 1; e <= 3; ++e) EXPECT_EQ(seen[3 * (m - 1) + e], 2) << "node " << m;
  // Of the two slots of a duplicated column at most one is non-zero; together they hold the dense entry.
  const test::Dense A = test::dense_global_stiffness();
  for (int col = 1; col <= 36; ++col) EXPECT_NEAR(sum[col], A(row - 1, col - 1), 1e-12 * A.largest()) << col;
  int nonzero_pairs = 0;
  for (auto [s, t] : {std::pair{3, 4}, {6, 7}, {9, 10}, {12, 13}}) {
    bool ns = false, nt = false;
    for (int e = 1; e <= 9; ++e) ns |= M.STIFFO(e, s, 12) != 0.0, nt |= M.STIFFO(e, t, 12) != 0.0;
    EXPECT_FALSE(ns && nt) << "slots " << s << " and " << t;
    nonzero_pairs += ns || nt;
  }
  // Node 12, corner 8 of cell 2, pairs with corners 7, 3 and 4 through slots 13, 10 and 4.
  EXPECT_EQ(nonzero_pairs, 3);
}

struct Solve : test::DeckTest {
  std::mt19937 rng{7};
  std::uniform_real_distribution<double> uni{-1.0, 1.0};

  /// Fixes every degree of freedom of the base nodes k = NZ+1 and x on the face i = 1.
  std::vector<bool> constrain() {
    const int nnod = int(GEOMECH.STIFFD.extent(2));
    std::vector<bool> fixed(3 * nnod, false);
    for (int i = 1; i <= GRID.NX + 1; ++i)
      for (int j = 1; j <= GRID.NY + 1; ++j)
        for (int k = 1; k <= GRID.NZ + 1; ++k) {
          const int n = test::node_number(i, j, k);
          for (int d = 1; d <= 3; ++d)
            if (k == GRID.NZ + 1 || (i == 1 && d == 1))
              fixed[3 * (n - 1) + d - 1] = true, test::prescribe(n, d);
        }
    return fixed;
  }
  /// A random load, zero at the fixed degrees of freedom; returns it as a vector.
  std::vector<double> load(const std::vector<bool>& fixed) {
    const int nnod = int(fixed.size() / 3);
    std::vector<double> f(fixed.size());
    for (int n = 1; n <= nnod; ++n)
      for (int d = 1; d <= 3; ++d) {
        const int r = 3 * (n - 1) + d - 1;
        f[r] = fixed[r] ? 0.0 : 1.0e3 * uni(rng);
        GEOMECH.PEFORCE(n, d) = f[r];
      }
    return f;
  }
  /// The dense matrix with the constraints of `fixed` applied (rows and columns cleared, diagonal kept).
  static test::Dense constrained(const std::vector<bool>& fixed) {
    test::Dense A = test::dense_global_stiffness();
    for (int r = 0; r < A.n; ++r)
      if (fixed[r])
        for (int c = 0; c < A.n; ++c)
          if (c != r) A(r, c) = A(c, r) = 0.0;
    return A;
  }
  static std::vector<double> increment() {
    const int nnod = int(GEOMECH.DDISP.extent(1));
    std::vector<double> x(3 * nnod);
    for (int n = 1; n <= nnod; ++n)
      for (int d = 1; d <= 3; ++d) x[3 * (n - 1) + d - 1] = GEOMECH.DDISP(n, d);
    return x;
  }
};

TEST_F(Solve, AgreesWithADirectSolveAndReusesTheMatrix) {
  two_by_two();
  tight_solver();
  const std::vector<bool> fixed = constrain();
  const test::Dense A = constrained(fixed);
  const std::vector<double> f1 = load(fixed);
  PE_SOLVE(0);
  EXPECT_LT(test::relative_difference(increment(), test::lu_solve(A, f1)), 1e-9);
  for (std::size_t r = 0; r < fixed.size(); ++r)
    if (fixed[r]) {
      EXPECT_EQ(increment()[r], 0.0) << "prescribed " << r;
    }
  EXPECT_EQ(GEOMECH.PEFORCE(2, 1), f1[3]) << "the load is not changed";

  // Mode 1 uses the matrix built by mode 0: a later change of the stiffness is not seen, a new load is,
  // and nothing is obtained from the heap by the solve or by the stored-matrix product.
  for (double& v : GEOMECH.STIFFD) v *= 2.0;
  const std::vector<double> f2 = load(fixed);
  counting = true, allocations = 0;
  PE_SOLVE(1);
  Array<double, 2>& V = GEOMECH.DIRLOAD;
  pe_subtract_product(GEOMECH.DISP, V);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_LT(test::relative_difference(increment(), test::lu_solve(A, f2)), 1e-9);

  // A zero load gives a zero increment, whatever DDISP held.
  GEOMECH.PEFORCE.fill(0.0);
  GEOMECH.DDISP.fill(5.0);
  PE_SOLVE(1);
  for (double x : increment()) EXPECT_EQ(x, 0.0);

  // Mode 2 releases the matrix.
  PE_SOLVE(2);
  EXPECT_FALSE(GEOMECH.PECSR_VAL.allocated());
  EXPECT_FALSE(GEOMECH.PECSR_COL.allocated());
  EXPECT_FALSE(GEOMECH.PECSR_ROW.allocated());
}

TEST_F(Solve, NodeOfNoAssembledCellKeepsAZeroIncrement) {
  // Cell (2, 2, 2), block 8, skipped: node 27 = (3, 3, 3) belongs to no assembled cell. It still has
  // its rows (N stays 81), a load on it is ignored, and the other nodes get the solution among themselves.
  two_by_two(8);
  tight_solver();
  std::vector<bool> fixed = constrain();
  const std::vector<double> f = load(fixed);
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(GEOMECH.STIFFD(d == 1 ? 1 : d == 2 ? 4 : 6, 27), 0.0);
  // Independently: the dense system without the degrees of freedom of node 27 (unit rows there).
  test::Dense A = constrained(fixed);
  std::vector<double> rhs = f;
  for (int r = 78; r < 81; ++r) A(r, r) = 1.0, rhs[r] = 0.0;
  for (int d = 1; d <= 3; ++d) GEOMECH.DDISP(27, d) = 9.0;
  PE_SOLVE(0);
  EXPECT_EQ(GEOMECH.PECSR_ROW(82) - 1, 4923);
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(GEOMECH.DDISP(27, d), 0.0);
  EXPECT_LT(test::relative_difference(increment(), test::lu_solve(A, rhs)), 1e-9);
}

TEST_F(Solve, LoadedColumnOnRollersCompressesUniaxially) {
  // 2 x 2 x 10 cells of 40 x 40 x 15 in; x fixed on the x faces, y on the y faces, everything on the
  // base k = 11; a pressure sigma on the top k = 1 pushes down (+z). Uniaxial strain gives
  // u_z = sigma s / (lambda + 2G) at height s above the base, which the linear elements reproduce.
  const double a = 40.0, hz = 15.0, lambda = 3.0e5, G = 2.0e5, sigma = 1500.0;
  test::brick_lattice(2, 2, 10, {a, a}, {a, a}, std::vector<double>(10, hz));
  for (int b = 1; b <= GRID.NB; ++b) test::set_material(b, {lambda, G, 1.0});
  PE_STIFFNESS();
  tight_solver();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= 11; ++k) {
        const int n = test::node_number(i, j, k);
        if (i == 1 || i == 3) test::prescribe(n, 1);
        if (j == 1 || j == 3) test::prescribe(n, 2);
        if (k == 11)
          for (int d = 1; d <= 3; ++d) test::prescribe(n, d);
      }
  // Top nodes: sigma times the tributary area, a^2/4 at a corner, a^2/2 on an edge, a^2 in the middle.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      GEOMECH.PEFORCE(test::node_number(i, j, 1), 3) = sigma * (i == 2 ? a : a / 2) * (j == 2 ? a : a / 2);
  PE_SOLVE(0);
  const double u_top = sigma * 10 * hz / (lambda + 2 * G);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= 11; ++k) {
        const int n = test::node_number(i, j, k);
        EXPECT_NEAR(GEOMECH.DDISP(n, 3), sigma * (11 - k) * hz / (lambda + 2 * G), 1e-9 * u_top)
            << i << j << k;
        EXPECT_NEAR(GEOMECH.DDISP(n, 1), 0.0, 1e-9 * u_top);
        EXPECT_NEAR(GEOMECH.DDISP(n, 2), 0.0, 1e-9 * u_top);
      }
}

}  // namespace
}  // namespace mrx
