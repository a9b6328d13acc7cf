// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "phase/flash_steps.hpp"
#include "phase/phase.hpp"

namespace mrx {

void PHASE_STEP_CART() {
  MRX_NOT_BUILT("PHASE_STEP_CART");
}
void PHASE_STEP_UNSTR() {
  MRX_NOT_BUILT("PHASE_STEP_UNSTR");
}
void flash_kvalue_road(int, int) {
  MRX_NOT_BUILT("FLASH: K-VALUE ROAD (KI = 1)");
}

}  // namespace mrx
