// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "fluid/fluid.hpp"

namespace mrx {

void READHC() {
  MRX_NOT_BUILT("READHC");
}
void INIT_IDMAT() {
  MRX_NOT_BUILT("INIT_IDMAT");
}
void AIBI() {
  MRX_NOT_BUILT("AIBI");
}
void VISC_STIEL_THODOS() {
  MRX_NOT_BUILT("VISC_STIEL_THODOS");
}
void DENS() {
  MRX_NOT_BUILT("DENS");
}
void SATURATIONS() {
  MRX_NOT_BUILT("SATURATIONS");
}
void FLUID_VOLUME() {
  MRX_NOT_BUILT("FLUID_VOLUME");
}
void EOS_MIX_SUMS() {
  MRX_NOT_BUILT("EOS_MIX_SUMS");
}
void VISC_LBC() {
  MRX_NOT_BUILT("VISC_LBC");
}
void VISC_MIX_LINEAR() {
  MRX_NOT_BUILT("VISC_MIX_LINEAR");
}
void VISC_CONST() {
  MRX_NOT_BUILT("VISC_CONST");
}
void VISC_CSP() {
  MRX_NOT_BUILT("VISC_CSP");
}
void HENRY_PRINT() {
  MRX_NOT_BUILT("HENRY_PRINT");
}
void HENRY_SOLUB() {
  MRX_NOT_BUILT("HENRY_SOLUB");
}
void HENRY_REFLASH() {
  MRX_NOT_BUILT("HENRY_REFLASH");
}
void OSW_INIT() {
  MRX_NOT_BUILT("OSW_INIT");
}
void OSLBW() {
  MRX_NOT_BUILT("OSLBW");
}
void AQ_PROP_MIX() {
  MRX_NOT_BUILT("AQ_PROP_MIX");
}
void AQ_VISC_MIX() {
  MRX_NOT_BUILT("AQ_VISC_MIX");
}

}  // namespace mrx
