// The WAG deck (tests/decks/spe5_wag): a three-phase flood whose injected gas is nearly miscible with
// the oil, so that blocks near the producer hold near-critical hydrocarbon year after year. On the
// deck's Corey-type curves such a block that changes its phase count at one pressure changes its
// mobility many times over, and the producer's rate alternates at any step size; the step control does
// not chase those jumps: the whole run takes a few thousand steps, none in a stretch at DTMIN, and the
// producer's totals over the near-critical gas year at steps of a day agree with those of small steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "phase/phase.hpp"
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

TEST(WagDeck, RunsInAFewThousandStepsWithNoStretchAtTheSmallestStep) {
  test::TempDir dir;
  test::prepare_deck("spe5_wag", dir.path, {{HISTORY_EVERY_STEP, "    1  100000  0\n"}});
  const test::RunResult r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  const auto rows = test::read_history_table(dir.path / "TEST.HIS", PRODUCER_RATES);
  ASSERT_GT(rows.size(), 20u);
  // Steps, one history record each: at least the 7300 days over the deck's DTMAX of 10 days, and fewer
  // than 7300, the steps of the same deck held to a tenth of its DTMAX (a day): a step control that
  // chased the jumps of near-critical splits would take more (the first run without the blend of
  // near-critical curves took 92,800).
  EXPECT_GE(rows.size(), 730u);
  EXPECT_LT(rows.size(), 7300u);
  // Every year has its records; no stretch of steps at DTMIN (0.001 day) longer than changes that keep
  // their direction can hold (the console's step lines, "time step", give each step's length). After
  // each step of a stretch some limit asks for DTMIN again: a change in that step of DPLIM (10 %) of a
  // block pressure or DSLIM (0.05) of a saturation, or an amount running out at half of it in a step
  // (DMFACT 0.5). One way, these run out: a block pressure held between the producer's 1000 psia and
  // the injector's 10,000 psia moves by 10 % at most ln(10) / ln(1.1) = 24 times, a saturation by 0.05 at
  // most 20 times, an amount halves from the block's moles to the millionth that still counts at most
  // log2(1e6) = 20 times. A longer stretch than 24 + 20 + 20 = 64 steps is a change that comes back at
  // every step, such as a near-critical split flipping.
  std::map<int, int> records;
  for (const auto& row : rows) ++records[int((row[0] - 1e-9) / 365.0) + 1];
  int at_dtmin_in_a_row = 0, longest = 0, steps = 0;
  std::istringstream console(r.console);
  for (std::string line; std::getline(console, line);) {
    std::istringstream in(line);
    double time = 0.0, step = 0.0;
    std::string rest;
    if (!(in >> time >> step) || (in >> rest) || line.find('.') == std::string::npos) continue;
    ++steps;
    at_dtmin_in_a_row = step < 0.0011 ? at_dtmin_in_a_row + 1 : 0;
    longest = std::max(longest, at_dtmin_in_a_row);
  }
  EXPECT_GT(steps, 20);
  EXPECT_EQ(records.size(), 20u);
  EXPECT_LE(longest, 64);
}

