/*
 * Calling alloc_process_groups has no effect, since its body is empty.
 */
#include "main/alloc.hpp"
#include "main/data/groups.hpp"

namespace mrx {

void alloc_process_groups() {}

}  // namespace mrx
