// The WAG deck (tests/decks/spe5_wag): a three-phase flood whose injected gas is nearly miscible with
// the oil, so that blocks near the producer hold near-critical hydrocarbon year after year. Its
// blocks must neither change their phase count from step to step at a state that barely moves nor ring
// in the odd-even mode of the explicit update: the whole run takes a few thousand steps, not tens of
// thousands, with a producer oil rate that reverses its slope in few of its records, and in the gas
// year after the first water cycles the producer's rates at the deck's own steps are those of steps a
// quarter as long.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

const std::string HISTORY_EVERY_STEP = "   10  100  0\n";
const std::string PRODUCER_RATES = " SURFACE RATES FOR WELL NUMBER:   2";
const std::string NEW_RUN_NO_STORE =
    "CC   ISTART: 1 = NEW RUN; ISTORE: 0 = NO STORE FILE\nCC\n     1     0\n";
const std::string YEAR_10 = "CC   YEAR 10: TM(D)";
const std::string RECURRENT_END = "CC   END OF THE RECURRENT DATA";

/// The deck with its recurrent data ended before the segment headed `next_segment` (years 1 to 9
/// before YEAR_10): the end record follows the segment before it.
std::string cut_after(const std::string& deck, const std::string& next_segment) {
  const auto from = deck.find(next_segment), to = deck.find(RECURRENT_END);
  if (from == std::string::npos || to == std::string::npos) throw std::runtime_error("segment not found");
  return deck.substr(0, from) + deck.substr(to);
}

TEST(WagDeck, RunsInAFewThousandStepsWithAProducerRateThatSeldomReversesItsSlope) {
  test::TempDir dir;
  test::prepare_deck("spe5_wag", dir.path, {{HISTORY_EVERY_STEP, "    1  100000  0\n"}});
  const test::RunResult r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  const auto rows = test::read_history_table(dir.path / "TEST.HIS", PRODUCER_RATES);
  ASSERT_GT(rows.size(), 20u);
  EXPECT_LE(rows.size(), 2500u);  // steps: one history record each
  // Per year of 365 days: the records and the reversals of the oil rate's slope (the previous
  // nonzero change and this one of opposite signs).
  std::map<int, int> records, reversals;
  double last_change = 0.0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int year = int((rows[k][0] - 1e-9) / 365.0) + 1;
    ++records[year];
    if (k == 0) continue;
    const double change = std::abs(rows[k][3]) - std::abs(rows[k - 1][3]);
    if (change == 0.0) continue;
    if (last_change != 0.0 && (change > 0.0) != (last_change > 0.0)) ++reversals[year];
    last_change = change;
  }
  EXPECT_EQ(records.size(), 20u);
  for (const auto& [year, n] : records) {
    SCOPED_TRACE("year " + std::to_string(year));
    EXPECT_LE(reversals[year], 0.15 * n);
  }
}

/// The producer's oil rate at each print time of TEST.TAB [STB/d].
std::vector<double> producer_oil_at_print_times(const fs::path& tab) {
  std::vector<double> q;
  for (const std::string& line : test::read_lines(tab))
    if (line.rfind(" OLEIC PHASE   RATE(STB/DAY):", 0) == 0) q.push_back(std::stod(line.substr(29)));
  return q;
}

