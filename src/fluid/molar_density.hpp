#pragma once
// The molar density law of the hydrocarbon phase slots, as DENS forms it: one definition for DENS and
// for the check of a stored state against the deck's temperature.
#include "data/groups.hpp"

namespace mrx {

/// Phase molar fraction PHMFR above which DENS gives a hydrocarbon phase the molar density of the
/// equation of state.
constexpr double EOS_DENSITY_MIN_PHMFR = 1e-10;

/// Whether DENS takes the molar density of hydrocarbon slot P from the deck's constant, DENO of slot 2
/// or DENG of slot 3 where it is above 0, rather than from the equation of state.
inline bool deck_molar_density(int P) {
  return (P == 2 && ROCKFLUID.DENO > 0.0) || (P == 3 && ROCKFLUID.DENG > 0.0);
}

/// Whether the equation of state gives the molar density of a hydrocarbon phase of slot P and phase
/// molar fraction PHMFR.
inline bool eos_molar_density_taken(int P, double PHMFR) {
  return PHMFR > EOS_DENSITY_MIN_PHMFR && !deck_molar_density(P);
}

/// DENM = PRES / (ZFACT R T) = PRES RTINV / ZFACT: the molar density [lb-mole/ft3] of a phase of
/// compressibility factor ZFACT at pressure PRES [psia], RTINV = 1 / (R T).
inline double eos_molar_density(double PRES, double RTINV, double ZFACT) {
  return PRES * RTINV / ZFACT;
}

/// Whether the aquifer option adds a molar density of its own to the equation of state's: with IVSP 0
/// and IAQUIF 1 the volume-shift column VSHIFT holds an additive molar density per component.
inline bool additive_molar_density() {
  return EOSOPTS.IVSP == 0 && AQUEOUS.IAQUIF == 1;
}

/// SUM(I, P) += sum over K of VSHIFT(K) XPH(I, P, K) for every block I: the aquifer option's additive
/// molar density of slot P, blocks innermost.
inline void add_additive_molar_density(int P, Array<double, 2>& SUM) {
  const auto& VSHIFT = COMPONENTS.VSHIFT;
  const auto& XPH = BLOCKSTATE.XPH;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  for (int K = 1; K <= NC; ++K)
    for (int I = 1; I <= NB; ++I) SUM(I, P) += VSHIFT(K) * XPH(I, P, K);
}

}  // namespace mrx
