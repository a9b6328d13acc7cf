// The table report on the 2 x 3 x 2 fixture against the records gfortran writes from the layouts and
// the same values (report_oracle.f90): every section and its flag values, the rows used up, the well
// section with its dissolution arithmetic and produced tracer concentrations.
#include <gtest/gtest.h>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"

namespace mrx {
namespace {

struct PrintTable : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }
  test::Lines print(int mode) {
    test::table_fixture(mode);
    open_unit(8, "TEST.TAB");
    PRINT_TABLE();
    return test::written(8);
  }
};

TEST_F(PrintTable, EverySectionOfARowOfOnes) {
  test::expect_lines(print(1), test::oracle("table_all"));
  // The phase-state codes were rebuilt from the presence flags, and the pair buffer is clear again.
  const int codes[12] = {12, 123, 1, 123, 12, 13, 12, 123, 1, 123, 12, 13};
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(BLOCKSTATE.IPHIND(n), codes[n - 1]) << n;
    EXPECT_EQ(BLOCKSTATE.PCAP(n, 2), 0.0) << n;
  }
  // The surface water density of the producer: DENSWS MW (1 + CW (PSTD - PW)).
  EXPECT_DOUBLE_EQ(TRACERS.DENMASW(2, 1), 3.5 * 18.015 * (1.0 + 3e-6 * (14.7 - 3000.0)));
}

TEST_F(PrintTable, FlagsOfTwoPrintOnlyTheAdsorptionsAndThePolymerFactor) {
  test::expect_lines(print(2), test::oracle("table_flags_2"));
}

TEST_F(PrintTable, RowsUsedUpPrintTheHeaderAndTheTotals) {
  test::expect_lines(print(3), test::oracle("table_rows_used"));
}

TEST_F(PrintTable, NoTableTimesWriteNothing) {
  test::table_fixture(1);
  OUTPUTCTL.NPR = 0;
  open_unit(8, "TEST.TAB");
  PRINT_TABLE();
  EXPECT_TRUE(test::written(8).empty());
}

}  // namespace
}  // namespace mrx
