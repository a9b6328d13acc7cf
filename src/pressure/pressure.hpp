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
/// Neighbour table INBR of a Cartesian grid: columns 1 y-, 2 y+, 3 z-, 4 z+, 5 x-, 6 x+; 0 at a boundary.
void NEIGHBOURS_CART();
/// Bulk volumes, porosity and pore volumes at the initial pressure, PVINIT of a new run, the
/// transmissibilities TX, TY, TZ of the Cartesian grids and the band width IBW.
void TRANS_SETUP();
/// Transmissibilities of the corner-point grid (grid type 50).
void TRANS_CP();
/// Capillary-gravity part DPOTY, DPOTZ, DPOTX of the phase-potential difference toward each + neighbour.
void DPOT_CART();
/// Seven-diagonal pressure equation of the Cartesian grid in PCOEF and PRHS, with its well and
/// dispersion terms.
void PRES_EQ_CART();
/// The same pressure equation with gas dissolved in water: the aqueous phase always carries its
/// components.
void PRES_EQ_CART_SOL();

}  // namespace mrx
