// Whole runs restarted from a store taken part-way through the run, each against the run that went on
// without a restart: the bundled example deck cut to 40 days of water and 40 days of gas injection,
// with each process of the table switched on. A restart equal to its continuous run stores the same
// state at the end (pressures, compositions, saturations, well controls and rates, the balance) and
// the same history records from the restart on; left without its carried section, each case departs.
// The cases run with a store written to all the digits of its reals equal their continuous runs to
// 1e-12: nothing the steps after a restart read is left out of the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/deck_check.hpp"
#include "geomech/poroe_fixture.hpp"
#include "runs/corner_point_deck.hpp"
#include "runs/foam_deck.hpp"
#include "runs/grid30_deck.hpp"
#include "runs/hysteresis_runs.hpp"
#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

const std::string SEGMENT1 = "  365.0    1.0    2    0.0    0.0";
const std::string SEGMENT2 = "  730.0    1.0    1    0.0    0.0";
const std::string END_RECORD = "    0.0    0.0    0    0.0    0.0";

/// A third segment, water again into the gas (the gas saturation then falls where it rose), to 120 days.
const std::string SEGMENT3_HEAD = "CC\nCC   SEGMENT 3\nCC\n";
const std::string SEGMENT3_TAIL =
    "    1.0    1    0.0    0.0\nCC\nCC\nCC\n   10.0   0.01   0.05   0.10   0.01   0.50\nCC\nCC\nCC\n"
    "    1    1\nCC\nCC\nCC\n  1440.0    1.0    0    1    5000.0\n";
const std::string RECURRENT_END = "CC\nCC   END OF THE RECURRENT DATA: TM = 0\n";

/// The end of a segment in a segment record.
std::string tm_text(double tm) {
  char t[64];
  std::snprintf(t, sizeof t, "%.17g", tm);
  return t;
}

/// Where a case takes its store: at the end of the water segment (40 days), or at a step part-way
/// through the gas segment (40 to 80 days) or through the third, water-after-gas, segment (80 to 120).
enum class StorePoint { WaterEnd, MidGas, MidThird };

/// The example deck storing its state (ISTORE 1), started as `istart`, its segments ending at 40, 80
/// and (with a third segment) 120 days, its splits converged to 1e-12 (see test_restart.cpp: the restart
/// starts from the state rounded to 15 digits, which a split converged to the deck's 1e-10 parts from by
/// more), with the case's edits. A run cut at the store point `cut_at` (0: not cut) ends there: at the
/// end record after the water segment, or at the end `cut_at` of the gas or third segment.
/// The deck a case builds on: the example's text and the mesh file it needs (none for the example).
struct BaseDeck {
  std::string text;
  std::string mesh;
};

BaseDeck example_base() {
  return {test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT"), ""};
}

/// The example on a 4 x 4 x 2 hexahedral mesh (grid type 30).
BaseDeck grid30_base() {
  return {test::grid30_deck(), test::grid30_mesh()};
}

/// The example on a corner-point lattice (grid type 50) of 5 x 5 x 3 cells of 50 ft columns dipping
/// 2.5 ft a column along x, the injector down the first column, the producer in the far corner.
BaseDeck corner_point_base() {
  const auto node = [](int I, int J, int K) {
    const double x = 50.0 * (I - 1), y = 50.0 * (J - 1);
    const double top = 5000.0 + 0.05 * x;
    return CpVec{x, y, top + 10.0 * (K - 1)};
  };
  return {test::example_on_corner_point_lattice(example_base().text), test::mesh_layout1(5, 5, 3, node)};
}

/// The example as a vertical cross-section (grid type 23, 10 x 1 x 3 blocks) whose width grows from
/// 20 ft at the injector to 110 ft at the producer (INUG = 1), each segment ending at its time (IESOCF 0).
BaseDeck variable_width_base() {
  std::string deck = test::edited(
      example_base().text, {{"CC\n    31     0\n", "CC\n    23     1\n"},
                            {"CC\n    10    10     3\nCC\n", "CC\n    10     1     3\nCC\n"},
                            {"    10    10     3     1     3\n", "    10     1     3     1     3\n"},
                            {"CC   KDY: 0 = ONE DY FOR ALL ROWS\nCC\n     0\nCC\nCC   DY(FT)\nCC\n   50.0\n",
                             "CC   KDY\nCC\n     1\nCC\nCC   WIDTH(FT)\nCC\n   20.0   30.0   40.0   50.0   "
                             "60.0   70.0   80.0   90.0  100.0  110.0\n"}});
  const std::string controls = "CC\nCC   DTMAX(D) DTMIN(D) DSLIM DPLIM DVLIM DMFACT\n";
  const std::string end_criterion = "CC\nCC   IESOCF IHCLIM HCLIM H2OLIM\nCC\n    0    1    0.0    0.0\n";
  for (auto at = deck.find(controls); at != std::string::npos;
       at = deck.find(controls, at + end_criterion.size() + 1))
    deck.insert(at, end_criterion);
  return {deck, ""};
}

void prepare(const fs::path& dir, const std::string& istart, const test::Edits& edits, StorePoint point,
             double cut_at = 0.0, const BaseDeck& base = example_base()) {
  const bool third = point == StorePoint::MidThird;
  std::string tm2 = "   80.0", tm3 = "  120.0";
  if (cut_at > 0.0 && point == StorePoint::MidGas) tm2 = tm_text(cut_at);
  if (cut_at > 0.0 && point == StorePoint::MidThird) tm3 = tm_text(cut_at);
  test::Edits all = {{"CC\n     1     0\n", "CC\n     " + istart + "     1\n"},
                     {"   1.0E-10  1.0E-10  1.0E-10  1.0E-8  1.0E-8  1.0E-8\n",
                      "   1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12\n"},
                     {SEGMENT1, "   40.0    1.0    2    0.0    0.0"}};
  if (cut_at > 0.0 && point == StorePoint::WaterEnd)
    all.push_back({SEGMENT2, END_RECORD});
  else
    all.push_back({SEGMENT2, tm2 + "    1.0    1    0.0    0.0"});
  if (third && !(cut_at > 0.0 && point == StorePoint::WaterEnd))
    all.push_back({RECURRENT_END, SEGMENT3_HEAD + tm3 + SEGMENT3_TAIL + RECURRENT_END});
  all.insert(all.end(), edits.begin(), edits.end());
  test::write_file(dir / "INPUT.DAT", test::edited(base.text, all));
  if (!base.mesh.empty()) test::write_file(dir / "MESH.TXT", base.mesh);
}

/// Runs the simulator in dir, the one that stores its reals to all their digits when `all_digits`.
std::string run_ok(const fs::path& dir, bool all_digits = false) {
  const auto r =
      all_digits ? test::run_command("cd '" + dir.string() + "' && '" MRX_STORE_ALL_DIGITS_BINARY "' 2>&1")
                 : test::run_mrx(dir);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find(test::EXAMPLE_RUN_END), std::string::npos) << r.console;
  return r.console;
}

/// The stored history times of a store file: the HTIME table of its history section.
std::vector<double> history_times(const fs::path& sto) {
  for (const auto& r : test::read_store_records(sto)) {
    if (r.label != " HISTORY RECORDS") continue;
    const int n = int(r.values.at(0));
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(r.values.at(2 + 4 * std::size_t(i)));
    return t;
  }
  ADD_FAILURE() << "no history section in " << sto;
  return {};
}

/// The largest departure of the records of one store file from another, each value against the
/// largest magnitude of its record (a value much smaller than the others of its array carries their
/// absolute error); 1 when the records do not line up.
double departure(const fs::path& want_file, const fs::path& got_file, std::string* where = nullptr) {
  const auto want = test::read_store_records(want_file), got = test::read_store_records(got_file);
  if (want.size() != got.size() || want.empty()) return 1.0;
  double worst = 0.0;
  for (std::size_t r = 0; r < want.size(); ++r) {
    if (got[r].label != want[r].label || got[r].values.size() != want[r].values.size()) return 1.0;
    double scale = 0;
    for (double v : want[r].values) scale = std::max(scale, std::abs(v));
    // The changes of the last step are differences of the state over one step, known to fewer digits;
    // the local-equilibrium foam texture is a cube root over the water velocity of its step, which in a
    // block of almost still water carries the velocity's last digits to the 7th of the texture (its
    // viscosity term, 2e-10 of it, leaves the flow at 1e-9).
    const std::string& label = want[r].label;
    const double weight =
        label == " CHANGES OF THE LAST STEP" || label.starts_with(" FOAM TEXTURE") ? 1e-2 : 1.0;
    for (std::size_t k = 0; k < want[r].values.size(); ++k) {
      const double d = weight * std::abs(want[r].values[k] - got[r].values[k]) / std::max(scale, 1e-300);
      if (d > worst) {
        worst = d;
        if (where) *where = want[r].label + " value " + std::to_string(k + 1);
      }
    }
  }
  return worst;
}

/// The words of two history reports agree: numbers to 1e-9 of their size or one unit of their last
/// printed digit, texts exactly.
void expect_same_history(const fs::path& want_file, const fs::path& got_file) {
  const auto want = test::read_lines(want_file), got = test::read_lines(got_file);
  ASSERT_EQ(got.size(), want.size());
  ASSERT_GT(want.size(), 20u);
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto a = test::words_of(want[i]), b = test::words_of(got[i]);
    ASSERT_EQ(a.size(), b.size()) << "line " << i + 1;
    for (std::size_t k = 0; k < a.size(); ++k) {
      double x = 0, y = 0;
      if (!test::number_of(a[k], x) || !test::number_of(b[k], y)) {
        EXPECT_EQ(a[k], b[k]) << "line " << i + 1;
        continue;
      }
      // One unit of the last digit printed: from the digits after the point and the exponent.
      const std::string& w = a[k];
      const std::size_t dot = w.find('.'), e = w.find_first_of("eEdD", dot == std::string::npos ? 0 : dot);
      int decimals = 0, exponent = 0;
      if (dot != std::string::npos) decimals = int((e == std::string::npos ? w.size() : e) - dot - 1);
      if (e != std::string::npos) exponent = std::stoi(w.substr(e + 1));
      const double digit = std::pow(10.0, exponent - decimals);
      EXPECT_LE(std::abs(x - y), std::max(1e-9 * std::abs(x), 1.0001 * digit))
          << "line " << i + 1 << ": " << w;
    }
  }
}