TEST(WagDeck, ProducerRatesOfTheNearCriticalGasYearFollowThoseOfAQuarterOfTheStep) {
  // Years 1 to 9 stored; year 10, gas injection, from the store to day 3345, at the deck's steps and
  // at steps of at most 0.125 day (a quarter of the deck's mean step in those days), with print times
  // at 3325, 3335 and 3345 days, where the producer block holds two near-critical hydrocarbon phases
  // beside mobile water and its oil sits near the zero of its Stone II curve.
  test::TempDir dir;
  const fs::path stored = dir.path / "stored";
  fs::create_directories(stored);
  test::copy_deck("spe5_wag", stored);
  const std::string deck = test::read_file(stored / "INPUT.DAT");
  test::write_file(stored / "INPUT.DAT",
                   test::edited(cut_after(deck, YEAR_10),
                                {{NEW_RUN_NO_STORE,
                                  "CC   ISTART: 1 = NEW RUN; ISTORE: 0 = NO STORE FILE\nCC\n     1     1\n"},
                                 {HISTORY_EVERY_STEP, "   10  100000  0\n"}}));
  const test::RunResult first = test::run_mrx(stored);
  ASSERT_EQ(first.exit_code, 0) << first.console;

  const test::Edits restart = {
      {NEW_RUN_NO_STORE, "CC   ISTART: 1 = NEW RUN; ISTORE: 0 = NO STORE FILE\nCC\n     2     0\n"},
      {"   4\nCC\nCC   TPR MPRP MPRSAT MPRIND MPROMFR MPRPMFR MPRPRO MPRATES\nCC\n"
       "  1825.0  1  1  0  1  0  0  1\n  3650.0  1  1  0  1  0  0  1\n  5475.0  1  1  0  1  0  0  1\n"
       "  7300.0  1  1  1  1  1  1  1\n",
       "   3\nCC\nCC   TPR MPRP MPRSAT MPRIND MPROMFR MPRPMFR MPRPRO MPRATES\nCC\n"
       "  3325.0  1  0  0  0  0  0  1\n  3335.0  1  0  0  0  0  0  1\n  3345.0  1  0  0  0  0  0  1\n"},
      {"  3650.0    1.0    1    0.0    0.0\n", "  3345.0    1.0    1    0.0    0.0\n"}};
  const std::string year10 = cut_after(deck, "CC   YEAR 11: TM(D)");
  std::vector<std::vector<double>> rates;
  for (const std::string dtmax : {"   10.0", "   0.125"}) {
    SCOPED_TRACE("DTMAX" + dtmax);
    const fs::path run = dir.path / ("dtmax" + dtmax.substr(3));
    fs::create_directories(run);
    std::string text = test::edited(year10, restart);
    // The year-10 segment's step limits.
    const auto seg = text.find(YEAR_10);
    const std::string limits = "   10.0   0.001   0.05   0.10   0.01   0.50\n";
    const auto at = text.find(limits, seg);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, limits.size(), dtmax + "   0.001   0.05   0.10   0.01   0.50\n");
    test::write_file(run / "INPUT.DAT", text);
    fs::copy_file(stored / "TEST.STO", run / "TEST.RES");
    const test::RunResult r = test::run_mrx(run);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    rates.push_back(producer_oil_at_print_times(run / "TEST.TAB"));
    ASSERT_EQ(rates.back().size(), 3u);
  }
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE("print time " + std::to_string(t + 1));
    EXPECT_GT(rates[1][t], 50.0);
    EXPECT_NEAR(rates[0][t], rates[1][t], 0.05 * rates[1][t]);
  }
}

}  // namespace
}  // namespace mrx

namespace mrx {
namespace {

// The echo of the deck as bundled, run to day 4 (its first two segments cut to two days each): every
// value it read prints, the gas-rate cap of 1E+06 MSCF/D of both type-4 records in the E form of its
// F9.3 field (0.100E+07), which held nine asterisks before; the banner is the only line with an
// asterisk.
TEST(WagDeck, EchoShowsEveryValueItReadWithoutAsterisks) {
  test::TempDir dir;
  test::copy_deck("spe5_wag", dir.path);
  const std::string deck = test::read_file(dir.path / "INPUT.DAT");
  test::write_file(dir.path / "INPUT.DAT",
                   test::edited(cut_after(deck, "CC   YEAR 3: TM(D)"),
                                {{"  365.0    1.0    2    0.0    0.0", "  2.0    1.0    2    0.0    0.0"},
                                 {"  730.0    1.0    1    0.0    0.0", "  4.0    1.0    1    0.0    0.0"}}));
  const test::RunResult r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  const auto lines = test::read_lines(dir.path / "TEST.ECH");
  ASSERT_GT(lines.size(), 5u);
  // The banner: five lines framed by asterisks.
  for (std::size_t n = 0; n < 5; ++n) EXPECT_EQ(lines[n].rfind(" **", 0), 0u) << lines[n];
  for (std::size_t n = 5; n < lines.size(); ++n)
    EXPECT_EQ(lines[n].find('*'), std::string::npos) << "line " << n + 1 << ": " << lines[n];
  const std::string HEADING =
      "   WELL NO.  INJECTOR WATER RATE(STB/D) GAS RATE(MSCF/D)     NCOMP   ISWITCH      PBHC(PSI)      "
      "RATESC";
  std::vector<std::string> records;
  for (std::size_t n = 0; n + 1 < lines.size(); ++n)
    if (lines[n] == HEADING) records.push_back(lines[n + 1]);
  EXPECT_EQ(records, std::vector<std::string>({"          1         4  0.450E+05           0.000             "
                                               "    0         1 10000.000       0.100E+07",
                                               "          1         4  0.000E+00       12000.000             "
                                               "    3         1 10000.000       0.100E+07"}));
}

}  // namespace
}  // namespace mrx
