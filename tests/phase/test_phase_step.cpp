// The per-step phase drivers on a 3 x 3 x 1 grid of the example deck's fluid with two wells (well 1
// completed in block 1 along z, well 2 by its completion table in cell (3, 3, 1), block 9), and
// PHASE_STEP_UNSTR on a chain of five control volumes; then the bundled example after its initial
// flash, the scalar path and the list path of one step side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "phase/list_fixture.hpp"
#include "phase/phase.hpp"
#include "pressure/pressure.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

using test::Vec;

/// Blocks n = j + (i - 1) 3 of the grid, face neighbours in INBR (1 y-, 2 y+, 5 x-, 6 x+).
void grid_3x3() {
  auto& G = GRID;
  G.NB = 9;
  G.NX = G.NY = 3;
  G.NZ = 1;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const int n = j + (i - 1) * 3;
      for (int f = 1; f <= 6; ++f) G.INBR(n, f) = 0;
      if (j > 1) G.INBR(n, 1) = n - 1;
      if (j < 3) G.INBR(n, 2) = n + 1;
      if (i > 1) G.INBR(n, 5) = n - 3;
      if (i < 3) G.INBR(n, 6) = n + 3;
    }
  auto& W = WELLS;
  W.NW = 2;
  for (Array<int, 1>* a : {&W.IDIR, &W.LZFIRST, &W.LZLAST, &W.NWCOMPL}) a->allocate(2);
  W.IWCBLK.allocate(1, 2);
  for (Array<int, 2>* a : {&W.IWC, &W.JWC, &W.KWC}) a->allocate(2, 9);
  W.IDIR(1) = 3;
  W.LZFIRST(1) = W.LZLAST(1) = 1;
  W.IWCBLK(1, 1) = 1;
  W.IDIR(2) = 4;
  W.NWCOMPL(2) = 1;
  W.IWC(2, 1) = 3;
  W.JWC(2, 1) = 3;
  W.KWC(2, 1) = 1;
}

struct PhaseStep : ::testing::Test {
  test::PrFluidK f = test::list_fluid();
  void TearDown() override { test::fresh_process(); }

  /// The grid's blocks of the feed, flashed at start-up at pressure P (the phase identification
  /// included), with NP phase slots; the flash options as the example deck gives them.
  void start(double P, int np = 3) {
    test::load_list_fluid(f, 9, np);
    grid_3x3();
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= 9; ++n) {
      test::put_feed(n, test::EXAMPLE_FEED);
      B.PRES(n) = P;
    }
    EOSOPTS.ITRK = 1;
    EOSOPTS.DMSLIM = 0.01;
    FLASH_INIT_ALL();
  }
  /// The vapour amount of the reference split of the feed at P.
  double split(double P) { return test::reference_split(f, test::EXAMPLE_FEED, P, test::wilson(f, P)).V; }
  static std::vector<int> iflash() {
    std::vector<int> v;
    for (int n = 1; n <= GRID.NB; ++n) v.push_back(BLOCKSTATE.IFLASH(n));
    return v;
  }
  static std::vector<double> vfdone() {
    std::vector<double> v;
    for (int n = 1; n <= GRID.NB; ++n) v.push_back(FLASHCTL.VFDONE(n));
    return v;
  }
};

TEST_F(PhaseStep, SingleBlockFlashesOfTheCompletionsThenTheMultiphaseNeighbourhood) {
  // One liquid phase at 3500 psia in every block; then blocks 1, 5 and 9 drop to 1500 psia, where
  // the feed splits. With ISINGL = 1 the completion blocks 1 and 9 are flashed singly and split;
  // only they and their neighbours are tested, so block 5 stays one phase. With ISINGL = 0 every
  // block is tested.
  struct Case {
    int ISINGL;
    std::vector<int> nphblk, iflash;
  };
  const Case cases[] = {{1, {3, 2, 2, 2, 2, 2, 2, 2, 3}, {1, 1, 0, 1, 0, 1, 0, 1, 1}},
                        {0, {3, 2, 2, 2, 3, 2, 2, 2, 3}, {1, 1, 1, 1, 1, 1, 1, 1, 1}}};
  const double V = split(1500.0);
  for (const Case& c : cases) {
    SCOPED_TRACE("ISINGL " + std::to_string(c.ISINGL));
    start(3500.0);
    auto& B = BLOCKSTATE;
    for (int n : {1, 5, 9}) B.PRES(n) = 1500.0;
    RUNCONTROL.ISINGL = c.ISINGL;
    PHASE_STEP_CART();
    std::vector<int> nph;
    for (int n = 1; n <= 9; ++n) nph.push_back(B.NPHBLK(n));
    EXPECT_EQ(nph, c.nphblk);
    EXPECT_EQ(iflash(), c.iflash);
    for (int n = 1; n <= 9; ++n) {
      if (B.NPHBLK(n) == 3) {
        EXPECT_NEAR(B.PHMFR(n, 3), V, 1e-6) << n;
      }
    }
  }
}

