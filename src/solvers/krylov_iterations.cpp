// The recurrences of the three methods on the transformed system A^ y = b^: ITBCG (biconjugate
// gradients, with A^ and A^T), ITBCGS (conjugate gradients squared) and ITOMIN (ORTHOMIN with NS1 old
// directions, restarted every NS2 iterations). Each begins every iteration with the stopping test on
// the residual it carries; a zero denominator or a residual that is not a finite number is a breakdown
// (IER -2), stagnation of ORTHOMIN IER -3.
#include <algorithm>

#include "data/groups.hpp"
#include "solvers/iter_package.hpp"

namespace mrx {

namespace {

/// The iterate of a pass in the caller's vector Y and, while the solve may be carried on (carry_on_factor
/// above 1), in SOLVER.kept_iterate too: the update that follows the stopping test of the smallest RELRES
/// of the pass so far (after its start) writes the new iterate into the other of the two vectors, so that
/// the iterate of that residual stays where it is, and a pass carried on from it starts there without
/// taking its iterations again. The start is not kept: a pass from it would take the same iterations
/// again. When the pass ends, Y holds the last iterate and kept_iterate the kept one (kept_iteration).
class PassIterate {
 public:
  PassIterate(int N, RVec Y) : N_(N), v_{Y, Y} {
    auto& S = SOLVER;
    S.kept_iteration = 0;
    keep_ = S.carry_on_factor > 1 && long(S.kept_iterate.size()) >= N;
    if (keep_) v_[1] = vec(S.kept_iterate, N);
  }
  PassIterate(const PassIterate&) = delete;
  PassIterate& operator=(const PassIterate&) = delete;
  ~PassIterate() { finish(); }

  /// The current iterate.
  RVec y() const { return v_[cur_]; }
  /// The vector the next iterate is written to, which becomes the current one: the current one, or the
  /// other when the current one is the pass's iterate of smallest residual after its start.
  RVec advance() {
    const auto& S = SOLVER;
    if (keep_ && updates_ > 0 && S.best_iteration == updates_) cur_ = 1 - cur_;
    ++updates_;
    return v_[cur_];
  }
  /// y := y + A X as VAXPY (y unchanged when A = 0), written by advance().
  void add(double A, CVec X) {
    const CVec from = y();
    const RVec to = advance();
    if (to.p == from.p) return VAXPY(N_, A, X, to);
    if (A == 0.0) return VCOPY(N_, from, to);
    for (int i = 1; i <= N_; ++i) to(i) = from(i) + A * X(i);
  }

 private:
  /// The last iterate into Y, the kept one (if any) into the other vector.
  void finish() {
    auto& S = SOLVER;
    const int best = S.best_iteration;
    const bool kept = keep_ && best > 0 && best < updates_;
    if (cur_ == 1) {
      if (kept)
        std::swap_ranges(walk(v_[0], 1, N_), walk(v_[0], 1, N_) + N_, walk(v_[1], 1, N_));
      else
        VCOPY(N_, v_[1], v_[0]);
    }
    S.kept_iteration = kept ? best : 0;
  }

  int N_;
  RVec v_[2];
  bool keep_ = false;
  int cur_ = 0, updates_ = 0;
};

/// The new directions of conjugate gradients squared, over the blocks first .. first + count - 1 of the
/// vectors: u = beta q + r, then p = (p beta + q) beta + u (VAXPZ then VTRIAD). Written block by block as
/// the preconditioner's solve with U reaches them, so p is still in cache when it is read there.
struct Directions {
  double beta;
  CVec Qv, Rv;
  RVec Uv, Pv;

  static void fill(void* context, int first, int count) {
    const auto& d = *static_cast<const Directions*>(context);
    const int last = first + count - 1;
    const double* const q = walk(d.Qv, first, last);
    const double* const r = walk(d.Rv, first, last);
    double* const u = walk(d.Uv, first, last);
    double* const p = walk(d.Pv, first, last);
    const double beta = d.beta;
    for (int i = 0; i < count; ++i) {
      u[i] = beta * q[i] + r[i];
      p[i] = (p[i] * beta + q[i]) * beta + u[i];
    }
  }
};

/// The step of conjugate gradients squared along v = A^ p (held in q), over blocks first .. first +
/// count - 1: q = u - alpha v, u = u + q, y = y + alpha u (VSCALADD, VADD, then VAXPY, which leaves y
/// alone when alpha is 0), the new y written to Yto (Yfrom itself, or the other vector of PassIterate);
/// like Directions, ahead of the solve with U that reads u.
struct Step {
  double alpha;
  RVec Qv, Uv;
  CVec Yfrom;
  RVec Yto;

