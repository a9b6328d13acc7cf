// A producer whose block holds a near-critical oil and gas beside water, some 2,000 psi above the well's
// bottom-hole pressure. Two blocks of 100 ft x 100 ft x 10 ft, 1 md: a pressure injector of the feed at
// 7700 psia in the first, a producer at 1985 psia in the second; the example's oil with 72 % of its
// injection gas, 160 F, Stone II oil, 60 days.
//
// At fixed moles the split of the producer block answers its pressure strongly (some 4e-3 of
// saturation per psi between oil and gas), so its total mobility does too. A well term that takes the
// start-of-step mobility only puts the next step's mobility on a pressure that moves it back: at steps
// of a few days the oil rate alternates from one step to the next, 10 % away from that of small steps,
// with the block three-phase throughout. The well term that takes the mobility's answer to the
// pressure, and rates after the solve that follow the same linear term, follow the small steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "phase/example_fluid.hpp"
#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

constexpr double GAS_SHARE = 0.72;
constexpr double END = 60.0;      ///< days
constexpr double SETTLED = 10.0;  ///< days: the start-up transient is over

/// The example deck cut down to the two blocks, DTMAX `dtmax`; TEST.RPM monitors the producer block.
void prepare_pair(const fs::path& dir, const std::string& dtmax) {
  const std::string z = test::composition_row(test::oil_with_injection_gas(GAS_SHARE), 6);
  test::prepare_example_deck(
      dir,
      {{"     10   10    3    3    6    0    2    1      0        0\n",
        "      2    1    1    3    6    0    2    1      0        0\n"},
       {"     61      10    10    10    2000    1       1000\n",
        "     61      10    10    10    2000    3       1000\n"},
       {"   3\nCC\nCC   TPR", "   1\nCC\nCC   TPR"},
       {"   100.0  1  1  0  1  0  0  1\n   365.0  1  1  1  1  1  1  1\n   730.0  1  1  0  1  0  0  1\n",
        "    60.0  1  1  0  1  0  0  1\n"},
       {"   1\nCC\nCC   TCT MCTP MCTSAT MCTOMFR MCTPMFR MCTPRO\nCC\n   730.0  1  1  1  0  0\n", "   0\n"},
       {"CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   0\n",
        "CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   3\nCC\nCC\nCC\n   2   1\n   2   2\n   2   "
        "3\n"},
       {"    31     0\n", "    12     0\n"},
       {"    10    10     3\n", "     2     1     1\n"},
       {"  0.25  0.25\n", "  10.0  0.25\n"},
       {"     1     1     3     1     3\n    10    10     3     1     3\n",
        "     1     1     3     1     1\n     2     1     3     1     1\n"},
       {"CC   DX(FT)\nCC\n   50.0\n", "CC   DX(FT)\nCC\n   100.0\n"},
       {"CC   DY(FT)\nCC\n   50.0\n", "CC   DY(FT)\nCC\n   100.0\n"},
       {"  100.0   50.0  200.0\n", "    1.0\n"},
       {"CC   IPRESS IPREC METHSL OMEGA\nCC\n     2     1     1    1.0\n",
        "CC   IPRESS IPREC METHSL OMEGA\nCC\n     1     1     1    1.0\n"},
       {"     1     0     0     0     0     0\n", "     2     0     0     0     0     0\n"},
       {"   0.20   0.20   0.10   0.05\n", "   0.20   0.20   0.30   0.05\n"},
       {"CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n", "CC   INITIAL PRESSURE (PSIA)\nCC\n   3950.0\n"},
       {"C1 C2 C3 NC4 NC6 NC10\nCC\n   0.40  0.08  0.06  0.05  0.11  0.30\n",
        "C1 C2 C3 NC4 NC6 NC10\nCC\n" + z + "\n"}});
  // One segment: the injector at a bottom-hole pressure with the feed as its stream, the producer at a
  // bottom-hole pressure.
  std::string deck = test::read_file(dir / "INPUT.DAT");
  const auto from = deck.find("  365.0    1.0    2    0.0    0.0\n");
  ASSERT_NE(from, std::string::npos);
  std::string wells =
      "   60.0    0.1    2    0.0    0.0\nCC\nCC   DTMAX(D) DTMIN(D) DSLIM DPLIM DVLIM DMFACT\nCC\n   " +
      dtmax +
      "   0.001   0.05   0.10   0.01   0.50\nCC\nCC   WELL 1: PRESSURE INJECTOR OF THE FEED\nCC\n"
      "    1    2\nCC\nCC   PBH H2OFRAC NCOMP ISWITCH RATESC\nCC\n  7700.0    0.0    6    0    0.0\n"
      "CC\nCC   COMPONENT, MOLE FRACTION\nCC\n";
  const auto feed = test::oil_with_injection_gas(GAS_SHARE);
  for (std::size_t k = 0; k < feed.size(); ++k) {
    char line[48];
    std::snprintf(line, sizeof line, "    %zu    %.6f\n", k + 1, feed[k]);
    wells += line;
  }
  wells +=
      "CC\nCC   WELL 2: PRODUCER AT A BOTTOM-HOLE PRESSURE\nCC\n    2   -2\nCC\nCC   PBH\nCC\n  1985.0\n"
      "CC\nCC   END OF THE RECURRENT DATA\nCC\n    0.0    0.0    0    0.0    0.0\n";
  test::write_file(dir / "INPUT.DAT", deck.substr(0, from) + wells);
}

