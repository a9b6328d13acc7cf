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

}  // namespace
}  // namespace mrx
