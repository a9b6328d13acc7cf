// RELPERM_JERAULD, model 6: three-phase relative permeabilities with gas trapping. The gas curve
// takes the gas above the Land-trapped part of its history; the water curve blends a water-oil and a
// water-gas curve by the oil and gas saturations; the residual oil to water moves linearly with the
// gas saturation; the oil combines an oil-water and an oil-gas curve in the Stone II manner, and a
// second hydrocarbon liquid shares the oil value by the two liquid saturations. Capillary pressures
// are left as they are.
//
// T(S; C, E) = S / (C S^E + 1) is the part of S trapped under a Land constant C with exponent E; a
// Land constant of 0 or less traps all of S (the limit of T as C falls to 0). Without hysteresis
// (IHYST = 0) the gas Land constant is 1/SGRMAX - 1. The static checks keep every denominator made
// of parameters alone positive and the residual oil to water inside (0, 1) for every gas saturation.
#include <algorithm>
#include <cmath>

#include "core/power.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

inline double trapped(double S, double C, double E) {
  return C > 0.0 ? S / (C * pow_law(S, E) + 1.0) : S;
}

inline double clamp01(double x) {
  return std::min(1.0, std::max(0.0, x));
}

/// The values of one call that depend on the parameters alone.
struct JerauldConstants {
  double Swx;   ///< water saturation at the oil residual reached from the largest oil saturation
  double kro0;  ///< oil end-point value
  double Sws;   ///< shift of the water-oil water curve
  double Cg;    ///< Land constant of the residual oil to gas
  double Eg;    ///< its exponent
  double Cgas;  ///< gas Land constant without hysteresis (IHYST = 0)
};

JerauldConstants call_constants() {
  const auto& R = RELPERM;
  JerauldConstants k;
  const double Cw0 = 1.0 / R.SORW - 1.0;
  k.Swx = 1.0 - trapped(1.0 - R.SWMIN, Cw0, 1.0 / (1.0 - R.SORW));
  const double s0 = (k.Swx - R.SWMIN) / (1.0 - R.SORW);
  k.kro0 = R.EKOCW * pow_law(s0, R.COW4) * (1.0 + R.COW2) / (R.COW2 * pow_law(s0, R.COW6) + 1.0);
  const double q = pow_law(R.SWMIN, R.CWO1);
  const double Rq = pow_law(q / ((1.0 - q) * R.CWO5 + 1.0), 1.0 / R.CWO4);
  k.Sws = (R.SWMIN - Rq) / (1.0 - Rq);
  k.Cg = 1.0 / R.SORG - 1.0;
  k.Eg = 1.0 + R.HYSTB(3) * R.SORG / (1.0 - R.SORG);
  k.Cgas = 1.0 / R.SGRMAX - 1.0;
  return k;
}

/// Gas of every block; the gas history SATTURN(i,3) follows the gas down within the tolerance when
/// the gas digit is 1, and is the gas saturation itself otherwise.
void jerauld_gas(const JerauldConstants& k) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const int NB = GRID.NB;
  const bool history = R.IHYSTPH(3) == 1, land_from_deck = R.IHYST != 0;
  const double tol = R.SATTOLHYST, B = R.HYSTB(3), S3C = R.SC(3), span = 1.0 - R.SGRMAX;
  const double CCG1 = R.CCG1, CCG2 = R.CCG2, EKGCW = R.EKGCW;
  for (int i = 1; i <= NB; ++i) {
    const double Sg = SAT(i, 3);
    double Sgh = Sg;
    if (!history || Sg + tol >= R.SATTURN(i, 3))
      R.SATTURN(i, 3) = Sg;
    else
      Sgh = R.SATTURN(i, 3);
    const double C = land_from_deck ? R.CLAND(i, 3) : k.Cgas;
    const double Sgt = trapped(Sgh, C, 1.0 + B / C);
    const double Sgf = Sg - std::min(Sg, std::max(Sgt, S3C));
    const double Sgn = std::min(1.0, Sgf / span);
    RELPRM(i, 3) = clamp01((1.0 + CCG2) * EKGCW * pow_law(Sgn, CCG1) /
                           (CCG2 * pow_law(Sgn, CCG1 * (1.0 + 1.0 / CCG2)) + 1.0));
  }
}