/// The text of a store file without the carried section `heading` (from its heading line to the next
/// label line that starts a carried section or ends the state), or for an empty heading the store of
/// the oldest layout: without every carried section, the layout record and the end-of-state record.
std::string without_section(const fs::path& sto, const std::string& heading) {
  std::string out;
  bool skipping = false;
  for (const std::string& line : test::read_lines(sto)) {
    if (line == " STORE LAYOUT" || line == " END OF THE STORED STATE") skipping = heading.empty();
    const bool carried_heading = [&] {
      for (const char* h :
           {"STEP SIZE, STEP COUNT AND SEGMENT POSITION", "CHANGES OF THE LAST STEP",
            "POTENTIAL DIFFERENCES OF THE LAST STEP",
            "BALANCE TERMS OF THE COMPONENT UPDATE AND ADJUSTED OIL",
            "HYDROCARBON FUGACITIES OF THE LAST FLASH", "HYSTERESIS PATH STATE",
            "FOAM FACTORS OF THE LAST STEP", "FOAM GAS MOBILITY TERMS OF THE LAST STEP",
            "WELL CONTROLS AND RATES IN FORCE", "HISTORY RECORDS", "AQUEOUS VISCOSITY OF THE LAST STEP",
            "RELATIVE PERMEABILITIES AND CAPILLARY PRESSURES, LAST STEP",
            "SURFACE PHASES OF EACH WELL STREAM", "POROSITY AND PORE VOLUMES OF THE LAST STEP"})
        if (line == " " + std::string(h)) return true;
      return false;
    }();
    if (carried_heading) skipping = heading.empty() || line == " " + heading;
    if (!skipping) out += line + "\n";
  }
  return out;
}

/// Writes a case's deck into a directory: started as `istart` ("1" new, "2" from TEST.RES), cut at the
/// store point `cut_at` days when it is not 0.
using DeckMaker = std::function<void(const fs::path& dir, const std::string& istart, double cut_at)>;

struct RestartCase {
  const char* name;
  DeckMaker deck;
  double from, to;          ///< the segment of the store point: its start and end [days]
  bool mid_segment;         ///< the store is taken at a step part-way through that segment, else at its end
  const char* carried;      ///< the carried section without which the restart departs
  int steps_after = 0;      ///< steps of the segment after a store part-way (0: the store halfway through)
  bool all_digits = false;  ///< the store holds its reals to all their digits: the restart equals to 1e-12
};

/// A case with its store written to all the digits of its reals.
RestartCase all_digits(RestartCase c) {
  c.all_digits = true;
  return c;
}

RestartCase example_case(const char* name, const test::Edits& edits, StorePoint point, const char* carried,
                         const BaseDeck& base = example_base()) {
  const double from = point == StorePoint::MidThird ? 80.0 : point == StorePoint::MidGas ? 40.0 : 0.0;
  return {name,
          [edits, point, base](const fs::path& dir, const std::string& istart, double cut_at) {
            prepare(dir, istart, edits, point, cut_at, base);
          },
          from,
          from + 40.0,
          point != StorePoint::WaterEnd,
          carried};
}

/// The foam deck (tests/decks/foam: 2 x 2 x 1 blocks, gas coming out of the oil into surfactant
/// water) to 0.8 day in steps of at most 0.08 day, its splits converged to 1e-12, the polymer off, with
/// the model's records and edits, with or without its oil dissolution. Its store is taken eight steps
/// before the end: a block where the gas appears within a step (block 4 near 0.38 day) takes a
/// difference in the 15th digit of its state to the 9th of its phase split in that step, continuous run
/// or not, and the restart is to be compared where such a difference shows what the restart lost. With
/// the oil dissolution on, the surfactant's water-oil tension sets the relative permeabilities, which
/// the store then carries whole (the gas column with the mobility-reduction factor in it among them):
/// the mobility-reduction model is taken without it, where its foam section alone carries that column.
RestartCase foam_case(const char* name, const std::string& records, const test::Edits& edits,
                      const char* carried = "FOAM FACTORS OF THE LAST STEP", bool oil_dissolution = true) {
  return {
      name,
      [records, edits, oil_dissolution](const fs::path& dir, const std::string& istart, double cut_at) {
        test::copy_deck("foam", dir);
        std::string deck = test::read_file(dir / "INPUT.DAT");
        if (!records.empty()) deck = test::with_foam_records(deck, records);
        if (!oil_dissolution) deck = test::without_oil_dissolution(deck);
        test::Edits all = {
            {"CC   IFPLYT\nCC\n   1\nCC\nCC   NPOLYT\nCC\n   3\nCC\nCC   AP1 AP2 AP3 SSLOPE\nCC\n"
             "   0.008  5.0E-6  2.0E-9  0.1\nCC\nCC   GAMMAC GAMHF POWN\nCC\n   20.0  10.0  1.8\nCC\n"
             "CC   EPRPLY BRK CRK\nCC\n   0.9  100.0  0.0186\n",
             "CC   IFPLYT\nCC\n   0\n"},
            {"CC   ISTART ISTORE\nCC\n     1     0\n", "CC   ISTART ISTORE\nCC\n     " + istart + "     1\n"},
            {"   1.0E-10  2.0E-10  3.0E-10  1.0E-8  2.0E-8  3.0E-8\n",
             "   1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12\n"},
            {"   30.0    0.1    1    0.0    0.0\n",
             (cut_at > 0.0 ? tm_text(cut_at) : "    0.8") + "    0.1    1    0.0    0.0\n"},
            {"    1.0   0.01   0.05   0.10   0.01   0.50\n", "   0.08   0.01   0.05   0.10   0.01   0.50\n"}};
        all.insert(all.end(), edits.begin(), edits.end());
        test::write_file(dir / "INPUT.DAT", test::edited(deck, all));
      },
      0.0,
      0.8,
      true,
      carried,
      8};
}

/// The polymer flood of the test data (tests/decks/polymer: 2 x 2 x 1 blocks, polymer, two cation
/// tracers and a surfactant in the water, a producer at 1000 psia) to 30 days, its splits converged to
/// 1e-12, with or without shear thinning (GAMMAC 0). The store is taken halfway through.
RestartCase polymer_case(const char* name, bool shear_thinning) {
  return {
      name,
      [shear_thinning](const fs::path& dir, const std::string& istart, double cut_at) {
        test::copy_deck("polymer", dir);
        test::Edits all = {
            {"CC   ISTART ISTORE\nCC\n     1     0\n", "CC   ISTART ISTORE\nCC\n     " + istart + "     1\n"},
            {"   1.0E-10  2.0E-10  3.0E-10  1.0E-8  2.0E-8  3.0E-8\n",
             "   1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12\n"},
            {"   30.0    0.1    1    0.0    0.0\n",
             (cut_at > 0.0 ? tm_text(cut_at) : "   30.0") + "    0.1    1    0.0    0.0\n"}};
        if (!shear_thinning) all.push_back({"   20.0  10.0  1.8\n", "   0.0  10.0  1.8\n"});
        test::write_file(dir / "INPUT.DAT", test::edited(test::read_file(dir / "INPUT.DAT"), all));
      },
      0.0,
      30.0,
      true,
      "AQUEOUS VISCOSITY OF THE LAST STEP"};
}

/// The splits of a case converged to 1e-14 in place of 1e-12: at 1e-12 a split of these decks ends,
/// from the 15th digit of the restored state, one iteration earlier or later in the restarted run than
/// in the continuous one (see allowed_departure), and the mobility-reduction foam deck parts by 1.3e-8,
/// hysteresis model 2 by 2.6e-9; both part by less than 1e-10 at 1e-14. Hysteresis model 4, whose gas
/// brings blocks close to their critical point, parts by 8.9e-9 at 1e-12 and by less than 1e-9 at 1e-14.
/// The element grid parts by 1.3e-8 at 1e-12 since its restart starts the surface flash of each well
/// from the stored surface phases, as the continuous run does (a flash whose start already meets its
/// tolerance, or just fails to, ends at once or one iteration on), geomechanics by 1.0e-9 since the
/// porosity its steps added up is carried; both by less than 3e-10 at 1e-14.
const std::pair<std::string, std::string> TOLERANCES_14 = {
    "   1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12\n",
    "   1.0E-14  1.0E-14  1.0E-14  1.0E-14  1.0E-14  1.0E-14\n"};

