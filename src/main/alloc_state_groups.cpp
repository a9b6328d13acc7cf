/*
 * alloc_state_groups does no work, so a call leaves BLOCKSTATE as it was.
 */
#include "main/alloc.hpp"
#include "main/data/groups.hpp"

namespace mrx {

void alloc_state_groups() {}

}  // namespace mrx
