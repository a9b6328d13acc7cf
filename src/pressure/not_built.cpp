// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "pressure/pressure.hpp"

namespace mrx {

void PHASE_LISTS() {
  MRX_NOT_BUILT("PHASE_LISTS");
}
void EOS_Z_DERIV() {
  MRX_NOT_BUILT("EOS_Z_DERIV");
}
void EOS_LNPHI_DERIV() {
  MRX_NOT_BUILT("EOS_LNPHI_DERIV");
}
void DERCVT() {
  MRX_NOT_BUILT("DERCVT");
}
void TRANS_CP() {
  MRX_NOT_BUILT("TRANS_CP");
}

}  // namespace mrx
