// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "solvers/solvers.hpp"

namespace mrx {}  // namespace mrx
