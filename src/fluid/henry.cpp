// Henry's-law solubility of the hydrocarbon components in the aqueous phase: the low-pressure Henry
// constants and their table, and the phase-1 properties of an aqueous phase holding dissolved components.
#include "fluid/henry.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

namespace {

constexpr double RGAS_ATM = 0.0820597;  // gas constant [litre atm/(mole K)]
constexpr double PSI_PER_ATM = 14.696;
constexpr double HEAVY_MW = 145.0;    // molar mass from which a component is held insoluble
constexpr double INSOLUBLE_H = 1e12;  // Henry constant of an insoluble component [atm]

/// The cell (I,J,K) of block i, or (i,0,0) on a grid without a cell index.
void block_cell(int i, int& I, int& J, int& K) {
  const auto& G = GRID;
  I = i, J = 0, K = 0;
  if (G.IBLK.size() == 0) return;
  for (int k = 1; k <= G.NZ; ++k)
    for (int j = 1; j <= G.NY; ++j)
      for (int c = 1; c <= G.NX; ++c)
        if (G.IBLK(c, j, k) == i) {
          I = c, J = j, K = k;
          return;
        }
}

/// The stop for a block whose Henry's-law aqueous fractions leave no water: the dissolved moles
/// (1 - x) Nw / x are then undefined.
[[noreturn]] void stop_no_water(int i, double sum) {
  int I = 0, J = 0, K = 0;
  block_cell(i, I, J, K);
  write_fmt(
      ECHO_UNIT,
      "/ 1X '***** ERROR *****' / 1X 'GAS SOLUBILITY IN WATER: THE AQUEOUS MOLE FRACTIONS OF BLOCK ' I6 "
      "' (I,J,K) = (' I4 ',' I4 ',' I4 ')' / 1X 'SUM TO ' E14.6 ', LEAVING NO WATER IN THE AQUEOUS PHASE'",
      i, I, J, K, sum);
  stop_run();
}

}  // namespace

void aqueous_balance_totals() {
  const auto& CUMORIG = BALANCE.CUMORIG;
  const int NB = GRID.NB;
  for (int k = 1; k <= COMPONENTS.NC1; ++k) {
    BALANCE.CUMINPL(k) = CUMORIG(k);
    COMPONENTS.TNKTOL(k) = CUMORIG(k) * (sp(0.001) / NB);
  }
}

bool henry_hydrocarbon_present(int i) {
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  return is_set(IPHASE(i, 2)) || (COMPONENTS.NP >= 3 && is_set(IPHASE(i, 3)));
}

void henry_constants_at_pressure(int i) {
  auto& A = AQUEOUS;
  const double P = BLOCKSTATE.PRES(i) / sp(PSI_PER_ATM);
  for (int k = 1; k <= COMPONENTS.NC; ++k) A.HENRYC(i, k) = std::pow(A.HENRYPF(k), P) * A.HENRY0(k);
}

void henry_equilibrium(int i) {
  auto& A = AQUEOUS;
  auto& S = BLOCKSTATE;
  auto& XPH = S.XPH;
  const auto& CMW = COMPONENTS.CMW;
  const int NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  const double P = S.PRES(i) / sp(PSI_PER_ATM);
  henry_constants_at_pressure(i);
  double sum = 0.0;
  for (int k = 1; k <= NC; ++k) {
    if (S.OMFR(i, k) >= EPS10) {
      const double f = std::exp(A.LNPHIHC(i, 2, k)) * P;
      XPH(i, 1, k) = f / A.HENRYC(i, k);
    }
    if (CMW(k) > HEAVY_MW) XPH(i, 1, k) = 0.0;
    sum += XPH(i, 1, k);
  }
  double xw = 1.0 - sum;
  if (!(xw > 0.0)) stop_no_water(i, sum);
  const double s = xw + sum;
  xw /= s;
  for (int k = 1; k <= NC; ++k) XPH(i, 1, k) /= s;
  A.XWAQ(i) = xw;
  A.AQXW(i) = xw;
}

