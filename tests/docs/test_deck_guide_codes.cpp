// The code tables of docs/deck.md held against the readers: the solver methods, preconditioners and
// orders the reader accepts on each grid type, the hysteresis combinations it accepts with the records
// each brings in, and the unit texts of the tracer unit codes. The tables are read from the guide
// itself, so a code the guide lists and the reader refuses (or the other way round) fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "docs/deck_walk.hpp"
#include "docs/guide_readers.hpp"
#include "main/main.hpp"
#include "processes/processes.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = MRX_SOURCE_DIR;

/// The rows of the table of docs/deck.md whose header row starts with the cell `first` (backticks
/// dropped), each row its cells trimmed and without backticks.
std::vector<std::vector<std::string>> guide_table(const std::string& first) {
  std::vector<std::vector<std::string>> rows;
  bool in = false;
  for (const std::string& raw : test::read_lines(SOURCE / "docs" / "deck.md")) {
    const std::size_t a = raw.find_first_not_of(' ');
    const std::string line = a == std::string::npos ? "" : raw.substr(a);
    if (line.empty() || line[0] != '|') {
      if (in) break;
      continue;
    }
    std::vector<std::string> cells;
    std::stringstream ss(line.substr(1));
    std::string cell;
    while (std::getline(ss, cell, '|')) {
      std::string c;
      for (char ch : cell)
        if (ch != '`') c += ch;
      const std::size_t b = c.find_first_not_of(' '), e = c.find_last_not_of(' ');
      cells.push_back(b == std::string::npos ? "" : c.substr(b, e - b + 1));
    }
    if (!in) {
      in = !cells.empty() && cells[0] == first;
      continue;
    }
    if (cells[0].find("---") != std::string::npos) continue;
    rows.push_back(cells);
  }
  EXPECT_FALSE(rows.empty()) << "docs/deck.md has no table headed " << first;
  return rows;
}

/// The integers of a text, blank separated, up to the first word that is not one.
std::vector<int> integers(const std::string& text) {
  std::vector<int> v;
  std::stringstream ss(text);
  int x = 0;
  while (ss >> x) v.push_back(x);
  return v;
}

/// The deck text with line `n` (1-based) replaced by `text` (which may hold several lines).
std::string with_line(const std::string& deck, int n, const std::string& text) {
  std::stringstream in(deck);
  std::string out, line;
  for (int i = 1; std::getline(in, line); ++i) out += (i == n ? text : line) + "\n";
  return out;
}

/// The static readers from the dimension section to the end of the reservoir section on INPUT.DAT of
/// the working directory: the stop status, the console, and the line of INPUT.DAT after the reservoir
/// section (0 when a reader stopped before it).
struct ReservoirRead {
  int status = 0;
  int line = 0;
  std::string console;
};
ReservoirRead read_to_reservoir_end() {
  ReservoirRead r;
  testing::internal::CaptureStdout();
  r.status = run_with_stop_handler([&] {
    READDIM();
    test::allocate_and_open_deck();
    set_stop_echo_unit(2);
    READHC();
    INIT_IDMAT();
    READOUT();
    test::read_reservoir_of_grid();
    r.line = reader(1).line();
  });
  r.console = testing::internal::GetCapturedStdout();
  return r;
}

struct DeckGuideCodes : test::DeckTest {
  /// The example `name` in the working directory and the guide's walk of it.
  test::SectionEnds start(const std::string& name) {
    restart();
    test::copy_example(SOURCE / "examples" / name, dir.path);
    return test::walk_deck(dir.path);
  }
};

