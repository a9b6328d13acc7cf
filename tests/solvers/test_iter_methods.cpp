// The three methods through ITER_SOLVE: every method and preconditioner on a nonsymmetric system
// against a dense solve, an exact start, the iteration limit, the minimal-residual steps of ORTHOMIN
// restarted at every iteration, BCG as conjugate gradients on a symmetric matrix, the breakdowns and
// the stagnation test, the accuracy figures and a workspace that is too short.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "iter_fixture.hpp"
#include "solvers/solvers.hpp"

namespace mrx {
namespace {

using test::Dense;
using test::Settings;
using test::Vec;

const char* const METHOD_NAMES[4] = {"", "BCG", "BCGS", "OMIN"};

struct IterMethods : test::IterTest {
  /// One solve of the method through the dispatch; the pressures after it.
  Vec solve(int method) {
    ITER_SOLVE(g.N(), method);
    return pressures(g.N());
  }
  static int failures() { return SOLVER.iter_unconverged + SOLVER.iter_breakdowns + SOLVER.iter_stagnations; }
  /// |b - A p| for the system in PCOEF and PRHS.
  double residual_norm(const Vec& p) const {
    const Vec ap = test::multiply(dense(), p);
    Vec r = rhs(g.N());
    for (std::size_t i = 0; i < r.size(); ++i) r[i] -= ap[i];
    return test::norm(r);
  }
};

TEST_F(IterMethods, EveryMethodAndPreconditionerSolvesANonsymmetricSystem) {
  struct Case {
    int method, iprec, methsl, ns1, ns2;
  };
  std::vector<Case> cases;
  for (int method = 1; method <= 3; ++method)
    for (int iprec = 1; iprec <= 4; ++iprec)
      for (int methsl : {1, 3}) cases.push_back({method, iprec, methsl, 5, 1000000});
  cases.push_back({3, 3, 2, 1, 1000000});  // ORTHOMIN(1)
  cases.push_back({3, 1, 1, 2, 7});        // ORTHOMIN(2) restarted every 7 iterations
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(METHOD_NAMES[c.method]) + " IPREC " + std::to_string(c.iprec) + " METHSL " +
                 std::to_string(c.methsl) + " NS1 " + std::to_string(c.ns1) + " NS2 " +
                 std::to_string(c.ns2));
    grid(2, 3, 2,
         {.IPRESS = 2 + c.method,
          .IPREC = c.iprec,
          .METHSL = c.methsl,
          .OMEGA = 0.6,
          .NS1 = c.ns1,
          .NS2 = c.ns2,
          .ZETAIT = 1e-11});
    nonsymmetric();
    const Vec x = test::dense_solve(dense(), rhs(g.N()));
    const Vec p = solve(c.method);
    EXPECT_LT(test::max_abs_diff(p, x), 1e-6);
    EXPECT_EQ(failures(), 0);
    EXPECT_GT(SOLVER.IPARM(1), 0);
  }
}

TEST_F(IterMethods, OneIterationWhenTheFactorsAreExact) {
  // On a line of blocks the incomplete factors are complete: A^ = I, and one step solves.
  for (int method = 1; method <= 3; ++method)
    for (int iprec : {3, 4}) {
      SCOPED_TRACE(std::string(METHOD_NAMES[method]) + " IPREC " + std::to_string(iprec));
      grid(1, 7, 1, {.IPRESS = 2 + method, .IPREC = iprec, .METHSL = 2});
      nonsymmetric();
      const Vec x = test::dense_solve(dense(), rhs(g.N()));
      EXPECT_LT(test::max_abs_diff(solve(method), x), 1e-9);
      EXPECT_EQ(SOLVER.IPARM(1), 1);
    }
}

TEST_F(IterMethods, DefaultRecordsInTheEcho) {
  grid(1, 1, 1);
  auto& IPARM = SOLVER.IPARM;
  auto& RPARM = SOLVER.RPARM;
  SOLVER_DEFAULTS(IPARM, RPARM);
  IPARM(2) = 3;  // the echo needs LEVEL 3
  int IER = 0;
  // 1.0E-6 held in single precision is 9.999999974752427E-7: 0.10000000E-05 in E15.8.
  EXPECT_EQ(console_of([&] { ECHALL(IPARM, RPARM, 1, IER); }),
            "\n     INITIAL ITERATIVE PARAMETERS\n\n"
            "          IPARM(1) =            100    (ITMAX )\n"
            "          IPARM(2) =              3    (LEVEL )\n"
            "          IPARM(3) =              6    (NOUT  )\n"
            "          IPARM(4) =              0    (IDGTS )\n"
            "          IPARM(5) =              5    (NS1   )\n"
            "          IPARM(6) =        1000000    (NS2   )\n"
            "          RPARM(1) = 0.10000000E-05    (ZETA  )\n"
            "          RPARM(2) = 0.00000000E+00    (TIMIT )\n"
            "          RPARM(3) = 0.00000000E+00    (DIGIT1)\n"
            "          RPARM(4) = 0.00000000E+00    (DIGIT2)\n");
  EXPECT_EQ(RPARM(1), 9.999999974752427e-7);
  EXPECT_EQ(IER, 0);
}

