// Whole runs at step sizes far above the stability limit of the explicit composition step: the
// one-dimensional waterflood against the Buckley-Leverett solution, and a quarter five-spot on 20 x 20
// Cartesian blocks, both with the other step limits opened so that only the stability limit holds the
// step. Without that limit the five-spot's producer alternates between water and oil from one step to
// the next after breakthrough.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "runs/buckley_leverett.hpp"
#include "runs/five_spot_deck.hpp"
#include "runs/grid30_deck.hpp"
#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

/// The step limits of the waterflood deck as bundled and as opened here: DTMAX 20 days, far above the
/// stability limit of the line on 100 blocks (a block passes a fifth of its pore volume per day, and the
/// water fractional flow rises by up to about 2.5 per unit of saturation: about 2 days), and a
/// saturation limit that does not bind; the pressure, volume and mole limits stay.
const std::string BUNDLED_LIMITS = "    1.0   0.01   0.02   0.10   0.01   0.50\n";
const std::string OPEN_LIMITS = "   20.0   0.01   0.50   0.10   0.01   0.50\n";

/// The producer's water cut step by step from the history (well 2: water and oil in STB/d).
std::vector<std::pair<double, double>> producer_cuts(const std::filesystem::path& his) {
  std::vector<std::pair<double, double>> cuts;
  for (const auto& r : test::read_history_table(his, " SURFACE RATES FOR WELL NUMBER:   2")) {
    const double water = std::abs(r[2]), total = water + std::abs(r[3]);
    cuts.push_back({r[0], total > 0.0 ? water / total : 0.0});
  }
  return cuts;
}

/// The largest fall of the water cut from one step to the next after it first reaches 1 %; -1 when it
/// never does.
double largest_fall_after_breakthrough(const std::vector<std::pair<double, double>>& cuts) {
  double fall = -1.0;
  for (std::size_t k = 1; k < cuts.size(); ++k) {
    if (fall < 0.0 && cuts[k - 1].second < 0.01) continue;
    fall = std::max({fall, 0.0, cuts[k - 1].second - cuts[k].second});
  }
  return fall;
}

/// The L1 distance of a profile's water saturation from the Buckley-Leverett solution.
double profile_error(const test::Profile& p, const test::BuckleyLeverett& bl, double pv_per_day) {
  double err = 0.0;
  for (const auto& r : p.rows)
    err += std::abs(r.sat[0] - bl.sat(r.position, pv_per_day * p.days)) / double(p.rows.size());
  return err;
}

// The line flood to 450 days (about 0.9 pore volume, past the Buckley-Leverett breakthrough near 0.64)
// at the bundled limits and at the opened ones: at both the profiles at 100 and 200 days lie within the
// discretisation error of the analytic solution (the bound of the refinement test on 100 blocks), the
// large steps' error less than one and a half times the small steps'; the water cut never falls after
// breakthrough and ends at the analytic outlet cut; the stability limit held some steps and the report counts
// them.
TEST(RunStableStep, LineFloodAtLargeStepsKeepsItsProfileAndWaterCut) {
  const test::BuckleyLeverett bl;
  const double pv_per_day = test::flood_pv_per_day();
  const test::Edits TO_450_DAYS = {
      {"  200.0    0.1    2    0.0    0.0\n", "  450.0    0.1    2    0.0    0.0\n"}};
  double error[2][2] = {};
  for (int large = 0; large < 2; ++large) {
    SCOPED_TRACE(large ? "open limits" : "bundled limits");
    test::Edits edits = TO_450_DAYS;
    if (large) edits.push_back({BUNDLED_LIMITS, OPEN_LIMITS});
    test::TempDir dir;
    const auto r = test::run_waterflood(dir.path, edits);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const auto profiles = test::read_profiles(dir / "TEST.PRF");
    ASSERT_EQ(profiles.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(profiles[k].rows.size(), 100u);
      error[large][k] = profile_error(profiles[k], bl, pv_per_day);
      EXPECT_LT(error[large][k], 0.03);
    }
    const auto cuts = producer_cuts(dir / "TEST.HIS");
    ASSERT_GT(cuts.size(), 10u);
    EXPECT_NEAR(cuts.back().first, 450.0, 1e-6);
    EXPECT_GE(largest_fall_after_breakthrough(cuts), 0.0) << "no breakthrough";
    EXPECT_LT(largest_fall_after_breakthrough(cuts), 0.02);
    EXPECT_NEAR(cuts.back().second, test::fw(bl.sat(1.0, pv_per_day * 450.0)), 0.03);
    if (large) {
      const auto tab = test::read_lines(dir / "TEST.TAB");
      const auto line = std::find_if(tab.begin(), tab.end(), [](const std::string& l) {
        return l.rfind(" STABILITY-LIMITED STEPS  = ", 0) == 0;
      });
      ASSERT_NE(line, tab.end());
      EXPECT_GT(std::stoi(line->substr(28)), 0);
    }
  }
  for (int k = 0; k < 2; ++k) EXPECT_LT(error[1][k], 1.5 * error[0][k]) << "profile " << k + 1;
}

