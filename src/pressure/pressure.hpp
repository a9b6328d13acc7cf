#pragma once
// Volume derivatives, Cartesian connectivity, transmissibilities and the pressure equation.
// The routines of this folder that other folders call.

namespace mrx {

/// Block lists by phase state and the packed slot order.
void PHASE_LISTS();
/// Equation-of-state derivative quantities over the block lists.
void EOS_Z_DERIV();
/// Fugacity derivative quantities over the block lists.
void EOS_LNPHI_DERIV();
/// Derivatives of the fluid volume with respect to pressure and moles; raises HALVE on an indefinite Hessian.
void DERCVT();
/// Neighbour table INBR of a Cartesian grid.
void NEIGHBOURS_CART();
/// Bulk and pore volumes and transmissibilities.
void TRANS_SETUP();
/// Potential differences with the gravity head between Cartesian neighbours.
void DPOT_CART();
/// Seven-diagonal pressure equation of the Cartesian grid.
void PRES_EQ_CART();
/// Pressure equation with gas solubility.
void PRES_EQ_CART_SOL();

}  // namespace mrx
