// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "wells/wells.hpp"

namespace mrx {

void WELL_INDEX_UG30() {
  MRX_NOT_BUILT("WELL_INDEX_UG30");
}

}  // namespace mrx
