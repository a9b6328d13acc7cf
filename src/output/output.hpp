#pragma once
// Output control, reports, store and restart files, post-processor files.
// The routines of this folder that other folders call.

namespace mrx {

/// Reads the output-control section and the print-time tables.
void READOUT();
/// Refuses a store cadence NSTSKIP below 1 while the store file is on (ISTORE = 1); to be called once
/// ISTORE is known, after the reservoir section has been read.
void check_store_cadence();

}  // namespace mrx
