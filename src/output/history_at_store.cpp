// The history report at a store: TEST.HIS lists every record in each of its sections, so it cannot grow
// by appending, and rewriting it whole at every store makes the writes of a run grow with the square of
// its records. It is rewritten here only once the records have at least doubled since its last write,
// which keeps the total linear; the end of the run and a fatal stop write it in full.
#include "data/groups.hpp"
#include "output/output.hpp"

namespace mrx {

void print_history_when_doubled() {
  const auto& O = OUTPUTCTL;
  if (O.his_written == 0 || O.NHIST >= 2 * O.his_written) PRINT_HISTORY();
}

}  // namespace mrx
