// TRIDIAG_SOLVE and BAND_LU_SOLVE: the direct methods of the pressure solve, elimination without
// pivoting on a matrix stored by columns with leading dimension LDA. A zero or non-finite pivot stops
// the run with an error block naming the row.
#include <cstddef>

#include "data/groups.hpp"
#include "solvers/pressure_fault.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

void TRIDIAG_SOLVE(const double* A, double* X, const double* B, int N, int LDA) {
  // A(i,c) of the column-major matrix, 1-based.
  auto a = [A, LDA](int i, int c) { return A[(i - 1) + std::ptrdiff_t(c - 1) * LDA]; };
  auto& W = BLOCKSTATE.BWORK1;
  if (N < 1) return;
  double beta = a(1, 2);
  if (!usable_pivot(beta)) stop_pressure_fault("TRIDIAG_SOLVE", "A ZERO OR NON-FINITE PIVOT", 1, beta);
  X[0] = B[0] / beta;
  for (int i = 1; i <= N - 1; ++i) {
    W(i) = a(i, 3) / beta;
    beta = a(i + 1, 2) - a(i + 1, 1) * W(i);
    if (!usable_pivot(beta)) stop_pressure_fault("TRIDIAG_SOLVE", "A ZERO OR NON-FINITE PIVOT", i + 1, beta);
    X[i] = (B[i] - a(i + 1, 1) * X[i - 1]) / beta;
  }
  for (int i = N - 1; i >= 1; --i) X[i - 1] = X[i - 1] - W(i) * X[i];
}

void BAND_LU_SOLVE(double* A, double* X, const double* B, int& FLAG, int N, int LDA, int IBW) {
  const int m = (IBW - 1) / 2;
  // Band position of matrix entry (i,j): column m+1+j-i of row i. The factors overwrite the band:
  // the unit lower factor L below the diagonal, the upper factor U on and above it.
  auto at = [A, LDA, m](int i, int j) -> double& { return A[(i - 1) + std::ptrdiff_t(m + j - i) * LDA]; };

  // Doolittle factorisation row by row with inner products.
  if (FLAG == 1) {
    FLAG = 0;
    for (int k = 1; k <= N; ++k) {
      const int jlast = k + m < N ? k + m : N;
      for (int j = k; j <= jlast; ++j) {
        double sum = at(k, j);
        for (int p = (j - m > 1 ? j - m : 1); p <= k - 1; ++p) sum -= at(k, p) * at(p, j);
        at(k, j) = sum;
      }
      const double pivot = at(k, k);
      if (!usable_pivot(pivot)) stop_pressure_fault("BAND_LU_SOLVE", "A ZERO OR NON-FINITE PIVOT", k, pivot);
      for (int i = k + 1; i <= jlast; ++i) {
        double sum = at(i, k);
        for (int p = (i - m > 1 ? i - m : 1); p <= k - 1; ++p) sum -= at(i, p) * at(p, k);
        at(i, k) = sum / pivot;
      }
    }
  }

  // Forward substitution with L, then back substitution with U.
  for (int i = 1; i <= N; ++i) {
    double sum = B[i - 1];
    for (int p = (i - m > 1 ? i - m : 1); p <= i - 1; ++p) sum -= at(i, p) * X[p - 1];
    X[i - 1] = sum;
  }
  for (int i = N; i >= 1; --i) {
    double sum = X[i - 1];
    const int plast = i + m < N ? i + m : N;
    for (int p = i + 1; p <= plast; ++p) sum -= at(i, p) * X[p - 1];
    X[i - 1] = sum / at(i, i);
  }
}

}  // namespace mrx
