// The CO2 deck (tests/decks/co2_light_oil): CO2 injected into a light oil close to its critical point
// on a 10 x 10 grid for 600 days. The run closes its molar balances, injects what its injector is
// given, keeps every block's saturations summing to one, and gives two hydrocarbon phases exactly to
// the blocks whose pressure and composition an independent Peng-Robinson fluid of the deck's data finds
// unstable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "phase/co2_fluid.hpp"
#include "phase/pr_reference.hpp"
#include "runs/result_reader.hpp"
#include "runs/table_reader.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The phase-state code of every block of the first table report ("BLOCK NO.  PHASE INDEX"), in block
/// order.
std::vector<int> phase_codes(const fs::path& tab) {
  std::vector<int> codes;
  bool inside = false;
  for (const std::string& line : test::read_lines(tab)) {
    if (line.find("BLOCK NO.      PHASE INDEX") != std::string::npos) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    const std::vector<std::string> f = test::words_of(line);
    if (f.empty()) continue;
    if (f.size() != 2 || f[0].find_first_not_of("0123456789") != std::string::npos) break;
    codes.push_back(std::atoi(f[1].c_str()));
  }
  return codes;
}

TEST(Co2LightOil, RunClosesItsBalancesAndSplitsTheBlocksAnIndependentFluidFindsUnstable) {
  test::TempDir dir;
  test::copy_deck("co2_light_oil", dir.path);
  const test::RunResult r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  const fs::path tab = dir / "TEST.TAB";

  // The molar balances at the deck's table times, 200, 400 and 600 days. The initial oil is 2 % CO2,
  // 60 % C1, 10 % C3, 12 % n-C6 and 16 % n-C10, so each component's original moles are that share of
  // the total; the injector's 4000 lb-moles/d of CO2 (its bottom-hole pressure below its cap of 4000
  // psia, so the rate holds) have put 4000 t into the reservoir at t days. Each printed column carries
  // seven digits after "0.": known to 5e-7 of its value.
  const auto reports = test::read_balance_reports(tab);
  ASSERT_EQ(reports.size(), 3u);
  const std::vector<std::string> NAMES = {"CO2", "C1", "C3", "NC6", "NC10"};
  for (const test::BalanceReport& rep : reports) {
    SCOPED_TRACE("report at " + std::to_string(rep.days) + " days");
    ASSERT_EQ(rep.rows.size(), NAMES.size() + 2);  // the components, TOTAL HC and WATER
    const test::BalanceRow& total = rep.rows[NAMES.size()];
    ASSERT_EQ(total.name, "TOTAL HC");
    for (std::size_t k = 0; k < rep.rows.size(); ++k) {
      const test::BalanceRow& b = rep.rows[k];
      SCOPED_TRACE(b.name);
      const double rounding = 5e-7 * (b.in_place + b.original + b.produced + b.injected);
      EXPECT_LE(std::abs(b.in_place - b.original + b.produced - b.injected), rounding);
      EXPECT_GE(b.produced, 0.0);
      if (k < NAMES.size()) {
        EXPECT_EQ(b.name, NAMES[k]);
        EXPECT_NEAR(b.original, test::CO2_DECK_OIL[k] * total.original, 5e-7 * total.original);
        EXPECT_NEAR(b.injected, k == 0 ? 4000.0 * rep.days : 0.0, 5e-7 * 4000.0 * rep.days);
      }
    }
  }
  int well = 0, injector_reports = 0;
  for (const std::string& line : test::read_lines(tab)) {
    const std::vector<std::string> f = test::words_of(line);
    if (f.size() > 2 && f[0] == "WELL" && f[1] == "NUMBER:") well = std::atoi(f[2].c_str());
    if (f.size() >= 2 && f[0] == "PWF(PSI):" && well == 1) {
      ++injector_reports;
      EXPECT_LT(std::stod(f[1]), 4000.0);
    }
  }
  EXPECT_EQ(injector_reports, 3);

  // The blocks at 200 days, when the CO2 front is a third of the way across and the producer has drawn
  // the oil below its bubble point: saturations summing to one (five printed digits each), and two
  // hydrocarbon phases (code 123) exactly where the independent fluid's lowest point below the
  // tangent plane of the block's pressure and overall composition (multi_start_min_tpd) lies 1e-5 or
  // more below it, one (12 or 13) where no point lies below -1e-9. The compositions are printed to five
  // digits, which moves F by about 1e-5 of its scale: feeds between the two are not judged.
  const auto P = test::read_block_table(tab, "PRESSURE (PSIA)");
  const auto sw = test::read_block_table(tab, "SATURATIONS OF PHASE   1");
  const auto so = test::read_block_table(tab, "SATURATIONS OF PHASE   2");
  const auto sg = test::read_block_table(tab, "SATURATIONS OF PHASE   3");
  std::vector<std::vector<std::vector<double>>> z;
  for (const char* name : {"CO2     ", "C1      ", "C3      ", "NC6     ", "NC10    "})
    z.push_back(test::read_block_table(tab, std::string("OVERALL COMPOSITION OF COMPONENT   ") +
                                                std::to_string(z.size() + 1) + " = " + name));
  const std::vector<int> codes = phase_codes(tab);
  ASSERT_EQ(codes.size(), 100u);
  const test::PrFluidK f = test::co2_oil_fluid();
  int two = 0, one = 0;
  for (int lx = 0; lx < 10; ++lx)
    for (int ly = 0; ly < 10; ++ly) {
      SCOPED_TRACE("block (" + std::to_string(lx + 1) + "," + std::to_string(ly + 1) + ")");
      ASSERT_EQ(P.size(), 10u);
      EXPECT_NEAR(sw[lx][ly] + so[lx][ly] + sg[lx][ly], 1.0, 2e-5);
      test::Vec feed;
      double sum = 0.0;
      for (const auto& zk : z) {
        feed.push_back(std::max(zk[lx][ly], 1e-10));
        sum += feed.back();
      }
      EXPECT_NEAR(sum, 1.0, 3e-5);
      for (double& v : feed) v /= sum;
      const double fmin = test::multi_start_min_tpd(f, feed, P[lx][ly], 3000).f;
      const int code = codes[std::size_t(lx + 10 * ly)];
      if (fmin <= -1e-5) {
        ++two;
        EXPECT_EQ(code, 123) << "F_min " << fmin;
      } else if (fmin > -1e-9) {
        ++one;
        EXPECT_TRUE(code == 12 || code == 13) << code;
      }
    }
  EXPECT_GE(two, 10);
  EXPECT_GE(one, 5);
  EXPECT_GE(two + one, 90);  // few feeds too close to the verdict to judge
}

}  // namespace
}  // namespace mrx