TEST_F(IterMethods, ExactStartAndIterationLimit) {
  // Integer coefficients, pressures and right-hand side: A x = b holds exactly.
  const auto exact = [&](const Settings& s) {
    grid(1, 3, 2, s);
    system([](int n, int j) { return j == 4 ? 8.0 : -1.0; }, [](int) { return 0.0; },
           [](int n) { return 10.0 * n; });
    const Vec b = test::multiply(dense(), pressures(g.N()));
    for (int n = 1; n <= g.N(); ++n) SOLVER.PRHS(n) = b[n - 1];
  };
  for (int method = 1; method <= 3; ++method)
    for (int iprec : {1, 2}) {
      SCOPED_TRACE(std::string(METHOD_NAMES[method]) + " IPREC " + std::to_string(iprec));
      exact({.IPRESS = 2 + method, .IPREC = iprec, .ZETAIT = 1e-8});
      const Vec p0 = pressures(g.N());
      EXPECT_EQ(solve(method), p0);
      EXPECT_EQ(SOLVER.IPARM(1), 0);
      // BCG hands back the residual norm, the others the tolerance.
      EXPECT_EQ(SOLVER.RPARM(1), method == 1 ? 0.0 : 1e-8);
      EXPECT_EQ(failures(), 0);
    }

  // One block, 2 p = 4 from p = 1: the relative residual is 0.5, converged only below a tolerance.
  for (const double zetait : {0.5, std::nextafter(0.5, 1.0)}) {
    SCOPED_TRACE(zetait);
    grid(1, 1, 1, {.IPRESS = 4, .ZETAIT = zetait});
    system([](int, int j) { return j == 4 ? 2.0 : 0.0; }, [](int) { return 4.0; }, [](int) { return 1.0; });
    EXPECT_EQ(solve(2), Vec{zetait > 0.5 ? 1.0 : 2.0});
    EXPECT_EQ(SOLVER.IPARM(1), zetait > 0.5 ? 0 : 1);
  }

  // ITMAX 0: the test runs once and fails, and the old pressures come back (through U U^-1 with the
  // factorisation); ITMAX 1: one update.
  struct Limit {
    int method, iprec, itmax;
  };
  const Limit LIMITS[] = {{1, 1, 0}, {2, 3, 0}, {3, 4, 0}, {1, 3, 1}, {2, 2, 1}, {3, 1, 1}};
  const char* const ITERATION_ROUTINE[4] = {"", "ITBCG ", "ITBCGS", "ITOMIN"};
  for (const Limit& l : LIMITS) {
    SCOPED_TRACE(std::string(METHOD_NAMES[l.method]) + " IPREC " + std::to_string(l.iprec) + " ITMAX " +
                 std::to_string(l.itmax));
    grid(2, 2, 2, {.IPRESS = 2 + l.method, .IPREC = l.iprec, .OMEGA = 1.0, .ITMAX = l.itmax, .LEVLIT = 1});
    nonsymmetric();
    const Vec p0 = pressures(g.N());
    Vec p;
    const std::string out = console_of([&] { p = solve(l.method); });
    EXPECT_NE(out.find(" ROUTINE " + std::string(ITERATION_ROUTINE[l.method]) + "\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find(" FAILURE TO CONVERGE IN ITMAX ITERATIONS" + std::string(41, ' ') + "\n"),
              std::string::npos);
    EXPECT_EQ(SOLVER.IPARM(1), l.itmax);
    EXPECT_EQ(SOLVER.RPARM(1), SOLVER.RELRES);
    EXPECT_EQ(SOLVER.iter_unconverged, 1);
    if (l.itmax == 0) {
      EXPECT_LT(test::max_abs_diff(p, p0), 1e-9);
    } else {
      // The solve ends with its iterate, or with the start when that had the smaller residual.
      EXPECT_LE(residual_norm(p), residual_norm(p0));
    }
  }
}

TEST_F(IterMethods, OrthominRestartedAtEveryIterationTakesMinimalResidualSteps) {
  for (int ns2 : {1, 0}) {
    SCOPED_TRACE("NS2 " + std::to_string(ns2));
    grid(1, 3, 3, {.IPRESS = 5, .IPREC = 1, .ITMAX = 3, .NS2 = ns2});
    nonsymmetric();
    const Dense A = dense();
    const Vec b = rhs(g.N());
    // y := y + omega r, omega = (r, A r) / |A r|^2, with r = b - A y recomputed at every step.
    Vec y = pressures(g.N());
    for (int k = 0; k < 3; ++k) {
      const Vec ay = test::multiply(A, y);
      Vec r(y.size());
      for (std::size_t i = 0; i < y.size(); ++i) r[i] = b[i] - ay[i];
      const Vec ar = test::multiply(A, r);
      double rar = 0.0, arar = 0.0;
      for (std::size_t i = 0; i < y.size(); ++i) {
        rar += r[i] * ar[i];
        arar += ar[i] * ar[i];
      }
      for (std::size_t i = 0; i < y.size(); ++i) y[i] += rar / arar * r[i];
    }
    EXPECT_LT(test::max_abs_diff(solve(3), y), 1e-9);
    EXPECT_EQ(SOLVER.IPARM(1), 3);
  }
}

TEST_F(IterMethods, OrthominIsTruncatedAndRestartedGcr) {
  // Generalised conjugate residuals written out: each new direction r made A-orthogonal to the images
  // of the last NS1 directions kept since the restart, then the step that minimises the residual.
  struct Case {
    int ns1, ns2;
  };
  const Case CASES[] = {{1, 1000000}, {2, 1000000}, {6, 1000000}, {3, 4}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("NS1 " + std::to_string(c.ns1) + " NS2 " + std::to_string(c.ns2));
    const int iterations = 6;
    grid(2, 3, 2, {.IPRESS = 5, .IPREC = 1, .ITMAX = iterations, .NS1 = c.ns1, .NS2 = c.ns2});
    nonsymmetric(0.05);
    const Dense A = dense();
    const Vec b = rhs(g.N());
    const std::size_t N = b.size();
    const auto dot = [N](const Vec& u, const Vec& v) {
      double s = 0.0;
      for (std::size_t i = 0; i < N; ++i) s += u[i] * v[i];
      return s;
    };
    Vec x = pressures(g.N()), r(N);
    std::vector<Vec> P, AP;
    for (int k = 0; k < iterations; ++k) {
      if (k % c.ns2 == 0) {
        P.clear();
        AP.clear();
        const Vec ax = test::multiply(A, x);
        for (std::size_t i = 0; i < N; ++i) r[i] = b[i] - ax[i];
      }
      Vec p = r, ap = test::multiply(A, r);
      const Vec ar = ap;
      for (std::size_t j = 0; j < P.size(); ++j) {
        const double beta = -dot(ar, AP[j]) / dot(AP[j], AP[j]);
        for (std::size_t i = 0; i < N; ++i) {
          p[i] += beta * P[j][i];
          ap[i] += beta * AP[j][i];
        }
      }
      const double omega = dot(r, ar) / dot(ap, ap);
      for (std::size_t i = 0; i < N; ++i) {
        x[i] += omega * p[i];
        r[i] -= omega * ap[i];
      }
      P.push_back(p);
      AP.push_back(ap);
      if (int(P.size()) > c.ns1) {
        P.erase(P.begin());
        AP.erase(AP.begin());
      }
    }
    EXPECT_LT(test::max_abs_diff(solve(3), x), 1e-8);
    EXPECT_EQ(SOLVER.IPARM(1), iterations);
  }
}

TEST_F(IterMethods, BcgOnASymmetricMatrixIsConjugateGradients) {
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("iterations " + std::to_string(k));
    grid(2, 3, 2, {.IPRESS = 3, .IPREC = 1, .ITMAX = k});
    // Symmetric: the coupling of a face depends on its two blocks alike.
    system([](int, int) { return 0.0; }, [](int n) { return 100.0 * std::cos(n); },
           [](int n) { return 50.0 * n; });
    for (int n = 1; n <= g.N(); ++n) {
      double off = 0.0;
      for (int j : {1, 2, 3, 5, 6, 7}) {
        if (!g.has(n, j)) continue;
        const int m = n + g.offset(j), lo = std::min(n, m), hi = std::max(n, m);
        SOLVER.PCOEF(n, j) = -(0.5 + 0.1 * ((3 * lo + 5 * hi) % 7));
        off -= SOLVER.PCOEF(n, j);
      }
      SOLVER.PCOEF(n, 4) = off + 0.3;
    }
    const Dense A = dense();
    ASSERT_EQ(A, test::transpose(A));
    // Conjugate gradients from the old pressures.
    Vec x = pressures(g.N()), r = rhs(g.N());
    const Vec ax = test::multiply(A, x);
    for (std::size_t i = 0; i < x.size(); ++i) r[i] -= ax[i];
    Vec p = r;
    double rr = 0.0;
    for (double v : r) rr += v * v;
    for (int it = 0; it < k; ++it) {
      const Vec ap = test::multiply(A, p);
      double pap = 0.0;
      for (std::size_t i = 0; i < x.size(); ++i) pap += p[i] * ap[i];
      const double alpha = rr / pap;
      double rr_new = 0.0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] += alpha * p[i];
        r[i] -= alpha * ap[i];
        rr_new += r[i] * r[i];
      }
      for (std::size_t i = 0; i < x.size(); ++i) p[i] = r[i] + rr_new / rr * p[i];
      rr = rr_new;
    }
    EXPECT_LT(test::max_abs_diff(solve(1), x), 1e-9);
  }
}

