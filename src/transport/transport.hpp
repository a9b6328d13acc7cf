#pragma once
// Potentials, upstream weighting, fluxes, dispersion and the component update.
// The routines of this folder that other folders call.

#include "core/array.hpp"

namespace mrx {

/// Phase potential differences between Cartesian neighbours.
void POT_DIFF_CART();
/// Potential differences of grid type 50 with the cross terms.
void POT_DIFF_G50X();
/// Potential differences of grid type 50 after the solve.
void POT_DIFF_G50();
/// Upstream table IUPW of the Cartesian faces.
void UPSTREAM_CLEAR();
/// First-order upstream face values of the Cartesian faces.
void FACE_UPSTREAM_CART();
/// Upstream flags of grid type 50.
void UPSTREAM_G50();
/// After the solve, at every face and phase that was at rest when the upstream table was set (the
/// tie names the plus neighbour, whatever the step then brings): where the step's flow leaves block n,
/// block n becomes the face's upstream block and the face takes its phase composition (with the
/// aqueous options, the aqueous composition too), so that the moles of n leave n with n's own
/// density and composition, not the neighbour's; the face mobility, and with it the phase's flow
/// as the pressure equation solved it, stays. A phase that n does not hold moves nothing. The flow
/// is the phase flux (Cartesian grids) or the driving force (grid type 50, `corner_point`).
void upstream_of_faces_at_rest(bool corner_point);
/// Two-point upstream face compositions.
void FACE_COMP_2PT();
/// Two-point upstream face relative permeabilities.
void FACE_KR_2PT();
/// Higher-order face compositions.
void FACE_COMP_HO();
/// Higher-order face relative permeabilities.
void FACE_KR_HO();
/// Face values of the dissolved components, first order.
void FACE_AQ_INIT();
/// Face values of the dissolved components, two-point.
void FACE_AQ_2PT();
/// Face values of the dissolved components, higher order.
void FACE_AQ_HO();
/// Face mobilities.
void FACE_MOB_CART();
/// Flux coefficients of the Cartesian faces.
void FLUX_COEF_CART();
/// Phase fluxes of the Cartesian faces.
void PHASE_FLUX_CART();
/// Dispersive component fluxes of the Cartesian grids.
void DISPERSION_CART();
/// Velocity-dependent dispersion coefficients of the aqueous phase (phase 1) on the Cartesian faces.
void DISP_COEF();
/// Dispersion of the dissolved components.
void DISPERSION_AQ();
/// Dispersion step of grid type 20: the dispersivities, the element tensors, the element coefficients
/// and the dispersive rates DISPFLX.
void DISPERSION_G20();
/// Effective dispersivities DISPEL, DISPET of the elements of grid type 20, phases 2..NP.
void DISP_VEL_UG();
/// Dispersive rates DISPFLX of grid type 20 from the element coefficients DG1, DG2 of the same step.
void DISP_FLUX_G20();
/// True when bit 0 of flags(list[a], j) is set for one of the n blocks of the list.
bool ANY_FLAG(const Array<int, 2>& flags, int n, const int* list, int j);
/// Upstream weights of grid type 20.
void UPSTREAM_G20();
/// Element mobilities of grid type 20.
void UG20_ELEM_MOBILITY();
/// Phase Darcy velocities of grid type 20.
void DARCY_VEL_G20();
/// Upstream end vertex per element edge and phase of grid type 30 (IUPEL).
void UPSTREAM_G30();
/// Interface molar mobilities UPMOBEL of grid type 30 from IUPEL.
void UG30_ELEM_MOBILITY();
/// Component balance of the Cartesian grids after the solve.
void COMP_FLUX_CART();
/// Component balance of the dissolved components.
void COMP_FLUX_CART_AQ();
/// Fluxes of the dissolved oil components of the Cartesian grids.
void AQ_FLUX_CART();
/// Component balance of grid type 50.
void COMP_FLUX_G50();
/// Component balance of grid type 20.
void COMP_UPDATE_G20();
/// Grid type 20, after the solve, for interface i of element e and phase p with q the rate per unit
/// mobility into the sub-control volume of its first vertex: -1 unless the interface was at rest when
/// the upstream weights were set and the step's flow leaves the vertex they did not name (`leaving`,
/// a global vertex number); else the molar mobility the interface carries from `leaving`: the volume
/// mobility kr/mu of the named vertex (as the pressure equation took it) times the molar density of
/// `leaving`, 0 where either vertex lacks the phase.
double ug20_rest_mobility(int i, int p, int e, double q, int& leaving);
/// Component balance DTNK of grid type 30 after the solve.
void COMP_UPDATE_G30();
/// Aqueous-phase balance DTNKW of grid type 20 with oil dissolution.
void AQ_FLUX_UNSTR();
/// Component-mole update TNK := TNK + DT DTNK with its safeguards; may lower DT.
void ZCOMP();
/// The fluid volume leaving every block per day over the step just solved, BLOCKSTATE.vol_out: the
/// outgoing phase flows of its faces and the production of its completions.
void explicit_outflow();

}  // namespace mrx
