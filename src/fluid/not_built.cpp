#include "core/not_built.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

void PVTLAB() { MRX_NOT_BUILT("PVTLAB"); }

}  // namespace mrx
