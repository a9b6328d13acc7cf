#pragma once
// The main program and the step-size routine it owns.

namespace mrx {

/// The main program: start-up, the loop over recurrent-data segments, the time-step loop, the end of
/// the run.
void MAIN();

/// Proposes the next step size DTSUGG from the changes of the last step (automatic step control) and
/// writes one line of TEST.DET.
void AUTO_DT();

/// The largest step at which the last step's flows keep every block's fractional-flow-weighted
/// outflow within RUNCONTROL.stable_bound of its pore volume (1e30 days when nothing flows); uses
/// BLOCKSTATE.BWORK4.
double stable_step();

}  // namespace mrx
