// The initial equilibrium of the bundled example deck: the deck read by the readers in the main
// program's order, then the equation-of-state set-up, the initial flash of all blocks, the phase
// densities and the first saturations, as the start-up of a new run does them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::Vec;

struct InitialFlash : test::DeckTest {
  /// The example deck with its initial pressure replaced by `pressure`, read and flashed.
  void run(const std::string& pressure) {
    std::string text =
        test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
    const std::string at = "CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n";
    ASSERT_NE(text.find(at), std::string::npos);
    text.replace(text.find(at), at.size(), "CC   INITIAL PRESSURE (PSIA)\nCC\n   " + pressure + "\n");
    test::write_file(dir / "INPUT.DAT", text);
    test::read_through_initial_state();
    AIBI();
    ASSERT_EQ(RUNCONTROL.ISTART, 1);
    FLASH_INIT_ALL();
    DENS();
    SATINIT();
  }

  /// The deck's fluid, computed here from its component table: Peng-Robinson with the deck's
  /// binary coefficients at 160 F.
  static test::PrFluidK fluid() {
    const std::vector<test::Comp> c = {{343.01, 667.0, 0.011, 16.043}, {549.58, 706.6, 0.099, 30.070},
                                       {665.69, 616.1, 0.152, 44.097}, {765.22, 550.6, 0.200, 58.123},
                                       {913.68, 438.7, 0.300, 86.177}, {1111.86, 306.0, 0.490, 142.285}};
    const double low[6][6] = {{0},
                              {0.0025},
                              {0.0083, 0.0017},
                              {0.0149, 0.0052, 0.0010},
                              {0.0286, 0.0144, 0.0063, 0.0023},
                              {0.0543, 0.0344, 0.0212, 0.0132, 0.0045}};
    std::vector<Vec> k(6, Vec(6, 0.0));
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < i; ++j) k[i][j] = k[j][i] = low[i][j];
    return test::PrFluidK(c, k, 620.0);
  }
  static inline const Vec FEED{0.40, 0.08, 0.06, 0.05, 0.11, 0.30};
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
    // With IOIL = 0 and three phase slots the single hydrocarbon phase takes slot 3.
    EXPECT_EQ(B.PHMFR(n, 3), 1.0);
    EXPECT_EQ(B.PHMFR(n, 2), 0.0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(B.XPH(n, 3, i), FEED[i - 1]);
    EXPECT_NEAR(B.ZFACT(n, 3), z, 1e-6 * z);
    EXPECT_NEAR(B.DENM(n, 3), 3500.0 / (z * RT), 1e-6 * B.DENM(n, 3));
    EXPECT_EQ(B.SAT(n, 2), 0.0);
    EXPECT_DOUBLE_EQ(B.SAT(n, 3), 1.0 - SW);
    EXPECT_EQ(FLASHCTL.XEX(n, 3), FEED[0]);
    EXPECT_EQ(FLASHCTL.NPHBLKO(n), 2);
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
