#pragma once
// The stages of the main program that are more than one call: the result files and their headers,
// the step size and the clock, the end tests of a segment, the print-time reports, the history and
// store records, the per-step statistics lines, the CPU timers and the end-of-run reports.
#include "core/array.hpp"

namespace mrx {

/// The values that MAIN keeps for itself across start-up, the segment loop and the end of the run.
struct MainLocalState {
  bool CARTFLAG = true;     ///< false for grid types 20 and 30 (as READDIM leaves IGEOM): mesh-grid routines
  bool KIAUTO = false;      ///< the deck asked for automatic flash-method switching (KI = 2)
  float CPUSTART = 0.0f;    ///< process CPU time just before READHC [s], origin of timers 1 and 2
  float OUTSTART = 0.0f;    ///< process CPU time at the start of the end-of-run output [s]
  bool RESKIPDONE = false;  ///< the restart skip of whole segments is finished
  bool NEWSEG = true;       ///< the next step is the first step of its segment
  float HCINJEST = 0.0f;    ///< estimated injection of component IHCLIM at the end of the step [lb-moles]
  float WINJEST = 0.0f;     ///< estimated water injection at the end of the step [STB]
  int NHSCNT = 0;           ///< steps of the segment counted for the history frequency
  int NSTCNT = 0;           ///< steps of the segment counted for the store frequency
};

// The working directory of the run, result files and start-up headers.
/// The lock file that marks a directory in use by a run; it holds the run's process id and host.
inline constexpr const char* RUN_LOCK_FILE = "TEST.LCK";
/// Takes the lock of the working directory for this run. While another run that is alive holds it,
/// stops at once, before any file is touched, with
///   " *** ANOTHER RUN IS USING THIS DIRECTORY: PROCESS <pid> ON <host> HOLDS THE LOCK FILE TEST.LCK"
/// A lock file left by a run that is no longer alive is taken over with the warning
///   " *** WARNING: LOCK FILE TEST.LCK OF PROCESS <pid> ON <host>, NO LONGER RUNNING, TAKEN OVER".
/// The lock is the kernel's lock on the open file, so it ends with the process however the process ends.
void lock_run_directory();
/// Gives the lock back and removes its file (the end of the run, after every file is flushed).
void unlock_run_directory();
/// Holds the lock of the working directory for its lifetime.
struct RunDirectoryLock {
  RunDirectoryLock() { lock_run_directory(); }
  ~RunDirectoryLock();
  RunDirectoryLock(const RunDirectoryLock&) = delete;
  RunDirectoryLock& operator=(const RunDirectoryLock&) = delete;
};
/// Removes every result file an earlier run may have left in the working directory: the files of the
/// result-file table but the restart file TEST.RES, the post-processor files, TEST.CPUTIME, the mesh
/// grids' files, the store's temporary file and every "fort.<n>". The deck, its data files and
/// TEST.RES are never touched.
void remove_old_result_files();
/// Opens INPUT.DAT and every result file on its unit, each empty (TEST.RES, an input, is kept as it
/// is and only created empty when absent); with IRESTYP = 2 also the four S3GRAPH files, each with
/// its first record, the integer 123.
void open_result_files();
/// Headers of TEST.DET, the TEST.TAB banner, the TEST.RPM header (NPRPERM > 0) and TEST.ERR.
void write_report_headers();
/// Headers of TEST.CPU and the console, then of TEST.MES, TEST.NIT, TEST.NUM, TEST.TIM, TEST.RER.
void write_step_file_headers();
/// The banner of TEST.TRP, and of TEST.SOL when IFOAM > 0.
void write_trp_sol_banners();
/// Three empty lines on TEST.ECH, then the seven header lines of the recurrent data copied from the deck.
void copy_recurrent_header();

/// The options of the static sections that only make sense together, checked once the reservoir
/// section is read: the grid type of the reservoir section must be the one of the dimension section
/// (IGEOM_DIM, 0 when that section gives none), a store file needs a store frequency of at least one
/// step, IPERM must select a model on the Cartesian and corner-point grids, and the surfactant tension
/// (IFOSW = 1 with ICAP != 0 or ICPRES = 1) needs SCMC > 0 and, unless IFT = 1, RIFTWO > 0. A fault
/// writes an error banner and its reason on the echo file and the console and stops.
void check_static_options(int IGEOM_DIM);

// Step size and clock.
/// Tolerance of the print-time tests [days, or pore volumes when IPV = 1].
inline constexpr double PRINT_TIME_TOLERANCE = 1e-10;
/// A print row at time T is reached at the clock value `clock` (TIME, or PVINJ when IPV = 1):
/// clock >= T - 1e-10. The step that reaches it prints it and is not cut short to it.
inline bool print_row_reached(double clock, double T) {
  return clock >= T - PRINT_TIME_TOLERANCE;
}
/// On a restart, moves the TABLE, PROFILE and CONTOUR cursors past every row that the restart point
/// (the stored TIME, or PVINJ when IPV = 1, to all its digits) has reached: the rows that the stored
/// run printed. A row after it, however close, is cut to and printed as by the run without the restart.
void skip_print_rows_before_restart();
/// Automatic flash-method switching at the head of a step (only when KIAUTO).
void flash_method_switch(bool KIAUTO);
/// Chooses DT and advances TIME to the end of the step. Returns false, with TIME and DT unchanged,
/// when the segment's cumulative-injection target is already reached, so that no step is taken.
bool step_size_and_clock(MainLocalState& L);
/// After the set-up: stops the run when a cell size, bulk or control volume, pore volume,
/// transmissibility or well index is not a finite number of a reservoir's size (pore volumes and
/// measures above 0), naming the value, the block or well and the deck item that made it.
void check_set_up_values();
/// After a step: stops the run when a block pressure, pore volume, component amount TNK, saturation,
/// tracer amount or concentration, well component or surface rate or cumulative total, a value of the
/// records every store holds, or a relative permeability, viscosity, capillary pressure, interfacial
/// tension or foam factor of the reports is not finite, naming the step, the block (or well), the store
/// record and the quantity.
void check_state_finite();
/// The scalars of the step control and the flash switch that a failed attempt of a step may change.
struct StepStartScalars {
  int HALVE, KIFLAG, KI, IVECFL;
  double TIME, DT;
};
/// Saves the state a step changes before and in its component update, for a redo of the step: the
/// block pressures, porosities, pore volumes, moles and overall mole fractions, the moles the floor and
/// the aqueous clip added, the well types and, with oil dissolution or gas solubility, the aqueous moles,
/// concentrations and compositions; each copy is shaped, at the first call, as the array it saves.
/// Returns the scalars.
StepStartScalars save_step_start();
/// Puts back the state and the scalars of save_step_start.
void restore_step_start(const StepStartScalars& v);
/// Halves the step after an indefinite Hessian of the previous step (HALVE = 1, MDT = 1).
void halve_step();
/// End tests at the start of a segment: 0 when the run goes on, else the END OF SIMULATION number.
int segment_end_test();
/// Continuation rule after a step: true for another step of the segment.
bool step_again(const MainLocalState& L);

// Reports and records at the end of a step.
/// Pore volumes injected in the step and since the start of the run.
void pore_volumes_injected();
/// Whether the row `next` of a print table with `count` rows is due at the end of this step: the
/// clock of the tables (days, or pore volumes injected when IPV = 1) has reached its time, within 1e-10;
/// a row the clock has passed without landing on it is due at once.
bool print_row_due(int next, int count, const Array<double, 1>& times);
/// TABLE, PROFILE and CONTOUR reports of the rows that are due, at most one row per table.
void print_time_reports();
/// The print-selection flags PRTFLG read by the table, profile and contour printers.
void build_print_flags();
/// The tracer material-balance table on TEST.TAB.
void write_tracer_balance();
/// Counts the step for the history frequency; true when a history record is due.
bool history_due(MainLocalState& L);
/// Counts the step for the store frequency; true when the store file is due (ISTORE = 1).
bool store_due(MainLocalState& L);
/// History record and store file at their frequencies.
void history_and_store(MainLocalState& L);
/// One line on each statistics file and on the console.
void write_step_statistics();

// CPU timers and the end-of-run reports.
/// Process CPU time in seconds, rounded to single precision as the timer brackets read it.
float cpu_time_sp();
/// Adds the CPU time since start to timer slot k.
void add_cpu_time(int k, float start);
/// Adds one interval, the CPU time since start, to both timer slots k1 and k2.
void add_cpu_time(int k1, int k2, float start);
/// The 51 statistics values on TEST.FLA, the CPU report on TEST.CPU, the console and TEST.TAB (with
/// the poroelastic times when POROEON = 1) and an empty record on TEST.TAB.
void write_cpu_report();
/// TEST.CPUTIME with the timer table, then the timer values on TEST.FLA.
void write_timer_table();

}  // namespace mrx
