// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "transport/transport.hpp"

namespace mrx {

void DISPERSION_G20() {
  MRX_NOT_BUILT("DISPERSION_G20");
}
void DARCY_VEL_G20() {
  MRX_NOT_BUILT("DARCY_VEL_G20");
}

}  // namespace mrx
