// tools/his_to_csv.py, the history report TEST.HIS turned into CSV files: on a run of the bundled
// example (cut short) against the report read here on its own; on the report of the history fixture
// (12 components, so rows and headings continued on second lines, a well of 25 completions, tracers,
// the aquifer headings, negative values and three-digit exponents) against the values the fixture
// put in; and its refusals of damaged reports.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/store_history_fixtures.hpp"
#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// Runs the script on `his` with its CSV files into `out`: exit status and what it printed.
test::RunResult his_to_csv(const fs::path& his, const fs::path& out) {
  const std::string cmd = std::string("'") + MRX_PYTHON3 + "' '" + MRX_SOURCE_DIR +
                          "/tools/his_to_csv.py' -o '" + out.string() + "' '" + his.string() + "' 2>&1";
  return test::run_command(cmd);
}

/// A CSV file: its header row and its rows of numbers.
struct Csv {
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;
};

/// The fields of a CSV line (a field in double quotes may hold commas; "" inside stands for one quote).
std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> f(1);
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quoted && c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
      f.back() += '"';
      ++k;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      f.emplace_back();
    } else if (c != '\r') {
      f.back() += c;
    }
  }
  return f;
}

Csv read_csv(const fs::path& p) {
  Csv c;
  const std::vector<std::string> lines = test::read_lines(p);
  if (lines.empty()) {
    ADD_FAILURE() << p << " is empty";
    return c;
  }
  c.header = csv_fields(lines[0]);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::vector<double> row;
    for (const std::string& s : csv_fields(lines[k])) {
      double x = 0;
      EXPECT_TRUE(test::number_of(s, x)) << p << " row " << k << ": " << s;
      row.push_back(x);
    }
    c.rows.push_back(row);
  }
  return c;
}

/// The CSV files written into `dir`, by name.
std::map<std::string, Csv> read_csv_dir(const fs::path& dir) {
  std::map<std::string, Csv> out;
  for (const auto& e : fs::directory_iterator(dir)) out[e.path().stem().string()] = read_csv(e.path());
  return out;
}

std::vector<std::string> keys(const std::map<std::string, Csv>& m) {
  std::vector<std::string> k;
  for (const auto& [name, csv] : m) k.push_back(name);
  return k;
}

