// MCHOL_BLOCKS and SPDLLT against a plain Cholesky factorisation written here and against closed
// forms of small modified factorisations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/unit_numbers.hpp"
#include "deriv_fixture.hpp"
#include "pressure/pressure.hpp"

namespace mrx {
namespace {

using test::Vec;
using Mat = std::vector<Vec>;

// eps^(1/4) and kappa = 1 + 2 sqrt(eps) for eps = 2^-52.
const double EPS4 = std::ldexp(1.0, -13);
const double KAPPA = 1.0 + std::ldexp(1.0, -25);

/// The lower Cholesky factor of a symmetric positive definite matrix.
Mat cholesky(const Mat& h) {
  const int n = int(h.size());
  Mat l(n, Vec(n, 0.0));
  for (int j = 0; j < n; ++j) {
    double d = h[j][j];
    for (int k = 0; k < j; ++k) d -= l[j][k] * l[j][k];
    l[j][j] = std::sqrt(d);
    for (int i = j + 1; i < n; ++i) {
      double t = h[i][j];
      for (int k = 0; k < j; ++k) t -= l[i][k] * l[j][k];
      l[i][j] = t / l[j][j];
    }
  }
  return l;
}

/// x with L L' x = b.
Vec solve_llt(const Mat& l, const Vec& b) {
  const int n = int(b.size());
  Vec y(b);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < i; ++k) y[i] -= l[i][k] * y[k];
    y[i] /= l[i][i];
  }
  for (int i = n - 1; i >= 0; --i) {
    for (int k = i + 1; k < n; ++k) y[i] -= l[k][i] * y[k];
    y[i] /= l[i][i];
  }
  return y;
}

/// A batch: entry b gets matrix hs[b-1] (diagonal and upper triangle; the lower triangle is filled with
/// a sentinel that must survive), shift mus[b-1] and right-hand side rhs[b-1].
struct Batch {
  std::vector<Mat> hs;
  Vec mus;
  std::vector<Vec> rhs;
  static constexpr double SENTINEL = 99.0;

  void load() const {
    for (std::size_t e = 0; e < hs.size(); ++e) {
      const int b = int(e) + 1, n = int(hs[e].size());
      for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) HESSBL(b, i, j) = i > j ? SENTINEL : hs[e][i - 1][j - 1];
        RHSBL(b, i) = rhs[e][i - 1];
        SOLBL(b, i) = SENTINEL;
      }
      ADDBL(b) = mus[e];
    }
  }
  int count() const { return int(hs.size()); }
  int order() const { return int(hs[0].size()); }
};

/// The factor of entry b as stored: L(i, j) at (b, j, i), 1/L(i, i) in DINVBL.
Mat stored_factor(int b, int n) {
  Mat l(n, Vec(n, 0.0));
  for (int i = 1; i <= n; ++i) {
    l[i - 1][i - 1] = 1.0 / DINVBL(b, i);
    for (int j = 1; j < i; ++j) l[i - 1][j - 1] = HESSBL(b, j, i);
  }
  return l;
}

Mat times_transpose(const Mat& l) {
  const int n = int(l.size());
  Mat m(n, Vec(n, 0.0));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) m[i][j] += l[i][k] * l[j][k];
  return m;
}

void expect_solution(int b, const Vec& x, double tol) {
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(SOLBL(b, int(i) + 1), x[i], tol) << "row " << i + 1;
}

void expect_lower_triangle_untouched(int b, int n) {
  for (int i = 2; i <= n; ++i)
    for (int j = 1; j < i; ++j) EXPECT_EQ(HESSBL(b, i, j), Batch::SENTINEL);
}

struct Factorisations : ::testing::Test {
  void SetUp() override { test::allocate_limits(4, 2, 3); }
};

