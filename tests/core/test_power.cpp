#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/power.hpp"

namespace mrx {
namespace {

// pow with an exponent the compiler cannot fold, the reference every form here must match bit for bit.
double libm_pow(double x, double n) {
  const volatile double hidden = n;
  return std::pow(x, hidden);
}

bool same_bits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Saturation-like values in [0, 1), values spread over the whole exponent range, and arbitrary bit
// patterns (subnormals, infinities and NaNs among them), by turns.
double random_argument(std::mt19937_64& g, long i) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  switch (i % 3) {
    case 0:
      return u(g);
    case 1:
      return std::ldexp(u(g), int(g() % 2100) - 1050);
    default:
      return std::bit_cast<double>(g());
  }
}

TEST(Power, SquareAndRootKeepPowsBitsOnRandomArguments) {
  std::mt19937_64 g(20261217);
  long square_mismatch = 0, root_mismatch = 0;
  constexpr long COUNT = 3000000;
  for (long i = 0; i < COUNT; ++i) {
    const double x = random_argument(g, i);
    if (!same_bits(pow_square(x), libm_pow(x, 2.0))) ++square_mismatch;
    if (!same_bits(pow_half(x), libm_pow(x, 0.5))) ++root_mismatch;
    if (!same_bits(pow_law(x, 2.0), libm_pow(x, 2.0))) ++square_mismatch;
  }
  EXPECT_EQ(square_mismatch, 0);
  EXPECT_EQ(root_mismatch, 0);
}

TEST(Power, ArgumentsWherePowIsNotTheRoundedProduct) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first four: pow(x, 2.0) differs from x*x in the last bit on this machine's libm, the next
  // four: pow(x, 0.5) differs from sqrt(x); the exact value lies near the middle between two doubles.
  const double cases[] = {0x1.b8e041ccb14dep-3,
                          0x1.0817b47bd3df8p-1,
                          0x1.53d00af08f24dp-4,
                          0x1.d267ff9205584p+47,
                          0x1.7ce0e36ea20b1p-2,
                          0x1.12c2f32667edap-1,
                          0x1.9628b645ee5cfp-1,
                          0x1.3f8d31a31a808p-2,
                          0.0,
                          -0.0,
                          1.0,
                          0.5,
                          0.25,
                          -0.3,
                          1e-200,
                          1e-310,
                          1e200,
                          0x1p+600,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max(),
                          inf,
                          -inf,
                          nan};
  for (const double x : cases) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(same_bits(pow_square(x), libm_pow(x, 2.0)));
    EXPECT_TRUE(same_bits(pow_half(x), libm_pow(x, 0.5)));
  }
}

TEST(Power, LawWithOtherExponentsIsPow) {
  struct Case {
    double x, n;
  };
  const Case cases[] = {{0.3, 3.0}, {0.3, 2.5}, {0.7, 1.0},
                        {0.7, 0.5}, {0.0, 2.0}, {0.2, 2.0000000000000004}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_TRUE(same_bits(pow_law(c.x, c.n), libm_pow(c.x, c.n)));
  }
}

}  // namespace
}  // namespace mrx
