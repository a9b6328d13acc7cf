// The Larsen-Skauge gas in a whole run: water alternating with gas in 50-day cycles on a line of 30
// blocks (tests/decks/ls_gas_wag: Stone II, digits 3 1 3), the gas of blocks 3, 8 and 15 monitored in
// "TEST.RPM". The gas of those blocks rises, falls and rises again; each turn shows in the monitor rows
// of its step, with the gas path flag that the turn set, in models 2 and 3 alike. With the Carlson gas
// the flag and the label do not move. With every block's gas monitored, from a start with mobile gas
// and from one without gas, every row follows the gas law (computed here from the rows), each block
// starts on its primary drainage curve, and at every turn the gas relative permeability moves with
// the gas.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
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

/// The note of a store of layout 3 with the lines of the values it reads: the Larsen-Skauge path memory
/// (`gas`, `water`) and the curve of the blocks whose gas has not risen from a turn (`curve`).
std::string layout3_note(const std::string& gas, const std::string& water, const std::string& curve) {
  return " ***** NOTE *****\n"
         " THE RESTART FILE TEST.RES IS A STORE OF LAYOUT 3; THIS PROGRAM WRITES LAYOUT 6. IT IS READ IN ITS "
         "OWN MEANING:\n"
         "   SATTURN(I,3), THE TURNING GAS SATURATION OF THE LARSEN-SKAUGE GAS, " +
         gas + "\n   SATTURN(I,1), THE WATER SATURATION OF THE LAST LARSEN-SKAUGE WATER EVALUATION, " +
         water + "\n   LSFACT(I), KRGREV(I), KRGSTART(I) WHERE THE GAS HAS NOT RISEN FROM A TURN" + curve +
         "\n";
}
const std::string CURVE_MAPPED =
    ": 1, 0, 0, THE PRIMARY DRAINAGE CURVE, FOR THE CURVE OF THE START REDUCED BY THE INITIAL WATER";
const std::string CURVE_HELD = ", AS STORED: THE STORE HOLDS 1, 0, 0, THE PRIMARY DRAINAGE CURVE";

