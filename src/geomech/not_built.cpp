// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "geomech/geomech.hpp"
#include "geomech/pe_coupling.hpp"

namespace mrx {

// The signature has to stay the one geomech.hpp declares: with other parameters this would be a
// separate overload, and callers of the declared one would fail at link time.
void PE_ELASTIC_CONST() {
  MRX_NOT_BUILT("PE_ELASTIC_CONST");
}
void PE_INIT() {
  MRX_NOT_BUILT("PE_INIT");
}
// From here on the declarations come from pe_coupling.hpp, so a changed signature has to be
// changed there as well.
void PE_TRACTION_LOAD() {
  MRX_NOT_BUILT("PE_TRACTION_LOAD");
}
void PE_PRESSURE_LOAD() {
  MRX_NOT_BUILT("PE_PRESSURE_LOAD");
}
void PE_WEIGHT_MOLES() {
  MRX_NOT_BUILT("PE_WEIGHT_MOLES");
}
void PE_GRAVITY_LOAD() {
  MRX_NOT_BUILT("PE_GRAVITY_LOAD");
}
void PE_ADD_STRESS_LOAD() {
  MRX_NOT_BUILT("PE_ADD_STRESS_LOAD");
}
void PE_RESIDUAL() {
  MRX_NOT_BUILT("PE_RESIDUAL");
}
void PE_ZERO_BC_LOAD() {
  MRX_NOT_BUILT("PE_ZERO_BC_LOAD");
}
void PE_UPDATE_DISP() {
  MRX_NOT_BUILT("PE_UPDATE_DISP");
}
void PE_CELL_DISP() {
  MRX_NOT_BUILT("PE_CELL_DISP");
}
void PE_CELL_STRESS() {
  MRX_NOT_BUILT("PE_CELL_STRESS");
}
void STRESS_3D() {
  // The name is a hand-written literal that the compiler does not check against the function, so a
  // rename has to change both.
  MRX_NOT_BUILT("STRESS_3D");
}
void PEPORE_VOL() {
  MRX_NOT_BUILT("PEPORE_VOL");
}
void PE_FLOW_PV() {
  MRX_NOT_BUILT("PE_FLOW_PV");
}

}  // namespace mrx
