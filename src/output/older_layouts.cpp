// The mapping rules of the stores of older layouts (older_layouts.hpp), one for each value whose
// meaning a layout changed, and the note of such a store.
#include "output/older_layouts.hpp"

#include <array>
#include <string>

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
  void (*map)();            ///< puts them into today's meaning
  const char* mapped;       ///< the note's line when the rule maps the values
  const char* as_today;     ///< the note's line when the store holds today's meaning already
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

const std::array<MappingRule, 2> RULES = {{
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
}};

}  // namespace

OlderLayoutReading read_older_layout(int layout, bool (*held)(std::string_view heading)) {
  OlderLayoutReading reading;
  reading.layout = layout;
  if (layout >= STORE_LAYOUT) return reading;
  for (std::size_t i = 0; i < RULES.size(); ++i) {
    const MappingRule& rule = RULES[i];
    if (rule.layout <= layout || !held(rule.section) || !rule.read_by_run()) continue;
    if (rule.older_meaning()) {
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
