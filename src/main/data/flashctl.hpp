#pragma once
// FLASHCTL: flash and stability work state.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct FlashCtlGroup {
  // Flash, stability and PVT-laboratory workspace.

  // Packed derivative arrays.

  // Phase lists, phase-tracking history and vector-flash workspace.
};

extern FlashCtlGroup FLASHCTL;

}  // namespace mrx
