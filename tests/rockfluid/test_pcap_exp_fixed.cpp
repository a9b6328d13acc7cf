// PCAP_EXP_FIXED: the two exponential curves, their ends at the single-precision saturations 0.8222
// and 0.1778, and which phases must be present for each curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

struct PcapExpFixed : test::RockFluidTest {};

TEST_F(PcapExpFixed, CurvesTheirEndsAndThePhasesTheyNeed) {
  // Closed forms with the constants as single-precision values (float literals widened).
  const auto water = [](double S1) {
    return -double(0.05f) - double(255.5328f) * std::exp(-double(8.689f) * S1);
  };
  const auto gas = [](double S3) { return double(0.000600524f) * std::exp(double(13.544618f) * S3); };
  struct Case {
    double S1, S2, S3;
    double pc1, pc3;
  };
  const Case CASES[] = {
      {0.3, 0.4, 0.3, water(0.3), gas(0.3)},
      // 0.8222 lies below its single-precision value 0.82220000029: still on the curve; just above, 0.
      {0.8222, 0.1, 0.0, water(0.8222), 0.0},
      {0.82221, 0.1, 0.0, 0.0, 0.0},
      // 0.1778 lies above its single-precision value 0.17779999971: on the curve; just below, 0.
      {0.0, 0.8222, 0.1778, 0.0, gas(0.1778)},
      {0.0, 0.8, 0.17779, 0.0, 0.0},
      // Without oil: the gas curve alone, and only with water present; water never.
      {0.5, 0.0, 0.5, 0.0, gas(0.5)},
      {0.0, 0.0, 1.0, 0.0, 0.0},
      {1.0, 0.0, 0.0, 0.0, 0.0},
      // Presence from 1e-10 on.
      {1e-10, 0.5, 0.5 - 1e-10, water(1e-10), gas(0.5 - 1e-10)},
      {0.5, 0.9e-10, 0.5, 0.0, gas(0.5)},
  };
  const int n = int(std::size(CASES));
  grid(n, 1, 1, 3);
  for (int b = 1; b <= n; ++b) {
    const Case& c = CASES[b - 1];
    saturations(b, {c.S1, c.S2, c.S3});
    for (int p = 1; p <= 3; ++p) BLOCKSTATE.PCAP(b, p) = 7.0;  // cleared by the call
  }
  PCAP_EXP_FIXED();
  for (int b = 1; b <= n; ++b) {
    SCOPED_TRACE("case " + std::to_string(b));
    EXPECT_NEAR(BLOCKSTATE.PCAP(b, 1), CASES[b - 1].pc1, 1e-12);
    EXPECT_EQ(BLOCKSTATE.PCAP(b, 2), 0.0);
    EXPECT_NEAR(BLOCKSTATE.PCAP(b, 3), CASES[b - 1].pc3, 1e-12);
  }
}

}  // namespace
}  // namespace mrx
