// Every bundled deck that runs to its end (examples/, tests/decks/), and the foam deck on its other foam
// models, restarted from the stores nearest a third and two thirds of its simulated time, ends in the
// store of its continuous run to the last bit. The runs store their reals to all their digits (the
// store-to-all-digits build of the program), so the restart starts from the very state the continuous
// run had: whatever a step reads that neither the store holds nor the start-up of a restart forms again
// as the continuous run had it shows as a difference in the final store, which holds the state, the
// carried sections and the history records of the whole run.
//
// A store is taken at the end of a step of the continuous run by a run of the same deck cut there: its
// recurrent data ends with the segment that holds the step, that segment's end moved to 5E-11 day after
// the step (within the segment-end tolerance, so the cut run takes the continuous run's steps and no
// other), or kept where the step ends the segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runs/foam_deck.hpp"
#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

struct DeckCase {
  const char* name;                  ///< the case's name
  const char* folder;                ///< the deck's folder in the source tree
  std::string foam_records = "";     ///< the foam deck's model records in place of its table model's
  bool capillary_pressure = false;   ///< the foam deck with capillary pressure
  double run_to = 0.0;               ///< > 0: the deck runs to the end of its segment that ends here
  const char* no_restart = nullptr;  ///< why the deck is not restarted (it does not run), or nullptr
};

/// A case as test names and messages show it.
void PrintTo(const DeckCase& c, std::ostream* os) {
  *os << c.name;
}

/// A deck of the reader tests: it holds the sections its tests read and no recurrent data, and stops
/// at the end of its file before any step.
const char* const READER_FRAGMENT =
    "a deck of the reader tests without recurrent data: it stops at the end of its file before a step";

const std::vector<DeckCase> CASES = {
    {"corner_point_pinch_out", "examples/corner-point-pinch-out"},
    {"example", "examples/example"},
    {"grid20_five_spot", "examples/grid20-five-spot"},
    {"grid30_hexahedra", "examples/grid30-hexahedra"},
    {"waterflood_1d", "examples/waterflood-1d"},
    {"co2_light_oil", "tests/decks/co2_light_oil"},
    {"co2_producer", "tests/decks/co2_producer"},
    {"foam", "tests/decks/foam"},
    {"ls_gas_wag", "tests/decks/ls_gas_wag"},
    {"one_block_depletion", "tests/decks/one_block_depletion"},
    {"polymer", "tests/decks/polymer"},
    // The first four of its twenty years (water, gas, water, gas): the whole deck takes 1,300 steps.
    {"spe5_wag_to_year_4", "tests/decks/spe5_wag", "", false, 1460.0},
    {"tracer_waterflood", "tests/decks/tracer_waterflood"},
    {"tracers", "tests/decks/tracers"},
    // The foam deck on the other models. The population-balance model needs capillary pressure, whose
    // water-oil tension follows, with oil dissolution, the surfactant concentration.
    {"foam_mobility_reduction", "tests/decks/foam", test::MRF_RECORDS},
    {"foam_population_balance_equilibrium", "tests/decks/foam", test::popbal_records(1, "0.0"), true},
    {"foam_population_balance_transient", "tests/decks/foam", test::popbal_records(2, "0.5"), true},
    {"aquifer", "tests/decks/aquifer", "", false, 0.0, READER_FRAGMENT},
    {"oil_dissolution", "tests/decks/oil_dissolution", "", false, 0.0, READER_FRAGMENT},
    {"start", "tests/decks/start", "", false, 0.0, READER_FRAGMENT},
    {"start_s3graph", "tests/decks/start_s3graph", "", false, 0.0, READER_FRAGMENT},
    {"three_components", "tests/decks/three_components", "", false, 0.0, READER_FRAGMENT},
};

/// The deck text of a case.
std::string deck_text(const DeckCase& c) {
  std::string text = test::read_file(fs::path(MRX_SOURCE_DIR) / c.folder / "INPUT.DAT");
  if (!c.foam_records.empty()) text = test::with_foam_records(text, c.foam_records);
  if (c.capillary_pressure) text = test::edited(text, {test::CAPILLARY_PRESSURE});
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
  return text;
}

