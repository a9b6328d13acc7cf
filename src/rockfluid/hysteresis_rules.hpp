#pragma once
// The hysteresis scanning rules of the relative-permeability models, one block and one phase at a
// time, on the saturation-path state of RELPERM (turning saturations, trapped gas, direction flags,
// reversal labels). The rules know nothing of the primary curves: a model hands them its curve values
// (or its drainage curve) and normalizes what they return.
//  - Carlson (any phase): the saturation at which the primary curve is read, the free saturation that
//    Land trapping leaves after a fall from the turning saturation.
//  - Larsen-Skauge water: the aqueous relative permeability between the two- and three-phase water
//    curves, weighted by the gas saturation at the turning points of the water path.
//  - Larsen-Skauge gas: primary drainage, Land-trapped imbibition and reduced secondary drainage of
//    the gas, in every model that takes it.
// Each rule keeps its own path memory, so that both can run in one block: the water rule the
// saturations of its previous call (water in SATTURN(i,1), gas in SGTURN), the gas rule its turning
// gas saturation (SATTURN(i,3)) and the water saturation at its lowest gas (SWTURN). The columns of
// SATTURN that a Larsen-Skauge phase takes are those the Carlson rule would take for it.
// A division over an empty range takes its limit: full weight, full or no new trapping.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/power.hpp"
#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"

