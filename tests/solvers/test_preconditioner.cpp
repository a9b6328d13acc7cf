// The preconditioner of the iterative package: the incomplete factors of every order checked against
// the matrix (the product L D~ U equals A at every neighbour, and on the diagonal up to OMEGA times the
// fill it drops), the transformed right-hand side and initial iterate, the four triangular solves and
// both operators against dense arithmetic, the bit-for-bit identities between options and between the
// fused operator and its stages, the one-block
// and one-dimensional systems, and the zero and negative pivots with their console texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "iter_fixture.hpp"
#include "solvers/prec_order.hpp"

namespace mrx {
namespace {

using test::Dense;
using test::Vec;

/// The factors of PCWORK as dense matrices: L and U unit triangular, D~ the pivots.
struct Factors {
  Dense L, U;
  Vec D;
};

struct Preconditioner : test::IterTest {
  Factors factors() const {
    const int N = g.N();
    Factors f{Dense(N, Vec(N, 0.0)), Dense(N, Vec(N, 0.0)), Vec(N)};
    for (int n = 1; n <= N; ++n) {
      f.L[n - 1][n - 1] = f.U[n - 1][n - 1] = 1.0;
      f.D[n - 1] = 1.0 / SOLVER.PCWORK(n, 4);
      for (int j : {1, 2, 3})
        if (g.has(n, j)) f.L[n - 1][n - 1 + g.offset(j)] = -SOLVER.PCWORK(n, j);
      for (int j : {5, 6, 7})
        if (g.has(n, j)) f.U[n - 1][n - 1 + g.offset(j)] = -SOLVER.PCWORK(n, j);
    }
    return f;
  }
  static Dense ldu(const Factors& f) {
    Dense LD = f.L;
    for (auto& row : LD)
      for (std::size_t j = 0; j < row.size(); ++j) row[j] *= f.D[j];
    return test::product(LD, f.U);
  }
  /// A vector over the grid that differs from block to block.
  Vec probe(double phase) const {
    Vec v(g.N());
    for (int n = 0; n < g.N(); ++n) v[n] = std::sin(phase + 1.7 * n) + 0.3;
    return v;
  }
  static Vec column4(const Array<double, 2>& a, int j, int N) { return Vec(a.ptr(1, j), a.ptr(1, j) + N); }
  static Vec vec_of(const Array<double, 1>& a, int N) { return Vec(a.data(), a.data() + N); }
  RVec rv(Vec& v) const { return {v.data(), int(v.size())}; }
  CVec cw(int j) const { return column(SOLVER.PCWORK, j, g.N()); }
};

struct Shape {
  int nx, ny, nz;
};
const Shape SHAPES[] = {{3, 3, 3}, {2, 3, 4}, {3, 4, 1}, {1, 4, 3},  {3, 1, 2}, {4, 1, 1},
                        {1, 2, 5}, {9, 3, 1}, {5, 3, 6}, {7, 12, 1}, {4, 9, 5}};

std::string name_of(const Shape& s, int iprec, double omega, int methsl) {
  return std::to_string(s.nx) + "x" + std::to_string(s.ny) + "x" + std::to_string(s.nz) + " IPREC " +
         std::to_string(iprec) + " OMEGA " + std::to_string(omega) + " METHSL " + std::to_string(methsl);
}

TEST_F(Preconditioner, FactorsReproduceTheMatrixAndTheTransformedSystem) {
  struct Option {
    int iprec;
    double omega;
  };
  const Option OPTIONS[] = {{3, 0.0}, {4, 0.7}, {4, 1.0}};
  for (const Shape& s : SHAPES)
    for (const Option& o : OPTIONS)
      for (int methsl = 1; methsl <= 3; ++methsl) {
        SCOPED_TRACE(name_of(s, o.iprec, o.omega, methsl));
        grid(s.nx, s.ny, s.nz, {.IPREC = o.iprec, .METHSL = methsl, .OMEGA = o.omega});
        nonsymmetric();
        const Dense A = dense();
        int IER = 0;
        PREP(g.N(), IER);
        ASSERT_EQ(IER, 0);
        const Factors f = factors();
        const Dense M = ldu(f);
        const int N = g.N();
        for (int n = 1; n <= N; ++n) {
          const double scale = std::fabs(A[n - 1][n - 1]);
          // At every neighbour the product is the matrix; elsewhere off the diagonal it is the fill.
          double fill = 0.0;
          for (int m = 1; m <= N; ++m) {
            bool neighbour = false;
            for (int j = 1; j <= 7; ++j) neighbour |= j != 4 && g.has(n, j) && m == n + g.offset(j);
            if (neighbour) {
              EXPECT_NEAR(M[n - 1][m - 1], A[n - 1][m - 1], 1e-13 * scale) << n << ", " << m;
            } else if (m != n) {
              fill += M[n - 1][m - 1];
            }
          }
          const double omega = o.iprec == 4 ? o.omega : 0.0;
          EXPECT_NEAR(M[n - 1][n - 1], A[n - 1][n - 1] - omega * fill, 1e-13 * scale) << "row " << n;
          EXPECT_GT(f.D[n - 1], 0.0);
        }
        // b^ = D~^-1 L^-1 b: L D~ b^ = b; y = U x.
        Vec bhat = vec_of(SOLVER.RHSW, N);
        for (int n = 0; n < N; ++n) bhat[n] *= f.D[n];
        EXPECT_LT(test::max_abs_diff(test::multiply(f.L, bhat), rhs(N)), 1e-12 * test::norm(rhs(N)));
        EXPECT_LT(test::max_abs_diff(vec_of(SOLVER.SOLW, N), test::multiply(f.U, pressures(N))), 1e-9);
        // U^-1 applied to that y (the back-transformation) returns the pressures.
        const Vec p0 = pressures(N);
        BLOCKSTATE.PRES.fill(-1.0);
        SOLVE_BACKTRANS(N);
        EXPECT_LT(test::max_abs_diff(pressures(N), p0), 1e-10 * test::norm(p0));
      }
}

TEST_F(Preconditioner, TriangularSolvesAndOperatorsAgainstDenseArithmetic) {
  for (const Shape& s : SHAPES)
    for (int iprec = 1; iprec <= 4; ++iprec)
      for (int methsl = 1; methsl <= 3; ++methsl) {
        SCOPED_TRACE(name_of(s, iprec, 0.5, methsl));
        grid(s.nx, s.ny, s.nz, {.IPREC = iprec, .METHSL = methsl, .OMEGA = 0.5});
        nonsymmetric();
        const Dense A = dense(), At = test::transpose(A);
        const int N = g.N();
        int IER = 0;
        PREP(N, IER);
        ASSERT_EQ(IER, 0);
        const Vec w = probe(0.4);
        const double tol = 1e-12 * test::norm(test::multiply(A, w));
        Vec y(N), x;
        if (iprec >= 3) {
          // Each solve against the product with its factor.
          const Factors f = factors();
          const Dense Lt = test::transpose(f.L), Ut = test::transpose(f.U);
          const struct {
            const char* name;
            void (*solve)(int, int, int, CVec, CVec, CVec, RVec, int);
            int c1, c2, c3;
            const Dense* M;
          } SOLVES[] = {{"L", PREC_LSOLVE, 3, 2, 1, &f.L},
                        {"U", PREC_USOLVE, 5, 6, 7, &f.U},
                        {"L^T", PREC_LSOLVE_T, 3, 2, 1, &Lt},
                        {"U^T", PREC_USOLVE_T, 5, 6, 7, &Ut}};
          for (const auto& t : SOLVES) {
            SCOPED_TRACE(t.name);
            Vec v = w;
            t.solve(s.ny, s.nz, s.nx, cw(t.c1), cw(t.c2), cw(t.c3), rv(v), methsl);
            EXPECT_LT(test::max_abs_diff(test::multiply(*t.M, v), w), 1e-13);
          }
          // A^ X with X = U w: L D~ A^ X = A w. A^T X with X = D~ L^T w: U^T A^T X = A^T w.
          x = test::multiply(f.U, w);
          PREC_APPLY(N, {x.data(), N}, rv(y));
          for (int n = 0; n < N; ++n) y[n] *= f.D[n];
          EXPECT_LT(test::max_abs_diff(test::multiply(f.L, y), test::multiply(A, w)), tol);
          x = test::multiply(Lt, w);
          for (int n = 0; n < N; ++n) x[n] *= f.D[n];
          PREC_APPLY_T(N, {x.data(), N}, rv(y));
          EXPECT_LT(test::max_abs_diff(test::multiply(Ut, y), test::multiply(At, w)), tol);
        } else {
          // A^ = A, or D^-1 A with A^T^ = A^T D^-1.
          const auto d = [&](int n) { return iprec == 2 ? A[n][n] : 1.0; };
          PREC_APPLY(N, {w.data(), N}, rv(y));
          const Vec aw = test::multiply(A, w);
          for (int n = 0; n < N; ++n) EXPECT_NEAR(y[n] * d(n), aw[n], tol);
          x = w;
          for (int n = 0; n < N; ++n) x[n] /= d(n);
          PREC_APPLY_T(N, {w.data(), N}, rv(y));
          const Vec atx = test::multiply(At, x);
          for (int n = 0; n < N; ++n) EXPECT_NEAR(y[n], atx[n], tol);
        }
      }
}

/// PCWORK columns 1 to 7, RHSW and SOLW after PREP, and A^ w, A^T w of the preparation.
struct Prepared {
  std::vector<Vec> w;
  Vec rhsw, solw, apply, apply_t;
  // The fused operators of conjugate gradients squared: A^ w with (z, A^ w); w2 = A^ w with r updated by a
  // times it (a = -0.7, and a = 0: the sums of r alone) with |r| and (z, r).
  Vec fused, fused_update, r, r0;
  double dot = 0.0, norm = 0.0, rho = 0.0, norm0 = 0.0, rho0 = 0.0;
};

TEST_F(Preconditioner, OptionsThatAgreeBitForBit) {
  const auto prepared = [&](int iprec, int methsl, double omega) {
    settings({.IPREC = iprec, .METHSL = methsl, .OMEGA = omega});
    nonsymmetric();
    int IER = 0;
    PREP(g.N(), IER);
    EXPECT_EQ(IER, 0);
    const int N = g.N();
    Prepared p;
    for (int j = 1; j <= 7; ++j) p.w.push_back(column4(SOLVER.PCWORK, j, N));
    p.rhsw = vec_of(SOLVER.RHSW, N);
    p.solw = vec_of(SOLVER.SOLW, N);
    const Vec w = probe(1.1);
    p.apply = p.apply_t = Vec(N);
    PREC_APPLY(N, {w.data(), N}, rv(p.apply));
    PREC_APPLY_T(N, {w.data(), N}, rv(p.apply_t));
    const Vec z = probe(0.4);
    p.fused = p.fused_update = Vec(N);
    p.r = p.r0 = probe(2.3);
    p.dot = prec_apply_dot(N, {w.data(), N}, rv(p.fused), {z.data(), N});
    p.norm = prec_apply_update(N, {w.data(), N}, rv(p.fused_update), -0.7, rv(p.r), {z.data(), N}, p.rho);
    p.norm0 = prec_apply_update(N, {w.data(), N}, rv(p.fused_update), 0.0, rv(p.r0), {z.data(), N}, p.rho0);
    return p;
  };
  const auto same = [](const Prepared& a, const Prepared& b) {
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.rhsw, b.rhsw);
    EXPECT_EQ(a.solw, b.solw);
    EXPECT_EQ(a.apply, b.apply);
    EXPECT_EQ(a.apply_t, b.apply_t);
    EXPECT_EQ(a.fused, b.fused);
    EXPECT_EQ(a.fused_update, b.fused_update);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.r0, b.r0);
    EXPECT_EQ(a.dot, b.dot);
    EXPECT_EQ(a.norm, b.norm);
    EXPECT_EQ(a.rho, b.rho);
    EXPECT_EQ(a.norm0, b.norm0);
    EXPECT_EQ(a.rho0, b.rho0);
  };
  const auto near = [](const Vec& a, const Vec& b) {
    EXPECT_LE(test::max_abs_diff(a, b), 1e-12 * test::norm(b));
  };
  for (const Shape& s : SHAPES) {
    SCOPED_TRACE(name_of(s, 3, 0.0, 1));
    grid(s.nx, s.ny, s.nz);
    // OMEGA 0 is the unmodified factorisation; METHSL 2 is METHSL 1 with its y recurrences swept by
    // LINE_RECUR_SWEEP and, in the fused operators, its rows formed and summed plane by plane around the
    // lower solve, where METHSL 1 forms them in the lower solve's lines side by side.
    for (int methsl = 1; methsl <= 3; ++methsl) same(prepared(4, methsl, 0.0), prepared(3, methsl, 0.0));
    same(prepared(3, 2, 0.0), prepared(3, 1, 0.0));
    same(prepared(4, 2, 0.8), prepared(4, 1, 0.8));
    // The wavefront order sums the same terms in another order.
    for (int iprec : {3, 4}) {
      const Prepared natural = prepared(iprec, 1, 0.8), wavefront = prepared(iprec, 3, 0.8);
      for (int j = 0; j < 7; ++j) near(wavefront.w[j], natural.w[j]);
      near(wavefront.rhsw, natural.rhsw);
      near(wavefront.solw, natural.solw);
      near(wavefront.apply, natural.apply);
      near(wavefront.apply_t, natural.apply_t);
    }
  }
}

