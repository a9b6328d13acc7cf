// The Larsen-Skauge gas in a whole run: water alternating with gas in 50-day cycles on a line of 30
// blocks (tests/decks/ls_gas_wag: Stone II, digits 3 1 3), the gas of blocks 3, 8 and 15 monitored in
// "TEST.RPM". The gas of those blocks rises, falls and rises again; each turn shows in the monitor rows
// of its step, with the gas path flag that the turn set, in models 2 and 3 alike. With the Carlson gas
// the flag and the label do not move.
#include <gtest/gtest.h>

#include <algorithm>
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

/// The deck storing its state (ISTORE 1), started as `istart` ("1" new, "2" from TEST.RES); with
/// `to_125_days` its recurrent data ends after the third segment (gas again), whose end is 125 days, as
/// the deck of the layout-3 store fixture does.
void prepare_store_run(const std::filesystem::path& dir, const std::string& istart, bool to_125_days) {
  test::prepare_deck(
      "ls_gas_wag", dir,
      {{"CC   ISTART: 1 = NEW RUN; ISTORE: 0 = NO STORE FILE\nCC\n     1     0\n",
        "CC   ISTART: 1 = NEW RUN; ISTORE: 0 = NO STORE FILE\nCC\n     " + istart + "     1\n"}});
  if (!to_125_days) return;
  std::string deck = test::read_file(dir / "INPUT.DAT");
  const std::string third = "  150.0    1.0    1    0.0    0.0\n", next = "CC\nCC   SEGMENT: TM DT";
  const std::size_t at = deck.find(third), cut = deck.find(next, at), end = deck.find("CC\nCC   END\n");
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(cut, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  deck.erase(cut, end - cut);
  deck.replace(at, third.size(), "  125.0    1.0    1    0.0    0.0\n");
  test::write_file(dir / "INPUT.DAT", deck);
}

/// Restarts the whole deck from the store text in a fresh directory; its console.
std::string restart_from(const std::filesystem::path& dir, const std::string& store) {
  prepare_store_run(dir, "2", false);
  test::write_file(dir / "TEST.RES", store);
  const auto r = test::run_mrx(dir);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  return r.console;
}

/// The lines as one text, each with its line end.
std::string text_of(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

/// The note of a store of layout 3 with the lines of the values it reads.
std::string layout3_note(const std::string& gas, const std::string& water) {
  return " ***** NOTE *****\n THE RESTART FILE TEST.RES IS A STORE OF LAYOUT 3; THIS PROGRAM WRITES LAYOUT "
         "4. IT "
         "IS READ IN ITS OWN MEANING:\n   SATTURN(I,3), THE TURNING GAS SATURATION OF THE LARSEN-SKAUGE "
         "GAS, " +
         gas + "\n   SATTURN(I,1), THE WATER SATURATION OF THE LAST LARSEN-SKAUGE WATER EVALUATION, " +
         water + "\n";
}

// A store of layout 3 written before the Larsen-Skauge path memory moved (tests/decks/ls_gas_wag/
// layout3: at 125 days, the second gas slug displacing the water of the first water slug, whose path
// has turned to falling in blocks 1 and 2) restarts with a note naming its layout and the values it
// maps: the turning gas of its SGTURN into the gas column of SATTURN, the last water of its SWTURN into
// the water column. The restart equals, to the bit, the restart from the same store put into layout 4
// by moving those values by hand, and departs from the one that takes the store's empty columns as
// today's (its falling water turns back at once, from a last water of 0). A store of layout 3 that the
// program wrote after the move, its columns filled, is read as it stands and restarts as the same store
// of layout 4.
TEST(LsGasWag, StoreOfLayout3RestartsInItsOwnMeaning) {
  namespace fs = std::filesystem;
  const std::vector<std::string> fixture =
      test::read_lines(fs::path(MRX_SOURCE_DIR) / "tests" / "decks" / "ls_gas_wag" / "layout3" / "TEST.RES");
  // The hysteresis section of 30 blocks: each real run 8 lines (four values a line), each integer run 3;
  // SATTURN by phase, IHYSTDIR, CLAND, then SFREE, SGTURN and SWTURN.
  const auto label = std::find(fixture.begin(), fixture.end(), " HYSTERESIS PATH STATE");
  const auto layout = std::find(fixture.begin(), fixture.end(), " STORE LAYOUT");
  ASSERT_NE(label, fixture.end());
  ASSERT_NE(layout, fixture.end());
  ASSERT_EQ(*(layout + 1), "     3");
  const std::size_t h = std::size_t(label - fixture.begin()) + 1, satturn1 = h, satturn3 = h + 16;
  const std::size_t sgturn = h + 3 * 8 + 3 * 3 + 3 * 8 + 8, swturn = sgturn + 8;
  const std::size_t layout_line = std::size_t(layout - fixture.begin()) + 1;
  const auto zeros = [&](std::size_t from) {
    for (std::size_t l = from; l < from + 8; ++l)
      for (const std::string& w : test::words_of(fixture[l]))
        if (w != "0.00000000000000E+00") return false;
    return true;
  };
  ASSERT_TRUE(zeros(satturn1) && zeros(satturn3)) << "the columns the older program never wrote";
  ASSERT_FALSE(zeros(sgturn)) << "gas in the blocks near the injector";

  std::vector<std::string> moved = fixture, renumbered = fixture;
  for (std::size_t l = 0; l < 8; ++l) {
    moved[satturn3 + l] = fixture[sgturn + l];
    moved[satturn1 + l] = fixture[swturn + l];
  }
  moved[layout_line] = renumbered[layout_line] = "     4";

  test::TempDir read3, by_hand, as_today;
  const std::string note = restart_from(read3.path, text_of(fixture));
  EXPECT_NE(note.find(layout3_note("FROM ITS SGTURN(I)", "FROM ITS SWTURN(I)")), std::string::npos) << note;
  EXPECT_NE(
      test::read_file(read3 / "TEST.MES").find(layout3_note("FROM ITS SGTURN(I)", "FROM ITS SWTURN(I)")),
      std::string::npos);
  const std::string quiet = restart_from(by_hand.path, text_of(moved));
  EXPECT_EQ(quiet.find("***** NOTE *****"), std::string::npos) << quiet;
  restart_from(as_today.path, text_of(renumbered));
  for (const char* file : {"TEST.HIS", "TEST.STO", "TEST.RPM"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(test::read_file(read3 / file) == test::read_file(by_hand / file));
  }
  EXPECT_FALSE(test::read_file(read3 / "TEST.STO") == test::read_file(as_today / "TEST.STO"));

  // A store of today's program at 125 days, and the same store numbered 3.
  test::TempDir stored, read4, read3_after_move;
  prepare_store_run(stored.path, "1", true);
  const auto r = test::run_mrx(stored.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  std::vector<std::string> today = test::read_lines(stored / "TEST.STO");
  const auto today_layout = std::find(today.begin(), today.end(), " STORE LAYOUT");
  ASSERT_NE(today_layout, today.end());
  ASSERT_EQ(*(today_layout + 1), "     4");
  restart_from(read4.path, text_of(today));
  *(today_layout + 1) = "     3";
  const std::string as_stored = restart_from(read3_after_move.path, text_of(today));
  const std::string held = "AS STORED: THE STORE HOLDS IT THERE";
  EXPECT_NE(as_stored.find(layout3_note(held, held)), std::string::npos) << as_stored;
  for (const char* file : {"TEST.HIS", "TEST.STO", "TEST.RPM"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(test::read_file(read3_after_move / file) == test::read_file(read4 / file));
  }
}

}  // namespace
}  // namespace mrx
