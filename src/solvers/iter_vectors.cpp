// The vector kernels of the iterative package: plain loops over N contiguous reals, free of branches in
// their bodies. VNORM2 forms the Euclidean norm in one pass with scaling, so that neither the squares of
// tiny entries underflow nor those of huge entries overflow.
#include <cmath>

#include "core/sp.hpp"
#include "solvers/iter_package.hpp"

namespace mrx {

namespace {

/// Below CUTLO the squares are scaled by the largest entry seen; from CUTHI / N on likewise. Both are
/// single-precision literals.
const double CUTLO = sp(4.441e-16);
const double CUTHI = sp(1.304e19);

}  // namespace

double VNORM2(int N, CVec X) {
  if (N <= 0) return 0.0;
  int i = 1;
  while (i <= N && X(i) == 0.0) ++i;
  if (i > N) return 0.0;

  double SUM = 0.0, XMAX = 0.0;
  enum class Phase { Small, Mid, Large } phase = Phase::Mid;
  if (!(std::fabs(X(i)) > CUTLO)) {
    // Small phase: the sum of (x / XMAX)^2.
    phase = Phase::Small;
    XMAX = std::fabs(X(i));
    SUM = 1.0;
    for (++i; i <= N; ++i) {
      const double x = X(i), ax = std::fabs(x);
      if (ax > CUTLO) {
        SUM = SUM * XMAX * XMAX;
        phase = Phase::Mid;
        break;
      }
      if (ax <= XMAX) {
        SUM += (x / XMAX) * (x / XMAX);
      } else {
        SUM = SUM * ((XMAX / x) * (XMAX / x)) + 1.0;
        XMAX = ax;
      }
    }
  }
  if (phase == Phase::Mid) {
    // Mid phase: plain squares up to the first entry at or above CUTHI / N.
    const double HITEST = CUTHI / double(float(N));
    for (; i <= N; ++i) {
      const double x = X(i);
      if (std::fabs(x) >= HITEST) {
        SUM = SUM / x / x;
        XMAX = std::fabs(x);
        SUM = SUM + 1.0;
        phase = Phase::Large;
        ++i;
        break;
      }
      SUM += x * x;
    }
    if (phase == Phase::Mid) return std::sqrt(SUM);
  }
  // Large phase (or the end of the small phase): the sum of (x / XMAX)^2 again.
  for (; i <= N; ++i) {
    const double x = X(i), ax = std::fabs(x);
    if (ax <= XMAX) {
      SUM += (x / XMAX) * (x / XMAX);
    } else {
      SUM = SUM * ((XMAX / x) * (XMAX / x)) + 1.0;
      XMAX = ax;
    }
  }
  return XMAX * std::sqrt(SUM);
}

double VDOT(int N, CVec X, CVec Y) {
  double s = 0.0;
  for (int i = 1; i <= N; ++i) s += X(i) * Y(i);
  return s;
}

void VAXPY(int N, double A, CVec X, RVec Y) {
  if (A == 0.0) return;
  for (int i = 1; i <= N; ++i) Y(i) = Y(i) + A * X(i);
}

void VCOPY(int N, CVec X, RVec Y) {
  for (int i = 1; i <= N; ++i) Y(i) = X(i);
}

void VADD(int N, RVec Y, CVec X) {
  for (int i = 1; i <= N; ++i) Y(i) = Y(i) + X(i);
}

void VSUB(int N, CVec X, RVec Y) {
  for (int i = 1; i <= N; ++i) Y(i) = X(i) - Y(i);
}

void VSCALADD(int N, double A, CVec X, RVec Y) {
  for (int i = 1; i <= N; ++i) Y(i) = A * Y(i) + X(i);
}

void VFILL(int N, RVec V, double A) {
  for (int i = 1; i <= N; ++i) V(i) = A;
}

void VAXPZ(int N, RVec Z, CVec W, double A, CVec X) {
  for (int i = 1; i <= N; ++i) Z(i) = A * X(i) + W(i);
}

void VTRIAD(int N, RVec Y, CVec W, CVec Z, double B) {
  for (int i = 1; i <= N; ++i) Y(i) = (Y(i) * B + Z(i)) * B + W(i);
}

void VCOMBINE(int N, RVec Y, int M, int STRIDE, CVec A, CVec P) {
  for (int j = 1; j <= M; ++j) VAXPY(N, A(j), P.shifted((j - 1) * STRIDE), Y);
}

}  // namespace mrx
