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

/// The critical compressibility PCRIT VCRIT / (RGAS TCRIT) of every fluid lies within this range (methane
/// 0.29, water 0.23, heavy fractions 0.2 and above); critical data outside it describe no fluid.
inline constexpr double CRITICAL_Z_LOW = 0.1, CRITICAL_Z_HIGH = 0.5;
inline constexpr const char* CRITICAL_Z_TEXT = "0.1 TO 0.5";

/// The first component whose critical data fail that check of their own, 0 for none. VCRIT is the
/// critical volume with the viscosity models 1 and 5 only (models 2 and 3 read it as a viscosity); with
/// the others no component fails.
int component_of_impossible_critical_data();

/// The line that names component i's failed check: " COMPONENT i (<name>): PCRIT VCRIT / (RGAS TCRIT) =
/// <z>, NOT 0.1 TO 0.5 AS FOR EVERY FLUID".
std::string impossible_critical_data_line(int i);

}  // namespace mrx