TEST_F(IterMethods, BreakdownsAndStagnation) {
  struct Case {
    const char* name;
    int method;
    int system;  // 0 skew-symmetric pair, 1 a residual orthogonal to its shadow, 2 zero matrix
    const char* routine;
    const char* message;
    Vec kept;  // the pressures the solve ends with
    int breakdowns, stagnations;
  };
  // Each solve starts from y = 0, whose residual b has norm 1. Cases 4 and 5 stop at (1, 0, 0, 0) and
  // (1, -1, 1, 0), whose residuals (0, -1, 1, 0) and (0, 3, -1, 0) are larger: they end with the start.
  const Case CASES[] = {
      {"BCG, (p~, A p) = 0", 1, 0, "ITBCG ", "ACCELERATION ALGORITHM BREAKS DOWN", {0, 0, 0, 0}, 1, 0},
      {"BCGS, (r~, A p) = 0", 2, 0, "ITBCGS", "ACCELERATION ALGORITHM BREAKS DOWN", {0, 0, 0, 0}, 1, 0},
      {"ORTHOMIN, steps of zero length",
       3,
       0,
       "CKCONV",
       "ITERATIVE METHOD HAS GONE TO SLEEP",
       {0, 0, 0, 0},
       0,
       1},
      {"BCG, (r, r~) = 0", 1, 1, "ITBCG ", "ACCELERATION ALGORITHM BREAKS DOWN", {0, 0, 0, 0}, 1, 0},
      {"BCGS, (r~, r) = 0", 2, 1, "ITBCGS", "ACCELERATION ALGORITHM BREAKS DOWN", {0, 0, 0, 0}, 1, 0},
      {"ORTHOMIN, A r = 0", 3, 2, "ITOMIN", "ACCELERATION ALGORITHM BREAKS DOWN", {0, 0, 0, 0}, 1, 0},
  };
  // Carried on (factor 10), each solve breaks down or stagnates again from where it is, ends and keeps
  // the same pressures.
  for (int factor : {1, 10})
    for (const Case& c : CASES) {
      SCOPED_TRACE(std::string(c.name) + ", factor " + std::to_string(factor));
      grid(1, 2, 2, {.IPRESS = 2 + c.method, .IPREC = 1});
      SOLVER.carry_on_factor = factor;
      // 0: blocks 1 and 2 coupled by a12 = 1, a21 = -1 and nothing else, b = (1, 1, 0, 0).
      // 1: a11 = a12 = a13 = a21 = 1, a31 = -1, a22 = 4, a33 = 2, a44 = 1, b = e1: after the first step
      //    r = (0, -1, 1, 0) and r~ = (0, -1, -1, 0) (BCG), or (r~, r) = 0 (BCGS), with a step of zero.
      system([](int, int) { return 0.0; },
             [&](int n) { return n == 1 || (c.system == 0 && n == 2) ? 1.0 : 0.0; }, [](int) { return 0.0; });
      auto& A = SOLVER.PCOEF;
      if (c.system == 0) {
        A(1, 5) = 1.0;
        A(2, 3) = -1.0;
      }
      if (c.system == 1) {
        A(1, 4) = A(1, 5) = A(1, 6) = A(2, 3) = A(4, 4) = 1.0;
        A(3, 2) = -1.0;
        A(2, 4) = 4.0;
        A(3, 4) = 2.0;
      }
      const std::string out = console_of([&] { solve(c.method); });
      EXPECT_NE(out.find(" ROUTINE " + std::string(c.routine) + "\n " + c.message), std::string::npos) << out;
      EXPECT_EQ(pressures(4), c.kept);
      EXPECT_EQ(SOLVER.iter_breakdowns, c.breakdowns);
      EXPECT_EQ(SOLVER.iter_stagnations, c.stagnations);
      EXPECT_EQ(SOLVER.iter_unconverged, 0);
      EXPECT_EQ(SOLVER.iter_failed, 1);
    }
}

