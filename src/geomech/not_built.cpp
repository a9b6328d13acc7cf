// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "geomech/geomech.hpp"

namespace mrx {

void PE_ELASTIC_CONST() {
  MRX_NOT_BUILT("PE_ELASTIC_CONST");
}
void PE_INIT() {
  MRX_NOT_BUILT("PE_INIT");
}
void PE_STEP() {
  MRX_NOT_BUILT("PE_STEP");
}

}  // namespace mrx
