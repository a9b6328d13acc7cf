// BiCGSTAB with ILU(k) on compressed rows against Gaussian elimination, its start and stopping rules,
// the breakdown and fault stops, and the corner-point pressure driver on a small grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/csr_systems.hpp"
#include "solvers/solvers.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

using test::Csr;
using test::Vec;

/// The same matrix with every row in ascending column order, as the pressure patterns are.
Csr sorted(Csr m) {
  for (int i = 0; i < m.n; ++i) {
    std::vector<std::pair<int, double>> row;
    for (int p = m.ia[i]; p < m.ia[i + 1]; ++p) row.push_back({m.ja[p - 1], m.a[p - 1]});
    std::sort(row.begin(), row.end());
    for (std::size_t q = 0; q < row.size(); ++q) {
      m.ja[m.ia[i] - 1 + q] = row[q].first;
      m.a[m.ia[i] - 1 + q] = row[q].second;
    }
  }
  return m;
}

struct Bicgstab : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  /// The compressed-row arrays of SOLVER for the matrix, with factor storage for any fill (N^2 each).
  static void load(const Csr& m) {
    test::fresh_process();
    SolverGroup& SV = SOLVER;
    GRID.NB = m.n;
    UGRID.NOV = m.n;
    SV.NNZ = m.nz();
    ALLOC_CSR_SOLVER();
    for (const auto a : {&SV.ILCOL, &SV.IUCOL}) a->allocate(long(m.n) * m.n);
    for (const auto a : {&SV.ILVAL, &SV.IUVAL, &SV.ILVAL_ALT, &SV.IUVAL_ALT}) a->allocate(long(m.n) * m.n);
    std::copy(m.ia.begin(), m.ia.end(), SV.IACSR.data());
    std::copy(m.ja.begin(), m.ja.end(), SV.JACSR.data());
    std::copy(m.a.begin(), m.a.end(), SV.ACSR.data());
    SV.NNZPAT = SV.NNZ;
  }
  static void solve(const Vec& b, Vec& x, int level) {
    SolverGroup& SV = SOLVER;
    BICGSTAB_ILUK(SV.ACSR.data(), SV.IACSR.data(), SV.JACSR.data(), b.data(), x.data(), level);
  }
};

TEST_F(Bicgstab, SolvesAgainstGaussianElimination) {
  // A Laplacian whose first row is fixed (the identity row of a known value).
  Csr fixed = test::laplacian(8, 7, 0.0);
  for (int p = fixed.ia[0]; p < fixed.ia[1]; ++p) fixed.a[p - 1] = fixed.ja[p - 1] == 1 ? 1.0 : 0.0;
  struct Case {
    const char* name;
    Csr m;
  };
  const Case cases[] = {{"random 5", sorted(test::random_dominant(5, 31))},
                        {"random 50", sorted(test::random_dominant(50, 32))},
                        {"random 200", sorted(test::random_dominant(200, 33))},
                        {"laplacian shifted", sorted(test::laplacian(10, 9, 0.05))},
                        {"laplacian one fixed row", sorted(fixed)}};
  for (const Case& c : cases)
    for (const int level : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(level));
      load(c.m);
      const test::Dense A = c.m.dense();
      Vec x_true(c.m.n);
      for (int i = 0; i < c.m.n; ++i) x_true[i] = 2000.0 + 50.0 * std::cos(0.41 * i);
      const Vec b = test::multiply(A, x_true);
      Vec x(c.m.n, -1e6);
      solve(b, x, level);
      EXPECT_EQ(SOLVER.bicgstab_unconverged, 0);
      // The stopping ratio 1e-10 on systems of condition below 1e3: relative error well under 1e-6.
      const Vec x_ge = test::dense_solve(A, b);
      EXPECT_LT(test::max_abs_diff(x, x_ge), 1e-6 * 2050.0);
      // The old iterate has no influence, and an unchanged pattern and level give the same factors.
      Vec x2(c.m.n, 123.0);
      solve(b, x2, level);
      EXPECT_EQ(x2, x);

      // The second BiCGSTAB on the factor pattern just built: one "ITMAX" line, the limit set, ZETA kept.
      SOLVER.ZETA = 1e-12;
      SOLVER.ITMAX_W = 7;
      Vec x3(c.m.n, 55.0);
      const std::string out = test::IterTest::console_of([&] { BICGSTAB_CSR_ALT(b.data(), x3.data()); });
      EXPECT_EQ(out, " ITMAX        1000\n");
      EXPECT_EQ(SOLVER.ITMAX_W, 1000);
      EXPECT_EQ(SOLVER.ZETA, 1e-12);
      EXPECT_LT(test::max_abs_diff(x3, x_ge), 1e-6 * 2050.0);
    }
}

