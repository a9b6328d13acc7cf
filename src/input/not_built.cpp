// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "input/input.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

void READRS_UG() {
  MRX_NOT_BUILT("READRS_UG");
}
void READRS_CP() {
  MRX_NOT_BUILT("READRS_CP");
}
void READIC_BLOCKORD() {
  MRX_NOT_BUILT("READIC_BLOCKORD");
}

// The records of the block-order reservoir reader that differ from the natural build and are not built.
void readrs_blockord_jerauld_road() {
  MRX_NOT_BUILT("READRS_BLOCKORD: JERAULD ROAD");
}
void readrs_blockord_qvkr3p_road() {
  MRX_NOT_BUILT("READRS_BLOCKORD: QVKR3P ROAD");
}
void readrs_blockord_hysteresis_road() {
  MRX_NOT_BUILT("READRS_BLOCKORD: HYSTERESIS ROAD");
}
void readrs_blockord_region_road() {
  MRX_NOT_BUILT("READRS_BLOCKORD: REGION ROAD");
}

}  // namespace mrx
