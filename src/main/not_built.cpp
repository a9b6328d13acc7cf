// Routines of the main program that are called but not built yet.
#include "core/not_built.hpp"

#include "main/main_services.hpp"

namespace mrx {

void PRINT_ARRAY3D(int, const Array<double, 1>&) {
  MRX_NOT_BUILT("PRINT_ARRAY3D");
}

}  // namespace mrx
