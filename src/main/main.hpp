#pragma once
// The main program and the step-size routine it owns.
#include "core/array.hpp"

namespace mrx {

/// The main program: start-up, the loop over recurrent-data segments, the time-step loop, the end of
/// the run.
void MAIN();

/// Proposes the next step size DTSUGG from the changes of the last step (automatic step control) and
/// writes one line of TEST.DET.
void AUTO_DT();

/// flipped(i) = 1 where the hydrocarbon of block i changed its phase count over the last step by a jump
/// of the phase split: a hydrocarbon phase appeared or vanished (its saturation was 0 before the step,
/// or is 0 after it) while a hydrocarbon saturation of the block moved by more than the change limit
/// DSLIM and by more than its flow can have moved it, FLOW_SATURATION_REACH (2) times the volume the
/// block passed in the step (vol_out DT / PV); else 0. A near-critical block whose split flips between one
/// phase on the oil curve and two phases near both residuals moves a saturation by 0.1 or more at any step,
/// and a limit that scaled the step by that jump would halve it to DTMIN while the jump stays. What such a
/// block's flow does to its neighbours' saturations, pressures and volumes still limits the step. A
/// phase brought in by the flow (a front), or one that appears or vanishes by less than DSLIM, counts
/// as any other change. largest(i) receives the largest |DSAT| of the hydrocarbon phases of block i.
void phase_split_flips(Array<double, 1>& flipped, Array<double, 1>& largest);

/// The largest step at which the last step's flows keep every block's outflow, weighted by the speed
/// of its fastest wave (the spectral radius of the Jacobian of its fractional flows, or at a
/// composition front its fastest composition wave), within RUNCONTROL.stable_bound of its pore volume
/// (1e30 days when nothing flows); takes the slopes of the relative-permeability model (relperm_slopes) and
/// uses BLOCKSTATE.BWORK4.
double stable_step();

/// Relative permeabilities and capillary pressures of every block by the model code, on the Cartesian
/// and corner-point grids or on the element grids (types 20 and 30).
void relative_permeability_model(bool cartesian);

/// BLOCKSTATE.kr_slope from the run's relative-permeability model evaluated on every block a small
/// saturation step above and below its saturations, each present phase against the block's reference
/// phase BLOCKSTATE.probe_ref; every value of the model and its hysteresis path is left as it was.
void relperm_probe_slopes();

/// BLOCKSTATE.kr_slope and probe_ref of every block through which something flows out of its pore
/// volume: in closed form where the run's model gives it, from the probes (relperm_probe_slopes) where
/// it does not.
void relperm_slopes();

/// BLOCKSTATE.answer_blocks: the completion blocks of the producers (IWTYPE < 0) of the step, each once,
/// on the grid of the run; the rows of dsat_dp, dkr_dp and the probe widths of the blocks that leave
/// the list set to 0. Called before the volume derivatives of every attempt of a step, after the well
/// types of the segment are set.
void list_answer_blocks();

/// BLOCKSTATE.dkr_dp of the blocks of answer_blocks from their directions dsat_dp: the derivative
/// along it of the relative permeabilities the well terms read (RELPRM after the foam model, a foam
/// that raises the gas viscosity carried in at the viscosity VISCPH(i,3) of the step), in closed form
/// where the run's model gives it, from probes of the model along the direction elsewhere; 0 where
/// dsat_dp(i, .) is 0. Every value of the model, its hysteresis path, the foam state and the monitor
/// rows are left as they were.
void relperm_pressure_slopes();

/// The same from the probes of the model, whatever its form.
void relperm_pressure_probes();

/// The speed of the fastest composition wave of block i per unit of its throughput: over the
/// hydrocarbon components k, sum_p F_p c_pk / sum_p S_p c_pk, the share of the block's flow that
/// carries k against the share of its pore volume that holds it, with F_p the fractional flow of phase
/// p and c_pk = DENM XPH the moles of k in a volume of p (0 when nothing flows).
double composition_wave_speed(int i);

/// The spectral radius of the Jacobian of the fractional flows of block i over its independent
/// saturations, from BLOCKSTATE.kr_slope as relperm_slopes or relperm_probe_slopes left it.
double fractional_flow_slope(int i);

}  // namespace mrx
