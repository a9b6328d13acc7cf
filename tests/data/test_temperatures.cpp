#include <gtest/gtest.h>

#include "data/groups.hpp"
#include "data/temperatures.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// The gas constant as the dimension reader holds it: 10.732 rounded to single precision.
constexpr double rgas_single = 10.732000350952148;

TEST(Temperatures, DerivedFromReservoirAndStandardTemperature) {
  // Expected values: Rankine = Fahrenheit + 460 (not 459.67), K = 5 R / 9, RT with the single-precision
  // gas constant, not 6439.2 at 140 F (that row is the worked example; the others computed independently).
  struct Case {
    const char* name;
    double tempf, tfstd;
    double tempr, tempk, rt, tstdr;
  };
  const Case CASES[] = {
      {"140 F, 60 F standard", 140.0, 60.0, 600.0, 333.3333333333333, 6439.200210571289, 520.0},
      {"0 F, 0 F standard", 0.0, 0.0, 460.0, 255.55555555555554, 4936.720161437988, 460.0},
      {"60 F, 32 F standard", 60.0, 32.0, 520.0, 288.8888888888889, 5580.640182495117, 492.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::fresh_process();
    CONSTANTS.RGAS = rgas_single;
    ROCKFLUID.TEMPF = c.tempf;
    ROCKFLUID.TFSTD = c.tfstd;
    derive_reservoir_temperature();
    derive_standard_temperature();
    EXPECT_EQ(ROCKFLUID.TEMPR, c.tempr);
    EXPECT_DOUBLE_EQ(ROCKFLUID.TEMPK, c.tempk);
    EXPECT_DOUBLE_EQ(ROCKFLUID.RT, c.rt);
    EXPECT_DOUBLE_EQ(ROCKFLUID.RTINV, 1.0 / c.rt);
    EXPECT_DOUBLE_EQ(ROCKFLUID.RT2, c.rt * c.rt);
    EXPECT_DOUBLE_EQ(ROCKFLUID.RT2INV, 1.0 / (c.rt * c.rt));
    EXPECT_EQ(EOSOPTS.RTFL, ROCKFLUID.RT);
    EXPECT_EQ(ROCKFLUID.TSTDR, c.tstdr);
  }
}

}  // namespace
}  // namespace mrx