TEST_F(IterMethods, StagnationTestOverTheLastTwentyValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<double(int)> relres;  // RELRES of the test at NITLIN = it
    int stagnant_at;                    // NITLIN of the test that finds stagnation, 0 for none by 30
  };
  const Case CASES[] = {
      {"equal values", [](int) { return 0.5; }, 20},
      {"one value within 100 SRELPR", [](int it) { return it == 5 ? 0.5 * (1 + 2e-14) : 0.5; }, 20},
      // The value of test 5 leaves the history at test 25.
      {"one value beyond 100 SRELPR", [](int it) { return it == 5 ? 0.5 * (1 + 3e-14) : 0.5; }, 25},
      {"not a number", [&](int it) { return it == 0 ? 0.5 : nan; }, 20},
      {"falling", [](int it) { return 0.5 * std::pow(0.9, it); }, 0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(1, 1, 1);
    SOLVER.LEVEL = -1;
    int IER = 0, found = 0;
    for (int it = 0; it <= 30 && found == 0; ++it) {
      SOLVER.NITLIN = it;
      SOLVER.RELRES = c.relres(it);
      CKCONV(IER);
      if (IER == -3) found = it;
    }
    EXPECT_EQ(found, c.stagnant_at);
  }
}

TEST_F(IterMethods, AccuracyFigures) {
  for (int iprec : {1, 3}) {
    SCOPED_TRACE("IPREC " + std::to_string(iprec));
    grid(2, 3, 2, {.IPRESS = 3, .IPREC = iprec, .ITMAX = 2, .IDGTS = 0});
    nonsymmetric();
    const Dense A = dense();
    const Vec b = rhs(g.N());
    ITER_SOLVE(g.N(), 1);
    // DIGIT2 from the residual of the transformed system recomputed from the iterate: for IPREC 1
    // that of A x = b; DIGIT1 from the residual the method carried, close to it after two steps.
    const double DIGIT1 = SOLVER.RPARM(3), DIGIT2 = SOLVER.RPARM(4);
    if (iprec == 1) {
      const Vec ax = test::multiply(A, pressures(g.N()));
      Vec r(b.size());
      for (std::size_t i = 0; i < b.size(); ++i) r[i] = b[i] - ax[i];
      EXPECT_NEAR(DIGIT2, -std::log10(test::norm(r) / test::norm(b)), 1e-9);
    }
    EXPECT_NEAR(DIGIT1, DIGIT2, 1e-6);
    EXPECT_GT(DIGIT2, 0.5);
  }
  // IDGTS below 0: no figures.
  grid(2, 3, 2, {.IPRESS = 4, .ITMAX = 2, .IDGTS = -1});
  nonsymmetric();
  ITER_SOLVE(g.N(), 2);
  EXPECT_EQ(SOLVER.RPARM(3), 0.0);
  EXPECT_EQ(SOLVER.RPARM(4), 0.0);
}

