// Routines of this folder, and record sequences of the reservoir reader, that are called but not
// built yet.
#include "core/not_built.hpp"

#include "input/input.hpp"
#include "input/readrs_stretches.hpp"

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

void readrs_corey_sets(ListReader&, ReadrsWork&) {
  MRX_NOT_BUILT("READRS: COREY-TYPE PARAMETER SETS");
}
void readrs_jerauld_records(ListReader&, ReadrsWork&) {
  MRX_NOT_BUILT("READRS: JERAULD MODEL RECORDS");
}
void readrs_qvkr3p_records(ListReader&, ReadrsWork&) {
  MRX_NOT_BUILT("READRS: QVKR3P MODEL RECORDS");
}
void readrs_hysteresis_records(ListReader&, ReadrsWork&) {
  MRX_NOT_BUILT("READRS: HYSTERESIS RECORDS");
}
void readrs_region_records(ListReader&, ReadrsWork&) {
  MRX_NOT_BUILT("READRS: RELATIVE-PERMEABILITY REGION RECORDS");
}

}  // namespace mrx
