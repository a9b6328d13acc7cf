// Whole runs whose result files must hold only numbers that fit their fields. A segment that gives
// DTMIN above DTMAX keeps its steps at DTMAX: the restarted example whose segment asks for DTMIN 500
// and the foam deck with DTMIN above DTMAX end normally, their steps at most DTMAX and no result file
// holding a non-finite number or a field of asterisks. The foam deck runs to its end with its polymer
// and foam; given polymer records whose aqueous viscosity no contour field holds, it stops at the
// contour time naming the file, the record, the block and the quantity, with the contour lines written
// before it kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runs/foam_log.hpp"
#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;
using test::Edits;

/// The report and store files of a run.
constexpr const char* RESULT_FILES[] = {"TEST.TAB", "TEST.PRF", "TEST.CON", "TEST.HIS", "TEST.STO"};

/// Every line of the result files of dir that holds a non-finite number or a field of asterisks.
std::vector<std::string> unwritable_fields(const fs::path& dir) {
  std::vector<std::string> bad;
  for (const char* name : RESULT_FILES) {
    if (!fs::exists(dir / name)) continue;
    int n = 0;
    for (const std::string& line : test::read_lines(dir / name)) {
      ++n;
      if (line.find("NaN") != std::string::npos || line.find("Infinity") != std::string::npos ||
          line.find("**") != std::string::npos)
        bad.push_back(std::string(name) + ":" + std::to_string(n) + ": " + line);
    }
  }
  return bad;
}

/// The step lengths of TEST.ERR (its second column) of the steps that end after `after` days.
std::vector<double> step_lengths(const fs::path& dir, double after) {
  std::vector<double> out;
  for (const std::string& line : test::read_lines(dir / "TEST.ERR")) {
    const auto w = test::words_of(line);
    double t = 0, dt = 0;
    if (w.size() >= 2 && test::number_of(w[0], t) && test::number_of(w[1], dt) && t > after)
      out.push_back(dt);
  }
  return out;
}

// The example stored after its first day (its water segment cut to end there), then restarted with
// the water segment to 60 days asking for DTMIN 500 above DTMAX 10: the restart goes on part-way
// through the segment under the automatic step control, which before took one step of DTMIN cut to the
// segment end (59 days here, 364 in the full deck) and stored NaN phase compositions. Its steps keep
// to DTMAX.
TEST(RunResultFields, RestartWithDtminAboveDtmaxKeepsItsStepsAtDtmax) {
  test::TempDir first, restarted;
  const Edits store = {{"CC\n     1     0\n", "CC\n     1     1\n"},
                       {"  365.0    1.0    2    0.0    0.0", "    1.0    1.0    2    0.0    0.0"},
                       {"  730.0    1.0    1    0.0    0.0", "    0.0    0.0    0    0.0    0.0"}};
  test::prepare_example_deck(first.path, store);
  const auto r1 = test::run_mrx(first.path);
  ASSERT_EQ(r1.exit_code, 0) << r1.console;
  fs::copy_file(first / "TEST.STO", restarted / "TEST.RES");

  const Edits restart = {{"CC\n     1     0\n", "CC\n     2     1\n"},
                         {"  365.0    1.0    2    0.0    0.0", "   60.0    1.0    2    0.0    0.0"},
                         {"   10.0   0.01", "   10.0   500.0"},
                         {"  730.0    1.0    1    0.0    0.0", "    0.0    0.0    0    0.0    0.0"}};
  test::prepare_example_deck(restarted.path, restart);
  const auto r2 = test::run_mrx(restarted.path);
  ASSERT_EQ(r2.exit_code, 0) << r2.console;
  EXPECT_NE(r2.console.find(" *** WARNING: DTMIN = 500 ABOVE DTMAX = 10 OF SEGMENT 1 (FILE INPUT.DAT, "
                            "LINE 389): THE STEPS ARE DTMAX"),
            std::string::npos)
      << r2.console;
  EXPECT_NE(r2.console.find(test::EXAMPLE_RUN_END), std::string::npos) << r2.console;
  // From 1 to 60 days: steps of DTMAX, the last cut to the segment end.
  const std::vector<double> steps = step_lengths(restarted.path, 1.0);
  ASSERT_EQ(steps.size(), 6u);
  for (std::size_t n = 0; n + 1 < steps.size(); ++n) EXPECT_EQ(steps[n], 10.0) << "step " << n + 1;
  EXPECT_EQ(steps.back(), 9.0);
  EXPECT_EQ(unwritable_fields(restarted.path), std::vector<std::string>{});
  const auto records = test::read_store_records(restarted / "TEST.STO");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].values[0], 60.0);
}

