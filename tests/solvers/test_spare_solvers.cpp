// The solver routines that nothing in the run calls: GMRES on triplets against Gaussian elimination and
// its lines, the triplet and transposed products, the minimal standard generator, the time stamp, the
// multigrid preparation and point Gauss-Seidel on vertex rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "data/groups.hpp"
#include "solvers/csr_systems.hpp"
#include "solvers/solvers.hpp"
#include "solvers/spare_solvers.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

using test::Csr;
using test::Vec;
using Ints = std::vector<int>;

std::string console_of(const std::function<void()>& body) {
  return test::IterTest::console_of(body);
}

/// Triplets of a compressed-row matrix in shuffled order, the first entry split into two halves.
struct Triplets {
  int n = 0;
  Ints ia, ja;
  Vec a;
  int nz() const { return int(a.size()); }
};
Triplets triplets_of(const Csr& m, unsigned seed) {
  Triplets t;
  t.n = m.n;
  for (int i = 0; i < m.n; ++i)
    for (int p = m.ia[i]; p < m.ia[i + 1]; ++p)
      t.ia.push_back(i + 1), t.ja.push_back(m.ja[p - 1]), t.a.push_back(m.a[p - 1]);
  t.a[0] *= 0.5;
  t.ia.push_back(t.ia[0]), t.ja.push_back(t.ja[0]), t.a.push_back(t.a[0]);
  std::vector<std::size_t> order(t.a.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  Triplets s = t;
  for (std::size_t k = 0; k < order.size(); ++k)
    s.ia[k] = t.ia[order[k]], s.ja[k] = t.ja[order[k]], s.a[k] = t.a[order[k]];
  return s;
}

void mgmres(const Triplets& t, Vec& x, const Vec& b, int itr_max, int mr, double tol_abs, double tol_rel) {
  MGMRES_ST(t.n, t.nz(), t.ia.data(), t.ja.data(), t.a.data(), x.data(), b.data(), itr_max, mr, tol_abs,
            tol_rel);
}

TEST(SpareSolvers, TripletGmresAgainstGaussianElimination) {
  struct Case {
    const char* name;
    Csr m;
    int mr;
  };
  const Case cases[] = {{"random 5", test::random_dominant(5, 41), 5},
                        {"random 50", test::random_dominant(50, 42), 20},
                        {"random 200", test::random_dominant(200, 43), 20},
                        {"laplacian 12x9 shifted", test::laplacian(12, 9, 0.1), 20}};
  const double tol_abs = 1e-9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Triplets t = triplets_of(c.m, 7);
    const test::Dense A = c.m.dense();
    Vec x_true(c.m.n);
    for (int i = 0; i < c.m.n; ++i) x_true[i] = 1.0 + std::sin(0.37 * i);
    const Vec b = test::multiply(A, x_true);
    Vec x(c.m.n, 0.0);
    const std::string out = console_of([&] { mgmres(t, x, b, 200, c.mr, tol_abs, 1e-12); });
    EXPECT_NE(out.find(" \nMGMRES_ST:\n  Iterations = "), std::string::npos) << out;
    // Without a preconditioner the estimate is the residual of the system itself.
    Vec r = test::multiply(A, x);
    for (int i = 0; i < c.m.n; ++i) r[i] = b[i] - r[i];
    EXPECT_LE(test::norm(r), 1.01 * tol_abs + 1e-13);
    EXPECT_LT(test::max_abs_diff(x, test::dense_solve(A, b)), 1e-8);
  }
}

