#pragma once
// EOSOPTS: equation-of-state and flash options.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct EosOptsGroup {
  // Component and equation-of-state data.

  // Needed by the temperature derivations.
  double RTFL = 0.0;  ///< R T of the flash [psia ft3/lb-mole], reservoir reader; reset for surface flashes
};

extern EosOptsGroup EOSOPTS;

}  // namespace mrx
