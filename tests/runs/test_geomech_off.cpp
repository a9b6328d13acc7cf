// Whole runs of the bundled example deck with the geomechanics off: the switch 0, which ends the
// poroelastic section, and the switch 2, which reads the whole section and leaves it unused, write the
// same result files but for the echo of the section and the CPU times.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "geomech/poroe_fixture.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// Lines that carry CPU times: the end-of-run report (result and table files, console) and, on the
/// flash-statistics file, the timer values that close it.
bool is_cpu_line(const std::string& line) {
  for (const char* label :
       {"TOTAL CPU TIME (SEC)", "TOTAL SOLVE TIME (S)", "COMPUTING TIME (SEC)", "TIME-STEP PER GRID BLOCK"})
    if (line.find(label) != std::string::npos) return true;
  return false;
}

/// The timer slots whose values close the flash-statistics file.
constexpr std::size_t TIMER_SLOTS = 15;

/// Compares two line lists, skipping the CPU-time lines (which must sit at the same places) and the last
/// `timer_tail` lines.
void expect_same_but_cpu(const std::vector<std::string>& want, const std::vector<std::string>& got,
                         std::size_t timer_tail = 0) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (i + timer_tail >= want.size()) continue;
    if (is_cpu_line(want[i])) {
      EXPECT_TRUE(is_cpu_line(got[i])) << "line " << i + 1 << ": " << got[i];
      continue;
    }
    EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
}

TEST(RunGeomechanicsOff, SwitchTwoWritesTheResultsOfSwitchZero) {
  test::TempDir off, two;
  test::prepare_example_deck(off.path, {});
  test::prepare_example_deck(two.path, {{test::EXAMPLE_POROE_SWITCH, test::example_poroe_section(2)}});
  ASSERT_NE(test::read_file(off / "INPUT.DAT").find(test::EXAMPLE_POROE_SWITCH), std::string::npos);
  ASSERT_EQ(test::read_file(two / "INPUT.DAT").find(test::EXAMPLE_POROE_SWITCH), std::string::npos);

  const auto r_off = test::run_mrx(off.path);
  const auto r_two = test::run_mrx(two.path);
  ASSERT_EQ(r_off.exit_code, 0) << r_off.console;
  ASSERT_EQ(r_two.exit_code, 0) << r_two.console;
  ASSERT_NE(r_off.console.find(test::EXAMPLE_RUN_END), std::string::npos) << r_off.console;

  // The same files.
  std::set<std::string> names_off, names_two;
  for (const auto& e : fs::directory_iterator(off.path)) names_off.insert(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(two.path)) names_two.insert(e.path().filename().string());
  ASSERT_EQ(names_two, names_off);
  ASSERT_GE(names_off.size(), 5u);

  for (const std::string& name : names_off) {
    SCOPED_TRACE(name);
    if (name == "INPUT.DAT") continue;
    const auto want = test::read_lines(off / name);
    const auto got = test::read_lines(two / name);
    if (name == "TEST.ECH") {
      // The echo of switch 0 is the switch name, its value, then the rest of the run; that of switch 2
      // is the same but for the value and the section's records echoed after it.
      const auto sw = std::find(want.begin(), want.end(), "      POROEON");
      ASSERT_NE(sw, want.end());
      const std::size_t at = std::size_t(sw - want.begin()) + 1;
      ASSERT_LT(at, want.size());
      EXPECT_EQ(want[at], "          0");
      ASSERT_GT(got.size(), want.size());
      EXPECT_TRUE(std::equal(want.begin(), want.begin() + long(at), got.begin())) << "before the switch";
      EXPECT_EQ(got[at], "          2");
      const std::size_t rest = want.size() - at - 1;
      EXPECT_TRUE(std::equal(want.end() - long(rest), want.end(), got.end() - long(rest)))
          << "after the section";
      // The section was read, not skipped: its print flags and boundary types are echoed.
      EXPECT_NE(std::find(got.begin(), got.end(), "         TPR(DAY)    MPREDISP"), got.end());
      continue;
    }
    if (name == "TEST.CPUTIME") {
      // Every line a timer: the same names, the times left out.
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].substr(0, 36), want[i].substr(0, 36));
      continue;
    }
    expect_same_but_cpu(want, got, name == "TEST.FLA" ? TIMER_SLOTS : 0);
  }

  // The console, but for its CPU report.
  auto lines = [](const std::string& text) {
    std::vector<std::string> v;
    std::size_t b = 0;
    for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
      v.push_back(text.substr(b, e - b));
    return v;
  };
  expect_same_but_cpu(lines(r_off.console), lines(r_two.console));
}

}  // namespace
}  // namespace mrx
