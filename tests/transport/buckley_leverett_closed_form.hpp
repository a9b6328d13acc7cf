#pragma once
// Buckley-Leverett displacement of a one-component oil by water along a horizontal line: both phases
// incompressible and immiscible, Corey curves kr = S^2 of their own saturation, constant viscosities,
// water injected at a constant rate. The closed form: fractional flow f(S) = (S^2/muw) / (S^2/muw +
// (1-S)^2/muo); the shock saturation Sf of the Welge tangent from S = 0, f(Sf) = Sf f'(Sf); the front
// at q t f'(Sf) / (phi A) and behind it the saturation S(x) with f'(S) = x phi A / (q t). The phase step
// of the runs is a fake: the properties follow from the component moles (component 1 the oil, 2 water).
#include <vector>

#include "data/groups.hpp"

namespace mrx::test::bl {

constexpr double LENGTH = 1000.0;  // [ft]
constexpr double WIDTH = 10.0, HEIGHT = 10.0;
constexpr double PHI = 0.2;
constexpr double PERM = 100.0;          // [md]
constexpr double MUW = 1.0, MUO = 2.0;  // [cp]
constexpr double XIW = 3.0, XIO = 0.3;  // molar densities [lb-mole/ft3]
constexpr double Q = 100.0;             // injected water [ft3/day]
constexpr double WI = 50.0;             // producer well index [ft3 cp/(day psi)]
constexpr double PWF = 1000.0;          // producer flowing pressure [psia]
constexpr double DT = 0.25;             // [days]
constexpr double DAYS = 60.0;

inline double frac_flow(double S) {
  const double w = S * S / MUW, o = (1.0 - S) * (1.0 - S) / MUO;
  return w / (w + o);
}
inline double frac_flow_deriv(double S) {
  const double h = 1e-6;
  return (frac_flow(S + h) - frac_flow(S - h)) / (2.0 * h);
}
/// The root of g on [a, b] by bisection (g(a), g(b) of opposite signs).
template <class G>
inline double bisect(G g, double a, double b) {
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (a + b);
    if ((g(a) < 0.0) == (g(m) < 0.0))
      a = m;
    else
      b = m;
  }
  return 0.5 * (a + b);
}
/// Welge tangent: f(S)/S = f'(S), between the inflexion and 1.
inline double shock_saturation() {
  return bisect([](double S) { return frac_flow(S) / S - frac_flow_deriv(S); }, 0.2, 0.99);
}
/// The closed-form saturation at x after time t.
inline double exact_saturation(double x, double t, double Sf) {
  const double xf = Q * t * frac_flow_deriv(Sf) / (PHI * WIDTH * HEIGHT);
  if (x >= xf) return 0.0;
  const double target = x * PHI * WIDTH * HEIGHT / (Q * t);
  // f' falls from its peak to 0 between Sf and 1.
  return bisect([&](double S) { return frac_flow_deriv(S) - target; }, Sf, 1.0);
}

/// Block i full of oil, with the fixed molar volumes, densities, viscosities and oil composition.
inline void fill_with_oil(int i) {
  auto& B = BLOCKSTATE;
  B.TNK(i, 1) = XIO * B.PV(i);
  B.TNK(i, 2) = 0.0;
  B.VBAR(i, 1) = 1.0 / XIO;
  B.VBAR(i, 2) = 1.0 / XIW;
  B.DENM(i, 1) = XIW;
  B.DENM(i, 2) = XIO;
  B.VISCPH(i, 1) = MUW;
  B.VISCPH(i, 2) = MUO;
  B.XPH(i, 2, 1) = 1.0;
}

/// The phase step of the fake: saturations, relative permeabilities, phase moles and fluid volume
/// of every block from the component moles.
inline void properties() {
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= GRID.NB; ++i) {
    const double Sw = B.TNK(i, 2) / XIW / B.PV(i), So = B.TNK(i, 1) / XIO / B.PV(i);
    B.SAT(i, 1) = Sw;
    B.SAT(i, 2) = So;
    B.RELPRM(i, 1) = Sw * Sw;
    B.RELPRM(i, 2) = So * So;
    B.PMOLES(i, 1) = B.TNK(i, 2);
    B.PMOLES(i, 2) = B.TNK(i, 1);
    B.VT(i) = (Sw + So) * B.PV(i);
  }
}

/// The moles of oil (index 1) and water (2) in place.
inline std::vector<double> totals() {
  std::vector<double> t(3, 0.0);
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= GRID.NB; ++i) t[k] += BLOCKSTATE.TNK(i, k);
  return t;
}

}  // namespace mrx::test::bl