TEST(WagDeck, ParachorsEnterNoResultOfADeckWithoutTensionOptions) {
  // The deck uses no capillary pressure, no capillary- or trapping-number model and no surfactant or
  // foam: its parachors, given for tensions only, must leave every result as it is, through the
  // near-critical years of the producer region (years 1 to 10).
  const test::Edits no_parachors = {{"   667.8    343.0    1.599    16.04    0.0130    77.0    0.0\n",
                                     "   667.8    343.0    1.599    16.04    0.0130     0.0    0.0\n"},
                                    {"   616.3    665.7    3.211    44.10    0.1524   150.3    0.0\n",
                                     "   616.3    665.7    3.211    44.10    0.1524     0.0    0.0\n"},
                                    {"   436.9    913.4    5.923    86.18    0.3007   271.0    0.0\n",
                                     "   436.9    913.4    5.923    86.18    0.3007     0.0    0.0\n"},
                                    {"   304.0   1111.8   10.087   142.29    0.4885   431.5    0.0\n",
                                     "   304.0   1111.8   10.087   142.29    0.4885     0.0    0.0\n"},
                                    {"   200.0   1270.0   16.696   206.00    0.6500   631.0    0.0\n",
                                     "   200.0   1270.0   16.696   206.00    0.6500     0.0    0.0\n"},
                                    {"   162.0   1380.0   21.484   282.00    0.8500   831.0    0.0\n",
                                     "   162.0   1380.0   21.484   282.00    0.8500     0.0    0.0\n"}};
  test::TempDir dir;
  std::vector<std::string> history;
  for (const bool parachors : {true, false}) {
    SCOPED_TRACE(parachors ? "the deck's parachors" : "parachors 0");
    const fs::path run = dir.path / (parachors ? "deck" : "zero");
    fs::create_directories(run);
    test::copy_deck("spe5_wag", run);
    const std::string deck = cut_after(test::read_file(run / "INPUT.DAT"), "CC   YEAR 11: TM(D)");
    test::write_file(run / "INPUT.DAT", parachors ? deck : test::edited(deck, no_parachors));
    const test::RunResult r = test::run_mrx(run);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    history.push_back(test::read_file(run / "TEST.HIS"));
  }
  EXPECT_GT(history[0].size(), 1000u);
  EXPECT_EQ(history[0], history[1]);
}

struct WagStates : test::DeckTest {};

TEST_F(WagStates, BlocksOfTheNearCriticalYearsTakeTheSamePhasesFromEitherPreviousState) {
  // The deck run in this process to the end of year 9 (water, after the first near-critical gas
  // years) and to days 3400 and 3500 of year 10 (gas): every block's pressure and composition then flashed
  // again from its own state (two hydrocarbon phases in the blocks that hold them) and from one
  // hydrocarbon phase. Both give the same phase count, and the same split where there are two.
  test::copy_deck("spe5_wag", dir.path);
  const std::string deck = test::read_file(dir.path / "INPUT.DAT");
  const std::string year10 = "  3650.0    1.0    1    0.0    0.0\n";
  const std::string ends[] = {cut_after(deck, YEAR_10),
                              test::edited(cut_after(deck, "CC   YEAR 11: TM(D)"),
                                           {{year10, "  3400.0    1.0    1    0.0    0.0\n"}}),
                              test::edited(cut_after(deck, "CC   YEAR 11: TM(D)"),
                                           {{year10, "  3500.0    1.0    1    0.0    0.0\n"}})};
  int two_phase_blocks = 0;
  for (const std::string& text : ends) {
    restart();
    test::write_file(dir.path / "INPUT.DAT", text);
    testing::internal::CaptureStdout();
    const int status = run_with_stop_handler([] { MAIN(); });
    flush_all_units();
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << console;
    auto& B = BLOCKSTATE;
    const int NB = GRID.NB, NC = COMPONENTS.NC;
    for (int n = 1; n <= NB; ++n) {
      SCOPED_TRACE("block " + std::to_string(n) + " at day " + std::to_string(RUNCONTROL.TIME));
      B.IFLASH(n) = 1;
      EOSOPTS.IBFL = n;
      // From its own state.
      FLASH(0);
      const int from_own = B.NPHBLK(n);
      // The two hydrocarbon phases, the one richer in methane first (which slot holds which follows the
      // phase identification, not the split), as (amount, composition).
      const auto phases = [&] {
        const int rich = B.XPH(n, 3, 1) > B.XPH(n, 2, 1) ? 3 : 2;
        std::vector<double> v{B.PHMFR(n, rich), B.PHMFR(n, 5 - rich)};
        for (int j : {rich, 5 - rich})
          for (int i = 1; i <= NC; ++i) v.push_back(B.XPH(n, j, i));
        return v;
      };
      const std::vector<double> own = phases();
      // From one hydrocarbon phase.
      B.NPHBLK(n) = 2;
      FLASH(0);
      ASSERT_EQ(B.NPHBLK(n), from_own);
      if (from_own != 3) continue;
      ++two_phase_blocks;
      const std::vector<double> fresh = phases();
      // The compositions to 1e-6; the amounts follow from them by the lever rule, beta = (z_i - x_Bi) /
      // (x_Ai - x_Bi), which moves by about 1e-6 / |x_Ai - x_Bi| at its best-conditioned component: near
      // the critical point, where the two phases' compositions draw together, by more than 1e-6.
      double apart = 0.0;
      for (int i = 0; i < NC; ++i) apart = std::max(apart, std::fabs(own[2 + i] - own[2 + NC + i]));
      for (std::size_t k = 0; k < own.size(); ++k)
        EXPECT_NEAR(fresh[k], own[k], k < 2 && apart > 0.0 ? 1e-6 / apart : 1e-6) << k;
    }
  }
  EXPECT_GE(two_phase_blocks, 2);
}

