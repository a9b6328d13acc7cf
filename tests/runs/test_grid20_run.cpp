// Whole runs on grid type 20, in process: the bundled example's fluid, initial state, wells and
// schedule (water, then lean gas, to 730 days) on a square of 200 by 200 by 30 ft cut into
// quadrilaterals and into triangles, the wells at opposite corners. Each runs from its first to its
// last step, and the moles of every component close: in place now plus produced minus injected is
// what was in place at the start, with the moles the floor and the clip of the amounts added counted.
// The same runs with velocity-dependent dispersion and molecular diffusion on close their moles too.
//
// The injector takes water at a bottom-hole pressure of 3800 psia and gas at 4100 psia instead of the
// deck's molar rates: a rate injector's completion takes its share of the well rate formed in single
// precision (1 to within a few parts in 1e8), so the completion rate the balance of the moles applies
// and the well rate the cumulative totals book differ by that rounding; under pressure control they are
// one number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/grid20_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct Grid20Run : test::DeckTest {
  int status = -1;
  std::string console;
  /// The deck and the mesh written, the run made in this process.
  void run(const test::Mesh& m, int producer, const test::Edits& more = {}) {
    const std::string RATE = "RATE\nCC\n    1    1\n", PRESSURE = "RATE\nCC\n    1    2\n";
    const std::string deck =
        test::edited(test::grid20_deck(std::max(m.nov(), m.noe()), 1, producer),
                     {{RATE, PRESSURE},
                      {"  1440.0    1.0    0    1    5000.0\n", "  3800.0    1.0    0    0    0.0\n"},
                      {RATE, PRESSURE},
                      {"  253.0    0.0    3    1    5000.0\n", "  4100.0    0.0    3    0    0.0\n"}});
    test::write_file(dir / "INPUT.DAT", test::edited(deck, more));
    test::write_file(dir / "MESH.TXT", test::mesh_text(m));
    testing::internal::CaptureStdout();
    status = run_with_stop_handler([] { MAIN(); });
    flush_all_units();
    console = testing::internal::GetCapturedStdout();
  }

  /// Both meshes run with the edits; each reaches 730 days and closes the moles of every component.
  void run_both_and_close(const test::Edits& more = {});
};

void Grid20Run::run_both_and_close(const test::Edits& more) {
  for (int triangles : {0, 1}) {
    SCOPED_TRACE(triangles ? "triangles" : "quadrilaterals");
    restart();
    test::Mesh m = test::quad_mesh(5, 5, 200, 200);
    if (triangles) m = test::mixed(m, 1);
    m.dz = 30;
    run(m, m.nov(), more);
    ASSERT_EQ(status, 0) << console;
    EXPECT_NE(console.find(test::EXAMPLE_RUN_END), std::string::npos) << console;
    EXPECT_NEAR(RUNCONTROL.TIME, 730.0, 1e-9);
    EXPECT_GT(RUNCONTROL.NSTEP, 100);

    const auto& BA = BALANCE;
    const int NB = GRID.NB, NC1 = COMPONENTS.NC1;
    ASSERT_EQ(NB, m.nov());
    // The injector took water, then gas.
    EXPECT_GT(BA.CUMINJ(NC1), 1e-2 * BA.CUMORIG(NC1));
    EXPECT_GT(BA.CUMINJ(1), 1e-2 * BA.CUMORIG(1));
    for (int k = 1; k <= NC1; ++k) {
      SCOPED_TRACE("component " + std::to_string(k));
      double in_place = 0.0;
      for (int i = 1; i <= NB; ++i) in_place += BLOCKSTATE.TNK(i, k);
      ASSERT_GT(BA.CUMORIG(k), 0.0);
      // The producer took every component.
      EXPECT_GT(BA.CUMPRO(k), 1e-3 * BA.CUMORIG(k));
      const double expect = BA.CUMORIG(k) - BA.CUMNETP(k) + BA.floor_moles(k) + BA.clip_moles(k);
      EXPECT_NEAR(in_place, expect, 1e-10 * BA.CUMORIG(k));
    }
  }
}

TEST_F(Grid20Run, QuadrilateralsAndTrianglesRunToTheEndAndCloseTheirMoles) {
  run_both_and_close();
}

TEST_F(Grid20Run, DispersionOnRunsToTheEndAndClosesItsMoles) {
  // Velocity-dependent dispersion and molecular diffusion in the hydrocarbon phases.
  std::string diffm;
  for (int p = 1; p <= 3; ++p) diffm += "  0.05  0.05  0.05  0.05  0.05  0.05\n";
  run_both_and_close({{"CC   MDISP: 0 = NO PHYSICAL DISPERSION\nCC\n     0\n",
                       "CC   MDISP\nCC\n     2\nCC\nCC   DIFFM\nCC\n" + diffm +
                           "CC\nCC   TAU\nCC\n  1.0\n"
                           "CC\nCC   ALPHAL ALPHAT\nCC\n  5.0  0.5\n  5.0  0.5\n  5.0  0.5\n"
                           "CC\nCC   BETAL BETAT ALMAX ATMAX\nCC\n  0.01  0.01  20.0  2.0\n"}});
  // The dispersive rates were formed at the last step.
  double moved = 0;
  for (int i = 1; i <= GRID.NB; ++i) moved += std::abs(DISPERSION.DISPFLX(i, 1));
  EXPECT_GT(moved, 0.0);
}

}  // namespace
}  // namespace mrx