TEST_F(IterMethods, WorkspaceTooShort) {
  // ORTHOMIN with NS1 = 2 needs 2 (N + 2 (N + 1)) = 6 N + 4 entries; 6 N are offered.
  grid(2, 2, 2, {.IPRESS = 5, .NS1 = 2});
  nonsymmetric();
  const int N = g.N();
  int IER = 0;
  PREP(N, IER);
  SOLVER.IPARM(1) = 50;
  SOLVER.IPARM(2) = 0;
  SOLVER.IPARM(3) = 6;
  SOLVER.IPARM(4) = 0;
  SOLVER.IPARM(5) = 2;
  SOLVER.IPARM(6) = 100;
  SOLVER.RPARM(1) = 1e-8;
  Vec w(6 * N, 0.0);
  int NWKSP = 6 * N;
  const Vec y0(SOLVER.SOLW.data(), SOLVER.SOLW.data() + N);
  const std::string out = console_of([&] {
    OMIN(N, vec(SOLVER.SOLW, N), vec(SOLVER.RHSW, N), {w.data(), NWKSP}, NWKSP, SOLVER.IPARM, SOLVER.RPARM,
         IER);
  });
  EXPECT_EQ(IER, -1);
  EXPECT_EQ(NWKSP, 6 * N + 4);
  EXPECT_NE(out.find(" ROUTINE OMIN  \n INSUFFICIENT WORKSPACE"), std::string::npos) << out;
  EXPECT_EQ(Vec(SOLVER.SOLW.data(), SOLVER.SOLW.data() + N), y0);
  EXPECT_EQ(SOLVER.IPARM(1), 0);

  // Sized at start-up by the method and NS1, the same workspace on a full grid is enough.
  EXPECT_EQ(SOLVER.WKSP.size(), std::size_t(6 * SIZES.NBM + 4));
  ITER_SOLVE(N, 3);
  EXPECT_EQ(failures(), 0);
  EXPECT_GT(SOLVER.IPARM(1), 0);
}

