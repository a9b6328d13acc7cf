// The restarted GMRES of compressed-row systems: solutions against Gaussian elimination with the
// preconditioned residual recomputed from a dense ILU(0) done here, the stopping rule, the console lines,
// and the fatal stops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/csr_systems.hpp"
#include "solvers/solvers.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::Csr;
using test::Vec;

std::string console_of(const std::function<void()>& body) {
  return test::IterTest::console_of(body);
}

void solve(Csr& m, Vec& x, const Vec& b, int itr_max, int mr, double tol_abs, double tol_rel) {
  PMGMRES_ILU_CR(m.n, m.nz(), m.ia.data(), m.ja.data(), m.a.data(), x.data(), b.data(), itr_max, mr, tol_abs,
                 tol_rel);
}

TEST(GmresCr, SolvesAgainstGaussianElimination) {
  struct Case {
    const char* name;
    Csr m;
    int mr;
  };
  const Case cases[] = {{"random 5", test::random_dominant(5, 11), 20},
                        {"random 50", test::random_dominant(50, 12), 20},
                        {"random 200", test::random_dominant(200, 13), 20},
                        {"random 200, short restarts", test::random_dominant(200, 14), 3},
                        {"laplacian 12x9 shifted", test::laplacian(12, 9, 0.1), 20}};
  const double tol_abs = 1e-9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Csr m = c.m;
    const test::Dense A = m.dense();
    Vec x_true(m.n);
    for (int i = 0; i < m.n; ++i) x_true[i] = 1.0 + std::sin(0.37 * i);
    const Vec b = test::multiply(A, x_true);
    Vec x(m.n, 0.0);
    const int missed = SOLVER.gmres_unconverged;
    console_of([&] { solve(m, x, b, 100, c.mr, tol_abs, 1e-12); });
    EXPECT_EQ(SOLVER.gmres_unconverged, missed);
    EXPECT_GT(SOLVER.gmres_iterations, 0);

    // Sorting moved every value with its column: the same matrix, rows now ascending.
    EXPECT_TRUE(m.rows_sorted());
    EXPECT_EQ(m.dense(), A);

    // The stopping test bounds the preconditioned residual M^-1 (b - A x).
    Vec r = test::multiply(A, x);
    for (int i = 0; i < m.n; ++i) r[i] = b[i] - r[i];
    const Vec z = test::dense_solve(test::dense_ilu0(m), r);
    EXPECT_LE(test::norm(z), 1.01 * tol_abs + 1e-13);
    const Vec x_ge = test::dense_solve(A, b);
    EXPECT_LT(test::max_abs_diff(x, x_ge), 1e-6);

    // A second call on the sorted arrays exchanges nothing and repeats the solution bit for bit.
    const std::vector<int> ja = m.ja;
    Vec x2(m.n, 0.0);
    console_of([&] { solve(m, x2, b, 100, c.mr, tol_abs, 1e-12); });
    EXPECT_EQ(m.ja, ja);
    EXPECT_EQ(x2, x);
  }
}

// Under a caller's key the factors of the first call serve the later ones: after the matrix values are
// doubled behind the same key, the kept factors are those of the old matrix (the solution still solves
// the new system: the factors only precondition it); with key 0 they are made afresh.
TEST(GmresCr, FactorsAreKeptUnderTheCallersKey) {
  Csr m = test::random_dominant(50, 31);
  const Vec b(m.n, 1.0);
  auto factors = [] { return std::vector<double>(SOLVER.gmres_l.begin(), SOLVER.gmres_l.end()); };
  Vec x(m.n, 0.0);
  SOLVER.gmres_matrix_key = 7;
  console_of([&] { solve(m, x, b, 100, 20, 1e-10, 1e-12); });
  const std::vector<double> first = factors();
  for (double& v : m.a) v *= 2.0;
  Vec x2(m.n, 0.0);
  console_of([&] { solve(m, x2, b, 100, 20, 1e-10, 1e-12); });
  EXPECT_EQ(factors(), first);
  const Vec r = test::multiply(m.dense(), x2);
  for (int i = 0; i < m.n; ++i) EXPECT_NEAR(r[i], 1.0, 1e-7);
  SOLVER.gmres_matrix_key = 0;
  Vec x3(m.n, 0.0);
  console_of([&] { solve(m, x3, b, 100, 20, 1e-10, 1e-12); });
  EXPECT_NE(factors(), first);
  EXPECT_EQ(SOLVER.gmres_factor_key, 0);
}

