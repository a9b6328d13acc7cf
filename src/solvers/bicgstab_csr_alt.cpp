// A second BiCGSTAB for the compressed-row pressure matrix, preconditioned from the right by incomplete
// factors of its own on the factor pattern of ILUK_SYMBOLIC, all in double precision. Nothing in the run
// calls it; it obtains its work vectors for each call.
#include <cmath>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

// The pattern arrays are the ones BICGSTAB_ILUK uses, but the values go to the _ALT arrays, so
// factoring here leaves that solver's factor values untouched.
IlukFactors alt_factors() {
  SolverGroup& SV = SOLVER;
  return {SV.ILROW.data(),     SV.ILCOL.data(),     SV.IUROW.data(),      SV.IUCOL.data(),
          SV.ILVAL_ALT.data(), SV.IUVAL_ALT.data(), SV.ILUDINV_ALT.data()};
}

}  // namespace

// Numeric phase only: the factor pattern must already be in place, and the factors must be rebuilt
// whenever that pattern or the matrix changes.
void BCGU_ILU_FACTOR(const double* a) {
  const int N = GRID.NB;
  std::vector<double> w(N > 0 ? std::size_t(N) : 0);
  iluk_numeric_phase({N, SOLVER.IACSR.data(), SOLVER.JACSR.data()}, a, alt_factors(), w.data(), false);
}

void BCGU_ILU_SOLVE(const double* r, double* z) {
  const IlukFactors f = alt_factors();
  ILUK_SOLVE(GRID.NB, f.lval, f.lcol, f.lrow, f.uval, f.ucol, f.urow, f.dinv, z, r);
}

void BCGU_MATVEC(const double* a, const double* x, double* y) {
  ILUK_MATVEC(GRID.NB, a, SOLVER.IACSR.data(), SOLVER.JACSR.data(), x, y);
}

// Accumulates in double, where ILUK_NORM2 rounds every partial sum to single.
double BCGU_NORM2(const double* x, int n) {
  return n > 0 ? std::sqrt(ILUK_DOT(n, x, x)) : 0.0;
}

void BCGU_DOT(int n, const double* x, const double* y, double& d) {
  d = ILUK_DOT(n, x, y);
}

// Works entry by entry, so y may be x itself; BCGU_ADD and BCGU_SUB allow the same, and the update
// of p relies on it.
void BCGU_SCALE(int n, const double* x, double a, double* y) {
  for (int i = 0; i < n; ++i) y[i] = a * x[i];
}

void BCGU_ADD(int n, const double* x, const double* y, double* z) {
  for (int i = 0; i < n; ++i) z[i] = x[i] + y[i];
}

void BCGU_SUB(int n, const double* x, const double* y, double* z) {
  for (int i = 0; i < n; ++i) z[i] = x[i] - y[i];
}

// The incoming content of x is ignored. Inside the loop xc holds the previous iterate and x
// receives the new one.
void BICGSTAB_CSR_ALT(const double* b, double* x) {
  SolverGroup& SV = SOLVER;
  const int N = GRID.NB;
  const std::size_t n = N > 0 ? std::size_t(N) : 0;
  constexpr std::size_t nvec = 11;
  std::vector<double> work(nvec * n);
  double* vec[nvec];
  for (std::size_t k = 0; k < nvec; ++k) vec[k] = work.data() + k * n;
  double *xc = vec[0], *r = vec[1], *rh = vec[2], *p = vec[3], *v = vec[4], *ph = vec[5], *s = vec[6],
         *sh = vec[7], *t = vec[8], *tmp = vec[9], *tmp2 = vec[10];
  const double* A = SV.ACSR.data();
  const double ZETA = SV.ZETA;

  BCGU_ILU_FACTOR(A);
  // The start is x0 = M^-1 b, and r is its true residual, not a preconditioned one.
  BCGU_ILU_SOLVE(b, xc);
  BCGU_MATVEC(A, xc, tmp);
  BCGU_SUB(N, b, tmp, r);
  const double eta = BCGU_NORM2(r, N);
  for (int i = 0; i < N; ++i) rh[i] = r[i];
  SV.ITMAX_W = 1000;
  write_list(CONSOLE, "ITMAX", SV.ITMAX_W);
  SV.bicgstab_alt_iterations = 0;
  for (int i = 0; i < N; ++i) x[i] = xc[i];
  // A zero initial residual, rho or (r_hat, v) has nothing to divide by: the iterate so far stands.
  if (eta == 0.0) return;

  double alpha = 1, omega = 1, rho_old = 1;
  for (int it = 1;;) {
    SV.bicgstab_alt_iterations = it;
    double rho;
    BCGU_DOT(N, rh, r, rho);
    if (rho == 0.0) return;
    if (it == 1) {
      for (int i = 0; i < N; ++i) p[i] = r[i];
    } else {
      // p = r + beta (p - omega v), built up in tmp; v and omega are still those of the previous
      // pass.
      const double beta = (alpha / omega) * (rho / rho_old);
      BCGU_SCALE(N, v, omega, tmp);
      BCGU_SUB(N, p, tmp, tmp);
      BCGU_SCALE(N, tmp, beta, tmp);
      BCGU_ADD(N, tmp, r, p);
    }
    // Only the directions are preconditioned: x moves along ph while r moves along v = A ph, which
    // keeps r equal to b - A x up to rounding.
    BCGU_ILU_SOLVE(p, ph);
    BCGU_MATVEC(A, ph, v);
    double rhv;
    BCGU_DOT(N, rh, v, rhv);
    if (rhv == 0.0) return;
    alpha = rho / rhv;
    BCGU_SCALE(N, v, alpha, tmp);
    BCGU_SUB(N, r, tmp, s);
    // This test is absolute, while the one closing the loop is relative to eta. When it holds, the
    // half step along ph alone completes x.
    if (BCGU_NORM2(s, N) < ZETA) {
      BCGU_SCALE(N, ph, alpha, tmp);
      BCGU_ADD(N, xc, tmp, x);
      return;
    }
    BCGU_ILU_SOLVE(s, sh);
    BCGU_MATVEC(A, sh, t);
    double tau, theta;
    BCGU_DOT(N, t, s, tau);
    BCGU_DOT(N, t, t, theta);
    // With theta = 1e-32, a tau of 1e-25 gives omega = 1, whereas 1e-18 or a NaN stops the run.
    if (theta < double(1.0E-30f)) {
      if (!(tau < double(1.0E-20f))) {
        write_list(CONSOLE, " WRONG DIRECTION! - end job ");
        stop_run();
      }
      omega = 1;
    } else {
      omega = tau / theta;
    }
    BCGU_SCALE(N, sh, omega, tmp);
    BCGU_SCALE(N, ph, alpha, tmp2);
    BCGU_ADD(N, tmp, tmp2, tmp);
    BCGU_ADD(N, xc, tmp, x);
    BCGU_SCALE(N, t, omega, tmp);
    BCGU_SUB(N, s, tmp, r);
    rho_old = rho;
    for (int i = 0; i < N; ++i) xc[i] = x[i];
    ++it;
    // With eta = 2 and ZETA = 1e-6 the loop ends once the norm is at most 2e-6. The negated
    // comparison also ends it on a NaN ratio.
    if (!(BCGU_NORM2(r, N) / eta > ZETA) || it >= SV.ITMAX_W) return;
  }
}

}  // namespace mrx