/// Water and oil (and the second liquid) of every block, after the gas.
void jerauld_water_oil(const JerauldConstants& k) {
  const auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double B = R.HYSTB(3), SWMIN = R.SWMIN, SORW = R.SORW, SORG = R.SORG;
  const double gas_span = 1.0 - std::max(SORG, SWMIN + R.SOR);
  const double kro0 = k.kro0;
  for (int i = 1; i <= NB; ++i) {
    const double Sw = SAT(i, 1), So = SAT(i, 2), Sg = SAT(i, 3), krg = RELPRM(i, 3);
    // Residual oil to water at this gas saturation, and the oil trapped under it.
    const double Sorw = SORW + (R.SOR - SORW) * Sg / gas_span;
    const double Co = 1.0 / Sorw - 1.0, Eo = 1.0 + B * Sorw / (1.0 - Sorw);
    const double T1 = (1.0 - SWMIN) - trapped(1.0 - SWMIN, Co, Eo);
    const double Somax = std::max(1.0 - SWMIN, 1.0 - Sg);
    const double A3 =
        std::min(1.0, pow_law(std::max(0.0, (1.0 - Sg) - trapped(Somax, Co, Eo)) / (1.0 - Sorw), R.COO1));
    const double A4 = std::min(1.0, pow_law(T1 / (1.0 - Sorw), R.COO1));
    double krog = 1.0;
    if (A3 > 0.0 && A4 > 0.0) {
      const double P6 = pow_law(std::max(0.0, T1 - Sg) / (1.0 - Sorw), R.COO1);
      const double P8 =
          pow_law(std::max(0.0, ((1.0 - Sg) - trapped(Somax, k.Cg, k.Eg)) / (1.0 - SORG)), R.COG1);
      krog = kro0 * std::min(1.0, P6) * std::min(1.0, P8) / (A3 * A4);
    }
    // Water: the water-oil curve, blended with the water-gas curve by the hydrocarbon saturations.
    const double Swn2 = clamp01((Sw - k.Sws) / (1.0 - k.Sws));
    const double a = pow_law(Swn2, R.CWO4);
    const double krwo = clamp01((1.0 + R.CWO5) * a / (R.CWO5 * a + 1.0));
    double krw = krwo;
    if (Sg + So > 0.0) {
      const double Swn = clamp01((Sw - R.SWRG) / (1.0 - R.SWRG));
      const double krwg =
          clamp01((1.0 + R.CWG2) * R.EKW * pow_law(Swn, R.CWG1) / (R.CWG2 * pow_law(Swn, R.CWG3) + 1.0));
      krw = (krwg * Sg + krwo * So) / (Sg + So);
    }
    krw = clamp01(krw);
    RELPRM(i, 1) = krw;
    const double Swn3 = clamp01((k.Swx - Sw) / (k.Swx - SWMIN));
    const double krow = clamp01(kro0 * pow_law(Swn3, R.COW1));
    const double kro = clamp01(kro0 * ((krow / kro0 + krw) * (clamp01(krog) / kro0 + krg) - krw - krg));
    if (NP < 4) {
      RELPRM(i, 2) = kro;
    } else {
      const double S4 = SAT(i, 4);
      RELPRM(i, 2) = So > 0.0 ? So * kro / (So + S4) : 0.0;
      RELPRM(i, 4) = S4 > 0.0 ? S4 * kro / (So + S4) : 0.0;
    }
  }
}

/// The monitor rows, with the phase-state codes of the monitored blocks rebuilt first.
void jerauld_monitor() {
  const auto& O = OUTPUTCTL;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (O.NPRPERM <= 0 || NB <= 0) return;
  auto& IPHIND = BLOCKSTATE.IPHIND;
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  for (int r = 1; r <= O.NPRPERM; ++r) {
    const int i = O.IPRPERMG(r);
    if (i < 1 || i > NB) continue;
    int code = 0;
    for (int p = 1; p <= NP; ++p)
      if (is_set(IPHASE(i, p))) code = 10 * code + p;
    IPHIND(i) = code;
  }
  write_rpm_rows();
}

}  // namespace

void RELPERM_JERAULD() {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const JerauldConstants k = call_constants();
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i) RELPRM(i, p) = 0.0;
  jerauld_gas(k);
  jerauld_water_oil(k);
  jerauld_monitor();
}

}  // namespace mrx
