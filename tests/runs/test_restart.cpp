// Whole runs of the bundled example deck: a run restarted from the store file of a run that ended at
// the end of the first segment ends where the continuous run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "geomech/poroe_fixture.hpp"
#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The example deck storing its state (ISTORE 1, every 10 steps and at each segment end), started as
/// `istart` ("1" new, "2" from TEST.RES), its splits and stability tests converged to 1e-12 in place of
/// the deck's 1e-10 and 1e-8, with the further edits given. A split is only known to its convergence
/// tolerance: two runs whose states differ in the 15th digit stop their iterations at different points,
/// and with the deck's tolerances the splits of the gas segment (its oil in the oleic slot, IOIL 1) then
/// part by up to 3e-9 of a record's scale at 730 days, whatever the cause of the first difference (a
/// continuous run whose state is rounded to 16 digits at 365 days parts as much as the restart does).
/// Converged to 1e-12 they part by some 3e-11, and the comparison below sees the restart itself.
void prepare(const fs::path& dir, const std::string& istart, test::Edits more = {}) {
  more.insert(more.begin(), {{"CC\n     1     0\n", "CC\n     " + istart + "     1\n"},
                             {"   1.0E-10  1.0E-10  1.0E-10  1.0E-8  1.0E-8  1.0E-8\n",
                              "   1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12  1.0E-12\n"}});
  test::prepare_example_deck(dir, more);
}

/// The end time and length of every step after `after` days, from the step lines of TEST.ERR.
std::vector<std::pair<double, double>> steps_after(const fs::path& dir, double after) {
  std::vector<std::pair<double, double>> out;
  for (const std::string& line : test::read_lines(dir / "TEST.ERR")) {
    const auto w = test::words_of(line);
    double t = 0, dt = 0;
    if (w.size() >= 2 && test::number_of(w[0], t) && test::number_of(w[1], dt) && t > after)
      out.push_back({t, dt});
  }
  return out;
}

void run_ok(const fs::path& dir) {
  const auto r = test::run_mrx(dir);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  ASSERT_NE(r.console.find(test::EXAMPLE_RUN_END), std::string::npos) << r.console;
}

// The restart point is the end of the water segment (365 days, automatic steps): both runs then read
// the gas segment's well records at the same state. A restart inside a segment re-reads that
// segment's well records at the restart state, and the injected stream's density is taken at the
// block pressure of the moment it is read; the store does not keep the well controls, so such a
// restart injects a slightly different volume for the rest of the segment (the pore volumes injected
// part at 1e-5), and is not what this comparison is about. The deck has no hysteresis and its
// producer stays on its oil rate, so the other parts the store lacks (the hysteresis path, switched
// well controls) do not enter; the history buffer and the adjusted cumulative oil enter only the
// history report, not the stored state.
TEST(RunRestart, RestartFromTheFirstSegmentEndEndsAsTheContinuousRun) {
  test::TempDir continuous, first, restarted;
  prepare(continuous.path, "1");
  prepare(first.path, "1", {{"  730.0    1.0    1    0.0    0.0", "    0.0    0.0    0    0.0    0.0"}});
  prepare(restarted.path, "2");
  run_ok(continuous.path);
  run_ok(first.path);
  fs::copy_file(first / "TEST.STO", restarted / "TEST.RES");
  run_ok(restarted.path);

  const auto at_365 = test::read_store_records(first / "TEST.STO");
  ASSERT_FALSE(at_365.empty());
  ASSERT_GE(at_365[0].values.size(), 1u);
  EXPECT_EQ(at_365[0].values[0], 365.0);

  // The restarted run takes the continuous run's steps after 365 days, the shortened ones among them
  // (printed to 1e-4 days and 1e-6 days). The steps the stability limit of the explicit step sets follow
  // the flows of the state, which the restart reads back rounded to 14 digits: the last printed digit
  // of such a step may round apart.
  const auto steps_want = steps_after(continuous.path, 365.0), steps_got = steps_after(restarted.path, 365.0);
  ASSERT_GE(steps_want.size(), 20u);
  ASSERT_EQ(steps_got.size(), steps_want.size());
  for (std::size_t n = 0; n < steps_want.size(); ++n) {
    EXPECT_NEAR(steps_got[n].first, steps_want[n].first, 1e-4) << "step " << n + 1;
    EXPECT_NEAR(steps_got[n].second, steps_want[n].second, 1e-6 + 1e-9 * steps_want[n].second)
        << "step " << n + 1;
  }

  const auto want = test::read_store_records(continuous / "TEST.STO");
  const auto got = test::read_store_records(restarted / "TEST.STO");
  ASSERT_EQ(got.size(), want.size());
  ASSERT_GE(want.size(), 20u);
  // The stored time and pore volumes injected: the same time, the same injection history.
  ASSERT_EQ(want[0].values.size(), 2u);
  ASSERT_EQ(got[0].values.size(), 2u);
  EXPECT_EQ(got[0].values[0], 730.0);
  EXPECT_EQ(want[0].values[0], 730.0);
  EXPECT_NEAR(got[0].values[1], want[0].values[1], 1e-9 * want[0].values[1]);
  // Every other record, value by value, to 1e-9 of the value or of the record's largest magnitude.
  // The restart starts from the continuous state rounded to 14 significant digits (5e-15 relative);
  // over the gas segment's ~100 steps of explicit composition updates and converged splits that
  // rounding grows to some 3e-11 of a record's scale in the most sensitive values (phase splits and
  // saturations), and values much smaller than the others of their array carry the absolute error of
  // the large ones. In the gas segment the heavier components run out of the block next to the
  // injector one by one; while each runs out, the automatic step is half the time its last 1e-8 to
  // 1e-10 lb-mole would take to leave, some eight steps in a row. That amount, a remainder of the block's
  // through-flow, carries the restart's rounding at 2e-8 of itself, and so do those steps: the records
  // part by up to 2e-9. A restart that lost or skipped anything (a step, a phase label, a cumulative
  // total) differs at 1e-6 or more.
  constexpr double ALLOWED = 3e-9;
  for (std::size_t r = 1; r < want.size(); ++r) {
    SCOPED_TRACE(want[r].label);
    EXPECT_EQ(got[r].label, want[r].label);
    ASSERT_EQ(got[r].values.size(), want[r].values.size());
    double scale = 0;
    for (double v : want[r].values) scale = std::max(scale, std::abs(v));
    for (std::size_t k = 0; k < want[r].values.size(); ++k) {
      const double a = want[r].values[k], b = got[r].values[k];
      EXPECT_LE(std::abs(a - b), ALLOWED * std::max({std::abs(a), std::abs(b), scale})) << "value " << k + 1;
    }
  }

  // The table report at 730 days, the one both runs print after the restart point: the same time and
  // average pressure (printed to ten digits, the last of which may round apart).
  const auto tab_want = test::read_pressure_reports(continuous / "TEST.TAB");
  const auto tab_got = test::read_pressure_reports(restarted / "TEST.TAB");
  ASSERT_EQ(tab_want.size(), 3u);
  ASSERT_EQ(tab_got.size(), 1u);
  EXPECT_EQ(tab_got[0].days, 730.0);
  EXPECT_EQ(tab_want[2].days, 730.0);
  EXPECT_NEAR(tab_got[0].average, tab_want[2].average, 1e-9 * tab_want[2].average);
}