// A solve that its ITMAX iterations leave unconverged is carried on within the same solve: four
// iterations do not solve the nonsymmetric system, up to ten times four do, to the solution of the dense
// elimination. Without carrying on (factor 1) the solve ends unconverged, with an iterate no worse than
// its start.
TEST_F(IterMethods, SolveCarriedOnBeyondItmaxConverges) {
  for (int method = 1; method <= 3; ++method)
    for (int iprec : {1, 3})
      for (int factor : {1, 10}) {
        SCOPED_TRACE(std::string(METHOD_NAMES[method]) + " IPREC " + std::to_string(iprec) + " factor " +
                     std::to_string(factor));
        grid(2, 3, 2, {.IPRESS = 2 + method, .IPREC = iprec, .OMEGA = 0.6, .ITMAX = 4, .ZETAIT = 1e-11});
        SOLVER.carry_on_factor = factor;
        nonsymmetric();
        const Vec x = test::dense_solve(dense(), rhs(g.N()));
        const Vec p0 = pressures(g.N());
        const Vec p = solve(method);
        EXPECT_EQ(SOLVER.iter_unconverged, 1);
        if (factor == 10) {
          EXPECT_EQ(SOLVER.last_ier, 0);
          EXPECT_EQ(SOLVER.iter_failed, 0);
          EXPECT_LT(test::max_abs_diff(p, x), 1e-6);
          EXPECT_GT(SOLVER.last_iterations, 4);
          EXPECT_LE(SOLVER.last_iterations, 40);
        } else {
          EXPECT_EQ(SOLVER.last_ier, 1);
          EXPECT_EQ(SOLVER.iter_failed, 1);
          EXPECT_EQ(SOLVER.last_iterations, 4);
          EXPECT_LE(residual_norm(p), residual_norm(p0));
        }
      }
}

// Nine blocks (1 x 3 x 3), coefficients in quarters: PCOEF columns x-, z-, y-, centre, y+, z+, x+ of each
// block, then b. From y = 0 the residual of conjugate gradients squared falls to a third of |b| by the
// fifth iteration and grows to about 900 |b| at the sixth.
const double DIVERGING[9][8] = {{0, 0, 0, 0.75, -1.25, 1, 0, 0},   {0, 0, 1.25, 1, -2, -2, 0, -2},
                                {0, 0, -0.5, 0.5, 0, 0.75, 0, -3}, {0, 2.25, 0, -0.5, -2.25, -1.75, 0, -5},
                                {0, 0.25, -1, 0, 1, 2, 0, 0},      {0, -1.25, -1, 0.5, 0, 1.5, 0, -1},
                                {0, -1.25, 0, 0, -1.75, 0, 0, -5}, {0, -0.5, 2, 0.5, 0.25, 0, 0, -1},
                                {0, -1.75, 2, 0.25, 0, 0, 0, 2}};

// The solve does not end with an iterate whose residual is larger than that of its start: held to its six
// iterations it ends with the start; carried on, from its fifth iterate, it converges.
TEST_F(IterMethods, DivergingSolveEndsWithNoIterateWorseThanItsStart) {
  const auto& COEF = DIVERGING;
  const auto residual = [&](const Dense& A, const Vec& p) {
    const Vec ap = test::multiply(A, p);
    Vec r = rhs(g.N());
    for (std::size_t i = 0; i < r.size(); ++i) r[i] -= ap[i];
    return test::norm(r);
  };
  for (int factor : {1, 10}) {
    SCOPED_TRACE("factor " + std::to_string(factor));
    grid(1, 3, 3, {.IPRESS = 4, .IPREC = 1, .ITMAX = 6, .ZETAIT = 1e-10});
    SOLVER.carry_on_factor = factor;
    system([&](int n, int j) { return COEF[n - 1][j - 1]; }, [&](int n) { return COEF[n - 1][7]; },
           [](int) { return 0.0; });
    const Dense A = dense();
    const Vec p = solve(2);
    for (double v : p) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LE(residual(A, p), residual(A, Vec(9, 0.0)));
    EXPECT_EQ(SOLVER.iter_unconverged, 1);
    if (factor == 1) {
      // Six iterations end far above the start.
      EXPECT_GT(SOLVER.RELRES, 100.0);
      EXPECT_EQ(p, Vec(9, 0.0));
      EXPECT_EQ(SOLVER.last_ier, 1);
      EXPECT_EQ(SOLVER.last_relres, 1.0);
    } else {
      EXPECT_EQ(SOLVER.last_ier, 0);
      EXPECT_LT(test::max_abs_diff(p, test::dense_solve(A, rhs(9))), 1e-8);
    }
  }
}

