#pragma once
// Stores of older layouts: a restart reads a store of an older layout in its own meaning and puts each
// value whose meaning has changed since into today's meaning, with a note that names the store's layout
// and says how it was read.
//
// Each change of what a stored value means is one mapping rule, tagged with the layout that brought the
// change: a store of any older layout goes through it. A rule judges the values as the reader left
// them (the deck's switches say whether the run reads them at all, the values whether they hold the
// older meaning) and maps them once the restart has put its carried section back in place. Where the
// store does not hold what a value means today, the rule has no mapping and the restart refuses such a
// store, naming its layout and why. A further change of meaning takes a new layout number (STORE_LAYOUT)
// and one more rule in older_layouts.cpp.
#include <string>
#include <string_view>
#include <vector>

#include "output/store_state.hpp"

namespace mrx {

/// Why a store of an older layout cannot be read in its own meaning: the lines that say so, and the
/// stored value that shows it (nullptr where the store can be read).
struct LayoutRefusal {
  std::vector<std::string> lines;
  const double* value = nullptr;
};

/// How a restart reads a store of layout `layout`: the lines of its note (none for today's layout)
/// and the rules to apply, indices into the rule table; or, where a rule finds values that it cannot
/// put into today's meaning, the refusal of the store.
struct OlderLayoutReading {
  int layout = STORE_LAYOUT;
  std::vector<std::string> note;
  std::vector<std::size_t> rules;
  LayoutRefusal refusal;
};

/// Judges the store of layout `layout` just read: its values are in their members, and `held(heading)`
/// says whether the store held the carried section of that heading. Today's layout has no note. The
/// first rule, in table order, that refuses the store leaves its refusal and no note.
OlderLayoutReading read_older_layout(int layout, bool (*held)(std::string_view heading));

/// Maps the values of the rules of `reading` that the restart puts back at `stage`, after it has.
void map_older_layout(const OlderLayoutReading& reading, CarriedStage stage);

}  // namespace mrx
