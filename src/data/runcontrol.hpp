#pragma once
// RUNCONTROL: run and time-step control: clock, step size, limits, switches and the run title.
#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/sp.hpp"

namespace mrx {

/// Tolerance of the segment-end test at the start of a segment, 1e-12 in single precision: a segment
/// whose end TM lies within it of the clock ends the run before its first step.
inline const double SEGMENT_END_TOLERANCE = sp(1e-12);

/// Tolerance of the rule that ends the steps of a segment [days, or pore volumes when IPV = 1].
inline constexpr double SEGMENT_STEP_TOLERANCE = 1e-10;

/// The segment that ends at TM takes no further step once the clock stands at `clock`:
/// TM <= clock + 1e-10. A restart passes over the segments whose steps its store had ended by this
/// rule, so that it goes on with the segment the stored run would have stepped in next.
inline bool segment_time_reached(double clock, double TM) {
  return !(TM > clock + SEGMENT_STEP_TOLERANCE);
}

struct RunControlGroup {
  // Run records (title, print flags).
  FixedString<70> TITLE;  ///< run title printed in the report headings, blank until READHC reads it
  Array<int, 1> PRTFLG;   ///< print-selection flags of the table, profile and contour reports, (7), MAIN

  // Run-control state.
  FixedString<14> BANNER;  ///< version tag printed after the edition label in every banner, set by MAIN
  int IUPSTW = 0;          ///< upstream weighting: 1 one point, 2 two point, > 2 higher order (4 TVD), deck
  int ISTART = 0;          ///< start option: 1 new run, 2 restart from TEST.RES (reservoir reader)
  int ISTORE = 0;          ///< 1: write the store file TEST.STO (reservoir reader)
  int NSTSKIP = 0;         ///< store frequency within a segment [steps], at least 1 when ISTORE = 1 (READOUT)
  int ISINGL = 0;          ///< single-phase option of the flash drivers (READHC)
  int ITC = 0;             ///< input option of the reservoir reader, no role in run control
  double TIME = 0.0;       ///< simulated time [days], in a step its end (MAIN, READIC, READ_RESTART)
  double DT = 0.0;         ///< step size [days] (READTQ per segment, MAIN each step, ZCOMP may lower it)
  double TM = 0.0;         ///< end of the current segment [days, or pore volumes when IPV = 1] (READTQ)
  double PVINJ = 0.0;      ///< pore volumes injected since the start of the run (MAIN, READ_RESTART)
  double DTPV = 0.0;       ///< pore volumes injected in the last step (MAIN)
  double DTSUGG = 0.0;     ///< step size proposed by AUTO_DT [days]
  double DTMAX = 0.0;      ///< largest automatic step [days] (READTQ)
  double DTMIN = 0.0;      ///< smallest automatic step [days] (READTQ)
  int MDT = 0;             ///< 1: automatic step control; otherwise the segment's DT stays (reservoir reader)
  double DSLIM = 0.0;      ///< target largest saturation change per step (READTQ)
  double DPLIM = 0.0;      ///< target largest relative pressure change per step (READTQ)
  double DVLIM = 0.0;      ///< target largest relative volume-balance error (READTQ)
  double DMFACT = 0.0;     ///< share of the time to exhaust a component or tracer one step may take (READTQ)
  double HCLIM = 0.0;      ///< injection of component IHCLIM ending the segment, IESOCF 1 [lb-moles] (READTQ)
  double H2OLIM = 0.0;     ///< water injection ending the segment, IESOCF 2 [STB] (READTQ)
  int IESOCF = 0;          ///< segment-end criterion: 0 time TM, 1 HCLIM, 2 H2OLIM (READTQ, each segment)
  int IHCLIM = 0;          ///< component counted by HCLIM, 1..NC (READTQ)
  int ISEG = 0;            ///< segments read, skipped ones included (MAIN sets 0, READTQ adds 1)
  int NSEGSTEP = 0;        ///< steps taken in the current segment (MAIN, READ_RESTART)
  int NSTEP = 0;           ///< completed time steps of the run (MAIN)
  int WELLSHUT = 0;        ///< 1: a rate stage found every producer shut under active limits (rate routines)
  int HALVE = 0;           ///< 1: halve the next step when MDT = 1 (raised by DERCVT, cleared by MAIN)
  int KIFLAG = 0;          ///< flash switching: 2 at start, 1 scalar for a step, 0 done (MAIN, DERCVT)