TEST(GmresCr, BothTargetsMustHoldAndTheInnerStepsAreCounted) {
  // Three inner steps per cycle, two cycles: a target that one tolerance alone meets runs all six.
  struct Case {
    double tol_abs, tol_rel;
    int iterations;
    bool missed;
  };
  const Case cases[] = {{1e30, 0.0, 6, true}, {0.0, 1e30, 6, true}, {1e30, 1e30, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tol_abs);
    Csr m = test::random_dominant(50, 21);
    const Vec b(m.n, 1.0);
    Vec x(m.n, 0.0);
    const int missed = SOLVER.gmres_unconverged;
    const std::string out = console_of([&] { solve(m, x, b, 2, 3, c.tol_abs, c.tol_rel); });
    EXPECT_EQ(SOLVER.gmres_iterations, c.iterations);
    EXPECT_EQ(SOLVER.gmres_unconverged - missed, c.missed ? 1 : 0);
    char line[40];
    std::snprintf(line, sizeof line, "  Iterations = %6d\n", c.iterations);
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_EQ(out.find("  ITR =    2") != std::string::npos, c.missed);
  }
}

TEST(GmresCr, ConsoleLinesOfWorkedExamples) {
  // 4 x = 8: the ILU is exact, M^-1 b = 2; the first inner step breaks down exactly (H(2,1) = 0), so the
  // rotation leaves a residual of 0, which meets tolerances of 0 (equality passes), and x = 2.
  Csr one;
  one.n = 1;
  one.add(1, 4.0);
  one.end_row();
  Vec x{0.0};
  EXPECT_EQ(console_of([&] { solve(one, x, {8.0}, 5, 10, 0.0, 0.0); }),
            " \nPMGMRES_ILU_CR\n  Number of unknowns =    1\n"
            "  ITR =    1  Residual =    2.00000    \n"
            "  K =    1  Residual =    0.00000    \n"
            " \nPMGMRES_ILU_CR:\n  Iterations =      1\n  Final residual =    0.00000    \n");
  EXPECT_EQ(x[0], 2.0);

  // No iteration allowed: the rows are still sorted, the counts and residual are 0, x is unchanged.
  Csr two;
  two.n = 2;
  two.add(2, 1.0), two.add(1, 3.0), two.end_row();
  two.add(2, 5.0), two.add(1, 2.0), two.end_row();
  Vec y{7.0, 9.0};
  EXPECT_EQ(console_of([&] {
              solve(two, y, {1.0, 1.0}, 0, 4, 1e-8, 1e-8);
            }),
            " \nPMGMRES_ILU_CR\n  Number of unknowns =    2\n"
            " \nPMGMRES_ILU_CR:\n  Iterations =      0\n  Final residual =    0.00000    \n");
  EXPECT_EQ(y, (Vec{7.0, 9.0}));
  EXPECT_EQ(two.ja, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(two.a, (Vec{3.0, 1.0, 2.0, 5.0}));

  // An initial guess that already solves the system returns at once with a residual of 0.
  Vec z{0.0, 0.0};
  const int missed = SOLVER.gmres_unconverged;
  EXPECT_EQ(console_of([&] {
              solve(two, z, {0.0, 0.0}, 3, 4, 1e-8, 1e-8);
            }),
            " \nPMGMRES_ILU_CR\n  Number of unknowns =    2\n  ITR =    1  Residual =    0.00000    \n"
            " \nPMGMRES_ILU_CR:\n  Iterations =      0\n  Final residual =    0.00000    \n");
  EXPECT_EQ(z, (Vec{0.0, 0.0}));
  EXPECT_EQ(SOLVER.gmres_unconverged, missed);

  // 10,000 unknowns overflow the I4 field; the diagonal system is solved in one step.
  Csr big;
  big.n = 10000;
  for (int i = 1; i <= big.n; ++i) big.add(i, 2.0), big.end_row();
  Vec xb(big.n, 0.0);
  const std::string out = console_of([&] { solve(big, xb, Vec(big.n, 1.0), 2, 5, 1e-10, 1e-10); });
  EXPECT_EQ(out.substr(0, 45), " \nPMGMRES_ILU_CR\n  Number of unknowns = ****\n");
  EXPECT_NEAR(xb[9999], 0.5, 1e-12);

  // No unknowns: nothing is done or written.
  Csr none;
  EXPECT_EQ(console_of([&] {
              PMGMRES_ILU_CR(0, 0, none.ia.data(), nullptr, nullptr, nullptr, nullptr, 5, 5, 0, 0);
            }),
            "");
}

TEST(GmresCr, FatalConditionsStopWithTheirLines) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<int> ia, ja;
    Vec a, b;
    int mr;
    std::string tail;
  };
  const Case cases[] = {
      {"row 1 without its diagonal",
       {1, 2, 4},
       {2, 1, 2},
       {1, 1, 3},
       {1, 1},
       5,
       " \nILU_CR - Fatal error!\n  JROW ~= I\n  JROW =        2\n  I    =        1\n"},
      {"row 2 with columns below it only",
       {1, 2, 3},
       {1, 1},
       {2, 1},
       {1, 1},
       5,
       " \nILU_CR - Fatal error!\n  JROW ~= I\n  JROW =        1\n  I    =        2\n"},
      // [[1, 1], [1, 1]]: the second pivot is 1 - 1*1 = 0, at position 4.
      {"zero pivot",
       {1, 3, 5},
       {1, 2, 1, 2},
       {1, 1, 1, 1},
       {1, 1},
       5,
       " \nILU_CR - Fatal error!\n  Zero pivot on step I =        2\n  L(       4) = 0.0\n"},
      {"restart length 0",
       {1, 2, 3},
       {1, 2},
       {1, 1},
       {1, 1},
       0,
       " \nPMGMRES_ILU_CR - Fatal error!\n  Restart length MR < 1\n  MR   =        0\n"},
      {"NaN in the right-hand side",
       {1, 2, 3},
       {1, 2},
       {1, 1},
       {nan, 1},
       5,
       "  ITR =    1  Residual =            NaN\n \nPMGMRES_ILU_CR - Fatal error!\n  Residual is not finite\n"
       "  ITR  =        1\n  K    =        0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> ia = c.ia, ja = c.ja;
    Vec a = c.a, x(2, 0.0);
    int status = 0;
    // The run's echo file records the fatal lines as the console shows them (not the lines of the
    // cycles before them).
    test::TempDir dir;
    open_unit(2, (dir.path / "TEST.ECH").string());
    set_stop_echo_unit(2);
    const std::string out = console_of([&] {
      status = run_with_stop_handler([&] {
        PMGMRES_ILU_CR(2, int(ja.size()), ia.data(), ja.data(), a.data(), x.data(), c.b.data(), 5, c.mr, 0,
                       0);
      });
    });
    EXPECT_NE(status, 0);
    ASSERT_GE(out.size(), c.tail.size()) << out;
    EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail) << out;
    set_stop_echo_unit(0);
    EXPECT_EQ(test::read_file(dir.path / "TEST.ECH"), c.tail.substr(c.tail.find(" \n")));
    // A failed factorisation stops before the opening lines.
    if (c.tail.find("ILU_CR -") == 1) {
      EXPECT_EQ(out.find("PMGMRES_ILU_CR"), std::string::npos);
    }
    EXPECT_EQ(x, (Vec{0.0, 0.0}));
  }
}

}  // namespace
}  // namespace mrx