TEST_F(Bicgstab, StartRulesLevelsAndTheIterationLimit) {
  // A diagonal matrix: M = A, so x0 = M^-1 b solves it and no iteration is made.
  Csr diag;
  diag.n = 4;
  for (int i = 1; i <= 4; ++i) diag.add(i, double(i)), diag.end_row();
  load(diag);
  Vec x(4, 0.0);
  int level = 12;
  BICGSTAB_ILUK(SOLVER.ACSR.data(), SOLVER.IACSR.data(), SOLVER.JACSR.data(), Vec{1, 4, 9, 16}.data(),
                x.data(), level);
  EXPECT_EQ(level, 10);
  EXPECT_EQ(x, (Vec{1, 2, 3, 4}));
  EXPECT_EQ(SOLVER.bicgstab_iterations, 0);
  EXPECT_EQ(SOLVER.iluk_pattern_level, 10);

  // A zero right-hand side: x0 = 0 stands.
  solve(Vec(4, 0.0), x, 1);
  EXPECT_EQ(x, Vec(4, 0.0));

  // A system without solution (the Laplacian with no-flow edges, singular, and a right-hand side of
  // non-zero sum) never reaches 1e-10: after 1000 iterations the last iterate is kept, and counted.
  Csr hard = sorted(test::laplacian(12, 12, 0.0));
  for (int i = 0; i < hard.n; ++i)
    for (int p = hard.ia[i]; p < hard.ia[i + 1]; ++p)
      if (hard.ja[p - 1] == i + 1) hard.a[p - 1] = hard.ia[i + 1] - hard.ia[i] - 1;
  load(hard);
  Vec xh(hard.n, 0.0), bh(hard.n, 0.0);
  bh[0] = 1.0, bh[hard.n - 1] = -1.0, bh[70] = 0.5;
  solve(bh, xh, 0);
  EXPECT_EQ(SOLVER.bicgstab_iterations, 1000);
  EXPECT_EQ(SOLVER.bicgstab_unconverged, 1);
  EXPECT_TRUE(std::all_of(xh.begin(), xh.end(), [](double v) { return std::isfinite(v); }));
}

TEST_F(Bicgstab, OmegaIsOneWhenTheImageOfSVanishes) {
  // [[1, 0, 2], [0.5, 1, 0], [0, 0, 1]]: ILU(0) drops the fill 0.5 * 2 at (2, 3), so M = A + e2 e3^T.
  // For b = A (1, 2, 3) = (7, 2.5, 3): x0 = M^-1 b = (1, -1, 3) leaves the residual (0, 3, 0), which
  // M^-1 A and A M^-1 map onto itself; alpha = 1, s = 0 exactly, so t = 0, (t,t) = (t,s) = 0, and the
  // rule omega = 1 finishes the solve in one iteration with the exact solution.
  Csr m;
  m.n = 3;
  m.add(1, 1.0), m.add(3, 2.0), m.end_row();
  m.add(1, 0.5), m.add(2, 1.0), m.end_row();
  m.add(3, 1.0), m.end_row();
  load(m);
  const Vec b{7.0, 2.5, 3.0}, exact{1.0, 2.0, 3.0};
  Vec x(3, 0.0);
  solve(b, x, 0);
  EXPECT_EQ(SOLVER.bicgstab_iterations, 1);
  EXPECT_EQ(x, exact);
  // The second BiCGSTAB on the same level-0 pattern: with ZETA = 0 the test on |s| does not end the
  // iteration, so omega = 1 is taken and the ratio |r| / eta = 0 ends it.
  SOLVER.ZETA = 0.0;
  Vec y(3, 0.0);
  test::IterTest::console_of([&] { BICGSTAB_CSR_ALT(b.data(), y.data()); });
  EXPECT_EQ(SOLVER.bicgstab_alt_iterations, 1);
  EXPECT_EQ(y, exact);
}