bool comment(const std::string& line) {
  return line.rfind("CC", 0) == 0;
}

/// The lines of the deck's records: each record of the deck is three comment lines and its line.
std::vector<std::size_t> record_lines(const std::vector<std::string>& lines) {
  std::vector<std::size_t> at;
  for (std::size_t i = 3; i < lines.size(); ++i)
    if (!comment(lines[i]) && !lines[i].empty() && comment(lines[i - 1]) && comment(lines[i - 2]) &&
        comment(lines[i - 3]))
      at.push_back(i);
  return at;
}

/// The deck started as `istart` (1 new, 2 from TEST.RES) and storing its state (ISTORE 1).
std::string started(const std::string& text, int istart) {
  std::vector<std::string> lines = lines_of(text);
  for (std::size_t i : record_lines(lines))
    if (lines[i - 2].find("ISTART") != std::string::npos ||
        lines[i - 3].find("ISTART") != std::string::npos) {
      lines[i] = "     " + std::to_string(istart) + "     1";
      return text_of(lines);
    }
  ADD_FAILURE() << "no ISTART record";
  return text;
}

/// The deck run to time t only: its segments are the records whose comment names TM, the last record of
/// the deck its end record; the segment that holds t ends at t (kept where it ends there already, else
/// moved to 5E-11 day after t) and is the last before the end record.
std::string cut_at(const std::string& text, double t) {
  std::vector<std::string> lines = lines_of(text);
  const std::vector<std::size_t> records = record_lines(lines);
  const std::size_t end = records.back();
  const std::regex tm_word("\\bTM\\b");
  std::vector<std::size_t> segments;
  for (std::size_t i : records)
    if (i != end && (std::regex_search(lines[i - 1], tm_word) || std::regex_search(lines[i - 2], tm_word) ||
                     std::regex_search(lines[i - 3], tm_word)))
      segments.push_back(i);
  const double tolerance = 1e-9 * std::max(1.0, t);
  for (std::size_t k = 0; k < segments.size(); ++k) {
    std::string& record = lines[segments[k]];
    const std::size_t first = record.find_first_not_of(' ');
    const std::size_t after = record.find(' ', first);
    const double TM = std::stod(record.substr(first, after - first));
    if (TM < t - tolerance) continue;
    if (TM > t + tolerance) {
      char moved[40];
      std::snprintf(moved, sizeof moved, " %.17g", t + 5e-11);
      record = moved + record.substr(after);
    }
    if (k + 1 < segments.size())
      lines.erase(lines.begin() + long(segments[k + 1] - 3), lines.begin() + long(end - 3));
    return text_of(lines);
  }
  ADD_FAILURE() << "no segment ends at or after " << t;
  return text;
}

/// The deck's files in dir, its INPUT.DAT `text`.
void prepare(const DeckCase& c, const fs::path& dir, const std::string& text) {
  for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / c.folder))
    if (e.is_regular_file() && e.path().filename() != "README.md")
      fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
  test::write_file(dir / "INPUT.DAT", text);
}

test::RunResult run_all_digits(const fs::path& dir) {
  return test::run_command("cd '" + dir.string() + "' && '" MRX_STORE_ALL_DIGITS_BINARY "' 2>&1");
}

bool ran_to_its_end(const test::RunResult& r) {
  return r.exit_code == 0 && r.console.find("*** END OF SIMULATION") != std::string::npos;
}

/// The end times and sizes of the steps of the history records of a store file.
std::pair<std::vector<double>, std::vector<double>> history_steps(const fs::path& sto) {
  std::vector<double> times, sizes;
  for (const auto& r : test::read_store_records(sto)) {
    if (r.label != " HISTORY RECORDS") continue;
    const std::size_t n = std::size_t(r.values.at(0));
    for (std::size_t i = 0; i < n; ++i) {
      times.push_back(r.values.at(2 + 4 * i));
      sizes.push_back(r.values.at(3 + 4 * i));
    }
  }
  return {times, sizes};
}