TEST_F(Factorisations, ModifiedCholeskyClosedFormsOfOrderTwo) {
  const Mat spd{{4, 2}, {2, 3}};
  const Mat indefinite{{1, 2}, {2, 1}};
  const Mat negative_diagonal{{-1, 0}, {0, -2}};
  const Vec b{1, 2};
  const Batch batch{{spd, indefinite, spd, negative_diagonal}, {0.0, 0.0, 0.5, 0.0}, {b, b, b, b}};
  batch.load();
  FLASHCTL.IHINDB = 0;
  MCHOL_BLOCKS(batch.count(), 2, 3);

  // Positive definite: L = [[2, 0], [1, sqrt 2]], solution H^-1 b = (-1/8, 3/4).
  EXPECT_EQ(LSPDBL(1), 1);
  EXPECT_EQ(ADDBL(1), 0.0);
  EXPECT_EQ(HESSBL(1, 1, 2), 1.0);
  EXPECT_EQ(DINVBL(1, 1), 0.5);
  EXPECT_NEAR(DINVBL(1, 2), 1.0 / std::sqrt(2.0), 1e-15);
  expect_solution(1, {-0.125, 0.75}, 1e-15);

  // Indefinite: beta = 1; column 1 keeps d = 1 with bound kappa * 2 (theta = 2), so L21 = 2; column 2
  // has d = 1 - 4 = -3 and takes L22 = kappa eps^(1/4). ADDBL = max(4 kappa^2 - 1, q2^2 + 3).
  const double q2 = KAPPA * EPS4;
  EXPECT_EQ(LSPDBL(2), 0);
  EXPECT_DOUBLE_EQ(ADDBL(2), 4.0 * KAPPA * KAPPA - 1.0);
  EXPECT_EQ(HESSBL(2, 1, 2), 2.0);
  EXPECT_DOUBLE_EQ(1.0 / DINVBL(2, 2), q2);
  // L L' = H + diag(0, 3 + q2^2) = [[1, 2], [2, 4 + q2^2]], whose solution for b = (1, 2) is (1, 0).
  expect_solution(2, {1.0, 0.0}, 1e-12);

  // The positive definite matrix with the shift 0.5: the factor of H + 0.5 I, reported not positive
  // definite, every pivot above its bound, so no shortfall.
  const Mat shifted{{4.5, 2}, {2, 3.5}};
  EXPECT_EQ(LSPDBL(3), 0);
  EXPECT_EQ(ADDBL(3), 0.0);
  EXPECT_EQ(HESSBL(3, 1, 1), 4.5);
  EXPECT_EQ(HESSBL(3, 2, 2), 3.5);
  const Mat l3 = cholesky(shifted);
  EXPECT_NEAR(HESSBL(3, 1, 2), l3[1][0], 1e-15);
  EXPECT_NEAR(1.0 / DINVBL(3, 2), l3[1][1], 1e-15);
  expect_solution(3, solve_llt(l3, b), 1e-14);

  // No off-diagonal element and no positive diagonal element: the scale 1, so both pivots become
  // kappa eps^(1/4), finite; the shortfall is that of the second column.
  EXPECT_EQ(LSPDBL(4), 0);
  EXPECT_DOUBLE_EQ(1.0 / DINVBL(4, 1), q2);
  EXPECT_DOUBLE_EQ(1.0 / DINVBL(4, 2), q2);
  EXPECT_EQ(HESSBL(4, 1, 2), 0.0);
  EXPECT_DOUBLE_EQ(ADDBL(4), q2 * q2 + 2.0);
  expect_solution(4, {1.0 / (q2 * q2), 2.0 / (q2 * q2)}, 1e-6 * 2.0 / (q2 * q2));

  EXPECT_EQ(FLASHCTL.IHINDB, 1);
  for (int e = 1; e <= 4; ++e) expect_lower_triangle_untouched(e, 2);
}

