// The Larsen-Skauge gas in a whole run: water alternating with gas in 50-day cycles on a line of 30
// blocks (tests/decks/ls_gas_wag: Stone II, digits 3 1 3), the gas of blocks 3, 8 and 15 monitored in
// "TEST.RPM". The gas of those blocks rises, falls and rises again; each turn shows in the monitor rows
// of its step, with the gas path flag that the turn set, in models 2 and 3 alike. With the Carlson gas
// the flag and the label do not move.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

const std::string MODEL_2 = "     2     0     0     0     0     1\n";
const std::string DIGITS = "CC   IHYSTPH\nCC\n   3  1  3\n";
/// The records of the deck that only the Larsen-Skauge digits read.
const std::string HYSTA_AND_WATER_CURVE =
    "CC\nCC   HYSTA1 HYSTA2 HYSTA3\nCC\n   1.0  1.0  1.0\nCC\nCC   PR12P3P E12P3P\nCC\n   0.45  2.0\n";

/// One monitor row of the gas: its block, gas path flag and reversal label ("" when blank).
struct GasRow {
  int block;
  std::string flag, label;
};

std::vector<GasRow> gas_rows(const std::filesystem::path& rpm) {
  std::vector<GasRow> rows;
  for (const std::string& line : test::read_lines(rpm)) {
    const auto w = test::words_of(line);
    double t = 0.0;
    if (w.size() < 9 || !test::number_of(w[0], t) || w[2] != "3") continue;
    rows.push_back({std::stoi(w[1]), w[8], w.size() > 9 ? w[9] : ""});
  }
  return rows;
}

TEST(LsGasWag, EveryTurnOfTheGasShowsInTheMonitorRowsOfItsStep) {
  struct Case {
    const char* name;
    test::Edits edits;
    bool turns;
  };
  const Case CASES[] = {
      {"model 2, digits 3 1 3", {}, true},
      {"model 3, digits 3 1 3", {{MODEL_2, "     3     0     0     0     0     1\n"}}, true},
      {"model 2, Carlson gas (1 0 1)",
       {{DIGITS, "CC   IHYSTPH\nCC\n   1  0  1\n"}, {HYSTA_AND_WATER_CURVE, ""}},
       false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::prepare_deck("ls_gas_wag", dir.path, c.edits);
    const auto r = test::run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const std::vector<GasRow> rows = gas_rows(dir / "TEST.RPM");
    ASSERT_GE(rows.size(), 150u);     // three rows a step, at least 50 steps
    std::map<int, std::string> flag;  // the flag of each block's previous row
    std::map<std::string, int> labels;
    for (const GasRow& row : rows) {
      SCOPED_TRACE("block " + std::to_string(row.block));
      const std::string before = flag.count(row.block) ? flag[row.block] : "T";  // drainage at the start
      if (row.label.empty()) {
        EXPECT_EQ(row.flag, before);  // no turn, no move of the flag
      } else {
        ++labels[row.label];
        // A turn to falling sets F, a turn back T, each from the other.
        EXPECT_EQ(row.flag, row.label == "XXI-TO-XXD!" ? "F" : "T");
        EXPECT_NE(row.flag, before);
        EXPECT_TRUE(row.label == "XXI-TO-XXD!" || row.label == "XXD-TO-XXI!") << row.label;
      }
      flag[row.block] = row.flag;
    }
    if (c.turns) {
      EXPECT_GE(labels["XXI-TO-XXD!"], 2);
      EXPECT_GE(labels["XXD-TO-XXI!"], 2);
    } else {
      EXPECT_TRUE(labels.empty());
    }
  }
}

}  // namespace
}  // namespace mrx
