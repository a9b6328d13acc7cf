#pragma once
// Relative permeability, capillary pressure and hysteresis.
// The routines of this folder that other folders call.

namespace mrx {

/// Relative permeabilities and capillary pressures, IPERM = 1.
void RELPERM_COREY();
/// Relative permeabilities and capillary pressures, IPERM = 2.
void RELPERM_STONE2_HYST();
/// Relative permeabilities and capillary pressures, IPERM = 3.
void RELPERM_FM_HYST();
/// Relative permeabilities and capillary pressures, IPERM = 4.
void RELPERM_BURDINE_HYST();
/// Relative permeabilities and capillary pressures, IPERM = 6.
void RELPERM_JERAULD();
/// Relative permeabilities and capillary pressures, IPERM = 7.
void RELPERM_QVKR3P();
/// Relative permeabilities and capillary pressures of grid types 20 and 30.
void RELPERM_UNSTR();
/// Two fixed exponential capillary-pressure curves (water below and gas above the oil), selected by no
/// model code: PCAP of every block from its saturations.
void PCAP_EXP_FIXED();
/// Land constants and the initial saturation-path state of the hysteresis models.
void HYSTINIT();

/// Saturation step of the probes of the relative-permeability model: far inside the turn that
/// reverses a hysteresis path (SATTOLHYST, 1e-3 by default), so that a probe stays on the block's
/// current curve, and far above rounding.
inline constexpr double RELPERM_PROBE_STEP = 1e-5;

/// How the slopes of the run's relative-permeability model are had: NONE by probing the model; the
/// closed forms of model 1 (COREY, every grid), of model 2 without hysteresis on the Cartesian and
/// corner-point grids (STONE2) and of model 2 of the element grids (MESH_STONE2). Capillary-number
/// dependence (ICAP = 1) and foam, which move the curves with the flow, leave the probes.
enum class SlopeForm { NONE, COREY, STONE2, MESH_STONE2 };
/// The form of the run.
SlopeForm relperm_slope_form();
/// Whether the form gives the slopes of the blocks of phase-state code `code` (the four-phase state
/// 1234 and, in STONE2, the four-phase states of the Fayers-Matthews oil are left to the probes).
bool closed_form_covers(SlopeForm form, int code);
/// BLOCKSTATE.kr_slope(i, p, q) of block i in closed form: dRELPRM(i,p)/dS as phase q gains what the
/// reference phase r gives up, for the present phases p and every present phase q other than r, at
/// the saturations, parameters and relative permeabilities the model's last call left. The other
/// entries of the block are left as they are (the caller clears them).
void closed_form_slopes(SlopeForm form, int i, int r);
/// The rates of change dkr[p - 1] of RELPRM(i,p) of block i in closed form as its saturations move along
/// u (phase p at the rate u[p - 1], the entries summing to 0; a unit vector, so that the secant at the
/// lower end of a root curve spans one probe step along it), for the phases 1..NP (0 for an absent
/// phase), at the values the model's last call left; false when the form does not cover the block's
/// phase state (nothing written).
bool closed_form_slope_along(SlopeForm form, int i, const double* u, double* dkr);

/// Interfacial tensions of the phase pairs (IFTPH), then with ICAP = 1 the capillary numbers (CAPNUM,
/// TRAPNUM) and with ICAP = 2 the trapping numbers (TRAPNUM), on the Cartesian grid types. Reads the
/// phase-state codes IPHIND of the current call.
void IFT_CAPNUM_CART();
/// The same on the corner-point grid (grid type 50).
void IFT_CAPNUM_CP();
/// Squared permeability-weighted potential-gradient magnitudes of the corner-point cells into TRAPNUM
/// (capillary numbers: each phase's own potential).
void CAPNUM_GRAD();
/// The same with each phase's partner phase and the buoyancy of the pair (trapping numbers).
void TRAPNUM_GRAD();
/// Water-oil interfacial tension from the surfactant and dissolved-oil content of the aqueous phase
/// (IFOSW = 1): slot 1 of IFTPH in every block, slot 2 in the blocks of phase-state code 12.
void IFT_SURFACTANT();
/// The rows of the relative-permeability monitor file of one model call (NPRPERM > 0).
void write_rpm_rows();

}  // namespace mrx