TEST_F(DeckGuideCodes, TheReaderAcceptsEachSolverMethodOnTheGridTypesTheGuideListsForIt) {
  const auto methods = guide_table("IPRESS");
  ASSERT_EQ(methods.size(), 6u);
  for (const char* name :
       {"example", "waterflood-1d", "grid20-five-spot", "grid30-hexahedra", "corner-point-pinch-out"}) {
    for (const auto& row : methods) {
      SCOPED_TRACE(std::string(name) + ", IPRESS " + row[0]);
      const test::SectionEnds ends = start(name);
      const int IPRESS = std::stoi(row[0]);
      const std::vector<int> grids = integers(row.back());
      const int line = ends.records.at("IPRESS IPREC METHSL OMEGA");
      const std::string deck = test::read_file(dir / "INPUT.DAT");
      test::write_file(dir / "INPUT.DAT",
                       with_line(deck, line, "  " + std::to_string(IPRESS) + "  3  1  1.0"));
      const ReservoirRead r = read_to_reservoir_end();
      const bool listed = std::find(grids.begin(), grids.end(), GRID.IGEOM) != grids.end();
      EXPECT_EQ(r.status == 0, listed) << "grid type " << GRID.IGEOM << "\n" << r.console;
      if (listed) {
        EXPECT_EQ(r.line, ends.reservoir);
      }
    }
  }
}

TEST_F(DeckGuideCodes, TheIterativeMethodsAcceptThePreconditionersAndOrdersTheGuideLists) {
  struct Item {
    const char* table;
    int position;  // 0-based in IPRESS IPREC METHSL OMEGA
  };
  for (const Item item : {Item{"IPREC", 1}, Item{"METHSL", 2}}) {
    std::set<int> listed;
    for (const auto& row : guide_table(item.table)) listed.insert(std::stoi(row[0]));
    ASSERT_FALSE(listed.empty());
    for (int v = *listed.begin() - 1; v <= *listed.rbegin() + 1; ++v) {
      SCOPED_TRACE(std::string(item.table) + " = " + std::to_string(v));
      const test::SectionEnds ends = start("example");
      int values[3] = {3, 3, 1};  // BCG, the factorisation, natural order
      values[item.position] = v;
      const int line = ends.records.at("IPRESS IPREC METHSL OMEGA");
      const std::string deck = test::read_file(dir / "INPUT.DAT");
      test::write_file(dir / "INPUT.DAT",
                       with_line(deck, line,
                                 "  " + std::to_string(values[0]) + "  " + std::to_string(values[1]) + "  " +
                                     std::to_string(values[2]) + "  1.0"));
      const ReservoirRead r = read_to_reservoir_end();
      EXPECT_EQ(r.status == 0, listed.count(v) == 1) << r.console;
    }
  }
}

/// The hysteresis records of one combination as the guide lists them after the model record, for the
/// Corey-type model 1 with its parameter sets given once (IRPERM 0) and the Land constants computed.
std::string hysteresis_groups(int water, int oil, int gas) {
  auto group = [](const std::string& name, const std::string& values) {
    return "CC\nCC   " + name + "\nCC\n   " + values + "\n";
  };
  std::string s =
      group("IHYSTPH", std::to_string(water) + " " + std::to_string(oil) + " " + std::to_string(gas));
  s += group("SATTOLHYST ILAND", "0.01  0");
  s += group("HYSTB", "1.0  1.0  1.0");
  if (water == 4 || oil == 4 || gas == 3 || gas == 4) s += group("HYSTA", "1.0  1.0  1.0");
  if (water == 3) s += group("PR12P3P E12P3P", "0.4  2.0");
  if (oil == 2) s += group("HYSTWET2", "0.5");
  return s + group("S1C S2C S3C", "0.10  0.10  0.02");
}

/// The combinations the refusal of IHYSTPH `code` lists on the console, "0 0 0" and so on.
std::set<std::string> listed_in_message(const std::string& console, const std::string& code) {
  std::set<std::string> listed;
  const std::string head =
      " IHYSTPH = " + code + " IS NOT ONE OF THE ACCEPTED COMBINATIONS (WATER OIL GAS):\n";
  std::size_t at = console.find(head);
  if (at == std::string::npos) return listed;
  at += head.size();
  // The list lines follow, each opening with two blanks; the place line ends the block.
  while (console.compare(at, 2, "  ") == 0) {
    const std::size_t end = console.find('\n', at);
    std::stringstream line(console.substr(at, end - at));
    for (std::string item; std::getline(line, item, ',');) {
      const std::size_t a = item.find_first_not_of(' ');
      if (a != std::string::npos) listed.insert(item.substr(a, item.find_last_not_of(' ') - a + 1));
    }
    at = end + 1;
  }
  return listed;
}

