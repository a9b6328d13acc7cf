// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "grids/grids.hpp"

namespace mrx {}  // namespace mrx