/// The producer's GOR record by record from the history (well 2: oil in STB/d, gas in SCF/d):
/// time and MSCF/STB.
std::vector<std::pair<double, double>> producer_gors(const std::filesystem::path& his) {
  std::vector<std::pair<double, double>> gors;
  for (const auto& r : test::read_history_table(his, " SURFACE RATES FOR WELL NUMBER:   2"))
    if (r[3] != 0.0) gors.push_back({r[0], r[4] / r[3] / 1000.0});
  return gors;
}

/// The value of a record series at time t, linear between records.
double at_time(const std::vector<std::pair<double, double>>& series, double t) {
  const auto next = std::lower_bound(series.begin(), series.end(), std::make_pair(t, -1e300));
  if (next == series.begin()) return next->second;
  if (next == series.end()) return series.back().second;
  const auto before = next - 1;
  return before->second +
         (next->second - before->second) * (t - before->first) / (next->first - before->first);
}

// CO2 into a four-component oil with the producer at its bottom-hole pressure, at steps of up to 10
// days and of up to 1 day. The producer column holds one hydrocarbon phase beside water at its
// residual and passes a third of what it holds a day. At 10-day steps without the composition waves in
// the stability limit its GOR jumped from 7.9 to 28.7 MSCF/STB from one step to the next, where the
// small steps give 10.8, and the exhaustion limit, at 1.4e-12 day, then held the steps at DTMIN. After
// breakthrough (the small steps' GOR at 4 MSCF/STB) the large steps' GOR follows the small steps'
// within 5 %, and no step falls to DTMIN.
TEST(RunStableStep, Co2ProducerFollowsTheSmallStepsWithoutFallingToDTMIN) {
  std::vector<std::pair<double, double>> gor[2];
  for (int small = 0; small < 2; ++small) {
    SCOPED_TRACE(small ? "DTMAX 1" : "DTMAX 10");
    test::TempDir dir;
    test::Edits edits;
    if (small)
      edits.push_back(
          {"   10.0   0.01   0.05   0.10   0.01   0.50\n", "    1.0   0.01   0.05   0.10   0.01   0.50\n"});
    test::prepare_deck("co2_producer", dir.path, edits);
    const auto r = test::run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    gor[small] = producer_gors(dir / "TEST.HIS");
    ASSERT_GT(gor[small].size(), 50u);
    EXPECT_NEAR(gor[small].back().first, 500.0, 1e-6);
    int at_dtmin = 0;
    for (const auto& s : test::read_history_table(dir / "TEST.HIS", "       NUMBER  TIME(DAYS)"))
      if (s[2] <= 0.01) ++at_dtmin;
    EXPECT_EQ(at_dtmin, 0);
  }
  const auto breakthrough =
      std::find_if(gor[1].begin(), gor[1].end(), [](const auto& g) { return g.second >= 4.0; });
  ASSERT_NE(breakthrough, gor[1].end());
  int compared = 0;
  for (const auto& [t, g] : gor[0]) {
    if (t < breakthrough->first) continue;
    EXPECT_NEAR(g, at_time(gor[1], t), 0.05 * at_time(gor[1], t)) << "day " << t;
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

struct StableFiveSpot : test::DeckTest {};

// The quarter five-spot on 20 x 20 blocks to one pore volume with DTMAX 20 days and the saturation
// limit opened: it ends at its last time, every component's moles close to 1e-10 of those in place,
// and the producer's water cut never falls by more than 0.05 from one step to the next after
// breakthrough.
TEST_F(StableFiveSpot, RunsToItsEndWithoutWaterCutSwings) {
  using namespace test::five_spot;
  test::write_file(dir / "INPUT.DAT", test::edited(cartesian_deck(20, "20.0"),
                                                   {{"   0.01   0.02   0.10", "   0.01   0.50   0.10"}}));
  test::run_in_process_to_end(days_per_pore_volume());
  if (HasFatalFailure()) return;
  test::expect_molar_balance_closes();
  const double fall = largest_fall_after_breakthrough(producer_cuts(dir / "TEST.HIS"));
  EXPECT_GE(fall, 0.0) << "no breakthrough";
  EXPECT_LT(fall, 0.05);
  EXPECT_GT(RUNCONTROL.stable_limited_steps, 0);
}

}  // namespace
}  // namespace mrx