TEST_F(Factorisations, ModifiedCholeskyOfOrderOneAndEmptyCalls) {
  struct Case {
    const char* name;
    double h, mu;
    int spd;
    double pivot, addbl;
  };
  const double q = KAPPA * EPS4;  // the bound of a scale-1 entry
  const Case cases[] = {
      {"positive", 9.0, 0.0, 1, 3.0, 0.0},
      {"positive, shifted", 9.0, 7.0, 0, 4.0, 0.0},
      {"negative", -4.0, 0.0, 0, q, q * q + 4.0},
  };
  Batch batch;
  for (const Case& c : cases) {
    batch.hs.push_back({{c.h}});
    batch.mus.push_back(c.mu);
    batch.rhs.push_back({1.0});
  }
  batch.load();
  FLASHCTL.IHINDB = 0;
  MCHOL_BLOCKS(3, 1, 3);
  for (int e = 1; e <= 3; ++e) {
    const Case& c = cases[e - 1];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LSPDBL(e), c.spd);
    EXPECT_DOUBLE_EQ(1.0 / DINVBL(e, 1), c.pivot);
    EXPECT_DOUBLE_EQ(ADDBL(e), c.addbl);
    EXPECT_DOUBLE_EQ(SOLBL(e, 1), 1.0 / (c.pivot * c.pivot));
  }
  EXPECT_EQ(FLASHCTL.IHINDB, 1);

  // Count 0: nothing is computed and the flag keeps its value; a positive definite call never
  // clears it.
  batch.load();
  FLASHCTL.IHINDB = 0;
  MCHOL_BLOCKS(0, 1, 3);
  EXPECT_EQ(FLASHCTL.IHINDB, 0);
  EXPECT_EQ(SOLBL(3, 1), Batch::SENTINEL);
  FLASHCTL.IHINDB = 1;
  MCHOL_BLOCKS(1, 1, 3);
  EXPECT_EQ(FLASHCTL.IHINDB, 1);
}

TEST_F(Factorisations, ModifiedCholeskyOfOrderSixAgainstPlainCholesky) {
  // M M' + I is positive definite; M M' - 3 I has negative eigenvalues (M is rank deficient).
  const Mat m{{1, 2, 0, 1, 0, 3}, {0, 1, 1, 2, 1, 0}, {2, 0, 1, 0, 1, 1},
              {1, 1, 1, 1, 1, 1}, {3, 1, 2, 2, 1, 0}, {0, 0, 1, 0, 2, 1}};
  Mat spd(6, Vec(6, 0.0)), indefinite(6, Vec(6, 0.0));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      for (int k = 0; k < 3; ++k) spd[i][j] += m[i][k] * m[j][k];
      indefinite[i][j] = spd[i][j] - (i == j ? 3.0 : 0.0);
      spd[i][j] += i == j ? 1.0 : 0.0;
    }
  const Vec b1{1, -2, 3, 0.5, -1, 2}, b2{0, 1, 0, 1, 0, 1};
  const Batch batch{{spd, indefinite}, {0.0, 0.0}, {b1, b1}};

  // Mode 1 factorises only; mode 2 then solves any right-hand side with the factors.
  batch.load();
  FLASHCTL.IHINDB = 0;
  MCHOL_BLOCKS(2, 6, 1);
  EXPECT_EQ(SOLBL(1, 1), Batch::SENTINEL);
  EXPECT_EQ(FLASHCTL.IHINDB, 1);
  EXPECT_EQ(LSPDBL(1), 1);
  EXPECT_EQ(LSPDBL(2), 0);
  EXPECT_GT(ADDBL(2), 0.0);

  const Mat l1 = stored_factor(1, 6), plain = cholesky(spd);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j <= i; ++j) EXPECT_NEAR(l1[i][j], plain[i][j], 1e-13) << i << "," << j;
  // The modified factor reproduces H + E, E diagonal and not negative.
  const Mat l2 = stored_factor(2, 6), m2 = times_transpose(l2);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      if (i == j)
        EXPECT_GE(m2[i][i] - indefinite[i][i], -1e-12) << i;
      else
        EXPECT_NEAR(m2[i][j], indefinite[i][j], 1e-12) << i << "," << j;
    }

  for (const Vec* rhs : {&b1, &b2}) {
    for (int e = 1; e <= 2; ++e)
      for (int i = 1; i <= 6; ++i) RHSBL(e, i) = (*rhs)[i - 1];
    MCHOL_BLOCKS(2, 6, 2);
    expect_solution(1, solve_llt(plain, *rhs), 1e-12);
    // The replaced pivots are small, so the solution is large: compared relative to its size.
    const Vec x2 = solve_llt(l2, *rhs);
    double size = 0.0;
    for (double v : x2) size = std::max(size, std::abs(v));
    expect_solution(2, x2, 1e-12 * size);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(RHSBL(1, i), (*rhs)[i - 1]);
  }
  for (int e = 1; e <= 2; ++e) expect_lower_triangle_untouched(e, 6);
}