/// Writes its source into the vector an operator takes, a stretch at a time, counting the writes of each
/// block; the vector starts as NaN, so a block read before it is written spoils the result.
struct Maker {
  const Vec* source;
  Vec* target;
  std::vector<int> made;
  static void fill(void* context, int first, int count) {
    auto& m = *static_cast<Maker*>(context);
    for (int n = first; n < first + count; ++n) {
      (*m.target)[n - 1] = (*m.source)[n - 1];
      ++m.made[n - 1];
    }
  }
};

TEST_F(Preconditioner, FusedOperatorEqualsItsStages) {
  // A^ is formed plane by plane (the product inside the lower solve, the scaling after it), in stretches
  // of rows without factors, with the product with Z or the residual update in the same pass and its
  // argument made as it is read. Every value must be that of the stages run one after another on whole
  // vectors: U^-1, MATVEC7, L^-1, the inverse pivots, then VDOT or update_norm_and_dot (with a step, a
  // zero step and a residual large enough for VNORM2's scaling). Bit for bit without factors (the sums
  // taken in the loop of the product) and for PREC_APPLY. With the factors the fused forms take A^ in
  // split form, with no product with A: the same values to rounding, checked at 1e-13 of their size (a
  // term dropped or taken twice, a wrong pivot or a plane out of order departs by far more). 7 x 6 x 8
  // blocks exceed one stretch; odd and even plane counts and one layer are among the shapes.
  const Shape FUSED[] = {{3, 3, 3}, {2, 3, 4}, {3, 4, 1}, {1, 4, 3}, {3, 1, 2}, {7, 6, 8}};
  const double nan = std::nan("");
  const double A = -0.37;
  for (const Shape& s : FUSED)
    for (int iprec = 1; iprec <= 4; ++iprec)
      for (int methsl = 1; methsl <= 3; ++methsl) {
        SCOPED_TRACE(name_of(s, iprec, 0.5, methsl));
        grid(s.nx, s.ny, s.nz, {.IPREC = iprec, .METHSL = methsl, .OMEGA = 0.5});
        nonsymmetric();
        const int N = g.N();
        int IER = 0;
        PREP(N, IER);
        ASSERT_EQ(IER, 0);
        const Vec x = probe(0.7), z = probe(2.3), r0 = probe(1.9);
        const auto c = [&](int j) { return column(SOLVER.PCOEF, j, N); };
        Vec t = x, ref(N);
        if (iprec >= 3) PREC_USOLVE(s.ny, s.nz, s.nx, cw(5), cw(6), cw(7), rv(t), methsl);
        MATVEC7(s.ny, s.nz, s.nx, c(4), c(5), c(6), c(3), c(2), c(7), c(1), {t.data(), N}, rv(ref));
        if (iprec >= 3) PREC_LSOLVE(s.ny, s.nz, s.nx, cw(3), cw(2), cw(1), rv(ref), methsl);
        if (iprec >= 2)
          for (int n = 0; n < N; ++n) ref[n] = SOLVER.PCWORK(n + 1, 4) * ref[n];
        const double ref_dot = VDOT(N, {z.data(), N}, {ref.data(), N});

        Vec y(N);
        PREC_APPLY(N, {x.data(), N}, rv(y));
        EXPECT_EQ(y, ref);

        // Equal, or with the factors within 1e-13 of the size of the terms.
        const bool split = iprec >= 3;
        const auto size_of = [](const Vec& u, const Vec& v) {
          double s = 0.0;
          for (std::size_t n = 0; n < u.size(); ++n) s += std::fabs(u[n] * v[n]);
          return s;
        };
        const auto expect_near = [&](double got, double want, double size) {
          if (split)
            EXPECT_NEAR(got, want, 1e-13 * size);
          else
            EXPECT_EQ(got, want);
        };
        const auto expect_near_vec = [&](const Vec& got, const Vec& want) {
          if (!split) {
            EXPECT_EQ(got, want);
            return;
          }
          double size = 0.0;
          for (double v : want) size = std::max(size, std::fabs(v));
          EXPECT_LE(test::max_abs_diff(got, want), 1e-13 * size);
        };

        Vec made_x(N, nan), y2(N);
        Maker m{&x, &made_x, std::vector<int>(N, 0)};
        const PlaneHooks make{&Maker::fill, nullptr, &m};
        expect_near(prec_apply_dot(N, {made_x.data(), N}, rv(y2), {z.data(), N}, &make), ref_dot,
                    size_of(z, ref));
        expect_near_vec(y2, ref);
        EXPECT_EQ(m.made, std::vector<int>(N, 1));

        // The update with a step, with a zero step (R left as it is), and with a residual entry so large
        // that the norm takes VNORM2's scaled sums.
        Vec huge_r0 = r0;
        huge_r0[N / 2] = 1e200;
        const std::pair<double, const Vec*> updates[] = {{A, &r0}, {0.0, &r0}, {A, &huge_r0}};
        for (const auto& [a, start] : updates) {
          SCOPED_TRACE(a);
          Vec ref_r = *start;
          double ref_rho = 0.0;
          const double ref_norm =
              update_norm_and_dot(N, a, {ref.data(), N}, rv(ref_r), {z.data(), N}, ref_rho);
          std::fill(made_x.begin(), made_x.end(), nan);
          m.made.assign(N, 0);
          Vec w(N), r = *start;
          double rho = 0.0;
          expect_near(prec_apply_update(N, {made_x.data(), N}, rv(w), a, rv(r), {z.data(), N}, rho, &make),
                      ref_norm, ref_norm + std::fabs(a) * std::sqrt(size_of(ref, ref)));
          expect_near(rho, ref_rho, size_of(z, *start) + std::fabs(a) * size_of(z, ref));
          expect_near_vec(r, ref_r);
          EXPECT_EQ(m.made, std::vector<int>(N, 1));
        }
      }
}

