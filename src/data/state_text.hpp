#pragma once
// How the stops after a step name what they found: the block of a value, the first line of the error
// block, and the deck record behind a value of the equation of state.
#include <string>
#include <string_view>

namespace mrx {

/// Block n as messages name it: "BLOCK n", and on a lattice grid "BLOCK n (I,J,K) = (i,j,k)".
std::string block_text(int n);

/// The first line of the error block of a stop on the state of a step: " PROGRAM STOPPED AT TIME STEP
/// NSTEP, TIME <TIME>, DUE TO " and the cause.
std::string step_stop_line(std::string_view cause);

/// The end of a stop on a value that the equation of state formed from a finite state (a phase property,
/// a volume derivative): the line " THE EQUATION OF STATE FORMS <what> FROM THE COMPONENTS' CRITICAL
/// DATA, OMEGAA OMEGAB AND CIJ" on the echo file, then the stop naming the record of the critical data.
[[noreturn]] void stop_for_critical_data(std::string_view what);

}  // namespace mrx
