// The history report writer as the component-mole update sees it: the fake counts its calls, so a test
// can see that a fatal check rewrites the history before the run stops.
#include "output/output.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {

namespace test {
int history_rewrites = 0;
}

void PRINT_HISTORY() {
  ++test::history_rewrites;
}

}  // namespace mrx