/// The seven columns of a random matrix of the seven-diagonal shape on a grid: values in (-0.9, 0.9), NaN
/// toward a neighbour that does not exist, so that a solve reading such a coefficient spoils its result.
std::vector<Vec> random_columns(const test::Stencil& g, unsigned seed) {
  std::vector<Vec> c(8, Vec(g.N()));
  unsigned x = seed;
  const auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return (double(x >> 8) / double(1u << 24) - 0.5) * 1.8;
  };
  for (int j = 1; j <= 7; ++j)
    for (int n = 1; n <= g.N(); ++n) c[j][n - 1] = g.has(n, j) ? next() : std::nan("");
  for (int n = 0; n < g.N(); ++n) c[4][n] = 1.0 / (2.0 + c[4][n]);  // inverse pivots, all finite
  return c;
}

/// A triangular solve in its plain order, written out: plane by plane in the order of the solve, the x
/// terms of the plane, then line by line the z terms of the line and its y recurrence, each term as
/// V(n) + W V(neighbour) and each recurrence step as W V(neighbour) + V(n). The coefficient of a term is
/// that of row n, or with NEIGHBOUR that of the neighbour's row; with FORMED, -C(n) P(neighbour), C the
/// matrix coefficient and P the inverse pivots (the lower factor formed from the matrix).
struct PlainSolve {
  const test::Stencil& g;
  bool backward, neighbour;
  const Vec *wy, *wz, *wx, *pivots = nullptr;

