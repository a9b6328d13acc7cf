// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "fluid/fluid.hpp"

namespace mrx {

void OSLBW() {
  MRX_NOT_BUILT("OSLBW");
}

}  // namespace mrx
