/*
 * ALLOC_WORK_ARRAYS is an empty function: a call sizes no scratch vector.
 */
#include "main/alloc.hpp"
#include "main/data/groups.hpp"

namespace mrx {

void ALLOC_WORK_ARRAYS() {}

}  // namespace mrx
