// The initial equilibrium of the bundled example deck: the deck read by the readers in the main
// program's order, then the equation-of-state set-up, the initial flash of all blocks, the phase
// densities and the first saturations, as the start-up of a new run does them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "output/output.hpp"
#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::Vec;

struct InitialFlash : test::DeckTest {
  /// The example deck with its initial pressure replaced by `pressure`, read and flashed.
  void run(const std::string& pressure) { test::read_and_flash_example(dir.path, pressure); }

  /// The deck's fluid at its temperature, 160 F.
  static test::PrFluidK fluid() { return test::example_fluid(620.0); }
  static inline const Vec FEED = test::EXAMPLE_FEED;
  static constexpr double SW = 0.25;
  static constexpr double RT = 10.732 * 620.0;
};

TEST_F(InitialFlash, TheDeckStateIsOneLiquidPhaseInEveryBlock) {
  run("3500.0");
  const test::PrFluidK f = fluid();
  // Independently: no trial phase lies below the feed's tangent plane at 3500 psia.
  ASSERT_GT(test::ss_min_tpd(f, FEED, 3500.0), -1e-10);
  double z = 0.0;
  f.ln_phi(FEED, 3500.0, &z);
  const auto& B = BLOCKSTATE;
  for (int n = 1; n <= GRID.NB; ++n) {
    SCOPED_TRACE("block " + std::to_string(n));
    ASSERT_EQ(B.NPHBLK(n), 2);
    // The deck sets IOIL = 1: the single hydrocarbon phase is the oil and stays in slot 2.
    EXPECT_EQ(B.PHMFR(n, 2), 1.0);
    EXPECT_EQ(B.PHMFR(n, 3), 0.0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(B.XPH(n, 2, i), FEED[i - 1]);
    EXPECT_NEAR(B.ZFACT(n, 2), z, 1e-6 * z);
    EXPECT_NEAR(B.DENM(n, 2), 3500.0 / (z * RT), 1e-6 * B.DENM(n, 2));
    EXPECT_EQ(B.SAT(n, 3), 0.0);
    EXPECT_DOUBLE_EQ(B.SAT(n, 2), 1.0 - SW);
    EXPECT_EQ(FLASHCTL.XEX(n, 2), FEED[0]);
    EXPECT_EQ(FLASHCTL.NPHBLKO(n), 2);
  }
}

// A block whose initial split fails (a negative phase composition, error flag 2) has no previous result
// to keep. With methane at a critical pressure of 1.2 psia the example's oil at 3500 psia starts as one
// phase of its feed in every block, with the compressibility factor of the feed's own root, so that its
// densities, saturations and viscosities are those of a phase, not of a block without one (whose gas
// took the whole pore space with no composition, and the first pressure solve a pivot that is not a
// number).
TEST_F(InitialFlash, ABlockWhoseSplitFailsStartsAsOnePhaseOfItsFeed) {
  std::string text =
      test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const std::string methane = "   667.0    343.01";
  ASSERT_NE(text.find(methane), std::string::npos);
  text.replace(text.find(methane), methane.size(), "   1.2    343.01");
  test::write_file(dir / "INPUT.DAT", text);
  test::read_static_sections();
  FLASH_INIT_ALL();
  DENS();
  SATINIT();
  VISC_STIEL_THODOS();
  VISC_LBC();
  EXPECT_GT(FLASHCTL.NNEGPCMP, 0);
  // Independently: the feed's cubic at 3500 psia, whose reduced covolume B lies near 51 here, above the
  // reference's scan (Z up to 10). Its one root above B, found by bisection, is the feed's root.
  const test::PrFluidK f = test::example_fluid(620.0, 1.2);
  double am = 0.0, bm = 0.0;
  for (int i = 0; i < 6; ++i) {
    bm += FEED[i] * f.b[i];
    for (int j = 0; j < 6; ++j) am += FEED[i] * FEED[j] * f.aij(i, j);
  }
  const double A = am * 3500.0 / (RT * RT), Bc = bm * 3500.0 / RT;
  auto h = [&](double Z) { return 1.0 / (Z - Bc) - A / (Z * Z + 2 * Bc * Z - Bc * Bc) - 1.0; };
  double lo = Bc * (1 + 1e-12), hi = Bc + 1.0;  // h > 0 just above B; h < 0 beyond B + 1
  ASSERT_GT(h(lo), 0.0);
  ASSERT_LT(h(hi), 0.0);
  for (int it = 0; it < 200; ++it) (h(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
  const double z = 0.5 * (lo + hi);
  const auto& B = BLOCKSTATE;
  for (int n = 1; n <= GRID.NB; ++n) {
    SCOPED_TRACE("block " + std::to_string(n));
    ASSERT_EQ(B.NPHBLK(n), 2);
    EXPECT_EQ(B.PHMFR(n, 2), 1.0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(B.XPH(n, 2, i), FEED[i - 1]);
    EXPECT_NEAR(B.ZFACT(n, 2), z, 1e-6 * z);
    EXPECT_NEAR(B.DENM(n, 2), 3500.0 / (z * RT), 1e-6 * B.DENM(n, 2));
    EXPECT_DOUBLE_EQ(B.SAT(n, 2), 1.0 - SW);
    EXPECT_EQ(B.SAT(n, 3), 0.0);
    EXPECT_TRUE(std::isfinite(B.VISCPH(n, 2)) && B.VISCPH(n, 2) > 0.0) << B.VISCPH(n, 2);
  }
}

TEST_F(InitialFlash, BelowTheBubblePointEveryBlockHoldsOilAndGas) {
  run("1500.0");
  const test::PrFluidK f = fluid();
  const test::Split s = test::reference_split(f, FEED, 1500.0, test::wilson(f, 1500.0));
  ASSERT_GT(s.V, 0.05);
  ASSERT_LT(s.V, 0.95);
  // The independent split: the liquid is the oleic phase (richer in n-decane), the vapour the gas.
  double zx = 0.0, zy = 0.0;
  f.ln_phi(s.x, 1500.0, &zx);
  f.ln_phi(s.y, 1500.0, &zy);
  const double dx = 1500.0 / (zx * RT), dy = 1500.0 / (zy * RT);
  const double vx = (1 - s.V) / dx, vy = s.V / dy;
  const auto& B = BLOCKSTATE;
  for (int n : {1, 150, GRID.NB}) {
    SCOPED_TRACE("block " + std::to_string(n));
    ASSERT_EQ(B.NPHBLK(n), 3);
    EXPECT_NEAR(B.PHMFR(n, 3), s.V, 1e-6);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_NEAR(B.XPH(n, 2, i), s.x[i - 1], 1e-6) << i;
      EXPECT_NEAR(B.XPH(n, 3, i), s.y[i - 1], 1e-6) << i;
    }
    EXPECT_NEAR(B.ZFACT(n, 2), zx, 1e-5 * zx);
    EXPECT_NEAR(B.ZFACT(n, 3), zy, 1e-5 * zy);
    // Saturations share the hydrocarbon pore space by the phases' molar volumes.
    EXPECT_NEAR(B.SAT(n, 2), (1 - SW) * vx / (vx + vy), 1e-6);
    EXPECT_NEAR(B.SAT(n, 3), (1 - SW) * vy / (vx + vy), 1e-6);
    EXPECT_NEAR(FLASHCTL.XEX(n, 2), s.x[0], 1e-6);
  }
}

}  // namespace
}  // namespace mrx