/// The field's cumulative oleic production [STB] and gas production [SCF] at each print time of TEST.TAB.
std::vector<std::pair<double, double>> cumulative_production(const fs::path& tab) {
  std::vector<std::pair<double, double>> c;
  for (const std::string& line : test::read_lines(tab)) {
    if (line.rfind(" CUMULATIVE OLEIC PHASE    PRODUCTION(STB):", 0) == 0)
      c.push_back({std::stod(line.substr(43)), 0.0});
    if (line.rfind(" CUMULATIVE GAS PHASE      PRODUCTION(SCF):", 0) == 0 && !c.empty())
      c.back().second = std::stod(line.substr(43));
  }
  return c;
}

TEST(WagDeck, ProducerTotalsOfTheNearCriticalGasYearConvergeAsTheStepFalls) {
  // Years 1 to 9 stored; year 10, gas injection, from the store at DTMAX 1 day and at DTMAX 0.25 and
  // 0.125 day, with print times 1 day into the year and at its end: the producer block and its
  // neighbours hold near-critical hydrocarbon whose split answers the pressure strongly, and some of
  // them change their phase count. The two runs at small steps are independent runs of the same model:
  // with the producer's well term answering the block pressure they agree to a fraction of a per cent
  // (the well term that took the start-of-step mobility alone rang at any step, and left them 2 % apart
  // in oil and 4 % in gas). At steps of a day the blocks' flips between one and two hydrocarbon phases
  // are the model's answer at that step: they move the year's totals by some per cent (4.8 % in oil and
  // 9.7 % in gas; 2.7 and 1.8 % on average over years 8 to 12 of a whole run at a day against 0.1 day),
  // within 12 % of the small steps.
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
       "   2\nCC\nCC   TPR MPRP MPRSAT MPRIND MPROMFR MPRPMFR MPRPRO MPRATES\nCC\n"
       "  3286.0  1  0  0  0  0  0  1\n  3650.0  1  0  0  0  0  0  1\n"}};
  const std::string year10 = cut_after(deck, "CC   YEAR 11: TM(D)");
  std::vector<std::pair<double, double>> produced;  // oil, gas between the print times
  for (const std::string dtmax : {"    1.0", "   0.25", "  0.125"}) {
    SCOPED_TRACE("DTMAX" + dtmax);
    const fs::path run = dir.path / ("dtmax" + dtmax.substr(2));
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
    const auto c = cumulative_production(run / "TEST.TAB");
    ASSERT_EQ(c.size(), 2u);
    produced.push_back({c[1].first - c[0].first, c[1].second - c[0].second});
  }
  ASSERT_GT(produced[2].first, 1e4);
  ASSERT_GT(produced[2].second, 1e8);
  const auto [oil, gas] = produced[2];
  EXPECT_NEAR(produced[1].first, oil, 0.005 * oil);
  EXPECT_NEAR(produced[1].second, gas, 0.005 * gas);
  EXPECT_NEAR(produced[0].first, oil, 0.12 * oil);
  EXPECT_NEAR(produced[0].second, gas, 0.12 * gas);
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
