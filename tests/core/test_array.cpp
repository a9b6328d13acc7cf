#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/sp.hpp"

namespace mrx {
namespace {

TEST(Array, FirstIndexFastestWithLowerBoundOne) {
  Array<double, 3> a;
  a.allocate(2, 3, 4);
  ASSERT_EQ(a.size(), 24u);
  for (int k = 1; k <= 4; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) a(i, j, k) = 100 * k + 10 * j + i;
  // element (i,j,k) is storage element ((k-1)*3 + (j-1))*2 + i
  EXPECT_EQ(a.data()[((3 - 1) * 3 + (2 - 1)) * 2 + 1 - 1], 321.0);
  EXPECT_EQ(a.data()[0], 111.0);
  EXPECT_EQ(a.data()[23], 432.0);
}

TEST(Array, ZeroFilledAndEmptyForExtentsBelowOne) {
  Array<int, 2> a;
  a.allocate(3, 5);
  for (int v : a) EXPECT_EQ(v, 0);
  Array<double, 2> e;
  e.allocate(4, -2);
  EXPECT_EQ(e.size(), 0u);
  EXPECT_EQ(e.extent(1), 4);
  EXPECT_EQ(e.extent(2), 0);
  Array<FixedString<4>, 1> t;
  t.allocate(2);
  EXPECT_EQ(t(2).view(), "    ");
}

// Storage comes zeroed however it is taken: a chunk given back and taken again (the small sizes) or fresh
// pages (the large one), after the storage before it was written all over.
TEST(Array, ZeroAgainWhereEarlierStorageWasWritten) {
  for (int n : {1, 7, 1000, 1 << 21}) {
    SCOPED_TRACE(n);
    Array<double, 2> a;
    a.allocate(n, 2);
    a.fill(-3.5);
    a.release();
    a.allocate(n, 2);
    long nonzero = 0;
    for (double v : a) nonzero += v != 0.0 || std::signbit(v);
    EXPECT_EQ(nonzero, 0);
    Array<int, 1> b;
    b.allocate(n);
    b.fill(-1);
    b.allocate(n);  // replaces the storage that was written
    for (int v : b) nonzero += v != 0;
    EXPECT_EQ(nonzero, 0);
  }
}

// A size past the address range is refused before any memory is asked for; the array keeps what it had.
TEST(Array, RequestThatCannotBeMetNamesTheArrayAndItsBytes) {
  Array<double, 3> a;
  a.allocate(2, 2, 2);
  a(2, 2, 2) = 5.0;
  try {
    a.allocate(2000000000, 2000000000, 2000000000);
    ADD_FAILURE() << "an 8e27-element array was allocated";
  } catch (const ArrayAllocationFailure& f) {
    EXPECT_EQ(f.array, &a);
    EXPECT_DOUBLE_EQ(f.bytes, 8.0 * 8e27);
  }
  EXPECT_EQ(a.size(), 8u);
  EXPECT_EQ(a.extent(3), 2);
  EXPECT_EQ(a(2, 2, 2), 5.0);
}

// While a count is open, a request is counted (extents below 1 count as 0) and nothing changes.
TEST(Array, CountedRequestsTakeNoStorage) {
  Array<double, 2> a, b;
  Array<FixedString<20>, 1> t;
  b.allocate(3, 1);
  std::vector<AllocationCount::Request> requests;
  {
    AllocationCount count;
    a.allocate(1000000000, 1000);
    b.allocate(-1, 7);
    t.allocate(15);
    requests = count.requests();
  }
  EXPECT_EQ(AllocationCount::open(), nullptr);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].array, &a);
  EXPECT_DOUBLE_EQ(requests[0].bytes, 8e12);
  EXPECT_DOUBLE_EQ(requests[1].bytes, 0.0);
  EXPECT_DOUBLE_EQ(requests[2].bytes, 300.0);
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(b.size(), 3u);
  EXPECT_FALSE(t.allocated());
}

#ifdef MRX_BOUNDS_CHECK
TEST(Array, BoundsCheckNamesIndexAndRange) {
  Array<double, 2> a;
  a.allocate(3, 2);
  try {
    a(1, 3);
    FAIL() << "no fault for an index past the extent";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "array index 2 = 3, valid 1..2");
  }
  EXPECT_THROW(a(0, 1), std::out_of_range);
}
#endif

TEST(FixedString, PadsCutsAndCompares) {
  FixedString<6> s("AB");
  EXPECT_EQ(s.view(), "AB    ");
  EXPECT_EQ(s.trimmed(), "AB");
  s = "ABCDEFGH";
  EXPECT_EQ(s.view(), "ABCDEF");
  EXPECT_TRUE(FixedString<6>("AB") == "AB");
}

TEST(SinglePrecision, RoundsToFloat) {
  EXPECT_EQ(sp(10.732), 10.732000350952148);
  EXPECT_EQ(sp(0.001), 0.0010000000474974513);
  EXPECT_EQ(sp(0.5), 0.5);
}

}  // namespace
}  // namespace mrx
