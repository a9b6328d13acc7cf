// Whole run of a quarter five-spot: a waterflood of a square grid from one corner to the opposite one
// keeps its pressures and saturations symmetric about the diagonal between the wells.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "runs/table_reader.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

TEST(RunSymmetry, QuarterFiveSpotIsSymmetricAboutTheDiagonalBetweenItsWells) {
  // The waterflood deck on 11 x 11 blocks of 10 ft x 10 ft (grid type 21, equal permeability in x and
  // y, here 10 md so that the pressure field spans some hundreds of psi), the injector in block
  // (1,1), the producer in block (11,11), a table report at 100 days.
  const test::Edits edits = {
      {"\n    100    1    1    3", "\n     11   11    1    3"},
      {"\n      7      10", "\n     61      10"},
      {"   2\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n   100.0  1  0  0  0\n   200.0  1  0  0  0\n",
       "   0\n"},
      {"   200.0  1  1  0  0  0  0  1\n", "   100.0  1  1  0  0  0  0  1\n"},
      {"\n    12     0\n", "\n    21     0\n"},
      {"\n   100     1     1\n", "\n    11    11     1\n"},
      {"\n   100     1     3     1     1\n", "\n    11    11     3     1     1\n"},
      {"PERMX(MD) OF THE ONE LAYER\nCC\n 1000.0\n", "PERMX(MD) OF THE ONE LAYER\nCC\n   10.0\n"},
      {"CC   IPRESS IPREC METHSL OMEGA\nCC\n     1", "CC   IPRESS IPREC METHSL OMEGA\nCC\n     2"},
      {"  200.0    0.1    2    0.0    0.0\n", "  100.0    0.1    2    0.0    0.0\n"}};
  test::TempDir dir;
  const auto r = test::run_waterflood(dir.path, edits);
  ASSERT_EQ(r.exit_code, 0) << r.console;

  const auto p = test::read_block_table(dir / "TEST.TAB", "PRESSURE (PSIA)");
  const auto sw = test::read_block_table(dir / "TEST.TAB", "SATURATIONS OF PHASE   1");
  const int n = 11;
  ASSERT_EQ(p.size(), std::size_t(n));
  ASSERT_EQ(sw.size(), std::size_t(n));
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(p[i].size(), std::size_t(n));
    ASSERT_EQ(sw[i].size(), std::size_t(n));
  }
  // The case is not trivial: the pressure falls by some hundreds of psi from well to well and the
  // water has swept part of the square but not reached the producer.
  EXPECT_GT(p[0][0] - p[n - 1][n - 1], 100.0);
  EXPECT_GT(sw[n / 2 - 2][n / 2 - 2], 0.3);
  EXPECT_NEAR(sw[n - 1][n - 1], 0.2, 1e-3);
  // The printed values carry five digits: mirror images agree to one unit of the last digit.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) {
      SCOPED_TRACE("block (" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")");
      EXPECT_NEAR(p[i][j], p[j][i], 1.01e-4 * std::abs(p[i][j]));
      EXPECT_NEAR(sw[i][j], sw[j][i], 1.01e-5);
    }
  // And the field is not symmetric about the other diagonal: the injector's corner is far wetter.
  EXPECT_GT(sw[0][0], sw[n - 1][n - 1] + 0.3);
}

}  // namespace
}  // namespace mrx