TEST_F(PhaseStep, TheListPathRoutesTheTwoPhaseBlocksByKi) {
  // Every block split at 1500 psia at start-up, now at 1450 psia, every block tested (ISINGL = 0).
  // The completion blocks 1 and 9 always go to FLASH; the others to VFLASH (KI = 0), to no kernel
  // (KI = 1: FLASH takes them, on its K-value road, whose equation is not fitted here) or to the
  // carried-forward update (KI = 2, no change of moles or pressure handed over).
  struct Case {
    int KI;
    std::vector<double> vfdone;
    std::vector<int> iflash;
  };
  const std::vector<double> listed = {-1, 1, 1, 1, 1, 1, 1, 1, -1};
  const std::vector<int> left = {1, 0, 0, 0, 0, 0, 0, 0, 1};
  const Case cases[] = {
      {0, listed, left}, {1, std::vector<double>(9, -1.0), std::vector<int>(9, 1)}, {2, listed, left}};
  for (const Case& c : cases) {
    SCOPED_TRACE("KI " + std::to_string(c.KI));
    start(1500.0);
    auto& B = BLOCKSTATE;
    auto& F = FLASHCTL;
    for (int n = 1; n <= 9; ++n) {
      ASSERT_EQ(B.NPHBLK(n), 3);
      for (int p = 1; p <= 3; ++p) F.PMOLESO(n, p) = B.PHMFR(n, p);
      for (int i = 1; i <= 6; ++i) F.TNKNEW(n, i) = B.OMFR(n, i);
      B.PRES(n) = 1450.0;
    }
    RUNCONTROL.ISINGL = 0;
    EOSOPTS.IVECFL = 1;
    EOSOPTS.KI = c.KI;
    PHASE_STEP_CART();
    EXPECT_EQ(vfdone(), c.vfdone);
    EXPECT_EQ(iflash(), c.iflash);
    if (c.KI == 1) continue;
    const double V = split(c.KI == 2 ? 1500.0 : 1450.0);
    for (int n = 1; n <= 9; ++n) {
      EXPECT_EQ(B.NPHBLK(n), 3) << n;
      // The carried-forward update keeps the split of 1500 psia in the listed blocks.
      const double expect = c.KI == 2 && (n == 1 || n == 9) ? split(1450.0) : V;
      EXPECT_NEAR(B.PHMFR(n, 3), expect, 1e-6) << n;
    }
  }
}

TEST_F(PhaseStep, ATwoPhaseBlockNextToAThreePhaseBlockGoesToTheFlash) {
  // NP = 4; block 5 is counted as holding three hydrocarbon phases: its face neighbours 2, 4, 6, 8
  // go to FLASH, blocks 3 and 7 to VFLASH.
  start(1500.0, 4);
  BLOCKSTATE.NPHBLK(5) = 4;
  for (int n = 1; n <= 9; ++n) BLOCKSTATE.PRES(n) = 1450.0;
  EOSOPTS.IVECFL = 1;
  EOSOPTS.KI = 0;
  PHASE_STEP_CART();
  EXPECT_EQ(vfdone(), (std::vector<double>{-1, -1, 1, -1, -1, -1, 1, -1, -1}));
  EXPECT_EQ(iflash(), (std::vector<int>{1, 1, 0, 1, 1, 1, 0, 1, 1}));
}

TEST_F(PhaseStep, IdenticalComponentsAndNothingLeftForTheFlash) {
  // NCDIST = 1: every block on the one-phase list. With ISINGL = 1 and no wells nothing is flagged, so
  // FLASH is not called (the flash pressure keeps its mark) and, components being identical, there
  // is no tracking (XEX keeps its mark). With ISINGL = 0 FLASH takes every block.
  for (int ISINGL : {1, 0}) {
    SCOPED_TRACE("ISINGL " + std::to_string(ISINGL));
    start(3500.0);
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= 9; ++n) B.PRES(n) = 3000.0 + 10.0 * n;
    COMPONENTS.NCDIST = 1;
    WELLS.NW = 0;
    RUNCONTROL.ISINGL = ISINGL;
    EOSOPTS.IVECFL = 1;
    EOSOPTS.PFL = -1.0;
    FLASHCTL.XEX(4, 3) = -1.0;
    PHASE_STEP_CART();
    EXPECT_EQ(vfdone(), std::vector<double>(9, 0.0));
    EXPECT_EQ(iflash(), std::vector<int>(9, ISINGL == 1 ? 0 : 1));
    EXPECT_EQ(EOSOPTS.PFL, ISINGL == 1 ? -1.0 : 3090.0);
    EXPECT_EQ(FLASHCTL.XEX(4, 3), -1.0);
    if (ISINGL == 0) continue;
    for (int n = 1; n <= 9; ++n) {
      const test::PhaseEval e = test::fugacity_of(test::EXAMPLE_FEED, B.PRES(n));
      EXPECT_EQ(B.PHMFR(n, 2), 1.0);
      EXPECT_NEAR(B.ZFACT(n, 2), e.Z, 1e-13);
      EXPECT_EQ(B.PHMFR(n, 3), 0.0);
      EXPECT_EQ(B.NPHBLK(n), 2);
    }
  }
}