  static void fill(void* context, int first, int count) {
    const auto& s = *static_cast<const Step*>(context);
    const int last = first + count - 1;
    double* const q = walk(s.Qv, first, last);
    double* const u = walk(s.Uv, first, last);
    const double* const y = walk(s.Yfrom, first, last);
    double* const to = walk(s.Yto, first, last);
    const double alpha = s.alpha, minus_alpha = -alpha;
    if (alpha != 0.0) {
      for (int i = 0; i < count; ++i) {
        q[i] = minus_alpha * q[i] + u[i];
        u[i] = u[i] + q[i];
        to[i] = y[i] + alpha * u[i];
      }
    } else {
      for (int i = 0; i < count; ++i) {
        q[i] = minus_alpha * q[i] + u[i];
        u[i] = u[i] + q[i];
      }
      if (to != y) std::copy_n(y, count, to);
    }
  }
};

/// A zero denominator: the breakdown message under the iteration routine's name.
void breakdown(const char* NAME, int& IER) {
  IER = -2;
  ITER_ERROR(-2, NAME);
}

}  // namespace

void ITBCG(int N, RVec Y, CVec B, RVec R, RVec P, RVec Q, RVec RT, RVec PT, int& IER) {
  auto& S = SOLVER;
  S.NITLIN = 0;
  double rho = 0.0, beta = 0.0;
  PREC_APPLY(N, Y, R);
  VSUB(N, B, R);
  VCOPY(N, R, RT);
  PassIterate y(N, Y);
  for (;;) {
    const double rho_old = rho;
    rho = VDOT(N, R, RT);
    const double rnorm = VNORM2(N, R);
    const StopTest test = stopping_test(N, y.y(), rnorm, "ITBCG ", IER);
    if (test == StopTest::Converged) S.ZETA = rnorm;
    if (test != StopTest::Go) return;
    if (S.NITLIN > 0) {
      // A residual orthogonal to the shadow residual leaves no finite beta.
      if (rho_old == 0.0) return breakdown("ITBCG ", IER);
      beta = rho / rho_old;
    }
    VSCALADD(N, beta, R, P);
    VSCALADD(N, beta, RT, PT);
    PREC_APPLY(N, P, Q);
    const double sigma = VDOT(N, PT, Q);
    if (sigma == 0.0) return breakdown("ITBCG ", IER);
    const double alpha = rho / sigma;
    y.add(alpha, P);
    VAXPY(N, -alpha, Q, R);
    PREC_APPLY_T(N, PT, Q);
    VAXPY(N, -alpha, Q, RT);
    ++S.NITLIN;
  }
}

void ITBCGS(int N, RVec Y, CVec B, RVec R, RVec P, RVec W, RVec U, RVec Q, RVec RT, int& IER) {
  auto& S = SOLVER;
  S.NITLIN = 0;
  double rho = 0.0, alpha = 0.0, beta = 0.0;
  PREC_APPLY(N, Y, RT);
  VSUB(N, B, RT);
  VCOPY(N, RT, R);
  // The norm of the residual and its product with the shadow residual, formed together: at the start,
  // then by each iteration's residual update.
  double next_rho = 0.0;
  double rnorm = norm_and_dot(N, R, RT, next_rho);
  PassIterate y(N, Y);
  for (;;) {
    if (stopping_test(N, y.y(), rnorm, "ITBCGS", IER) != StopTest::Go) return;
    const double rho_old = rho;
    rho = next_rho;
    if (S.NITLIN > 0) {
      if (rho_old == 0.0) return breakdown("ITBCGS", IER);
      beta = rho / rho_old;
    }
    // p and u are made as the preconditioner reads them: v = A^ p, kept in q, and (rt, v).
    Directions directions{beta, Q, R, U, P};
    const PlaneHooks make_p{&Directions::fill, nullptr, &directions};
    const double sigma = prec_apply_dot(N, P, Q, RT, &make_p);
    if (sigma == 0.0) return breakdown("ITBCGS", IER);
    alpha = rho / sigma;
    const CVec from = y.y();
    Step step{alpha, Q, U, from, y.advance()};
    const PlaneHooks make_u{&Step::fill, nullptr, &step};
    rnorm = prec_apply_update(N, U, W, -alpha, R, RT, next_rho, &make_u);  // w = A^ u, r = r - alpha w
    ++S.NITLIN;
  }
}

void ITOMIN(int N, RVec Y, CVec B, RVec R, RVec Q, RVec P, RVec AP, RVec APN, RVec ALPHA, int& IER) {
  auto& S = SOLVER;
  const int NS1 = S.NS1_W;
  const auto col = [N](RVec M, int j) { return M.shifted((j - 1) * N); };
  bool restart = true;
  int s = 1;           // the slot written by the last iteration
  double omega = 0.0;  // and its step
  PassIterate y(N, Y);
  for (;;) {
    // The residual: recomputed from y at a restart, otherwise updated.
    if (restart) {
      S.NITRST = 0;
      PREC_APPLY(N, y.y(), R);
      VSUB(N, B, R);
    } else {
      VAXPY(N, -omega, col(AP, s), R);
    }
    if (stopping_test(N, y.y(), VNORM2(N, R), "ITOMIN", IER) != StopTest::Go) return;
    CKCONV(IER);
    if (IER < 0) return;

    const int k = S.NITRST;
    ++S.NITLIN;
    S.NITRST = k + 1;
    const int m = std::min(k, NS1);
    s = k % NS1 + 1;
    // The new direction r and its image A^ r, made orthogonal to the images of the m old ones; slot s
    // still holds its old direction while the combinations are formed.
    PREC_APPLY(N, R, Q);
    for (int i = 1; i <= m; ++i) ALPHA(i) = -VDOT(N, Q, col(AP, i)) / APN(i);
    const double t = VDOT(N, R, Q);
    VCOMBINE(N, Q, m, N, ALPHA, AP);
    VCOPY(N, Q, col(AP, s));
    const double qnorm = VNORM2(N, Q);
    APN(s) = qnorm * qnorm;
    if (APN(s) == 0.0) return breakdown("ITOMIN", IER);
    VCOPY(N, R, Q);
    VCOMBINE(N, Q, m, N, ALPHA, P);
    VCOPY(N, Q, col(P, s));
    omega = t / APN(s);
    y.add(omega, col(P, s));
    restart = S.NITRST >= S.NS2_W;
  }
}

}  // namespace mrx