/// Where the store file `got` first departs from `want`: its line, the label of the record it lies in
/// and both lines; empty where the two files are the same to the last character.
std::string first_departure(const fs::path& want, const fs::path& got) {
  const std::vector<std::string> a = test::read_lines(want), b = test::read_lines(got);
  const std::regex values("^[ 0-9.EeDd+-]*$");
  std::string label;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (!std::regex_match(a[i], values)) label = a[i];
    if (a[i] != b[i])
      return "line " + std::to_string(i + 1) + ", record \"" + label + "\":\n  continuous " + a[i] +
             "\n  restarted  " + b[i];
  }
  if (a.size() != b.size())
    return std::to_string(a.size()) + " lines against " + std::to_string(b.size()) + " (last record \"" +
           label + "\")";
  return "";
}

class RunRestartEveryDeck : public testing::TestWithParam<DeckCase> {};

// The continuous run, then for the stores nearest a third and two thirds of its simulated time the run
// cut at the store and the restart of the whole deck from that store: the restarted run's final store is
// the continuous run's, and its restart notes no state that starts fresh. A deck that does not run is
// named in the table with the reason, which its run shows: it stops before its first step.
TEST_P(RunRestartEveryDeck, RestartFromAThirdAndTwoThirdsEndsInTheContinuousRunsStore) {
  const DeckCase& c = GetParam();
  std::string deck = deck_text(c);
  if (c.no_restart != nullptr) {
    test::TempDir dir;
    prepare(c, dir.path, deck);
    const test::RunResult r = run_all_digits(dir.path);
    EXPECT_NE(r.exit_code, 0) << c.no_restart << "\n" << r.console;
    EXPECT_NE(r.console.find("END OF FILE"), std::string::npos) << r.console;
    return;
  }
  if (c.run_to > 0.0) deck = cut_at(deck, c.run_to);

  test::TempDir continuous;
  prepare(c, continuous.path, started(deck, 1));
  const test::RunResult whole = run_all_digits(continuous.path);
  ASSERT_TRUE(ran_to_its_end(whole)) << whole.console;
  const auto [times, sizes] = history_steps(continuous / "TEST.STO");
  ASSERT_GE(times.size(), 6u);
  const double start = times.front() - sizes.front(), end = times.back();

  for (const double share : {1.0 / 3.0, 2.0 / 3.0}) {
    // The step of the history records nearest the share of the run, before its last.
    const double target = start + share * (end - start);
    const double t = *std::min_element(times.begin(), times.end() - 1, [&](double x, double y) {
      return std::abs(x - target) < std::abs(y - target);
    });
    SCOPED_TRACE("store at " + std::to_string(t) + " of " + std::to_string(end) + " days");

    test::TempDir cut, restarted;
    prepare(c, cut.path, started(cut_at(deck, t), 1));
    const test::RunResult first = run_all_digits(cut.path);
    ASSERT_TRUE(ran_to_its_end(first)) << first.console;
    const auto stored = test::read_store_records(cut / "TEST.STO");
    ASSERT_FALSE(stored.empty());
    ASSERT_EQ(stored[0].values.at(0), t);

    prepare(c, restarted.path, started(deck, 2));
    fs::copy_file(cut / "TEST.STO", restarted / "TEST.RES");
    const test::RunResult rest = run_all_digits(restarted.path);
    ASSERT_TRUE(ran_to_its_end(rest)) << rest.console;
    EXPECT_EQ(rest.console.find("***** NOTE *****"), std::string::npos) << rest.console;
    EXPECT_EQ(first_departure(continuous / "TEST.STO", restarted / "TEST.STO"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(BundledDecks, RunRestartEveryDeck, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<DeckCase>& info) { return info.param.name; });

// The table holds every bundled deck: each folder of examples/ and tests/decks/ with an INPUT.DAT.
TEST(RunRestartEveryDeckTable, HoldsEveryBundledDeck) {
  std::set<std::string> listed;
  for (const DeckCase& c : CASES) listed.insert(c.folder);
  for (const char* root : {"examples", "tests/decks"})
    for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / root)) {
      if (!fs::exists(e.path() / "INPUT.DAT")) continue;
      const std::string folder = std::string(root) + "/" + e.path().filename().string();
      EXPECT_EQ(listed.count(folder), 1u) << folder << " is not in the table of decks restarted";
    }
}

}  // namespace
}  // namespace mrx
