// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "rockfluid/rockfluid.hpp"

namespace mrx {

void RELPERM_UNSTR() {
  MRX_NOT_BUILT("RELPERM_UNSTR");
}

}  // namespace mrx
