// Values that several reports compute the same way just before they print them: tracer
// concentrations in their output units, the phase-state codes, the CO2 amounts of the aquifer option.
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

/// Lb-moles of CO2 to tonnes: 44 lbm/lb-mole times 0.4536 (single precision) kg/lbm.
constexpr double CO2_TONNE_FACTOR = 19.958399534225464;
/// Tonnes of CO2 to the volume printed beside them, 19.00954 in single precision.
constexpr double CO2_VOLUME_FACTOR = 19.009540557861328;
/// A CO2 mole fraction below this counts as none.
constexpr double CO2_FRACTION_FLOOR = 1e-12;

}  // namespace

void tracer_conc_to_output_units() {
  const auto& T = TRACERS;
  const auto& K = CONSTANTS;
  const auto& DENMAS = BLOCKSTATE.DENMAS;
  const auto& TRCONC2 = T.TRCONC2;
  auto& TRCONC = TRACERS.TRCONC;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int t = 1; t <= T.NCTR; ++t) {
    const int unit = T.IUNIT(t);
    for (int p = 1; p <= NP; ++p) {
      if (unit == 1) {
        for (int n = 1; n <= NB; ++n) TRCONC(n, p, t) = TRCONC2(n, p, t) * K.PPM;
      } else if (unit == 2) {
        for (int n = 1; n <= NB; ++n) TRCONC(n, p, t) = TRCONC2(n, p, t) * DENMAS(n, p) / K.LITPERFT3;
      } else if (unit == 3) {
        for (int n = 1; n <= NB; ++n) TRCONC(n, p, t) = TRCONC2(n, p, t) * DENMAS(n, p) / K.CM3PERFT3;
      }
    }
  }
}

void rebuild_phase_codes() {
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int n = 1; n <= NB; ++n) {
    int code = is_set(IPHASE(n, 1)) ? 1 : 0;
    for (int p = 2; p <= 3 && p <= NP; ++p)
      if (is_set(IPHASE(n, p))) code = 10 * code + p;
    if (NP >= 4 && is_set(IPHASE(n, NP))) code = 10 * code + 4;
    IPHIND(n) = code;
  }
}

void fill_co2_amounts() {
  const auto& B = BLOCKSTATE;
  auto& AMT = SOLVER.PRTBUF;
  auto& TOT = SOLVER.PRTBUFP;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p) {
    TOT(p) = 0.0;
    for (int n = 1; n <= NB; ++n) AMT(n, p) = 0.0;
  }
  for (int n = 1; n <= NB; ++n)
    for (int p = 1; p <= NP; ++p) {
      double x = B.XPH(n, p, 1);
      if (x < CO2_FRACTION_FLOOR) x = 0.0;
      AMT(n, p) = B.PMOLES(n, p) * CO2_TONNE_FACTOR * x / 1000.0;
      TOT(p) += AMT(n, p);
    }
}

Co2Totals co2_totals() {
  const auto& TOT = SOLVER.PRTBUFP;
  const double aqueous = TOT(1) + slot_or_zero(TOT, 2);
  const double gas = slot_or_zero(TOT, 3);
  return {aqueous, aqueous * CO2_VOLUME_FACTOR, gas, gas * CO2_VOLUME_FACTOR};
}

}  // namespace mrx
