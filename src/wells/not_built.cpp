// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "wells/wells.hpp"

namespace mrx {

void WELL_INDEX_CP() {
  MRX_NOT_BUILT("WELL_INDEX_CP");
}
void WELL_INDEX_UG30() {
  MRX_NOT_BUILT("WELL_INDEX_UG30");
}
void RATES_UG20(int ISTAGE, int& WELLSHUT) {
  MRX_NOT_BUILT("RATES_UG20");
}
void RATES_UG30(int ISTAGE, int& WELLSHUT) {
  MRX_NOT_BUILT("RATES_UG30");
}

}  // namespace mrx
