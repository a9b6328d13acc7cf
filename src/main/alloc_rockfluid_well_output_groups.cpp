/*
 * alloc_rockfluid_well_output_groups returns at once without allocating or setting anything.
 */
#include "main/alloc.hpp"
#include "main/data/groups.hpp"

namespace mrx {

void alloc_rockfluid_well_output_groups() {}

}  // namespace mrx
