// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "input/input.hpp"

namespace mrx {

void READRS_UG() {
  MRX_NOT_BUILT("READRS_UG");
}
void READRS_CP() {
  MRX_NOT_BUILT("READRS_CP");
}

}  // namespace mrx