TEST_F(Bicgstab, SecondBicgstabStopsAfter999Iterations) {
  // The singular Laplacian with no-flow edges and a right-hand side of non-zero sum has no solution:
  // neither stopping test is met, and the limit ITMAX_W = 1000 ends the loop after 999 iterations.
  Csr hard = sorted(test::laplacian(12, 12, 0.0));
  for (int i = 0; i < hard.n; ++i)
    for (int p = hard.ia[i]; p < hard.ia[i + 1]; ++p)
      if (hard.ja[p - 1] == i + 1) hard.a[p - 1] = hard.ia[i + 1] - hard.ia[i] - 1;
  load(hard);
  Vec x(hard.n, 0.0), b(hard.n, 0.0);
  b[0] = 1.0, b[hard.n - 1] = -1.0, b[70] = 0.5;
  solve(b, x, 0);  // the level-0 factor pattern
  SOLVER.ZETA = 1e-14;
  const std::string out = test::IterTest::console_of([&] { BICGSTAB_CSR_ALT(b.data(), x.data()); });
  EXPECT_EQ(out, " ITMAX        1000\n");
  EXPECT_EQ(SOLVER.bicgstab_alt_iterations, 999);
  EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); }));
}

/// A 6 x 6 system built by hand on which both BiCGSTABs meet (t, t) < 1e-30 with (t, s) >= 1e-20 in their
/// first iteration, exactly, in the arithmetic of either method.
///
/// Two 3-cell rings C = [[1, -1, 0], [0, 1, -1], [e, 0, 1]] (rows 1-3 and 4-6), the first coupled one way
/// into the second by X(2, 4) = -3 and X(3, 6) = 2. ILU(0) drops exactly two fills, e * (-1) at (3, 2)
/// and (-1/2) * (-1) = 1/2 at (6, 5); the coupling rows 2 and 3 are pivot rows of no later row, so M has
/// the entries of A plus those two. Every pivot is 1, so M^-1 is exact in binary.
/// For a ring C, the ILU(0) operator M^-1 C on the direction of its dropped fill has the eigenvalue
/// 1 + bde/(acf) = det C / (acf): with e = -(1 - lambda), lambda for the first ring, 1/2 for the second
/// (e = -1/2). Both eigenvectors lie in span(e3, e6) for A M^-1, and in the span of (1,1,1,0,0,0) and
/// M^-1 e6 = (1,1,-2,1,1,1) for M^-1 A.
/// b = M (2c e5) = 2c (0, 0, 0, -1, 1, 1/2) with c = 2^-10 gives x0 = 2c e5 and the unpreconditioned
/// residual r = c e6; the preconditioned one is c (1,1,-2,1,1,1), orthogonal to (1,1,1,0,0,0).
///  - Left (BICGSTAB_ILUK): rho = 9c^2 and (r_hat, v) = 4.5c^2 are exact in single, alpha = 2 exactly, so
///    s = 2c(1 - lambda)(1,1,1,0,0,0) and t = lambda s: (t, t) = 12 c^2 lambda^2, (t, s) = 12 c^2 lambda.
///  - Right (BICGSTAB_CSR_ALT): rho = c^2, (r_hat, v) = c^2/2, alpha = 2, s = 2c(1 - lambda) e3 and
///    t = lambda s: theta = 4 c^2 lambda^2, tau = 4 c^2 lambda.
/// With lambda = 2^-44: (t, t) = 12 * 2^-108 = 3.7e-32 and (t, s) = 12 * 2^-64 = 6.5e-19 (left),
/// theta = 2^-106 = 1.2e-32 and tau = 2^-62 = 2.2e-19 (right): the breakdown stop. With lambda = -2^-44
/// (t, s) is negative, and with c = 2^-16 it is 12 * 2^-76 = 1.6e-22 (left) and 2^-74 = 5.3e-23 (right):
/// both below 1e-20, so omega = 1 and the iteration goes on.
/// A ring alone (one dropped fill) cannot break down so: the residual then lies on the single direction
/// of the dropped fill, which the operator maps onto itself, and s = 0 exactly.
Csr two_rings(double lambda) {
  Csr m;
  m.n = 6;
  m.add(1, 1.0), m.add(2, -1.0), m.end_row();
  m.add(2, 1.0), m.add(3, -1.0), m.add(4, -3.0), m.end_row();
  m.add(1, -(1.0 - lambda)), m.add(3, 1.0), m.add(6, 2.0), m.end_row();
  m.add(4, 1.0), m.add(5, -1.0), m.end_row();
  m.add(5, 1.0), m.add(6, -1.0), m.end_row();
  m.add(4, -0.5), m.add(6, 1.0), m.end_row();
  return m;
}

