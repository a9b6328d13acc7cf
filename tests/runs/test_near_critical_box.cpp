// A closed box of one block holding a near-critical oil: the example's oil with 70 % of its injection
// gas at 3900 psia and 160 F, water at 0.25 saturation, no flow in or out for 100 days. The state never
// changes, so every step must split the block into the same two phases, those of an independent
// Peng-Robinson fluid, with no flash failure and steps that grow to the deck's largest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "phase/example_fluid.hpp"
#include "phase/pr_reference.hpp"
#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;
using test::Vec;

constexpr double GAS_SHARE = 0.70, P0 = 3900.0;

/// The example deck cut down to the box: grid type 12 with one block of the first layer, one well
/// (the injector) at a zero rate, the initial oil enriched, one segment of 100 days.
void prepare_box(const fs::path& dir) {
  const std::string z = test::composition_row(test::oil_with_injection_gas(GAS_SHARE), 4);
  test::prepare_example_deck(
      dir,
      {{"    31     0\n", "    12     0\n"},
       {"    10    10     3\n", "     1     1     1\n"},
       {"     2     0\nCC\nCC   RW(FT): WELL RADII\nCC\n  0.25  0.25\n",
        "     1     0\nCC\nCC   RW(FT): WELL RADII\nCC\n  0.25\n"},
       {"     1     1     3     1     3\n    10    10     3     1     3\n",
        "     1     1     3     1     1\n"},
       {"  100.0   50.0  200.0\n", "  100.0\n"},
       {"CC   IPRESS IPREC METHSL OMEGA\nCC\n     2     1     1    1.0\n",
        "CC   IPRESS IPREC METHSL OMEGA\nCC\n     1     1     1    1.0\n"},
       {"CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n", "CC   INITIAL PRESSURE (PSIA)\nCC\n   3900.0\n"},
       {"C1 C2 C3 NC4 NC6 NC10\nCC\n   0.40  0.08  0.06  0.05  0.11  0.30\n",
        "C1 C2 C3 NC4 NC6 NC10\nCC\n" + z + "\n"},
       {"  365.0    1.0    2    0.0    0.0\n", "  100.0    1.0    1    0.0    0.0\n"}});
  // The injector at a zero rate, and nothing after it in the recurrent data.
  std::string deck = test::read_file(dir / "INPUT.DAT");
  const std::string water = "  1440.0    1.0    0    1    5000.0\n";
  const auto from = deck.find(water), to = deck.find("CC   END OF THE RECURRENT DATA");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  deck = deck.substr(0, from) + "    0.0    1.0    0    0    5000.0\nCC\n" + deck.substr(to);
  test::write_file(dir / "INPUT.DAT", deck);
}

/// The value after the last colon of the last line of TEST.TAB holding `key`.
double last_tab_value(const fs::path& dir, const std::string& key) {
  double v = NAN;
  for (const std::string& line : test::read_lines(dir / "TEST.TAB"))
    if (line.find(key) != std::string::npos)
      test::number_of(test::words_of(line.substr(line.rfind(':') + 1))[0], v);
  return v;
}

TEST(NearCriticalBox, EveryStepSplitsTheBlockIntoTheIndependentPhases) {
  test::TempDir dir;
  prepare_box(dir.path);
  const auto r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;

  // Step lines of TEST.ERR: time, step, and the running counts of which the fifth is that of the
  // two-phase splits that did not converge.
  int steps = 0;
  double smallest = 1e30;
  for (const std::string& line : test::read_lines(dir / "TEST.ERR")) {
    const auto w = test::words_of(line);
    double t = 0, dt = 0, nocnv = 0;
    if (w.size() != 8 || !test::number_of(w[0], t) || !test::number_of(w[1], dt)) continue;
    ASSERT_TRUE(test::number_of(w[4], nocnv)) << line;
    EXPECT_EQ(nocnv, 0.0) << line;
    ++steps;
    if (t < 100.0) smallest = std::min(smallest, dt);  // the last step is cut to the segment's end
  }
  EXPECT_GE(smallest, 1.0);  // the deck's first step, doubling from there up to 10 days
  EXPECT_LE(steps, 15);      // 1 + 2 + 4 + 8 days, then ten-day steps to 100 days

  // The closed box keeps its pressure and composition: its gas saturation is that of the split of
  // the independent fluid, from the phase amount V and the Z factors (no volume shift), in the pore
  // volume the water leaves.
  const test::PrFluidK f = test::example_fluid(620.0);
  const Vec z = test::oil_with_injection_gas(GAS_SHARE);
  const double P = last_tab_value(dir.path, "AVERAGE RESERVOIR PRESSURE");
  EXPECT_NEAR(P, P0, 1e-3);
  const test::Split s = test::reference_split(f, z, P0, test::wilson(f, P0));
  double zx = 0.0, zy = 0.0;
  f.ln_phi(s.x, P0, &zx);
  f.ln_phi(s.y, P0, &zy);
  ASSERT_LT(std::abs(zx - zy), 0.02 * zx);  // near-critical: the phase densities within 2 %
  const double sw = last_tab_value(dir.path, "AVERAGE SATURATION OF PHASE   1");
  const double sg = last_tab_value(dir.path, "AVERAGE SATURATION OF PHASE   3");
  EXPECT_NEAR(sw, 0.25, 1e-6);
  EXPECT_NEAR(sg, (1.0 - sw) * s.V * zy / (s.V * zy + (1.0 - s.V) * zx), 1e-5);
}

}  // namespace
}  // namespace mrx
