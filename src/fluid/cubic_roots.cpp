// CUBIC_ROOTS: the real roots of x^3 + a1 x^2 + a2 x + a3 = 0 in closed form, a stand-alone solver of
// the equation-of-state module that no other routine calls.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fluid/fluid.hpp"

namespace mrx {

int CUBIC_ROOTS(double A1, double A2, double A3, double X[3]) {
  constexpr double tiny = 1e-16;
  const double Q = (A1 * A1 - 3.0 * A2) / 9.0;
  const double R = (2.0 * A1 * A1 * A1 - 9.0 * A1 * A2 + 27.0 * A3) / 54.0;
  const double Q3 = Q * Q * Q;
  const double D = Q3 - R * R;
  const double shift = A1 / 3.0;
  if (std::abs(Q3) < tiny && std::abs(D) < tiny) {
    X[0] = X[1] = X[2] = -shift;  // a triple root
    return 3;
  }
  if (D > tiny || std::abs(D) < tiny) {
    // Three real roots (two of them equal when D is 0). Near D = 0 the cosine argument can pass 1 by
    // a rounding; it is held in [-1, 1].
    const double c = std::clamp(R / std::sqrt(Q3), -1.0, 1.0);
    const double theta = std::acos(c), s = -2.0 * std::sqrt(Q);
    for (int n = 0; n < 3; ++n) X[n] = s * std::cos((theta + 2.0 * std::numbers::pi * n) / 3.0) - shift;
    return 3;
  }
  double A = std::cbrt(std::abs(R) + std::sqrt(-D));
  if (R > 0.0) A = -A;
  X[0] = A + Q / A - shift;
  return 1;
}

}  // namespace mrx
