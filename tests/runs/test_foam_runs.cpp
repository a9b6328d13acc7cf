// Whole runs of the foam deck (tests/decks/foam): 2 x 2 x 1 blocks of water at Sw = 0.75 holding
// 1000 ppm of surfactant beside one hydrocarbon gas; one producer draws the pressure down, water and
// gas flow together through the surfactant solution and, after about a day, oil drops out of the gas
// (So near 0.24) and the gas saturation falls towards its residual before it grows again. The deck
// runs with each foam model: the table model as it stands, the mobility-reduction-factor model and the
// population-balance model by edits. Each run ends normally with its molar balance closed; its "TEST.SOL"
// lines are read in their layouts and their values checked against the model's equations worked in the test;
// the end-of-run factor table and the post-processor factor RFACT are checked against the logged factors. A
// restart of the table model from its store file echoes the stored gas-foam viscosity and flows its first
// step with it, as the continuous run does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "output/s3_file.hpp"
#include "runs/foam_deck.hpp"
#include "runs/foam_log.hpp"
#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;
using test::Edits;

constexpr int NB = 4;

// The table model's limits and table as the deck gives them (concentrations in ppm).
constexpr double CSLIM = 50e-6, SOLIM = 0.3, SWLIM = 0.1, SGLIM = 0.05, RMOBMI = 0.001;
constexpr double TQUA[2] = {50.0, 90.0};
constexpr double TCON[7] = {0.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0};
constexpr double TVEL[2][2] = {{0.5, 5.0}, {0.5, 5.0}};
constexpr double TRES[2][2][7] = {
    {{1.0, 5.0, 10.0, 20.0, 40.0, 60.0, 80.0}, {1.0, 3.0, 6.0, 12.0, 25.0, 35.0, 45.0}},
    {{1.0, 2.0, 4.0, 8.0, 16.0, 24.0, 32.0}, {1.0, 1.5, 3.0, 6.0, 12.0, 18.0, 24.0}}};

