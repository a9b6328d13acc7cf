// Whole runs of grid type 20 on the bundled example's fluid, initial state and schedule (tests/support/
// grid20_deck.hpp) on a 4 x 4 square mesh of 200 by 200 by 30 ft, the injector in the corner control
// volume 1 and the producer in the opposite one, 25: a molar-rate producer that switches to its
// bottom-hole pressure during the run, and an injector shut in a later segment while the producer goes
// on. Each run goes from its first to its last step and closes the molar balance of every component.
//
// The injector is under bottom-hole pressure: a molar-rate injector's completion takes its share of
// the well rate formed in single precision (1 to within a few parts in 1e8), so the completion rates
// the transport moves and the well rate the cumulative totals book differ by that rounding and the
// balance closes only to about 1e-8; under pressure control the completion rates are the well's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/groups.hpp"
#include "runs/grid30_deck.hpp"
#include "runs/switching_producer.hpp"
#include "support/deck_start.hpp"
#include "support/grid20_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct Grid20Decks : test::DeckTest {};

const std::string RATE_INJECTOR = "RATE\nCC\n    1    1\n", PRESSURE_INJECTOR = "RATE\nCC\n    1    2\n";
/// The second segment's gas injection: its record and its composition lines.
const std::string GAS_RECORD =
    "CC   QT(LB-MOLE/D) H2OFRAC NCOMP ISWITCH PBHC(PSIA): LEAN GAS, ABOUT\n"
    "CC   410 FT3/D AT 3500 PSIA AND 160 F (PENG-ROBINSON Z = 0.854)\n  253.0    0.0    3    1    5000.0\n";
const std::string GAS_COMPOSITION =
    "CC\nCC   COMPONENT NO., MOLE FRACTION IN THE INJECTED GAS (C1 C2 C3)\nCC\n"
    "    1    0.85\n    2    0.10\n    3    0.05\n";

/// The 4 x 4 mesh of the runs.
std::string mesh() {
  test::Mesh m = test::quad_mesh(4, 4, 200, 200);
  m.dz = 30;
  return test::mesh_text(m);
}

// Well 2 produces 1000 lb-moles/d of total molar rate with the switch allowed at 2500 psia; well 1
// injects water at 2550 psia in both segments (the second segment's gas, or water at a higher
// pressure, raises the producer's inflow above its rate again and switches it back to the rate: this
// deck follows a single switch). Steps of at most one day in the first segment, as on grid 30.
constexpr double QT = 1000.0, PBH = 2500.0;  // lb-moles/d, psia

std::string switching_producer_deck() {
  return test::edited(
      test::grid20_deck(25, 1, 25),
      {{RATE_INJECTOR, PRESSURE_INJECTOR},
       {"  1440.0    1.0    0    1    5000.0\n", "  2550.0    1.0    0    0    0.0\n"},
       {"    2   -4\n", "    2   -1\n"},
       {"  -50.0    1    1500.0\n", "  -1000.0    1    2500.0\n"},
       {"   10.0   0.01   0.05   0.10   0.01   0.50\n", "    1.0   0.01   0.05   0.10   0.01   0.50\n"},
       {RATE_INJECTOR, PRESSURE_INJECTOR},
       {"  253.0    0.0    3    1    5000.0\n", "  2550.0    1.0    0    0    0.0\n"},
       {GAS_COMPOSITION, ""}});
}

TEST_F(Grid20Decks, RateProducerSwitchesToItsBottomHolePressureWhereItsNeededPressureReachesIt) {
  test::run_to_end(dir.path, switching_producer_deck(), mesh());
  if (HasFatalFailure()) return;
  test::expect_molar_balance_closes();
  // On the rate the completion's share and the component mobilities it is split by are rounded to 4
  // bytes (2^-24, about 6e-8, each), so the produced moles are QT t to a few parts in 1e7.
  test::expect_rate_then_pressure_control(2, 1, QT, PBH, 1e-6);

  // The pressure injector starts below its block's pressure: it takes no part in the pressure equation
  // until it can inject, so the solve draws no volume through it that its rates never remove, and the
  // steps are not held at DTMIN (0.01 day) by the volume error that would leave in its block.
  int at_dtmin = 0, steps = 0;
  for (const std::string& line : test::read_lines(dir / "TEST.CPU")) {
    double t = 0, dt = 0;
    char rest = 0;
    if (std::sscanf(line.c_str(), "%lf %lf %c", &t, &dt, &rest) != 2) continue;
    ++steps;
    at_dtmin += dt <= 0.01 * (1.0 + 1e-6);
  }
  EXPECT_GT(steps, 100);
  EXPECT_LT(at_dtmin, 10);
}

// The injector (well 1) takes water at 5000 psia to 365 days, still taking it when the second segment
// shuts it (type 0); the producer keeps its 50 STB/d of oil throughout. The shut well's completion
// rates must go with its well rates: the transport adds the completion rates of every well whatever its
// state. On grid 20 and, on the deck of tests/runs/grid30_deck.hpp, on grid 30, where the injector has
// three completions.
TEST_F(Grid20Decks, InjectorShutInALaterSegmentClosesTheMolarBalance) {
  const test::Edits SHUT_IN = {
      {RATE_INJECTOR, PRESSURE_INJECTOR},
      {"  1440.0    1.0    0    1    5000.0\n", "  5000.0    1.0    0    0    0.0\n"},
      {"    1    1\nCC\n" + GAS_RECORD + GAS_COMPOSITION, "    1    0\n"}};
  for (const int grid : {20, 30}) {
    SCOPED_TRACE(grid);
    restart();
    if (grid == 20)
      test::run_to_end(dir.path, test::edited(test::grid20_deck(25, 1, 25), SHUT_IN), mesh());
    else
      test::run_grid30_to_end(dir.path, test::edited(test::grid30_deck(), SHUT_IN));
    if (HasFatalFailure()) return;
    test::expect_molar_balance_closes();
    // Water went in up to the last step of the first segment and none once the well was shut.
    const auto& O = OUTPUTCTL;
    int last = 0;  // the last record of the first segment
    while (last < O.NHIST && O.HTIME(1, last + 1) <= 365.0) ++last;
    ASSERT_GT(last, 1);
    ASSERT_LT(last, O.NHIST);
    EXPECT_GT(O.HWCUMINJ(last), O.HWCUMINJ(last - 1));
    EXPECT_EQ(O.HWCUMINJ(O.NHIST), O.HWCUMINJ(last));
    EXPECT_EQ(WELLS.IWTYPE(1), 0);
  }
}

}  // namespace
}  // namespace mrx
