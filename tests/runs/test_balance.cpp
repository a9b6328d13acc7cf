// Whole runs of the bundled example deck: the cumulative molar balance of every component and of water
// closes at every table report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

TEST(RunBalance, ExampleDeckClosesItsMolarBalanceAtEveryTableReport) {
  test::TempDir dir;
  for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / "examples" / "example"))
    fs::copy_file(e.path(), dir / e.path().filename().string());
  const auto r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;

  const auto reports = test::read_balance_reports(dir / "TEST.TAB");
  // The deck's table times: 100 and 365 days (water injection), 730 days (after a year of gas).
  ASSERT_EQ(reports.size(), 3u);
  const double DAYS[] = {100.0, 365.0, 730.0};
  const std::set<std::string> NAMES = {"C1", "C2", "C3", "NC4", "NC6", "NC10", "TOTAL HC", "WATER"};
  for (std::size_t k = 0; k < reports.size(); ++k) {
    SCOPED_TRACE("report at " + std::to_string(reports[k].days) + " days");
    EXPECT_NEAR(reports[k].days, DAYS[k], 1e-9);
    std::set<std::string> seen;
    for (const test::BalanceRow& b : reports[k].rows) {
      SCOPED_TRACE(b.name);
      seen.insert(b.name);
      ASSERT_GT(b.original, 0.0);
      // In place now minus in place at the start, plus produced, minus injected, from the printed
      // columns: each carries seven digits after "0.", so it is known to 5e-8 of its power of ten,
      // at most 5e-7 of its value.
      const double residual = b.in_place - b.original + b.produced - b.injected;
      const double rounding = 5e-7 * (std::abs(b.in_place) + b.original + b.produced + b.injected);
      EXPECT_LE(std::abs(residual), rounding) << residual;
      // The run's own closure, carried in full precision, with the moles the floor of the amounts
      // added booked: what is left is the rounding of the per-step moves (a few parts in 1e16 of the
      // moles moved a step, over some 200 steps, about 1e-14 of the moles in place); 1e-12 of them
      // leaves a hundredfold margin. (Unbooked, the floor's moles opened NC4 by 5.3e-9 of its moles.)
      EXPECT_LE(std::abs(b.percent_error), 1e-10);
      // A run that produces takes something of every component; water is injected from the start,
      // the lean gas (C1 to C3) only in the second segment.
      EXPECT_GT(b.produced, 0.0);
      const bool gas = b.name == "C1" || b.name == "C2" || b.name == "C3" || b.name == "TOTAL HC";
      if (b.name == "WATER") {
        EXPECT_GT(b.injected, 0.0);
      } else if (gas && DAYS[k] > 365.0) {
        EXPECT_GT(b.injected, 0.0);
      } else {
        EXPECT_EQ(b.injected, 0.0);
      }
    }
    EXPECT_EQ(seen, NAMES);
  }
  // The water injected: 1440 lb-moles/d to 365 days, none after.
  for (std::size_t k = 0; k < reports.size(); ++k) {
    for (const test::BalanceRow& b : reports[k].rows) {
      if (b.name == "WATER") {
        const double water = 1440.0 * std::min(DAYS[k], 365.0);
        EXPECT_NEAR(b.injected, water, 1e-7 * water) << DAYS[k];
      }
    }
  }
  // The lean gas injected from 365 to 730 days: 253 lb-moles/d of 85% C1, 10% C2, 5% C3.
  const double GAS[] = {0.85, 0.10, 0.05};
  for (const test::BalanceRow& b : reports[2].rows) {
    for (int i = 0; i < 3; ++i) {
      if (b.name == "C" + std::to_string(i + 1)) {
        EXPECT_NEAR(b.injected, 253.0 * 365.0 * GAS[i], 1e-7 * 253.0 * 365.0 * GAS[i]) << b.name;
      }
    }
  }
}

/// The example deck run once with the hydrocarbons dissolving in the water by Henry's law (ISOLU = 1):
/// its exit code, console and balance tables.
struct SolubilityRun {
  test::TempDir dir;
  test::RunResult result;
  std::vector<test::BalanceReport> reports;
  std::vector<std::string> echo;
  SolubilityRun() {
    test::prepare_example_deck(
        dir.path, {{"   3    1     0          0      0\n", "   3    1     0          0      1\n"}});
    result = test::run_mrx(dir.path);
    reports = test::read_balance_reports(dir / "TEST.TAB");
    echo = test::read_lines(dir / "TEST.ECH");
  }
};

const SolubilityRun& solubility_run() {
  static const SolubilityRun run;
  return run;
}

/// In place now minus in place at the start, plus produced, minus injected, and the rounding of the
/// printed columns it is known to (as in the test above).
double residual(const test::BalanceRow& b) {
  return b.in_place - b.original + b.produced - b.injected;
}
double rounding(const test::BalanceRow& b) {
  return 5e-7 * (std::abs(b.in_place) + b.original + b.produced + b.injected);
}

TEST(RunBalance, ExampleDeckWithGasSolubilityRunsToItsEnd) {
  const SolubilityRun& run = solubility_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.console;
  EXPECT_NE(run.result.console.find(test::EXAMPLE_RUN_END), std::string::npos);
  EXPECT_NE(std::find(run.echo.begin(), run.echo.end(), " Gas Solubility in water from Henrys law"),
            run.echo.end());
  ASSERT_EQ(run.reports.size(), 3u);
  for (const test::BalanceReport& rep : run.reports) {
    SCOPED_TRACE("report at " + std::to_string(rep.days) + " days");
    ASSERT_EQ(rep.rows.size(), 8u);
    for (const test::BalanceRow& b : rep.rows) {
      SCOPED_TRACE(b.name);
      ASSERT_GT(b.original, 0.0);
      // The printed error is the run's own residual in percent of the moles in place at the start.
      EXPECT_NEAR(b.percent_error, 100.0 * residual(b) / b.original,
                  100.0 * rounding(b) / b.original + 5e-3 * std::abs(b.percent_error));
      // Water carries nothing dissolved out of the balance.
      if (b.name == "WATER") {
        EXPECT_LE(std::abs(residual(b)), rounding(b)) << residual(b);
      }
    }
  }
}

// The dissolved moles of the produced water leave the aqueous store alone, once, as the production
// books them (before the mend they also left the hydrocarbon store: C1 was 4.2e-4 % short at 730 days).
// The bounds are those of the run without solubility: the printed columns to their seven digits, and
// the run's own closure within 1e-8 of the moles in place at the start. What is left to open it is the
// rounding of the per-step moves (the dissolved rate handed back to the hydrocarbon store is formed
// as XPH W / XWAQ, the well's as XPH qa: a few parts in 1e16 a step, over some 300 steps) and the
// EPS10 floor of the hydrocarbon moles, each far below 1e-8 of the moles in place.
TEST(RunBalance, ExampleDeckWithGasSolubilityClosesItsHydrocarbonBalance) {
  const SolubilityRun& run = solubility_run();
  ASSERT_EQ(run.result.exit_code, 0) << run.result.console;
  ASSERT_EQ(run.reports.size(), 3u);
  for (const test::BalanceReport& rep : run.reports) {
    SCOPED_TRACE("report at " + std::to_string(rep.days) + " days");
    for (const test::BalanceRow& b : rep.rows) {
      SCOPED_TRACE(b.name);
      EXPECT_LE(std::abs(residual(b)), rounding(b)) << residual(b);
      EXPECT_LE(std::abs(b.percent_error), 1e-6);
    }
  }
}

}  // namespace
}  // namespace mrx