namespace mrx {

/// Label of a gas reversal from increasing to decreasing saturation.
constexpr const char* LABEL_I_TO_D = "  XXI-TO-XXD!";
/// Label of a gas reversal from decreasing to increasing saturation.
constexpr const char* LABEL_D_TO_I = "  XXD-TO-XXI!";
/// The console line of a Larsen-Skauge gas evaluation of block 1 without mobile room.
constexpr const char* NO_GAS_ROOM_LINE = "********************************";

/// Where the Carlson rule puts a phase on its primary curve.
struct CarlsonPoint {
  bool mobile;  ///< false: nothing flows above the trapped saturation (normalized saturation 0)
  double s;     ///< saturation at which the primary curve is read, when mobile
};

/// Trapped saturation above the critical one after a fall from Smax (above the critical one):
/// Smax / (1 + C Smax^(1 + B/C)), Land's relation for B = 0. A Land constant of 0 or less traps all
/// of Smax, and so does a turning saturation at or below the critical one.
inline double carlson_trapped(double Smax, double C, double B) {
  if (C <= 0.0 || Smax <= 0.0) return Smax;
  return Smax / (1.0 + C * pow_law(Smax, 1.0 + B / C));
}

/// Free saturation of a Land scanning curve: Sc + (X + sqrt((4/C + X) X)) / 2, X > 0 the excess over
/// the trapped saturation; an infinite C (no new trapping) gives Sc + X.
inline double land_free(double Sc, double X, double C) {
  return Sc + 0.5 * (X + std::sqrt((4.0 / C + X) * X));
}

/// Land constant of a gas imbibition scanning curve from the trapped saturations after (trap) and
/// before (trap0) the reversal at Smax: 1/(trap - trap0) - 1/(Smax - trap0). A reversal that traps no
/// new gas has the limit of an infinite constant, every saturation above the gas trapped before free;
/// it is held as the largest finite value (land_free then gives Sc + X to rounding), so that the path
/// state stays finite, as its check, the store and a restart need.
inline double scan_land_constant(double trap, double trap0, double Smax) {
  if (trap <= trap0 || Smax <= trap0) return std::numeric_limits<double>::max();
  return 1.0 / (trap - trap0) - 1.0 / (Smax - trap0);
}

/// The weight num/den of a blend; over an empty range (den = 0) the weight is full.
inline double blend_weight(double num, double den) {
  return den != 0.0 ? num / den : 1.0;
}

/// Carlson rule for phase p of block i at saturation S. A fall of more than SATTOLHYST below the
/// turning saturation SATTURN(i,p) puts the phase on a scanning curve: the primary curve is read at
/// the free saturation (limited to S when `limit_to_s`), or nothing is mobile. Otherwise SATTURN
/// follows S and the primary curve is read at S.
inline CarlsonPoint carlson_rule(int i, int p, double S, bool limit_to_s) {
  auto& R = RELPERM;
  const double turn = R.SATTURN(i, p);
  if (S + R.SATTOLHYST < turn) {
    const double Sc = R.SC(p), C = R.CLAND(i, p);
    const double X = (S - Sc) - carlson_trapped(turn - Sc, C, R.HYSTB(p));
    if (!(X > 0.0)) return {false, 0.0};
    const double Sf = land_free(Sc, X, C);
    return {true, limit_to_s ? std::min(Sf, S) : Sf};
  }
  R.SATTURN(i, p) = S;
  return {true, S};
}

/// Larsen-Skauge water rule for block i at the saturations Sw, Sg: the aqueous relative permeability
/// from the two-phase value k2 and the three-phase value k3 of the water curve at the block's
/// normalized water saturation. The water curve of the current path blends them by the gas saturation
/// at the last rise of the water (mix(G) = (1 - G/Gm) k2 + (G/Gm) k3, Gm = 1 - S1C - S2C); off that
/// path, it moves towards k3 (gas above the last fall's) or k2 (below). The water path turns by more
/// than SATTOLHYST: a rise of at least the tolerance while falling, a fall of more than it while
/// rising. The saturations of the call are kept for the next one (water in SATTURN(i,1), gas in
/// SGTURN).
inline double ls_water_rule(int i, double Sw, double Sg, double k2, double k3) {
  auto& R = RELPERM;
  const double tol = R.SATTOLHYST;
  const double Gm = 1.0 - R.SC(1) - R.SC(2);
  R.SGMAXLS = Gm;
  const auto mix = [&](double G) {
    const double w = blend_weight(G, Gm);
    return (1.0 - w) * k2 + w * k3;
  };
  // Off the rising curve, from the gas at the last turn to falling.
  const auto scan = [&](double A) {
    const double down = R.SGTURNW0(i);
    if (Sg >= down) {
      const double w = blend_weight(Sg - down, Gm - down);
      return (1.0 - w) * A + w * k3;
    }
    const double w = blend_weight(down - Sg, down);
    return (1.0 - w) * A + w * k2;
  };
  const bool rising = is_set(R.IHYSTDIR(i, 1));
  const double Wp = R.SATTURN(i, 1);
  double kr;
  if (Sw >= Wp) {
    if (rising) {
      kr = mix(R.SGTURNW(i));
    } else if (Sw - tol >= Wp) {
      // The water turns to rising: the new path blends at the gas saturation of the previous call.
      R.SGTURNW(i) = R.SGTURN(i);
      R.IHYSTDIR(i, 1) = FLAG_TRUE;
      kr = mix(R.SGTURNW(i));
    } else {
      kr = scan(mix(R.SGTURNW(i)));
    }
  } else if (!rising) {
    kr = scan(mix(R.SGTURNW(i)));
  } else if (Sw + tol < Wp) {
    // The water turns to falling at the gas of the previous call, where the scanning curve leaves the
    // rising one: no jump at the turn, and the same state evaluated again (the first evaluation of a
    // restart) gives the same value.
    R.IHYSTDIR(i, 1) = FLAG_FALSE;
    R.SGTURNW0(i) = R.SGTURN(i);
    kr = scan(mix(R.SGTURNW(i)));
  } else {
    // A fall within the tolerance keeps the water on its rising curve.
    kr = mix(R.SGTURNW(i));
  }
  R.SGTURN(i) = Sg;
  R.SATTURN(i, 1) = Sw;
  return kr;
}

/// The drainage curve in effect on the current gas path, read at the drainage value k = kd(S): the
/// curve of the last rise, KRGSTART + LSFACT (k - KRGREV), down to the gas where that rise began
/// (k = KRGREV); below it the primary curve scaled to meet the value there, KRGSTART k / KRGREV. On a
/// path that has not risen from a turn (LSFACT 1, KRGREV = KRGSTART = 0) it is kd itself.
inline double ls_gas_curve_in_effect(int i, double k) {
  const auto& R = RELPERM;
  if (k >= R.KRGREV(i)) return R.KRGSTART(i) + R.LSFACT(i) * (k - R.KRGREV(i));
  return R.KRGSTART(i) * k / R.KRGREV(i);
}

/// Larsen-Skauge gas rule for block i at the saturations Sw, So, Sg, with the primary (drainage) gas
/// curve kd(S) of the model, limited to its normalized range, and the model's modifier B of Land's
/// trapping (0 where the model takes plain Land). Returns the gas relative permeability and keeps it
/// in KRGLAST. The turning gas saturation G is SATTURN(i,3): the highest gas of a rising path, the
/// lowest of a falling one. Every model that takes the Larsen-Skauge gas evaluates it here.
///  - No mobile room (1 - Sg - min(S1C, Sw) - min(S2C, So) <= EPS8): the previous value stands and the
///    path does not move; block 1 writes a line of asterisks to the console.
///  - Rising gas: the drainage curve in effect (ls_gas_curve_in_effect) at kd(Sg), which is kd itself
///    until the gas first turns. A fall of more than SATTOLHYST below the highest gas Smax traps
///    St = max(Smax / (1 + C Smax^(1 + B/C)), St0) (SGTRAP, never less than the gas St0 trapped
///    before) and starts imbibition on the Land scanning curve of constant Cs = 1/(St - St0) -
///    1/(Smax - St0).
///  - Falling gas: the curve in effect at kd(Se), Se = St0 + (X + sqrt((4/Cs + X) X)) / 2 (not above
///    Sg), the free gas of X = Sg - St above the gas trapped before; Se = Smax at Sg = Smax, so the
///    curve leaves the rising one where the gas turned, and nothing flows at or below St. A rise of
///    more than SATTOLHYST above the lowest gas Smin starts secondary drainage from the value reached
///    there: KRGSTART = KRGLAST, KRGREV = kd(Smin), LSFACT = (S1C / Sw)^HYSTA(3), Sw the water at Smin
///    (1 for an Sw at or below S1C).
/// Both turns leave the relative permeability where it was, and along each path it moves with the gas.
template <class Drainage>
inline double ls_gas_rule(int i, double Sw, double So, double Sg, double B, const Drainage& kd) {
  auto& R = RELPERM;
  const double tol = R.SATTOLHYST;
  if (1.0 - Sg - std::min(R.SC(1), Sw) - std::min(R.SC(2), So) <= CONSTANTS.EPS8) {
    if (i == 1) write_line(CONSOLE, NO_GAS_ROOM_LINE);
    return R.KRGLAST(i);
  }
  const double G = R.SATTURN(i, 3);
  double kr;
  bool rising = is_set(R.IHYSTDIR(i, 3));
  if (rising && Sg + tol < G) {
    // Reversal to decreasing gas at the highest saturation G.
    const double T0 = R.SGTRAP(i);
    R.SGTRAP0(i) = T0;
    R.SGTRAP(i) = std::max(carlson_trapped(G, R.CLAND(i, 3), B), T0);
    R.CLANDSCAN(i) = scan_land_constant(R.SGTRAP(i), T0, G);
    R.IHYSTDIR(i, 3) = FLAG_FALSE;
    R.HYSTLABEL(i) = LABEL_I_TO_D;
    rising = false;
  }
  if (rising) {
    R.SATTURN(i, 3) = std::max(Sg, G);
    kr = ls_gas_curve_in_effect(i, kd(Sg));
  } else if (Sg - tol > G) {
    // Reversal to increasing gas at the lowest saturation G.
    const double Swt = R.SWTURN(i);
    R.LSFACT(i) = Swt > R.SC(1) ? pow_law(R.SC(1) / Swt, R.HYSTA(3)) : 1.0;
    R.KRGREV(i) = kd(G);
    R.KRGSTART(i) = R.KRGLAST(i);
    kr = ls_gas_curve_in_effect(i, kd(Sg));
    R.HYSTLABEL(i) = LABEL_D_TO_I;
    R.SATTURN(i, 3) = Sg;
    R.IHYSTDIR(i, 3) = FLAG_TRUE;
  } else {
    if (G > Sg) {
      R.SATTURN(i, 3) = Sg;
      R.SWTURN(i) = Sw;
    }
    // The free gas of the scanning curve, 0 at or below the trapped gas. Below the turning gas it never
    // exceeds the gas above the gas trapped before; the bound holds it so where the scanning constant
    // leaves it unbounded (a constant of 0, which traps all of Smax, with gas above Smax).
    const double X = Sg - R.SGTRAP(i);
    R.SFREE(i) = X > 0.0 ? std::min(land_free(0.0, X, R.CLANDSCAN(i)), Sg - R.SGTRAP0(i)) : 0.0;
    kr = X > 0.0 ? ls_gas_curve_in_effect(i, kd(R.SFREE(i) + R.SGTRAP0(i))) : 0.0;
  }
  R.KRGLAST(i) = kr;
  return kr;
}

}  // namespace mrx