/// Loads full symmetric matrices and right-hand sides for SPDLLT.
void load_full(const std::vector<Mat>& hs, const Vec& b) {
  for (std::size_t e = 0; e < hs.size(); ++e)
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 2; ++j) HESSBL(int(e) + 1, i, j) = hs[e][i - 1][j - 1];
      RHSBL(int(e) + 1, i) = b[i - 1];
    }
}

TEST_F(Factorisations, PlainCholeskyRaisesPivotsWithOneMessage) {
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  open_unit(MES_UNIT, "TEST.MES", Status::Unknown);
  const Vec b{1, 2};

  // Positive definite entries: the plain solution, no message, counters unchanged.
  const Mat a{{4, 2}, {2, 3}}, c{{9, 3}, {3, 5}};
  load_full({a, c}, b);
  SPDLLT(HESSBL, RHSBL, SOLBL, 2, 2);
  expect_solution(1, solve_llt(cholesky(a), b), 1e-15);
  expect_solution(2, solve_llt(cholesky(c), b), 1e-15);
  EXPECT_EQ(FLASHCTL.NSPDLL, 0);
  EXPECT_EQ(RUNCONTROL.HALVE, 0);
  flush_all_units();
  EXPECT_TRUE(!std::filesystem::exists(dir / "TEST.MES") || test::read_lines(dir / "TEST.MES").empty());

  // Two entries with one negative pivot each: pivot 2 of [[1, 2], [2, 1]] is 1 - 4 and pivot 1 of
  // [[-1, 0], [0, 1]] is -1; each becomes 1e-10.
  FLASHCTL.NSPDLL = 3;
  load_full({{{1, 2}, {2, 1}}, {{-1, 0}, {0, 1}}, a}, b);
  SPDLLT(HESSBL, RHSBL, SOLBL, 3, 2);
  EXPECT_EQ(FLASHCTL.NSPDLL, 5);
  EXPECT_EQ(RUNCONTROL.HALVE, 1);
  // L = [[1, 0], [2, 1e-5]]: L L' = [[1, 2], [2, 4 + 1e-10]], solution (1, 0).
  expect_solution(1, {1.0, 0.0}, 1e-6);
  expect_solution(2, {1e10, 2.0}, 1e-3);
  expect_solution(3, solve_llt(cholesky(a), b), 1e-15);
  flush_all_units();
  const std::vector<std::string> expected{"",
                                          "",
                                          " *** ERROR ***",
                                          " CALCULATION OF TOTAL FLUID VOLUME DERIVATIVES",
                                          " IN THE PRESSURE EQUATION :",
                                          " IN SUBROUTINE SPDLLT,",
                                          " THE HESSIAN MATRIX IS NOT SYMMETRIC POSITIVE DEFINITE",
                                          ""};
  EXPECT_EQ(test::read_lines(dir / "TEST.MES"), expected);
  close_all_units();
}

}  // namespace
}  // namespace mrx