/// Piecewise-linear interpolation in an increasing table, the end values held outside it.
double interp(const double* x, const double* y, int n, double v) {
  if (v <= x[0]) return y[0];
  if (v >= x[n - 1]) return y[n - 1];
  int i = 1;
  while (v > x[i]) ++i;
  return y[i - 1] + (v - x[i - 1]) * (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
}

/// The table's factor at quality q (percent), concentration c (mass fraction), velocity v (ft/day):
/// interpolated in velocity, then concentration, then quality.
double table_factor(double q, double c, double v) {
  double R[2];
  for (int k = 0; k < 2; ++k) {
    double by_conc[7];
    for (int l = 0; l < 7; ++l) {
      const double res[2] = {TRES[k][0][l], TRES[k][1][l]};
      by_conc[l] = interp(TVEL[k], res, 2, v);
    }
    R[k] = interp(TCON, by_conc, 7, c * 1e6);
  }
  return interp(TQUA, R, 2, q);
}

// ---------------------------------------------------------------------------------------------------
// The runs.

/// The post-processor files on (IRESTYP 2), the polymer off (the foam models alone set the gas
/// mobility) and the state stored at the end of the run (ISTORE 1).
const Edits COMMON = {
    {"CC   IFPLYT\nCC\n   1\nCC\nCC   NPOLYT\nCC\n   3\nCC\nCC   AP1 AP2 AP3 SSLOPE\nCC\n"
     "   0.008  5.0E-6  2.0E-9  0.1\nCC\nCC   GAMMAC GAMHF POWN\nCC\n   20.0  10.0  1.8\nCC\n"
     "CC   EPRPLY BRK CRK\nCC\n   0.9  100.0  0.0186\n",
     "CC   IFPLYT\nCC\n   0\n"},
    {"     2    2    1    3    3    4    1    1      0        0\n",
     "     2    2    1    3    3    4    1    1      0        2\n"},
    {"CC   ISTART ISTORE\nCC\n     1     0\n", "CC   ISTART ISTORE\nCC\n     1     1\n"},
};

// Mobility-reduction factor (test::MRF_RECORDS): foam above 50 ppm and below So = 0.5, RFMAX 10 at
// the reference gas velocity 1 ft/day, thinning exponent 0.7, the band 0.715 -+ 0.015 in water
// saturation. The model's first evaluation, at start-up, writes the headers; a first step of 0.001
// day, also within the start's first-step time, writes none again.
constexpr double CSTAR = 50e-6, SOSTAR = 0.5, RFMAX = 10.0, VELGR = 1.0, SHRTN = 0.7, EPXLO = 0.015,
                 SWSTAR = 0.715;

struct FoamRun {
  test::TempDir dir;
  test::RunResult result{-1, ""};
  std::vector<std::string> sol;
};

/// The foam deck in dir with the common edits, then `edits`, its foam records replaced when `records`
/// is not empty.
void prepare(const fs::path& dir, const Edits& edits, const std::string& records = "") {
  test::copy_deck("foam", dir);
  std::string deck = test::edited(test::read_file(dir / "INPUT.DAT"), COMMON);
  if (!records.empty()) deck = test::with_foam_records(deck, records);
  test::write_file(dir / "INPUT.DAT", test::edited(deck, edits));
}

void run(FoamRun& r) {
  r.result = test::run_mrx(r.dir.path);
  if (fs::exists(r.dir / "TEST.SOL")) r.sol = test::read_lines(r.dir / "TEST.SOL");
}

bool ended(const FoamRun& r) {
  return r.result.exit_code == 0 &&
         r.result.console.find(" *** END OF SIMULATION 1 ***") != std::string::npos;
}

Edits joined(Edits a, const Edits& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// The values of the record labelled `label`, empty when there is none.
std::vector<double> record(const std::vector<test::StoredRecord>& recs, const std::string& label) {
  for (const auto& r : recs)
    if (r.label == label) return r.values;
  return {};
}

/// The end times of the run's steps, from the history file (printed to four digits).
std::vector<double> step_times(const fs::path& dir) {
  std::vector<double> t;
  for (const auto& row : test::read_history_table(dir / "TEST.HIS", "       NUMBER  TIME(DAYS)"))
    t.push_back(row.at(1));
  return t;
}

/// Whether the steps logged at `before` and `after` follow one another: no step of the run ends between
/// them (the history times are known to 1e-3 of their value).
bool consecutive(const std::vector<double>& times, double before, double after) {
  for (double t : times)
    if (t > before * (1.0 + 1e-3) && t < after * (1.0 - 1e-3)) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Shared checks.

/// The molar balance of every component and of water closes at every table report: from the printed
/// columns (seven digits each) and in the run's own error (below 1e-8 of the moles in place).
void expect_closed_balance(const fs::path& dir) {
  const auto reports = test::read_balance_reports(dir / "TEST.TAB");
  ASSERT_EQ(reports.size(), 2u);
  for (const test::BalanceReport& rep : reports) {
    SCOPED_TRACE("balance at " + std::to_string(rep.days) + " days");
    ASSERT_EQ(rep.rows.size(), 5u);  // three components, total hydrocarbon, water
    for (const test::BalanceRow& b : rep.rows) {
      SCOPED_TRACE(b.name);
      ASSERT_GT(b.original, 0.0);
      EXPECT_GT(b.produced, 0.0);
      const double residual = b.in_place - b.original + b.produced - b.injected;
      EXPECT_LE(std::abs(residual), 5e-7 * (std::abs(b.in_place) + b.original + b.produced + b.injected));
      EXPECT_LE(std::abs(b.percent_error), 1e-6);
    }
  }
}

/// The end-of-run factor table of "TEST.SOL" after its empty line and title: the values of its one
/// layer, in block order (rows along x, the values along y: block (i - 1) NY + j).
std::vector<double> end_factor_table(const std::vector<std::string>& sol) {
  std::vector<double> v;
  auto at = std::find(sol.begin(), sol.end(), " FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)");
  if (at == sol.end() || at == sol.begin()) return v;
  EXPECT_EQ(*(at - 1), " ");  // an empty free-format line: one blank
  EXPECT_EQ(*(at + 1), " LZ =    1");
  EXPECT_EQ(*(at + 2), " LX/LY           1           2");
  for (int row = 1; row <= 2 && at + 2 + row < sol.end(); ++row) {
    const auto f = test::read_layout(*(at + 2 + row), " {I5} {E11.5} {E11.5}");
    EXPECT_TRUE(f) << *(at + 2 + row);
    if (!f) return {};
    EXPECT_EQ(f->num[0], row);
    v.push_back(f->num[1]);
    v.push_back(f->num[2]);
  }
  return v;
}

/// RFACT of each post-processor table, in block order (the file runs the cells with x fastest).
std::map<double, std::vector<double>> post_processor_rfact(const fs::path& dir) {
  std::map<double, std::vector<double>> out;
  const auto entries = test::entries_of(dir / "TEST.S3TAB");
  double time = -1.0;
  for (const test::Entry& e : entries) {
    if (test::trim(e.name) == "TIME") time = e.reals().at(0);
    if (test::trim(e.name) != "RFACT") continue;
    const std::vector<double> cells = e.reals();
    EXPECT_EQ(cells.size(), std::size_t(NB));
    if (cells.size() != std::size_t(NB)) continue;
    // Cell (i, j) is cell i + 2 (j - 1) of the file and block 2 (i - 1) + j.
    std::vector<double> blocks(NB);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        blocks[std::size_t(2 * (i - 1) + j - 1)] = cells[std::size_t(i - 1 + 2 * (j - 1))];
    out[time] = blocks;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------
// The table model.

const std::string L1 = "  FOAM EXISTS AT TIME ={F10.5}";
const std::string L2A = "  FOAM EXISTS AT BLOCK #{I3}  WITH RESISTANCE FACTOR OF{F9.2}";
const std::string L2B =
    "   DUE TO: SURF. CONC.= {F9.7} SAT = {F7.4}{F7.4}{F7.4} V3, FT/D = {F7.4} V3+V1, FT/D = {F7.4} QUA = "
    "{F8.3} CSLIM = {F9.7}";
const std::string L3 =
    "  FOAM COALESCED AT BLOCK #{I3}   DUE TO: SURF. CONC.= {F9.7} SAT = {F7.4}{F7.4}{F7.4}   CSLIM = {F9.7}";
const std::string L4 =
    "  BLOCK #{I3}  EFF. RESISTANCE FACTOR = {F9.2} TOTAL REL. MOBILITY = {F7.4} RMOB1 = {F7.4} RMOB3 = "
    "{F7.4}";

/// One step of the table model's log.
struct TableStep {
  double time = 0;
  std::map<int, std::vector<double>> born;       ///< block: factor, Cs, Sw, So, Sg, V3, V3+V1, QUA, CSLIM
  std::map<int, std::vector<double>> coalesced;  ///< block: Cs, Sw, So, Sg, CSLIM
  std::map<int, std::vector<double>> applied;    ///< block: factor, lambda_f, lambda_w, m
};

/// The steps of the table model's log; every foam line of the file must be read in its layout.
std::vector<TableStep> table_steps(const std::vector<std::string>& sol) {
  std::vector<TableStep> steps;
  for (std::size_t k = 0; k < sol.size(); ++k) {
    const std::string& line = sol[k];
    if (line.rfind("  FOAM ", 0) != 0 && line.rfind("  BLOCK #", 0) != 0) continue;
    if (const auto f = test::read_layout(line, L1)) {
      steps.push_back({f->num[0], {}, {}, {}});
      continue;
    }
    if (steps.empty()) {
      ADD_FAILURE() << "a foam line before the first step line: " << line;
      continue;
    }
    TableStep& s = steps.back();
    if (const auto f = test::read_layout(line, L2A)) {
      const auto g = k + 1 < sol.size() ? test::read_layout(sol[k + 1], L2B) : std::nullopt;
      EXPECT_TRUE(g) << (k + 1 < sol.size() ? sol[k + 1] : "end of file");
      if (!g) continue;
      std::vector<double> v = {f->num[1]};
      v.insert(v.end(), g->num.begin(), g->num.end());
      s.born[int(f->num[0])] = v;
      ++k;
    } else if (const auto f = test::read_layout(line, L3)) {
      s.coalesced[int(f->num[0])] = {f->num.begin() + 1, f->num.end()};
    } else if (const auto f = test::read_layout(line, L4)) {
      s.applied[int(f->num[0])] = {f->num.begin() + 1, f->num.end()};
    } else {
      ADD_FAILURE() << "a foam line in no layout: " << line;
    }
  }
  return steps;
}

/// Checks every step of a table-model log against the model, with the end times of all the run's steps
/// (a step with no foam anywhere logs nothing, and ends every block's foam); `carried` are the blocks
/// whose foam came over a restart into the first step, with the factor the store carried for each.
/// Returns the factor each block applied in the last step logged.
std::map<int, double> check_table_log(const std::vector<TableStep>& steps, const std::vector<double>& times,
                                      const std::map<int, double>& carried = {}) {
  std::set<int> foam;
  for (const auto& [b, f] : carried) foam.insert(b);
  std::map<int, double> factor = carried;  // the factor each foam block carries into the next step
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const TableStep& s = steps[k];
    SCOPED_TRACE("step to " + std::to_string(s.time) + " days");
    if (k > 0 && !consecutive(times, steps[k - 1].time, s.time)) {
      foam.clear();
      factor.clear();
    }
    for (const auto& [b, v] : s.born) {
      SCOPED_TRACE("new foam in block " + std::to_string(b));
      EXPECT_EQ(foam.count(b), 0u);
      const double Cs = v[1], Sw = v[2], So = v[3], Sg = v[4], V3 = v[5], V31 = v[6], QUA = v[7];
      EXPECT_DOUBLE_EQ(v[8], CSLIM);
      // The generation test, to the printed digits.
      EXPECT_GT(Cs, CSLIM - 5e-8);
      EXPECT_LT(So, SOLIM + 5e-5);
      EXPECT_GT(Sg, SGLIM - 5e-5);
      EXPECT_GT(Sw, SWLIM - 5e-5);
      // The quality is the gas share of the water-plus-gas velocity; at start-up, before any flow, the
      // velocities and the quality are 0.
      if (s.time == 0.0) {
        EXPECT_EQ(V3, 0.0);
        EXPECT_EQ(V31, 0.0);
        EXPECT_EQ(QUA, 0.0);
      } else {
        EXPECT_GT(V31, 0.01);
        EXPECT_NEAR(QUA, 100.0 * V3 / V31, 5e-4 + 100.0 * 5e-5 * (1.0 / V31 + V3 / (V31 * V31)));
      }
      // The factor from the table, at least 1. The inputs are printed to 5e-8, 5e-5 and 5e-4: the
      // table's steepest slopes (0.2 per ppm, 5.6 per ft/day, 0.6 per percent) move it by < 1e-3.
      EXPECT_NEAR(v[0], std::max(1.0, table_factor(QUA, Cs, V31)), 0.005 + 1e-3);
      factor[b] = v[0];
      foam.insert(b);
    }
    for (const auto& [b, v] : s.coalesced) {
      SCOPED_TRACE("coalescence in block " + std::to_string(b));
      EXPECT_EQ(foam.count(b), 1u);
      const double Cs = v[0], Sw = v[1], So = v[2], Sg = v[3];
      EXPECT_TRUE(Cs < CSLIM + 5e-8 || So > SOLIM - 5e-5 || Sg < SGLIM + 5e-5 || Sw < SWLIM + 5e-5);
      foam.erase(b);
      factor.erase(b);
    }
    // Every foam block, and no other, has its factor applied.
    std::set<int> applied;
    for (const auto& [b, v] : s.applied) applied.insert(b);
    EXPECT_EQ(applied, foam);
    for (const auto& [b, v] : s.applied) {
      SCOPED_TRACE("factor applied in block " + std::to_string(b));
      const double eff = v[0], lf = v[1], lw = v[2], m = v[3];
      // The applied mobility m is RMOBMI where lambda_f falls below it, else lambda_f where that lies
      // below the gas mobility lambda_g, else lambda_g; the gas viscosity becomes krg / m, so the factor
      // is lambda_g / m and lambda_g = factor x m. With the factor R the block carries into the step,
      // lambda_f = (lambda_g + lambda_w) / R - lambda_w. Each printed value is known to half its last
      // digit; the tolerances carry that through.
      if (!factor.count(b)) {
        ADD_FAILURE() << "no factor carried into the step";
        continue;
      }
      const double R = factor.at(b);
      if (std::isnan(lf)) {
        // lambda_f beyond its field (a carried factor far below 1): above the gas mobility, no change.
        EXPECT_EQ(eff, 1.0);
        EXPECT_LT(R, (m + lw) / 999.0);
        continue;
      }
      const bool floor = lf < RMOBMI - 5e-5;
      if (floor) {
        EXPECT_NEAR(m, RMOBMI, 5e-5);
      }
      const double mt = floor ? RMOBMI : m;
      const double lg = eff * mt, dlg = eff * (floor ? 0.0 : 5e-5) + mt * 0.005;
      EXPECT_GT(lg + dlg, 0.0);
      EXPECT_NEAR(lf, (lg + lw) / R - lw, (dlg + 5e-5) / R + (lg + lw) * 0.005 / (R * R) + 1e-4);
      if (!floor && lg < lf - dlg - 5e-5) {
        EXPECT_EQ(eff, 1.0);  // the gas mobility already below lambda_f: no change
      } else if (!floor) {
        EXPECT_NEAR(m, lf, 1e-4);
      }
      factor[b] = eff;
    }
  }
  return factor;
}

// The table model as the deck holds it: foam forms at start-up, before the first step, in every block
// (each holds gas in the surfactant water), its factor from the table at no flow, and the first step
// flows with it; the factor comes from the table and is applied every step; the end table holds the
// factors of the last step; RFACT, the factor of the other two models, keeps its start value 1.
TEST(RunFoam, TableModelLogsItsFactorsAndEndsWithThemInTheFactorTable) {
  FoamRun r;
  prepare(r.dir.path, {});
  run(r);
  ASSERT_TRUE(ended(r)) << r.result.console;
  expect_closed_balance(r.dir.path);

  const std::vector<TableStep> steps = table_steps(r.sol);
  ASSERT_GE(steps.size(), 5u) << "foam in several steps";
  EXPECT_EQ(steps[0].time, 0.0);
  EXPECT_EQ(steps[0].born.size(), std::size_t(NB));
  EXPECT_EQ(steps[0].applied.size(), std::size_t(NB));
  std::size_t born = 0;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    born += steps[k].born.size();
    if (k > 0) {
      EXPECT_GT(steps[k].time, steps[k - 1].time);
    }
  }
  EXPECT_GE(born, 1u);
  const std::vector<double> times = step_times(r.dir.path);
  ASSERT_GE(times.size(), steps.size());
  EXPECT_NEAR(times.back(), 30.0, 1e-9);
  const std::map<int, double> last = check_table_log(steps, times);

  // The foam was there to the last step: the end table holds the last factors, 1 where no foam is.
  ASSERT_FALSE(steps.back().applied.empty());
  EXPECT_EQ(steps.back().time, 30.0);
  const std::vector<double> table = end_factor_table(r.sol);
  ASSERT_EQ(table.size(), std::size_t(NB));
  for (int b = 1; b <= NB; ++b) {
    SCOPED_TRACE("block " + std::to_string(b));
    const auto f = last.find(b);
    // The log prints the factor F9.2 (to 0.005), the table E11.5 (to 5e-4 at factors of 10 to 100).
    EXPECT_NEAR(table[std::size_t(b - 1)], f == last.end() ? 1.0 : f->second, 0.0055);
  }

  const auto rfact = post_processor_rfact(r.dir.path);
  ASSERT_EQ(rfact.size(), 2u);
  for (const auto& [t, v] : rfact) EXPECT_EQ(v, std::vector<double>(NB, 1.0)) << t;
}

// ---------------------------------------------------------------------------------------------------
// The mobility-reduction-factor model.

const std::string MRF_ROW = "  {A10}  {E10.5}  {I3}  {F11.9}  {F7.4}{F7.4}{F7.4}  {F10.5}  {F10.2}  {F10.2}";
const std::string MRF_COALESCED = "  *COALESCED  {E10.5}  {I3}  {F11.9}  {F7.4}{F7.4}{F7.4}";

struct MrfRow {
  std::string label;
  double Cs, Sw, So, Sg, Ug, Rt, Rf;
};
struct MrfStep {
  double time = 0;
  std::map<int, MrfRow> rows;
  std::map<int, double> coalesced;  ///< block: Sw
};

/// The steps of the model's log: every line that starts with a row label must be a row in its layout,
/// after an empty line.
std::vector<MrfStep> mrf_steps(const std::vector<std::string>& sol) {
  std::vector<MrfStep> steps;
  const std::set<std::string> LABELS = {"TRANSITION", " **  NEW  ", std::string(10, ' '), "*COALESCED"};
  for (std::size_t k = 0; k < sol.size(); ++k) {
    const std::string& line = sol[k];
    if (line.size() < 14 || line.rfind("  ", 0) != 0 || !LABELS.count(line.substr(2, 10)) ||
        line.substr(12, 2) != "  ")
      continue;
    const auto row = test::read_layout(line, MRF_ROW);
    const auto dry = row ? std::nullopt : test::read_layout(line, MRF_COALESCED);
    EXPECT_TRUE(row || dry) << line;
    if (!row && !dry) continue;
    EXPECT_TRUE(k > 0 && sol[k - 1].empty()) << line;
    const auto& f = row ? *row : *dry;
    const double time = f.num[0];
    if (steps.empty() || steps.back().time != time) steps.push_back({time, {}, {}});
    const int b = int(f.num[1]);
    if (dry)
      steps.back().coalesced[b] = f.num[3];
    else
      steps.back().rows[b] = {f.text[0], f.num[2], f.num[3], f.num[4],
                              f.num[5],  f.num[6], f.num[7], f.num[8]};
  }
  return steps;
}

// The mobility-reduction-factor model: its headers once, at its start-up evaluation; per step a row for
// every foam block, the thinned factor RFMAX (Ug / VELGR)^(SHRTN - 1), the factor used (faded to 1
// across the water-saturation band, the thinned factor above it), the labels from the band and from
// the block's foam in the step before; RFACT at both table times and the end table hold the factors
// of the rows of that step, 1 elsewhere.
TEST(RunFoam, MobilityReductionModelLogsTheThinnedAndUsedFactorsAndReportsThem) {
  FoamRun r;
  prepare(r.dir.path,
          {{"   30.0    0.1    1    0.0    0.0\n", "   30.0    0.001    1    0.0    0.0\n"},
           {"    1.0   0.01   0.05   0.10   0.01   0.50\n", "    1.0   0.001   0.05   0.10   0.01   0.50\n"}},
          test::MRF_RECORDS);
  run(r);
  ASSERT_TRUE(ended(r)) << r.result.console;
  expect_closed_balance(r.dir.path);

  const std::vector<MrfStep> steps = mrf_steps(r.sol);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers,
                "    %9.7f     %7.4f     %7.4f     %7.4f     %7.2f     %7.2f     %7.4f", CSTAR, SOSTAR,
                SWSTAR, EPXLO, RFMAX, VELGR, SHRTN);
  const auto blanks = [](int n) { return std::string(std::size_t(n), ' '); };
  const std::vector<std::string> want_headers = {
      "",
      blanks(6) + "min Cs*" + blanks(5) + "max So*  " + blanks(3) + "min Sw*  " + blanks(4) + "  dSw* " +
          blanks(5) + "  Rmax  " + blanks(3) + " Ug,ref" + blanks(6) + "  Exp. ",
      numbers,
      "",
      blanks(2) + "   FOAM   " + blanks(2) + "   TIME   " + blanks(2) + "BLK" + blanks(2) + "SURF. CONC." +
          blanks(2) + "   S1     S2     S3  " + blanks(2) + "    Ug    " + blanks(2) + "THINNED Rf" +
          blanks(2) + "   USED Rf",
      blanks(2) + std::string(99, '-')};
  // Written once, at the start-up evaluation (time 0), before its rows.
  EXPECT_EQ(std::count(r.sol.begin(), r.sol.end(), want_headers[1]), 1);
  const auto head = std::find(r.sol.begin(), r.sol.end(), want_headers[1]);
  ASSERT_NE(head, r.sol.end());
  ASSERT_GE(head - r.sol.begin(), 1);
  ASSERT_GE(r.sol.end() - head, 6);
  EXPECT_EQ(std::vector<std::string>(head - 1, head + 5), want_headers);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0].time, 0.0);

  ASSERT_GE(steps.size(), 5u);
  const double lower = SWSTAR - EPXLO, upper = SWSTAR + EPXLO;
  const std::vector<double> times = step_times(r.dir.path);
  ASSERT_GE(times.size(), steps.size());
  std::set<int> foam;
  std::set<std::string> labels;
  int coalesced = 0;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const MrfStep& s = steps[k];
    SCOPED_TRACE("step to " + std::to_string(s.time) + " days");
    // A step that logs nothing holds no foam.
    if (k > 0 && !consecutive(times, steps[k - 1].time, s.time)) foam.clear();
    std::set<int> now;
    for (const auto& [b, w] : s.rows) {
      SCOPED_TRACE("block " + std::to_string(b));
      labels.insert(w.label);
      EXPECT_GT(w.Cs, CSTAR - 5e-10);
      EXPECT_LT(w.So, SOSTAR + 5e-5);
      EXPECT_GT(w.Sg, 0.0);
      // The thinned factor from the printed Ug (5e-6 ft/day), where that is known to 1%; below, the
      // velocity lies under VELGR and the factor is RFMAX or above.
      if (w.Ug >= 1e-3) {
        const double Rt = RFMAX * std::pow(w.Ug / VELGR, SHRTN - 1.0);
        EXPECT_NEAR(w.Rt, Rt, 0.005 + Rt * (1.0 - SHRTN) * 5e-6 / w.Ug);
      } else {
        EXPECT_GE(w.Rt, RFMAX);
      }
      const bool in_band = w.Sw <= upper + 5e-5, above = w.Sw >= upper - 5e-5;
      ASSERT_GE(w.Sw, lower - 5e-5);
      if (w.label == "TRANSITION") {
        EXPECT_TRUE(in_band);
        const double Rf = 1.0 + (w.Rt - 1.0) * (w.Sw - lower) / (2.0 * EPXLO);
        EXPECT_NEAR(w.Rf, Rf, 0.005 + 0.005 + (w.Rt - 1.0) / (2.0 * EPXLO) * 5e-5);
      } else {
        EXPECT_TRUE(above);
        EXPECT_EQ(w.label, foam.count(b) ? std::string(10, ' ') : " **  NEW  ");
        EXPECT_EQ(w.Rf, w.Rt);
      }
      now.insert(b);
    }
    for (const auto& [b, Sw] : s.coalesced) {
      EXPECT_EQ(foam.count(b), 1u) << "coalesced block " << b;
      EXPECT_LT(Sw, lower + 5e-5) << "coalesced block " << b;
      ++coalesced;
    }
    foam = now;
  }
  // The water crosses the band: foam forms, continues, fades and dries out.
  EXPECT_EQ(labels, (std::set<std::string>{" **  NEW  ", std::string(10, ' '), "TRANSITION"}));
  EXPECT_GE(coalesced, 1);

  // The factors of the rows of the step that ends at t, 1 in the other blocks (all of them when the
  // step logged no row).
  const auto factors_at = [&](double t) {
    std::vector<double> f(NB, 1.0);
    for (const MrfStep& s : steps)
      if (std::abs(s.time - t) <= 5e-5 * t)
        for (const auto& [b, w] : s.rows) f[std::size_t(b - 1)] = w.Rf;
    return f;
  };
  const auto rfact = post_processor_rfact(r.dir.path);
  ASSERT_EQ(rfact.size(), 2u);
  for (const auto& [t, v] : rfact) {
    SCOPED_TRACE("RFACT at " + std::to_string(t) + " days");
    const std::vector<double> f = factors_at(t);
    for (int b = 0; b < NB; ++b)
      EXPECT_NEAR(v[std::size_t(b)], f[std::size_t(b)], 0.005) << "block " << b + 1;
  }
  const std::vector<double> table = end_factor_table(r.sol);
  const std::vector<double> f = factors_at(30.0);
  ASSERT_EQ(table.size(), std::size_t(NB));
  for (int b = 0; b < NB; ++b)
    EXPECT_NEAR(table[std::size_t(b)], f[std::size_t(b)], 0.005) << "block " << b + 1;
}