TEST_F(DeckGuideCodes, TheReaderAcceptsExactlyTheHysteresisCombinationsOfTheGuideWithTheirRecords) {
  std::set<std::string> listed;
  for (const auto& row : guide_table("IHYSTPH")) listed.insert(row[0]);
  ASSERT_EQ(listed.size(), 30u);
  for (int water = 0; water <= 4; ++water)
    for (int oil = 0; oil <= 4; ++oil)
      for (int gas = 0; gas <= 4; ++gas) {
        const std::string code =
            std::to_string(water) + " " + std::to_string(oil) + " " + std::to_string(gas);
        SCOPED_TRACE("IHYSTPH " + code);
        const test::SectionEnds plain = start("example");
        const std::string deck = test::read_file(dir / "INPUT.DAT");
        const int model = plain.records.at("IPERM ICPRES ICAP IRPERM IRTYPE IHYST");
        const int solver = plain.records.at("IPRESS IPREC METHSL OMEGA") - 3;  // its comment lines
        std::string edited = with_line(deck, solver, hysteresis_groups(water, oil, gas) + "CC");
        edited = with_line(edited, model, "     1     0     0     0     0     1");
        test::write_file(dir / "INPUT.DAT", edited);
        const bool accepted = listed.count(code) == 1;
        if (!accepted) {
          const ReservoirRead r = read_to_reservoir_end();
          EXPECT_NE(r.status, 0) << "a combination the guide does not list is read";
          // Models that exist for their phase (Fayers for the oil only, Larsen and Skauge for the water
          // and the gas only) in no accepted combination: the message lists the guide's combinations.
          if (water != 2 && oil != 3 && gas != 2) {
            EXPECT_EQ(listed_in_message(r.console, code), listed) << r.console;
          }
          continue;
        }
        test::SectionEnds ends;
        try {
          ends = test::walk_deck(dir.path);
        } catch (const std::exception& e) {
          ADD_FAILURE() << e.what();
          continue;
        }
        const ReservoirRead r = read_to_reservoir_end();
        EXPECT_EQ(r.status, 0) << r.console;
        EXPECT_EQ(r.line, ends.reservoir) << "the reader and the guide part in the hysteresis records";
      }
}

TEST_F(DeckGuideCodes, EachTracerUnitCodeGivesTheUnitsOfTheGuide) {
  const auto units = guide_table("IUNIT");
  ASSERT_EQ(units.size(), 3u);
  for (const auto& row : units) {
    SCOPED_TRACE("IUNIT " + row[0]);
    restart();
    test::copy_example(SOURCE / "tests" / "decks" / "tracers", dir.path);
    const test::SectionEnds ends = test::walk_deck(dir.path);
    const int line = ends.records.at("ITYPET IUNIT IPGT RKT BI RLAMDA ICAPFL");
    const std::string deck = test::read_file(dir / "INPUT.DAT");
    // The first tracer in the unit of the row, the same water tracer as the deck's otherwise.
    test::write_file(dir / "INPUT.DAT",
                     with_line(deck, line, "   1  " + row[0] + "  0  0.0   0.0  0.0    0"));
    const ReservoirRead r = read_to_reservoir_end();
    ASSERT_EQ(r.status, 0) << r.console;
    auto trimmed = [](const std::string& s) {
      const std::size_t a = s.find_first_not_of(' ');
      return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
    };
    // The guide writes the text and then its meaning in parentheses.
    const std::string concentration = row[1].substr(0, row[1].find(" ("));
    EXPECT_EQ(trimmed(TRACERS.TRUNITC(1).str()), concentration);
    EXPECT_EQ(trimmed(TRACERS.TRUNITQ(1).str()), row[2]);
  }
}

}  // namespace
}  // namespace mrx