// Carried on at ITMAX 6, the diverging solve starts again from its fifth iterate, which the pass kept: it
// gives the bits of a pass of five iterations from y = 0 followed by a solve from that iterate with the 54
// iterations left of ten times ITMAX, in six iterations more than that solve, not eleven (the five to
// reach the iterate are not taken again).
TEST_F(IterMethods, CarriedOnSolveStartsFromTheIterateItsPassKept) {
  const auto solve_from = [&](const Vec& start, int ITMAX, int factor) {
    grid(1, 3, 3, {.IPRESS = 4, .IPREC = 1, .ITMAX = ITMAX, .ZETAIT = 1e-10});
    SOLVER.carry_on_factor = factor;
    system([&](int n, int j) { return DIVERGING[n - 1][j - 1]; }, [&](int n) { return DIVERGING[n - 1][7]; },
           [&](int n) { return start[n - 1]; });
    return solve(2);
  };
  const Vec zero(9, 0.0);
  solve_from(zero, 6, 1);
  ASSERT_EQ(SOLVER.last_ier, 1);
  ASSERT_EQ(SOLVER.best_iteration, 5);
  const Vec fifth = solve_from(zero, 5, 1);
  const Vec reference = solve_from(fifth, 54, 1);
  ASSERT_EQ(SOLVER.last_ier, 0);
  const int reference_iterations = SOLVER.last_iterations;
  const Vec p = solve_from(zero, 6, 10);
  EXPECT_EQ(SOLVER.last_ier, 0);
  EXPECT_EQ(SOLVER.iter_unconverged, 1);
  EXPECT_EQ(p, reference);
  EXPECT_EQ(SOLVER.last_iterations, 6 + reference_iterations);
}

// A nonsymmetric system of nine blocks (coefficients in quarters from -2 to 1.75 at every neighbour, b
// likewise, from a linear congruential sequence) from y = 0: BCG and conjugate gradients squared keep
// their residuals above |b| for more than their first four iterations and converge later. Carried on at
// ITMAX 4, the pass's iterate of smallest residual is its start, from which carrying on would take the
// same iterations again: the pass goes on instead, and gives the bits and the iterations of a solve with
// a large ITMAX (here ten times 4, the budget of carrying on).
TEST_F(IterMethods, CarriedOnSolveWhoseBestIterateIsItsStartIsASolveWithALargeItmax) {
  for (int method : {1, 2}) {
    SCOPED_TRACE(METHOD_NAMES[method]);
    const auto solve_at = [&](int ITMAX, int factor) {
      grid(1, 3, 3, {.IPRESS = 2 + method, .IPREC = 1, .ITMAX = ITMAX, .ZETAIT = 1e-10});
      SOLVER.carry_on_factor = factor;
      unsigned x = 29u;
      const auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return double(int(x >> 28) - 8) * 0.25;
      };
      system([&](int, int) { return next(); }, [&](int) { return next(); }, [](int) { return 0.0; });
      return solve(method);
    };
    solve_at(4, 1);
    ASSERT_EQ(SOLVER.last_ier, 1);
    ASSERT_EQ(SOLVER.best_iteration, 0);
    const Vec large = solve_at(40, 1);
    ASSERT_EQ(SOLVER.last_ier, 0);
    const int iterations = SOLVER.last_iterations;
    EXPECT_GT(iterations, 4);
    const Vec carried = solve_at(4, 10);
    EXPECT_EQ(SOLVER.last_ier, 0);
    EXPECT_EQ(SOLVER.iter_unconverged, 1);
    EXPECT_EQ(SOLVER.iter_failed, 0);
    EXPECT_EQ(carried, large);
    EXPECT_EQ(SOLVER.last_iterations, iterations);
  }
}