// ---------------------------------------------------------------------------------------------------
// The population-balance model.

// Local-equilibrium texture of at most ANFS = 1e8 bubbles/ft3 where the surfactant reaches 500 ppm
// and the oil stays below 0.9; the J-function capillary pressure (ICPRES 1) drives the coalescence.
constexpr double ANFS = 1e8;
const Edits CAPILLARY_PRESSURE = {test::CAPILLARY_PRESSURE};

// The population-balance model: the gas viscosity of every treated block rises with its texture, so
// RFACT, the ratio of the raised to the plain viscosity, is above 1 where a texture is stored and 1 in
// the blocks never treated; the texture lies between 0 and ANFS. The resistance factor of the table
// model is never set: the end table holds zeros.
TEST(RunFoam, PopulationBalanceModelRaisesTheGasViscosityWithTheTexture) {
  FoamRun r;
  prepare(r.dir.path,
          joined(CAPILLARY_PRESSURE,
                 {{"   30.0    0.1    1    0.0    0.0\n", "   20.5    0.1    1    0.0    0.0\n"}}),
          test::popbal_records(1, "0.0"));
  run(r);
  ASSERT_TRUE(ended(r)) << r.result.console;
  expect_closed_balance(r.dir.path);

  EXPECT_EQ(end_factor_table(r.sol), std::vector<double>(NB, 0.0));

  // The state stored at the end of the run, the second table time.
  const auto stored = test::read_store_records(r.dir / "TEST.STO");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0].values.at(0), 20.5);
  const std::vector<double> flags = record(stored, " FOAM TRACKING FLAG FOR EACH BLOCK");
  const std::vector<double> texture = record(stored, " FOAM TEXTURE");
  ASSERT_EQ(flags.size(), std::size_t(NB));
  ASSERT_EQ(texture.size(), std::size_t(NB));

  const auto rfact = post_processor_rfact(r.dir.path);
  ASSERT_EQ(rfact.size(), 2u);
  const std::vector<double>& last = rfact.rbegin()->second;
  int treated = 0;
  for (int b = 0; b < NB; ++b) {
    SCOPED_TRACE("block " + std::to_string(b + 1));
    const auto k = std::size_t(b);
    if (flags[k] == 0.0) {
      EXPECT_EQ(texture[k], 0.0);
      for (const auto& [t, v] : rfact) EXPECT_EQ(v[k], 1.0) << t;
      continue;
    }
    EXPECT_EQ(flags[k], 1.0);
    ++treated;
    EXPECT_GT(texture[k], 0.0);
    EXPECT_LT(texture[k], ANFS);
    EXPECT_GT(last[k], 1.0);
  }
  EXPECT_GE(treated, 1);
}

