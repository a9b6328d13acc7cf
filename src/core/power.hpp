#pragma once
// Squares and square roots asked of std::pow, taken by a product or std::sqrt where that gives pow's
// own bits.
//
// A product x*x and std::sqrt are correctly rounded; std::pow is not quite: its error bound is 0.54
// units in the last place (glibc), and on random arguments pow(x, 2.0) differs from x*x in about 6 of
// 10,000 cases, pow(x, 0.5) from sqrt(x) in about 9. So the cheap form is taken only where the exact
// value lies within 0.4 units in the last place of it: every other double is then more than 0.6 units
// away from the exact value, beyond pow's bound, so pow returns the same double. Elsewhere (about a
// fifth of the arguments, and arguments near the ends of the range, where the exact error below could
// underflow or overflow) pow itself is called.
#include <bit>
#include <cmath>
#include <cstdint>

namespace mrx {

namespace power_detail {

constexpr double SPLIT = 134217729.0;  // 2^27 + 1: splits a double into two 26-bit halves
constexpr double NEAR_FRACTION = 0.4;  // largest distance, in last places, taken without pow
constexpr double SMALLEST = 0x1p-900;  // below this the exact error of a product can underflow
constexpr double LARGEST = 0x1p+990;   // above this the split can overflow
constexpr std::uint64_t MANTISSA = (std::uint64_t(1) << 52) - 1;

/// Unit in the last place of a positive normal double v that is not a power of two; 0 for a power of
/// two, whose lower neighbour is half as far (such values go to pow).
inline double ulp_of(double v) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  if ((bits & MANTISSA) == 0) return 0.0;
  return std::bit_cast<double>((bits & ~MANTISSA) - (std::uint64_t(52) << 52));
}

/// The exact error x*y - round(x*y) of the product p = round(x*y) (Dekker's product; exact while
/// nothing underflows or overflows, with the operations kept as written).
inline double product_error(double x, double y, double p) {
  const double cx = SPLIT * x, cy = SPLIT * y;
  const double xh = cx - (cx - x), xl = x - xh;
  const double yh = cy - (cy - y), yl = y - yh;
  return ((xh * yh - p) + xh * yl + xl * yh) + xl * yl;
}

/// std::pow with an exponent the compiler cannot see: it folds pow(x, 2.0) into x*x and would fold
/// the fallbacks below into the very forms whose bits they stand in for.
inline double pow_opaque(double x, double n) {
  const volatile double hidden = n;
  return std::pow(x, hidden);
}

}  // namespace power_detail

/// x^2 with the bits of std::pow(x, 2.0).
inline double pow_square(double x) {
  using namespace power_detail;
  const double p = x * x;
  if (p >= SMALLEST && p <= LARGEST) {
    const double u = ulp_of(p);
    if (std::fabs(product_error(x, x, p)) < NEAR_FRACTION * u) return p;
  }
  return pow_opaque(x, 2.0);
}

/// x^0.5 with the bits of std::pow(x, 0.5).
inline double pow_half(double x) {
  using namespace power_detail;
  if (x >= SMALLEST && x <= LARGEST) {
    const double s = std::sqrt(x);
    const double s2 = s * s;
    // x - s^2 (x - s2 is exact, the two being within a factor 2); the exact root lies
    // (x - s^2) / (2 s) from s.
    const double r = (x - s2) - product_error(s, s, s2);
    if (std::fabs(r) < 2.0 * NEAR_FRACTION * s * ulp_of(s)) return s;
  }
  return pow_opaque(x, 0.5);
}

/// x^n with the bits of std::pow(x, n), for an exponent read at run time (a Corey exponent of the
/// deck): a square goes through pow_square.
inline double pow_law(double x, double n) {
  return n == 2.0 ? pow_square(x) : std::pow(x, n);
}

}  // namespace mrx
