// The phase count of a block follows its pressure and composition, not the state it comes from.
//
// Near-critical feeds of the WAG deck (tests/decks/spe5_wag) in its year of water injection after the
// first gas cycles, where the two phases differ by a few per cent: each is flashed once in a block that
// held one hydrocarbon phase before and once in a block that held two (split a few psi below). Both
// blocks end with the same phases, and a two-phase result is the split of an independent
// Peng-Robinson fluid; a one-phase result is a feed that no trial of the independent fluid finds
// below its tangent plane by the test's verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "phase/wag_fluid.hpp"

namespace mrx {
namespace {

using test::Vec;

/// A feed of the WAG fluid: composition z (normalised by the test) at P [psia].
struct FeedCase {
  const char* name;
  double P;
  Vec z;
  /// z over its sum.
  Vec normalised() const {
    double sum = 0.0;
    for (double v : z) sum += v;
    Vec x = z;
    for (double& v : x) v /= sum;
    return x;
  }
};

/// The WAG deck's flash options: the estimates from the previous compositions, its tolerances and limits.
void deck_flash_options() {
  auto& E = EOSOPTS;
  E.IEST = 1;
  E.TOLFLA = E.TOLFLM = E.TOLPD = 1e-10;
  E.TOLSAM = E.TOLSAS = E.TOLSUM = 1e-8;
  E.MAXFLA = E.MAXFLM = E.MAXSAM = E.MAXSAS = 100;
  E.MAXPD = 50;
  E.SWIPCC = E.SWIPSA = 1e-6;
}

/// Two blocks of the feed z at P, the first holding one hydrocarbon phase before, the second the
/// split of z at P - below (or one phase, when there is none there).
void load_two_histories(const test::PrFluidK& f, const Vec& z, double P, double below) {
  test::load_fluid(f, 2, 3);
  deck_flash_options();
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= 2; ++n) {
    B.IFLASH(n) = 1;
    B.NPHBLK(n) = 2;
    for (int i = 1; i <= f.n(); ++i) B.OMFR(n, i) = z[i - 1];
  }
  B.PRES(2) = P - below;
  EOSOPTS.IBFL = 2;
  FLASH(0);
  B.PRES(1) = B.PRES(2) = P;
}

Vec phase(int n, int j) {
  Vec x;
  for (int i = 1; i <= COMPONENTS.NC; ++i) x.push_back(BLOCKSTATE.XPH(n, j, i));
  return x;
}

/// Smallest tangent-plane distance from z that successive substitution of the independent fluid
/// reaches from trial phases near the given compositions, each a little off them on both sides.
double near_minimum_tpd(const test::PrFluidK& f, const Vec& z, double P, const std::vector<Vec>& near) {
  double best = 0.0;
  for (const Vec& c : near)
    for (double shift : {-0.02, 0.02}) {
      Vec W = c;
      for (int i = 0; i < f.n(); ++i) W[i] *= 1.0 + (i == 0 ? shift : -shift);
      best = std::min(best, test::ss_tpd_from(f, z, P, W, 20000));
    }
  return best;
}

TEST(PhaseCount, NearCriticalFeedsGiveTheSamePhasesFromEitherPreviousState) {
  const test::PrFluidK f = test::wag_fluid();
  // The producer block: the "G1" stage of the one-phase test reached a stationary point 0.63 away
  // from the feed, above the plane, while a minimum near the feed lies below it. Block (7,7,2): a
  // stable verdict at F -9.6e-9 near the feed; at 3746.7 psia far above its split; a psi inside.
  const FeedCase CASES[] = {
      {"producer block, far stationary point",
       3739.036284,
       {0.72722092191860077, 0.18357754084654732, 0.037482477658382904, 0.025117080923616725,
        0.019757966230000451, 0.0068440124228519124}},
      {"middle block, F just above the verdict",
       3743.189316,
       {0.73387554443523018, 0.18181490950675863, 0.036209671316031311, 0.023684893615660261,
        0.018218597066014718, 0.0061963840603049304}},
      {"middle block, above its split",
       3746.659930,
       {0.73356144027620729, 0.18198446992541234, 0.036276805260155434, 0.023698348137796879,
        0.018259307619009926, 0.0062196287814181199}},
      {"producer block, a stationary point far from the feed from two phases before",
       3738.485622,
       {0.72786092347316367, 0.18338704807594869, 0.03735714990540355, 0.024992672821717871,
        0.019618121625554836, 0.0067840840982113463}},
      {"middle block, inside its split",
       3736.112820,
       {0.73383601120524411, 0.18185406053032285, 0.036220759939039532, 0.023674983464313758,
        0.018216738081647591, 0.006197446779432225}},
  };
  for (const FeedCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const Vec z = c.normalised();
    load_two_histories(f, z, c.P, 5.0);
    const bool two_before = BLOCKSTATE.NPHBLK(2) == 3;
    EOSOPTS.IBFL = 1;
    FLASH(0);
    EOSOPTS.IBFL = 2;
    FLASH(0);
    const auto& B = BLOCKSTATE;
    ASSERT_EQ(B.NPHBLK(1), B.NPHBLK(2)) << "two phases before in block 2: " << two_before;
    if (B.NPHBLK(1) == 3) {
      // Near the critical point the amounts of a split converged to 1e-10 in ln K agree to 1e-5.
      EXPECT_NEAR(B.PHMFR(1, 2), B.PHMFR(2, 2), 1e-5);
      const test::Split ref = test::reference_split(f, z, c.P, [&] {
        Vec K;
        for (int i = 1; i <= 6; ++i) K.push_back(B.XPH(1, 3, i) / B.XPH(1, 2, i));
        return K;
      }());
      EXPECT_NEAR(B.PHMFR(1, 3), ref.V, 1e-4);
      for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(B.XPH(1, 2, i), B.XPH(2, 2, i), 1e-6) << i;
        EXPECT_NEAR(B.XPH(1, 3, i), ref.y[i - 1], 1e-5) << i;
      }
    } else {
      EXPECT_EQ(phase(1, 2), z);
      // The independent fluid finds no trial below the verdict near the feed, nor near the phases of its
      // own split a few psi lower.
      const double Pb = c.P - 5.0;
      const test::Split below = test::reference_split(f, z, Pb, test::wilson(f, Pb));
      EXPECT_GT(near_minimum_tpd(f, z, c.P, {z, below.x, below.y}), -1e-8);
    }
  }
}

