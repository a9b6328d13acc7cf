#include "main/main.hpp"

#include "core/not_built.hpp"
#include "main/alloc.hpp"
#include "main/readdim.hpp"

namespace mrx {

void MAIN() {
  // Size limits of the deck, then every shared array.
  READDIM();
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  ALLOC_NODE_GRID();
  // The start-up sequence and the run loops come next.
  MRX_NOT_BUILT("MAIN");
}

}  // namespace mrx