TEST(SpareSolvers, TripletGmresLinesAndStops) {
  // 4 x = 8: residual 8, the first step breaks down exactly with a residual of 0, and x = 8 / 4.
  Triplets one{1, {1}, {1}, {4.0}};
  Vec x{0.0};
  EXPECT_EQ(console_of([&] { mgmres(one, x, {8.0}, 5, 1, 0.0, 0.0); }),
            "  ITR =        1  Residual =    8.00000    \n"
            "  K =          1  Residual =    0.00000    \n"
            " \nMGMRES_ST:\n  Iterations =        1\n  Final residual =    0.00000    \n");
  EXPECT_EQ(x[0], 2.0);

  // No cycle allowed (N = MR is accepted): only the closing lines, x unchanged.
  Triplets two{2, {1, 2, 2}, {1, 1, 2}, {3.0, 1.0, 5.0}};
  Vec y{7.0, 9.0};
  EXPECT_EQ(console_of([&] {
              mgmres(two, y, {1.0, 1.0}, 0, 2, 1e-8, 1e-8);
            }),
            " \nMGMRES_ST:\n  Iterations =        0\n  Final residual =    0.00000    \n");
  EXPECT_EQ(y, (Vec{7.0, 9.0}));

  // N < MR stops before anything else, whatever ITR_MAX; so does a residual that is not finite.
  struct Stop {
    const char* name;
    Vec b;
    int itr_max, mr;
    std::string tail;
  };
  const Stop stops[] = {
      {"N < MR", {1, 1}, 0, 3, " \nMGMRES_ST - Fatal error!\n  N < MR.\n  N =        2\n  MR =        3\n"},
      {"NaN right-hand side",
       {std::nan(""), 1},
       4,
       2,
       "  ITR =        1  Residual =            NaN\n \nMGMRES_ST - Fatal error!\n  Residual is not finite\n"
       "  ITR  =        1\n  K    =        0\n"},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.name);
    Vec z(2, 0.0);
    int status = 0;
    const std::string out = console_of(
        [&] { status = run_with_stop_handler([&] { mgmres(two, z, s.b, s.itr_max, s.mr, 0, 0); }); });
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, s.tail);
    EXPECT_EQ(z, (Vec{0.0, 0.0}));
  }
}

TEST(SpareSolvers, TripletAndTransposedProducts) {
  // Two triplets at (1, 2) add up; the matrix is [[0, 5, 1], [2, 0, 0], [0, 4, 3]].
  const Ints ia{1, 2, 1, 3, 3, 1}, ja{2, 1, 3, 2, 3, 2};
  const Vec a{2.0, 2.0, 1.0, 4.0, 3.0, 3.0};
  const Vec x{1.0, 10.0, 100.0};
  Vec w(3, -1.0);
  AMULT_ST(3, 6, ia.data(), ja.data(), a.data(), x.data(), w.data());
  EXPECT_EQ(w, (Vec{150.0, 2.0, 340.0}));
  AMULT_ST(3, 0, ia.data(), ja.data(), a.data(), x.data(), w.data());
  EXPECT_EQ(w, Vec(3, 0.0));
  // A^T x = (2 * 10, 5 + 4 * 100, 1 + 3 * 100), by triplets and by compressed rows of the same matrix.
  const Vec expect{20.0, 405.0, 301.0};
  ATRANS_MULT_ST(3, 6, ia.data(), ja.data(), a.data(), x.data(), w.data());
  EXPECT_EQ(w, expect);
  const Ints cia{1, 3, 4, 6}, cja{2, 3, 1, 2, 3};
  const Vec ca{5.0, 1.0, 2.0, 4.0, 3.0};
  std::fill(w.begin(), w.end(), -1.0);
  ATRANS_MULT_CR(3, 5, cia.data(), cja.data(), ca.data(), x.data(), w.data());
  EXPECT_EQ(w, expect);
}

TEST(SpareSolvers, MinimalStandardGenerator) {
  int seed = 1;
  Vec r(3, -1.0);
  R8VEC_UNIFORM_01(3, seed, r.data());
  EXPECT_EQ(seed, 1622650073);
  const double seeds[3] = {16807, 282475249, 1622650073};
  const double values[3] = {7.826369259012501E-06, 0.1315377881362231, 0.755605322155149};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i], seeds[i] * 4.656612875E-10);
    EXPECT_NEAR(r[i], values[i], 1e-15 * values[i]);
  }
  // The next calls continue the sequence 16807 s mod (2^31 - 1), here in 64-bit arithmetic.
  std::int64_t s = seed;
  Vec more(1000);
  R8VEC_UNIFORM_01(1000, seed, more.data());
  for (int i = 0; i < 1000; ++i) {
    s = 16807 * s % 2147483647;
    ASSERT_EQ(more[i], double(s) * 4.656612875E-10) << i;
    ASSERT_GT(more[i], 0.0);
    ASSERT_LT(more[i], 1.0);
  }
  EXPECT_EQ(seed, s);
  // N of 0 leaves the seed; a seed of 0 stops whatever N is.
  R8VEC_UNIFORM_01(0, seed, nullptr);
  EXPECT_EQ(seed, s);
  int zero = 0, status = 0;
  const std::string out =
      console_of([&] { status = run_with_stop_handler([&] { R8VEC_UNIFORM_01(0, zero, nullptr); }); });
  EXPECT_NE(status, 0);
  EXPECT_EQ(out, " \nR8VEC_UNIFORM_01 - Fatal error!\n  Input value of SEED = 0.\n");
}

