#pragma once
// The per-step kernels of the geomechanics coupling: nodal loads, the residual of the current
// displacements, the prescribed-displacement rows, and the cell displacements, stresses and pore volumes
// handed back to the flow. All work on GEOMECH in place.

namespace mrx {

/// Adds the prescribed boundary tractions to PEFORCE as nodal forces.
void PE_TRACTION_LOAD();
/// Adds PECOUPLE times the pore pressure above PF of every cell to PEFORCE.
void PE_PRESSURE_LOAD();
/// Adds to EWEIGHT of every cell its fluid mass from saturations, pore volume and phase mass densities
/// (cells with PV > 0), and its grain weight SOLIDWT.
void PE_WEIGHT_SAT();
/// EWEIGHT of every cell: solid weight plus the mass of the fluid moles in the block.
void PE_WEIGHT_MOLES();
/// Adds one eighth of EWEIGHT to the z force of each corner node of every cell with positive PV.
void PE_GRAVITY_LOAD();
/// FSTR0 from the initial normal stresses of every cell: a quarter of each stress times the cell face
/// area at each corner, outward positive.
void PE_INIT_STRESS_LOAD();
/// Subtracts the initial-stress nodal forces FSTR0 from PEFORCE.
void PE_ADD_STRESS_LOAD();
/// Prescribed displacements of the box faces: on a new run writes them into DISP and moves their load
/// into DIRLOAD = -K u_p (a constrained degree of freedom without stiffness stops the run); on every run
/// zeroes the rows and columns of the constrained degrees of freedom but their diagonal, and their PEFORCE.
void PE_BC_MATRIX();
/// PEFORCE := PEFORCE - K DISP + DIRLOAD.
void PE_RESIDUAL();
/// Zeroes PEFORCE at every prescribed-displacement degree of freedom.
void PE_ZERO_BC_LOAD();
/// DISP := DISP + DDISP.
void PE_UPDATE_DISP();
/// Cell-centre displacements DISPCELL from the corner displacements.
void PE_CELL_DISP();
/// The same cell-centre means, of the initial displacement DISP0, into DISPCELL (no step of the run
/// calls it).
void PE_CELL_DISP0();
/// NELNODE: the number of cells that have each node as a corner (added to the allocated zeros).
void PE_NODE_ELEM_COUNT();
/// Cell-centre stresses STRCELL.
void PE_CELL_STRESS();
/// Nodal stresses STRNODE.
void STRESS_3D();
/// PEVOL0 of every cell: minus the Biot-weighted volume change of the initial displacement DISP0, ft3.
void PE_INIT_VOLSTRAIN();
/// Geomechanical pore volume PVGEO of every cell with POR > 0, floored at POR 0.001 VB with a warning
/// on unit 507.
void PEPORE_VOL();
/// PV := PVGEO and PORP := PVGEO / VB for every cell with PVGEO > 0; VB <= 0 there stops the run.
void PE_FLOW_PV();
/// DENM and DENMAS of every phase of every cell with PVGEO > 0 multiplied by PV / PVGEO, so the phase
/// amounts stay the same when the pore volume becomes PVGEO (no step of the run calls it).
void PE_FLUID_MASS();

}  // namespace mrx
