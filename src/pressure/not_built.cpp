// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "pressure/pressure.hpp"

namespace mrx {


}  // namespace mrx
