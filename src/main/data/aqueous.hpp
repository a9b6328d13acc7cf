#pragma once
// AQUEOUS: aqueous phase, Henry's-law solubility and oil dissolution.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct AqueousGroup {
  // Aqueous-phase data.

  // Aqueous arrays.
};

extern AqueousGroup AQUEOUS;

}  // namespace mrx
