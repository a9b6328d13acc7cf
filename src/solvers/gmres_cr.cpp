// Restarted GMRES for a general sparse system in compressed-row storage, left-preconditioned by ILU(0):
// the solve of the geomechanics displacement system. Progress goes to the console. The work storage is
// kept in SOLVER between calls and grown only when a call needs more, so the solve of every time step
// obtains nothing once the first has run.
#include <cmath>
#include <new>
#include <utility>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/gmres_cr.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

template <class T>
void grow(Array<T, 1>& a, long n) {
  if (long(a.size()) < n) a.allocate(n);
}

double dot(int n, const double* a, const double* b) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

double norm2(int n, const double* a) {
  return std::sqrt(dot(n, a, a));
}

// a := a - t b
void subtract_multiple(int n, double t, const double* b, double* a) {
  for (int i = 0; i < n; ++i) a[i] -= t * b[i];
}

[[noreturn]] void gmres_fatal(const char* what, const char* name1, int value1, const char* name2, int value2) {
  write_line(CONSOLE, " ");
  write_line(CONSOLE, "PMGMRES_ILU_CR - Fatal error!");
  write_line(CONSOLE, what);
  write_fmt(CONSOLE, "A I8", name1, value1);
  if (name2) write_fmt(CONSOLE, "A I8", name2, value2);
  stop_run();
}

void write_residual_line(const char* label, int count, double rho) {
  write_fmt(CONSOLE, "A I4 '  Residual = ' G14.6", label, count, rho);
}

}  // namespace

void SORT_ROWS_CR(int N, int /*NZ_NUM*/, const int* IA, int* JA, double* A) {
  for (int i = 0; i < N; ++i) {
    const int last = IA[i + 1] - 2;  // 0-based position of the row's last entry
    for (int p = IA[i] - 1; p < last; ++p)
      for (int q = p + 1; q <= last; ++q)
        if (JA[q] < JA[p]) {
          std::swap(JA[p], JA[q]);
          std::swap(A[p], A[q]);
        }
  }
}

void ILU_CR(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, int* IDIAG, double* L, int* MAP) {
  for (int p = 0; p < NZ_NUM; ++p) L[p] = A[p];
  for (int i = 1; i <= N; ++i) {
    for (int j = 0; j < N; ++j) MAP[j] = -1;
    for (int p = IA[i - 1]; p < IA[i]; ++p) MAP[JA[p - 1] - 1] = p;
    int p = IA[i - 1];
    int jrow = 0;
    for (; p <= IA[i] - 1; ++p) {
      jrow = JA[p - 1];
      if (jrow >= i) break;
      const double t = L[p - 1] * L[IDIAG[jrow - 1] - 1];  // that diagonal holds the reciprocal pivot
      L[p - 1] = t;
      for (int q = IDIAG[jrow - 1] + 1; q <= IA[jrow] - 1; ++q) {
        const int at = MAP[JA[q - 1] - 1];
        if (at != -1) L[at - 1] -= t * L[q - 1];
      }
    }
    IDIAG[i - 1] = p;
    if (jrow != i) {
      write_line(CONSOLE, " ");
      write_line(CONSOLE, "ILU_CR - Fatal error!");
      write_line(CONSOLE, "  JROW ~= I");
      write_fmt(CONSOLE, "'  JROW = ' I8", jrow);
      write_fmt(CONSOLE, "'  I    = ' I8", i);
      stop_run();
    }
    if (L[p - 1] == 0.0) {
      write_line(CONSOLE, " ");
      write_line(CONSOLE, "ILU_CR - Fatal error!");
      write_fmt(CONSOLE, "'  Zero pivot on step I = ' I8", i);
      write_fmt(CONSOLE, "'  L(' I8 ') = 0.0'", p);
      stop_run();
    }
    L[p - 1] = 1.0 / L[p - 1];
  }
  for (int i = 0; i < N; ++i) L[IDIAG[i] - 1] = 1.0 / L[IDIAG[i] - 1];
}

