#pragma once
// The restart cycles shared by the two restarted GMRES solvers: PMGMRES_ILU_CR (left-preconditioned by
// ILU(0), compressed rows) and MGMRES_ST (unpreconditioned, triplets). They differ only in how the
// residual and the new basis vector are formed and in the width of their progress lines.
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "solvers/gmres_cr.hpp"

namespace mrx {

/// Work storage of one solve: R and the basis V (column k at (k-1) N) of N entries per vector, H of
/// (MR+1) x MR by columns, and C, S, G, Y of MR+1 entries each.
struct GmresWork {
  double* R;
  double* V;
  double* H;
  double* C;
  double* S;
  double* G;
  double* Y;
};

/// The routine's name for its fatal lines and the format of its "  ITR = " and "  K = " lines.
struct GmresStyle {
  const char* routine;
  const char* k_label;
  const char* residual_fmt;
};

struct GmresOutcome {
  int its = 0;       ///< inner steps of all cycles
  double rho = 0;    ///< last residual estimate
  bool met = false;  ///< both tolerances met
};

inline double gmres_dot(int n, const double* a, const double* b) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

inline double gmres_norm2(int n, const double* a) {
  return std::sqrt(gmres_dot(n, a, a));
}

/// The fatal lines of the GMRES routines and their factorisation in their layout, then the stop: the
/// lines are the stop text, which goes to the console and to the run's echo file, so that TEST.ECH
/// holds the stop of a solve as it holds every other.
[[noreturn]] inline void gmres_fatal(const char* routine, const char* what, const char* name1, int value1,
                                     const char* name2, int value2) {
  std::string text =
      " \n" + std::string(routine) + " - Fatal error!\n" + what + "\n" + format_text("A I8", name1, value1);
  if (name2) text += "\n" + format_text("A I8", name2, value2);
  stop_run(text);
}

/// At most ITR_MAX cycles of at most MR inner steps with modified Gram-Schmidt (one second pass when the
/// new vector lost its length), Givens rotations and one update of X per cycle. residual(X, R) forms the
/// residual of the cycle, apply(v, w) the image w of basis vector v. A zero residual at a cycle start
/// leaves X as it is; a residual that is not finite stops the run.
template <class Residual, class Apply>
GmresOutcome gmres_cycles(int N, int ITR_MAX, int MR, double TOL_ABS, double TOL_REL, double* X,
                          const GmresWork& work, const GmresStyle& style, Residual residual, Apply apply) {
  double* const R = work.R;
  double* const C = work.C - 1;  // the small arrays indexed from 1
  double* const S = work.S - 1;
  double* const G = work.G - 1;
  double* const Y = work.Y - 1;
  const long ldh = MR + 1;
  auto V = [&](int k) { return work.V + long(k - 1) * N; };
  auto H = [&](int j, int k) -> double& { return work.H[long(k - 1) * ldh + (j - 1)]; };
  auto subtract_multiple = [N](double t, const double* b, double* a) {
    for (int i = 0; i < N; ++i) a[i] -= t * b[i];
  };

  GmresOutcome out;
  double& rho = out.rho;
  double rho_tol = 0;
  auto targets_met = [&] { return rho <= rho_tol && rho <= TOL_ABS; };
  for (int itr = 1; itr <= ITR_MAX; ++itr) {
    residual(X, R);
    rho = gmres_norm2(N, R);
    write_fmt(CONSOLE, style.residual_fmt, "  ITR = ", itr, rho);
    if (!std::isfinite(rho))
      gmres_fatal(style.routine, "  Residual is not finite", "  ITR  = ", itr, "  K    = ", 0);
    if (itr == 1) rho_tol = TOL_REL * rho;
    if (rho == 0.0) {  // X already solves the system: nothing to divide by
      out.met = true;
      return out;
    }
    double* v1 = V(1);
    for (int i = 0; i < N; ++i) v1[i] = R[i] / rho;
    G[1] = rho;
    for (int k = 2; k <= MR + 1; ++k) G[k] = 0;
    for (long p = 0; p < ldh * MR; ++p) work.H[p] = 0;

    int kl = MR;
    for (int k = 1; k <= MR; ++k) {
      double* vn = V(k + 1);
      apply(V(k), vn);
      const double av = gmres_norm2(N, vn);
      for (int j = 1; j <= k; ++j) {
        H(j, k) = gmres_dot(N, vn, V(j));
        subtract_multiple(H(j, k), V(j), vn);
      }
      H(k + 1, k) = gmres_norm2(N, vn);
      if (av + 0.001 * H(k + 1, k) == av) {
        for (int j = 1; j <= k; ++j) {
          const double t = gmres_dot(N, vn, V(j));
          H(j, k) += t;
          subtract_multiple(t, V(j), vn);
        }
        H(k + 1, k) = gmres_norm2(N, vn);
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
      ++out.its;
      write_fmt(CONSOLE, style.residual_fmt, style.k_label, k, rho);
      if (!std::isfinite(rho))
        gmres_fatal(style.routine, "  Residual is not finite", "  ITR  = ", itr, "  K    = ", k);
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
      out.met = true;
      return out;
    }
  }
  return out;
}

}  // namespace mrx
