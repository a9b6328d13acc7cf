// Whole runs whose water injector, allowed to switch, reaches the bottom-hole pressure limit of its
// rate: from then on it injects at the limit what the blocks take in there, every step, and goes back
// to its rate when the rate can be met again. The history records every step (NHSSKIP 1).
#include <gtest/gtest.h>

#include <string>

#include "data/groups.hpp"
#include "runs/grid30_deck.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"

namespace mrx {
namespace {

struct InjectorLimits : test::DeckTest {};

/// Water injected up to history record n [lb-moles]: the STB of the history at 5.615 ft3/bbl (a
/// single-precision constant) and the decks' stock-tank water density, 3.467 lb-moles/ft3.
double injected_water(int n) {
  return n == 0 ? 0.0 : OUTPUTCTL.HWCUMINJ(n) * 5.614999771118164 * 3.467;
}

/// The water injected in the step of history record n [lb-moles].
double step_water(int n) {
  return injected_water(n) - injected_water(n - 1);
}

TEST_F(InjectorLimits, LineInjectorAtItsLimitInjectsEveryStepAndGoesBackToItsRate) {
  // The waterflood line: water at 140 lb-moles/d, which needs some 3550 psia at the start and more as
  // the flood advances, limited to 3600 psia, the producer at 3500 psia for 100 days. Then the producer
  // at 3300 psia for 50 days, which lets the injector meet its rate again below the limit.
  constexpr double QT = 140.0, PBH = 3600.0;
  const test::Edits edits = {
      {"  200.0    0.1    2    0.0    0.0\n", "  100.0    0.1    2    0.0    0.0\n"},
      {"   140.0    1.0    0    1    6000.0\n", "   140.0    1.0    0    1    3600.0\n"},
      {"  3500.0\nCC\nCC   END OF THE RECURRENT DATA",
       "  3500.0\nCC\nCC   SEGMENT 2: TM DT NWELLS GORLIM WORLIM\nCC\n  150.0    0.1    1    0.0    0.0\n"
       "CC\nCC   DTMAX DTMIN DSLIM DPLIM DVLIM DMFACT\nCC\n    1.0   0.01   0.02   0.10   0.01   0.50\n"
       "CC\nCC   WELL NO., TYPE\nCC\n    2   -2\nCC\nCC   PBH(PSIA)\nCC\n  3300.0\nCC\nCC   END OF THE "
       "RECURRENT DATA"}};
  const auto src = std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "waterflood-1d" / "INPUT.DAT";
  test::write_file(dir.path / "INPUT.DAT", test::edited(test::read_file(src), edits));
  test::run_in_process_to_end(150.0);
  if (HasFatalFailure()) return;

  const auto& O = OUTPUTCTL;
  const int N = O.NHIST;
  auto at_limit = [&](int n) { return O.HPWCL(1, 1, n) == PBH; };
  auto on_rate = [&](int n) {
    return std::abs(step_water(n) - QT * O.HTIME(2, n)) <= 1e-6 * QT * O.HTIME(2, n);
  };
  int first = 1;
  while (first <= N && !at_limit(first)) {
    EXPECT_TRUE(on_rate(first)) << first;
    EXPECT_LT(O.HPWCL(1, 1, first), PBH) << first;
    ++first;
  }
  ASSERT_GT(first, 1);
  ASSERT_LT(O.HTIME(1, first), 10.0) << "the injector never reached its limit early";
  // At the limit and under its rate, and injecting every step. A step that reaches the limit on the
  // rate may leave the block above the limit, and the step after it takes nothing there; once the
  // block is below the limit, the well injects.
  int n = first + 1;
  if (n <= N && step_water(n) == 0.0) ++n;
  for (; n <= N && O.HTIME(1, n) <= 100.0 + 1e-9; ++n) {
    SCOPED_TRACE("day " + std::to_string(O.HTIME(1, n)));
    EXPECT_TRUE(at_limit(n));
    EXPECT_GT(step_water(n), 0.0);
    EXPECT_LT(step_water(n), QT * O.HTIME(2, n) * (1.0 - 1e-6));
  }
  // The first step at the lower producer pressure takes more than the rate at the limit; from the next
  // the rate holds below the limit.
  ASSERT_LT(n, N);
  EXPECT_TRUE(at_limit(n));
  EXPECT_GT(step_water(n), QT * O.HTIME(2, n));
  for (++n; n <= N; ++n) {
    SCOPED_TRACE("day " + std::to_string(O.HTIME(1, n)));
    EXPECT_TRUE(on_rate(n));
    EXPECT_LT(O.HPWCL(1, 1, n), PBH);
  }
  EXPECT_EQ(WELLS.IWTYPE(1), 1);
}

TEST_F(InjectorLimits, ExampleInjectorLimitedTo3515PsiaInjectsToTheEndOfItsWaterSegment) {
  // The bundled example's water segment alone (365 days), its injector of 1440 lb-moles/d limited to
  // 3515 psia, which its first completion needs within the first three weeks.
  constexpr double PBH = 3515.0;
  test::prepare_example_deck(
      dir.path, {{"  1440.0    1.0    0    1    5000.0\n", "  1440.0    1.0    0    1    3515.0\n"},
                 {"  730.0    1.0    1    0.0    0.0\n", "    0.0    0.0    0    0.0    0.0\n"}});
  test::run_in_process_to_end(365.0);
  if (HasFatalFailure()) return;

  // Every step injects, the first completion never above the limit; the limit is reached within the
  // first three weeks and held for some steps.
  const auto& O = OUTPUTCTL;
  int at_limit = 0;
  for (int n = 1; n <= O.NHIST; ++n) {
    SCOPED_TRACE("day " + std::to_string(O.HTIME(1, n)));
    EXPECT_GT(step_water(n), 0.0);
    EXPECT_LE(O.HPWCL(1, 1, n), PBH);
    if (O.HPWCL(1, 1, n) == PBH) {
      if (at_limit == 0) {
        EXPECT_LT(O.HTIME(1, n), 21.0);
      }
      ++at_limit;
    }
  }
  EXPECT_GT(at_limit, 3);
  // A water injector stays one: on its rate or at its limit.
  EXPECT_EQ(WELLS.IWTYPE0(1), 1);
  EXPECT_TRUE(WELLS.IWTYPE(1) == 1 || WELLS.IWTYPE(1) == 2) << WELLS.IWTYPE(1);
  EXPECT_EQ(WELLS.H2OFRAC(1), 1.0);
}

}  // namespace
}  // namespace mrx
