// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "input/input.hpp"

namespace mrx {

void READRS_BLOCKORD() {
  MRX_NOT_BUILT("READRS_BLOCKORD");
}
void READRS_UG() {
  MRX_NOT_BUILT("READRS_UG");
}
void READRS_CP() {
  MRX_NOT_BUILT("READRS_CP");
}
void READIC_BLOCKORD() {
  MRX_NOT_BUILT("READIC_BLOCKORD");
}

}  // namespace mrx
