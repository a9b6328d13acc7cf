// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "grids/grids.hpp"

namespace mrx {

void PRES_EQ_UG30() {
  MRX_NOT_BUILT("PRES_EQ_UG30");
}

}  // namespace mrx