void AMULT_CR(int N, int /*NZ_NUM*/, const int* IA, const int* JA, const double* A, const double* X, double* W) {
  for (int i = 0; i < N; ++i) {
    double s = 0;
    for (int p = IA[i] - 1; p < IA[i + 1] - 1; ++p) s += A[p] * X[JA[p] - 1];
    W[i] = s;
  }
}

void LU_SOLVE_CR(int N, int /*NZ_NUM*/, const int* IA, const int* JA, const double* L, const int* IDIAG,
                 const double* R, double* Z, double* W) {
  for (int i = 0; i < N; ++i) W[i] = R[i];
  for (int i = 1; i < N; ++i)
    for (int p = IA[i] - 1; p < IDIAG[i] - 1; ++p) W[i] -= L[p] * W[JA[p] - 1];
  for (int i = N - 1; i >= 0; --i) {
    for (int p = IDIAG[i]; p < IA[i + 1] - 1; ++p) W[i] -= L[p] * W[JA[p] - 1];
    W[i] /= L[IDIAG[i] - 1];
  }
  for (int i = 0; i < N; ++i) Z[i] = W[i];
}

void GIVENS_APPLY(double C, double S, int K, double* G) {
  const double g1 = G[K - 1], g2 = G[K];
  G[K - 1] = C * g1 - S * g2;
  G[K] = S * g1 + C * g2;
}

