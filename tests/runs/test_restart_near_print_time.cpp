// Whole runs restarted from the store of a run whose last segment ended shortly before a print time.
// The bundled example deck, started at 345 days, injects water to a little before its table at 365
// days and gas from there to 375 days; the run that stores at the end of the water segment is the same
// deck with its end record after that segment. Restarted under the whole deck, each store goes on as
// the whole deck run from the start goes: to 375 days, with the same final state and the same tables
// after the store, or refused at the gas segment's record when that segment's first step would pass the
// table at 365 days. The stores are written to all the digits of their reals, so that the restart equals
// its continuous run bit for bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/grid30_deck.hpp"
#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

constexpr double PRINT_TIME = 365.0;
constexpr double RUN_END = 375.0;
const std::string REFUSAL = " TABLE TIMES ARE BEYOND SIMULATION TIMES";
const std::string ERROR_LINE = " *** VALUE IN ERROR: FILE INPUT.DAT, LINE ";

std::string number_text(double x) {
  char t[64];
  std::snprintf(t, sizeof t, "%.17g", x);
  return t;
}

/// The deck `base` (the example's text on its own grid) storing its state, started as `istart`, from 345
/// days: tables at 355, 365 and 375 days, contours at 375, the water segment ending `gap` days before 365,
/// then the gas segment to 375 days with its first step `dt` or, when `dt` is 0, the end record.
std::string deck(const std::string& base, const std::string& istart, double gap, double dt) {
  const std::string water_end = number_text(PRINT_TIME - gap);
  const std::string gas = dt > 0.0 ? "  375.0    " + number_text(dt) + "    1    0.0    0.0"
                                   : "    0.0    0.0    0    0.0    0.0";
  return test::edited(
      base,
      {{"CC\n     1     0\n", "CC\n     " + istart + "     1\n"},
       {"   100.0  1  1  0  1  0  0  1", "   355.0  1  1  0  1  0  0  1"},
       {"   730.0  1  1  0  1  0  0  1", "   375.0  1  1  0  1  0  0  1"},
       {"   730.0  1  1  1  0  0", "   375.0  1  1  1  0  0"},
       {"CC   INITIAL STATE: TIME (DAYS)\nCC\n   0.0\n", "CC   INITIAL STATE: TIME (DAYS)\nCC\n   345.0\n"},
       {"  365.0    1.0    2    0.0    0.0", "  " + water_end + "    1.0    2    0.0    0.0"},
       {"  730.0    1.0    1    0.0    0.0", gas}});
}

struct Run {
  int exit_code = 0;
  std::string console;
};

Run run_all_digits(const fs::path& dir, const std::string& text, const std::string& mesh) {
  test::write_file(dir / "INPUT.DAT", text);
  if (!mesh.empty()) test::write_file(dir / "MESH.TXT", mesh);
  const auto r = test::run_command("cd '" + dir.string() + "' && '" MRX_STORE_ALL_DIGITS_BINARY "' 2>&1");
  return {r.exit_code, r.console};
}

/// The console line that names the record a refusal stops at.
std::string refused_at(const std::string& console) {
  const auto at = console.find(ERROR_LINE);
  return at == std::string::npos ? "" : console.substr(at, console.find('\n', at) - at);
}

/// Every value of every record of a store file, in file order.
std::vector<double> stored_values(const fs::path& sto) {
  std::vector<double> all;
  for (const auto& r : test::read_store_records(sto)) all.insert(all.end(), r.values.begin(), r.values.end());
  return all;
}

/// The days and average pressures of the table reports of a run after `after` days.
std::vector<std::pair<double, double>> tables_after(const fs::path& tab, double after) {
  std::vector<std::pair<double, double>> out;
  for (const auto& r : test::read_pressure_reports(tab))
    if (r.days > after) out.push_back({r.days, r.average});
  return out;
}

