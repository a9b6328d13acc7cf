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
/// Stores of this run write their reals to all their digits (17) in place of the store layout's 14,
/// and its restart reads them so: for the test build's comparisons of restarts only.
void set_store_all_digits(bool on);
bool store_all_digits();
/// On a restart, after the start-up viscosities: the aqueous viscosity of the store's last step with
/// polymer, and the porosity its steps added up, in place of those the start-up formed.
void restart_after_start_up_viscosities();
/// On a restart, the hysteresis path of the store in place of the fresh one of the set-up.
void restart_after_hysteresis_set_up();
/// On a restart, at the end of the start-up: the foam factors and the changes of the last step of the
/// store in place of those the start-up rebuilt.
void restart_after_start_up();
/// On a restart, after a segment of the recurrent data is read: when it is the segment of the store,
/// the wells as the store left them in place of the segment's fresh controls.
void restart_after_segment_read();
/// On a restart, whether the segment just read ends at the restart point (the store's TIME, or PVINJ
/// with IPV = 1) or before it, by the rule that ends a segment's steps: the restart passes over it.
bool restart_passes_over_segment();
/// On a restart, whether the run that wrote the store took the first step of the segment just read:
/// the restart passes over the segment, or goes on with its steps from the store's step position.
bool restart_segment_begun();
/// On a restart, when the segment about to be stepped is the one the store was taken in part-way:
/// puts back the last step size and gives the steps already taken in it (once; false otherwise).
bool restart_segment_position(int& steps);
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