void PMGMRES_ILU_CR(int N, int NZ_NUM, const int* IA, int* JA, double* A, double* X, const double* RHS,
                    int ITR_MAX, int MR, double TOL_ABS, double TOL_REL) {
  if (N < 1) return;
  if (MR < 1) gmres_fatal("  Restart length MR < 1", "  MR   = ", MR, nullptr, 0);
  SolverGroup& SV = SOLVER;
  try {
    grow(SV.gmres_l, NZ_NUM);
    grow(SV.gmres_idiag, N);
    grow(SV.gmres_map, N);
    grow(SV.gmres_r, N);
    grow(SV.gmres_w, N);
    grow(SV.gmres_v, long(N) * (MR + 1));
    grow(SV.gmres_h, long(MR + 1) * MR);
    grow(SV.gmres_c, MR + 1);
    grow(SV.gmres_s, MR + 1);
    grow(SV.gmres_g, MR + 1);
    grow(SV.gmres_y, MR + 1);
  } catch (const std::bad_alloc&) {
    stop_run("INSUFFICIENT MEMORY IN PMGMRES_ILU_CR");
  }
  double* const L = SV.gmres_l.data();
  int* const IDIAG = SV.gmres_idiag.data();
  double* const R = SV.gmres_r.data();
  double* const W = SV.gmres_w.data();
  double* const C = SV.gmres_c.data() - 1;  // the small arrays indexed from 1
  double* const S = SV.gmres_s.data() - 1;
  double* const G = SV.gmres_g.data() - 1;
  double* const Y = SV.gmres_y.data() - 1;
  const long ldh = MR + 1;
  auto V = [&](int k) { return SV.gmres_v.data() + long(k - 1) * N; };
  auto H = [&](int j, int k) -> double& { return SV.gmres_h.data()[long(k - 1) * ldh + (j - 1)]; };

  SORT_ROWS_CR(N, NZ_NUM, IA, JA, A);
  ILU_CR(N, NZ_NUM, IA, JA, A, IDIAG, L, SV.gmres_map.data());

  write_line(CONSOLE, " ");
  write_line(CONSOLE, "PMGMRES_ILU_CR");
  write_fmt(CONSOLE, "'  Number of unknowns = ' I4", N);

  int its = 0;
  double rho = 0, rho_tol = 0;
  bool met = false;
  auto targets_met = [&] { return rho <= rho_tol && rho <= TOL_ABS; };
  for (int itr = 1; itr <= ITR_MAX; ++itr) {
    AMULT_CR(N, NZ_NUM, IA, JA, A, X, R);
    for (int i = 0; i < N; ++i) R[i] = RHS[i] - R[i];
    LU_SOLVE_CR(N, NZ_NUM, IA, JA, L, IDIAG, R, R, W);
    rho = norm2(N, R);
    write_residual_line("  ITR = ", itr, rho);
    if (!std::isfinite(rho)) gmres_fatal("  Residual is not finite", "  ITR  = ", itr, "  K    = ", 0);
    if (itr == 1) rho_tol = TOL_REL * rho;
    if (rho == 0.0) {  // X already solves the system: nothing to divide by
      met = true;
      break;
    }
    double* v1 = V(1);
    for (int i = 0; i < N; ++i) v1[i] = R[i] / rho;
    G[1] = rho;
    for (int k = 2; k <= MR + 1; ++k) G[k] = 0;
    for (long p = 0; p < ldh * MR; ++p) SV.gmres_h.data()[p] = 0;

    int kl = MR;
    for (int k = 1; k <= MR; ++k) {
      double* vk = V(k);
      double* vn = V(k + 1);
      AMULT_CR(N, NZ_NUM, IA, JA, A, vk, vn);
      LU_SOLVE_CR(N, NZ_NUM, IA, JA, L, IDIAG, vn, vn, W);
      const double av = norm2(N, vn);
      for (int j = 1; j <= k; ++j) {
        H(j, k) = dot(N, vn, V(j));
        subtract_multiple(N, H(j, k), V(j), vn);
      }
      H(k + 1, k) = norm2(N, vn);
      if (av + 0.001 * H(k + 1, k) == av) {
        for (int j = 1; j <= k; ++j) {
          const double t = dot(N, vn, V(j));
          H(j, k) += t;
          subtract_multiple(N, t, V(j), vn);
        }
        H(k + 1, k) = norm2(N, vn);
      }
      if (H(k + 1, k) != 0.0) {
        const double d = H(k + 1, k);
        for (int i = 0; i < N; ++i) vn[i] /= d;
      }
      if (k > 1) {
        for (int j = 1; j <= k + 1; ++j) Y[j] = H(j, k);
        for (int j = 1; j <= k - 1; ++j) GIVENS_APPLY(C[j], S[j], j, Y + 1);
        for (int j = 1; j <= k + 1; ++j) H(j, k) = Y[j];
      }
      const double mu = std::sqrt(H(k, k) * H(k, k) + H(k + 1, k) * H(k + 1, k));
      C[k] = H(k, k) / mu;
      S[k] = -H(k + 1, k) / mu;
      H(k, k) = C[k] * H(k, k) - S[k] * H(k + 1, k);
      H(k + 1, k) = 0;
      GIVENS_APPLY(C[k], S[k], k, G + 1);
      rho = std::fabs(G[k + 1]);
      ++its;
      write_residual_line("  K = ", k, rho);
      if (!std::isfinite(rho)) gmres_fatal("  Residual is not finite", "  ITR  = ", itr, "  K    = ", k);
      if (targets_met()) {
        kl = k;
        break;
      }
    }
    Y[kl] = G[kl] / H(kl, kl);
    for (int i = kl - 1; i >= 1; --i) {
      double s = G[i];
      for (int j = i + 1; j <= kl; ++j) s -= H(i, j) * Y[j];
      Y[i] = s / H(i, i);
    }
    for (int j = 1; j <= kl; ++j) {
      const double* vj = V(j);
      for (int i = 0; i < N; ++i) X[i] += Y[j] * vj[i];
    }
    if (targets_met()) {
      met = true;
      break;
    }
  }

  write_line(CONSOLE, " ");
  write_line(CONSOLE, "PMGMRES_ILU_CR:");
  write_fmt(CONSOLE, "'  Iterations = ' I6", its);
  write_fmt(CONSOLE, "'  Final residual = ' G14.6", rho);
  SV.gmres_iterations = its;
  if (ITR_MAX >= 1 && !met) ++SV.gmres_unconverged;
}

}  // namespace mrx