TEST(SpareSolvers, TimeStampLines) {
  struct Case {
    LocalTime t;
    const char* line;
  };
  const Case cases[] = {
      {{2026, 12, 5, 12, 0, 0, 0}, " 5 December 2026  12:00:00.000 Noon"},
      {{2026, 12, 5, 12, 0, 1, 0}, " 5 December 2026  12:00:01.000 PM"},
      {{2026, 1, 15, 0, 30, 0, 7}, "15 January 2026   0:30:00.007 AM"},
      {{2026, 5, 31, 13, 5, 9, 250}, "31 May 2026   1:05:09.250 PM"},
      {{1999, 9, 1, 11, 59, 59, 999}, " 1 September 1999  11:59:59.999 AM"},
  };
  for (const Case& c : cases) EXPECT_EQ(timestamp_line(c.t), c.line);
  const std::string out = console_of([] { PRINT_TIMESTAMP(); });
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

/// Vertex rows for the unstructured routines: list v of NBRV, its coefficients in PCOEF, PRHS.
struct VertexRows : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  static void load(const std::vector<Ints>& lists, const std::vector<Vec>& coef, const Vec& rhs) {
    const int N = int(lists.size());
    test::allocate_run({.NXM = N, .NYM = 1, .NZM = 1, .MAXNZM = 7});
    UGRID.NOV = GRID.NB = N;
    UGRID.NNBRV.allocate(N);
    UGRID.NBRV.allocate(N, 7);
    UGRID.IDIAGPOS.allocate(N);
    for (int v = 1; v <= N; ++v) {
      UGRID.NNBRV(v) = int(lists[v - 1].size());
      for (std::size_t k = 0; k < lists[v - 1].size(); ++k) {
        UGRID.NBRV(v, int(k) + 1) = lists[v - 1][k];
        SOLVER.PCOEF(v, int(k) + 1) = coef[v - 1][k];
        if (lists[v - 1][k] == v) UGRID.IDIAGPOS(v) = int(k) + 1;
      }
      SOLVER.PRHS(v) = rhs[v - 1];
    }
  }
  /// The vertex rows of a matrix with ascending rows.
  static void load(const Csr& m, const Vec& rhs) {
    std::vector<Ints> lists(m.n);
    std::vector<Vec> coef(m.n);
    for (int i = 0; i < m.n; ++i)
      for (int p = m.ia[i]; p < m.ia[i + 1]; ++p)
        lists[i].push_back(m.ja[p - 1]), coef[i].push_back(m.a[p - 1]);
    load(lists, coef, rhs);
  }
};

