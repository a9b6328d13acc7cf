/*
 * Runs the three stretches of start-up allocation in fixed order under one failure handler.
 */
#include "data/alloc.hpp"
#include "data/alloc_check.hpp"

namespace mrx {

void ALLOC_ARRAYS() {
  run_allocator("ALLOC_ARRAYS", [] {
    alloc_state_groups();
    alloc_process_groups();
    alloc_rockfluid_well_output_groups();
  });
}

}  // namespace mrx