// ---------------------------------------------------------------------------------------------------
// The restart of the table model.

/// The recurrent data in two segments: to 0.5 day, while the gas flows, then one step of 0.1 day. The
/// splits and stability tests converge to 1e-12 in place of the deck's 1e-10 to 3e-8, so that two runs
/// whose states differ in the 15th digit (the store keeps 14) part by far less than 1e-9 over the step.
const Edits TWO_SEGMENTS = {
    {"   1.0E-10  2.0E-10  3.0E-10  1.0E-8  2.0E-8  3.0E-8\n",
     "   1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12\n"},
    {"   30.0    0.1    1    0.0    0.0\n", "    0.5    0.1    1    0.0    0.0\n"},
    {"  1000.0\nCC\nCC   END OF THE RECURRENT DATA",
     "  1000.0\nCC\nCC   TM(D) DT(D) NWELLS GORLIM WORLIM\nCC\n    0.6    0.1    1    0.0    0.0\nCC\nCC   "
     "DTMAX(D) "
     "DTMIN(D) DSLIM DPLIM DVLIM DMFACT\nCC\n    1.0   0.01   0.05   0.10   0.01   0.50\nCC\nCC   WELL NO., "
     "TYPE\nCC\n    1   -2\nCC\nCC   PBH(PSIA)\nCC\n  1000.0\nCC\nCC   END OF THE RECURRENT DATA"},
};
const Edits FIRST_SEGMENT_ONLY = {
    {"   1.0E-10  2.0E-10  3.0E-10  1.0E-8  2.0E-8  3.0E-8\n",
     "   1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12\n"},
    {"   30.0    0.1    1    0.0    0.0\n", "    0.5    0.1    1    0.0    0.0\n"},
};
const Edits RESTARTED = {
    {"CC   ISTART ISTORE\nCC\n     1     1\n", "CC   ISTART ISTORE\nCC\n     2     1\n"},
};