test::Edits joined(test::Edits a, const test::Edits& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// Gas dissolving in the water by Henry's law, with the one-phase list update: the blocks it settles are
/// not flashed, and their Henry's-law update reads the fugacities of an earlier step's flash.
const test::Edits SOLUBILITY = {
    {"   3    1     0          0      0\n", "   3    1     0          0      1\n"},
    {"   0  1.0E-8  30\n", "   1  1.0E-8  30\n"}};

/// The step controls of the example's segments, and the same with steps of at most 2 days.
const std::string STEPS10 = "   10.0   0.01   0.05   0.10   0.01   0.50";
const std::string STEPS2 = "    2.0   0.01   0.05   0.10   0.01   0.50";

std::vector<RestartCase> restart_cases() {
  // The Corey-set models with Land trapping of water and gas (Carlson oil).
  const auto hysteresis_on = [](int IPERM) {
    return test::Edits{{test::MODEL_RECORD, test::model_record(IPERM)},
                       {test::EXPONENTS, test::hysteresis_records("3  1  3", "0.1  0.05  0.02")}};
  };
  const test::Edits hyst4 = hysteresis_on(4);
  // A producer whose oil rate needs more than its minimum pressure goes over to that pressure in the
  // water segment; the gas segment does not list it, so it keeps the pressure control.
  const test::Edits switching = {{"  -50.0    1    1500.0", " -400.0    1    3000.0"}};
  // A third well, a producer at 20 STB/day next to the injector, which the gas of the second segment
  // reaches first: its gas-oil ratio passes the segment's limit of 1.03 MSCF/STB (the solution gas
  // gives both producers 1.016) and it is shut some days before the store, the far producer going on.
  const test::Edits shut_by_gor = {
      {"     10   10    3    3    6    0    2    1      0        0\n",
       "     10   10    3    3    6    0    3    1      0        0\n"},
      {"CC\n     2     0\n", "CC\n     3     0\n"},
      {"  0.25  0.25\n", "  0.25  0.25  0.25\n"},
      {"    10    10     3     1     3\n",
       "    10    10     3     1     3\n     2     2     3     1     3\n"},
      {"   40.0    1.0    2    0.0    0.0", "   40.0    1.0    3    0.0    0.0"},
      {"  -50.0    1    1500.0\n",
       "  -50.0    1    1500.0\nCC\nCC   WELL 3 AT AN OIL RATE\nCC\n    3   -4\nCC\nCC   OIL RATE, ISWITCH, "
       "MIN. PBH\nCC\n"
       "  -20.0    1    1500.0\n"},
      {"    1.0    1    0.0    0.0\nCC\nCC   DTMAX", "    1.0    1    1.03    0.0\nCC\nCC   DTMAX"}};
  std::vector<RestartCase> cases = {
      example_case("no process, at the end of the water segment", {}, StorePoint::WaterEnd,
                   "HISTORY RECORDS"),
      example_case("no process, part-way through the gas segment", {}, StorePoint::MidGas,
                   "STEP SIZE, STEP COUNT AND SEGMENT POSITION"),
      example_case("injector stream re-read part-way through a segment", {}, StorePoint::MidGas,
                   "WELL CONTROLS AND RATES IN FORCE"),
      example_case("automatic steps part-way through a segment", {}, StorePoint::MidGas,
                   "CHANGES OF THE LAST STEP"),
      example_case("producer switched to pressure control", switching, StorePoint::MidGas,
                   "WELL CONTROLS AND RATES IN FORCE"),
      example_case("hysteresis model 4, splits converged to 1e-14", joined(hyst4, {TOLERANCES_14}),
                   StorePoint::MidThird, "HYSTERESIS PATH STATE"),
      example_case("hysteresis model 3", hysteresis_on(3), StorePoint::MidThird, "HYSTERESIS PATH STATE"),
      example_case("geomechanics, splits converged to 1e-14",
                   {{test::EXAMPLE_POROE_SWITCH, test::example_poroe_section(1)}, TOLERANCES_14},
                   StorePoint::MidGas, "HISTORY RECORDS"),
      example_case("element grid (grid type 30), splits converged to 1e-14",
                   {{STEPS10, STEPS2}, {STEPS10, STEPS2}, TOLERANCES_14}, StorePoint::MidGas,
                   "WELL CONTROLS AND RATES IN FORCE", grid30_base()),
      example_case("corner-point grid (grid type 50)", {}, StorePoint::MidGas,
                   "WELL CONTROLS AND RATES IN FORCE", corner_point_base()),
      example_case("variable-width cross-section (INUG 1)", {}, StorePoint::MidGas,
                   "WELL CONTROLS AND RATES IN FORCE", variable_width_base()),
      foam_case("foam table model, with tracers", "", {}),
      foam_case("foam mobility-reduction model, no oil dissolution, splits converged to 1e-14",
                test::MRF_RECORDS, {TOLERANCES_14}, "FOAM FACTORS OF THE LAST STEP", false),
      foam_case("foam population-balance model", test::popbal_records(1, "0.0"), {}),
      foam_case("foam population-balance model, its gas velocity and base viscosity",
                test::popbal_records(1, "0.0"), {}, "FOAM GAS MOBILITY TERMS OF THE LAST STEP"),
      foam_case("foam population-balance model, capillary pressure", test::popbal_records(1, "0.0"),
                {test::CAPILLARY_PRESSURE}, "RELATIVE PERMEABILITIES AND CAPILLARY PRESSURES, LAST STEP"),
      example_case("hysteresis model 2, splits converged to 1e-14", joined(hysteresis_on(2), {TOLERANCES_14}),
                   StorePoint::MidThird, "HYSTERESIS PATH STATE"),
      example_case("producer shut by its gas-oil ratio limit before the store", shut_by_gor,
                   StorePoint::MidGas, "WELL CONTROLS AND RATES IN FORCE"),
      all_digits(polymer_case("polymer flood with a producer, shear thinning, store to all digits", true)),
      all_digits(
          polymer_case("polymer flood with a producer, no shear thinning, store to all digits", false)),
      all_digits(example_case("no process, store to all digits", {}, StorePoint::MidGas,
                              "SURFACE PHASES OF EACH WELL STREAM")),
      all_digits(example_case("element grid (grid type 30), store to all digits",
                              {{STEPS10, STEPS2}, {STEPS10, STEPS2}}, StorePoint::MidGas,
                              "SURFACE PHASES OF EACH WELL STREAM", grid30_base())),
      all_digits(example_case("corner-point grid (grid type 50), store to all digits", {}, StorePoint::MidGas,
                              "POROSITY AND PORE VOLUMES OF THE LAST STEP", corner_point_base())),
  };
  // The store six steps before the end of the gas segment: blocks there that the phase lists settle as
  // single-phase take their split from the stored fugacities (at the halfway store of the steps the
  // stability limit now allows, the run without them ends within 3e-12 of the continuous one).
  RestartCase solubility_case =
      example_case("gas solubility, the single-phase blocks settled by the phase lists", SOLUBILITY,
                   StorePoint::MidGas, "HYDROCARBON FUGACITIES OF THE LAST FLASH");
  solubility_case.steps_after = 6;
  cases.push_back(solubility_case);
  for (const auto& m : test::hysteresis_model_runs()) {
    if (std::string(m.name).rfind("model 4", 0) == 0) continue;
    RestartCase c = example_case(m.name, m.model, StorePoint::MidThird, "HYSTERESIS PATH STATE");
    // The QVKR3P model: in the gas segment the injector block's gas falls to within 1e-5 of its trapped
    // gas, where Land's free gas grows as the square root of the gas above the trapped gas; its gas
    // relative permeability has a slope of 9 there, the stability limit holds the steps at 0.07 to
    // 0.12 days, and from 106 days the block's gas swings by 3e-6 from step to step, which carries the
    // store's last digit into the step sizes by some 13 per cent a step (the store of every digit
    // restarts to 0). The store ten steps before the end of the segment restarts to 3e-10, the halfway
    // store, 147 steps before it, to 2e-5.
    if (std::string(m.name).rfind("model 7", 0) == 0) c.steps_after = 10;
    cases.push_back(c);
  }
  return cases;
}

/// The departure a case may show. A store keeps 15 digits, and the cases part from their continuous runs
/// at the 1e-9 to 1e-8 level, not at the store's rounding, because some results of a run amplify its
/// last digits into its step sizes. The Newton split: when its line search returns the point it started
/// from, the split ends there as converged although the fugacity gradient is still above its
/// tolerance (3e-11 to 2e-7 on these decks), and whether a block's split stalls so depends on the last
/// digits of its feed; a continuous run and its restart, equal to 13 digits until then, thus part by
/// up to 1e-10 in that block's phase amounts at the end of the water segment, which the stability
/// limit of the explicit step carries into the step sizes until the time before the last step of the
/// run differs by 5e-9 of itself (the last step, to the segment end, 8e-9 of the record). On the two
/// foam decks, where the gas appears in block 4
/// (the table model in its last step, 8e-9 in the tracking compositions; the population-balance model
/// after the store, 2.1e-8 in its phase split, and with capillary pressure 3.5e-8 in the texture): the
/// steps after the store carry the store's last digit into the split. A store of every digit restarts to
/// 1e-12 (and every bundled deck bit for bit, test_restart_every_deck.cpp).
double allowed_departure(const RestartCase& c) {
  if (c.all_digits) return 1e-12;
  return std::string(c.name).rfind("foam population-balance model", 0) == 0 ? 5e-8 : 1e-8;
}

/// The last stored state of a run's store file into LAST.STO beside it: a store file of a variable-width
/// grid (INUG = 1) holds every state stored, one after the other, and a restart takes the first state
/// of its restart file; the others hold one state.
void keep_last_state(const fs::path& dir) {
  const std::vector<std::string> lines = test::read_lines(dir / "TEST.STO");
  std::size_t from = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == " TIME       (DAYS)              (PV)") from = i;
  std::string text;
  for (std::size_t i = from; i < lines.size(); ++i) text += lines[i] + "\n";
  test::write_file(dir / "LAST.STO", text);
}

// Each case restarted from its store equals its continuous run at the end and over every history
// record after the restart point (at least five steps); the same restart with the case's carried
// section taken out of the store departs, and says which state starts fresh.
TEST(RunRestartCases, RestartedRunsEqualTheirContinuousRuns) {
  for (const RestartCase& c : restart_cases()) {
    SCOPED_TRACE(c.name);
    test::TempDir continuous, first, restarted;
    c.deck(continuous.path, "1", 0.0);
    run_ok(continuous.path, c.all_digits);
    keep_last_state(continuous.path);
    const std::vector<double> times = history_times(continuous / "LAST.STO");
    ASSERT_GT(times.size(), 10u);

    // The run that stops at the store point: at the end of the segment, or at a step part-way through
    // it (its end a little after that step's time, within the segment-end tolerance 1e-10, so that it
    // takes the continuous run's steps and no other).
    double restart_time = c.to;
    if (c.mid_segment) {
      std::vector<double> inside;
      for (double t : times)
        if (t > c.from + 1e-9 && t < c.to - 1e-9) inside.push_back(t);
      // Halfway, with at least five steps after the store (the last of them the one to the segment end).
      ASSERT_GE(inside.size(), 6u);
      const std::size_t at = c.steps_after > 0 ? inside.size() + 1 - std::size_t(c.steps_after)
                                               : std::min(inside.size() / 2, inside.size() - 4);
      restart_time = inside.at(at - 1);
      c.deck(first.path, "1", restart_time + 5e-11);
    } else {
      c.deck(first.path, "1", c.to);
    }
    run_ok(first.path, c.all_digits);
    keep_last_state(first.path);
    const auto stored = test::read_store_records(first / "LAST.STO");
    ASSERT_FALSE(stored.empty());
    EXPECT_NEAR(stored[0].values.at(0), restart_time, 1e-12 * restart_time);
    const auto after =
        std::count_if(times.begin(), times.end(), [&](double t) { return t > restart_time + 1e-9; });
    EXPECT_GE(after, 5);

    c.deck(restarted.path, "2", 0.0);
    fs::copy_file(first / "LAST.STO", restarted / "TEST.RES");
    const std::string console = run_ok(restarted.path, c.all_digits);
    keep_last_state(restarted.path);
    EXPECT_EQ(console.find("***** NOTE *****"), std::string::npos) << console;
    std::string where;
    EXPECT_LE(departure(continuous / "LAST.STO", restarted / "LAST.STO", &where), allowed_departure(c))
        << where;
    expect_same_history(continuous / "TEST.HIS", restarted / "TEST.HIS");

    // Without the case's carried section.
    test::TempDir fresh;
    c.deck(fresh.path, "2", 0.0);
    test::write_file(fresh / "TEST.RES", without_section(first / "LAST.STO", c.carried));
    const std::string note = run_ok(fresh.path, c.all_digits);
    keep_last_state(fresh.path);
    EXPECT_NE(
        note.find("***** NOTE *****\n THE RESTART FILE TEST.RES HOLDS NO SECTION OF THE FOLLOWING STATE, "
                  "WHICH STARTS FRESH:\n   " +
                  std::string(c.carried) + "\n"),
        std::string::npos)
        << note;
    EXPECT_GT(departure(continuous / "LAST.STO", fresh / "LAST.STO"), c.all_digits ? 1e-12 : 1e-9);
  }
}