/// Time and oil rate (STB/d) of the producer's history records.
std::vector<std::pair<double, double>> oil_rates(const fs::path& dir) {
  std::vector<std::pair<double, double>> q;
  for (const auto& row : test::read_history_table(dir / "TEST.HIS", " SURFACE RATES FOR WELL NUMBER:   2"))
    q.emplace_back(row[0], row[3]);
  return q;
}

/// The rate of `ref` at time t, linear between its records.
double rate_at(const std::vector<std::pair<double, double>>& ref, double t) {
  for (std::size_t i = 1; i < ref.size(); ++i)
    if (ref[i].first >= t) {
      const auto& [t1, q1] = ref[i - 1];
      const auto& [t2, q2] = ref[i];
      return q1 + (q2 - q1) * (t - t1) / (t2 - t1);
    }
  return ref.back().second;
}

TEST(NearCriticalProducer, OilRateFollowsSmallStepsWithoutAlternating) {
  test::TempDir run, small;
  prepare_pair(run.path, "10.0");
  prepare_pair(small.path, "0.1");
  for (const fs::path& dir : {run.path, small.path}) {
    const auto r = test::run_mrx(dir);
    ASSERT_EQ(r.exit_code, 0) << r.console;
  }

  // The producer block keeps its water, oil and gas after every step: no phase appears or vanishes,
  // so what the rate does is the well coupling's, not a flip of the split.
  for (const fs::path& dir : {run.path, small.path}) {
    for (const std::string& line : test::read_lines(dir / "TEST.RPM")) {
      const auto w = test::words_of(line);
      double t = 0.0;
      if (w.size() < 8 || !test::number_of(w[0], t) || t == 0.0) continue;
      EXPECT_EQ(w[3], "123") << dir << ": " << line;
    }
  }

  const auto q = oil_rates(run.path), ref = oil_rates(small.path);
  ASSERT_GE(q.size(), 10u);
  ASSERT_GE(ref.size(), 500u);
  int reversals = 0, records = 0;
  double off = 0.0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (q[i].first < SETTLED) continue;
    ++records;
    off += std::abs(q[i].second - rate_at(ref, q[i].first)) / rate_at(ref, q[i].first);
    if (i >= 2 && q[i - 2].first >= SETTLED &&
        (q[i].second - q[i - 1].second) * (q[i - 1].second - q[i - 2].second) < 0.0)
      ++reversals;
  }
  // The start-of-step mobility alone gives 43 reversals in 53 records and a rate 10 % off.
  EXPECT_LE(reversals, 3);
  EXPECT_LE(off / records, 0.03);
  EXPECT_NEAR(q.back().first, END, 1e-6);
}

}  // namespace
}  // namespace mrx
