#pragma once
// CONSTANTS: physical and numerical constants, set once by READDIM and read-only afterwards.
// Several hold the single-precision rounding of their decimal value, widened to double; those exact
// values are the ones the routines use (their comments name the decimal value).
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct ConstantsGroup {
  // Size limits and constants.
  double EPS8 = 0;       ///< 1e-8: relative-permeability and hysteresis thresholds (READDIM)
  double P05B = 0;       ///< 0.05: saturation-point calculation (READDIM)
  double C5EM5 = 0;      ///< 5e-5: saturation-point calculation (READDIM)
  double TINY30 = 0;     ///< 1e-30: two-phase flash, EOS temperature terms (READDIM)
  double ZERO = 0;       ///< 0.0 (READDIM)
  double EPS3 = 0;       ///< 0.001: stability test (READDIM)
  double C0P01 = 0;      ///< 0.01: Rachford-Rice, split initialisation, phase split (READDIM)
  double P05 = 0;        ///< 0.05: stability test, split initialisation (READDIM)
  double P7F = 0;        ///< 0.7 in single precision: fugacity routines (READDIM)
  double ONE = 0;        ///< 1.0 (READDIM)
  double TWO = 0;        ///< 2.0: EOS and cubic-root routines (READDIM)
  double THREE = 0;      ///< 3.0: EOS and cubic-root routines (READDIM)
  double FOUR = 0;       ///< 4.0: EOS and cubic-root routines (READDIM)
  double P9 = 0;         ///< 0.9: stability test, phase split (READDIM)
  double P11 = 0;        ///< 0.11: stability test (READDIM)
  double HALF = 0;       ///< 0.5 (READDIM)
  double THIRD = 0;      ///< 1/3 in double precision: fugacity, Henry table (READDIM)
  double P2 = 0;         ///< 0.2: multiphase Rachford-Rice (READDIM)
  double SIXTHD = 0;     ///< 1/6 in double precision: fugacity, corresponding-states viscosity (READDIM)
  double NINTH = 0;      ///< 1/9: fugacity (READDIM)
  double QUART = 0;      ///< 0.25: cubic roots, line search (READDIM)
  double P99999 = 0;     ///< 0.99999: stability test (READDIM)
  double P95 = 0;        ///< 0.95: stability test (READDIM)
  double P99 = 0;        ///< 0.99: stability test, split initialisation (READDIM)
  double HUNDRED = 0;    ///< 100.0: iterative-solver convergence check (READDIM)
  double RGAS = 0;       ///< gas constant 10.732 in single precision, psia ft3/(lb-mole R) (READDIM)
  double TENTH = 0;      ///< 0.1: stability test, split initialisation (READDIM)
  double C00195F = 0;    ///< 0.00195 in single precision: line search (READDIM)
  double C199F = 0;      ///< 1.99 in single precision: multiphase Rachford-Rice (READDIM)
  double C500 = 0;       ///< 500.0: iteration-error report, echo routine (READDIM)
  double C537 = 0;       ///< 5.37 in single precision: Wilson K-value estimates (READDIM)
  double P999 = 0;       ///< 0.999: line search, stability test (READDIM)
  double SQRT2F = 0;     ///< sqrt 2 in single precision: EOS ln-fugacity derivatives (READDIM)
  double RSQRT8F = 0;    ///< 1/(2 sqrt 2) in single precision: EOS ln-fugacity derivatives (READDIM)
  double THOUSAND = 0;   ///< 1000.0: cubic-root routine (READDIM)
  double ZEROB = 0;      ///< 0.0, second copy: relative-permeability, transport, tracer routines (READDIM)
  double ONEB = 0;       ///< 1.0, second copy (READDIM)
  double TWOB = 0;       ///< 2.0, second copy (READDIM)
  double THREEB = 0;     ///< 3.0, second copy (READDIM)
  double THIRDB = 0;     ///< 1/3 in double precision: higher-order weights, cubic roots (READDIM)
  double C1BY27 = 0;     ///< 1/27: cubic-root routine (READDIM)
  double SIXTHS = 0;     ///< 1/6 in single precision: higher-order weights, viscosities (READDIM)
  double TWOPI3F = 0;    ///< 2 pi/3 in single precision: trigonometric cubic roots (READDIM)
  double FOURPI3F = 0;   ///< 4 pi/3 in single precision: trigonometric cubic roots (READDIM)
  double TWOTHIRDF = 0;  ///< 2/3 in single precision: viscosity correlations (READDIM)
  double ONEC = 0;       ///< 1.0, third copy: Rachford-Rice routines (READDIM)
  double HENCA = 0;      ///< 1.435563e23: water correlation of the Henry's-law table (READDIM)
  double HENCB = 0;      ///< -5.115: same correlation (READDIM)
  double HENCC = 0;      ///< 7.8756476: same correlation (READDIM)
  double HENCD = 0;      ///< -6869.5: same correlation (READDIM)
  double HENCE = 0;      ///< 0.0: same correlation, temperature shift (READDIM)
  double PCWATER = 0;    ///< critical pressure of water, 217.6 atm (READDIM)
  double TCWATER = 0;    ///< critical temperature of water, 647.3 K (READDIM)
  double MWWATER = 0;    ///< molar mass of water, 18.015 (READDIM)
  double RGAS2 = 0;      ///< second copy of the gas constant, 10.732 in single precision (READDIM)
  double EPS10 = 0;      ///< 1e-10: general "is zero" threshold (READDIM)
  double EPS3B = 0;      ///< 0.001: stability test (READDIM)
  double EPS8B = 0;      ///< 1e-8: stability minimisation, line search, flash (READDIM)
  double EPS10B = 0;     ///< 1e-10: polymer, flash, Rachford-Rice, Cholesky (READDIM)
  double EPS11 = 0;      ///< 1e-11: fugacity (READDIM)
  double EPS12 = 0;      ///< 1e-12: line search, stability, fugacity, EOS constants, tracking (READDIM)
  double NEPS10 = 0;     ///< -1e-10: phase Gibbs energy (READDIM)
  double NEPS12 = 0;     ///< -1e-12: line search, Rachford-Rice, phase split (READDIM)
  double SQRT2 = 0;      ///< sqrt 2 in double precision: Peng-Robinson fugacity terms (READDIM)
  double PPM = 0;        ///< 1e6: parts per million (READDIM)
  double LITPERFT3 = 0;  ///< litres per cubic foot, 28.316847 in single precision (READDIM)
  double CM3PERFT3 = 0;  ///< cubic centimetres per cubic foot, in single precision (READDIM)
  double FT3PERBBL = 0;  ///< cubic feet per barrel, 5.6146 in single precision (READDIM)
};

extern ConstantsGroup CONSTANTS;

}  // namespace mrx
