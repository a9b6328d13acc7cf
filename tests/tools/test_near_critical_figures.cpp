// tools/near_critical_figures.py on run directories made here: a history report written by the
// program from chosen records (five steps over two years of 365 days, one of them across the year's
// end) and a step file of the same steps. The yearly oil and gas, the steps at DTMIN with their
// longest stretch and the producer's oil-rate reversals are worked out by hand from those records;
// the same amounts follow from the cumulatives when the history was not taken every step; two runs
// are compared year by year; a step file without its CPU report is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/store_history_fixtures.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

// Record times and steps (days); field oil (STB/d) and gas (SCF/d) rates; producer 2's oil rate,
// with the sign of the flow. Year 1 holds 300 days at 10 STB/d and 65 at 20; year 2 35 days at 20 and
// 230 at 30: 4300 and 9600 STB, 430 and 960 MSCF. The producer's rate rises, falls at day 300 (a
// reversal in year 1), stays, and rises at day 730 (a reversal in year 2: an unchanged rate continues
// the fall).
const double TIME[] = {100, 200, 300, 500, 730}, DT[] = {100, 100, 100, 200, 230};
const double OIL[] = {10, 10, 10, 20, 30}, GAS[] = {1000, 1000, 1000, 2000, 3000};
const double PRODUCER_OIL[] = {-5, -7, -6, -6, -8};
const double CUM_OIL[] = {1000, 2000, 3000, 7000, 13900}, CUM_GAS[] = {1e5, 2e5, 3e5, 7e5, 13.9e5};

struct NearCriticalFigures : test::DeckTest {
  /// A run directory: TEST.HIS of the records above (field oil rates times `oil_scale`) and a TEST.CPU
  /// of `steps` step lines and a CPU report of `cpu` seconds (none when `cpu` is negative).
  fs::path write_run(const std::string& name, double oil_scale, const std::vector<double>& steps,
                     double cpu) {
    restart();
    test::HistoryCase c{"figures", 2, 5, 0, 0, 0, 2, {3, 3}, {1, 5}, {1, 5}, {1, 1}, {1, 1}, {0, 0}, {1, -2}};
    test::history_fixture(c);
    auto& O = OUTPUTCTL;
    for (int k = 1; k <= 5; ++k) {
      O.HTIME(1, k) = TIME[k - 1];
      O.HTIME(2, k) = DT[k - 1];
      // The report turns the signs of the field rates and cumulatives: production is held negative.
      O.HRATEPH(2, k) = -oil_scale * OIL[k - 1];
      O.HRATEPH(3, k) = -GAS[k - 1];
      O.HCUMPPH(2, k) = -oil_scale * CUM_OIL[k - 1];
      O.HCUMPPH(3, k) = -CUM_GAS[k - 1];
      O.HWRATEPH(2, 2, k) = PRODUCER_OIL[k - 1];
    }
    open_unit(HIS_UNIT, "TEST.HIS");
    PRINT_HISTORY();
    flush_all_units();
    close_unit(HIS_UNIT);
    const fs::path run = run_dirs.path / name;
    fs::create_directories(run);
    fs::copy_file(dir / "TEST.HIS", run / "TEST.HIS");
    std::string cpu_file = "\n     TIME       DT\n";
    double t = 0;
    char line[64];
    for (double dt : steps) {
      t += dt;
      std::snprintf(line, sizeof line, "%11.3f%15.8f\n", t, dt);
      cpu_file += line;
    }
    if (cpu >= 0) {
      std::snprintf(line, sizeof line, " TOTAL CPU TIME (SEC)     = %20.5f\n", cpu);
      cpu_file += std::string(" ------------------------------------------------\n\n") + line +
                  " STABILITY-LIMITED STEPS  =                    3\n";
    }
    test::write_file(run / "TEST.CPU", cpu_file);
    return run;
  }
  test::TempDir run_dirs;
};

test::RunResult figures(const std::string& args) {
  return test::run_command(std::string("'") + MRX_PYTHON3 + "' '" + MRX_SOURCE_DIR +
                           "/tools/near_critical_figures.py' " + args + " 2>&1");
}

/// The numbers of the output line that starts with `head`.
std::vector<double> row(const std::string& out, const std::string& head) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(head, 0) == 0) {
      std::istringstream f(line);
      std::vector<double> v;
      for (std::string w; f >> w;) v.push_back(std::stod(w));
      return v;
    }
  ADD_FAILURE() << "no line starting with '" << head << "' in\n" << out;
  return {};
}

