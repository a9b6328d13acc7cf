// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "rockfluid/rockfluid.hpp"

namespace mrx {

void RELPERM_STONE2_HYST() {
  MRX_NOT_BUILT("RELPERM_STONE2_HYST");
}
void RELPERM_FM_HYST() {
  MRX_NOT_BUILT("RELPERM_FM_HYST");
}
void RELPERM_BURDINE_HYST() {
  MRX_NOT_BUILT("RELPERM_BURDINE_HYST");
}
void RELPERM_JERAULD() {
  MRX_NOT_BUILT("RELPERM_JERAULD");
}
void RELPERM_QVKR3P() {
  MRX_NOT_BUILT("RELPERM_QVKR3P");
}
void RELPERM_UNSTR() {
  MRX_NOT_BUILT("RELPERM_UNSTR");
}
void HYSTINIT() {
  MRX_NOT_BUILT("HYSTINIT");
}
void IFT_CAPNUM_CP() {
  MRX_NOT_BUILT("IFT_CAPNUM_CP");
}
void write_rpm_rows() {
  MRX_NOT_BUILT("write_rpm_rows");
}

}  // namespace mrx