/// The largest difference between two stores' flow records (those before the foam records), relative
/// to the value or the record's largest magnitude.
double largest_difference(const std::vector<test::StoredRecord>& a,
                          const std::vector<test::StoredRecord>& b) {
  double worst = 0.0;
  for (std::size_t r = 0; r < std::min(a.size(), b.size()); ++r) {
    EXPECT_EQ(a[r].label, b[r].label);
    if (a[r].label == " FLAG FOR FOAM EXISTENCE") return worst;
    EXPECT_EQ(a[r].values.size(), b[r].values.size()) << a[r].label;
    if (a[r].values.size() != b[r].values.size()) continue;
    double scale = 0;
    for (double v : a[r].values) scale = std::max(scale, std::abs(v));
    for (std::size_t k = 0; k < a[r].values.size(); ++k) {
      const double x = a[r].values[k], y = b[r].values[k];
      const double d = std::abs(x - y) / std::max({std::abs(x), std::abs(y), scale, 1e-300});
      worst = std::max(worst, d);
    }
  }
  ADD_FAILURE() << "no foam records";
  return worst;
}

// The table model restarted at 0.5 day from the store of a run that ended there. The restart echoes
// the stored gas-foam viscosity and flows its first step with it: the step to 0.6 day ends in the
// state of the continuous run. A restart that flowed with the plain gas viscosity (the same store with
// its foam flag cleared) ends elsewhere. The restored foam blocks carry the resistance factors the
// store holds into their first step, as the continuous run's blocks do, and no block is logged as new.
TEST(RunFoam, TableModelRestartEchoesAndFlowsWithTheStoredGasFoamViscosity) {
  FoamRun continuous, first, restarted, plain;
  prepare(continuous.dir.path, TWO_SEGMENTS);
  prepare(first.dir.path, FIRST_SEGMENT_ONLY);
  prepare(restarted.dir.path, joined(TWO_SEGMENTS, RESTARTED));
  prepare(plain.dir.path, joined(TWO_SEGMENTS, RESTARTED));
  run(continuous);
  run(first);
  ASSERT_TRUE(ended(continuous)) << continuous.result.console;
  ASSERT_TRUE(ended(first)) << first.result.console;

  const auto stored = test::read_store_records(first.dir / "TEST.STO");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0].values.at(0), 0.5);
  const std::vector<double> flag = record(stored, " FLAG FOR FOAM EXISTENCE");
  const std::vector<double> tracked = record(stored, " FOAM TRACKING FLAG FOR EACH BLOCK");
  const std::vector<double> visfoam = record(stored, " VISCOSITY OF GAS-FOAM PHASE");
  ASSERT_EQ(flag, std::vector<double>{1.0});
  ASSERT_EQ(tracked.size(), std::size_t(NB));
  ASSERT_EQ(visfoam.size(), std::size_t(NB));
  // The factors the store carries for the next step (the table model's resistance factors first).
  const std::vector<double> factors = record(stored, " FOAM FACTORS OF THE LAST STEP");
  ASSERT_EQ(factors.size(), std::size_t(2 * NB));
  std::map<int, double> carried;
  for (int b = 1; b <= NB; ++b)
    if (tracked[std::size_t(b - 1)] == 1.0) carried[b] = factors[std::size_t(b - 1)];
  ASSERT_FALSE(carried.empty());

  fs::copy_file(first.dir / "TEST.STO", restarted.dir / "TEST.RES");
  run(restarted);
  ASSERT_TRUE(ended(restarted)) << restarted.result.console;

  // The echo: the stored viscosity of every block, one blank and four E22.14 fields a line.
  const std::vector<std::string> echo = test::read_lines(restarted.dir / "TEST.ECH");
  const auto at = std::find(echo.begin(), echo.end(), "     VISCOSITY OF GAS-FOAM PHASE");
  ASSERT_NE(at, echo.end());
  ASSERT_NE(at + 1, echo.end());
  const auto echoed = test::read_layout(*(at + 1), " {E22.14}   {E22.14}   {E22.14}   {E22.14}");
  ASSERT_TRUE(echoed) << *(at + 1);
  for (int b = 1; b <= NB; ++b) {
    // Foam blocks take the stored value; the others the viscosity of the restored state, which is the
    // one stored to its rounding.
    const double want = visfoam[std::size_t(b - 1)], got = echoed->num[std::size_t(b - 1)];
    if (carried.count(b))
      EXPECT_EQ(got, want) << "block " << b;
    else
      EXPECT_NEAR(got, want, 1e-12 * want) << "block " << b;
  }

  // The first step after the restart flows as the continuous run's.
  const auto want = test::read_store_records(continuous.dir / "TEST.STO");
  const auto got = test::read_store_records(restarted.dir / "TEST.STO");
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(want[0].values.at(0), 0.6);
  EXPECT_EQ(got[0].values.at(0), 0.6);
  EXPECT_LE(largest_difference(want, got), 1e-9);
  EXPECT_EQ(record(got, " FOAM TRACKING FLAG FOR EACH BLOCK"),
            record(want, " FOAM TRACKING FLAG FOR EACH BLOCK"));

  // The same store with its foam flag cleared: the plain gas viscosity in the first step.
  std::string store = test::read_file(first.dir / "TEST.STO");
  const std::string FLAG = " FLAG FOR FOAM EXISTENCE\n     1\n";
  const auto flag_at = store.find(FLAG);
  ASSERT_NE(flag_at, std::string::npos);
  store = store.substr(0, flag_at) + " FLAG FOR FOAM EXISTENCE\n     0\n";
  test::write_file(plain.dir / "TEST.RES", store);
  run(plain);
  ASSERT_TRUE(ended(plain)) << plain.result.console;
  EXPECT_GT(largest_difference(want, test::read_store_records(plain.dir / "TEST.STO")), 1e-6);

  // The restarted run's log: the restored blocks continue in the first step with the factors stored.
  const std::vector<TableStep> steps = table_steps(restarted.sol);
  ASSERT_FALSE(steps.empty());
  EXPECT_TRUE(steps[0].born.empty());
  check_table_log(steps, step_times(restarted.dir.path), carried);
}

