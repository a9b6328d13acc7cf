/*
 * Defines READDIM, whose whole body hands its own name to MRX_NOT_BUILT.
 */
#include "main/readdim.hpp"

#include "core/not_built.hpp"

namespace mrx {

void READDIM() { MRX_NOT_BUILT("READDIM"); }

}  // namespace mrx
