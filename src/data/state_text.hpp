#pragma once
// How the stops after a step name what they found: the block of a value and the first line of the
// error block.
#include <string>
#include <string_view>

namespace mrx {

/// Block n as messages name it: "BLOCK n", and on a lattice grid "BLOCK n (I,J,K) = (i,j,k)".
std::string block_text(int n);

/// The first line of the error block of a stop on the state of a step: " PROGRAM STOPPED AT TIME STEP
/// NSTEP, TIME <TIME>, DUE TO " and the cause.
std::string step_stop_line(std::string_view cause);

}  // namespace mrx