/// The polymer records of the foam deck, and the deck without them (the polymer off).
const std::pair<std::string, std::string> POLYMER_OFF = {
    "CC   IFPLYT\nCC\n   1\nCC\nCC   NPOLYT\nCC\n   3\nCC\nCC   AP1 AP2 AP3 SSLOPE\nCC\n"
    "   0.008  5.0E-6  2.0E-9  0.1\nCC\nCC   GAMMAC GAMHF POWN\nCC\n   20.0  10.0  1.8\nCC\n"
    "CC   EPRPLY BRK CRK\nCC\n   0.9  100.0  0.0186\n",
    "CC   IFPLYT\nCC\n   0\n"};

// The foam deck, the polymer off, with DTMIN 5 above DTMAX 1: its steps keep to DTMAX (after the
// segment's first step of 0.1 day), and its result files hold only numbers that fit.
TEST(RunResultFields, FoamDeckWithDtminAboveDtmaxEndsWithEveryFieldWritten) {
  test::TempDir dir;
  test::prepare_deck("foam", dir.path, {POLYMER_OFF, {"    1.0   0.01   0.05", "    1.0   5.0   0.05"}});
  const auto r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find(" *** WARNING: DTMIN = 5 ABOVE DTMAX = 1 OF SEGMENT 1 (FILE INPUT.DAT, LINE 550): "
                           "THE STEPS ARE DTMAX"),
            std::string::npos)
      << r.console;
  const std::vector<double> steps = step_lengths(dir.path, 0.0);
  ASSERT_EQ(steps.size(), 32u);
  EXPECT_EQ(steps[0], 0.1);
  for (std::size_t n = 1; n < steps.size(); ++n) EXPECT_LE(steps[n], 1.0) << "step " << n + 1;
  EXPECT_EQ(unwritable_fields(dir.path), std::vector<std::string>{});
  EXPECT_NE(test::read_file(dir / "TEST.CON").find("FOAM RESISTANCE FACTOR"), std::string::npos);
}

// The foam deck with polymer coefficients per wt% (80, 500, 2000) where the polynomial takes the
// concentration in ppm, the tracer's unit, and the polymer let into 0.001 of the pore volume: the 500
// ppm of block 1 stand at 0.5 of the aqueous mass there, and the polynomial makes an aqueous viscosity
// of more than 1e16 cp, which the contour report's F10.4 field cannot hold (before, a field of
// asterisks). The run stops at the contour time (20.5 days) naming it, after the lines before it.
TEST(RunResultFields, FoamDeckWithAViscosityNoContourFieldHoldsStopsAtIt) {
  test::TempDir dir;
  test::prepare_deck("foam", dir.path,
                     {{"   0.008  5.0E-6  2.0E-9  0.1\n", "   80.0  500.0  2000.0  0.1\n"},
                      {"   0.9  100.0  0.0186\n", "   0.001  100.0  0.0186\n"}});
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  const std::string head =
      " ***** ERROR *****\n PROGRAM STOPPED AT TIME STEP 29, TIME 20.5000, DUE TO A VALUE TOO WIDE "
      "FOR ITS FIELD F10.4 IN TEST.CON\n RECORD \"VISCOSITY (CP)\", BLOCK 1 (I,J,K) = (1,1,1): "
      "VISCPH(1,1) = ";
  const auto at = r.console.find(head);
  ASSERT_NE(at, std::string::npos) << r.console;
  double mu = 0.0;
  ASSERT_TRUE(test::number_of(test::words_of(r.console.substr(at + head.size()))[0], mu));
  EXPECT_GT(mu, 99999.99995);  // beyond the widest value F10.4 holds
  const std::vector<std::string> con = test::read_lines(dir / "TEST.CON");
  ASSERT_FALSE(con.empty());
  EXPECT_EQ(con.back(), " VISCOSITY (CP)");
  EXPECT_EQ(unwritable_fields(dir.path), std::vector<std::string>{});
}

