// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "solvers/solvers.hpp"

namespace mrx {

void PRES_SOLVE_G50() {
  MRX_NOT_BUILT("PRES_SOLVE_G50");
}
void PRES_SOLVE_UG() {
  MRX_NOT_BUILT("PRES_SOLVE_UG");
}

}  // namespace mrx
