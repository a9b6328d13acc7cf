#pragma once

namespace mrx {

/// The main program: start-up, the loop over recurrent-data segments, the time-step loop, the end of
/// the run.
void MAIN();

}  // namespace mrx
