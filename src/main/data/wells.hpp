#pragma once
// WELLS: wells, their controls and rates.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct WellsGroup {
  // Well data.

  // Well completion tables and per-well rate records.

  // Well-stream arrays.
};

extern WellsGroup WELLS;

}  // namespace mrx
