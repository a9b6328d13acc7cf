#pragma once
// The temperatures and R T terms that follow from the reservoir and standard temperatures of the deck.
// The reservoir reader calls each right after it has read the value it derives from.

namespace mrx {

/// From TEMPF and RGAS: TEMPR = TEMPF + 460, TEMPK = 5 TEMPR / 9, RT = RGAS TEMPR, RTINV = 1 / RT,
/// RT2 = RT RT, RT2INV = 1 / RT2, and the flash copy RTFL = RT.
void derive_reservoir_temperature();

/// From TFSTD: TSTDR = TFSTD + 460.
void derive_standard_temperature();

}  // namespace mrx
