// The vectorised two-phase flash on blocks of the example deck's fluid near their split: the phase
// equilibrium it reaches, judged by the independent Peng-Robinson reference, the material balance, the
// blocks it hands back to FLASH and the blocks it leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "phase/list_fixture.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using test::Vec;

struct Vflash : ::testing::Test {
  test::PrFluidK f = test::list_fluid();
  void SetUp() override { test::load_list_fluid(f, 6, 3); }
  void TearDown() override { test::fresh_process(); }

  /// Block n at pressure P with feed z, holding in slots p1 and p2 the split of feed z0 at P0.
  void start(int n, const Vec& z, double P, const Vec& z0, double P0, int p1 = 2, int p2 = 3) {
    const test::Split s = test::reference_split(f, z0, P0, test::wilson(f, P0));
    test::put_feed(n, z);
    test::put_slot(f, n, p1, P0, s.x, 1.0 - s.V);
    test::put_slot(f, n, p2, P0, s.y, s.V);
    BLOCKSTATE.PRES(n) = P;
    BLOCKSTATE.NPHBLK(n) = 3;
    FLASHCTL.VFDONE(n) = -1.0;
  }
  void list(const std::vector<int>& blocks) {
    FLASHCTL.NBL3 = int(blocks.size());
    for (int k = 1; k <= FLASHCTL.NBL3; ++k) FLASHCTL.LBL3(k) = blocks[k - 1];
  }
};

TEST_F(Vflash, EveryListedBlockReachesItsOwnEquilibrium) {
  // Blocks that converge after different numbers of passes, so that the list shrinks between them:
  // block 1 starts at its split, block 2 from the split 200 psi higher, block 3 from the split of
  // another feed, block 5 from a split at 1800 psia; block 4 is not listed.
  const Vec z = test::EXAMPLE_FEED;
  const Vec richer = {0.50, 0.08, 0.06, 0.04, 0.09, 0.23};
  start(1, z, 1500.0, z, 1500.0);
  start(2, z, 1500.0, z, 1700.0);
  start(3, richer, 1400.0, z, 1500.0);
  start(4, z, 1500.0, z, 1700.0);
  start(5, richer, 1200.0, z, 1800.0);
  list({1, 2, 3, 5});
  VFLASH(0);
  const auto& B = BLOCKSTATE;
  EXPECT_EQ(FLASHCTL.NBL3, 0);
  for (int n : {1, 2, 3, 5}) {
    SCOPED_TRACE("block " + std::to_string(n));
    const Vec feed = n == 1 || n == 2 ? z : richer;
    const double P = B.PRES(n);
    ASSERT_EQ(FLASHCTL.VFDONE(n), 1.0);
    const Vec x = test::slot_x(n, 2), y = test::slot_x(n, 3);
    const double L = B.PHMFR(n, 2), V = B.PHMFR(n, 3);
    EXPECT_DOUBLE_EQ(L + V, 1.0);
    EXPECT_LT(test::fugacity_gap(f, x, y, P), 1e-8);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(L * x[i] + V * y[i], feed[i], 1e-12) << i;
    const test::Split ref = test::reference_split(f, feed, P, test::wilson(f, P));
    EXPECT_NEAR(V, ref.V, 1e-8);
    // The Z factors are those of the compositions before the last step.
    double zx = 0.0, zy = 0.0;
    f.ln_phi(ref.x, P, &zx);
    f.ln_phi(ref.y, P, &zy);
    EXPECT_NEAR(B.ZFACT(n, 2), zx, 1e-7);
    EXPECT_NEAR(B.ZFACT(n, 3), zy, 1e-7);
  }
  // Block 4 keeps the split it had.
  const test::Split s4 = test::reference_split(f, z, 1700.0, test::wilson(f, 1700.0));
  EXPECT_EQ(B.PHMFR(4, 3), s4.V);
  EXPECT_EQ(FLASHCTL.VFDONE(4), -1.0);
}

TEST_F(Vflash, BlocksNotSettledInMaxvflPassesAreHandedBack) {
  // NP = 4 and MAXVFL = 1: block 2 starts at its split and converges in its first pass; block 3,
  // with its phases in slots 2 and 4, starts from the split 300 psi higher and is handed back as it
  // was; block 4 holds three phases and is left to FLASH untouched, without shifting the pairing
  // of the blocks after it; block 5 (slots 3 and 4) converges.
  COMPONENTS.NP = 4;
  EOSOPTS.MAXVFL = 1;
  const Vec z = test::EXAMPLE_FEED;
  start(2, z, 1500.0, z, 1500.0);
  start(3, z, 1500.0, z, 1800.0, 2, 4);
  start(4, z, 1500.0, z, 1500.0);
  test::put_slot(f, 4, 4, 1500.0, z, 0.01);
  start(5, z, 1500.0, z, 1500.0, 3, 4);
  auto& B = BLOCKSTATE;
  std::vector<double> before;
  for (int n : {3, 4})
    for (int p = 1; p <= 4; ++p) {
      before.push_back(B.PHMFR(n, p));
      before.push_back(B.ZFACT(n, p));
      for (int i = 1; i <= 6; ++i) before.push_back(B.XPH(n, p, i));
    }
  list({2, 3, 4, 5});
  VFLASH(0);
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.VFDONE(2), 1.0);
  EXPECT_EQ(F.VFDONE(3), -1.0);
  EXPECT_EQ(F.VFDONE(4), -1.0);
  EXPECT_EQ(F.VFDONE(5), 1.0);
  std::vector<double> after;
  for (int n : {3, 4})
    for (int p = 1; p <= 4; ++p) {
      after.push_back(B.PHMFR(n, p));
      after.push_back(B.ZFACT(n, p));
      for (int i = 1; i <= 6; ++i) after.push_back(B.XPH(n, p, i));
    }
  EXPECT_EQ(after, before);
  // Settled blocks hold their split in slots 2 and 3, slot 4 empty.
  for (int n : {2, 5}) {
    SCOPED_TRACE("block " + std::to_string(n));
    EXPECT_LT(test::fugacity_gap(f, test::slot_x(n, 2), test::slot_x(n, 3), 1500.0), 1e-8);
    EXPECT_EQ(B.PHMFR(n, 4), 0.0);
    EXPECT_EQ(B.XPH(n, 4, 1), 0.0);
  }
}

}  // namespace
}  // namespace mrx
