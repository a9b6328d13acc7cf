/*
 * ALLOC_NODE_GRID has an empty body, so calling it changes no state.
 */
#include "main/alloc.hpp"
#include "main/data/groups.hpp"

namespace mrx {

void ALLOC_NODE_GRID() {}

}  // namespace mrx
