// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "transport/transport.hpp"

namespace mrx {

void UPSTREAM_G30() {
  MRX_NOT_BUILT("UPSTREAM_G30");
}
void UG30_ELEM_MOBILITY() {
  MRX_NOT_BUILT("UG30_ELEM_MOBILITY");
}
void COMP_UPDATE_G30() {
  MRX_NOT_BUILT("COMP_UPDATE_G30");
}

}  // namespace mrx
