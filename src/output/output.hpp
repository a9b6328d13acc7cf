#pragma once
// Output control, reports, store and restart files, post-processor files.
// The routines of this folder that other folders call.

namespace mrx {

/// Reads the output-control section and the print-time tables.
void READOUT();
/// Reads the stored state from the restart file.
void READ_RESTART();
/// Writes the current state to the store file.
void WRITE_STORE();
/// Head of the contour report.
void PRINT_CON_HEADER();
/// Initial balances and the negative-moles tolerances.
void INIT_BALANCE();
/// Oil and gas initially in place.
void INIT_OIP();
/// In-place report on the echo file.
void PRINT_OOIP();
/// TABLE report for the row under the TABLE cursor.
void PRINT_TABLE();
/// Molar-balance report at a TABLE time.
void PRINT_MOLBAL();
/// PROFILE report for the row under the PROFILE cursor.
void PRINT_PROFILE();
/// CONTOUR report for the row under the CONTOUR cursor.
void PRINT_CONTOUR();
/// Post-processor header files.
void S3_WRITE_HEADER();
/// Post-processor grid vectors at a TABLE time.
void S3_WRITE_TABLE();
/// Appends one history record of the current step.
void HIST_RECORD();
/// Rewrites the history report from the stored records.
void PRINT_HISTORY();
/// The history report at a store or a segment end: rewritten only once its records have at least
/// doubled since it was last written, so the rewrites of a run cost in all a few times the final file.
/// The end of the run and a fatal stop call PRINT_HISTORY itself.
void print_history_when_doubled();
/// The post-processor history file: its catalogue and records at the first call, the new records after.
void S3_WRITE_HISTORY();

}  // namespace mrx
