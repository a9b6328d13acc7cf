// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "processes/processes.hpp"

namespace mrx {

void FOAM_POPBAL() {
  MRX_NOT_BUILT("FOAM_POPBAL");
}

}  // namespace mrx