TEST_F(NearCriticalFigures, YearlyStepsReversalsAndAmounts) {
  // With DTMIN 100 the first three steps sit at DTMIN in a row.
  const fs::path run = write_run("every", 1.0, {100, 100, 100, 200, 230}, 2.0);
  const test::RunResult r = figures("--dtmin 100 '" + run.string() + "'");
  ASSERT_EQ(r.exit_code, 0) << r.console;
  // year, steps, at DTMIN, longest stretch, reversals, oil (STB), gas (MSCF)
  const std::vector<double> y1 = row(r.console, "   1 "), y2 = row(r.console, "   2 ");
  ASSERT_EQ(y1.size(), 7u);
  ASSERT_EQ(y2.size(), 7u);
  EXPECT_EQ(std::vector<double>(y1.begin(), y1.begin() + 5), (std::vector<double>{1, 3, 3, 3, 1}));
  EXPECT_EQ(std::vector<double>(y2.begin(), y2.begin() + 5), (std::vector<double>{2, 2, 0, 0, 1}));
  EXPECT_NEAR(y1[5], 4300, 1e-3);
  EXPECT_NEAR(y1[6], 430, 1e-4);
  EXPECT_NEAR(y2[5], 9600, 1e-3);
  EXPECT_NEAR(y2[6], 960, 1e-4);
  EXPECT_NE(r.console.find("CPU 2.000 s, 400.000 ms per step; stability-limited steps 3"), std::string::npos)
      << r.console;

  // Eight steps for five records: the amounts from the cumulatives, interpolated at day 365. Two
  // steps of 50 days break the stretch at DTMIN.
  const fs::path sparse = write_run("sparse", 1.0, {100, 100, 100, 50, 50, 100, 100, 130}, 2.0);
  const test::RunResult s = figures("--dtmin 100 '" + sparse.string() + "'");
  ASSERT_EQ(s.exit_code, 0) << s.console;
  EXPECT_NE(s.console.find("differences of the cumulative production"), std::string::npos) << s.console;
  const std::vector<double> s1 = row(s.console, "   1 "), s2 = row(s.console, "   2 ");
  ASSERT_EQ(s1.size(), 7u);
  ASSERT_EQ(s2.size(), 7u);
  EXPECT_EQ(std::vector<double>(s1.begin(), s1.begin() + 4), (std::vector<double>{1, 4, 3, 3}));
  EXPECT_EQ(std::vector<double>(s2.begin(), s2.begin() + 4), (std::vector<double>{2, 4, 2, 2}));
  EXPECT_NEAR(s1[5], 4300, 1e-3);
  EXPECT_NEAR(s2[5], 9600, 1e-3);
}

TEST_F(NearCriticalFigures, ComparesTheYearlyAmountsOfTwoRuns) {
  const fs::path run = write_run("run", 1.0, {100, 100, 100, 200, 230}, 1.0);
  const fs::path ref = write_run("ref", 1.1, {100, 100, 100, 200, 230}, 1.0);
  const test::RunResult r = figures("'" + run.string() + "' --compare '" + ref.string() + "' --years 2-2");
  ASSERT_EQ(r.exit_code, 0) << r.console;
  // year, oil, reference oil, difference %, gas, reference gas, difference %: year 2 only.
  const std::vector<double> y2 = row(r.console, "   2 ");
  ASSERT_EQ(y2.size(), 7u);
  EXPECT_NEAR(y2[2], 10560, 1e-2);
  EXPECT_NEAR(y2[3], 100.0 * (1 / 1.1 - 1), 1e-3);
  EXPECT_NEAR(y2[6], 0.0, 1e-9);
  EXPECT_EQ(r.console.find("\n   1 "), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("mean |diff| over 1 years: oil 9.091 %, gas 0.000 %"), std::string::npos)
      << r.console;
}

TEST_F(NearCriticalFigures, ARunWithoutItsCpuReportIsRefused) {
  const fs::path run = write_run("cut", 1.0, {100, 100, 100, 200, 230}, -1.0);
  const test::RunResult r = figures("'" + run.string() + "'");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find("TEST.CPU has no CPU report: the run has not ended"), std::string::npos)
      << r.console;
}

}  // namespace
}  // namespace mrx
