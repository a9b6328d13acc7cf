// The history report TEST.HIS against the records gfortran writes for its layouts: 12 components (rows
// and headings continued on a second line), a deviated well of 25 completions, the aquifer headings,
// tracers; no record at all; and a rewrite that leaves the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/store_history_fixtures.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

struct HistoryReport : test::DeckTest {};

TEST_F(HistoryReport, LayoutsOfEveryTable) {
  for (const auto& c : {test::HISTORY_12_COMPONENTS, test::HISTORY_EMPTY}) {
    SCOPED_TRACE(c.name);
    restart();
    test::history_fixture(c);
    open_unit(9, "TEST.HIS");
    PRINT_HISTORY();
    const auto once = test::written(9);
    test::expect_lines(once, test::store_history_oracle(c.name));
    // A second call without a new record replaces the file by the same report.
    PRINT_HISTORY();
    EXPECT_EQ(test::written(9), once);
  }
}

// A producer shut by its limits has no rate or tracer table, though its records hold rates.
TEST_F(HistoryReport, ShutProducerHasNoRateTable) {
  test::history_fixture(test::HISTORY_12_COMPONENTS);
  WELLS.IWTYPE(2) = 0;
  open_unit(9, "TEST.HIS");
  PRINT_HISTORY();
  for (const std::string& l : test::written(9)) {
    EXPECT_EQ(l.find("SURFACE RATES"), std::string::npos) << l;
    EXPECT_EQ(l.find("PRODUCED TRACER CONCENTRATION"), std::string::npos) << l;
  }
}

// At stores the report is rewritten only when its records have doubled since its last write: of nine
// stores with one record more each, the 1st, 2nd, 4th and 8th write it; the file between holds the
// records of its last write, and PRINT_HISTORY (the end of the run) brings it up to date.
TEST_F(HistoryReport, StoresRewriteItOnlyWhenTheRecordsHaveDoubled) {
  test::HistoryCase c = test::HISTORY_12_COMPONENTS;
  c.nhist = 9;
  test::history_fixture(c);
  open_unit(9, "TEST.HIS");
  std::vector<int> written_at;
  std::vector<std::string> at_eight;
  for (int n = 1; n <= 9; ++n) {
    OUTPUTCTL.NHIST = n;
    print_history_when_doubled();
    if (OUTPUTCTL.his_written == n) written_at.push_back(n);
    if (n == 8) at_eight = test::written(9);
  }
  EXPECT_EQ(written_at, (std::vector<int>{1, 2, 4, 8}));
  EXPECT_EQ(test::written(9), at_eight);
  OUTPUTCTL.NHIST = 8;
  PRINT_HISTORY();
  EXPECT_EQ(test::written(9), at_eight);
  OUTPUTCTL.NHIST = 9;
  PRINT_HISTORY();
  EXPECT_NE(test::written(9), at_eight);
  EXPECT_EQ(OUTPUTCTL.his_written, 9);
}

// A run killed while it rewrites the report keeps the last whole report. The child process rewrites it
// with two more records under a file-size limit of 0 bytes, so the kernel kills it (SIGXFSZ) at its
// first write to the disk; the file still holds the report of the earlier records, not a cut one.
TEST_F(HistoryReport, ARewriteKilledBeforeItEndsLeavesTheLastWholeReport) {
  test::HistoryCase c = test::HISTORY_12_COMPONENTS;
  c.nhist = 3;
  test::history_fixture(c);
  OUTPUTCTL.NHIST = 1;
  open_unit(9, "TEST.HIS");
  PRINT_HISTORY();
  const auto previous = test::written(9);
  ASSERT_FALSE(previous.empty());
  EXPECT_TRUE(test::killed_at_its_first_disk_write([] {
    OUTPUTCTL.NHIST = 3;
    PRINT_HISTORY();
  })) << "the rewrite was not cut";
  EXPECT_EQ(test::written(9), previous);
}

}  // namespace
}  // namespace mrx
