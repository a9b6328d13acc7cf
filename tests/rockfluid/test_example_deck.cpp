// The bundled example deck read in the main program's order, flashed, given its first saturations,
// then one call of RELPERM_COREY as the start-up does it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"
#include "rockfluid/rockfluid.hpp"
#include "support/example_deck.hpp"

namespace mrx {
namespace {

struct ExampleDeck : test::DeckTest {
  /// The example deck with its phase-identification option set to IOIL, read, flashed and given its
  /// relative permeabilities.
  void run(int IOIL) {
    const std::string at = "CC   IOIL ITRK DMSLIM\nCC\n   ";
    test::prepare_example_deck(dir.path, {{at + "0  1  0.01\n", at + std::to_string(IOIL) + "  1  0.01\n"}});
    test::read_static_sections();
    FLASH_INIT_ALL();
    DENS();
    SATINIT();
    RELPERM_COREY();
  }
};

TEST_F(ExampleDeck, EveryBlockHoldsWaterAndOneHydrocarbonPhaseOnItsCoreyCurves) {
  // The deck: Sw = 0.25, one undersaturated liquid at 3500 psia; residuals 0.2 (water), 0.2 (oil
  // against water), 0.05 (gas); end points 0.4, 0.9, 0.9; exponents 2. With IOIL = 1 the liquid stays
  // in the oleic slot; with IOIL = 0 and three slots the single hydrocarbon phase takes the gas slot.
  struct Case {
    int IOIL, code, hc;
    double krw, krhc;
  };
  const Case CASES[] = {{1, 12, 2, 0.4 * std::pow(0.05 / 0.6, 2), 0.9 * std::pow(0.55 / 0.6, 2)},
                        {0, 13, 3, 0.4 * std::pow(0.05 / 0.75, 2), 0.9 * std::pow(0.70 / 0.75, 2)}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IOIL " + std::to_string(c.IOIL));
    restart();
    run(c.IOIL);
    ASSERT_EQ(GRID.NB, 300);
    const auto& B = BLOCKSTATE;
    for (int n = 1; n <= GRID.NB; ++n) {
      SCOPED_TRACE("block " + std::to_string(n));
      ASSERT_EQ(B.IPHIND(n), c.code);
      EXPECT_NEAR(B.RELPRM(n, 1), c.krw, 1e-14);
      EXPECT_NEAR(B.RELPRM(n, c.hc), c.krhc, 1e-14);
      EXPECT_EQ(B.RELPRM(n, 5 - c.hc), 0.0);
      for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.PCAP(n, p), 0.0);
    }
  }
}

}  // namespace
}  // namespace mrx
