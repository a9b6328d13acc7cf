// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "grids/grids.hpp"

namespace mrx {

void READ_UG30_MESH() {
  MRX_NOT_BUILT("READ_UG30_MESH");
}
void UG30_GEOMETRY() {
  MRX_NOT_BUILT("UG30_GEOMETRY");
}
void PRES_EQ_UG30() {
  MRX_NOT_BUILT("PRES_EQ_UG30");
}

}  // namespace mrx