// The two older layouts without a layout record still restart: a store written before the carried
// sections (none of them in the file), whose run goes on to its end and says once, on TEST.MES and the
// console, which state starts fresh; and a store with the carried sections but without the layout and
// end-of-state records, whose run goes on as the continuous run does. Each names its layout in a note.
TEST(RunRestartCases, StoreWithoutCarriedSectionsRestartsWithANote) {
  test::TempDir first, restarted;
  prepare(first.path, "1", {}, StorePoint::WaterEnd, 40.0);
  run_ok(first.path);
  prepare(restarted.path, "2", {}, StorePoint::WaterEnd);
  test::write_file(restarted / "TEST.RES", without_section(first / "TEST.STO", ""));
  const std::string console = run_ok(restarted.path);
  const std::string note =
      " ***** NOTE *****\n THE RESTART FILE TEST.RES HOLDS NO SECTION OF THE FOLLOWING STATE, WHICH STARTS "
      "FRESH:\n"
      "   STEP SIZE, STEP COUNT AND SEGMENT POSITION\n   CHANGES OF THE LAST STEP\n"
      "   BALANCE TERMS OF THE COMPONENT UPDATE AND ADJUSTED OIL\n   WELL CONTROLS AND RATES IN FORCE\n"
      "   HISTORY RECORDS\n   SURFACE PHASES OF EACH WELL STREAM\n";
  const auto pos = console.find(note);
  EXPECT_NE(pos, std::string::npos) << console;
  EXPECT_EQ(console.find("***** NOTE *****", pos + note.size()), std::string::npos) << "one note";
  EXPECT_NE(test::read_file(restarted / "TEST.MES").find(note), std::string::npos);

  test::TempDir continuous, unmarked;
  prepare(continuous.path, "1", {}, StorePoint::WaterEnd);
  run_ok(continuous.path);
  prepare(unmarked.path, "2", {}, StorePoint::WaterEnd);
  std::string text;
  const std::vector<std::string> lines = test::read_lines(first / "TEST.STO");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == " STORE LAYOUT") {
      ++i;  // and its layout number
      continue;
    }
    if (lines[i] != " END OF THE STORED STATE") text += lines[i] + "\n";
  }
  ASSERT_LT(text.size() + 30, test::read_file(first / "TEST.STO").size());
  test::write_file(unmarked / "TEST.RES", text);
  const std::string quiet = run_ok(unmarked.path);
  const std::string layout_note =
      " ***** NOTE *****\n THE RESTART FILE TEST.RES IS A STORE OF LAYOUT 2 (WITHOUT A LAYOUT RECORD); THIS "
      "PROGRAM WRITES LAYOUT 6. IT IS READ IN ITS OWN MEANING:\n"
      "   NOTHING THAT THIS DECK READS FROM IT HAS CHANGED ITS MEANING SINCE LAYOUT 2\n";
  EXPECT_EQ(quiet.find("***** NOTE *****"), quiet.find(layout_note) + 1) << quiet;
  EXPECT_EQ(quiet.find("***** NOTE *****", quiet.find(layout_note) + 2), std::string::npos) << quiet;
  EXPECT_LE(departure(continuous / "TEST.STO", unmarked / "TEST.STO"), 1e-8);
}

/// A deck that is run on to its end, to a store part-way (the segment of the store cut to end just after
/// its step there, the end record after it) and again from that store to its end.
struct SplitDeck {
  std::string text;     ///< the deck with ISTART 1 and ISTORE 0, as the source tree holds it
  std::string mesh;     ///< its MESH.TXT, "" for none
  std::string segment;  ///< the record of the segment the store is taken in
  std::string next;     ///< the record of the segment after it, "" when the end record follows it
};

/// The deck of `d` storing its state, started as `istart`; cut at the store after the step that ends at
/// `cut_at` (0: not cut): the segment's end 5e-11 after it, within the segment-end tolerance, so that the
/// run takes the continuous run's steps and no other.
void write_split_deck(const SplitDeck& d, const fs::path& dir, const std::string& istart, double cut_at) {
  test::Edits edits = {
      {"CC   ISTART: 1 = NEW RUN; ISTORE: 0 = NO STORE FILE\nCC\n     1     0\n",
       "CC   ISTART: 1 = NEW RUN; ISTORE: 0 = NO STORE FILE\nCC\n     " + istart + "     1\n"}};
  if (cut_at > 0.0) {
    const std::size_t tm = d.segment.find_first_not_of(' '), after = d.segment.find(' ', tm);
    edits.push_back({d.segment, "  " + tm_text(cut_at + 5e-11) + d.segment.substr(after)});
    if (!d.next.empty()) edits.push_back({d.next, END_RECORD});
  }
  test::write_file(dir / "INPUT.DAT", test::edited(d.text, edits));
  if (!d.mesh.empty()) test::write_file(dir / "MESH.TXT", d.mesh);
}

/// The three runs of a split deck: on to its end, to the store, and from it; their consoles.
struct Split {
  test::TempDir continuous, first, restarted;
  std::string console_continuous, console_first, console_restarted;
  double store_time = 0.0;
};

/// Runs the deck of `d` on to its end, then to the store after the step that `choose` picks from the
/// times of the continuous run's history records (one a step) and its console, and from that store.
void run_split(const SplitDeck& d, Split& s,
               const std::function<double(const std::vector<double>&, const std::string&)>& choose) {
  write_split_deck(d, s.continuous.path, "1", 0.0);
  s.console_continuous = run_ok(s.continuous.path);
  s.store_time = choose(history_times(s.continuous / "TEST.STO"), s.console_continuous);
  write_split_deck(d, s.first.path, "1", s.store_time);
  s.console_first = run_ok(s.first.path);
  const auto stored = test::read_store_records(s.first / "TEST.STO");
  ASSERT_FALSE(stored.empty());
  ASSERT_NEAR(stored[0].values.at(0), s.store_time, 1e-12 * s.store_time) << "the store of the chosen step";
  write_split_deck(d, s.restarted.path, "2", 0.0);
  fs::copy_file(s.first / "TEST.STO", s.restarted / "TEST.RES");
  s.console_restarted = run_ok(s.restarted.path);
}

/// The steps of a console after `after` days: the end time and the size of each.
std::vector<std::pair<double, double>> console_steps(const std::string& console, double after) {
  std::vector<std::pair<double, double>> steps;
  std::size_t at = 0;
  while (at < console.size()) {
    const std::size_t end = std::min(console.find('\n', at), console.size());
    const auto w = test::words_of(console.substr(at, end - at));
    double t = 0, dt = 0;
    if (w.size() == 2 && test::number_of(w[0], t) && test::number_of(w[1], dt) && t > after)
      steps.push_back({t, dt});
    at = end + 1;
  }
  return steps;
}

/// The bundled element-grid five-spot, as it stands.
SplitDeck grid20_five_spot() {
  const fs::path dir = fs::path(MRX_SOURCE_DIR) / "examples" / "grid20-five-spot";
  return {test::read_file(dir / "INPUT.DAT"), test::read_file(dir / "MESH.TXT"), SEGMENT1, SEGMENT2};
}

/// CO2 into a near-critical light oil (tests/decks/co2_light_oil) with four phase slots (NP 4: the
/// CO2-rich liquid takes the fourth, up to 0.8 of the pore volume), its residuals, end points and
/// exponents of that phase 0.15 and 0.10, 0.90, 2 and 2; its first table at 100 days and its one
/// segment's first step 5 days.
SplitDeck four_phase_co2() {
  const std::string deck =
      test::read_file(fs::path(MRX_SOURCE_DIR) / "tests" / "decks" / "co2_light_oil" / "INPUT.DAT");
  const std::string segment = " 600.0    5.0    2    0.0    0.0";
  return {
      test::edited(deck, {{"     10   10    1    3    5    0    2    1      0        0\n",
                           "     10   10    1    4    5    0    2    1      0        0\n"},
                          {"   3    1     0          0      0\n", "   4    1     0          0      0\n"},
                          {"   200.0  1  1  1  1  1  1  1\n", "   100.0  1  1  1  1  1  1  1\n"},
                          {"   0.20   0.20   0.10   0.05\n", "   0.20   0.20   0.10   0.05   0.15   0.10\n"},
                          {"   0.40   0.90   0.90\n", "   0.40   0.90   0.90   0.90\n"},
                          {"    2.0    2.0    2.0    2.0\n", "    2.0    2.0    2.0    2.0    2.0    2.0\n"},
                          {" 600.0    1.0    2    0.0    0.0", segment}}),
      "", segment, ""};
}

// A store taken less than its segment's DT before a print time restarts: the segment's first step may
// not pass the print time, but the restart goes on with the steps of the store, which the continuous
// run took and cut to the print time. The element-grid five-spot as bundled (DT 1 day, its first table
// at 100 days, the store at the step before, 99.69 days) and a four-phase deck (DT 5 days, its store
// at 97.29 days): the restart's first step ends at the print time as the continuous run's does, it
// prints its table there, and its history equals the continuous run's (to 1e-9, or one unit of the last
// digit printed, in which a value that lies on a half of it, such as an injected total of 9234.5, may
// round either way).
TEST(RunRestartCases, StoreJustBeforeAPrintTimeRestartsAsTheContinuousRun) {
  struct Case {
    const char* name;
    SplitDeck deck;
    double DT;  ///< the first step of the store's segment
  };
  const Case CASES[] = {{"element-grid five-spot", grid20_five_spot(), 1.0},
                        {"four phases, CO2 into a light oil", four_phase_co2(), 5.0}};
  constexpr double PRINT = 100.0;  // the first table time of both decks
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    Split s;
    run_split(c.deck, s, [&](const std::vector<double>& times, const std::string&) {
      double last = 0.0;
      for (double t : times)
        if (t < PRINT - 1e-9) last = t;
      return last;
    });
    EXPECT_GT(s.store_time + c.DT, PRINT) << "within a segment step of the print time";
    EXPECT_EQ(test::read_file(s.restarted / "TEST.ECH").find("TABLE TIMES ARE BEYOND"), std::string::npos);
    // The console prints the time to 1e-3 days.
    const auto want = console_steps(s.console_continuous, s.store_time + 1e-3);
    const auto got = console_steps(s.console_restarted, s.store_time + 1e-3);
    ASSERT_FALSE(want.empty());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(want[0].first, PRINT);
    EXPECT_EQ(got[0].first, PRINT);
    EXPECT_NEAR(got[0].second, want[0].second, 1e-8) << "the step to the print time";
    const auto tables = test::read_pressure_reports(s.restarted / "TEST.TAB");
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(tables[0].days, PRINT);
    expect_same_history(s.continuous / "TEST.HIS", s.restarted / "TEST.HIS");
  }
}

/// The counts of the end-of-run report of a run, as one of its files writes them.
struct ReportCounts {
  int steps = -1, stable = 0, halved = 0;  ///< the counts a run without such steps leaves out are 0
  double average = -1.0;                   ///< the average step [days]
  bool operator==(const ReportCounts&) const = default;
};

ReportCounts report_counts(const std::string& text) {
  ReportCounts c;
  const auto after = [&](const std::string& label, auto& v) {
    const std::size_t at = text.find(label);
    if (at != std::string::npos) std::istringstream(text.substr(at + label.size(), 40)) >> v;
  };
  after("TOTAL ITERATIONS         =", c.steps);
  after("AVERAGE TIME STEP (DAYS) =", c.average);
  after("STABILITY-LIMITED STEPS  =", c.stable);
  after("STEPS HALVED AND REDONE  =", c.halved);
  return c;
}

/// The counts of a run's console, the same in its TEST.CPU and TEST.TAB.
ReportCounts run_counts(const fs::path& dir, const std::string& console) {
  const ReportCounts c = report_counts(console);
  EXPECT_GT(c.steps, 0);
  EXPECT_TRUE(report_counts(test::read_file(dir / "TEST.CPU")) == c);
  EXPECT_TRUE(report_counts(test::read_file(dir / "TEST.TAB")) == c);
  return c;
}

