// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "pressure/pressure.hpp"

namespace mrx {

void DERCVT() {
  MRX_NOT_BUILT("DERCVT");
}
void NEIGHBOURS_CART() {
  MRX_NOT_BUILT("NEIGHBOURS_CART");
}
void TRANS_SETUP() {
  MRX_NOT_BUILT("TRANS_SETUP");
}
void DPOT_CART() {
  MRX_NOT_BUILT("DPOT_CART");
}
void PRES_EQ_CART() {
  MRX_NOT_BUILT("PRES_EQ_CART");
}
void PRES_EQ_CART_SOL() {
  MRX_NOT_BUILT("PRES_EQ_CART_SOL");
}

}  // namespace mrx