/// The days before the table at 365 days at which the store is taken. Single precision holds 364.999,
/// 364.99 and 364.9 below themselves (a restart that compared so read its segment as unfinished and
/// ended at once without a step), and 364.999999 as 365 itself (it then passed over the table at 365).
const double GAPS[] = {1e-6, 1e-4, 1e-3, 0.01, 0.1, 0.5, 1.0};

/// Every store of the table restarted under the whole deck, against the whole deck run from the start,
/// for each first step of the gas segment: 0.005, 0.1 and 1 day and half the time left to the table.
void expect_restarts_end_as_their_runs(const std::string& base, const std::string& mesh) {
  for (double gap : GAPS) {
    SCOPED_TRACE("store " + number_text(gap) + " day before the table");
    test::TempDir first;
    const Run cut = run_all_digits(first.path, deck(base, "1", gap, 0.0), mesh);
    ASSERT_EQ(cut.exit_code, 0) << cut.console;
    const auto stored = test::read_store_records(first / "TEST.STO");
    ASSERT_FALSE(stored.empty());
    ASSERT_EQ(stored[0].values.at(0), PRINT_TIME - gap);

    std::vector<double> first_steps = {0.005, 0.1, 1.0};
    if (gap / 2 != 0.005) first_steps.push_back(gap / 2);
    for (double dt : first_steps) {
      SCOPED_TRACE("first step of the gas segment " + number_text(dt));
      test::TempDir continuous, restarted;
      const Run want = run_all_digits(continuous.path, deck(base, "1", gap, dt), mesh);
      fs::copy_file(first / "TEST.STO", restarted / "TEST.RES");
      const Run got = run_all_digits(restarted.path, deck(base, "2", gap, dt), mesh);

      // A first step that passes the table at 365 days is refused at the gas segment's record, by the
      // run from the start before its first step and by the restart when it reads that segment.
      if (PRINT_TIME - gap + dt > PRINT_TIME) {
        for (const Run* r : {&want, &got}) {
          EXPECT_NE(r->exit_code, 0) << r->console;
          EXPECT_NE(r->console.find(REFUSAL), std::string::npos) << r->console;
        }
        EXPECT_FALSE(refused_at(want.console).empty()) << want.console;
        EXPECT_EQ(refused_at(got.console), refused_at(want.console));
        continue;
      }
      ASSERT_EQ(want.exit_code, 0) << want.console;
      ASSERT_EQ(got.exit_code, 0) << got.console;
      EXPECT_NE(got.console.find(test::EXAMPLE_RUN_END), std::string::npos) << got.console;
      const std::vector<double> end_want = stored_values(continuous / "TEST.STO");
      const std::vector<double> end_got = stored_values(restarted / "TEST.STO");
      ASSERT_FALSE(end_want.empty());
      EXPECT_EQ(end_want[0], RUN_END);
      if (end_got.empty()) {
        ADD_FAILURE() << "the restart stored nothing: it took no step\n" << got.console;
        continue;
      }
      EXPECT_EQ(end_got[0], RUN_END);
      EXPECT_TRUE(test::bit_differences(end_want, end_got).empty())
          << test::bit_differences(end_want, end_got).size() << " stored values differ";
      // The tables at 365 and 375 days, which the store comes before, are printed by both.
      const auto tables = tables_after(continuous / "TEST.TAB", PRINT_TIME - gap);
      ASSERT_EQ(tables.size(), 2u);
      EXPECT_EQ(tables[0].first, PRINT_TIME);
      EXPECT_EQ(tables_after(restarted / "TEST.TAB", PRINT_TIME - gap), tables);
    }
  }
}

TEST(RunRestartNearPrintTime, CartesianGridRestartsEndAsTheirRuns) {
  const std::string example =
      test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  expect_restarts_end_as_their_runs(example, "");
}

TEST(RunRestartNearPrintTime, ElementGridRestartsEndAsTheirRuns) {
  expect_restarts_end_as_their_runs(test::grid30_deck(), test::grid30_mesh());
}

}  // namespace
}  // namespace mrx