/// The numbers of the line after the first line of `lines` from `from` on that starts with `head`.
std::vector<double> row_after(const std::vector<std::string>& lines, std::size_t from,
                              const std::string& head) {
  std::vector<double> row;
  for (std::size_t k = from; k + 1 < lines.size(); ++k) {
    if (lines[k].rfind(head, 0) != 0) continue;
    for (const std::string& w : test::words_of(lines[k + 1])) {
      double v = 0.0;
      if (test::number_of(w, v)) row.push_back(v);
    }
    break;
  }
  return row;
}

// The bundled foam deck runs to its end (30 days) with its polymer and its foam. The polymer (500 ppm in
// block 1 at the start, into 0.9 of the pore volume) raises the aqueous viscosity of its block above the
// water's 0.7 cp, and shear thinning keeps it at or below the zero-shear viscosity of its concentration,
// 0.7 (1 + (0.008 c + 5e-6 c^2 + 2e-9 c^3) S^0.1) with c in ppm and the effective salinity S at its floor
// CSE1 = 0.5 meq/ml (the cations' 0.1 + 8 x 0.02 lie below it). The foam resists the gas where it flows,
// towards the producer, and nowhere less than no foam.
TEST(RunResultFields, FoamDeckRunsToItsEndWithItsPolymerAndItsFoam) {
  test::TempDir dir;
  test::copy_deck("foam", dir.path);
  const auto r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find(" *** END OF SIMULATION 1 ***"), std::string::npos) << r.console;
  EXPECT_EQ(unwritable_fields(dir.path), std::vector<std::string>{});

  // At the contour time, 20.5 days: the polymer concentrations of the last table and the aqueous
  // viscosities of the contour report, blocks 1 to 4.
  const std::vector<std::string> tab = test::read_lines(dir / "TEST.TAB");
  std::size_t conc = 0;
  for (std::size_t k = 0; k < tab.size(); ++k)
    if (tab[k].rfind(" CONCENTRATION OF TRACER#  3 = POLYMER   IN PHASE  1", 0) == 0) conc = k;
  ASSERT_GT(conc, 0u);
  const std::vector<double> row1 = row_after(tab, conc, " LX/LY");  // block (1,1) and (1,2)
  ASSERT_EQ(row1.size(), 3u);
  const double c = row1[1];
  EXPECT_GT(c, 100.0);
  const std::vector<std::string> con = test::read_lines(dir / "TEST.CON");
  std::size_t aqueous = 0;
  while (aqueous < con.size() && con[aqueous] != "          1 = AQUEOUS PHASE ") ++aqueous;
  const std::vector<double> mu = row_after(con, aqueous, " VISCOSITY (CP)");
  ASSERT_EQ(mu.size(), 4u);
  const double mu0 = 0.7 * (1.0 + (0.008 * c + 5e-6 * c * c + 2e-9 * c * c * c) * std::pow(0.5, 0.1));
  EXPECT_GT(mu[0], 0.7 * 1.2);
  EXPECT_LE(mu[0], mu0);
  for (int b = 1; b < 4; ++b) EXPECT_LT(mu[b], mu[0]) << "block " << b + 1;
  // The foam factors of the contour report: those the log of the table model gives the step that ends
  // at the contour time (to 0.005), 1 in the blocks it lists no factor for.
  const std::vector<double> foam = row_after(con, 0, " FOAM RESISTANCE FACTOR");
  ASSERT_EQ(foam.size(), 4u);
  std::vector<double> logged(4, 1.0);
  const std::vector<std::string> sol = test::read_lines(dir / "TEST.SOL");
  auto at = std::find(sol.begin(), sol.end(), "  FOAM EXISTS AT TIME =  20.50000");
  ASSERT_NE(at, sol.end());
  int listed = 0;
  for (++at; at != sol.end() && at->rfind("  FOAM EXISTS AT TIME", 0) != 0; ++at) {
    const auto f = test::read_layout(*at,
                                     "  BLOCK #{I3}  EFF. RESISTANCE FACTOR = {F9.2} TOTAL REL. MOBILITY = "
                                     "{F7.4} RMOB1 = {F7.4} RMOB3 = {F7.4}");
    if (!f) continue;
    logged.at(std::size_t(f->num[0]) - 1) = f->num[1];
    ++listed;
  }
  EXPECT_GT(listed, 0);
  for (int b = 0; b < 4; ++b) {
    EXPECT_GE(foam[std::size_t(b)], 1.0) << "block " << b + 1;
    EXPECT_NEAR(foam[std::size_t(b)], logged[std::size_t(b)], 0.005) << "block " << b + 1;
  }
}

}  // namespace
}  // namespace mrx
