// The bundled example deck read from its first line through the initial state, the readers called in
// the main program's order, up to the poroelastic section.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/listread.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "output/output.hpp"
#include "support/example_deck.hpp"

namespace mrx {
namespace {

using test::expect_block;

struct ExampleDeck : test::DeckTest {};

TEST_F(ExampleDeck, ReadFromTheTitleBlockThroughTheInitialState) {
  test::read_example_deck(dir.path);
  // The poroelastic section follows.
  reader(1).skip_lines(2);
  EXPECT_EQ(reader(1).read_title().str().substr(0, 24), "CC   POROELASTIC SECTION");

  const auto& C = COMPONENTS;
  EXPECT_EQ(C.NC, 6);
  EXPECT_EQ(C.NP, 3);
  EXPECT_EQ(C.CNAME(6, 1), "NC10");
  EXPECT_EQ(C.NCDIST, 6);
  EXPECT_DOUBLE_EQ(C.CIJ(1, 6), 0.0543);
  EXPECT_EQ(EOSOPTS.IEOS, 1);
  EXPECT_EQ(TRACERS.IFLAGT, 0);
  EXPECT_EQ(OUTPUTCTL.NPR, 3);
  EXPECT_EQ(OUTPUTCTL.TPR(3), 730.0);
  EXPECT_EQ(OUTPUTCTL.NCT, 1);
  EXPECT_EQ(FLASHCTL.IDNC(6, 6), 1.0);
  EXPECT_EQ(FLASHCTL.IDNC(5, 6), 0.0);
  // The same state in every block; the composition sums to one.
  const auto& B = BLOCKSTATE;
  double z = 0.0;
  for (int k = 1; k <= 6; ++k) z += B.OMFR(300, k);
  EXPECT_NEAR(z, 1.0, 1e-12);
  EXPECT_EQ(GRID.NB, 300);
  EXPECT_EQ(ROCKFLUID.TEMPR, 620.0);
  EXPECT_EQ(B.PRES(300), 3500.0);
  EXPECT_EQ(B.SAT(150, 1), 0.25);
  EXPECT_EQ(WELLS.ZINIT1, 0.40);
  // Methane at 160 F: the Peng-Robinson a of the textbook, 0.45724 (R Tc)^2 / Pc alpha.
  const double R = 10.732, tc = 343.01, pc = 667.0, w = 0.011;
  const double s = 1.0 + (0.37464 + 1.54226 * w - 0.26992 * w * w) * (1.0 - std::sqrt(620.0 / tc));
  const double a = 0.45724 * R * R * tc * tc / pc * s * s;
  EXPECT_NEAR(C.AIJ(1, 1), a, 1e-6 * a);

  const auto lines = echo();
  expect_block(lines, {" GAS INJECTION INTO A SIX-COMPONENT VOLATILE OIL, PENG-ROBINSON EOS    ", "",
                       "         NC", "          6"});
  expect_block(
      lines,
      {" C2           30.0700    706.6000     549.5800       2.3307     0.0990     108.0000      0.0000  "
       "    0.4572      0.0778"});
  expect_block(lines, {"             C1        C2        C3        NC4       NC6       NC10    "});
  expect_block(lines, {"   NC10        0.0543    0.0344    0.0212    0.0132    0.0045    0.0000", "",
                       " BINARY INTERACTION COEFFICIENTS: DIJ"});
  expect_block(lines, {"     730.000         1         1         1         0         0"});
  expect_block(lines, {"", " INIT. TIME(D)", "     0.0000", "", " INIT. PRES(PSIA)", "   3500.000", "",
                       "   INIT. SW(FRAC.)", "    0.25000", "", " INIT. OMFR(FRAC.)",
                       "     0.4000    0.0800    0.0600    0.0500    0.1100    0.3000"});
  EXPECT_EQ(lines.back(), "     0.4000    0.0800    0.0600    0.0500    0.1100    0.3000");
}

}  // namespace
}  // namespace mrx