TEST_F(PhaseStep, BlocksNotFlaggedAndTheClearingOfNegligibleSlots) {
  // ISINGL = 2 keeps the flags of the previous step: blocks 1, 5 and 9 are not flagged. Block 5 goes
  // to the one-phase list and becomes one phase; the completion blocks 1 and 9 are settled by nobody
  // and keep their split, except that block 9's gas amount of 9e-11 is cleared, while block 1's
  // 1e-10 stays.
  start(1500.0);
  auto& B = BLOCKSTATE;
  for (int n : {1, 5, 9}) B.IFLASH(n) = 0;
  B.PHMFR(1, 3) = 1e-10;
  B.PHMFR(1, 2) = 1.0 - 1e-10;
  B.PHMFR(9, 3) = 9e-11;
  B.PHMFR(9, 2) = 1.0 - 9e-11;
  const Vec x1 = test::slot_x(1, 2), y1 = test::slot_x(1, 3), x9 = test::slot_x(9, 2);
  const double z1 = B.ZFACT(1, 3);
  RUNCONTROL.ISINGL = 2;
  EOSOPTS.IVECFL = 1;
  EOSOPTS.KI = 0;
  PHASE_STEP_CART();
  EXPECT_EQ(B.NPHBLK(1), 3);
  EXPECT_EQ(B.PHMFR(1, 3), 1e-10);
  EXPECT_EQ(B.ZFACT(1, 3), z1);
  EXPECT_EQ(test::slot_x(1, 2), x1);
  EXPECT_EQ(test::slot_x(1, 3), y1);
  EXPECT_EQ(B.NPHBLK(9), 2);
  EXPECT_EQ(B.PHMFR(9, 3), 0.0);
  EXPECT_EQ(B.ZFACT(9, 3), 0.0);
  EXPECT_EQ(test::slot_x(9, 3), Vec(6, 0.0));
  EXPECT_EQ(test::slot_x(9, 2), x9);
  EXPECT_EQ(B.NPHBLK(5), 2);
  EXPECT_EQ(FLASHCTL.VFDONE(5), 0.0);
  const int p = B.PHMFR(5, 2) == 1.0 ? 2 : 3;
  EXPECT_EQ(B.PHMFR(5, p), 1.0);
  EXPECT_EQ(test::slot_x(5, p), test::EXAMPLE_FEED);
  EXPECT_EQ(iflash(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PhaseStep, MeshCompletionsAreWalkedPastAMultiphaseBlock) {
  // Five control volumes in a chain, each connected to itself and its neighbours; one well completed
  // in volumes 1, 2 and 3. Volume 2 holds two phases; volumes 1 and 3 dropped to 1500 psia from one
  // phase. With ISINGL = 1 both are flashed singly (the walk goes on past volume 2) and split, so
  // volume 4, next to volume 3, is tested, volume 5 not.
  test::load_list_fluid(f, 5, 3);
  auto& B = BLOCKSTATE;
  auto& U = UGRID;
  U.NNBRV.allocate(5);
  U.NBRV.allocate(5, 3);
  for (int n = 1; n <= 5; ++n) {
    int c = 0;
    for (int m = n - 1; m <= n + 1; ++m)
      if (m >= 1 && m <= 5) U.NBRV(n, ++c) = m;
    U.NNBRV(n) = c;
    test::put_feed(n, test::EXAMPLE_FEED);
    B.PRES(n) = n == 2 ? 1500.0 : 3500.0;
  }
  auto& W = WELLS;
  W.NW = 1;
  W.LZLAST.allocate(1);
  W.IWCBLK.allocate(3, 1);
  W.LZLAST(1) = 3;
  for (int l = 1; l <= 3; ++l) W.IWCBLK(l, 1) = l;
  EOSOPTS.ITRK = 1;
  FLASH_INIT_ALL();
  ASSERT_EQ(B.NPHBLK(2), 3);
  B.PRES(1) = B.PRES(3) = 1500.0;
  RUNCONTROL.ISINGL = 1;
  PHASE_STEP_UNSTR();
  EXPECT_EQ(iflash(), (std::vector<int>{1, 1, 1, 1, 0}));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(B.NPHBLK(n), 3) << n;
}

/// The bundled example after its initial flash at 1500 psia (every block holds oil and gas), then
/// the moles of each block moved and its pressure changed as a step's mole update and solve leave
/// them: the scalar path and the list path with VFLASH give the same phases.
struct ExampleStep : test::DeckTest {};

TEST_F(ExampleStep, ScalarAndListPathsGiveTheSamePhases) {
  test::read_and_flash_example(dir.path, "1500.0");
  // The neighbours and the completion blocks, as the start-up sets them up.
  NEIGHBOURS_CART();
  TRANS_SETUP();
  WELL_INDEX_CART();
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  for (int n = 1; n <= NB; ++n) {
    ASSERT_EQ(B.NPHBLK(n), 3);
    // Gas in or out of the block, and a pressure change.
    const double dz = 0.03 * std::sin(0.1 * n);
    double sum = 0.0;
    for (int i = 1; i <= 6; ++i) {
      if (i == 1) B.OMFR(n, i) += dz;
      sum += B.OMFR(n, i);
    }
    for (int i = 1; i <= 6; ++i) B.OMFR(n, i) /= sum;
    B.PRES(n) += 40.0 * std::cos(0.07 * n);
  }
  // The state the step starts from, for the second path.
  std::vector<Array<double, 2>*> reals2 = {&B.OMFR, &B.PHMFR, &B.ZFACT, &FLASHCTL.XEX};
  std::vector<std::vector<double>> saved;
  for (auto* a : reals2) saved.emplace_back(a->data(), a->data() + a->size());
  const std::vector<double> xph(B.XPH.data(), B.XPH.data() + B.XPH.size());
  const std::vector<int> nph(B.NPHBLK.data(), B.NPHBLK.data() + NB),
      old(FLASHCTL.NPHBLKO.data(), FLASHCTL.NPHBLKO.data() + NB);
  ASSERT_EQ(EOSOPTS.IVECFL, 0);
  PHASE_STEP_CART();
  const std::vector<double> scalar_x(B.XPH.data(), B.XPH.data() + B.XPH.size());
  const std::vector<double> scalar_b(B.PHMFR.data(), B.PHMFR.data() + B.PHMFR.size());
  const std::vector<int> scalar_n(B.NPHBLK.data(), B.NPHBLK.data() + NB);

  for (std::size_t k = 0; k < reals2.size(); ++k)
    std::copy(saved[k].begin(), saved[k].end(), reals2[k]->data());
  std::copy(xph.begin(), xph.end(), B.XPH.data());
  std::copy(nph.begin(), nph.end(), B.NPHBLK.data());
  std::copy(old.begin(), old.end(), FLASHCTL.NPHBLKO.data());
  EOSOPTS.IVECFL = 1;
  EOSOPTS.KI = 0;
  PHASE_STEP_CART();
  int settled = 0;
  for (int n = 1; n <= NB; ++n) settled += FLASHCTL.VFDONE(n) == 1.0;
  EXPECT_GT(settled, NB / 2);

  const test::PrFluidK f = test::example_fluid(620.0);
  for (int n = 1; n <= NB; ++n) {
    SCOPED_TRACE("block " + std::to_string(n));
    ASSERT_EQ(B.NPHBLK(n), scalar_n[n - 1]);
    for (int p = 2; p <= 3; ++p) {
      const std::size_t at = &B.PHMFR(n, p) - B.PHMFR.data();
      EXPECT_NEAR(B.PHMFR(n, p), scalar_b[at], 1e-7);
      for (int i = 1; i <= 6; ++i) {
        const std::size_t xi = &B.XPH(n, p, i) - B.XPH.data();
        EXPECT_NEAR(B.XPH(n, p, i), scalar_x[xi], 1e-7);
      }
    }
    // The balance of every component over the two phases.
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(B.PHMFR(n, 2) * B.XPH(n, 2, i) + B.PHMFR(n, 3) * B.XPH(n, 3, i), B.OMFR(n, i), 1e-10);
    if (n % 50 == 1) {
      EXPECT_LT(test::fugacity_gap(f, test::slot_x(n, 2), test::slot_x(n, 3), B.PRES(n)), 1e-6);
    }
  }
}

}  // namespace
}  // namespace mrx
