// What the rate steps read of a completion block: the phase mobility sums, the aqueous phase's
// composition, and the well factor of the variable-width grids.
#include <cmath>

#include "data/aqueous.hpp"
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/flags.hpp"
#include "wells/rates_steps.hpp"

namespace mrx {

namespace {

bool present(int n, int p) {
  return is_set(BLOCKSTATE.IPHASE(n, p));
}

}  // namespace

// Sums over the present phases of block n: L of kr/viscosity, M of the same times molar density, H
// as M without the aqueous phase 1. Each addition passes through A::r4, so the phase order is part
// of the result.
template <class A>
Mobility mobility_sums(int n) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  Mobility m;
  for (int p = 1; p <= NP; ++p) {
    if (!present(n, p)) continue;
    const double lambda = B.RELPRM(n, p) / B.VISCPH(n, p);
    const double molar = B.RELPRM(n, p) * B.DENM(n, p) / B.VISCPH(n, p);
    m.L = A::r4(m.L + lambda);
    m.M = A::r4(m.M + molar);
    if (p >= 2) m.H = A::r4(m.H + molar);
  }
  return m;
}

// The factor f enters each term before A::r4 acts, so in 4 bytes passing a well index here can
// differ from multiplying the finished sum. Phase 1 is left out; callers add the dissolved part.
template <class A>
double component_mobility(int n, int k, double f) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  double sum = 0.0;
  for (int p = 2; p <= NP; ++p)
    if (present(n, p)) sum = A::r4(sum + f * B.RELPRM(n, p) * B.DENM(n, p) * B.XPH(n, p, k) / B.VISCPH(n, p));
  return sum;
}

// The template bodies live in this source file, so another arithmetic needs its own instantiations
// here.
template Mobility mobility_sums<ExactArithmetic>(int);
template Mobility mobility_sums<SingleArithmetic>(int);
template double component_mobility<ExactArithmetic>(int, int, double);
template double component_mobility<SingleArithmetic>(int, int, double);

double aqueous_mobility(int n) {
  const auto& B = BLOCKSTATE;
  return present(n, 1) ? B.RELPRM(n, 1) * B.DENM(n, 1) / B.VISCPH(n, 1) : 0.0;
}

double water_fraction(const RateRoutine& r, int n) {
  return r.dissolved ? AQUEOUS.XWAQ(n) : 1.0;
}

// Does not test that phase 1 is present; callers guard on, or multiply by, the aqueous rate.
double dissolved_fraction(const RateRoutine& r, int n, int k) {
  return r.dissolved ? BLOCKSTATE.XPH(n, 1, k) : 0.0;
}

// With ANG 1, DXB = DYB = 20 and RW 0.5 the logarithm is ln 21 = 3.04 and the factor 0.164. RW
// must not be 0, and DXB = 0 would give 0/0.
double variable_width_factor(int w, int n) {
  const double DXB = GRID.DXB(n);
  return WELLS.ANG(w) * DXB / (GRID.DYB(n) * 2.0 * std::log(0.5 * DXB / WELLS.RW(w) + 1.0));
}

}  // namespace mrx