// The counts of a restart's end-of-run report are those of its own steps, as its CPU times are: with
// the counts of the run that wrote its store they add to the continuous run's, on the console, TEST.CPU
// and TEST.TAB alike. The steps, the stability-limited steps (CO2 into a light oil, 72 of its 201
// steps), the failed steps halved and redone (the example's pressure solve held to ITMAX 10, its first
// step 30 days, to 179.5 days), and the days behind the average step: the store's time for the run
// before it, the rest of the run for the restart. Each store is taken after a step neither halved nor
// cut to the segment end, which the run to the store takes as the continuous run does.
TEST(RunRestartCases, RestartCountsAddToTheCountsOfTheRunBeforeItsStore) {
  const std::string example =
      test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const std::string halving_segment = "  179.5    30.0    2    0.0    0.0";
  struct Case {
    const char* name;
    SplitDeck deck;
    double after, end;  ///< the store is taken after the first step to end after `after`; the run's end
  };
  const Case CASES[] = {
      {"failed steps halved, the example's solve held to ITMAX 10",
       {test::edited(example, {{"CC\n     2     1     1    1.0\n", "CC\n     4     1     1    1.0\n"},
                               {"\n   100     0     0    10    10  1.0E-8\n",
                                "\n   10     0     0    10    10  1.0E-8\n"},
                               {SEGMENT1, halving_segment},
                               {SEGMENT2, END_RECORD}}),
        "", halving_segment, ""},
       95.0,
       179.5},
      {"stability-limited steps, CO2 into a light oil",
       {test::read_file(fs::path(MRX_SOURCE_DIR) / "tests" / "decks" / "co2_light_oil" / "INPUT.DAT"), "",
        " 600.0    1.0    2    0.0    0.0", ""},
       295.0,
       600.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    Split s;
    run_split(c.deck, s, [&](const std::vector<double>& times, const std::string& console) {
      // The step that starts at the record before it is not halved: no note of a halving from there.
      for (std::size_t n = 1; n < times.size(); ++n) {
        if (times[n] <= c.after) continue;
        char start[64];
        std::snprintf(start, sizeof start, " STEP AT %12.4f DAYS HALVED", times[n - 1]);
        if (console.find(start) == std::string::npos) return times[n];
      }
      ADD_FAILURE() << "no step to store after";
      return 0.0;
    });
    const ReportCounts all = run_counts(s.continuous.path, s.console_continuous);
    const ReportCounts before = run_counts(s.first.path, s.console_first);
    const ReportCounts own = run_counts(s.restarted.path, s.console_restarted);
    EXPECT_EQ(before.steps + own.steps, all.steps);
    EXPECT_EQ(before.stable + own.stable, all.stable);
    EXPECT_EQ(before.halved + own.halved, all.halved);
    EXPECT_GT(all.stable + all.halved, 0);
    EXPECT_GT(own.stable + own.halved, 0);
    // Each average times its steps is the span its steps covered, to the 5 decimals of the average.
    EXPECT_NEAR(before.average * before.steps, s.store_time, 5e-6 * before.steps);
    EXPECT_NEAR(own.average * own.steps, c.end - s.store_time, 5e-6 * own.steps);
    EXPECT_NEAR(all.average * all.steps, c.end, 5e-6 * all.steps);
  }
}

/// The store of a deck made from `base` at the end of its water segment (40 days), as lines.
std::vector<std::string> water_end_store(const fs::path& dir, const BaseDeck& base = example_base()) {
  prepare(dir, "1", {}, StorePoint::WaterEnd, 40.0, base);
  run_ok(dir);
  return test::read_lines(dir / "TEST.STO");
}

/// The text of the lines, each with its line end.
std::string text_of(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

/// A real store and the damaged texts made from it; indices are 0-based lines of the store.
struct StoreDamage {
  std::vector<std::string> file;

  /// The index of the label line `label`.
  std::size_t label_at(const std::string& label) const {
    const auto it = std::find(file.begin(), file.end(), " " + label);
    EXPECT_NE(it, file.end()) << label;
    return std::size_t(it - file.begin());
  }
  /// The file with field `col` (1-based) of line `index` replaced by `field`.
  std::string with(std::size_t index, std::size_t col, const std::string& field) const {
    std::vector<std::string> lines = file;
    lines.at(index).replace(col - 1, field.size(), field);
    return text_of(lines);
  }
  /// The file with line `index` replaced by `line`.
  std::string with_line(std::size_t index, const std::string& line) const {
    std::vector<std::string> lines = file;
    lines.at(index) = line;
    return text_of(lines);
  }
  std::string without(std::size_t from, std::size_t n) const {
    std::vector<std::string> lines = file;
    lines.erase(lines.begin() + long(from), lines.begin() + long(from + n));
    return text_of(lines);
  }
  /// The file with `line` inserted before line `index`.
  std::string inserted(std::size_t index, const std::string& line) const {
    std::vector<std::string> lines = file;
    lines.insert(lines.begin() + long(index), line);
    return text_of(lines);
  }
  /// The file with its lines from..from+n-1 written twice.
  std::string twice(std::size_t from, std::size_t n) const {
    std::vector<std::string> lines = file;
    lines.insert(lines.begin() + long(from + n), file.begin() + long(from), file.begin() + long(from + n));
    return text_of(lines);
  }
  /// The file with the sections (label and values) starting at lines a and b swapped, the second ending
  /// before line c.
  std::string swapped(std::size_t a, std::size_t b, std::size_t c) const {
    std::vector<std::string> lines(file.begin(), file.begin() + long(a));
    lines.insert(lines.end(), file.begin() + long(b), file.begin() + long(c));
    lines.insert(lines.end(), file.begin() + long(a), file.begin() + long(b));
    lines.insert(lines.end(), file.begin() + long(c), file.end());
    return text_of(lines);
  }
  std::string cut_before(std::size_t index) const {
    return text_of(std::vector<std::string>(file.begin(), file.begin() + long(index)));
  }
  /// Value `k` (1-based) of line `index`.
  double value(std::size_t index, std::size_t k) const {
    double x = 0;
    EXPECT_TRUE(test::number_of(test::words_of(file.at(index)).at(k - 1), x)) << file.at(index);
    return x;
  }
};

/// A damaged restart file and the lines of the console its run must write, in order.
struct DamageCase {
  std::string name;
  std::string text;
  std::vector<std::string> expect;
};

/// The 1-based line number of a 0-based index.
std::string line_no(std::size_t index) {
  return std::to_string(index + 1);
}

/// The place line of a value at the 0-based line `index` of TEST.RES.
std::string place(std::size_t index) {
  return " *** VALUE IN ERROR: FILE TEST.RES, LINE " + line_no(index);
}

/// The lines of the stop of a label line `index` that holds `found` where `due` is written.
std::vector<std::string> other_label(const std::string& due, std::size_t index, const std::string& found) {
  return {" A DAMAGED RESTART FILE TEST.RES, SECTION \"" + due + "\":",
          " LINE " + line_no(index) + " HOLDS THE LABEL \"" + found +
              "\" WHERE THE STORE WRITES THE LABEL \"" + due + "\"",
          place(index)};
}

/// The refusal of component moles of -1 for block 1, component 1, at its line.
DamageCase moles_of_minus_one(const StoreDamage& d) {
  const std::size_t tnk = d.label_at("COMPONENT MOLES IN EACH GRID BLOCK");
  const double bmoles = d.value(d.label_at("NUMBER OF MOLES IN EACH GRID BLOCK") + 1, 1);
  return {
      "component moles of -1",
      d.with(tnk + 1, 2, " -0.10000000000000E+01"),
      {" TNK(1,1) IN SECTION \"COMPONENT MOLES IN EACH GRID BLOCK\" = -1   (ALLOWED: -1E-12 X BMOLES(1) = " +
           value_text(-1e-12 * bmoles) + " OR ABOVE)",
       place(tnk + 1)}};
}

/// A stored value out of its range: the record (its label), the line after the label and the column of
/// the field, the field written there, and the item, the value and the range the refusal names.
struct OutOfRange {
  std::string label;
  std::size_t line;
  std::size_t column;
  std::string field;
  std::string item;
  std::string shown;
  std::string allowed;
};

/// The damaged files of a store, one value out of its range in each, and the lines of their refusals.
std::vector<DamageCase> out_of_range_cases(const StoreDamage& d, const std::vector<OutOfRange>& rows) {
  std::vector<DamageCase> cases;
  for (const OutOfRange& r : rows) {
    const std::size_t at = d.label_at(r.label) + r.line;
    cases.push_back(
        {r.item + " in " + r.label,
         d.with(at, r.column, r.field),
         {" " + r.item + " IN SECTION \"" + r.label + "\" = " + r.shown + "   (ALLOWED: " + r.allowed + ")",
          place(at)}});
  }
  return cases;
}

/// Each case restarted from its damaged file (the deck `restart_deck` writes, restarted) stops non-zero at
/// start-up, before its first step, writing the expected lines on the console after the reader's error
/// banner.
void expect_refused(const std::vector<DamageCase>& cases, const DeckMaker& restart_deck) {
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.expect.front());
    test::TempDir dir;
    restart_deck(dir.path, "2", 0.0);
    test::write_file(dir / "TEST.RES", c.text);
    const auto r = test::run_mrx(dir.path);
    EXPECT_NE(r.exit_code, 0);
    std::size_t at = r.console.find(" ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO");
    EXPECT_NE(at, std::string::npos) << r.console;
    for (const std::string& line : c.expect) {
      at = r.console.find(line + "\n", at == std::string::npos ? 0 : at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << r.console;
    }
    // No step ran: the step table of TEST.ERR holds its heading alone.
    for (const std::string& line : test::read_lines(dir / "TEST.ERR")) {
      const auto w = test::words_of(line);
      double t = 0;
      EXPECT_FALSE(!w.empty() && test::number_of(w[0], t)) << line;
    }
  }
}

/// expect_refused for the deck of `base` stored at the end of its water segment.
void expect_refused(const std::vector<DamageCase>& cases, const BaseDeck& base = example_base()) {
  expect_refused(cases, [&base](const fs::path& dir, const std::string& istart, double cut_at) {
    prepare(dir, istart, {}, StorePoint::WaterEnd, cut_at, base);
  });
}

// Damaged restart files made from a real store each stop the restarted run non-zero at start-up, before
// its first step, with the message that names the section, the value and what is wrong, and the place
// line that names TEST.RES and the line of the value: a value that cannot be, a store of another deck
// (its counts and the deck's), a label line holding another label (sections swapped, a label edited,
// another line where the end of the state is due), an end of the state before the layout record or a
// line after it, and a store cut short before each of its labelled sections after the sections every
// store holds.
TEST(RunRestartCases, DamagedRestartFilesStopBeforeTheFirstStep) {
  test::TempDir first;
  const StoreDamage d{water_end_store(first.path)};
  const std::vector<std::string>& file = d.file;
  // The example: 10 x 10 x 3 blocks (75 lines of a per-block block), 3 phases, 2 wells, room for 2000
  // history records (NHSM).
  const std::size_t pres = d.label_at("PRESSURES"), sat = d.label_at("PHASE SATURATIONS");
  ASSERT_EQ(sat - pres - 1, 75u);
  const std::size_t denm = d.label_at("PHASE MOLAR DENSITIES"), denmas = d.label_at("PHASE MASS DENSITIES");
  const std::size_t pmoles = d.label_at("NUMBER OF MOLES IN EACH PHASE");
  const std::size_t bmoles = d.label_at("NUMBER OF MOLES IN EACH GRID BLOCK");
  const std::size_t pvinit = d.label_at("INITIAL PORE VOLUME (BBL)");
  const std::size_t nphblk = d.label_at("PHASE NUMBER FOR GRID BLOCKS");
  const std::size_t layout = d.label_at("STORE LAYOUT");
  const std::size_t history = d.label_at("HISTORY RECORDS");
  const std::size_t wells = d.label_at("WELL CONTROLS AND RATES IN FORCE");
  const std::size_t surface = d.label_at("SURFACE PHASES OF EACH WELL STREAM");
  const std::size_t end = d.label_at("END OF THE STORED STATE");
  ASSERT_EQ(end + 1, file.size());
  ASSERT_EQ(d.value(history + 1, 1), 20.0) << "history records";
  // The moles of block 1, and of every block (75 lines of four).
  const double bmoles1 = d.value(bmoles + 1, 1);
  double all_bmoles = 0.0;
  for (std::size_t l = bmoles + 1; l <= bmoles + 75; ++l)
    for (std::size_t k = 1; k <= 4; ++k) all_bmoles += d.value(l, k);
  // The saturations of block 1 with the water saturation set to 0: the other two sum to 1 - SW.
  ASSERT_GT(d.value(sat + 1, 1), 1e-3);
  const std::string sat_place = place(sat + 1);
  // Block 1 holds no gas at 40 days: its gas saturation and molar density (phase 3) are 0.
  const std::size_t gas_sat = sat + 1 + 2 * 75, gas_denm = denm + 1 + 2 * 75;
  ASSERT_EQ(d.value(gas_sat, 1), 0.0);
  ASSERT_EQ(d.value(gas_denm, 1), 0.0);

  std::vector<DamageCase> cases = {
      {"saturation 1.5",
       d.with(sat + 1, 2, "  0.15000000000000E+01"),
       {" PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO AN IMPOSSIBLE VALUE OF SAT(1,1) IN SECTION "
        "\"PHASE "
        "SATURATIONS\"",
        " SAT(1,1) IN SECTION \"PHASE SATURATIONS\" = 1.50000   (ALLOWED: 0 TO 1)", sat_place}},
      {"saturation -0.3",
       d.with(sat + 1, 2, " -0.30000000000000E+00"),
       {" SAT(1,1) IN SECTION \"PHASE SATURATIONS\" = -0.300000   (ALLOWED: 0 TO 1)", sat_place}},
      {"saturations that do not sum to 1",
       d.with(sat + 1, 2, "  0.00000000000000E+00"),
       {" PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO AN IMPOSSIBLE VALUE OF THE SUM OF SAT(1,1 TO 3) "
        "IN "
        "SECTION \"PHASE SATURATIONS\"",
        " *** VALUE IN ERROR: FILE TEST.RES, LINES " + line_no(sat + 1) + " TO " +
            line_no(sat + 1 + 2 * 75)}},
      // The block's saturations then sum to 1 + 5e-7, within the tolerance of the sum.
      {"a saturation of a phase the block does not hold",
       d.with(gas_sat, 2, "  0.50000000000000E-06"),
       {" SAT(1,3) IN SECTION \"PHASE SATURATIONS\" = 0.500000E-06   (ALLOWED: 0 IN A BLOCK WITHOUT THE "
        "PHASE: DENM(1,3) = 0 IN SECTION \"PHASE MOLAR DENSITIES\", LINE " +
            line_no(gas_denm) + ")",
        place(gas_sat)}},
      {"pressure -500 psia",
       d.with(pres + 1, 2, " -0.50000000000000E+03"),
       {" PRES(1) IN SECTION \"PRESSURES\" = -500   (ALLOWED: ABOVE 0 AND AT MOST 50000 PSIA)",
        place(pres + 1)}},
      {"negative block moles",
       d.with(bmoles + 1, 2, " -0.10000000000000E+01"),
       {" BMOLES(1) IN SECTION \"NUMBER OF MOLES IN EACH GRID BLOCK\" = -1   (ALLOWED: ABOVE 0 AND AT MOST "
        "1E+150)",
        place(bmoles + 1)}},
      moles_of_minus_one(d),
      {"time 1e300 days",
       d.with(1, 2, "  0.10000000000000+301"),
       {" TIME IN SECTION \"TIME       (DAYS)              (PV)\" = 0.100000+301   (ALLOWED: 0 TO 3.4E+38 (A "
        "SINGLE-PRECISION REAL))",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE 2"}},
      {"negative time",
       d.with(1, 2, " -0.10000000000000E+02"),
       {" TIME IN SECTION \"TIME       (DAYS)              (PV)\" = -10   (ALLOWED: 0 TO 3.4E+38 (A "
        "SINGLE-PRECISION REAL))"}},
      {"an initial pore volume without a decimal point",
       d.with(pvinit + 1, 2, "                     1"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"INITIAL PORE VOLUME (BBL)\":",
        " LINE " + line_no(pvinit + 1) + ", COLUMNS 2 TO 23, ITEM PVINIT",
        " THE FIELD \"                     1\" HOLDS NO DECIMAL POINT, WHICH THE STORE WRITES IN EVERY REAL "
        "(WITH AN IMPLIED ONE IT WOULD READ AS 0.100000E-13)",
        place(pvinit + 1)}},
      {"1.5 in an integer record",
       d.with(nphblk + 1, 2, " 1.5"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PHASE NUMBER FOR GRID BLOCKS\":",
        " LINE " + line_no(nphblk + 1) + ", COLUMNS 2 TO 5, ITEM NPHBLK(1)",
        " THE FIELD \" 1.5\" IS NOT AN INTEGER", place(nphblk + 1)}},
      {"phase count beyond the deck's",
       d.with(nphblk + 1, 2, "   7"),
       {" NPHBLK(1) IN SECTION \"PHASE NUMBER FOR GRID BLOCKS\" = 7   (ALLOWED: 1 TO 3)"}},
      {"the molar and mass densities swapped", d.swapped(denm, denmas, pmoles),
       other_label("PHASE MOLAR DENSITIES", denm, "PHASE MASS DENSITIES")},
      {"a relabelled record", d.with_line(pvinit, " INITIAL PORE VOLUME (FT3)"),
       other_label("INITIAL PORE VOLUME (BBL)", pvinit, "INITIAL PORE VOLUME (FT3)")},
      {"a layout number of the layouts without a layout record",
       d.with(layout + 1, 2, "    2"),
       {" LAYOUT IN SECTION \"STORE LAYOUT\" = 2   (ALLOWED: 3 TO 6 (THIS PROGRAM WRITES LAYOUT 6))",
        place(layout + 1)}},
      {"a layout number beyond the layout this program writes",
       d.with(layout + 1, 2, "    7"),
       {" LAYOUT IN SECTION \"STORE LAYOUT\" = 7   (ALLOWED: 3 TO 6 (THIS PROGRAM WRITES LAYOUT 6))",
        place(layout + 1)}},
      {"an end of the state before the layout record",
       d.inserted(layout, " END OF THE STORED STATE"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"END OF THE STORED STATE\":",
        " LINE " + line_no(layout) +
            " ENDS THE STORED STATE, WHICH HOLDS NO LAYOUT RECORD \"STORE LAYOUT\" BEFORE IT",
        place(layout)}},
      {"another line where the end of the state is due", d.with_line(end, " END OF THE STORED STAT"),
       other_label("END OF THE STORED STATE", end, "END OF THE STORED STAT")},
      {"a line after the end of the state",
       d.inserted(end + 1, "     1"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"END OF THE STORED STATE\":",
        " LINE " + line_no(end + 1) +
            " FOLLOWS THE END OF A STORED STATE: \"     1\"; ONLY THE NEXT STORED STATE, BEGINNING WITH ITS "
            "TIME RECORD, MAY FOLLOW IT",
        place(end + 1)}},
      {"negative record count",
       d.with(history + 1, 2, "        -1"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"HISTORY RECORDS\":",
        " LINE " + line_no(history + 1) + ", ITEM NHIST = -1: THE RUN ALLOWS 0 TO 2000", place(history + 1)}},
      {"a store of fewer blocks",
       d.without(sat - 1, 1),
       {" A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"PRESSURES\":",
        " THE FILE HOLDS 296 BLOCKS, THE DECK NB = 300: A RESTART NEEDS A STORE FILE OF THE SAME DECK",
        place(sat - 1)}},
      {"a store of more blocks",
       d.twice(sat - 1, 1),
       {" A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"PRESSURES\":",
        " THE FILE HOLDS 304 BLOCKS, THE DECK NB = 300: A RESTART NEEDS A STORE FILE OF THE SAME DECK",
        place(sat)}},
      {"a store of more phases",
       d.twice(sat + 1, 75),
       {" A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"PHASE SATURATIONS\":",
        " THE FILE HOLDS 4 PHASES, THE DECK NP = 3: A RESTART NEEDS A STORE FILE OF THE SAME DECK"}},
      {"a store of fewer phases",
       d.without(sat + 1, 75),
       {" A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"PHASE SATURATIONS\":",
        " THE FILE HOLDS 2 PHASES, THE DECK NP = 3: A RESTART NEEDS A STORE FILE OF THE SAME DECK"}},
      {"a store of more wells",
       d.with(wells + 1, 2, "         3"),
       {" A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"WELL CONTROLS AND RATES IN FORCE\":",
        " THE FILE HOLDS 3 WELLS, THE DECK NW = 2: A RESTART NEEDS A STORE FILE OF THE SAME DECK",
        place(wells + 1)}},
      {"a well count of 1 in the surface phases of the well streams",
       d.with(surface + 1, 2, "         1"),
       {" A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"SURFACE PHASES OF EACH WELL STREAM\":",
        " THE FILE HOLDS 1 WELLS, THE DECK NW = 2: A RESTART NEEDS A STORE FILE OF THE SAME DECK",
        place(surface + 1)}},
      {"a well-stream fraction of 1.5",
       d.with(surface + 2, 2, "  0.15000000000000E+01"),
       {" PHMFRW(1,2) IN SECTION \"SURFACE PHASES OF EACH WELL STREAM\" = 1.50000   (ALLOWED: 0 TO 1)",
        place(surface + 2)}},
  };
  // The densities, moles and amounts, each record once: its value out of its range. Fields begin in
  // columns 2, 27, 52, 77; the phase moles of phase 2 begin 75 lines after those of phase 1 and are
  // checked once the block moles are read; of well 1 the line after its counts holds QT QTW H2OFRAC
  // H2OFW, the next PBH RATESC RHOINJ QWTOT; after the 20 lines of the 20 history times come the
  // cumulative injections of each component, record 1 first.
  const std::string huge = "  0.10000000000000+301", minus_one = " -0.10000000000000E+01";
  const std::vector<OutOfRange> out_of_range = {
      {"PHASE MOLAR DENSITIES", 1, 2, "  0.20000000000000E+05", "DENM(1,1)", "20000", "0 TO 1E+4"},
      {"PHASE MASS DENSITIES", 1, 2, huge, "DENMAS(1,1)", "0.100000+301", "0 TO 1E+4"},
      {"NUMBER OF MOLES IN EACH PHASE", 76, 2, " -0.50000000000000E+01", "PMOLES(1,2)", "-5",
       "-1E-12 X BMOLES(1) = " + value_text(-1e-12 * bmoles1) + " OR ABOVE"},
      {"NUMBER OF MOLES IN EACH GRID BLOCK", 1, 2, huge, "BMOLES(1)", "0.100000+301",
       "ABOVE 0 AND AT MOST 1E+150"},
      {"COMPONENT MOLES IN EACH GRID BLOCK", 1, 2, huge, "TNK(1,1)", "0.100000+301", "AT MOST 1E+150"},
      {"ORIGINAL WATER IN PLACE (MOLES).", 1, 2, huge, "CUMORIG(7)", "0.100000+301", "0 TO 1E+150"},
      {"ORIGINAL HYDROCARBONS IN PLACE (MOLES).", 1, 2, huge, "CUMORIG(1)", "0.100000+301", "0 TO 1E+150"},
      {"WATER IN PLACE (MOLES).", 1, 2, minus_one, "CUMINPL(7)", "-1",
       "-1E-12 X THE SUM OF BMOLES = " + value_text(-1e-12 * all_bmoles) + " OR ABOVE"},
      {"HYDROCARBONS IN PLACE (MOLES).", 1, 2, huge, "CUMINPL(1)", "0.100000+301", "AT MOST 1E+150"},
      {"NET WATER PROD, CUM WATER INJ, AND CUM WATER PROD (MOLES).", 1, 27, minus_one, "CUMINJ(7)", "-1",
       "0 TO 1E+150"},
      {"NET HYDROCARBON PRODUCTION (MOLES).", 1, 2, " -0.10000000000000+301", "CUMNETP(1)", "-0.100000+301",
       "-1E+150 TO 1E+150"},
      {"CUMULATIVE HYDROCARBON INJECTION (MOLES).", 1, 2, minus_one, "CUMINJ(1)", "-1", "0 TO 1E+150"},
      {"CUMULATIVE HYDROCARBON PRODUCTION (MOLES).", 1, 2, "  0.10000000000000+309", "CUMPRO(1)",
       "0.100000+309", "0 TO 1E+150"},
      {"ORIGINAL OIL (STB) AND GAS (MSCF) IN PLACE", 1, 2, huge, "OOIP", "0.100000+301", "0 TO 1E+150"},
      {"INITIAL PORE VOLUME (BBL)", 1, 2, huge, "PVINIT", "0.100000+301", "0 TO 1E+150"},
      // Production is held with the sign of a producing rate: a positive cumulative production is none.
      {"CUMULATIVE SURFACE PRODUCTION OF WATER(STB) OIL(STB) AND GAS(SCF)", 1, 2, "  0.50000000000000E+01",
       "CUMPPH(1)", "5", "-1E+150 TO 0"},
      {"WELL CONTROLS AND RATES IN FORCE", 4, 52, huge, "RHOINJ(1)", "0.100000+301", "0 TO 1E+4"},
      {"HISTORY RECORDS", 23, 2, minus_one, "HCUMINJ(1,1)", "-1", "0 TO 1E+150"},
      // The history times (after the two counts), a block pressure beyond any well's, and the L-V phase
      // molar fractions of block 1, each a fraction.
      {"HISTORY RECORDS", 3, 2, huge, "HTIME(1,1)", "0.100000+301", "0 TO 3.4E+38 (A SINGLE-PRECISION REAL)"},
      {"PRESSURES", 1, 2, "  0.10000000000000E+06", "PRES(1)", "100000", "ABOVE 0 AND AT MOST 50000 PSIA"},
      {"PHASE MOLAR FRACTION, L-V VALUE (FRACTION)", 1, 2, " -0.50000000000000E+00", "PHMFR(1,2)",
       "-0.500000", "0 TO 1"},
      {"PHASE MOLAR FRACTION, L-V VALUE (FRACTION)", 1, 2, "  0.15000000000000E+01", "PHMFR(1,2)", "1.50000",
       "0 TO 1"},
      {"PHASE MOLAR FRACTION, L-V VALUE (FRACTION)", 76, 2, " -0.50000000000000E+01", "PHMFR(1,3)", "-5",
       "0 TO 1"},
  };
  for (DamageCase& c : out_of_range_cases(d, out_of_range)) cases.push_back(std::move(c));
  // The completion pressures of the history records end the section: the 20 records of the three
  // completions of well 2 fill its last 15 lines. A pressure of 1e300 would be reported as a well-block
  // pressure of the history report; the run forms any pressure a rate needs at a completion, bounded as
  // the store's amounts are.
  const std::size_t hpwcl = surface - 15;
  cases.push_back(
      {"a completion pressure of 1e300 in the history records",
       d.with(hpwcl, 2, huge),
       {" HPWCL(2,1,1) IN SECTION \"HISTORY RECORDS\" = 0.100000+301   (ALLOWED: -1E+150 TO 1E+150 PSIA)",
        place(hpwcl)}});
  // The oil of block 1 with a compressibility factor of 1e300: the factor its stored pressure and molar
  // density give at the deck's temperature, Z = PRES / (DENM R T), with the system's gas constant 10.732
  // (single precision) and the example's 160 F. Block 1's pressure is the first value after the label
  // of the pressures, its oil density the first after the 75 lines of the water's.
  const std::size_t zfact = d.label_at("PHASE COMPRESSIBILITY FACTORS");
  const double oil_z = d.value(d.label_at("PRESSURES") + 1, 1) /
                       (d.value(d.label_at("PHASE MOLAR DENSITIES") + 1 + 75, 1) * double(10.732f) * 620.0);
  cases.push_back({"a compressibility factor of 1e300 of the oil of block 1",
                   d.with(zfact + 1, 2, huge),
                   {" ZFACT(1,2) IN SECTION \"PHASE COMPRESSIBILITY FACTORS\" = 0.100000+301   (ALLOWED: "
                    "PRES(1) / (DENM(1,2) "
                    "X RGAS X (TEMPF + 460)) = " +
                        value_text(oil_z) + " OF THE STORED PHASE)",
                    place(zfact + 1)}});
  const std::size_t listed = cases.size();
  // Cut before each labelled section after the layout record, and before the end-of-state record.
  for (std::size_t i = layout + 2; i < file.size(); ++i) {
    const std::string& l = file[i];
    if (l.size() < 2 || !std::isalpha(static_cast<unsigned char>(l[1]))) continue;
    const std::string section = l.substr(1);
    if (section == "FOAM TEXTURE TO ALL ITS DIGITS") continue;
    cases.push_back({"cut before a section",
                     d.cut_before(i),
                     {" A DAMAGED RESTART FILE TEST.RES, SECTION \"" + section + "\":",
                      " THE FILE ENDS AFTER LINE " + std::to_string(i) +
                          ", BEFORE ITS HEADING: THE STORE FILE WAS CUT SHORT"}});
  }
  ASSERT_EQ(cases.size(), listed + 7u) << "the example's store: six carried sections and the end record";
  expect_refused(cases);
}

// A store of the example at 160 F restarted by the deck at 111 F: the pressures, molar densities and
// compressibility factors of its phases hold 160 F, and the steps after the restart would form the
// phase behaviour at 111 F from them (the run ended in a pivot that is not a number at its 60th step).
// The restart stops before its first step naming both temperatures and the lines of the factors (of
// the oil and the gas, 75 lines each).
TEST(RunRestartCases, StoreOfAnotherTemperatureStopsBeforeTheFirstStep) {
  test::TempDir first;
  const StoreDamage d{water_end_store(first.path)};
  const std::size_t zfact = d.label_at("PHASE COMPRESSIBILITY FACTORS");
  const test::Edits colder = {{"CC   TEMPF(F)\nCC\n  160.0\n", "CC   TEMPF(F)\nCC\n  111.0\n"}};
  expect_refused(
      {{"the deck at 111 F",
        text_of(d.file),
        {" A RESTART FILE TEST.RES OF ANOTHER TEMPERATURE, SECTION \"PHASE COMPRESSIBILITY FACTORS\":",
         " ITS PHASES WERE STORED AT 160.0000 F (PRES = ZFACT X DENM X RGAS X (TEMPF + 460) IN ITS BLOCKS),",
         " THE DECK TEMPF = 111.0000 F: A RESTART NEEDS A STORE FILE OF THE SAME DECK",
         " *** VALUE IN ERROR: FILE TEST.RES, LINES " + line_no(zfact + 1) + " TO " + line_no(zfact + 150)}}},
      [&colder](const fs::path& dir, const std::string& istart, double cut_at) {
        prepare(dir, istart, colder, StorePoint::WaterEnd, cut_at);
      });
}

// A store of the example restarted by a deck of another fluid, methane's critical temperature 2587 R
// in place of 343 R (within the reader's range): at the same temperature the stored phases' factors no
// longer solve the deck's cubic at their pressures and compositions, and the steps after the restart
// would form every phase from the other fluid. The restart stops before its first step naming the fluid
// records of the deck with their lines and the lines of the factors.
TEST(RunRestartCases, StoreOfAnotherFluidStopsBeforeTheFirstStep) {
  test::TempDir first;
  const StoreDamage d{water_end_store(first.path)};
  const std::size_t zfact = d.label_at("PHASE COMPRESSIBILITY FACTORS");
  const test::Edits other_fluid = {{"   667.0    343.01", "   667.0   2587.0 "}};
  // The lines of the deck's records: the critical data, the Omega coefficients and the CIJ table, one
  // line per component each.
  std::vector<std::string> deck;
  {
    std::istringstream in(example_base().text);
    for (std::string l; std::getline(in, l);) deck.push_back(l);
  }
  // The six lines from the first that starts with `start`, and `after` lines below it.
  const auto six_from = [&deck](const std::string& start, long after = 0) {
    const auto at = std::find_if(deck.begin(), deck.end(),
                                 [&start](const std::string& l) { return l.rfind(start, 0) == 0; });
    const long first = at - deck.begin() + 1 + after;
    return std::to_string(first) + " TO " + std::to_string(first + 5);
  };
  expect_refused(
      {{"methane at 2587 R",
        text_of(d.file),
        {" A RESTART FILE TEST.RES OF ANOTHER FLUID, SECTION \"PHASE COMPRESSIBILITY FACTORS\":",
         " ITS PHASES' ZFACT DO NOT SOLVE THE CUBIC EQUATION OF STATE THAT THE DECK'S FLUID RECORDS",
         "   PCRIT TCRIT VCRIT CMW ACEN PARACH VSHIFT: FILE INPUT.DAT, LINES " +
             six_from("   667.0    343.01"),
         "   OMEGAA OMEGAB: FILE INPUT.DAT, LINES " + six_from("   0.45724  0.07780"),
         "   CIJ: FILE INPUT.DAT, LINES " + six_from("CC   CIJ,", 3),
         " FORM AT THEIR STORED PRES AND XPH: A RESTART NEEDS A STORE FILE OF THE SAME DECK",
         " *** VALUE IN ERROR: FILE TEST.RES, LINES " + line_no(zfact + 1) + " TO " + line_no(zfact + 150)}}},
      [&other_fluid](const fs::path& dir, const std::string& istart, double cut_at) {
        prepare(dir, istart, other_fluid, StorePoint::WaterEnd, cut_at);
      });
}

// A store of the element grid (grid type 30) with sections swapped, or with component moles of -1
// (which its first step met only after halving four times), stops at the reader as the example's store
// does.
TEST(RunRestartCases, DamagedGrid30StoresStopBeforeTheFirstStep) {
  test::TempDir first;
  const StoreDamage d{water_end_store(first.path, grid30_base())};
  const std::size_t nphblk = d.label_at("PHASE NUMBER FOR GRID BLOCKS");
  const std::size_t iflash = d.label_at("FLASH INDEX FOR GRID BLOCKS");
  const std::size_t phmfr = d.label_at("PHASE MOLAR FRACTION, L-V VALUE (FRACTION)");
  expect_refused({{"the phase numbers and flash indices swapped", d.swapped(nphblk, iflash, phmfr),
                   other_label("PHASE NUMBER FOR GRID BLOCKS", nphblk, "FLASH INDEX FOR GRID BLOCKS")},
                  moles_of_minus_one(d)},
                 grid30_base());
}

// The records of the options the example does not use, damaged in real stores as the example's: the
// aqueous moles of gas solubility (the example with gas dissolving in its water, stored at 40 days) and
// the tracer totals and amounts of the polymer flood (its store at 30 days).
TEST(RunRestartCases, DamagedAqueousAndTracerRecordsStopBeforeTheFirstStep) {
  test::TempDir first;
  const BaseDeck dissolving{test::edited(example_base().text, SOLUBILITY), ""};
  const StoreDamage aq{water_end_store(first.path, dissolving)};
  expect_refused(
      out_of_range_cases(aq, {{"AQUEOUS PHASE COMPONENT MOLES IN EACH GRID BLOCK", 1, 2,
                               "  0.10000000000000+301", "TNKW(1,1)", "0.100000+301", "0 TO 1E+150"}}),
      dissolving);

  const RestartCase polymer = polymer_case("polymer flood", true);
  test::TempDir stored;
  polymer.deck(stored.path, "1", 0.0);
  run_ok(stored.path);
  const StoreDamage d{test::read_lines(stored / "TEST.STO")};
  const std::string huge = "  0.10000000000000+301", minus_one = " -0.10000000000000E+01";
  const std::vector<DamageCase> cases = out_of_range_cases(
      d, {{"ORIGINAL TRACER IN PLACE.", 1, 2, huge, "TRORIG(1)", "0.100000+301", "-1E+150 TO 1E+150"},
          {"TRACER IN PLACE.", 1, 2, " -0.10000000000000+301", "TRINPL(1)", "-0.100000+301",
           "-1E+150 TO 1E+150"},
          {"NET TRACER PRODUCTION.", 1, 2, huge, "TRNETP(1)", "0.100000+301", "-1E+150 TO 1E+150"},
          {"CUMULATIVE TRACER INJECTION.", 1, 2, minus_one, "TRCUMI(1)", "-1", "0 TO 1E+150"},
          {"CUMULATIVE TRACER PRODUCTION.", 1, 2, minus_one, "TRCUMP(1)", "-1", "0 TO 1E+150"},
          {"TOTAL TRACERS", 1, 2, minus_one, "TRTOT(1,1)", "-1", "0 TO 1E+150"}});
  expect_refused(cases, polymer.deck);
}

/// The gas paths of the hysteresis section of a store of the example (300 blocks, three phases): the
/// 0-based line of SFREE(1), and the free gas SFREE(I), the gas direction IHYSTDIR(I,3) and the trapped
/// gas SGTRAP(I) of each block.
struct StoredGasPaths {
  std::size_t sfree = 0;
  std::vector<double> free;
  std::vector<int> direction;
  std::vector<double> trapped;
};

StoredGasPaths stored_gas_paths(const StoreDamage& d) {
  // A per-block real run fills 75 lines of four, an integer run 30 lines of ten: SATTURN by phase,
  // IHYSTDIR by phase, CLAND by phase, then SFREE, SGTURN, SWTURN and SGTRAP.
  const std::size_t h = d.label_at("HYSTERESIS PATH STATE") + 1;
  StoredGasPaths g;
  g.sfree = h + 3 * 75 + 3 * 30 + 3 * 75;
  for (std::size_t l = h + 3 * 75 + 2 * 30; l < h + 3 * 75 + 3 * 30; ++l)
    for (const std::string& w : test::words_of(d.file.at(l))) g.direction.push_back(std::stoi(w));
  for (std::size_t l = g.sfree; l < g.sfree + 75; ++l)
    for (const std::string& w : test::words_of(d.file.at(l))) g.free.push_back(std::stod(w));
  for (std::size_t l = g.sfree + 3 * 75; l < g.sfree + 4 * 75; ++l)
    for (const std::string& w : test::words_of(d.file.at(l))) g.trapped.push_back(std::stod(w));
  EXPECT_EQ(g.direction.size(), 300u);
  EXPECT_EQ(g.trapped.size(), 300u);
  return g;
}

// A store of QVKR3P with the Larsen-Skauge gas and the Fayers oil (digits 4 2 3) numbered as one of
// layout 4, before the one Larsen-Skauge gas rule. At the end of the water segment no gas has turned:
// no gas evaluation has written SFREE, the primary drainage curve, the last gas kr and the scanning
// constants hold today's meaning, and the restart says so and equals the restart of the store as
// written. Part-way through the third segment, water into the gas, the gas of blocks near the injector
// has turned: the Fayers oil would read an SFREE whose meaning today the store does not hold, and the
// restart stops before its first step naming the file's layout, the first block whose gas has turned
// and the line of its SFREE.
TEST(RunRestartCases, OlderQvkr3pStoreWithTheFayersOilIsReadUntilAGasTurns) {
  const test::Edits qv = {{test::COREY_SECTION, test::qvkr3p_section("4  2  3")}};
  const auto numbered_4 = [](std::vector<std::string> lines) {
    const auto layout = std::find(lines.begin(), lines.end(), " STORE LAYOUT");
    EXPECT_NE(layout, lines.end());
    EXPECT_EQ(*(layout + 1), "     6");
    *(layout + 1) = "     4";
    return lines;
  };

  test::TempDir water_end, as_written, as_layout4;
  prepare(water_end.path, "1", qv, StorePoint::WaterEnd, 40.0);
  run_ok(water_end.path);
  const StoreDamage early{test::read_lines(water_end / "TEST.STO")};
  const StoredGasPaths g = stored_gas_paths(early);
  for (std::size_t i = 0; i < g.direction.size(); ++i) {
    ASSERT_EQ(g.direction[i], -1) << "block " << i + 1 << " rising";
    ASSERT_EQ(g.trapped[i], 0.0) << "block " << i + 1 << " never fallen";
  }
  for (const fs::path& dir : {as_written.path, as_layout4.path}) prepare(dir, "2", qv, StorePoint::WaterEnd);
  test::write_file(as_written / "TEST.RES", text_of(early.file));
  test::write_file(as_layout4 / "TEST.RES", text_of(numbered_4(early.file)));
  EXPECT_EQ(run_ok(as_written.path).find("***** NOTE *****"), std::string::npos);
  const std::string console = run_ok(as_layout4.path);
  const std::string note =
      " ***** NOTE *****\n"
      " THE RESTART FILE TEST.RES IS A STORE OF LAYOUT 4; THIS PROGRAM WRITES LAYOUT 6. IT IS READ IN ITS "
      "OWN MEANING:\n"
      "   LSFACT(I), KRGREV(I), KRGSTART(I) WHERE THE GAS HAS NOT RISEN FROM A TURN, AS STORED: THE STORE "
      "HOLDS 1, 0, 0, THE PRIMARY DRAINAGE CURVE\n"
      "   KRGLAST(I), THE GAS KR OF THE LAST LARSEN-SKAUGE GAS EVALUATION, AS STORED: THE STORE HOLDS IT "
      "THERE\n"
      "   CLANDSCAN(I) OF A FALLING GAS THAT TRAPPED NO NEW GAS, AS STORED: THE STORE HOLDS NO 0 THERE\n"
      "   SFREE(I), THE FREE GAS THAT THE FAYERS OIL READS, AS STORED: NO BLOCK'S GAS HAS TURNED, SO NO "
      "GAS EVALUATION HAS WRITTEN IT\n";
  EXPECT_NE(console.find(note), std::string::npos) << console;
  for (const char* file : {"TEST.STO", "TEST.HIS"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(test::read_file(as_written / file) == test::read_file(as_layout4 / file));
  }

  test::TempDir third;
  prepare(third.path, "1", qv, StorePoint::MidThird, 100.0);
  run_ok(third.path);
  const StoreDamage late{test::read_lines(third / "TEST.STO")};
  const StoredGasPaths t = stored_gas_paths(late);
  std::size_t b = 0;
  while (b < t.direction.size() && t.direction[b] != 0 && t.trapped[b] == 0.0) ++b;
  ASSERT_LT(b, t.direction.size()) << "a gas has turned";
  const std::string block = std::to_string(b + 1);
  const std::size_t line = t.sfree + b / 4;
  expect_refused(
      {{"a turned gas of a store numbered 4",
        text_of(numbered_4(late.file)),
        {" A RESTART FILE TEST.RES OF LAYOUT 4, WHICH THIS PROGRAM (LAYOUT 6) CANNOT READ IN ITS OWN "
         "MEANING, SECTION \"HYSTERESIS PATH STATE\":",
         " SFREE(" + block + ") = " + value_text(t.free[b]) +
             ", THE FREE GAS OF THE LARSEN-SKAUGE GAS THAT THE FAYERS OIL READS, WHERE THE GAS HAS TURNED",
         " (IHYSTDIR(" + block + ",3) = " + std::to_string(t.direction[b]) + ", SGTRAP(" + block +
             ") = " + value_text(t.trapped[b]) + "). THIS PROGRAM KEEPS THERE THE FREE GAS ABOVE SGTRAP0 OF",
         " CANNOT BE FOUND: RUN THE DECK FROM ITS START, OR FROM A STORE OF LAYOUT 6.", place(line)}}},
      [&qv](const fs::path& dir, const std::string& istart, double cut_at) {
        prepare(dir, istart, qv, StorePoint::MidThird, cut_at);
      });
}

}  // namespace
}  // namespace mrx