WaterAtTemperature water_at_temperature(double TEMPF) {
  const auto& K = CONSTANTS;
  WaterAtTemperature W;
  const double T = (TEMPF + sp(459.67)) / sp(1.8);
  W.T = T;
  // Vapour pressure [kPa] from the correlation P = P0 exp(k P), three Newton steps from P0; the
  // correlation is evaluated at no more than 700 K.
  const double TC = std::min(T, 700.0);
  const double P0 = K.HENCA * std::exp(K.HENCB * std::log(TC) + K.HENCD / (TC - K.HENCE));
  const double KP = K.HENCC / (TC * TC);
  double P = P0;
  for (int it = 0; it < 3; ++it) {
    const double E = P0 * std::exp(KP * P);
    P -= (P - E) / (1.0 - KP * E);
  }
  W.PSAT = P / 101.325;
  // Molar volume of the saturated liquid [litre/mole].
  const double PI = 1.0332275 * W.PSAT;
  const double A0 = 5.916365 - 0.01035794 * T + 9.270048e-6 * T * T - 1127.522 / T + 100674.1 / (T * T);
  const double A1 = 0.005204914 - 1.04821e-5 * T + 8.328532e-9 * T * T - 1.170294 / T + 102.2783 / (T * T);
  const double A2 = 1.18547e-8 - 6.599143e-11 * T;
  W.VW = K.MWWATER * 0.001 * (A0 - (A1 + A2 * PI) * PI);
  // Fugacity of saturated water [atm].
  const double F = std::min(TEMPF, 700.0);
  const double PHI = F <= 90.0 ? 1.0 : ((-3.08333e-10 * F - 6.175e-7) * F + 9.68333e-5) * F + 0.9958;
  W.FW = PHI * W.PSAT;
  // Cohesive energy density [atm].
  const double TAU = -std::log(W.PSAT / K.PCWATER);
  const double RT = RGAS_ATM * T;
  const double DHV = 0.0413 * K.TCWATER * (7.0 + 4.5688 * std::pow(TAU, K.THIRD)) / (1.0 - 0.004 * TAU);
  W.CE = (W.PSAT * W.VW - RT + DHV) / W.VW;
  return W;
}

HenryConstant henry_constant(double TCRIT, double PCRIT, double CMW, double SLNTY,
                             const WaterAtTemperature& W) {
  const double T = W.T;
  const double TCK = TCRIT / sp(1.8), PCA = PCRIT / sp(14.696);
  HenryConstant H;
  H.V8 = (0.095 + 2.35 * T * PCA / (W.CE * TCK)) * 1000.0 * (RGAS_ATM * TCK / PCA) * 0.001;
  // A NaN in any datum makes every comparison false, so such a component is a hydrocarbon.
  auto is = [&](double a, double b, double m0) {
    return std::fabs(TCRIT - a) <= 2.0 && std::fabs(PCRIT - b) <= 5.0 && std::fabs(CMW - m0) <= 2.0;
  };
  const double T2 = T * T;
  double L = 0.0;
  H.G = 1.0;
  if (is(sp(547.38), 1070.0, 44.0)) {
    L = 10969.8 / T - sp(11.6939) - 1283090.0 / T2;
    const double S = -1.71e-5 * SLNTY * ((4.38362e-9 * T2 - 1.57492e-4) * T + sp(0.257555) - 2.53024e-6 * T2);
    H.G = std::pow(10.0, S);
  } else if (is(sp(227.16), sp(491.6), 28.0)) {
    L = 10020.6 / T - sp(8.88769) - 881510.0 / T2;
  } else if (is(sp(671.76), sp(1296.3), sp(34.08))) {
    L = 9889.68 / T - sp(10.8393) - 1119840.0 / T2;
    H.V8 = (sp(1.95927) - 0.0114858 * T + 1.5237e-5 * T2) * 0.001;
  } else {
    const double M = CMW, M2 = M * M, M3 = M2 * M;
    L = (sp(9.0950985) + sp(0.19845615) * M - sp(0.002795871) * M2 + 2.2693558337e-5 * M3) * 1000.0 / T -
        sp(7.988556) - sp(0.26583177) * M + sp(0.004204044) * M2 - 3.2910679264e-5 * M3 -
        (sp(0.722928) + sp(0.039294004) * M - sp(0.00053785346) * M2 + 4.2017005319e-6 * M3) * 1e6 / T2;
  }
  H.H0 = CMW >= HEAVY_MW ? INSOLUBLE_H : W.FW * std::exp(L);
  return H;
}