// A store of layout 3 written before the Larsen-Skauge path memory moved and before the one gas law
// (tests/decks/ls_gas_wag/layout3: at 125 days, the second gas slug displacing the water of the first
// water slug, whose path has turned to falling in blocks 1 and 2; the gas of no block has turned yet)
// restarts with a note naming its layout and the values it maps: the turning gas of its SGTURN into the
// gas column of SATTURN, the last water of its SWTURN into the water column, and in every block, its gas
// never risen from a turn, the primary drainage curve (LSFACT 1, KRGREV = KRGSTART = 0) for the curve of
// the start that the older program reduced by the initial water (LSFACT (S1C/Sw)^HYSTA3 = (0.15/0.25)^1
// = 0.6; KRGREV 0 in model 2). The restart equals, to the bit, the restart from the same store put into
// today's layout by those edits by hand, and departs from the one that takes the store's empty columns as
// today's (its falling water turns back at once, from a last water of 0) and from the one that keeps the
// start's curve (its gas kr 0.6 of the primary curve's). A store of layout 3 that the
// program wrote after the move, its columns filled, is read as it stands and restarts as the same store
// of today's layout.
TEST(LsGasWag, StoreOfLayout3RestartsInItsOwnMeaning) {
  namespace fs = std::filesystem;
  const std::vector<std::string> fixture =
      test::read_lines(fs::path(MRX_SOURCE_DIR) / "tests" / "decks" / "ls_gas_wag" / "layout3" / "TEST.RES");
  // The hysteresis section of 30 blocks: each real run 8 lines (four values a line), each integer run 3;
  // SATTURN by phase, IHYSTDIR, CLAND, then SFREE, SGTURN, SWTURN, SGTRAP, SGTRAP0, CLANDSCAN, LSFACT,
  // KRGREV and KRGSTART.
  const auto label = std::find(fixture.begin(), fixture.end(), " HYSTERESIS PATH STATE");
  const auto layout = std::find(fixture.begin(), fixture.end(), " STORE LAYOUT");
  ASSERT_NE(label, fixture.end());
  ASSERT_NE(layout, fixture.end());
  ASSERT_EQ(*(layout + 1), "     3");
  const std::size_t h = std::size_t(label - fixture.begin()) + 1, satturn1 = h, satturn3 = h + 16;
  const std::size_t gas_direction = h + 3 * 8 + 2 * 3;
  const std::size_t sgturn = h + 3 * 8 + 3 * 3 + 3 * 8 + 8, swturn = sgturn + 8, sgtrap = swturn + 8;
  const std::size_t lsfact = sgtrap + 3 * 8, krgrev = lsfact + 8;
  const std::size_t layout_line = std::size_t(layout - fixture.begin()) + 1;
  const auto all_of = [&](std::size_t from, std::size_t lines, const std::string& value) {
    for (std::size_t l = from; l < from + lines; ++l)
      for (const std::string& w : test::words_of(fixture[l]))
        if (w != value) return false;
    return true;
  };
  const std::string ZERO = "0.00000000000000E+00";
  ASSERT_TRUE(all_of(satturn1, 8, ZERO) && all_of(satturn3, 8, ZERO))
      << "the columns the older program never wrote";
  ASSERT_FALSE(all_of(sgturn, 8, ZERO)) << "gas in the blocks near the injector";
  ASSERT_TRUE(all_of(gas_direction, 3, "-1") && all_of(sgtrap, 16, ZERO)) << "no gas has turned";
  ASSERT_TRUE(all_of(lsfact, 8, "0.60000000000000E+00") && all_of(krgrev, 16, ZERO)) << "the start's curve";

  std::vector<std::string> moved = fixture, renumbered = fixture;
  for (std::size_t l = 0; l < 8; ++l) {
    moved[satturn3 + l] = fixture[sgturn + l];
    moved[satturn1 + l] = fixture[swturn + l];
  }
  std::vector<std::string> start_curve = moved;  // the path memory moved, the start's curve kept
  for (std::size_t l = 0; l < 8; ++l) {
    for (std::size_t at = moved[lsfact + l].find("0.6"); at != std::string::npos;
         at = moved[lsfact + l].find("0.6", at))
      moved[lsfact + l].replace(at, 20, "0.10000000000000E+01");
  }
  moved[layout_line] = start_curve[layout_line] = "     6";
  renumbered[layout_line] = "     4";

  test::TempDir read3, by_hand, as_today, reduced;
  const std::string note = restart_from(read3.path, text_of(fixture));
  const std::string mapped = layout3_note("FROM ITS SGTURN(I)", "FROM ITS SWTURN(I)", CURVE_MAPPED);
  EXPECT_NE(note.find(mapped), std::string::npos) << note;
  EXPECT_NE(test::read_file(read3 / "TEST.MES").find(mapped), std::string::npos);
  const std::string quiet = restart_from(by_hand.path, text_of(moved));
  EXPECT_EQ(quiet.find("***** NOTE *****"), std::string::npos) << quiet;
  restart_from(as_today.path, text_of(renumbered));
  restart_from(reduced.path, text_of(start_curve));
  for (const char* file : {"TEST.HIS", "TEST.STO", "TEST.RPM"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(test::read_file(read3 / file) == test::read_file(by_hand / file));
    EXPECT_FALSE(test::read_file(read3 / file) == test::read_file(reduced / file));
  }
  EXPECT_FALSE(test::read_file(read3 / "TEST.STO") == test::read_file(as_today / "TEST.STO"));

  // A store of today's program at 125 days, and the same store numbered 3.
  test::TempDir stored, read_today, read3_after_move;
  prepare_store_run(stored.path, "1", true);
  const auto r = test::run_mrx(stored.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  std::vector<std::string> today = test::read_lines(stored / "TEST.STO");
  const auto today_layout = std::find(today.begin(), today.end(), " STORE LAYOUT");
  ASSERT_NE(today_layout, today.end());
  ASSERT_EQ(*(today_layout + 1), "     6");
  restart_from(read_today.path, text_of(today));
  *(today_layout + 1) = "     3";
  const std::string as_stored = restart_from(read3_after_move.path, text_of(today));
  const std::string held = "AS STORED: THE STORE HOLDS IT THERE";
  EXPECT_NE(as_stored.find(layout3_note(held, held, CURVE_HELD)), std::string::npos) << as_stored;
  for (const char* file : {"TEST.HIS", "TEST.STO", "TEST.RPM"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(test::read_file(read3_after_move / file) == test::read_file(read_today / file));
  }
}

// The law of the Larsen-Skauge gas, computed from the monitor rows of every block.

/// The start at an initial pressure below the oil's bubble point (1,200 psia: every block at Sw 0.25,
/// Sg 0.307737, the gas above its residual 0.05; 1,300 psia: Sg 0.268617).
test::Edits start_at(const std::string& pressure) {
  return {{"CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n",
           "CC   INITIAL PRESSURE (PSIA)\nCC\n   " + pressure + "\n"}};
}

/// The gas of every block monitored: 30 rows a call.
test::Edits every_block_monitored() {
  std::string rows;
  for (int b = 1; b <= 30; ++b) rows += "   " + std::to_string(b) + "  3\n";
  return {
      {"     61      10    10    10    2000    3       1000",
       "     61      10    10    10    2000    30      1000"},
      {"CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   3\n",
       "CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   30\n"},
      {"CC   IPRPERMG IPRPERMPH\nCC\n   3  3\n   8  3\n   15  3\n", "CC   IPRPERMG IPRPERMPH\nCC\n" + rows}};
}

// The deck's rock-fluid data: residuals S1RW 0.20, S2RW1 0.20, S2RW2 0.10, S3RW 0.05; the gas end
// point 0.9 and exponent 2; S1C 0.15, S2C 0.05; HYSTA3 1, SATTOLHYST 0.001; the gas Land constant of
// ILAND 0, 1/S3RW - 1/(1 - S1C - S2C).
constexpr double S1RW = 0.20, S2RW1 = 0.20, S2RW2 = 0.10, S3RW = 0.05, P3RW = 0.9, E3W = 2.0;
constexpr double S1C = 0.15, S2C = 0.05, TOL = 0.001;
constexpr double CLAND3 = 1.0 / S3RW - 1.0 / (1.0 - S1C - S2C);
/// Half a unit of the last digit of a printed saturation (F9.6) and of a printed kr (F13.8).
constexpr double SAT_PRINT = 5e-7, KR_PRINT = 5e-9;

/// A gas monitor row: time, block, phase state, saturations, relative permeability, path flag, label.
struct LawRow {
  double t;
  int block, code;
  double Sw, So, Sg, kr;
  std::string flag, label;
};

std::map<int, std::vector<LawRow>> law_rows(const std::filesystem::path& rpm) {
  std::map<int, std::vector<LawRow>> rows;
  for (const std::string& line : test::read_lines(rpm)) {
    const auto w = test::words_of(line);
    LawRow r{};
    if (w.size() < 9 || !test::number_of(w[0], r.t) || w[2] != "3") continue;
    r.block = std::stoi(w[1]);
    r.code = std::stoi(w[3]);
    r.Sw = std::stod(w[4]);
    r.So = std::stod(w[5]);
    r.Sg = std::stod(w[6]);
    r.kr = std::stod(w[7]);
    r.flag = w[8];
    r.label = w.size() > 9 ? w[9] : "";
    rows[r.block].push_back(r);
  }
  return rows;
}

/// The inputs of the law at a row that come from printed figures: the row's saturations, the highest
/// gas of the last rise, the gas trapped before it, and where the last rise began: the water at that
/// lowest gas, the relative permeability and the drainage value there.
enum LawInput { SW, SO, SG, SMAX, TRAP0, SW_RISE, K0, KD0, LAW_INPUTS };
using Inputs = std::array<double, LAW_INPUTS>;

/// The primary gas curve of model 2 or 3 at gas S in a block at the row's saturations: P3RW x^E3W, x =
/// (S - Sr3) / Dg within [0, 1]. The residuals are the deck's, never above the phase's saturation; Dg
/// is 1 - Sr1 - Sr3 in state 13, and in state 123 1 - Sr1 - Sr22 - Sr3 (model 2, the oil residual
/// against gas) or 1 - Sr1 - Sr2 - Sr3 (model 3, against water).
double primary_gas(int model, int code, const Inputs& in, double S) {
  const double Sr1 = std::min(in[SW], S1RW), Sr3 = std::min(in[SG], S3RW);
  double Dg = 1.0 - Sr1 - Sr3;
  if (code == 123) Dg -= std::min(in[SO], model == 2 ? S2RW2 : S2RW1);
  const double x = std::min(1.0, std::max(0.0, (S - Sr3) / Dg));
  return P3RW * std::pow(x, E3W);
}

/// The law at a row, as the guide states it. The curve in effect: before any rise from a turn kd
/// itself; after a rise that began at the gas Smin with kr k0, k0 + f (kd - kd(Smin)) down to kd(Smin)
/// and k0 kd / kd(Smin) below, f = S1C / Sw at Smin (1 at or below S1C). The rising gas reads it at
/// kd(Sg); the falling gas, after a fall from Smax that trapped St = max(Smax / (C Smax + 1), St0),
/// at kd(Se), Se = St0 + (X + sqrt((4/Cs + X) X)) / 2 of X = Sg - St, Cs = 1/(St - St0) - 1/(Smax -
/// St0) (Se = Sg without new trapping), and nothing at or below St.
double gas_law(int model, int code, bool rising, bool secondary, const Inputs& in) {
  const auto kd = [&](double S) { return primary_gas(model, code, in, S); };
  const auto in_effect = [&](double k) {
    if (!secondary) return k;
    const double f = in[SW_RISE] > S1C ? S1C / in[SW_RISE] : 1.0;
    return k >= in[KD0] ? in[K0] + f * (k - in[KD0]) : in[K0] * k / in[KD0];
  };
  if (rising) return in_effect(kd(in[SG]));
  const double St0 = in[TRAP0], Smax = in[SMAX];
  const double St = std::max(Smax / (CLAND3 * Smax + 1.0), St0), X = in[SG] - St;
  if (X <= 0.0) return 0.0;
  double Se = in[SG];
  if (St > St0) {
    const double Cs = 1.0 / (St - St0) - 1.0 / (Smax - St0);
    Se = std::min(St0 + 0.5 * (X + std::sqrt((4.0 / Cs + X) * X)), in[SG]);
  }
  return in_effect(kd(Se));
}

/// How far the law may lie from the run's value through the printed figures it starts from: half a
/// unit of their last digit in each input (kd(Smin) by its own spread), to first order, plus the
/// printing of kr itself.
double law_spread(int model, int code, bool rising, bool secondary, const Inputs& in, double kd0_spread) {
  double spread = KR_PRINT;
  for (int k = 0; k < LAW_INPUTS; ++k) {
    const double h = k == K0 ? KR_PRINT : k == KD0 ? kd0_spread : SAT_PRINT;
    Inputs up = in, down = in;
    up[k] += h;
    down[k] -= h;
    spread += 0.5 * std::abs(gas_law(model, code, rising, secondary, up) -
                             gas_law(model, code, rising, secondary, down));
  }
  return spread;
}

/// Counts of one run's checks.
struct LawCounts {
  int rows = 0, falls = 0, rises = 0, turns_checked = 0;
};

/// Walks every block's rows as the rule walks its path and checks each row where the rule ran (a
/// state with gas) against the law, to the printed precision: primary drainage from the first row,
/// the trapped gas and scanning curve after each fall, the secondary curve after each rise. At every
/// turn between two rows whose curve is the deck's own (no saturation below its residual, one phase
/// state), the relative permeability moves with the gas.
LawCounts check_gas_law(int model, const std::map<int, std::vector<LawRow>>& rows) {
  LawCounts n;
  for (const auto& [block, list] : rows) {
    SCOPED_TRACE("block " + std::to_string(block));
    bool rising = true, secondary = false;
    Inputs in{};
    double G = list.front().Sg, Sw_low = list.front().Sw, kd0_spread = 0.0, trap = 0.0;
    const LawRow* last = nullptr;  // the last row where the rule ran
    for (const LawRow& r : list) {
      if (r.code != 13 && r.code != 123) continue;  // no gas: the path does not move
      SCOPED_TRACE("time " + std::to_string(r.t));
      in[SW] = r.Sw;
      in[SO] = r.So;
      in[SG] = r.Sg;
      const double room = 1.0 - r.Sg - std::min(S1C, r.Sw) - std::min(S2C, r.So);
      if (room < 1e-6) {
        // No mobile room: the value of the last evaluation stands.
        if (last != nullptr) {
          EXPECT_EQ(r.kr, last->kr);
        }
        continue;
      }
      if (r.label == "XXI-TO-XXD!") {
        EXPECT_TRUE(rising);
        EXPECT_LT(r.Sg + TOL, G + 2.0 * SAT_PRINT);
        in[SMAX] = G;
        in[TRAP0] = trap;
        trap = std::max(G / (CLAND3 * G + 1.0), trap);
        rising = false;
      } else if (r.label == "XXD-TO-XXI!") {
        EXPECT_FALSE(rising);
        EXPECT_GT(r.Sg - TOL, G - 2.0 * SAT_PRINT);
        // The curve in effect from here: from the value reached, at the lowest gas G of the fall.
        in[SW_RISE] = Sw_low;
        in[K0] = last->kr;
        in[KD0] = primary_gas(model, r.code, in, G);
        kd0_spread = 0.0;
        for (int k : {SW, SO, SG}) {
          Inputs a = in, b = in;
          a[k] += SAT_PRINT;
          b[k] -= SAT_PRINT;
          kd0_spread += 0.5 * std::abs(primary_gas(model, r.code, a, G) - primary_gas(model, r.code, b, G));
        }
        kd0_spread += 0.5 * std::abs(primary_gas(model, r.code, in, G + SAT_PRINT) -
                                     primary_gas(model, r.code, in, G - SAT_PRINT));
        secondary = true;
        rising = true;
        G = r.Sg;
      } else {
        EXPECT_TRUE(r.label.empty()) << r.label;
        // No turn: the gas stays within the tolerance of its turning value.
        if (rising) {
          EXPECT_GE(r.Sg + TOL, G - 2.0 * SAT_PRINT);
        }
        if (!rising) {
          EXPECT_LE(r.Sg - TOL, G + 2.0 * SAT_PRINT);
        }
      }
      EXPECT_EQ(r.flag, rising ? "T" : "F");
      if (rising) {
        G = std::max(G, r.Sg);
      } else if (r.Sg < G) {
        G = r.Sg;
        Sw_low = r.Sw;
      }
      const double law = gas_law(model, r.code, rising, secondary, in);
      EXPECT_NEAR(r.kr, law, 2.0 * law_spread(model, r.code, rising, secondary, in, kd0_spread));
      ++n.rows;
      if (!rising) ++n.falls;
      if (rising && secondary) ++n.rises;
      // A turn between two rows on the deck's own curve: kr moves with the gas.
      const auto own_curve = [](const LawRow& x) {
        return x.Sw >= S1RW && x.So >= std::max(S2RW1, S2RW2) && x.Sg >= S3RW;
      };
      if (!r.label.empty() && last != nullptr && last->code == r.code && own_curve(*last) && own_curve(r)) {
        ++n.turns_checked;
        if (r.Sg < last->Sg) {
          EXPECT_LE(r.kr, last->kr);
        }
        if (r.Sg > last->Sg) {
          EXPECT_GE(r.kr, last->kr);
        }
      }
      last = &r;
    }
  }
  return n;
}

TEST(LsGasWag, EveryRowFollowsTheGasLawFromThePrimaryCurveOnAndKrMovesWithTheGasAtEveryTurn) {
  // The starts with mobile gas at 1,200 psia under models 2 and 3. Sg0 the initial gas as printed, kd0
  // the primary curve there.
  struct Case {
    const char* name;
    int model;
    const char* pressure;
    double Sg0;
  };
  const Case CASES[] = {
      {"model 2, mobile gas at the start", 2, "1200.0", 0.307737},
      {"model 3, mobile gas at the start", 3, "1200.0", 0.307737},
      {"model 2, no gas at the start", 2, nullptr, 0.0},
      {"model 3, no gas at the start", 3, nullptr, 0.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::Edits edits = every_block_monitored();
    if (c.pressure != nullptr) edits.push_back(start_at(c.pressure).front());
    if (c.model == 3) edits.push_back({MODEL_2, "     3     0     0     0     0     1\n"});
    test::TempDir dir;
    test::prepare_deck("ls_gas_wag", dir.path, edits);
    const auto r = test::run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const auto rows = law_rows(dir / "TEST.RPM");
    ASSERT_EQ(rows.size(), 30u);
    if (c.pressure != nullptr) {
      // Every block starts on the primary drainage curve at its initial gas: 0.9 ((Sg0 - 0.05) /
      // Dg)^2, Dg = 1 - 0.2 - 0.1 - 0.05 (model 2, the oil residual against gas) or 1 - 0.2 - 0.2 -
      // 0.05 (model 3, against water): 0.14150 at 1,200 psia in model 2.
      const double Dg = c.model == 2 ? 0.65 : 0.55;
      const double kd0 = 0.9 * std::pow((c.Sg0 - 0.05) / Dg, 2);
      for (const auto& [block, list] : rows) {
        SCOPED_TRACE("block " + std::to_string(block));
        const LawRow& first = list.front();
        ASSERT_EQ(first.t, 0.0);
        ASSERT_EQ(first.code, 123);
        EXPECT_EQ(first.Sg, c.Sg0);
        EXPECT_NEAR(first.kr, kd0, 2.0 * 0.9 * 2.0 * (c.Sg0 - 0.05) / (Dg * Dg) * SAT_PRINT + KR_PRINT);
      }
      if (c.model == 2) {
        EXPECT_NEAR(kd0, 0.1415, 5e-5);
      }
    } else {
      for (const auto& [block, list] : rows) EXPECT_EQ(list.front().code, 12) << "block " << block;
    }
    const LawCounts n = check_gas_law(c.model, rows);
    // The checks cover every kind of row and a good number of turns on the deck's own curve.
    EXPECT_GT(n.rows, 500);
    EXPECT_GT(n.falls, 200);
    EXPECT_GT(n.rises, 200);
    EXPECT_GE(n.turns_checked, 20);
  }
}
}  // namespace
}  // namespace mrx
