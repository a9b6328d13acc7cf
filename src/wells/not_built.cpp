// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "wells/wells.hpp"

namespace mrx {}  // namespace mrx