TEST_F(Bicgstab, BreakdownWhenTheImageOfSVanishesButNotItsProjection) {
  const double eps = std::ldexp(1.0, -44);
  struct Case {
    const char* name;
    double lambda;
    int log2c;
    bool stops;
  };
  const Case cases[] = {{"(t,s) above 1e-20", eps, -10, true},
                        {"(t,s) negative", -eps, -10, false},
                        {"(t,s) below 1e-20", eps, -16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double two_c = std::ldexp(1.0, c.log2c + 1);
    const Vec b{0.0, 0.0, 0.0, -two_c, two_c, 0.5 * two_c};
    load(two_rings(c.lambda));
    Vec x(6, 0.0);
    int status = 0;
    std::string out =
        test::IterTest::console_of([&] { status = run_with_stop_handler([&] { solve(b, x, 0); }); });
    if (c.stops) {
      EXPECT_NE(status, 0);
      EXPECT_EQ(out, "  WRONG DIRECTION - end job \n");
    } else {
      // omega = 1 makes the next residual a multiple of (1,1,1,0,0,0), orthogonal to r_hat: the second
      // iteration finds (r_hat, v) = 0, which stops the run as a fault, not as the breakdown.
      EXPECT_NE(status, 0);
      EXPECT_EQ(out.find("WRONG DIRECTION"), std::string::npos) << out;
      EXPECT_NE(out.find("(R_HAT,V) IS ZERO OR NOT FINITE"), std::string::npos) << out;
    }

    // The second BiCGSTAB on the level-0 factor pattern that the solve above built.
    SOLVER.ZETA = 1e-12;
    Vec y(6, 0.0);
    out = test::IterTest::console_of(
        [&] { status = run_with_stop_handler([&] { BICGSTAB_CSR_ALT(b.data(), y.data()); }); });
    if (c.stops) {
      EXPECT_NE(status, 0);
      EXPECT_EQ(out, " ITMAX        1000\n  WRONG DIRECTION! - end job \n");
    } else {
      // omega = 1, then rho = (r_hat, r) = 0 in the second iteration returns the iterate.
      EXPECT_EQ(status, 0);
      EXPECT_EQ(out, " ITMAX        1000\n");
      EXPECT_EQ(SOLVER.bicgstab_alt_iterations, 2);
    }
  }
}

TEST_F(Bicgstab, FaultsStopWithTheirLines) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    Vec a, b;
    std::string console_tail;
  };
  // [[1, 1], [1, 1]]: the second pivot is 1 - 1 = 0.
  const Case cases[] = {
      {"zero pivot", {1, 1, 1, 1}, {1, 2}, "A ZERO OR NON-FINITE PIVOT"},
      {"NaN in the right-hand side", {2, 1, 1, 3}, {nan, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Csr m;
    m.n = 2;
    m.add(1, c.a[0]), m.add(2, c.a[1]), m.end_row();
    m.add(1, c.a[2]), m.add(2, c.a[3]), m.end_row();
    load(m);
    Vec x(2, 0.0);
    int status = 0;
    const std::string out =
        test::IterTest::console_of([&] { status = run_with_stop_handler([&] { solve(c.b, x, 1); }); });
    if (c.console_tail.empty()) {
      // A non-finite initial residual ends at x0, whose NaN the drivers refuse (see the driver test).
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(std::isnan(x[0]));
    } else {
      EXPECT_NE(status, 0);
      EXPECT_NE(out.find(c.console_tail), std::string::npos) << out;
      EXPECT_NE(out.find("BICGSTAB_ILUK"), std::string::npos) << out;
    }
  }
}

TEST_F(Bicgstab, CornerPointDriverSolvesAndReportsTheChange) {
  test::allocate_run({.NXM = 4, .NYM = 3, .NZM = 2});
  const int NX = 4, NY = 3, NZ = 2;
  test::set_grid(50, NX, NY, NZ);
  test::corner_point_neighbours(NX, NY, NZ);
  // Block 1 cut off from its neighbours: a one-entry row.
  for (int c = 1; c <= 6; ++c) {
    const int nb = GRID.INBR(1, c);
    if (nb > 0)
      for (int d = 1; d <= 6; ++d)
        if (GRID.INBR(nb, d) == 1) GRID.INBR(nb, d) = 0;
    GRID.INBR(1, c) = 0;
  }
  CSR_SETUP_G50();
  EXPECT_EQ(SOLVER.IACSR(2) - SOLVER.IACSR(1), 1);
  // PCOEF column c multiplies the neighbour INBR(:, nbr[c]); a nonsymmetric dominant row.
  static constexpr int nbr[8] = {0, 3, 1, 5, 0, 6, 2, 4};
  const int N = GRID.NB;
  test::Dense A(N, Vec(N, 0.0));
  for (int b = 1; b <= N; ++b) {
    double off = 0;
    for (int c = 1; c <= 7; ++c) {
      if (c == 4 || GRID.INBR(b, nbr[c]) == 0) continue;
      const double v = -1.0 - 0.1 * c - 0.01 * b;
      SOLVER.PCOEF(b, c) = v;
      A[b - 1][GRID.INBR(b, nbr[c]) - 1] = v;
      off += std::fabs(v);
    }
    SOLVER.PCOEF(b, 4) = A[b - 1][b - 1] = off + 0.5;
    SOLVER.PRHS(b) = 100.0 + b;
  }
  const Vec rhs(SOLVER.PRHS.data(), SOLVER.PRHS.data() + N);
  const Vec expect = test::dense_solve(A, rhs);
  Vec results[2];
  for (int run = 0; run < 2; ++run) {
    Vec old(N);
    for (int b = 1; b <= N; ++b) old[b - 1] = BLOCKSTATE.PRES(b) = run == 0 ? 3000.0 + b : -7.0 * b;
    PRES_SOLVE_G50();
    for (int b = 1; b <= N; ++b) {
      results[run].push_back(BLOCKSTATE.PRES(b));
      EXPECT_EQ(BLOCKSTATE.DPRES(b), BLOCKSTATE.PRES(b) - old[b - 1]) << b;
    }
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_LT(test::max_abs_diff(results[0], expect), 1e-7 * 200.0);

  // A zero row at cell (3, 2, 1), block 7, gives a zero pivot there: the block names the cell.
  for (int c = 1; c <= 7; ++c) SOLVER.PCOEF(7, c) = 0.0;
  open_unit(2, "TEST.ECH");
  set_stop_echo_unit(2);
  RUNCONTROL.NSTEP = 4;
  RUNCONTROL.TIME = 2.5;
  EXPECT_NE(run_with_stop_handler([] { PRES_SOLVE_G50(); }), 0);
  EXPECT_EQ(test::read_lines(dir.path / "TEST.ECH"),
            (std::vector<std::string>{
                " ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE BICGSTAB_ILUK DUE TO",
                " A ZERO OR NON-FINITE PIVOT", "      CELL (I, J, K)       STEP    TIME(DAYS)         VALUE",
                " (    3,    2,    1)          5  0.250000E+01  0.000000E+00"}));
  SOLVER.PCOEF(7, 4) = 1.0;

  // A NaN in the right-hand side reaches no pressure: the run stops naming the driver.
  SOLVER.PRHS(5) = std::numeric_limits<double>::quiet_NaN();
  int status = 0;
  const std::string out =
      test::IterTest::console_of([&] { status = run_with_stop_handler([] { PRES_SOLVE_G50(); }); });
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("PRES_SOLVE_G50"), std::string::npos) << out;
  EXPECT_NE(out.find("A NON-FINITE PRESSURE"), std::string::npos) << out;
}

}  // namespace
}  // namespace mrx
