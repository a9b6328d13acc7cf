// The mapping rules of the stores of older layouts (older_layouts.hpp), one for each value whose
// meaning a layout changed, the note of such a store, and the refusal of one whose values cannot be
// put into today's meaning.
#include "output/older_layouts.hpp"

#include <array>
#include <limits>
#include <string>

#include "data/deck_check.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

/// One change of what a stored value means.
struct MappingRule {
  int layout;               ///< the layout that brought the change: stores of older layouts are mapped
  const char* section;      ///< the carried section that holds the values
  CarriedStage stage;       ///< when the restart puts that section back
  bool (*read_by_run)();    ///< the deck's switches make the run read the values
  bool (*older_meaning)();  ///< the values as read hold the older meaning
  void (*map)();            ///< puts them into today's meaning; nullptr where the store cannot tell it
  const char* mapped;       ///< the note's line when the rule maps the values
  const char* as_today;     ///< the note's line when the store holds today's meaning already
  LayoutRefusal (*refusal)() = nullptr;  ///< without a mapping: why a store of the older meaning is refused
};

/// A Larsen-Skauge rule keeps a path memory for phase p (1 water, 3 gas): the phase's hysteresis digit
/// is 3, the deck has the phase, and the model runs the Larsen-Skauge rules (the Jerauld model, IPERM
/// 6, keeps a gas history of its own in the gas column of SATTURN).
bool larsen_skauge(int p) {
  const auto& R = RELPERM;
  return R.IHYST != 0 && R.IPERM != 6 && R.IHYSTPH(p) == 3 && COMPONENTS.NP >= p;
}

/// Column p of SATTURN is 0 in every block. Before layout 4 the program never wrote the column of a
/// Larsen-Skauge phase: its rules kept their memory in SGTURN and SWTURN, and the column keeps the 0 of
/// the allocation. Today's rules keep a saturation there from the set-up on, 0 in every block only
/// where no block holds the phase on its path (the gas: no block's turning gas above 0, and then SGTURN,
/// the gas of the water rule's last evaluation, is 0 too, or within SATTOLHYST of it on a falling path;
/// the water: no block with water), so that mapping such a store changes its path by less than the
/// tolerance of a turn. So a store of layout 3 of either meaning (the program wrote layout 3 both
/// before and after the path memory moved) is read in its own.
bool column_never_written(int p) {
  const auto& SATTURN = RELPERM.SATTURN;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    if (SATTURN(i, p) != 0.0) return false;
  return true;
}

/// Layout 4: the Larsen-Skauge gas rule keeps its turning gas in the gas column of SATTURN (before, in
/// SGTURN, which the water rule overwrote with the gas of each of its evaluations); SWTURN, the water at
/// the gas rule's lowest gas, keeps its place.
void gas_turn_from_sgturn() {
  auto& R = RELPERM;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) R.SATTURN(i, 3) = R.SGTURN(i);
}

/// Layout 4: the Larsen-Skauge water rule keeps the water of its last evaluation in the water column of
/// SATTURN (before, in SWTURN); SGTURN, the gas of that evaluation, keeps its place.
void last_water_from_swturn() {
  auto& R = RELPERM;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) R.SATTURN(i, 1) = R.SWTURN(i);
}

/// Some block i of 1..NB has `p(i)`.
template <class Pred>
bool some_block(const Pred& p) {
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    if (p(i)) return true;
  return false;
}

/// The deck's gas takes the one Larsen-Skauge gas rule (ls_gas_rule): models 2, 3, 4 and 7.
bool ls_gas_law() {
  const int IPERM = RELPERM.IPERM;
  return larsen_skauge(3) && ((IPERM >= 2 && IPERM <= 4) || IPERM == 7);
}

/// The Larsen-Skauge gas of QVKR3P (model 7).
bool qvkr3p_ls_gas() {
  return ls_gas_law() && RELPERM.IPERM == 7;
}

/// The gas of block i has not risen from a turn: a rising gas that has trapped no gas (it never fell),
/// or a falling one that had trapped none before its fall (its first). Every fall traps gas: Land's
/// relation leaves Smax / (1 + C Smax^(1 + B/C)) above 0 for any turning gas above 0, and a rise from a
/// turn comes after a fall.
bool gas_never_rose(int i) {
  const auto& R = RELPERM;
  return is_set(R.IHYSTDIR(i, 3)) ? R.SGTRAP(i) == 0.0 : R.SGTRAP0(i) == 0.0;
}

/// Layout 5: a block whose gas has not risen from a turn reads the primary drainage curve itself, the
/// curve in effect with LSFACT 1 and KRGREV = KRGSTART = 0. Before, the start gave every block the
/// factor (S1C/Sw)^HYSTA(3) of its initial water and the drainage value of its initial gas (0 in model
/// 2), and such a block read the curve reduced from there. After a rise from a turn the three values
/// mean what they meant.
bool start_curve_reduced() {
  const auto& R = RELPERM;
  return some_block([&](int i) {
    return gas_never_rose(i) && (R.LSFACT(i) != 1.0 || R.KRGREV(i) != 0.0 || R.KRGSTART(i) != 0.0);
  });
}