  // Where the steps of this run began, from which the end-of-run report counts them: a restart carries
  // NSTEP and TIME on from its store.
  int run_first_step = 0;       ///< NSTEP before the first step of this run (MAIN)
  double run_start_time = 0.0;  ///< TIME before the first step of this run [days] (MAIN)

  // Stability of the explicit composition step, and the redo of a step whose pressure solve does not
  // converge, whose pressures come out non-finite or whose component update fails.
  double stable_bound =
      1.0;  ///< largest fractional-flow-weighted share of a pore volume a block may pass in one step [-]
  double dt_stable = 0.0;  ///< step at which the last step's flows reach stable_bound, 1e30 when nothing
                           ///< flows [days], (AUTO_DT, MAIN)
  int stable_limited_steps = 0;  ///< steps whose size the stability limit set below the other limits (MAIN)
  double dt_tracer = 0.0;  ///< the tracers' exhaustion limit DTMOLT of the last proposal [days] (AUTO_DT)
  int tracer_limited_steps = 0;     ///< steps whose size the tracers' exhaustion limit set below the other
                                    ///< limits (MAIN)
  int halved_steps = 0;             ///< failed steps taken again at half their size (MAIN)
  int tracer_substepped_steps = 0;  ///< steps whose tracer transport the throughput split into substeps
                                    ///< (TRACER_STEP)
  bool step_redo_armed = false;     ///< a failure of the solve or of the component update will be redone: its
                                 ///< checks throw StepFailed without a report (MAIN, PRES_SOLVE_CART, ZCOMP)
  // The state at the start of the step, each copy shaped as the array it saves once the grid is read
  // (control volumes or elements on the mesh grids); the aqueous copies only with oil dissolution or
  // gas solubility.
  Array<double, 1> start_pres;    ///< PRES at the start of the step [psia], MAIN
  Array<double, 1> start_porp;    ///< PORP at the start of the step [-], MAIN
  Array<double, 1> start_pv;      ///< PV at the start of the step [ft3], MAIN
  Array<double, 2> start_tnk;     ///< TNK at the start of the step [lb-mole], MAIN
  Array<double, 2> start_omfr;    ///< OMFR at the start of the step [-], MAIN
  Array<double, 1> start_floor;   ///< BALANCE.floor_moles at the start of the step [lb-mole], MAIN
  Array<double, 1> start_clip;    ///< BALANCE.clip_moles at the start of the step [lb-mole], MAIN
  Array<int, 1> start_iwtype;     ///< IWTYPE at the start of the step, MAIN
  Array<double, 3> start_xwell;   ///< WELLS.XWELL at the start of the step [-], MAIN
  Array<double, 2> start_phmfrw;  ///< WELLS.PHMFRW at the start of the step [-], MAIN
  Array<double, 2> start_zfactw;  ///< WELLS.ZFACTW at the start of the step [-], MAIN
  Array<double, 2> start_tnkw;    ///< AQUEOUS.TNKW at the start of the step [lb-mole], MAIN
  Array<double, 2> start_aqconc;  ///< AQUEOUS.AQCONC at the start of the step, MAIN
  Array<double, 2> start_xaqold;  ///< AQUEOUS.XAQOLD at the start of the step [-], MAIN
  Array<double, 1> start_xwaq;    ///< AQUEOUS.XWAQ at the start of the step [-], MAIN
  Array<double, 1> start_aqdiss;  ///< AQUEOUS.AQDISS at the start of the step [lb-mole], MAIN
  Array<double, 1> start_aqwmol;  ///< AQUEOUS.AQWMOL at the start of the step [lb-mole], MAIN
  Array<double, 3>
      start_xph;  ///< XPH at the start of the step (its aqueous compositions change in ZCOMP) [-], MAIN
};

/// The floor of an automatic step: DTMIN, or DTMAX where a segment gives a DTMIN above its DTMAX, so that
/// DTMAX stays the bound every automatic step keeps (the steps of such a segment are then DTMAX).
inline double smallest_step(const RunControlGroup& RC) {
  return RC.DTMIN <= RC.DTMAX ? RC.DTMIN : RC.DTMAX;
}

extern RunControlGroup RUNCONTROL;

}  // namespace mrx