  double coefficient(const Vec& w, int n, int d) const {
    if (pivots) return -w[n] * (*pivots)[n + d];
    return w[neighbour ? n + d : n];
  }
  void run(Vec& v) const {
    const int NY = g.NY, NZ = g.NZ, NX = g.NX, NYNZ = NY * NZ, s = backward ? 1 : -1;
    const auto at = [&](int i, int k, int j) { return i * NYNZ + k * NY + j; };
    for (int ti = 0; ti < NX; ++ti) {
      const int i = backward ? NX - 1 - ti : ti;
      if (ti > 0)
        for (int n = at(i, 0, 0); n < at(i, 0, 0) + NYNZ; ++n)
          v[n] = v[n] + coefficient(*wx, n, s * NYNZ) * v[n + s * NYNZ];
      for (int tk = 0; tk < NZ; ++tk) {
        const int k = backward ? NZ - 1 - tk : tk;
        if (tk > 0)
          for (int n = at(i, k, 0); n < at(i, k, 0) + NY; ++n)
            v[n] = v[n] + coefficient(*wz, n, s * NY) * v[n + s * NY];
        for (int tj = 1; tj < NY; ++tj) {
          const int n = at(i, k, backward ? NY - 1 - tj : tj);
          v[n] = coefficient(*wy, n, s) * v[n + s] + v[n];
        }
      }
    }
  }
};

