#include <gtest/gtest.h>

#include <vector>

#include "data/kernels.hpp"

namespace mrx {
namespace {

TEST(FindEqual, ListsPositionsWithStrideAndExactMatch) {
  struct Case {
    const char* name;
    std::vector<double> x;
    int inc;
    std::vector<int> expect;
  };
  const Case cases[] = {
      {"empty", {}, 1, {}},
      {"stride 2 lists positions, not ordinals", {1, 1, 2, 1, 1}, 2, {1, 5}},
      {"stride 1", {0, 1, 1, 3}, 1, {2, 3}},
      {"exact comparison", {1.0000000001, 1.0}, 1, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int list[8] = {};
    int count = -1;
    FIND_EQUAL(int(c.x.size()), c.x.data(), c.inc, 1.0, list, count);
    ASSERT_EQ(count, int(c.expect.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(list[i], c.expect[i]);
  }
}

TEST(LuDense, SolvesSymmetricPositiveDefiniteSystemExactly) {
  // A x = b with x = (1, 2, 3); column major, lower triangle garbage (never read).
  double a[9] = {4, -99, -99, 1, 3, -99, 2, 0, 5};
  double b[3] = {12, 7, 17};
  LU_DENSE(3, 3, a, b, 1);
  LU_DENSE(3, 3, a, b, 2);
  EXPECT_NEAR(b[0], 1.0, 1e-14);
  EXPECT_NEAR(b[1], 2.0, 1e-14);
  EXPECT_NEAR(b[2], 3.0, 1e-14);
  // The factors: L(2,1) = 1/4, U(2,2) = 3 - 1/4.
  EXPECT_DOUBLE_EQ(a[1], 0.25);
  EXPECT_DOUBLE_EQ(a[4], 2.75);
}

TEST(LuDense, IdentityOneByOneAndZeroEntries) {
  double id[4] = {1, 0, 0, 1};
  double b[2] = {3, -4};
  LU_DENSE(2, 2, id, b, 1);
  EXPECT_EQ(id[0], 1.0);
  EXPECT_EQ(id[1], 0.0);  // zero upper entry: multiplier 0 without a division
  EXPECT_EQ(id[3], 1.0);
  LU_DENSE(2, 2, id, b, 2);
  EXPECT_EQ(b[0], 3.0);
  EXPECT_EQ(b[1], -4.0);

  double one[1] = {4};
  double r[1] = {2};
  LU_DENSE(1, 1, one, r, 1);
  LU_DENSE(1, 1, one, r, 2);
  EXPECT_EQ(r[0], 0.5);

  double zero_pivot[1] = {0};
  double zero_rhs[1] = {0};
  LU_DENSE(1, 1, zero_pivot, zero_rhs, 2);
  EXPECT_EQ(zero_rhs[0], 0.0);  // a zero right-hand side stays 0 even at a zero pivot
}

TEST(LuDense, LeadingDimensionLargerThanOrder) {
  // 2x2 system stored in a 3-row column: [[2,1],[1,2]] x = (1,1) -> b = (3,3).
  double a[6] = {2, 7, 7, 1, 2, 7};
  double b[2] = {3, 3};
  LU_DENSE(3, 2, a, b, 1);
  LU_DENSE(3, 2, a, b, 2);
  EXPECT_NEAR(b[0], 1.0, 1e-15);
  EXPECT_NEAR(b[1], 1.0, 1e-15);
}

// The volume error one pressure solve takes back: at most A DPLIM P, the volume whose pressure change
// at the block's compressibility A is DPLIM times its pressure (here 2 ft3/psi x 0.1 x 1000 psia =
// 200 ft3), with the error's sign; all of it below that, and all of it without a DPLIM.
TEST(VolumeErrorTaken, TakesBackAtMostTheVolumeOfTheTargetPressureChange) {
  struct Case {
    const char* name;
    double VT, PV, A, P, DPLIM, expect;
  };
  const Case CASES[] = {
      {"small error, all of it", 10050, 10000, 2, 1000, 0.1, 50},
      {"at the bound", 10200, 10000, 2, 1000, 0.1, 200},
      {"overfull beyond the bound", 13000, 10000, 2, 1000, 0.1, 200},
      {"short beyond the bound", 7000, 10000, 2, 1000, 0.1, -200},
      {"a fluid that grows with pressure: A taken by its size", 13000, 10000, -2, 1000, 0.1, 200},
      {"no DPLIM", 13000, 10000, 2, 1000, 0.0, 3000},
      {"no error", 10000, 10000, 2, 1000, 0.1, 0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(volume_error_taken(c.VT, c.PV, c.A, c.P, c.DPLIM), c.expect);
  }
}

// A producer takes a phase at or above its completion pressure, an injector injects only strictly
// below it: at equal pressures the phase flows neither way and the producer admits it with no drawdown.
TEST(WellPhaseAdmission, ProducersAtOrAboveInjectorsStrictlyBelowTheCompletionPressure) {
  EXPECT_TRUE(produces(2990.0, 3000.0, -10.0));
  EXPECT_TRUE(produces(2990.0, 3000.0, 0.0));
  EXPECT_FALSE(produces(2990.0, 2980.0, 0.0));
  EXPECT_FALSE(injects(2990.0, 3000.0, -10.0));
  EXPECT_TRUE(injects(2990.0, 2980.0, 0.0));
}

}  // namespace
}  // namespace mrx
