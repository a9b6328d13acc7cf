// Restarted GMRES for a general sparse system in compressed-row storage, left-preconditioned by ILU(0):
// the solve of the geomechanics displacement system. Progress goes to the console. The work storage is
// kept in SOLVER between calls and grown only when a call needs more, so the solve of every time step
// obtains nothing once the first has run.
#include "solvers/gmres_cr.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/gmres_cycles.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

template <class T>
void grow(Array<T, 1>& a, long n) {
  if (long(a.size()) < n) a.allocate(n);
}

}  // namespace

void SORT_ROWS_CR(int N, int /*NZ_NUM*/, const int* IA, int* JA, double* A) {
  SolverGroup& SV = SOLVER;
  for (int i = 0; i < N; ++i) {
    const int first = IA[i] - 1, end = IA[i + 1] - 1;  // 0-based positions of the row's entries
    if (std::is_sorted(JA + first, JA + end)) continue;
    // Sort a permutation of the row by column, then apply it through the work rows: n log n in the row
    // length, where exchanging entries pairwise is quadratic in it.
    const int n = end - first;
    try {
      grow(SV.gmres_sort_perm, n);
      grow(SV.gmres_sort_col, n);
      grow(SV.gmres_sort_val, n);
    } catch (const std::bad_alloc&) {
      stop_run("INSUFFICIENT MEMORY IN SORT_ROWS_CR");
    }
    int* const perm = SV.gmres_sort_perm.data();
    int* const col = SV.gmres_sort_col.data();
    double* const val = SV.gmres_sort_val.data();
    for (int e = 0; e < n; ++e) perm[e] = first + e, col[e] = JA[first + e], val[e] = A[first + e];
    std::sort(perm, perm + n, [&](int a, int b) { return JA[a] < JA[b]; });
    for (int e = 0; e < n; ++e) {
      JA[first + e] = col[perm[e] - first];
      A[first + e] = val[perm[e] - first];
    }
  }
}

void ILU_CR(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, int* IDIAG, double* L,
            int* MAP) {
  for (int p = 0; p < NZ_NUM; ++p) L[p] = A[p];
  // MAP is -1 outside the row being factorised: set for its columns at its start, cleared again at its
  // end, so each row costs its own entries rather than N.
  for (int j = 0; j < N; ++j) MAP[j] = -1;
  for (int i = 1; i <= N; ++i) {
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
    if (jrow != i) gmres_fatal("ILU_CR", "  JROW ~= I", "  JROW = ", jrow, "  I    = ", i);
    if (L[p - 1] == 0.0) {
      stop_run(" \nILU_CR - Fatal error!\n" + format_text("'  Zero pivot on step I = ' I8", i) + "\n" +
               format_text("'  L(' I8 ') = 0.0'", p));
    }
    L[p - 1] = 1.0 / L[p - 1];
    for (int q = IA[i - 1]; q < IA[i]; ++q) MAP[JA[q - 1] - 1] = -1;
  }
  for (int i = 0; i < N; ++i) L[IDIAG[i] - 1] = 1.0 / L[IDIAG[i] - 1];
}

void AMULT_CR(int N, int /*NZ_NUM*/, const int* IA, const int* JA, const double* A, const double* X,
              double* W) {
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
  if (MR < 1) gmres_fatal("PMGMRES_ILU_CR", "  Restart length MR < 1", "  MR   = ", MR, nullptr, 0);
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
  double* const W = SV.gmres_w.data();

  // The factors are kept while the caller's key says the matrix is the one they were made from.
  const bool reuse = SV.gmres_matrix_key != 0 && SV.gmres_matrix_key == SV.gmres_factor_key &&
                     SV.gmres_factor_n == N && SV.gmres_factor_nz == NZ_NUM;
  if (!reuse) {
    SORT_ROWS_CR(N, NZ_NUM, IA, JA, A);
    ILU_CR(N, NZ_NUM, IA, JA, A, IDIAG, L, SV.gmres_map.data());
    SV.gmres_factor_key = SV.gmres_matrix_key;
    SV.gmres_factor_n = N;
    SV.gmres_factor_nz = NZ_NUM;
  }

  write_line(CONSOLE, " ");
  write_line(CONSOLE, "PMGMRES_ILU_CR");
  write_fmt(CONSOLE, "'  Number of unknowns = ' I4", N);

  const GmresWork work{SV.gmres_r.data(), SV.gmres_v.data(), SV.gmres_h.data(), SV.gmres_c.data(),
                       SV.gmres_s.data(), SV.gmres_g.data(), SV.gmres_y.data()};
  const GmresStyle style{"PMGMRES_ILU_CR", "  K = ", "A I4 '  Residual = ' G14.6"};
  // The preconditioned residual M^-1 (RHS - A X) and the image M^-1 A v.
  const auto residual = [&](const double* x, double* r) {
    AMULT_CR(N, NZ_NUM, IA, JA, A, x, r);
    for (int i = 0; i < N; ++i) r[i] = RHS[i] - r[i];
    LU_SOLVE_CR(N, NZ_NUM, IA, JA, L, IDIAG, r, r, W);
  };
  const auto apply = [&](const double* v, double* w) {
    AMULT_CR(N, NZ_NUM, IA, JA, A, v, w);
    LU_SOLVE_CR(N, NZ_NUM, IA, JA, L, IDIAG, w, w, W);
  };
  const GmresOutcome out = gmres_cycles(N, ITR_MAX, MR, TOL_ABS, TOL_REL, X, work, style, residual, apply);

  write_line(CONSOLE, " ");
  write_line(CONSOLE, "PMGMRES_ILU_CR:");
  write_fmt(CONSOLE, "'  Iterations = ' I6", out.its);
  write_fmt(CONSOLE, "'  Final residual = ' G14.6", out.rho);
  SV.gmres_iterations = out.its;
  if (ITR_MAX >= 1 && !out.met) ++SV.gmres_unconverged;
}

}  // namespace mrx