TEST(PhaseCount, NearCriticalUnstableFeedsSplitFromTheFeedAlone) {
  // Feeds of the WAG fluid close to their critical point whose Wilson trial phases lie above the
  // tangent plane and whose "G1" stage, from the better of them, ends above it too, while the minimum of
  // the tangent-plane distance below the plane is reached by F minimised from a Wilson trial: two block
  // states of the deck's near-critical years (a lean gas, a rich oil) and a mixture of 93 % of its
  // injection gas with 7 % of its oil a little above its dew point. Each block held one hydrocarbon
  // phase before, so no previous phase helps the test.
  const test::PrFluidK f = test::wag_fluid();
  const FeedCase CASES[] = {
      {"lean gas",
       3054.553508,
       {0.7383692527305, 0.2078683717877, 0.03754526137746, 0.005529355427277, 0.006991422917216,
        0.003696335759788}},
      {"rich oil",
       3757.637830,
       {0.6928939737555, 0.1530668472801, 0.04163542015001, 0.05605267626496, 0.04223235035368,
        0.01411873219580}},
      {"injection gas with 7 % of the oil", 3500.0, {0.7511, 0.1881, 0.0328, 0.0140, 0.0105, 0.0035}},
  };
  for (const FeedCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const Vec z = c.normalised();
    // The independent fluid's lowest stationary point of the tangent-plane distance from the Wilson
    // ratios and their powers s = +-1, +-0.3, +-0.1, +-0.03.
    const test::TpdMinimum lowest = test::multi_start_min_tpd(f, z, c.P, 20000);
    ASSERT_LT(lowest.f, -1e-5);
    const Vec& ymin = lowest.y;

    test::load_fluid(f, 1, 3);
    deck_flash_options();
    auto& B = BLOCKSTATE;
    B.IFLASH(1) = 1;
    B.NPHBLK(1) = 2;
    B.PRES(1) = c.P;
    for (int i = 1; i <= 6; ++i) B.OMFR(1, i) = z[i - 1];
    EOSOPTS.IBFL = 1;
    FLASH(0);
    ASSERT_EQ(B.NPHBLK(1), 3);

    // The independent split from the ratios of that stationary point to the feed, phase by phase with
    // the block's (which of the two the block labels its gas follows its phase identification: near
    // the critical point the richer in methane need not be the lighter).
    Vec K0;
    for (int i = 0; i < 6; ++i) K0.push_back(ymin[i] / z[i]);
    test::Split ref = test::reference_split(f, z, c.P, K0);
    ASSERT_GT(ref.V, 1e-6);
    ASSERT_LT(ref.V, 1.0 - 1e-6);
    if (ref.y[0] < ref.x[0]) {
      std::swap(ref.x, ref.y);
      ref.V = 1.0 - ref.V;
    }
    const int rich = B.XPH(1, 3, 1) > B.XPH(1, 2, 1) ? 3 : 2, lean = 5 - rich;
    EXPECT_NEAR(B.PHMFR(1, rich), ref.V, 1e-4);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_NEAR(B.XPH(1, lean, i), ref.x[i - 1], 1e-5) << i;
      EXPECT_NEAR(B.XPH(1, rich, i), ref.y[i - 1], 1e-5) << i;
    }
  }
}

}  // namespace
}  // namespace mrx