/// Takes the blocks a solve hands over as done: counts them, keeps their values as they were then and
/// checks that they come in the order of the solve.
struct DoneLog {
  const Vec* v;
  bool backward;
  Vec seen;
  std::vector<int> count;
  int last = 0;
  bool in_order = true;
  static void done(void* context, int first, int count) {
    auto& d = *static_cast<DoneLog*>(context);
    for (int t = 0; t < count; ++t) {
      const int n = d.backward ? first + count - 1 - t : first + t;
      d.in_order &= d.last == 0 || (d.backward ? n < d.last : n > d.last);
      d.last = n;
      d.seen[n - 1] = (*d.v)[n - 1];
      ++d.count[n - 1];
    }
  }
};

TEST(LineRecurrences, LinesSideBySideGiveTheBitsOfThePlainOrder) {
  // METHSL 1 runs up to four lines at once: on one layer four neighbouring planes (each one line), each
  // taking its x term from the one before it on the way (groups of 4, then what is left: 1 to 3); in 3-D
  // the planes in min(4, NZ) lanes, each one line behind the one before it; on fewer planes than lanes,
  // four neighbouring lines of a plane, each taking its z term from the one before it. METHSL 3 takes the
  // same path where its wavefronts are single blocks (one layer, or NY = 1). Every solve must give the
  // bits of the plain order written out above, on random matrices of the seven-diagonal shape; so must
  // the solve from a source made plane by plane, the lower solve with the factor formed from the matrix,
  // and the solves whose finished blocks are handed over (each once, final, in the order of the solve).
  // The shapes: one block, one line along each direction, one layer with 1 to 4 planes left over, one
  // plane of 1 to 5 lines, lanes of 2, 3 and 4 with every count of planes a lane, lines of one block.
  const Shape SIZES[] = {{1, 1, 1}, {1, 7, 1}, {6, 1, 1},  {1, 1, 5}, {2, 5, 1}, {5, 4, 1}, {6, 3, 1},
                         {7, 2, 1}, {8, 3, 1}, {9, 50, 1}, {1, 4, 3}, {1, 5, 4}, {1, 3, 5}, {2, 6, 5},
                         {3, 2, 5}, {3, 3, 3}, {5, 2, 3},  {4, 3, 2}, {3, 1, 2}, {7, 3, 3}, {4, 3, 4},
                         {6, 3, 4}, {9, 2, 5}, {7, 1, 6},  {5, 4, 7}, {11, 3, 4}};
  const double nan = std::nan("");
  for (const Shape& s : SIZES) {
    test::Stencil g;
    g.NX = s.nx, g.NY = s.ny, g.NZ = s.nz;
    const int N = g.N();
    const std::vector<Vec> w = random_columns(g, 17u + unsigned(N));
    Vec v0(N);
    for (int n = 0; n < N; ++n) v0[n] = std::sin(1.3 * n) + 0.4;
    const auto cv = [N](const Vec& u) { return CVec{u.data(), N}; };
    const auto rv = [N](Vec& u) { return RVec{u.data(), N}; };
    for (int methsl : {1, 2, 3}) {
      if (methsl == 3 && wavefront_order(3, s.ny, s.nz) && s.nz > 1) continue;  // another order of sums
      SCOPED_TRACE(name_of(s, 3, 0.0, methsl));
      const struct {
        const char* name;
        void (*solve)(int, int, int, CVec, CVec, CVec, RVec, int);
        int cy, cz, cx;
        bool backward, neighbour;
      } SOLVES[] = {{"L", PREC_LSOLVE, 3, 2, 1, false, false},
                    {"U", PREC_USOLVE, 5, 6, 7, true, false},
                    {"L^T", PREC_LSOLVE_T, 3, 2, 1, true, true},
                    {"U^T", PREC_USOLVE_T, 5, 6, 7, false, true}};
      for (const auto& t : SOLVES) {
        SCOPED_TRACE(t.name);
        Vec want = v0, got = v0;
        PlainSolve{g, t.backward, t.neighbour, &w[t.cy], &w[t.cz], &w[t.cx]}.run(want);
        t.solve(s.ny, s.nz, s.nx, cv(w[t.cy]), cv(w[t.cz]), cv(w[t.cx]), rv(got), methsl);
        EXPECT_EQ(got, want);
      }

      // U^-1 X with X made plane by plane as the solve reaches it (NaN until then).
      Vec want = v0, x(N, nan), got(N);
      PlainSolve{g, true, false, &w[5], &w[6], &w[7]}.run(want);
      Maker m{&v0, &x, std::vector<int>(N, 0)};
      const PlaneHooks make{&Maker::fill, nullptr, &m};
      usolve_from(s.ny, s.nz, s.nx, cv(w[5]), cv(w[6]), cv(w[7]), cv(x), rv(got), methsl, &make);
      EXPECT_EQ(got, want);
      EXPECT_EQ(m.made, std::vector<int>(N, 1));

      // L^-1 with V written plane by plane and handed over block by block.
      const auto handed = [&](const char* name, const Vec& expect, auto&& solve) {
        SCOPED_TRACE(name);
        Vec v(N, nan);
        Maker fillv{&v0, &v, std::vector<int>(N, 0)};
        DoneLog log{&v, false, Vec(N, nan), std::vector<int>(N, 0)};
        struct Both {
          Maker* m;
          DoneLog* d;
        } both{&fillv, &log};
        const PlaneHooks hooks{[](void* c, int f, int n) { Maker::fill(static_cast<Both*>(c)->m, f, n); },
                               [](void* c, int f, int n) { DoneLog::done(static_cast<Both*>(c)->d, f, n); },
                               &both};
        solve(rv(v), hooks);
        EXPECT_EQ(v, expect);
        EXPECT_EQ(log.seen, expect);
        EXPECT_EQ(log.count, std::vector<int>(N, 1));
        EXPECT_TRUE(log.in_order);
      };
      want = v0;
      PlainSolve{g, false, false, &w[3], &w[2], &w[1]}.run(want);
      handed("L, handed over", want, [&](RVec v, const PlaneHooks& h) {
        lsolve_planes(s.ny, s.nz, s.nx, cv(w[3]), cv(w[2]), cv(w[1]), v, methsl, h);
      });
      if (methsl == 1) {
        // The lower factor formed from matrix columns (here the random columns) and the inverse pivots.
        want = v0;
        PlainSolve{g, false, false, &w[3], &w[2], &w[1], &w[4]}.run(want);
        handed("L formed from the matrix", want, [&](RVec v, const PlaneHooks& h) {
          lsolve_planes_of(s.ny, s.nz, s.nx, cv(w[3]), cv(w[2]), cv(w[1]), cv(w[4]), v, h);
        });
      }
    }
  }
}