void HENRY_PRINT() {
  auto& AQ = AQUEOUS;
  const auto& C = COMPONENTS;
  const int NC = C.NC;
  const double TEMPF = ROCKFLUID.TEMPF;
  const WaterAtTemperature W = water_at_temperature(TEMPF);
  if (!(W.T < CONSTANTS.TCWATER)) {
    // At or above water's critical point there is no saturated liquid to dissolve in.
    write_fmt(2,
              "/ 1X '***** ERROR *****' / 1X 'GAS SOLUBILITY IN WATER (ISOLU = 1) NEEDS A RESERVOIR' "
              "/ 1X 'TEMPERATURE BELOW THE CRITICAL TEMPERATURE OF WATER, 647.3 K' "
              "/ 1X 'RESERVOIR TEMPERATURE: ' F10.2 ' F = ' F10.2 ' K'",
              TEMPF, W.T);
    stop_for_item("TEMPF");
  }
  const double RT = RGAS_ATM * W.T;
  write_fmt(
      2,
      "/ 1X 'Gas Solubility in water from Henrys law' / / 1X '  Fuga(i) = x(i) * H(i,w)' / / 1X ' where' "
      "/ 1X ' Fuga(i) - fugacity of component i in water' / 1X ' x(i)    - mol frac. of component i in "
      "water' "
      "/ 1X ' H(i,w)  - Henrys constant for component i' / / 1X '  Ln[H(i)/H(i,0)] = v8(i) * (P-P0)/(RT)' / "
      "/ "
      "1X ' where' / 1X ' H(i,0)  - Henrys constant at low pressure, P0' "
      "/ 1X ' V8(i)   - partial molar volume of component i' / 1X '         at water at infinite dilution' "
      "/");
  write_fmt(2, "'    NAME      TC(R)    PC(psi)      MW' '        V8(m3/g-mol)    H(i,0)(atm)' /");
  for (int I = 1; I <= NC; ++I) {
    const HenryConstant H = henry_constant(C.TCRIT(I), C.PCRIT(I), C.CMW(I), AQ.SLNTY, W);
    AQ.HENRY0(I) = H.H0 / H.G;
    AQ.HENRYPF(I) = std::exp(H.V8 / RT);
    write_fmt(2, "2A4 3X F8.2 4X F7.2 3X F7.2 3X G15.6 2X G15.6", C.CNAME(I, 1), C.CNAME(I, 2), C.TCRIT(I),
              C.PCRIT(I), C.CMW(I), H.V8, H.H0);
  }
}