// The same restart with the geomechanics on (rollers all round, the base fixed, the grains' weight
// and initial stresses loading the rock; the displacements solved to a relative residual of 1e-6 in
// each step). The restart keeps the displacements, the reference state and the prescribed-displacement
// loads; the pore volumes the flow resumes with follow from them. A restart that took up the pore
// volumes of the rock compressibility alone parts by 2e-4 in the saturations at 730 days. The steps
// set by the components running out next to the injector (above) part the records by up to 1.2e-7.
TEST(RunRestart, RestartWithGeomechanicsEndsAsTheContinuousRun) {
  const test::Edits on = {{test::EXAMPLE_POROE_SWITCH, test::example_poroe_section(1)}};
  test::TempDir continuous, first, restarted;
  prepare(continuous.path, "1", on);
  test::Edits first_edits = on;
  first_edits.push_back({"  730.0    1.0    1    0.0    0.0", "    0.0    0.0    0    0.0    0.0"});
  prepare(first.path, "1", first_edits);
  prepare(restarted.path, "2", on);
  run_ok(continuous.path);
  run_ok(first.path);
  fs::copy_file(first / "TEST.STO", restarted / "TEST.RES");
  run_ok(restarted.path);

  const auto want = test::read_store_records(continuous / "TEST.STO");
  const auto got = test::read_store_records(restarted / "TEST.STO");
  ASSERT_EQ(got.size(), want.size());
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(got[0].values, want[0].values) << "the stored time and pore volumes injected";
  EXPECT_TRUE(std::any_of(want.begin(), want.end(), [](const auto& r) {
    return r.label.starts_with(" DIRICHL");
  })) << "the geomechanics records are stored";
  bool displacements = false;
  for (std::size_t r = 1; r < want.size(); ++r) {
    SCOPED_TRACE(want[r].label);
    EXPECT_EQ(got[r].label, want[r].label);
    ASSERT_EQ(got[r].values.size(), want[r].values.size());
    displacements = displacements || want[r].label.starts_with(" DISPLACEMENT");
    double scale = 0;
    for (double v : want[r].values) scale = std::max(scale, std::abs(v));
    for (std::size_t k = 0; k < want[r].values.size(); ++k) {
      const double a = want[r].values[k], b = got[r].values[k];
      EXPECT_LE(std::abs(a - b), 2e-7 * std::max({std::abs(a), std::abs(b), scale})) << "value " << k + 1;
    }
  }
  EXPECT_TRUE(displacements);
}

}  // namespace
}  // namespace mrx
