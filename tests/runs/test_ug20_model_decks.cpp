// Whole runs on grid type 20 under each relative-permeability model of the element grids: the bundled
// example's fluid, initial state, wells and schedule (water, then lean gas, to 730 days) on a 4 x 4
// square mesh of 200 by 200 by 30 ft, wells at opposite corners, the injector under bottom-hole
// pressure. Each model runs to its normal end and closes the moles of every component; the model is
// seen at work in the relative permeabilities of the last step on the blocks of water and oil, against
// the closed form of its two-phase law on the deck's low-number set; models 2 and 4, which share model
// 1's two-phase curves, in the moles produced once free gas meets the oil, which differ from model 1's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "runs/grid30_deck.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/grid20_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

// The example's low-number set: S1RW 0.20, S2RW1 0.20, P1RW 0.40, P2RW 0.90, E1W = E2W1 = 2.
constexpr double S1R = 0.20, S2R = 0.20, P1 = 0.40, P2 = 0.90, E = 2.0;

/// Oil of code 12 on its normalized saturation s = (S2 - S2RW1) / (1 - S1RW - S2RW1) in (0, 1).
double corey_oil(double s) {
  return P2 * std::pow(s, E);
}
/// Model 3 with its mixing exponents and weight all zero: the end point wherever the oil is mobile.
double constant_oil(double) {
  return P2;
}
/// Model 5: the Burdine form P2 s^2 (1 - (1 - s)^E).
double burdine_oil(double s) {
  return P2 * s * s * (1.0 - std::pow(1.0 - s, E));
}

struct UgModelRun : test::DeckTest {
  int status = -1;
  std::string console;
  /// The deck with model IPERM, the gas injector's record and the producer's written with the mesh, the
  /// run made in this process.
  void run(int IPERM, const std::string& gas = "  4100.0    0.0    3    0    0.0\n",
           const std::string& producer = "  -50.0    1    1500.0\n") {
    const std::string RATE = "RATE\nCC\n    1    1\n", PRESSURE = "RATE\nCC\n    1    2\n";
    const std::string MODEL = "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n";
    const std::string deck =
        test::edited(test::grid20_deck(25, 1, 25),
                     {{MODEL + "     1     0     0     0     0     0\n",
                       MODEL + "     " + std::to_string(IPERM) + "     0     0     0     0     0\n"},
                      {RATE, PRESSURE},
                      {"  1440.0    1.0    0    1    5000.0\n", "  3800.0    1.0    0    0    0.0\n"},
                      {RATE, PRESSURE},
                      {"  253.0    0.0    3    1    5000.0\n", gas},
                      {"  -50.0    1    1500.0\n", producer}});
    test::write_file(dir / "INPUT.DAT", deck);
    test::Mesh m = test::quad_mesh(4, 4, 200, 200);
    m.dz = 30;
    test::write_file(dir / "MESH.TXT", test::mesh_text(m));
    flush_all_units();
    testing::internal::CaptureStdout();
    status = run_with_stop_handler([] { MAIN(); });
    flush_all_units();
    console = testing::internal::GetCapturedStdout();
  }
};

/// Per component, the moles produced by the run just made.
std::vector<double> produced_moles() {
  std::vector<double> produced;
  for (int k = 1; k <= COMPONENTS.NC1; ++k) produced.push_back(BALANCE.CUMPRO(k));
  return produced;
}

TEST_F(UgModelRun, EveryModelRunsToTheEndClosesItsMolesAndTakesItsTwoPhaseLaw) {
  struct Case {
    int IPERM;
    double (*oil)(double);  ///< oil of code 12 by the model's two-phase law
  };
  // Models 2 and 4 take model 1's curves on two phases; they part from it on three (below).
  const Case CASES[] = {{1, corey_oil}, {2, corey_oil}, {3, constant_oil}, {4, corey_oil}, {5, burdine_oil}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IPERM " + std::to_string(c.IPERM));
    restart();
    run(c.IPERM);
    ASSERT_EQ(status, 0) << console;
    EXPECT_NE(console.find(test::EXAMPLE_RUN_END), std::string::npos) << console;
    EXPECT_NEAR(RUNCONTROL.TIME, 730.0, 1e-6);
    test::expect_molar_balance_closes();

    // The relative permeabilities of the last step on the blocks of mobile water and oil.
    const auto& B = BLOCKSTATE;
    int checked = 0;
    for (int i = 1; i <= GRID.NB; ++i) {
      if (B.IPHIND(i) != 12 || B.SAT(i, 1) <= S1R || B.SAT(i, 2) <= S2R) continue;
      SCOPED_TRACE("block " + std::to_string(i));
      const double range = 1.0 - S1R - S2R;
      const double s1 = (B.SAT(i, 1) - S1R) / range, s2 = (B.SAT(i, 2) - S2R) / range;
      ASSERT_LT(s1, 1.0);
      ASSERT_LT(s2, 1.0);
      EXPECT_NEAR(B.RELPRM(i, 1), P1 * std::pow(s1, E), 1e-12);
      EXPECT_NEAR(B.RELPRM(i, 2), c.oil(s2), 1e-12);
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

TEST_F(UgModelRun, ThreePhaseStatesPartModelsTwoAndFourFromModelOne) {
  // The gas injected at 3000 psia and the oil produced at 200 STB/D down to 1000 psia: a free gas
  // phase forms and meets the oil. Models 2 and 4 share model 1's two-phase curves (the first test), so
  // only blocks where gas, oil and water flow together, under Stone's second method (model 2) or the
  // power laws on the weighted residual oil (model 4), can make their produced moles differ.
  const std::string GAS = "  3000.0    0.0    3    0    0.0\n", PRODUCER = "  -200.0    1    1000.0\n";
  std::vector<double> model1;
  for (int IPERM : {1, 2, 4}) {
    SCOPED_TRACE("IPERM " + std::to_string(IPERM));
    restart();
    run(IPERM, GAS, PRODUCER);
    ASSERT_EQ(status, 0) << console;
    EXPECT_NE(console.find(test::EXAMPLE_RUN_END), std::string::npos) << console;
    test::expect_molar_balance_closes();
    const std::vector<double> produced = produced_moles();
    if (IPERM == 1) {
      model1 = produced;
      continue;
    }
    ASSERT_EQ(produced.size(), model1.size());
    double largest = 0.0;
    for (std::size_t k = 0; k < produced.size(); ++k)
      largest = std::max(largest, std::abs(produced[k] - model1[k]) / model1[k]);
    EXPECT_GT(largest, 1e-6);
  }
}

}  // namespace
}  // namespace mrx
