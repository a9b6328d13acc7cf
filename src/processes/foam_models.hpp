#pragma once
// The routines shared by the three foam models.

namespace mrx {

/// Per-block Darcy and interstitial velocities and the foam quality of the step from the phase fluxes
/// PVEL1-PVEL3: DVELX-DVELZ, PWORK1 (block-centred speed of each phase), QUA, FOAMV3, FOAMV31, UGFOAM.
void FOAM_VELOCITIES();

/// The entries lo <= hi of an increasing table of n values that bracket x: 1, 1 when x <= table(1);
/// else i - 1, i for the first i with x <= table(i); n, n when x lies beyond the last entry.
void TABLE_BRACKET(const double* table, int n, double x, int& lo, int& hi);
/// Piecewise-linear interpolation of ytable over the increasing xtable, held at the end values outside.
void TABLE_INTERP(const double* xtable, const double* ytable, int n, double x, double& y);
/// The resistance factor of the foam table at a quality [%], concentration [mass fraction] and total
/// interstitial velocity [ft/day], interpolated in velocity, concentration and quality in that order.
void FOAM_TABLE_LOOKUP(double quality, double concentration, double velocity, double& factor);
/// When a foam model runs: after the phase properties of a step, or once at start-up on the initial
/// state, before any flow (the velocities of no flow; the table model's generation test takes the gas
/// present at the start as arriving, its saturation risen from none).
enum class FoamPass { Step, StartUp };

/// The foam generation and coalescence tests of the table model: IFOAMPRV, IFOAMTRK, IFOAMX.
void FOAM_EXIST();
/// FOAM_EXIST in a pass: a step's generation test asks for the gas saturation risen over the step
/// (DSAT(i,3) > 0), the start-up's for gas present (SAT(i,3) > 0).
void foam_exist(FoamPass pass);
/// FOAM_TABLE_MODEL in a pass.
void foam_table_model(FoamPass pass);
/// The foam texture of the population-balance model: a root of nf^3 + a nf + b = 0, 0 when both
/// coefficients vanish; with b < 0 the positive root.
double foam_cubic_root(double a, double b);

/// Mobility-reduction model: the thinned factor RFMAX (Ug/VELGR)^(SHRTN - 1) of the gas Darcy velocity Ug
/// [ft/day], RFMAX at 1e-6 or less.
double mrf_thinned_factor(double Ug);
/// Mobility-reduction model: where a block of surfactant concentration Cs and saturations Sw, So, Sg lies.
enum class MrfState {
  NO_CANDIDATE,  ///< too little surfactant or gas, or too much oil: no foam
  DRIED,         ///< water below SWSTAR - EPXLO: no foam
  TRANSITION,    ///< water within SWSTAR -+ EPXLO: the factor fades to 1 at the lower edge
  FOAM,          ///< water above SWSTAR + EPXLO: the thinned factor
};
MrfState mrf_state(double Cs, double Sw, double So, double Sg);
/// Mobility-reduction model: the factor that divides the gas relative permeability of a block in the
/// state, with thinned factor Rt and water saturation Sw: 1 + (Rt - 1)(Sw - SWSTAR + EPXLO)/(2 EPXLO) in
/// the transition, Rt in foam, else 1.
double mrf_factor(MrfState state, double Rt, double Sw);

/// Table model: the gas mobility of a foam block.
struct TableFoamMobility {
  double lf;  ///< (lg + lw)/factor - lw, which divides the water-plus-gas mobility by the factor [1/cp]
  double m;   ///< the mobility applied [1/cp]
  double mu;  ///< the gas viscosity that gives it [cp]
};
/// With a gas relative permeability krg > 0 and a factor: m = RMOBMI where RMOBMI > lf, else lf where
/// lf < lg = krg/mu, and the viscosity krg/m; otherwise (lf not below lg, a factor 0) m = lg at the viscosity
/// mu. Without gas relative permeability m = 0 at the viscosity mu. lw is the water mobility [1/cp].
TableFoamMobility table_foam_mobility(double krg, double mu, double lw, double factor);

/// Population-balance model: the gas viscosity mu + ALPHF nf/vg^(1/3) of foam of texture nf at the gas
/// velocity vg in the gas-filled pore space [cp].
double popbal_gas_viscosity(double mu, double nf, double vg);
/// Population-balance model: the trapped-gas factor (1 - XTRPF)^RPEXP(i,3,1) of the gas relative
/// permeability of block i, 1 unless 0 < XTRPF < 1.
double popbal_trapped_gas_factor(int i);

}  // namespace mrx
