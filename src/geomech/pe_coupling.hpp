#pragma once
// The per-step kernels of the geomechanics coupling: nodal loads, the residual of the current
// displacements, the prescribed-displacement rows, and the cell displacements, stresses and pore volumes
// handed back to the flow. All work on GEOMECH in place.

namespace mrx {

/// Adds the prescribed boundary tractions to PEFORCE as nodal forces.
void PE_TRACTION_LOAD();
/// Adds PECOUPLE times the pore pressure above PF of every cell to PEFORCE.
void PE_PRESSURE_LOAD();
/// EWEIGHT of every cell: solid weight plus the mass of the fluid moles in the block.
void PE_WEIGHT_MOLES();
/// Adds one eighth of EWEIGHT to the z force of each corner node of every cell with positive PV.
void PE_GRAVITY_LOAD();
/// Subtracts the initial-stress nodal forces FSTR0 from PEFORCE.
void PE_ADD_STRESS_LOAD();
/// PEFORCE := PEFORCE - K DISP + DIRLOAD.
void PE_RESIDUAL();
/// Zeroes PEFORCE at every prescribed-displacement degree of freedom.
void PE_ZERO_BC_LOAD();
/// DISP := DISP + DDISP.
void PE_UPDATE_DISP();
/// Cell-centre displacements DISPCELL from the corner displacements.
void PE_CELL_DISP();
/// Cell-centre stresses STRCELL.
void PE_CELL_STRESS();
/// Nodal stresses STRNODE.
void STRESS_3D();
/// Geomechanical pore volume PVGEO of every cell.
void PEPORE_VOL();
/// PV := PVGEO and PORP := PVGEO / VB for every cell with PVGEO > 0.
void PE_FLOW_PV();

}  // namespace mrx