void primary_curve_where_never_risen() {
  auto& R = RELPERM;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    if (gas_never_rose(i)) {
      R.LSFACT(i) = 1.0;
      R.KRGREV(i) = R.KRGSTART(i) = 0.0;
    }
}

/// Layout 5: QVKR3P's Larsen-Skauge gas keeps its last relative permeability in KRGLAST, as every
/// model's does, and no longer writes or reads the gas column of KRREV. Before, the model kept it
/// there and never wrote KRGLAST; today's program leaves that column 0 in every block.
bool last_gas_kr_in_krrev() {
  return some_block([](int i) { return RELPERM.KRREV(i, 3) != 0.0; });
}

void last_gas_kr_from_krrev() {
  auto& R = RELPERM;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) {
    R.KRGLAST(i) = R.KRREV(i, 3);
    R.KRREV(i, 3) = 0.0;
  }
}

/// A falling gas of QVKR3P whose fall trapped no new gas (SGTRAP = SGTRAP0) held its scanning constant,
/// infinite in the limit, as 0 before layout 5; today it holds the largest finite value, as every model
/// does (scan_land_constant). A 0 where the fall trapped new gas is the constant of a fall that trapped
/// all of its turning gas, today's meaning too; a rising gas reads no scanning constant before its next
/// fall sets one.
bool untrapping_scan_at(int i) {
  const auto& R = RELPERM;
  return !is_set(R.IHYSTDIR(i, 3)) && R.SGTRAP(i) == R.SGTRAP0(i) && R.CLANDSCAN(i) == 0.0;
}

bool untrapping_scan_as_zero() {
  return some_block(untrapping_scan_at);
}

void untrapping_scan_as_largest() {
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    if (untrapping_scan_at(i)) RELPERM.CLANDSCAN(i) = std::numeric_limits<double>::max();
}

/// The Fayers oil of QVKR3P lowers its residual by the gas SFREE leaves trapped, in every block.
bool fayers_oil_reads_free_gas() {
  return qvkr3p_ls_gas() && RELPERM.IHYSTPH(2) == 2;
}

/// The first block whose gas has turned (falling, or trapping gas from an earlier fall), 0 for none.
int first_turned_gas() {
  const auto& R = RELPERM;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    if (!is_set(R.IHYSTDIR(i, 3)) || R.SGTRAP(i) != 0.0) return i;
  return 0;
}

/// Layout 5: SFREE is the free gas of the last falling Larsen-Skauge gas evaluation above the gas trapped
/// before, without S3C, 0 where that evaluation found no free gas. Before, it was S3C plus the free gas
/// of the last evaluation that found some, left as it stood by one that found none. Where the gas rule
/// does not write it again before the Fayers oil reads it (a rising gas, and a falling one the rule
/// passes over: at or below S3C, without mobile room, or where the step's three-phase residuals leave
/// the gas no range), the oil reads the stored value, and the store holds neither the gas of the last
/// falling evaluation nor whether it found free gas: its meaning today cannot be told. Until some
/// block's gas turns, no evaluation has written SFREE and it means what it meant.
bool some_gas_turned() {
  return first_turned_gas() != 0;
}

LayoutRefusal free_gas_refusal() {
  const auto& R = RELPERM;
  const int i = first_turned_gas();
  const std::string b = std::to_string(i);
  return {
      {"SFREE(" + b + ") = " + value_text(R.SFREE(i)) +
           ", THE FREE GAS OF THE LARSEN-SKAUGE GAS THAT THE FAYERS OIL READS, WHERE THE GAS HAS TURNED",
       "(IHYSTDIR(" + b + ",3) = " + std::to_string(R.IHYSTDIR(i, 3)) + ", SGTRAP(" + b +
           ") = " + value_text(R.SGTRAP(i)) + "). THIS PROGRAM KEEPS THERE THE FREE GAS ABOVE SGTRAP0 OF",
       "THE LAST FALLING GAS EVALUATION, 0 WHERE IT FOUND NONE; THE STORE HOLDS S3C PLUS THE FREE GAS OF THE",
       "LAST EVALUATION THAT FOUND SOME, AND NOT THE GAS OF THE LAST ONE. WHERE THE GAS RULE DOES NOT WRITE",
       "SFREE AGAIN BEFORE THE OIL READS IT (A RISING GAS, OR ONE THE RULE PASSES OVER) ITS MEANING",
       "CANNOT BE FOUND: RUN THE DECK FROM ITS START, OR FROM A STORE OF LAYOUT " +
           std::to_string(STORE_LAYOUT) + "."},
      &R.SFREE(i)};
}

