// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "phase/phase.hpp"

namespace mrx {

void PHASE_STEP_CART() {
  MRX_NOT_BUILT("PHASE_STEP_CART");
}
void PHASE_STEP_UNSTR() {
  MRX_NOT_BUILT("PHASE_STEP_UNSTR");
}

}  // namespace mrx
