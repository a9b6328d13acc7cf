#include "data/alloc.hpp"

namespace mrx {

void ALLOC_ARRAYS() {
  alloc_state_groups();
  alloc_process_groups();
  alloc_rockfluid_well_output_groups();
}

}  // namespace mrx