TEST_F(VertexRows, MultigridPreparation) {
  // Vertex 2's list starts with vertex 1: its row is divided by that coefficient, not by its diagonal.
  load({{1, 2}, {1, 2, 3}, {2, 3}}, {{4, -1}, {-2, 5, -1}, {-3, 6}}, {8, 10, 12});
  std::vector<double> AA(8);
  Ints IAA(4), JAA(8);
  AMG_CSR_BUILD(AA.data(), IAA.data(), JAA.data(), 7);
  EXPECT_EQ(IAA, (Ints{1, 3, 6, 8}));
  EXPECT_EQ(Ints(JAA.begin(), JAA.begin() + 7), (Ints{1, 2, 1, 2, 3, 2, 3}));
  EXPECT_EQ(Vec(AA.begin(), AA.begin() + 7), (Vec{4, -1, -2, 5, -1, -3, 6}));

  SamgSystem s;
  samg_system(3, s);
  EXPECT_EQ(Vec(s.AA.begin(), s.AA.begin() + 7), (Vec{1, -0.25, 1, -2.5, 0.5, 1, -2}));
  EXPECT_EQ(s.ff, (Vec{2, -5, -4}));
  EXPECT_EQ(s.uu, Vec(3, 0.0));

  // The driver: the "SAMG  " line from LEVEL 2 on, zero counts handed back, the package's last
  // solution returned to the pressures.
  for (const int levlit : {1, 2}) {
    SCOPED_TRACE(levlit);
    test::IterTest::settings({.IPREC = 1, .LEVLIT = levlit});
    SOLVER.NITLIN = 9;
    SOLVER.RELRES = 0.5;
    for (int i = 1; i <= 3; ++i) SOLVER.SOLW(i) = 100.0 * i, BLOCKSTATE.PRES(i) = -1;
    const std::string out = console_of([] { AMG_SOLVE(3); });
    EXPECT_EQ(out, levlit >= 2 ? " SAMG  \n" : "");
    EXPECT_EQ(SOLVER.NITLIN, 0);
    EXPECT_EQ(SOLVER.RELRES, 0.0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(BLOCKSTATE.PRES(i), 100.0 * i);
  }
}

TEST_F(VertexRows, GaussSeidelAgainstGaussianElimination) {
  const Csr m = test::laplacian(6, 5, 0.5);
  Csr sorted_m = m;
  // The Laplacian lists its rows from the highest column down: reverse each row to ascending order.
  for (int i = 0; i < m.n; ++i)
    for (int p = m.ia[i], q = m.ia[i + 1] - 1; p < m.ia[i + 1]; ++p, --q)
      sorted_m.ja[p - 1] = m.ja[q - 1], sorted_m.a[p - 1] = m.a[q - 1];
  Vec x_true(m.n);
  for (int i = 0; i < m.n; ++i) x_true[i] = 1.0 + 0.5 * std::cos(0.3 * i);
  const test::Dense A = m.dense();
  const Vec b = test::multiply(A, x_true);
  load(sorted_m, b);
  Vec first;
  for (const double old : {0.0, 5000.0}) {
    for (int i = 1; i <= m.n; ++i) BLOCKSTATE.PRES(i) = old + i;
    GAUSS_SEIDEL_UG();
    const Vec p(BLOCKSTATE.PRES.data(), BLOCKSTATE.PRES.data() + m.n);
    // A sweep contracts the error by at most 4 / 4.5 (max norm): the last change of 1E-9 leaves under 1E-8.
    EXPECT_LT(test::max_abs_diff(p, test::dense_solve(A, b)), 1e-8);
    if (first.empty()) first = p;
    EXPECT_EQ(p, first);  // the pressures on entry do not enter
  }
  EXPECT_EQ(SOLVER.gauss_seidel_unsettled, 0);
}

TEST_F(VertexRows, GaussSeidelSettlingBoundAndCap) {
  struct Case {
    const char* name;
    std::vector<Ints> lists;
    std::vector<Vec> coef;
    Vec rhs;
    int sweeps;
    std::string line;
  };
  const Case cases[] = {
      // One vertex: the first sweep moves it from 0 to PRHS; a change equal to the bound is small.
      {"change at the bound", {{1}}, {{1.0}}, {9.999999717180685E-10}, 1, ""},
      {"change just above it", {{1}}, {{1.0}}, {1.0E-9}, 2, ""},
      // x1 = 1 - x2, x2 = -x1: every sweep moves both by one more; the cap ends it.
      {"no settling",
       {{1, 2}, {1, 2}},
       {{1, 1}, {1, 1}},
       {1, 0},
       10000,
       " *** GAUSS_SEIDEL_UG: PRESSURES NOT SETTLED AFTER 10000 SWEEPS ***\n"},
      {"zero diagonal",
       {{1}},
       {{0.0}},
       {1.0},
       1,
       " *** GAUSS_SEIDEL_UG: A PRESSURE CHANGE IS NOT A FINITE NUMBER ***\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.lists, c.coef, c.rhs);
    const std::string out = console_of([] { GAUSS_SEIDEL_UG(); });
    EXPECT_EQ(out, c.line);
    EXPECT_EQ(SOLVER.gauss_seidel_sweeps, c.sweeps);
    EXPECT_EQ(SOLVER.gauss_seidel_unsettled, c.line.empty() ? 0 : 1);
  }
}

}  // namespace
}  // namespace mrx
