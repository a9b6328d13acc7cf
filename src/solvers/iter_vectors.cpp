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

namespace {

/// One pass over X (first, when UPDATE, X := X + A W): adds to SUM the squares of its entries, to DOT the
/// products Z(i) X(i), each in order, and sets LARGE when an entry is at or above HITEST or not a number.
template <bool UPDATE, class T>
void squares_and_dot(int N, double A, const double* w, T* x, const double* z, double HITEST, double& SUM,
                     double& DOT, bool& LARGE) {
  double sum = SUM, dot = DOT;
  bool large = false;
  for (int i = 0; i < N; ++i) {
    if constexpr (UPDATE) x[i] = x[i] + A * w[i];
    sum += x[i] * x[i];
    dot += z[i] * x[i];
    large |= !(std::fabs(x[i]) < HITEST);
  }
  SUM = sum;
  DOT = dot;
  LARGE = LARGE || large;
}

/// VNORM2 of X from the plain sum of squares SUM that a pass over it formed, when that is VNORM2's own
/// sum: its first non-zero entry above CUTLO and no entry at or above CUTHI / N (LARGE false); then
/// neither scaled phase of VNORM2 runs. Otherwise VNORM2 itself.
double norm_from_sum(int N, CVec X, double sum, bool large) {
  int first = 1;
  while (first <= N && X(first) == 0.0) ++first;
  const bool small_start = first <= N && !(std::fabs(X(first)) > CUTLO);
  return small_start || large ? VNORM2(N, X) : std::sqrt(sum);
}

}  // namespace

double norm_and_dot(int N, CVec X, CVec Z, double& DOT) {
  DOT = 0.0;
  if (N <= 0) return 0.0;
  bool large = false;
  double sum = 0.0;
  squares_and_dot<false>(N, 0.0, nullptr, walk(X, 1, N), walk(Z, 1, N), CUTHI / double(float(N)), sum, DOT,
                         large);
  return norm_from_sum(N, X, sum, large);
}

double update_norm_and_dot(int N, double A, CVec W, RVec X, CVec Z, double& DOT) {
  if (A == 0.0) return norm_and_dot(N, X, Z, DOT);
  DOT = 0.0;
  if (N <= 0) return 0.0;
  bool large = false;
  double sum = 0.0;
  squares_and_dot<true>(N, A, walk(W, 1, N), walk(X, 1, N), walk(Z, 1, N), CUTHI / double(float(N)), sum, DOT,
                        large);
  return norm_from_sum(N, X, sum, large);
}

UpdateNormAndDot::UpdateNormAndDot(int N, double A_)
    : A(A_), HITEST(N > 0 ? CUTHI / double(float(N)) : 0.0) {}

void UpdateNormAndDot::add(int m, const double* w, double* x, const double* z) {
  if (A == 0.0)
    squares_and_dot<false>(m, A, w, x, z, HITEST, sum, dot, large);
  else
    squares_and_dot<true>(m, A, w, x, z, HITEST, sum, dot, large);
}

double UpdateNormAndDot::norm(int N, CVec X) const {
  if (N <= 0) return 0.0;
  return norm_from_sum(N, X, sum, large);
}

void VCOMBINE(int N, RVec Y, int M, int STRIDE, CVec A, CVec P) {
  for (int j = 1; j <= M; ++j) VAXPY(N, A(j), P.shifted((j - 1) * STRIDE), Y);
}

}  // namespace mrx
