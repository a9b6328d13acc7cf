#pragma once
// Allocation of the shared data: every shared array is created once at start-up, sized by the limits
// of SIZES, zero-filled, and given the start values of the system.

namespace mrx {

/// The arrays of the main data groups, their start values, NTIMER and the timer names.
void ALLOC_ARRAYS();
/// The flash, stability and derivative work arrays, the per-block scratch vectors and the process,
/// well-stream, print and solver arrays, all zero (the work scalars start at zero where their groups
/// declare them).
void ALLOC_WORK_ARRAYS();
/// The workspace WKSP of the iterative pressure solve, sized by the method IPRESS and (ORTHOMIN) NS1 of
/// the reservoir section: called once at start-up after the deck is read.
void alloc_iter_workspace();
/// The element table ELDFLX of the grid-type-20 dispersive rates, sized by NC, NP and NOE, when the
/// grid type is 20 and MDISP > 0: called once at start-up after the deck is read.
void alloc_disp_flux_g20();
/// The completion-pressure history HPWCL, one slot per completion the wells of the reservoir section
/// have, times NHSM: called once at start-up after the deck is read.
void alloc_completion_history();
/// The node lattice and cell geometry of the corner-point grid (provisional lattice from the limits).
void ALLOC_NODE_GRID();

// The stretches of ALLOC_ARRAYS, one per family of data groups, in the order ALLOC_ARRAYS calls them.
/// Components and EOS data, grid geometry, block state, pressure system, dispersivities, compositions,
/// flow terms, volume derivatives, run records and the timer table.
void alloc_state_groups();
/// Face factors and block coordinates, phase lists and tracking history, tracers, foam, polymer and
/// aqueous data.
void alloc_process_groups();
/// Relative-permeability data and hysteresis state, wells and completions, balances, water properties,
/// print-time and history tables.
void alloc_rockfluid_well_output_groups();

}  // namespace mrx
