// Stage pressures of the PVT laboratory and centre coordinates of Cartesian cells.
#include <gtest/gtest.h>

#include "data/centre_coordinate.hpp"
#include "data/lab_stage_pressures.hpp"

namespace mrx {
namespace {

// The step is a fifth of the way from p down to the last stage, which the pressure range fixes:
// 120 gives (120 - 50) / 5 = 14. The steps here are exact in single precision, so the stages can
// be compared with EXPECT_EQ.
TEST(LabStagePressures, LastStageByPressureRange) {
  struct Case {
    const char* name;
    double p;
    double stages[6];
  };
  const Case cases[] = {
      {"p >= 100 ends at 50", 120.0, {120, 106, 92, 78, 64, 50}},
      {"p = 100 is in the top range", 100.0, {100, 90, 80, 70, 60, 50}},
      {"50 < p < 100 ends at 5", 55.0, {55, 45, 35, 25, 15, 5}},
      {"10 < p <= 50 ends at 1", 11.0, {11, 9, 7, 5, 3, 1}},
      {"1 < p <= 10 ends at 0.5", 8.0, {8, 6.5, 5, 3.5, 2, 0.5}},
      {"p <= 1 gives six equal stages", 0.8, {0.8, 0.8, 0.8, 0.8, 0.8, 0.8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array<double, 1> stages;
    stages.allocate(30);
    lab_stage_pressures(c.p, stages);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(stages(k), c.stages[k - 1]) << "stage " << k;
    // Six stages are filled whatever the array length, here 30.
    EXPECT_EQ(stages(7), 0.0);
  }
}

TEST(LabStagePressures, StepIsRoundedToSinglePrecision) {
  // p = 10: the step (10 - 0.5)/5 = 1.9 is held as 1.8999999761581421, so the last stage misses 0.5.
  Array<double, 1> stages;
  stages.allocate(6);
  lab_stage_pressures(10.0, stages);
  EXPECT_EQ(stages(2), 10.0 - 1.8999999761581421);
  // The step is about 2.4e-8 short of 1.9, so five of them end about 1.2e-7 above 0.5.
  EXPECT_EQ(stages(6), 10.0 - 5 * 1.8999999761581421);
  EXPECT_NE(stages(6), 0.5);
}

// Centre 3 is 10 + 20 + 30 less half of 30, which is 45.
TEST(CentreCoordinate, SumOfWidthsLessHalfTheOwn) {
  Array<double, 1> dx;
  dx.allocate(3);
  dx(1) = 10.0;
  dx(2) = 20.0;
  dx(3) = 30.0;
  EXPECT_EQ(centre_coordinate(dx, 1), 5.0);
  EXPECT_EQ(centre_coordinate(dx, 2), 20.0);
  EXPECT_EQ(centre_coordinate(dx, 3), 45.0);
}

}  // namespace
}  // namespace mrx
