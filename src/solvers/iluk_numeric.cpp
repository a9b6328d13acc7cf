// Numeric phase of the ILU(k) factorisation on the pattern of the symbolic phase, and the forward and
// backward substitution that applies the factors. L and U values are stored negated and the pivots
// inverted, so both substitutions only add.
#include "solvers/solvers.hpp"

namespace mrx {

void iluk_numeric_phase(const IlukPattern& m, const double* a, const IlukFactors& f, double* work,
                        bool single_multipliers) {
  const int N = m.n;
  if (N < 1) return;
  const int* IA = m.ia - 1;
  const int* JA = m.ja - 1;
  const double* A = a - 1;
  const int* LROW = f.lrow - 1;
  const int* LCOL = f.lcol - 1;
  const int* UROW = f.urow - 1;
  const int* UCOL = f.ucol - 1;
  double* LVAL = f.lval - 1;
  double* UVAL = f.uval - 1;
  double* DINV = f.dinv - 1;
  double* W = work - 1;

  // Row 1: its first entry is the diagonal, the rest its U row in pattern order.
  DINV[1] = 1.0 / A[IA[1]];
  for (int p = 1; p <= IA[2] - IA[1] - 1; ++p) UVAL[p] = -A[IA[1] + p];
  for (int i = 2; i <= N; ++i) {
    for (int q = LROW[i]; q < LROW[i + 1]; ++q) W[LCOL[q]] = 0;
    if (i < N)
      for (int v = UROW[i]; v < UROW[i + 1]; ++v) W[UCOL[v]] = 0;
    for (int p = IA[i]; p < IA[i + 1]; ++p) W[JA[p]] = A[p];
    for (int q = LROW[i]; q < LROW[i + 1]; ++q) {
      const int col = LCOL[q];
      double mult = W[col] * DINV[col];
      if (single_multipliers) mult = double(float(mult));  // the multiplier formed in single precision
      W[col] = -mult;
      // col < i <= N, so U row col is a stored row.
      for (int v = UROW[col]; v < UROW[col + 1]; ++v) W[UCOL[v]] += UVAL[v] * mult;
    }
    for (int q = LROW[i]; q < LROW[i + 1]; ++q) LVAL[q] = W[LCOL[q]];
    DINV[i] = 1.0 / W[i];
    if (i < N)
      for (int v = UROW[i]; v < UROW[i + 1]; ++v) UVAL[v] = -W[UCOL[v]];
  }
}

void ILUK_SOLVE(int N, const double* LVAL, const int* LCOL, const int* LROW, const double* UVAL,
                const int* UCOL, const int* UROW, const double* DINV, double* X, const double* B) {
  if (N < 1) return;
  for (int i = 1; i <= N; ++i) {
    double s = B[i - 1];
    for (int q = LROW[i - 1]; q < LROW[i]; ++q) s += LVAL[q - 1] * X[LCOL[q - 1] - 1];
    X[i - 1] = s;
  }
  X[N - 1] *= DINV[N - 1];
  for (int i = N - 1; i >= 1; --i) {
    double s = X[i - 1];
    for (int v = UROW[i - 1]; v < UROW[i]; ++v) s += UVAL[v - 1] * X[UCOL[v - 1] - 1];
    X[i - 1] = s * DINV[i - 1];
  }
}

}  // namespace mrx