void HENRY_SOLUB() {
  auto& A = AQUEOUS;
  auto& S = BLOCKSTATE;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const auto& VB = GRID.VB;
  if (RUNCONTROL.ISTART == 2) {
    // A restart carries the aqueous state, the balance totals and the phase-1 densities of the run it
    // continues (the step's densities after its Henry's-law update, which mixing them again would
    // change): only the Henry constants at the block pressures are set here. The phase-1 viscosity is
    // mixed once the start-up has formed the gas viscosity it mixes with.
    for (int i = 1; i <= NB; ++i)
      if (henry_hydrocarbon_present(i)) henry_constants_at_pressure(i);
    return;
  }
  for (int i = 1; i <= NB; ++i) {
    A.XWAQ(i) = 1.0;
    A.AQXW(i) = 1.0;
    A.TNKW(i, NC1) = S.PMOLES(i, 1);
    A.AQCONC(i, NC1) = S.PMOLES(i, 1) / VB(i);
    for (int k = 1; k <= NC; ++k) S.XPH(i, 1, k) = A.TNKW(i, k) = A.AQCONC(i, k) = 0.0;
    if (henry_hydrocarbon_present(i)) henry_equilibrium(i);
  }
  AQ_PROP_MIX();
  AQ_VISC_MIX();
  // The dissolved moles come on top of the block's hydrocarbon moles and are booked as in place.
  auto& CUMORIG = BALANCE.CUMORIG;
  for (int i = 1; i <= NB; ++i) {
    A.AQDISS(i) = 0.0;
    if (!henry_hydrocarbon_present(i)) continue;
    const double x = A.XWAQ(i), NW = S.TNK(i, NC1);
    A.AQDISS(i) = (1.0 - x) * NW / x;
    S.PMOLES(i, 1) = A.AQDISS(i) + NW;
    for (int k = 1; k <= NC; ++k) {
      A.TNKW(i, k) = S.XPH(i, 1, k) * S.PMOLES(i, 1);
      A.AQCONC(i, k) = A.TNKW(i, k) / VB(i);
      CUMORIG(k) += A.TNKW(i, k);
    }
    A.TNKW(i, NC1) = NW;
    A.AQCONC(i, NC1) = NW / VB(i);
  }
  aqueous_balance_totals();
}

void AQ_PROP_MIX() {
  auto& S = BLOCKSTATE;
  auto& DENM = S.DENM;
  auto& DENMAS = S.DENMAS;
  const auto& XPH = S.XPH;
  const auto& IPHASE = S.IPHASE;
  const auto& XWAQ = AQUEOUS.XWAQ;
  const auto& CMW = COMPONENTS.CMW;
  const double MW = ROCKFLUID.MW;
  const bool soluble = AQUEOUS.ISOLU == 1;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  // With dissolved gas only blocks holding gas mix, with the gas density; an aqueous phase with
  // dissolved oil mixes with the oil density. A block whose reference slot holds no phase (density 0)
  // keeps its pure-water properties, which is what the mixing gives at XWAQ = 1, instead of the 0/0.
  auto partner = [&](int I) {
    if (!is_set(IPHASE(I, 1)) || (soluble && !is_set(IPHASE(I, 3)))) return 0.0;
    return soluble && DENM(I, 3) > 1e-8 ? DENM(I, 3) : DENM(I, 2);
  };
  for (int I = 1; I <= NB; ++I) {
    const double D2 = partner(I);
    if (!(D2 > 0.0)) continue;
    const double X = XWAQ(I);
    DENM(I, 1) = 1.0 / (X / DENM(I, 1) + (1.0 - X) / D2);
    DENMAS(I, 1) = X * MW;
  }
  for (int K = 1; K <= NC; ++K)
    for (int I = 1; I <= NB; ++I)
      if (partner(I) > 0.0) DENMAS(I, 1) += CMW(K) * XPH(I, 1, K);
  for (int I = 1; I <= NB; ++I)
    if (partner(I) > 0.0) DENMAS(I, 1) *= DENM(I, 1);
}

void AQ_VISC_MIX() {
  auto& S = BLOCKSTATE;
  auto& VISCPH = S.VISCPH;
  const auto& IPHASE = S.IPHASE;
  const auto& XWAQ = AQUEOUS.XWAQ;
  const double VISCW = ROCKFLUID.VISCW;
  const int NB = GRID.NB;
  // Mole-fraction mixing with the gas viscosity where gas is present; without gas the slot holds no
  // viscosity of a phase, so the water viscosity stands.
  for (int I = 1; I <= NB; ++I) {
    VISCPH(I, 1) = VISCW;
    if (is_set(IPHASE(I, 1)) && is_set(IPHASE(I, 3)))
      VISCPH(I, 1) = XWAQ(I) * VISCW + (1.0 - XWAQ(I)) * VISCPH(I, 3);
  }
}

}  // namespace mrx
