// TRIDIAG_SOLVE and BAND_LU_SOLVE on small systems with known solutions, and their pivot failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/solvers.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

using V = std::vector<double>;

struct DirectSolvers : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::allocate_run({.NXM = 4, .NYM = 2, .NZM = 1}); }  // 8 rows for the work vector
  void TearDown() override { test::fresh_process(); }

  /// A column-major matrix of n rows and the given columns, from rows of values.
  static V columns(const std::vector<V>& rows) {
    const std::size_t n = rows.size(), m = rows[0].size();
    V a(n * m);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < m; ++j) a[i + j * n] = rows[i][j];
    return a;
  }

  /// The echo file of a solve that must stop.
  std::vector<std::string> stopped(const std::function<void()>& solve) {
    open_unit(2, "TEST.ECH");
    set_stop_echo_unit(2);
    EXPECT_NE(run_with_stop_handler(solve), 0);
    return test::read_lines(dir / "TEST.ECH");
  }
};

TEST_F(DirectSolvers, ThreeByThreeSystemByBothKernels) {
  // Rows (0, 2, -1), (-1, 2, -1), (-1, 2, 0) with B = (1, 0, 1): X = (1, 1, 1).
  const V rows = columns({{0, 2, -1}, {-1, 2, -1}, {-1, 2, 0}});
  const V B = {1, 0, 1};
  V x(3, 0.0);
  TRIDIAG_SOLVE(rows.data(), x.data(), B.data(), 3, 3);
  for (double v : x) EXPECT_NEAR(v, 1.0, 1e-14);

  V band = rows;  // the band of width 3 has the tridiagonal layout
  int FLAG = 1;
  x.assign(3, 0.0);
  BAND_LU_SOLVE(band.data(), x.data(), B.data(), FLAG, 3, 3, 3);
  for (double v : x) EXPECT_NEAR(v, 1.0, 1e-14);
  EXPECT_EQ(FLAG, 0);
  // The factors stay: a new right-hand side is solved without factoring again. A X = (2, 0, 0) for
  // X = (1.5, 1, 0.5).
  const V B2 = {2, 0, 0};
  BAND_LU_SOLVE(band.data(), x.data(), B2.data(), FLAG, 3, 3, 3);
  EXPECT_NEAR(x[0], 1.5, 1e-14);
  EXPECT_NEAR(x[1], 1.0, 1e-14);
  EXPECT_NEAR(x[2], 0.5, 1e-14);
  EXPECT_EQ(rows, columns({{0, 2, -1}, {-1, 2, -1}, {-1, 2, 0}}));  // the tridiagonal matrix is kept
}

TEST_F(DirectSolvers, SingleRowsAndDiagonalBands) {
  V a = {0.0, 4.0, 0.0}, x(1);
  const V b = {2.0};
  TRIDIAG_SOLVE(a.data(), x.data(), b.data(), 1, 1);
  EXPECT_EQ(x[0], 0.5);
  int FLAG = 1;
  BAND_LU_SOLVE(a.data(), x.data(), b.data(), FLAG, 1, 1, 3);
  EXPECT_EQ(x[0], 0.5);

  // A diagonal band of width 5: each row on its own, the diagonal unchanged by the factorisation.
  V d = columns({{0, 0, 2, 0, 0}, {0, 0, 4, 0, 0}, {0, 0, 8, 0, 0}, {0, 0, 16, 0, 0}});
  V y(4);
  const V r = {1, 1, 1, 1};
  FLAG = 1;
  BAND_LU_SOLVE(d.data(), y.data(), r.data(), FLAG, 4, 4, 5);
  EXPECT_EQ(y, (V{0.5, 0.25, 0.125, 0.0625}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i + 2 * 4], std::pow(2.0, i + 1));
}

TEST_F(DirectSolvers, BandWiderThanTheMatrixIsAFullLu) {
  // The 3 x 3 matrix [[4, 1, 2], [1, 5, 1], [2, 1, 6]] in a band of half width 2 (IBW 5, m = N - 1),
  // with B = A (1, 2, 3) = (12, 14, 22).
  V a = columns({{0, 0, 4, 1, 2}, {0, 1, 5, 1, 0}, {2, 1, 6, 0, 0}});
  const V b = {12, 14, 22};
  V x(3);
  int FLAG = 1;
  BAND_LU_SOLVE(a.data(), x.data(), b.data(), FLAG, 3, 3, 5);
  EXPECT_NEAR(x[0], 1.0, 1e-14);
  EXPECT_NEAR(x[1], 2.0, 1e-14);
  EXPECT_NEAR(x[2], 3.0, 1e-14);
}

TEST_F(DirectSolvers, ZeroOrNonFinitePivotsStopTheRun) {
  RUNCONTROL.NSTEP = 6;
  RUNCONTROL.TIME = 30.0;
  struct Case {
    const char* name;
    std::function<void()> solve;
    std::vector<std::string> echo;
  };
  const std::string head = " ***** ERROR *****";
  const std::string pivot = " A ZERO OR NON-FINITE PIVOT";
  const std::string columns_head = "      BLOCK       STEP    TIME(DAYS)         VALUE";
  // Rows (0, 1, 1), (1, 1, 1), (1, 1, 0): the second pivot is 1 - 1 1 = 0.
  static const V singular = columns({{0, 1, 1}, {1, 1, 1}, {1, 1, 0}});
  static const V b = {1, 1, 1};
  static V x(3);
  const Case CASES[] = {
      {"tridiagonal, second row",
       [] { TRIDIAG_SOLVE(singular.data(), x.data(), b.data(), 3, 3); },
       {head, " PROGRAM STOPPED IN SUBROUTINE TRIDIAG_SOLVE DUE TO", pivot, columns_head,
        "          2          7  0.300000E+02  0.000000E+00"}},
      {"band, second row",
       [] {
         V a = singular;
         int FLAG = 1;
         BAND_LU_SOLVE(a.data(), x.data(), b.data(), FLAG, 3, 3, 3);
       },
       {head, " PROGRAM STOPPED IN SUBROUTINE BAND_LU_SOLVE DUE TO", pivot, columns_head,
        "          2          7  0.300000E+02  0.000000E+00"}},
      {"band, a not-a-number diagonal",
       [] {
         V a = singular;
         a[0 + 1 * 3] = std::nan("");
         int FLAG = 1;
         BAND_LU_SOLVE(a.data(), x.data(), b.data(), FLAG, 3, 3, 3);
       },
       {head, " PROGRAM STOPPED IN SUBROUTINE BAND_LU_SOLVE DUE TO", pivot, columns_head,
        "          1          7  0.300000E+02           NaN"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stopped(c.solve), c.echo);
  }
}

}  // namespace
}  // namespace mrx