const std::array<MappingRule, 6> RULES = {{
    {4, HYSTERESIS_HEADING, CarriedStage::AfterHysteresisSetUp, [] { return larsen_skauge(3); },
     [] { return column_never_written(3); }, gas_turn_from_sgturn,
     "SATTURN(I,3), THE TURNING GAS SATURATION OF THE LARSEN-SKAUGE GAS, FROM ITS SGTURN(I)",
     "SATTURN(I,3), THE TURNING GAS SATURATION OF THE LARSEN-SKAUGE GAS, AS STORED: THE STORE HOLDS IT "
     "THERE"},
    {4, HYSTERESIS_HEADING, CarriedStage::AfterHysteresisSetUp, [] { return larsen_skauge(1); },
     [] { return column_never_written(1); }, last_water_from_swturn,
     "SATTURN(I,1), THE WATER SATURATION OF THE LAST LARSEN-SKAUGE WATER EVALUATION, FROM ITS SWTURN(I)",
     "SATTURN(I,1), THE WATER SATURATION OF THE LAST LARSEN-SKAUGE WATER EVALUATION, AS STORED: THE STORE "
     "HOLDS IT THERE"},
    {5, HYSTERESIS_HEADING, CarriedStage::AfterHysteresisSetUp, ls_gas_law, start_curve_reduced,
     primary_curve_where_never_risen,
     "LSFACT(I), KRGREV(I), KRGSTART(I) WHERE THE GAS HAS NOT RISEN FROM A TURN: 1, 0, 0, THE PRIMARY "
     "DRAINAGE CURVE, FOR THE CURVE OF THE START REDUCED BY THE INITIAL WATER",
     "LSFACT(I), KRGREV(I), KRGSTART(I) WHERE THE GAS HAS NOT RISEN FROM A TURN, AS STORED: THE STORE HOLDS "
     "1, 0, 0, THE PRIMARY DRAINAGE CURVE"},
    {5, HYSTERESIS_HEADING, CarriedStage::AfterHysteresisSetUp, qvkr3p_ls_gas, last_gas_kr_in_krrev,
     last_gas_kr_from_krrev,
     "KRGLAST(I), THE GAS KR OF THE LAST LARSEN-SKAUGE GAS EVALUATION, FROM ITS KRREV(I,3), WHICH IS CLEARED",
     "KRGLAST(I), THE GAS KR OF THE LAST LARSEN-SKAUGE GAS EVALUATION, AS STORED: THE STORE HOLDS IT THERE"},
    {5, HYSTERESIS_HEADING, CarriedStage::AfterHysteresisSetUp, qvkr3p_ls_gas, untrapping_scan_as_zero,
     untrapping_scan_as_largest,
     "CLANDSCAN(I) OF A FALLING GAS THAT TRAPPED NO NEW GAS: THE LARGEST FINITE VALUE FOR ITS 0",
     "CLANDSCAN(I) OF A FALLING GAS THAT TRAPPED NO NEW GAS, AS STORED: THE STORE HOLDS NO 0 THERE"},
    {5, HYSTERESIS_HEADING, CarriedStage::AfterHysteresisSetUp, fayers_oil_reads_free_gas, some_gas_turned,
     nullptr, nullptr,
     "SFREE(I), THE FREE GAS THAT THE FAYERS OIL READS, AS STORED: NO BLOCK'S GAS HAS TURNED, SO NO GAS "
     "EVALUATION HAS WRITTEN IT",
     free_gas_refusal},
}};

}  // namespace

OlderLayoutReading read_older_layout(int layout, bool (*held)(std::string_view heading)) {
  OlderLayoutReading reading;
  reading.layout = layout;
  if (layout >= STORE_LAYOUT) return reading;
  for (std::size_t i = 0; i < RULES.size(); ++i) {
    const MappingRule& rule = RULES[i];
    if (rule.layout <= layout || !held(rule.section) || !rule.read_by_run()) continue;
    const bool older = rule.older_meaning();
    if (older && rule.map == nullptr) {
      // A store whose values this rule cannot put into today's meaning restarts with none of them.
      reading.note.clear();
      reading.rules.clear();
      reading.refusal = rule.refusal();
      return reading;
    }
    if (older) {
      reading.rules.push_back(i);
      reading.note.push_back(rule.mapped);
    } else {
      reading.note.push_back(rule.as_today);
    }
  }
  if (reading.note.empty())
    reading.note.push_back("NOTHING THAT THIS DECK READS FROM IT HAS CHANGED ITS MEANING SINCE LAYOUT " +
                           std::to_string(layout));
  return reading;
}

void map_older_layout(const OlderLayoutReading& reading, CarriedStage stage) {
  for (std::size_t i : reading.rules)
    if (RULES.at(i).stage == stage) RULES.at(i).map();
}

}  // namespace mrx
