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
/// The foam generation and coalescence tests of the table model: IFOAMPRV, IFOAMTRK, IFOAMX.
void FOAM_EXIST();
/// The foam texture of the population-balance model: a root of nf^3 + a nf + b = 0, 0 when both
/// coefficients vanish; with b < 0 the positive root.
double foam_cubic_root(double a, double b);

}  // namespace mrx
