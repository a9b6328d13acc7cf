// The reading of the stores of older layouts: which Larsen-Skauge path values a store of layout 3 or
// older holds in its older meaning, the note that says how it is read, and the mapping into today's
// meaning at the stage the hysteresis path goes back in place, by the deck's switches and the columns of
// SATTURN the store holds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/groups.hpp"
#include "output/older_layouts.hpp"

namespace mrx {
namespace {

bool section_held = true;
bool held(std::string_view heading) {
  return section_held && heading == HYSTERESIS_HEADING;
}

const std::string GAS_MAPPED =
    "SATTURN(I,3), THE TURNING GAS SATURATION OF THE LARSEN-SKAUGE GAS, FROM ITS SGTURN(I)";
const std::string GAS_HELD =
    "SATTURN(I,3), THE TURNING GAS SATURATION OF THE LARSEN-SKAUGE GAS, AS STORED: THE STORE HOLDS IT THERE";
const std::string WATER_MAPPED =
    "SATTURN(I,1), THE WATER SATURATION OF THE LAST LARSEN-SKAUGE WATER EVALUATION, FROM ITS SWTURN(I)";
const std::string WATER_HELD =
    "SATTURN(I,1), THE WATER SATURATION OF THE LAST LARSEN-SKAUGE WATER EVALUATION, AS STORED: THE STORE "
    "HOLDS IT THERE";

// Three blocks whose store holds SGTURN 0.1 0.2 0 and SWTURN 0.3 0.4 0.5, the oil column of SATTURN
// 0.7 0.6 0.5 (Carlson oil) and, in the columns of water and gas, either 0 (never written) or values of
// their own. Each case gives the store's layout, the deck's switches and columns, the note's lines and
// the columns after the mapping at the hysteresis stage; no other stage maps anything.
TEST(OlderLayouts, LarsenSkaugePathOfAnOlderLayoutIsMappedWhereTheStoreHoldsTheOlderMeaning) {
  struct Case {
    const char* name;
    int layout, IPERM, water, gas;  ///< the store's layout, the model, the water and gas digits
    bool held;                      ///< the store holds the hysteresis section
    bool water_written, gas_written;
    std::vector<std::string> note;
    std::vector<double> water_after, gas_after;
  };
  const std::vector<double> SG = {0.1, 0.2, 0.0}, SW = {0.3, 0.4, 0.5};
  const std::vector<double> OWN_WATER = {0.35, 0.45, 0.55}, OWN_GAS = {0.15, 0.25, 0.05}, NONE = {0, 0, 0};
  const Case CASES[] = {
      {"layout 3 before the move, digits 3 1 3",
       3,
       2,
       3,
       3,
       true,
       false,
       false,
       {GAS_MAPPED, WATER_MAPPED},
       SW,
       SG},
      {"layout 3 after the move, digits 3 1 3",
       3,
       2,
       3,
       3,
       true,
       true,
       true,
       {GAS_HELD, WATER_HELD},
       OWN_WATER,
       OWN_GAS},
      {"layout 2, Larsen-Skauge gas beside Carlson water (1 1 3)",
       2,
       3,
       1,
       3,
       true,
       true,
       false,
       {GAS_MAPPED},
       OWN_WATER,
       SG},
      {"layout 3, Larsen-Skauge water beside Carlson gas (3 1 1), QVKR3P",
       3,
       7,
       3,
       1,
       true,
       false,
       true,
       {WATER_MAPPED},
       SW,
       OWN_GAS},
      {"layout 3, one column written and one not (3 1 3)",
       3,
       4,
       3,
       3,
       true,
       true,
       false,
       {GAS_MAPPED, WATER_HELD},
       OWN_WATER,
       SG},
      {"layout 3, the Jerauld gas keeps its own history (digit 3 not a Larsen-Skauge rule)",
       3,
       6,
       1,
       3,
       true,
       true,
       false,
       {"NOTHING THAT THIS DECK READS FROM IT HAS CHANGED ITS MEANING SINCE LAYOUT 3"},
       OWN_WATER,
       NONE},
      {"layout 1, no hysteresis section",
       1,
       2,
       3,
       3,
       false,
       false,
       false,
       {"NOTHING THAT THIS DECK READS FROM IT HAS CHANGED ITS MEANING SINCE LAYOUT 1"},
       NONE,
       NONE},
      {"today's layout", 4, 2, 3, 3, true, false, false, {}, NONE, NONE},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    reset_all_groups();
    GRID.NB = 3;
    COMPONENTS.NP = 3;
    auto& R = RELPERM;
    R.SATTURN.allocate(3, 3);
    R.SGTURN.allocate(3);
    R.SWTURN.allocate(3);
    R.IHYSTPH.allocate(3);
    R.IHYST = 1;
    R.IPERM = c.IPERM;
    R.IHYSTPH(1) = c.water;
    R.IHYSTPH(2) = 1;
    R.IHYSTPH(3) = c.gas;
    for (int i = 1; i <= 3; ++i) {
      const std::size_t k = std::size_t(i - 1);
      R.SGTURN(i) = SG[k];
      R.SWTURN(i) = SW[k];
      R.SATTURN(i, 1) = c.water_written ? OWN_WATER[k] : 0.0;
      R.SATTURN(i, 2) = 0.8 - 0.1 * i;
      R.SATTURN(i, 3) = c.gas_written ? OWN_GAS[k] : 0.0;
    }
    section_held = c.held;
    const OlderLayoutReading reading = read_older_layout(c.layout, held);
    EXPECT_EQ(reading.layout, c.layout);
    EXPECT_EQ(reading.note, c.note);

    // Nothing moves before the hysteresis path is back in place.
    map_older_layout(reading, CarriedStage::AtRead);
    map_older_layout(reading, CarriedStage::AfterStartUpProperties);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(R.SATTURN(i, 1), c.water_written ? OWN_WATER[std::size_t(i - 1)] : 0.0);
      EXPECT_EQ(R.SATTURN(i, 3), c.gas_written ? OWN_GAS[std::size_t(i - 1)] : 0.0);
    }
    map_older_layout(reading, CarriedStage::AfterHysteresisSetUp);
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE("block " + std::to_string(i));
      const std::size_t k = std::size_t(i - 1);
      EXPECT_EQ(R.SATTURN(i, 1), c.water_after[k]);
      EXPECT_EQ(R.SATTURN(i, 2), 0.8 - 0.1 * i);
      EXPECT_EQ(R.SATTURN(i, 3), c.gas_after[k]);
      EXPECT_EQ(R.SGTURN(i), SG[k]);
      EXPECT_EQ(R.SWTURN(i), SW[k]);
    }
  }
}

}  // namespace
}  // namespace mrx