TEST_F(Preconditioner, NothingIsDroppedOnOneBlockOrOneLine) {
  // One block: W4 = 1/a, b^ = b/a, y = x, A^ = 1. A line of blocks along y, z or x: the factors are
  // exact, so A^ is the identity.
  const Shape LINES[] = {{1, 1, 1}, {1, 6, 1}, {1, 1, 5}, {4, 1, 1}};
  for (const Shape& s : LINES)
    for (int iprec : {3, 4})
      for (int methsl = 1; methsl <= 3; ++methsl) {
        SCOPED_TRACE(name_of(s, iprec, 0.9, methsl));
        grid(s.nx, s.ny, s.nz, {.IPREC = iprec, .METHSL = methsl, .OMEGA = 0.9});
        nonsymmetric();
        const int N = g.N();
        int IER = 0;
        PREP(N, IER);
        ASSERT_EQ(IER, 0);
        if (N == 1) {
          EXPECT_EQ(SOLVER.PCWORK(1, 4), 1.0 / SOLVER.PCOEF(1, 4));
          EXPECT_EQ(SOLVER.RHSW(1), SOLVER.PCWORK(1, 4) * SOLVER.PRHS(1));
          EXPECT_EQ(SOLVER.SOLW(1), BLOCKSTATE.PRES(1));
        }
        const Vec w = probe(0.2);
        Vec y(N);
        PREC_APPLY(N, {w.data(), N}, rv(y));
        EXPECT_LT(test::max_abs_diff(y, w), 1e-13);
        PREC_APPLY_T(N, {w.data(), N}, rv(y));
        EXPECT_LT(test::max_abs_diff(y, w), 1e-13);
      }
}

