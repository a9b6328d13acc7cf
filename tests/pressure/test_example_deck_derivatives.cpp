// The derivative kernels on the bundled example deck: the deck read and initially flashed as a new
// run does it, the mixing sums, the block lists and the derivative routines of the step; a one-phase
// block at the deck's 3500 psia and, in a copy at 1500 psia, a two-phase block checked against central
// differences of FUGACITY, and every block's volume derivatives against differences of its total
// fluid volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "deriv_fixture.hpp"
#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "output/output.hpp"
#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "pressure/pressure.hpp"
#include "support/deck_start.hpp"
#include "volume_reference.hpp"

namespace mrx {
namespace {

using test::Vec;

struct ExampleDeck : test::DeckTest {
  /// The example deck at the initial pressure `pressure`, read and flashed, with 100 lb-mole of
  /// hydrocarbon in every block shared by the phase mole fractions and 30 lb-mole of water in every
  /// block that holds water (the amounts in place are not computed at this point of the start-up),
  /// then the derivative routines of the step.
  void run(const std::string& pressure) {
    std::string text =
        test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
    const std::string at = "CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n";
    ASSERT_NE(text.find(at), std::string::npos);
    text.replace(text.find(at), at.size(), "CC   INITIAL PRESSURE (PSIA)\nCC\n   " + pressure + "\n");
    test::write_file(dir / "INPUT.DAT", text);
    test::start_run();
    READHC();
    INIT_IDMAT();
    READOUT();
    READRS();
    READIC();
    AIBI();
    FLASH_INIT_ALL();
    DENS();
    SATINIT();
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= GRID.NB; ++n)
      for (int p = 1; p <= COMPONENTS.NP; ++p)
        B.PMOLES(n, p) = p == 1 ? (B.IPHASE(n, 1) ? 30.0 : 0.0) : 100.0 * B.PHMFR(n, p);
    test::derivative_step();
  }

  /// Every block's VBAR and DVTDP against differences of its total volume, the hydrocarbon phases
  /// re-equilibrated with the deck's fluid computed independently (blocks of one state share them).
  static void expect_every_block() {
    const auto& B = BLOCKSTATE;
    const auto& R = ROCKFLUID;
    const test::PrFluidK f = test::example_fluid(R.TEMPR);
    test::Water w;
    w.DENSWS = R.DENSWS;
    w.CW = R.CW;
    w.PW = R.PW;
    const int NC = COMPONENTS.NC;
    std::map<std::pair<Vec, test::Phases>, test::BlockDerivs> seen;
    for (int n = 1; n <= GRID.NB; ++n) {
      test::Phases ph;
      for (int p = 2; p <= COMPONENTS.NP; ++p) {
        if (!B.IPHASE(n, p)) continue;
        Vec m(NC);
        for (int k = 1; k <= NC; ++k) m[k - 1] = B.PMOLES(n, p) * B.XPH(n, p, k);
        ph.push_back(m);
      }
      ASSERT_FALSE(ph.empty());
      const std::pair<Vec, test::Phases> key{{B.PRES(n), B.PMOLES(n, 1)}, ph};
      auto it = seen.find(key);
      if (it == seen.end())
        it = seen.emplace(key,
                          test::volume_differences(f, ph, int(ph.size()) - 1, B.PRES(n), B.PMOLES(n, 1), w))
                 .first;
      test::expect_volume_derivatives(n, it->second, 1e-5);
    }
  }

  /// Checks slot s against central differences of FUGACITY; `matrix` is the slot's phase matrix at
  /// list position q, or null for a one-phase slot.
  static void expect_slot(int s, const Array<double, 3>* matrix, int q) {
    const int NC = COMPONENTS.NC;
    Vec nk(NC);
    for (int k = 1; k <= NC; ++k) nk[k - 1] = VPMOLES(s) * VXPH(s, k);
    const test::PhaseDerivs d = test::central_differences(nk, VPRES(s));
    for (int j = 1; j <= NC; ++j)
      EXPECT_NEAR(VDZDN(s, j), d.dzdn[j - 1], 1e-9 + 1e-6 * std::abs(d.dzdn[j - 1]));
    EXPECT_NEAR(VDZDP(s), d.dzdp, 1e-6 * std::abs(d.dzdp));
    if (!matrix) return;
    double scale = 0.0;
    for (double v : d.dlnfdn) scale = std::max(scale, std::abs(v));
    for (int i = 1; i <= NC; ++i) {
      for (int j = 1; j <= NC; ++j)
        EXPECT_NEAR((*matrix)(q, i, j), d.dlnfdn[(i - 1) * NC + (j - 1)], 1e-6 * scale);
      EXPECT_NEAR(VDLFDP(s, i), d.dlnfdp[i - 1], 1e-6 * std::abs(d.dlnfdp[i - 1]));
    }
  }
};

TEST_F(ExampleDeck, OnePhaseBlockAtTheInitialPressure) {
  run("3500.0");
  const auto& F = FLASHCTL;
  ASSERT_EQ(F.NBL2, GRID.NB);
  ASSERT_EQ(F.NPHSLT, GRID.NB);
  const int n = 150;  // block n is entry n of LBL2, slot n
  ASSERT_EQ(LSLBLK(n), n);
  EXPECT_EQ(LSLPH(n), 2);  // the deck sets IOIL = 1: the single phase, a liquid, stands in the oil slot 2
  expect_slot(n, nullptr, 0);
  EXPECT_EQ(F.phase_count_mismatches, 0);
  expect_every_block();
}

TEST_F(ExampleDeck, TwoPhaseBlockBelowTheBubblePoint) {
  run("1500.0");
  const auto& F = FLASHCTL;
  ASSERT_EQ(F.NBL3, GRID.NB);
  const int n = 150, s1 = 2 * n - 1;  // block n is entry n of LBL3, slots 2n - 1 (oil) and 2n (gas)
  ASSERT_EQ(LSLBLK(s1), n);
  ASSERT_EQ(LSLPH(s1), 2);
  ASSERT_EQ(LSLPH(s1 + 1), 3);
  expect_slot(s1, &DLFDN2, n);
  expect_slot(s1 + 1, &DLFDN3, n);
  expect_every_block();
  EXPECT_EQ(FLASHCTL.NSPDCH, 0);

  // At a stable split the Gibbs-energy Hessian of every block, the sum of the two phase matrices, is
  // positive definite.
  const int NC = COMPONENTS.NC;
  for (int j = 1; j <= NC; ++j)
    for (int i = 1; i <= NC; ++i)
      for (int b = 1; b <= F.NBL3; ++b) HESSBL(b, i, j) = DLFDN2(b, i, j) + DLFDN3(b, i, j);
  for (int b = 1; b <= F.NBL3; ++b) ADDBL(b) = 0.0;
  FLASHCTL.IHINDB = 0;
  MCHOL_BLOCKS(F.NBL3, NC, 1);
  EXPECT_EQ(FLASHCTL.IHINDB, 0);
}

}  // namespace
}  // namespace mrx