const std::vector<std::string> TIMES = {"TIME(DAYS)", "TIME(PV)"};
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The example cut to 40 days of water injection and 40 of gas (some 60 records, under a second): an
// injector and a producer of 3 completions each, water and then gas injected.
TEST(HisToCsv, ExampleRunColumnsEqualTheReport) {
  test::TempDir dir;
  test::prepare_example_deck(dir.path, {{"  365.0    1.0    2", "   40.0    1.0    2"},
                                        {"  730.0    1.0    1", "   80.0    1.0    1"}});
  const test::RunResult run = test::run_mrx(dir.path);
  ASSERT_EQ(run.exit_code, 0) << run.console;
  const fs::path his = dir / "TEST.HIS";
  const test::RunResult script = his_to_csv(his, dir / "csv");
  ASSERT_EQ(script.exit_code, 0) << script.console;
  const std::map<std::string, Csv> csv = read_csv_dir(dir / "csv");

  // The report read on its own: the numbers of the rows under each title, split at blanks (no value of
  // this run is negative where two fields touch).
  const auto table = [&](const std::string& title) { return test::read_history_table(his, title); };
  const auto records = table("       NUMBER  TIME(DAYS)");
  ASSERT_GT(records.size(), 20u);
  EXPECT_EQ(records.back()[1], 80.0);
  std::vector<std::vector<double>> times;
  for (const auto& r : records) times.push_back({r[1], r[3]});
  // The component tables have no time columns: the CSV takes them from the record table.
  const auto with_times = [&](std::vector<std::vector<double>> rows) {
    for (std::size_t k = 0; k < rows.size() && k < times.size(); ++k)
      rows[k].insert(rows[k].begin(), times[k].begin(), times[k].end());
    return rows;
  };
  const std::vector<std::string> C = {"C1", "C2", "C3", "NC4", "NC6", "NC10"};
  const std::vector<std::string> PHASE_RATES = {"WATER(STB/D)", "OIL(STB/D)", "GAS(SCF/D)"};
  const std::vector<std::string> BLOCKS = {"WELL BLOCK 1", "WELL BLOCK 2", "WELL BLOCK 3"};
  struct Expected {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
  };
  const std::map<std::string, Expected> expected = {
      {"records", {{"NUMBER", "TIME(DAYS)", "DT(DAYS)", "TIME(PV)", "DT(PV)"}, records}},
      {"component_injection", {TIMES + C, with_times(table(" CUMULATIVE HYDROCARBON COMPONENT INJECTION"))}},
      {"component_production",
       {TIMES + C, with_times(table(" CUMULATIVE HYDROCARBON COMPONENT PRODUCTION"))}},
      {"component_recovery", {TIMES + C, with_times(table(" HYDROCARBON COMPONENT RECOVERIES"))}},
      {"water", {TIMES + std::vector<std::string>{"CUM. INJ.", "CUM. PROD."}, table(" WATER DATA (STB):")}},
      {"field_rates", {TIMES + PHASE_RATES, table(" TOTAL SURFACE PRODUCTION RATES:")}},
      {"field_cumulative",
       {TIMES + std::vector<std::string>{"WATER(STB)", "OIL(STB)", "GAS(SCF)"},
        table(" CUMULATIVE SURFACE PRODUCTION:")}},
      {"recovery",
       {TIMES + std::vector<std::string>{"RECOVERY", "GOR", "WOR", "PRESSURE", "ADJUSTED RECOVERY"},
        table(" OIL RECOVERY (FRACTION)")}},
      {"effluent", {TIMES + C, table(" EFFLUENT CONCENTRATION")}},
      {"average_pressure",
       {TIMES + std::vector<std::string>{"PRESSURE"}, table(" AVERAGE RESERVOIR PRESSURE")}},
      {"component_injection_rates", {TIMES + C, table(" HYDROCARBON COMPONENT INJECTION RATES")}},
      {"well2_rates", {TIMES + PHASE_RATES, table(" SURFACE RATES FOR WELL NUMBER:   2")}},
      {"well1_pressures", {TIMES + BLOCKS, table(" FLOWING PRESSURE FOR WELL NUMBER:    1")}},
      {"well2_pressures", {TIMES + BLOCKS, table(" FLOWING PRESSURE FOR WELL NUMBER:    2")}},
  };
  std::vector<std::string> names;
  for (const auto& [name, e] : expected) names.push_back(name);
  ASSERT_EQ(keys(csv), names);
  for (const auto& [name, e] : expected) {
    SCOPED_TRACE(name);
    const Csv& c = csv.at(name);
    EXPECT_EQ(c.header, e.header);
    ASSERT_EQ(e.rows.size(), records.size());
    // The same decimal numbers, so the same doubles.
    EXPECT_EQ(c.rows, e.rows);
  }
  // Both segments are in the tables: water injected first, then gas (component C1) after 40 days.
  const auto& water = csv.at("water").rows;
  const auto& rates = csv.at("component_injection_rates").rows;
  EXPECT_GT(water.front()[2], 0.0);
  EXPECT_EQ(rates.front()[2], 0.0);
  EXPECT_GT(rates.back()[2], 0.0);
}

struct HisToCsvFixture : test::DeckTest {
  /// The history report of the fixture case, written by the program into TEST.HIS.
  fs::path write_report(const test::HistoryCase& c) {
    test::history_fixture(c);
    open_unit(HIS_UNIT, "TEST.HIS");
    PRINT_HISTORY();
    flush_all_units();
    return dir / "TEST.HIS";
  }
};

/// The tables of a fixture case as the CSV files must hold them: the fixture's values (the formulas
/// of history_fixture) and the headings of the report.
std::map<std::string, test::HistoryCase> fixture_cases() {
  test::HistoryCase mesh = test::HISTORY_12_COMPONENTS;
  mesh.name = "history_12_components_mesh_wells";
  mesh.idir[0] = mesh.idir[1] = 0;  // wells of the element grids: no location line above their pressures
  return {{"aquifer", test::HISTORY_12_COMPONENTS}, {"mesh", mesh}, {"empty", test::HISTORY_EMPTY}};
}

