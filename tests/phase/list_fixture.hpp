#pragma once
// The list kernels of the phase step on the example deck's fluid: every group allocated for a few
// blocks by the limits, the constants of the dimension reader that the kernels read, and the fluid
// of the independent Peng-Robinson reference in the component tables.
#include <algorithm>
#include <cmath>
#include <vector>

#include "phase/example_fluid.hpp"
#include "phase/list_constants.hpp"
#include "phase/pr_reference.hpp"
#include "pressure/deriv_fixture.hpp"

namespace mrx::test {

/// The example fluid at 160 F.
inline PrFluidK list_fluid() {
  return example_fluid(620.0);
}

/// Limits of nbm blocks, four phase slots and the fluid's components; the fluid loaded with np phase
/// slots in use, NB = nbm, and the vectorised-flash options of the example deck.
inline void load_list_fluid(const PrFluidK& f, int nbm, int np) {
  allocate_limits(nbm, 4, f.n());
  set_fluid(f, np);
  set_list_kernel_constants();
  GRID.NB = nbm;
  EOSOPTS.TOLVFL = 1e-8;
  EOSOPTS.MAXVFL = 30;
}

/// Block n at pressure P holding in slot p the phase of composition x and amount beta, with the
/// reference's Z factor.
inline void put_slot(const PrFluidK& f, int n, int p, double P, const Vec& x, double beta) {
  auto& B = BLOCKSTATE;
  B.PRES(n) = P;
  B.PHMFR(n, p) = beta;
  double z = 0.0;
  f.ln_phi(x, P, &z);
  B.ZFACT(n, p) = z;
  for (int i = 1; i <= f.n(); ++i) B.XPH(n, p, i) = x[i - 1];
}

/// Block n with overall composition z.
inline void put_feed(int n, const Vec& z) {
  for (int i = 1; i <= int(z.size()); ++i) BLOCKSTATE.OMFR(n, i) = z[i - 1];
}

/// max_i |ln(x_i phi_i) - ln(y_i phi_i)| by the reference: zero at equilibrium.
inline double fugacity_gap(const PrFluidK& f, const Vec& x, const Vec& y, double P) {
  const Vec lx = f.ln_phi(x, P), ly = f.ln_phi(y, P);
  double gap = 0.0;
  for (int i = 0; i < f.n(); ++i)
    gap = std::max(gap, std::abs(std::log(x[i]) + lx[i] - std::log(y[i]) - ly[i]));
  return gap;
}

/// Composition of slot p of block n.
inline Vec slot_x(int n, int p) {
  Vec x(COMPONENTS.NC);
  for (int i = 1; i <= COMPONENTS.NC; ++i) x[i - 1] = BLOCKSTATE.XPH(n, p, i);
  return x;
}

}  // namespace mrx::test
