// The table report on the 2 x 3 x 2 fixture against the records gfortran writes from the layouts and
// the same values (report_oracle.f90): every section and its flag values, the rows used up, the well
// section with its dissolution arithmetic and produced tracer concentrations.
#include <gtest/gtest.h>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"
#include "output/reports.hpp"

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

// A water-producing producer under each dissolution option, its two completions in the state the rate
// routines and the aqueous balance leave: with oil dissolution (IFOSW 1, rates of RATES) the water slot
// of a completion holds its whole aqueous rate qa and the well sums QWAQ add the dissolved parts; with
// gas solubility (ISOLU 1, rates of HENRATES) the completion rates already carry qa XPH(n,1,c) in each
// component and qa XWAQ in water, and QWAQ is QWCOMP. Either way a completion prints
// |h + qa XPH(n,1,c)| and |qa XWAQ(n)|, with h its hydrocarbon-phase rate, and the completions add up
// to the printed well sums.
TEST_F(PrintTable, CompletionRatesOfADissolutionOptionAddUpToTheWellSums) {
  struct Case {
    const char* name;
    int IFOSW, ISOLU;
  };
  const Case CASES[] = {{"oil dissolution", 1, 0}, {"gas solubility", 0, 1}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::fresh_process();
    test::table_fixture(1);
    auto& W = WELLS;
    auto& AQ = AQUEOUS;
    AQ.IFOSW = c.IFOSW;
    AQ.ISOLU = c.ISOLU;
    const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1, w = 2;
    auto qa = [](int l) { return -10.0 * l; };
    auto h = [](int l, int k) { return -(l + 0.1 * k); };
    for (int l = 1; l <= 2; ++l) {
      const int n = W.IWCBLK(l, w);
      AQ.XWAQ(n) = 0.7;
      for (int k = 1; k <= NC; ++k) BLOCKSTATE.XPH(n, 1, k) = 0.004 * k;
    }
    for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) = AQ.QWAQ(w, k) = 0.0;
    for (int l = 1; l <= 2; ++l) {
      const int n = W.IWCBLK(l, w);
      for (int k = 1; k <= NC; ++k) {
        W.WCOMPF(w, l, k) = h(l, k) + (c.ISOLU == 1 ? qa(l) * BLOCKSTATE.XPH(n, 1, k) : 0.0);
        AQ.QWAQ(w, k) += qa(l) * BLOCKSTATE.XPH(n, 1, k);
      }
      W.WCOMPF(w, l, NC1) = c.ISOLU == 1 ? qa(l) * AQ.XWAQ(n) : qa(l);
      AQ.QWAQ(w, NC1) += qa(l) * AQ.XWAQ(n);
      for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) += W.WCOMPF(w, l, k);
    }
    for (int k = 1; k <= NC; ++k) AQ.QWAQ(w, k) = c.ISOLU == 1 ? W.QWCOMP(w, k) : W.QWCOMP(w, k) + AQ.QWAQ(w, k);
    if (c.ISOLU == 1) AQ.QWAQ(w, NC1) = W.QWCOMP(w, NC1);

    open_unit(8, "TEST.TAB");
    write_table_well_section();
    const test::Lines lines = test::written(8);
    // The producer's records follow its second flow-rate heading: five heading lines, two layers, SUM.
    std::size_t at = 0;
    for (int seen = 0; at < lines.size() && seen < 2; ++at)
      if (lines[at].find("FLOW RATE (MOLES/DAY)") != std::string::npos) ++seen;
    ASSERT_LE(at + 3 + 6, lines.size());
    at += 3;
    // Field k (1 = component 1, NC1 = water) of the record starting at line i: eleven components on
    // the first line after the total, water on the continuation line.
    auto field = [&](std::size_t i, int k) {
      return k < NC1 ? lines[i].substr(std::size_t(9 + 10 * k), 10) : lines[i + 1].substr(17, 10);
    };
    std::vector<double> sum(std::size_t(NC1) + 1, 0.0);
    for (int l = 1; l <= 2; ++l) {
      const std::size_t i = at + 2 * std::size_t(l - 1);
      const int n = W.IWCBLK(l, w);
      for (int k = 1; k <= NC1; ++k) {
        const double expect = k < NC1 ? h(l, k) + qa(l) * BLOCKSTATE.XPH(n, 1, k) : qa(l) * AQ.XWAQ(n);
        sum[std::size_t(k)] += expect;
        EXPECT_EQ(field(i, k), format_text("E10.3", std::abs(expect))) << "layer " << l << " component " << k;
      }
    }
    const std::size_t s = at + 4;
    ASSERT_EQ(lines[s].substr(0, 8), "     SUM");
    for (int k = 1; k <= NC1; ++k)
      EXPECT_EQ(field(s, k), format_text("E10.3", std::abs(sum[std::size_t(k)]))) << "sum of component " << k;
  }
}

}  // namespace
}  // namespace mrx