TEST_F(HisToCsvFixture, EveryTableOfTheFixtureReport) {
  using test::val;
  for (const auto& [label, c] : fixture_cases()) {
    SCOPED_TRACE(label);
    restart();
    const fs::path his = write_report(c);
    const test::RunResult script = his_to_csv(his, dir / "csv");
    ASSERT_EQ(script.exit_code, 0) << script.console;
    const std::map<std::string, Csv> csv = read_csv_dir(dir / "csv");

    std::vector<std::string> C;
    for (int i = 1; i <= c.nc; ++i) {
      const std::string name = COMPONENTS.CNAME(i, 1).str() + COMPONENTS.CNAME(i, 2).str();
      C.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    using Cell = std::function<double(int k, int col)>;  // record k (from 1), column col (from 0)
    struct Expected {
      std::vector<std::string> header;
      Cell cell;
      int digits;  // significant digits of the report's fields after the time columns
    };
    const auto T = [](int k) { return val(400, 1 + 4 * k); };
    const auto V = [](int k) { return val(400, 3 + 4 * k); };
    // A table of time, pore volumes and further columns f(k, j) for j from 1.
    const auto timed = [&](std::function<double(int, int)> f) {
      return Cell([=](int k, int col) { return col == 0 ? T(k) : col == 1 ? V(k) : f(k, col - 1); });
    };
    const auto per_component = [&](int id) {
      return timed([=](int k, int i) { return val(id, i + 20 * k); });
    };
    const std::vector<std::string> PHASE_RATES = {"WATER(STB/D)", "OIL(STB/D)", "GAS(SCF/D)"};
    std::map<std::string, Expected> expected = {
        {"records",
         {{"NUMBER", "TIME(DAYS)", "DT(DAYS)", "TIME(PV)", "DT(PV)"},
          [](int k, int col) { return col == 0 ? double(k) : val(400, col + 4 * k); },
          4}},
        {"component_injection", {TIMES + C, per_component(401), 4}},
        {"component_production", {TIMES + C, per_component(402), 4}},
        {"component_recovery", {TIMES + C, per_component(403), 4}},
        {"water",
         {TIMES + std::vector<std::string>{"CUM. INJ.", "CUM. PROD."},
          timed([](int k, int j) { return val(403 + j, k); }), 4}},
        // The report prints the field rates and totals with their signs turned.
        {"field_rates", {TIMES + PHASE_RATES, timed([](int k, int p) { return -val(406, p + 3 * k); }), 4}},
        {"field_cumulative",
         {TIMES + std::vector<std::string>{"WATER(STB)", "OIL(STB)", "GAS(SCF)"},
          timed([](int k, int p) { return -val(407, p + 3 * k); }), 4}},
        {"recovery",
         {TIMES + std::vector<std::string>{"RECOVERY", "GOR", "WOR", "PRESSURE", "ADJUSTED RECOVERY"},
          Cell([=](int k, int col) {
            static const int ID[7] = {0, 0, 408, 410, 411, 412, 409};
            return col == 0 ? T(k) : col == 1 ? V(k) : val(ID[col], k);
          }),
          6}},
        {"effluent", {TIMES + C, timed([](int k, int i) { return val(413, i + 20 * k); }), 4}},
        {"average_pressure",
         {TIMES + std::vector<std::string>{"PRESSURE"}, timed([](int k, int) { return val(412, k); }), 4}},
        {"component_injection_rates",
         {TIMES + C, timed([](int k, int i) { return val(414, i + 20 * k); }), 4}},
    };
    for (int j = 1; j <= c.nw; ++j) {
      if (c.iwtype[j - 1] < 0)
        expected["well" + std::to_string(j) + "_rates"] = {
            TIMES + PHASE_RATES, timed([j](int k, int p) { return val(421, p + 3 * k + 10 * j); }), 4};
      const int first = c.idir[j - 1] == 4 ? 1 : c.lzf[j - 1];
      const int last = c.idir[j - 1] == 4 ? c.nwcompl[j - 1] : c.lzl[j - 1];
      std::vector<std::string> blocks;
      for (int l = first; l <= last; ++l) blocks.push_back("WELL BLOCK " + std::to_string(l));
      expected["well" + std::to_string(j) + "_pressures"] = {
          TIMES + blocks,
          timed([j, first](int k, int n) { return val(420, first + n - 1 + 30 * k + 100 * j); }), 6};
    }
    if (c.iflagt == 1) {
      // The fixture's tracers TRACE1 and TRACE2: amounts in LBM and DPM, concentrations in PPM and DPM/L.
      const std::vector<std::string> amounts = {"TRACE1 (LBM)", "TRACE2 (DPM)"};
      const std::vector<std::string> conc = {"TRACE1 (PPM)", "TRACE2 (DPM/L)"};
      expected["tracer_injected"] = {TIMES + amounts,
                                     timed([](int k, int t) { return val(415, t + 20 * k); }), 4};
      expected["tracer_produced"] = {TIMES + amounts,
                                     timed([](int k, int t) { return val(416, t + 20 * k); }), 4};
      for (int j = 1; j <= c.nw; ++j)
        for (int p = 1; p <= 3 && c.iwtype[j - 1] < 0; ++p)
          expected["well" + std::to_string(j) + "_tracer_phase" + std::to_string(p)] = {
              TIMES + conc, timed([j, p](int k, int t) { return val(416 + p, j + 2 * t + 10 * k); }), 4};
    }
    std::vector<std::string> names;
    for (const auto& [name, e] : expected) names.push_back(name);
    ASSERT_EQ(keys(csv), names);
    for (const auto& [name, e] : expected) {
      SCOPED_TRACE(name);
      const Csv& got = csv.at(name);
      EXPECT_EQ(got.header, e.header);
      ASSERT_EQ(int(got.rows.size()), c.nhist);
      // The report rounds to `digits` significant digits: half a unit of the last one, at most
      // 0.5 * 10^(1 - digits) of the value (mantissas from 0.1 on).
      // The time columns have 4 everywhere.
      for (int k = 1; k <= c.nhist; ++k) {
        ASSERT_EQ(got.rows[k - 1].size(), e.header.size()) << "record " << k;
        for (std::size_t col = 0; col < e.header.size(); ++col) {
          const int digits = col < 2 && name != "records" ? 4 : e.digits;
          const double rel = 0.5 * std::pow(10.0, 1 - digits) * (1 + 1e-9);
          const double v = e.cell(k, int(col));
          EXPECT_NEAR(got.rows[k - 1][col], v, rel * std::fabs(v)) << "record " << k << ", " << e.header[col];
        }
      }
    }
  }
}

// A report that is not whole or not in its layout is refused: exit status 1, the file and line of the
// fault named, and no CSV file written.
TEST_F(HisToCsvFixture, DamagedReportsAreRefused) {
  const fs::path his = write_report(test::HISTORY_12_COMPONENTS);
  const std::vector<std::string> lines = test::read_lines(his);
  // The line numbers (from 1) of the first line holding `text`.
  const auto line_of = [&](const std::string& text) {
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (lines[k].find(text) != std::string::npos) return int(k) + 1;
    ADD_FAILURE() << "no line holds " << text;
    return 0;
  };
  const int water_row = line_of(" WATER DATA (STB)") + 2;
  const int pressure_title = line_of(" AVERAGE RESERVOIR PRESSURE");
  const int completion_numbers = line_of("       (DAYS)        (PV)         1             2");
  using Damage = std::function<void(std::vector<std::string>&)>;
  struct Case {
    const char* what;
    Damage damage;
    int line;             // the line the message names
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {"a value that is no number", [&](auto& l) { l[water_row - 1][6] = 'x'; }, water_row,
       "is not a number"},
      {"a row cut short", [&](auto& l) { l[water_row - 1].resize(30); }, water_row, "a value is missing"},
      {"a value too many", [&](auto& l) { l[water_row - 1] += "  0.1000E+01"; }, water_row,
       "unexpected text"},
      {"a row lost", [&](auto& l) { l.erase(l.begin() + water_row); }, water_row + 1, "the line ends"},
      {"the file cut inside a table", [&](auto& l) { l.resize(std::size_t(completion_numbers) + 1); },
       completion_numbers + 2, "the file ends"},
      {"a table title the report does not have",
       [&](auto& l) { l[pressure_title - 1] = " AVERAGE PRESSURE:"; }, pressure_title, "unknown table title"},
      {"completion numbers out of their columns", [&](auto& l) { l[completion_numbers - 1].insert(33, " "); },
       completion_numbers, "completion numbers"},
      {"an empty file", [](auto& l) { l.clear(); }, 1, "the file is empty"},
      {"a file that is not a history report",
       [](auto& l) {
         l = {" TIME   DT", " 1.0  1.0"};
       },
       1, "not a history report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> damaged = lines;
    c.damage(damaged);
    std::string text;
    for (const std::string& l : damaged) text += l + "\n";
    const fs::path bad = dir / "BAD.HIS";
    test::write_file(bad, text);
    const fs::path out = dir / "csv";
    fs::remove_all(out);
    const test::RunResult r = his_to_csv(bad, out);
    EXPECT_EQ(r.exit_code, 1) << r.console;
    EXPECT_NE(r.console.find("BAD.HIS, line " + std::to_string(c.line) + ":"), std::string::npos)
        << r.console;
    EXPECT_NE(r.console.find(c.message), std::string::npos) << r.console;
    EXPECT_FALSE(fs::exists(out));
  }
  const test::RunResult missing = his_to_csv(dir / "NONE.HIS", dir / "csv");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.console.find("cannot read"), std::string::npos) << missing.console;
}

}  // namespace
}  // namespace mrx
