// The reading of the stores of older layouts: which Larsen-Skauge path values a store of an older layout
// holds in its older meaning, the note that says how it is read, and the mapping into today's meaning at
// the stage the hysteresis path goes back in place, by the deck's switches and the values the store
// holds; and the refusal of a store whose values cannot be put into today's meaning.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "output/older_layouts.hpp"

namespace mrx {
namespace {

bool section_held = true;
bool held(std::string_view heading) {
  return section_held && heading == HYSTERESIS_HEADING;
}

/// The path state of NB blocks allocated for the model IPERM and the digits of water, oil and gas, all
/// 0 but LSFACT, 1 in every block: every gas on its primary drainage curve, in today's meaning.
void path_state_of_blocks(int NB, int IPERM, int water, int oil, int gas) {
  reset_all_groups();
  GRID.NB = NB;
  COMPONENTS.NP = 3;
  auto& R = RELPERM;
  R.SATTURN.allocate(NB, 3);
  R.IHYSTDIR.allocate(NB, 3);
  R.KRREV.allocate(NB, 3);
  for (Array<double, 1>* a : {&R.SFREE, &R.SGTURN, &R.SWTURN, &R.SGTRAP, &R.SGTRAP0, &R.CLANDSCAN, &R.LSFACT,
                              &R.KRGREV, &R.KRGSTART, &R.KRGLAST})
    a->allocate(NB);
  for (int i = 1; i <= NB; ++i) R.LSFACT(i) = 1.0;
  R.IHYSTPH.allocate(3);
  R.IHYST = 1;
  R.IPERM = IPERM;
  R.IHYSTPH(1) = water;
  R.IHYSTPH(2) = oil;
  R.IHYSTPH(3) = gas;
}

const std::string CURVE_MAPPED =
    "LSFACT(I), KRGREV(I), KRGSTART(I) WHERE THE GAS HAS NOT RISEN FROM A TURN: 1, 0, 0, THE PRIMARY "
    "DRAINAGE CURVE, FOR THE CURVE OF THE START REDUCED BY THE INITIAL WATER";
const std::string CURVE_HELD =
    "LSFACT(I), KRGREV(I), KRGSTART(I) WHERE THE GAS HAS NOT RISEN FROM A TURN, AS STORED: THE STORE HOLDS "
    "1, 0, 0, THE PRIMARY DRAINAGE CURVE";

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
// their own; every gas on its primary drainage curve as today's program holds it (LSFACT 1, KRGREV =
// KRGSTART = 0). Each case gives the store's layout, the deck's switches and columns, the note's lines
// and the columns after the mapping at the hysteresis stage; no other stage maps anything.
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
       {GAS_MAPPED, WATER_MAPPED, CURVE_HELD},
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
       {GAS_HELD, WATER_HELD, CURVE_HELD},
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
       {GAS_MAPPED, CURVE_HELD},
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
       {GAS_MAPPED, WATER_HELD, CURVE_HELD},
       OWN_WATER,
       SG},
      {"layout 4: the path memory in place, its columns as stored (3 1 3)",
       4,
       2,
       3,
       3,
       true,
       false,
       false,
       {CURVE_HELD},
       NONE,
       NONE},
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
      {"today's layout", STORE_LAYOUT, 2, 3, 3, true, false, false, {}, NONE, NONE},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    path_state_of_blocks(3, c.IPERM, c.water, 1, c.gas);
    auto& R = RELPERM;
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

// Four blocks of a store of layout 4 (the gas law before the one Larsen-Skauge rule). Gas paths: block
// 1 rising, never fallen; block 2 on its first fall, which trapped 0.1; block 3 rising again after a
// fall and a rise; block 4 on a later fall that trapped no new gas (SGTRAP = SGTRAP0 = 0.1). In the
// older meaning: the start's curve LSFACT 0.6, KRGREV 0.2, KRGSTART 0 in blocks 1 and 2, the values of
// the rise in blocks 3 and 4 (0.8, 0.3, 0.05); KRGLAST never written and the last gas kr of QVKR3P in
// KRREV(I,3) (0.01 to 0.04), a QVHYST water's kr 0.5 in KRREV(I,1); every scanning constant 0; SFREE
// 0.3 where the gas has fallen. In today's meaning: the primary curve (1, 0, 0) in blocks 1 and 2, the
// last gas kr in KRGLAST, KRREV(I,3) 0, block 4's constant the largest finite value. Each case gives
// the note's lines, or the refusal, and which values the mapping at the hysteresis stage changes.
TEST(OlderLayouts, GasLawValuesOfAnOlderLayoutAreMappedOrTheStoreRefused) {
  constexpr double BIG = std::numeric_limits<double>::max();
  using Four = std::array<double, 4>;
  const Four LSFACT_OLD = {0.6, 0.6, 0.8, 0.8}, KRGREV_OLD = {0.2, 0.2, 0.3, 0.3},
             KRGSTART_OLD = {0, 0, 0.05, 0.05};
  const Four LSFACT_NEW = {1, 1, 0.8, 0.8}, KRGREV_NEW = {0, 0, 0.3, 0.3}, KRGSTART_NEW = {0, 0, 0.05, 0.05};
  const Four LAST_KR = {0.01, 0.02, 0.03, 0.04}, ZEROS = {0, 0, 0, 0}, SCAN_NEW = {0, 0, 0, BIG};
  const std::string LAST_KR_MAPPED =
      "KRGLAST(I), THE GAS KR OF THE LAST LARSEN-SKAUGE GAS EVALUATION, FROM ITS KRREV(I,3), "
      "WHICH IS CLEARED";
  const std::string LAST_KR_HELD =
      "KRGLAST(I), THE GAS KR OF THE LAST LARSEN-SKAUGE GAS EVALUATION, AS STORED: THE STORE HOLDS IT THERE";
  const std::string SCAN_MAPPED =
      "CLANDSCAN(I) OF A FALLING GAS THAT TRAPPED NO NEW GAS: THE LARGEST FINITE VALUE FOR ITS 0";
  const std::string SCAN_HELD =
      "CLANDSCAN(I) OF A FALLING GAS THAT TRAPPED NO NEW GAS, AS STORED: THE STORE HOLDS NO 0 THERE";
  const std::string FREE_HELD =
      "SFREE(I), THE FREE GAS THAT THE FAYERS OIL READS, AS STORED: NO BLOCK'S GAS HAS TURNED, SO NO GAS "
      "EVALUATION HAS WRITTEN IT";
  struct Case {
    const char* name;
    int layout, IPERM, water, oil;  ///< the store's layout, the model, the water and oil digits (gas 3)
    bool turned;                    ///< the gas paths above; else every gas rising, never fallen
    bool today;                     ///< the values hold today's meaning
    std::vector<std::string> note;
    bool curve, last_kr, scan;  ///< the values the mapping changes
    bool refused = false;
  };
  const Case CASES[] = {
      {"model 2 (3 1 3), the start's reduced curve",
       4,
       2,
       3,
       1,
       true,
       false,
       {CURVE_MAPPED},
       true,
       false,
       false},
      {"model 3 (3 1 3), the primary curve already",
       4,
       3,
       3,
       1,
       true,
       true,
       {CURVE_HELD},
       false,
       false,
       false},
      {"QVKR3P (4 1 3), older meaning",
       4,
       7,
       4,
       1,
       true,
       false,
       {CURVE_MAPPED, LAST_KR_MAPPED, SCAN_MAPPED},
       true,
       true,
       true},
      {"QVKR3P (4 1 3), today's meaning",
       4,
       7,
       4,
       1,
       true,
       true,
       {CURVE_HELD, LAST_KR_HELD, SCAN_HELD},
       false,
       false,
       false},
      {"QVKR3P with the Fayers oil (4 2 3), no gas turned",
       4,
       7,
       4,
       2,
       false,
       false,
       {CURVE_MAPPED, LAST_KR_MAPPED, SCAN_HELD, FREE_HELD},
       true,
       true,
       false},
      {"QVKR3P with the Fayers oil (4 2 3), a gas turned: refused",
       4,
       7,
       4,
       2,
       true,
       false,
       {},
       false,
       false,
       false,
       true},
      {"the Jerauld gas (model 6, digit 3) keeps its own history",
       4,
       6,
       1,
       1,
       true,
       false,
       {"NOTHING THAT THIS DECK READS FROM IT HAS CHANGED ITS MEANING SINCE LAYOUT 4"},
       false,
       false,
       false},
      {"today's layout", STORE_LAYOUT, 7, 4, 2, true, false, {}, false, false, false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    path_state_of_blocks(4, c.IPERM, c.water, c.oil, 3);
    auto& R = RELPERM;
    const Four SGTRAP = c.turned ? Four{0, 0.1, 0.1, 0.1} : ZEROS;
    const Four SGTRAP0 = c.turned ? Four{0, 0, 0.1, 0.1} : ZEROS;
    const std::array<int, 4> DIRECTION =
        c.turned ? std::array<int, 4>{FLAG_TRUE, FLAG_FALSE, FLAG_TRUE, FLAG_FALSE}
                 : std::array<int, 4>{FLAG_TRUE, FLAG_TRUE, FLAG_TRUE, FLAG_TRUE};
    // Without a turned gas every block is on its primary drainage curve: the start's values everywhere.
    const Four LSFACT = c.today ? LSFACT_NEW : c.turned ? LSFACT_OLD : Four{0.6, 0.6, 0.6, 0.6};
    const Four KRGREV = c.today ? KRGREV_NEW : c.turned ? KRGREV_OLD : Four{0.2, 0.2, 0.2, 0.2};
    const Four KRGSTART = c.today ? KRGSTART_NEW : c.turned ? KRGSTART_OLD : ZEROS;
    const Four KRGLAST = c.today ? LAST_KR : ZEROS, KRREV3 = c.today ? ZEROS : LAST_KR;
    const Four CLANDSCAN = c.today ? SCAN_NEW : ZEROS, SFREE = c.turned ? Four{0, 0.3, 0.3, 0.3} : ZEROS;
    for (int i = 1; i <= 4; ++i) {
      const std::size_t k = std::size_t(i - 1);
      R.IHYSTDIR(i, 3) = DIRECTION[k];
      R.SGTRAP(i) = SGTRAP[k];
      R.SGTRAP0(i) = SGTRAP0[k];
      R.LSFACT(i) = LSFACT[k];
      R.KRGREV(i) = KRGREV[k];
      R.KRGSTART(i) = KRGSTART[k];
      R.KRGLAST(i) = KRGLAST[k];
      R.KRREV(i, 1) = 0.5;
      R.KRREV(i, 3) = KRREV3[k];
      R.CLANDSCAN(i) = CLANDSCAN[k];
      R.SFREE(i) = SFREE[k];
      R.SATTURN(i, 3) = 0.2;  // the gas column written: no path memory to move
    }
    section_held = true;
    const OlderLayoutReading reading = read_older_layout(c.layout, held);
    EXPECT_EQ(reading.note, c.note);
    EXPECT_EQ(!reading.refusal.lines.empty(), c.refused);
    if (c.refused) {
      // The first block whose gas has turned, on its first fall.
      EXPECT_EQ(reading.refusal.value, &R.SFREE(2));
      EXPECT_TRUE(reading.rules.empty());
      ASSERT_FALSE(reading.refusal.lines.empty());
      EXPECT_EQ(
          reading.refusal.lines[0],
          "SFREE(2) = 0.300000, THE FREE GAS OF THE LARSEN-SKAUGE GAS THAT THE FAYERS OIL READS, WHERE THE "
          "GAS HAS TURNED");
      EXPECT_EQ(reading.refusal.lines[1].find("(IHYSTDIR(2,3) = 0, SGTRAP(2) = 0.100000)"), 0u);
      EXPECT_NE(reading.refusal.lines.back().find("OR FROM A STORE OF LAYOUT 6."), std::string::npos);
      continue;
    }
    map_older_layout(reading, CarriedStage::AtRead);
    map_older_layout(reading, CarriedStage::AfterStartUpProperties);
    EXPECT_EQ(R.LSFACT(1), LSFACT[0]) << "nothing moves before the hysteresis path is back";
    map_older_layout(reading, CarriedStage::AfterHysteresisSetUp);
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE("block " + std::to_string(i));
      const std::size_t k = std::size_t(i - 1);
      // Without a turned gas, every block is one whose gas has not risen from a turn.
      EXPECT_EQ(R.LSFACT(i), c.curve ? (c.turned ? LSFACT_NEW[k] : 1.0) : LSFACT[k]);
      EXPECT_EQ(R.KRGREV(i), c.curve ? (c.turned ? KRGREV_NEW[k] : 0.0) : KRGREV[k]);
      EXPECT_EQ(R.KRGSTART(i), c.curve ? (c.turned ? KRGSTART_NEW[k] : 0.0) : KRGSTART[k]);
      EXPECT_EQ(R.KRGLAST(i), c.last_kr ? LAST_KR[k] : KRGLAST[k]);
      EXPECT_EQ(R.KRREV(i, 3), c.last_kr ? 0.0 : KRREV3[k]);
      EXPECT_EQ(R.KRREV(i, 1), 0.5);
      EXPECT_EQ(R.CLANDSCAN(i), c.scan ? SCAN_NEW[k] : CLANDSCAN[k]);
      EXPECT_EQ(R.SFREE(i), SFREE[k]);
      EXPECT_EQ(R.SGTRAP(i), SGTRAP[k]);
      EXPECT_EQ(R.SGTRAP0(i), SGTRAP0[k]);
    }
  }
}

}  // namespace
}  // namespace mrx