/// How many times `part` stands in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A solve at its iteration limit says so once: the first pass of a solve that is carried on says that
// the solve goes on and to how many iterations in all, and its end at that budget (still unconverged)
// or at the limit of a later pass says nothing more; a solve that is not carried on ends with the
// message as before. Conjugate gradients squared on the nine blocks of DIVERGING at ITMAX 6 keep their
// fifth iterate and are carried on from it in later passes; on the system of
// CarriedOnSolveWhoseBestIterateIsItsStartIsASolveWithALargeItmax at ITMAX 1 the first pass goes on itself.
TEST_F(IterMethods, OneMessageOfTheIterationLimitASolve) {
  struct Case {
    const char* name;
    bool diverging;  ///< DIVERGING at ITMAX 6, else the sequence system at ITMAX 1
    int factor;
    const char* goes_on;  ///< the line after the message, "" for none
  };
  const Case CASES[] = {
      {"later passes, held to 12", true, 2, " THE SOLVE GOES ON, TO AT MOST 12 ITERATIONS IN ALL"},
      {"later passes, converged", true, 10, " THE SOLVE GOES ON, TO AT MOST 60 ITERATIONS IN ALL"},
      {"the first pass goes on to 2", false, 2, " THE SOLVE GOES ON, TO AT MOST 2 ITERATIONS IN ALL"},
      {"not carried on", true, 1, ""},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(1, 3, 3, {.IPRESS = 4, .IPREC = 1, .ITMAX = c.diverging ? 6 : 1, .LEVLIT = 1, .ZETAIT = 1e-10});
    SOLVER.carry_on_factor = c.factor;
    unsigned x = 29u;
    const auto next = [&x] {
      x = x * 1664525u + 1013904223u;
      return double(int(x >> 28) - 8) * 0.25;
    };
    if (c.diverging)
      system([&](int n, int j) { return DIVERGING[n - 1][j - 1]; },
             [&](int n) { return DIVERGING[n - 1][7]; }, [](int) { return 0.0; });
    else
      system([&](int, int) { return next(); }, [&](int) { return next(); }, [](int) { return 0.0; });
    const std::string out = console_of([&] { solve(2); });
    const std::string message =
        " ROUTINE ITBCGS\n FAILURE TO CONVERGE IN ITMAX ITERATIONS" + std::string(41, ' ') + "\n";
    EXPECT_EQ(occurrences(out, "FAILURE TO CONVERGE"), 1u) << out;
    EXPECT_NE(out.find(message + (*c.goes_on ? std::string(c.goes_on) + "\n" : std::string()) + "\n " +
                       std::string(60, '*') + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(occurrences(out, "GOES ON"), *c.goes_on ? 1u : 0u);
    EXPECT_EQ(SOLVER.iter_unconverged, 1);
    // Only the solve carried on to 60 iterations converges.
    EXPECT_EQ(SOLVER.last_ier, c.factor == 10 ? 0 : 1);
  }
}

// Conjugate gradients squared where (r~, r) of its second iteration passes the largest double: blocks 1
// and 2 coupled by a12 = 1 and a21 = -(1 - 1e-8), blocks 3 and 4 alone with a diagonal of 1, b = (s, s,
// 0, 0) with s = 1e150, from y = 0. Then sigma = 1e-8 s^2, alpha = 2e8 and the residual after the first
// iteration is about -4e16 (s, s); (r~, r) = -8e16 s^2 overflows, and the residual of the second
// iteration holds no number. The stopping test ends the solve there as a breakdown, not after ITMAX
// iterations; nothing better than the start was reached, so the solve ends with it.
TEST_F(IterMethods, NonFiniteResidualIsABreakdownAtItsIteration) {
  for (int factor : {1, 10}) {
    SCOPED_TRACE("factor " + std::to_string(factor));
    grid(1, 2, 2, {.IPRESS = 4, .IPREC = 1, .ITMAX = 50, .LEVLIT = 2});
    SOLVER.carry_on_factor = factor;
    system([](int n, int j) { return j == 4 && n > 2 ? 1.0 : 0.0; },
           [](int n) { return n <= 2 ? 1e150 : 0.0; }, [](int) { return 0.0; });
    SOLVER.PCOEF(1, 5) = 1.0;
    SOLVER.PCOEF(2, 3) = -(1.0 - 1e-8);
    const std::string out = console_of([&] { solve(2); });
    // The report line of each stopping test: the iteration, then the relative residual.
    std::vector<int> tests;
    std::vector<std::string> values;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      int it = 0;
      std::string value, rest;
      if (line.rfind("   ", 0) == 0 && (fields >> it >> value) && !(fields >> rest)) {
        tests.push_back(it);
        values.push_back(value);
      }
    }
    // One pass: carried on, it would start from its start again and meet the same iterations.
    const std::vector<int> expect = {0, 1, 2};
    EXPECT_EQ(tests, expect) << out;
    ASSERT_EQ(values.size(), expect.size());
    EXPECT_EQ(values[0], "0.10000E+01");
    EXPECT_NEAR(std::stod(values[1]), 4e16, 1e12);
    EXPECT_EQ(values[2], "NaN");
    EXPECT_NE(out.find(" ROUTINE ITBCGS\n ACCELERATION ALGORITHM BREAKS DOWN"), std::string::npos) << out;
    EXPECT_EQ(out.find("FAILURE TO CONVERGE"), std::string::npos);
    EXPECT_EQ(SOLVER.IPARM(1), 2);
    EXPECT_EQ(SOLVER.iter_breakdowns, 1);
    EXPECT_EQ(SOLVER.iter_unconverged, 0);
    EXPECT_EQ(SOLVER.iter_failed, 1);
    EXPECT_EQ(SOLVER.last_ier, -2);
    EXPECT_EQ(pressures(4), Vec(4, 0.0));
  }
}

}  // namespace
}  // namespace mrx
