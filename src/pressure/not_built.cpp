// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "pressure/pressure.hpp"

namespace mrx {

void DERCVT() {
  MRX_NOT_BUILT("DERCVT");
}
void TRANS_CP() {
  MRX_NOT_BUILT("TRANS_CP");
}

}  // namespace mrx
