// Record sequences of the reservoir reader that are called but not built yet.
#include "core/not_built.hpp"

#include "input/readrs_stretches.hpp"

namespace mrx {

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