// The producer's block stands near the oil's residual (kr_o some 0.005) while the water leaves it: the
// oil's mobility follows the water the stream takes away as much as the gas the falling pressure
// frees, and the well term that answers the block pressure along both holds the deck's oil at steps
// of up to a day within 5 % of its run at DTMAX / 50 (0.02 day, within 0.3 % of DTMAX / 200). Both
// runs start with a step of 1e-4 day, so that the first step's foam is the same. Taking the answer of
// the split at fixed moles alone, the oil came out 10.5 % low.
TEST(RunFoam, ProducerOilAtDaySteps) {
  FoamRun run1, small;
  const Edits first_step = {
      {"   30.0    0.1    1    0.0    0.0\n", "   30.0    0.0001    1    0.0    0.0\n"}};
  const Edits small_steps = {
      {"    1.0   0.01   0.05   0.10   0.01   0.50\n", "    0.02   0.01   0.05   0.10   0.01   0.50\n"},
      {"      7      3     2     2     100     2        100\n",
       "      7      3     2     2    2000     2        100\n"}};
  for (FoamRun* r : {&run1, &small}) {
    test::copy_deck("foam", r->dir.path);
    const std::string deck = test::edited(test::read_file(r->dir / "INPUT.DAT"), first_step);
    test::write_file(r->dir / "INPUT.DAT", r == &small ? test::edited(deck, small_steps) : deck);
    run(*r);
    ASSERT_TRUE(ended(*r)) << r->result.console;
  }
  const auto oil = [](const FoamRun& r) {
    const auto rows = test::read_history_table(r.dir / "TEST.HIS", " CUMULATIVE SURFACE PRODUCTION:");
    return rows.empty() || rows.back()[0] != 30.0 ? 0.0 : rows.back()[3];
  };
  ASSERT_GT(oil(small), 0.0);
  EXPECT_NEAR(oil(run1) / oil(small), 1.0, 0.05);
}

}  // namespace
}  // namespace mrx