TEST_F(Preconditioner, ZeroAndNegativePivots) {
  const std::string stars = " " + std::string(60, '*');
  const std::vector<std::string> fatal = {
      "",
      "",
      stars,
      " " + std::string(18, '*') + " F A T A L    E R R O R " + std::string(18, '*'),
      stars,
      "",
      " ROUTINE PREP  "};
  const std::vector<std::string> warning = {
      "",
      "",
      stars,
      " " + std::string(16, '*') + " W A R N I N G    E R R O R " + std::string(16, '*'),
      stars,
      "",
      " ROUTINE PREP  "};
  const auto padded = [](const std::string& m) { return " " + m + std::string(80 - m.size(), ' '); };
  const auto block = [&](std::vector<std::string> head, const std::string& message, const std::string& note) {
    head.push_back(padded(message));
    for (const std::string& l : {std::string(""), stars, std::string(""), " " + note}) head.push_back(l);
    std::string text;
    for (const std::string& l : head) text += l + "\n";
    return text;
  };
  struct Case {
    const char* name;
    int ny, iprec, methsl, levlit;
    double a11, a22;  // a y-line of ny blocks: a12 = -2, a21 = -0.5, then a diagonally dominant rest
    int ier;
    std::string console;
  };
  const Case CASES[] = {
      // d2 = a22 - a21 a12 / a11 = 1 - 1 = 0.
      {"zero pivot inside a line", 3, 3, 1, 0, 1.0, 1.0, -4,
       block(fatal, "ZERO PIVOT IN FACTOR", "PREP line 61")},
      {"zero pivot of a wavefront", 3, 4, 3, 0, 1.0, 1.0, -4,
       block(fatal, "ZERO PIVOT IN FACTOR", "PREP line 61")},
      {"zero first pivot of a line", 3, 3, 1, 0, 0.0, 5.0, -4,
       block(fatal, "ZERO PIVOT IN FACTOR", "PREP line 61")},
      {"zero first pivot of a wavefront plane", 3, 3, 3, 0, 0.0, 5.0, -4,
       block(fatal, "ZERO PIVOT IN FACTOR", "PREP line 61")},
      {"zero diagonal, Jacobi", 3, 2, 1, 0, 0.0, 5.0, -4,
       block(fatal, "ZERO PIVOT IN FACTOR", "PREP line 37")},
      {"zero diagonal, Jacobi, package silent", 3, 2, 1, -1, 0.0, 5.0, -4, " PREP line 37\n"},
      // d2 = 0.5 - 1 < 0: a warning, and the preparation goes on.
      {"negative pivot", 3, 3, 1, 1, 1.0, 0.5, 3, block(warning, "NEGATIVE PIVOT IN FACTOR", "PREP line 67")},
      {"negative pivot, warnings off", 3, 3, 2, 0, 1.0, 0.5, 3, " PREP line 67\n"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(1, c.ny, 1, {.IPREC = c.iprec, .METHSL = c.methsl, .OMEGA = 0.0, .LEVLIT = c.levlit});
    system([](int n, int j) { return j == 4 ? 4.0 : -0.5; }, [](int) { return 1.0; },
           [](int) { return 7.0; });
    SOLVER.PCOEF(1, 4) = c.a11;
    SOLVER.PCOEF(1, 5) = -2.0;
    SOLVER.PCOEF(2, 4) = c.a22;
    SOLVER.LEVEL = c.levlit;
    int IER = 0;
    EXPECT_EQ(console_of([&] { PREP(g.N(), IER); }), c.console);
    EXPECT_EQ(IER, c.ier);
    // Prepared after the warning: y = U x, whose last row has no upper term.
    if (c.ier > 0) {
      EXPECT_EQ(SOLVER.SOLW(3), 7.0);
    }
  }
}

}  // namespace
}  // namespace mrx
