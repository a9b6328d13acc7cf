// The saturation pressure of the laboratory fluid (PVT_PSAT, PVT_SATPOINT), the flashes of the
// expansion stages with the fit of the K-value equation ln(K_i P) = (a + b P) + (c + d P) FNI_i
// (PVT_KI_TABLES, LSQ_LINE) and their tables.
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {

namespace {

constexpr int KTAB_UNIT = 11;           // never opened: the tables go to "fort.11"
constexpr int SATPOINT_FLASHES = 50;    // flashes of the bisection
constexpr double NO_STAGE = 1e6;        // start of the search for the lowest one-phase stage [atm]
constexpr double BRACKET_WIDTH = 50.0;  // one-phase side above the highest two-phase stage [atm]
constexpr int STAGES = 6;               // stages of the list below the saturation pressure
constexpr double BAR_PER_ATM = 1.01325;
constexpr int KIND_UNDETERMINED = -1;

constexpr const char* KI_EQU_HEADING =
    "/ 10X ' ***** Ki-VALUES FROM THE Ki-EQU. *****' / / 12X ' Ln(KiP) = (a + bP) + (c + dP) * Fni' / / "
    "8X ' where Fni = Ln(Pci)[1/TBi-1/T]/[1/TBi-1/Tci]' / / 8X '       a = ' G14.8 '  b = ' G14.8 / / "
    "8X '       c = ' G14.8 '  d = ' G14.8 / / 20X 'PRESSURE (ATM)' /";
constexpr const char* SATURATION_VALUES =
    "/ 12X 'PRESSURE = ' F10.4 ' ATM' ' = ' F10.4 ' BAR' / / 12X 'VOLUME   = ' F10.4 ' M3/KMOL' /";
constexpr const char* PRESSURE_LINE = "1X 'COMP.' 12F10.2 /";
constexpr const char* K_ROW = "1X I3 2X 12F10.5";

/// The pressure line and one row per component of a K-value table (stage first).
void print_k_table(int n, const Array<double, 1>& P, const Array<double, 2>& K) {
  write_fmt(KTAB_UNIT, PRESSURE_LINE, items(P, n));
  for (int i = 1; i <= FLASHCTL.NCLAB; ++i) write_fmt(KTAB_UNIT, K_ROW, i, items(K.ptr(1, i), n));
}

}  // namespace

[[noreturn]] void lab_refuse(std::string_view reason) {
  // The lines have no banner for the stop to copy: the console gets them too.
  for (const int unit : {MES_UNIT, CONSOLE}) {
    write_line(unit, reason);
    write_line(unit, " CAN NOT BE USED IN THIS CASE");
    write_line(unit, "");
  }
  // The K-value option of the deck asked for the fit this fluid cannot give.
  stop_for_item("KI");
}

void LSQ_LINE(const Array<double, 1>& y, const Array<double, 1>& x, double& A, double& B, int n) {
  double sy = 0.0, sx = 0.0, sxy = 0.0, sxx = 0.0;
  for (int k = 1; k <= n; ++k) {
    sy += y(k);
    sx += x(k);
    sxy += x(k) * y(k);
    sxx += x(k) * x(k);
  }
  B = (sxy - sx * sy / n) / (sxx - sx * sx / n);
  A = sy / n - sx * B / n;
}

void lab_print_k_tables(int n, const Array<double, 1>& P) {
  const auto& L = FLASHCTL;
  write_fmt(KTAB_UNIT, "/ 10X ' ***** Ki-VALUES FROM THE PR EOS *****' / / 20X 'PRESSURE (ATM)' /");
  print_k_table(n, P, L.KIEOS);
  write_fmt(KTAB_UNIT, KI_EQU_HEADING, L.KIEQA, L.KIEQB, L.KIEQC, L.KIEQD);
  print_k_table(n, P, L.KIEQU);
}

void PVT_KI_TABLES(Array<double, 1>& z, double T, int n, LabStages& st) {
  auto& L = FLASHCTL;
  const int N = L.NCLAB;
  Array<double, 1> x = lab_vector(), y = lab_vector(), props;
  props.allocate(LAB_PROPS);
  for (int s = 1; s <= n; ++s) {
    double V = 0.0;
    int iph = 0;
    PTFLASH(z, T, st.P(s), x, y, V, iph, props);
    for (int i = 1; i <= N; ++i) {
      st.x(s, i) = x(i);
      st.y(s, i) = y(i);
      L.KIEOS(s, i) = y(i) / x(i);
    }
    st.NPH(s) = iph;
    for (int k = 1; k <= 9; ++k) st.TAB(s, k) = props(k);
    st.V(s) = V;
  }
  if (L.KIFIT != 1) return;

  // The fit: per two-phase stage a line of ln(K P) in FNI, then lines of its intercepts and slopes in P.
  // Both need two distinct abscissae.
  int nfit = 0;
  for (int s = 1; s <= n; ++s) nfit += st.NPH(s) == 1.0;
  if (nfit < 2) lab_refuse(" LESS THAN TWO TWO-PHASE STAGES BELOW SATURATION , Ki-OPTION ");
  bool spread = false;
  for (int i = 2; i <= N; ++i) spread = spread || L.FNI(i) != L.FNI(1);
  if (!spread) lab_refuse(" THE FNi OF ALL COMPONENTS ARE EQUAL , Ki-OPTION ");

  Array<double, 1> pf, af, cf, lnkp = lab_vector();
  pf.allocate(SIZES.NDIM_A30);
  af.allocate(SIZES.NDIM_A30);
  cf.allocate(SIZES.NDIM_A30);
  nfit = 0;
  for (int s = 1; s <= n; ++s) {
    if (st.NPH(s) != 1.0) continue;
    ++nfit;
    pf(nfit) = st.P(s);
    for (int i = 1; i <= N; ++i) lnkp(i) = std::log(L.KIEOS(s, i) * st.P(s));
    LSQ_LINE(lnkp, L.FNI, af(nfit), cf(nfit), N);
  }
  LSQ_LINE(af, pf, L.KIEQA, L.KIEQB, nfit);
  LSQ_LINE(cf, pf, L.KIEQC, L.KIEQD, nfit);
  for (int s = 1; s <= n; ++s)
    if (st.NPH(s) == 1.0)
      for (int i = 1; i <= N; ++i) L.KIEQU(s, i) = lab_kvalue(st.P(s), L.FNI(i));
  lab_print_k_tables(n, st.P);
}

void lab_print_saturation(double PSAT, double VSAT, int KIND) {
  if (KIND == 1) write_fmt(MES_UNIT, "/ / 10X '***** SATURATION POINT PROPERTIES *****' /");
  if (KIND == 0) write_fmt(MES_UNIT, "/ / 10X '***** BUBBLE POINT PROPERTIES *****' /");
  write_fmt(MES_UNIT, SATURATION_VALUES, PSAT, sp(BAR_PER_ATM) * PSAT, VSAT / 1000.0);
}

void PVT_SATPOINT(Array<double, 1>& z, double T, double& PLOW, double& PHIGH, double& PSAT, double& VSAT,
                  int& KIND) {
  const auto& K = CONSTANTS;
  Array<double, 1> x = lab_vector(), y = lab_vector(), props;
  props.allocate(LAB_PROPS);
  KIND = KIND_UNDETERMINED;
  double trial = PLOW;
  bool found = false;
  for (int flash = 1; flash <= SATPOINT_FLASHES && !found; ++flash) {
    double V = 0.0;
    int iph = 0;
    PTFLASH(z, T, trial, x, y, V, iph, props);
    if (iph == 1)
      PLOW = trial;
    else
      PHIGH = trial;
    trial = 0.5 * (PLOW + PHIGH);
    found = PHIGH - PLOW <= K.P05B;
    // Only a split tells how close the saturation point is and of which kind: a one-phase flash
    // reports V = 1 whatever its side.
    if (iph == 1) {
      const double h = std::abs(1.0 - V);
      if (h >= sp(0.9))
        KIND = 0;
      else if (h <= sp(0.1))
        KIND = 1;
      found = found || h <= K.C5EM5 || V <= K.C5EM5;
    }
  }
  if (!found) lab_refuse(" SATURATION POINT IS NOT FOUND , Ki-OPTION ");

  PSAT = trial;
  double V = 0.0;
  int iph = 0;
  PTFLASH(z, T, PLOW, x, y, V, iph, props);
  VSAT = V * props(6) + (1.0 - V) * props(5);
  FLASHCTL.VSATLAB = VSAT;
  lab_print_saturation(PSAT, VSAT, KIND);
}

void lab_saturation_stages(double PSAT, Array<double, 1>& P) {
  double step = 0.0;
  if (PSAT >= 100.0) {
    step = 10.0;
  } else if (PSAT >= 50.0) {
    step = 5.0;
  } else if (PSAT >= 25.0) {
    step = 2.5;
  } else if (PSAT >= 10.0) {
    step = 1.0;
  } else if (PSAT >= 5.0) {
    step = 0.5;
  } else if (PSAT >= sp(1.2)) {
    step = sp(0.15);
  } else if (PSAT >= 1.0) {
    step = sp(0.1);
  } else {
    for (const int unit : {KTAB_UNIT, CONSOLE}) write_line(unit, " SATURATION PRESSURE IS TOO LOW ");
    stop_for_item("KI");
  }
  for (int k = 1; k <= STAGES; ++k) P(k) = PSAT - (k - 1) * step;
}

void PVT_PSAT(Array<double, 1>& z, double T, int& n, LabStages& st, double& PSAT, int& KIND) {
  auto& L = FLASHCTL;
  L.KIFIT = 0;
  PVT_KI_TABLES(z, T, n, st);

  // Bracket: the highest two-phase stage and the lowest one-phase stage above it.
  double plow = 0.0;
  for (int s = 1; s <= n; ++s)
    if (st.NPH(s) == 1.0 && st.P(s) > plow) plow = st.P(s);
  if (!(plow > 0.0)) plow = 1.0;
  double phigh = NO_STAGE;
  for (int s = 1; s <= n; ++s)
    if (st.NPH(s) == 0.0 && st.P(s) > plow && st.P(s) < phigh) phigh = st.P(s);
  if (phigh == NO_STAGE) phigh = plow + BRACKET_WIDTH;

  double vsat = 0.0;
  PVT_SATPOINT(z, T, plow, phigh, PSAT, vsat, KIND);
  n = STAGES;
  lab_saturation_stages(PSAT, st.P);

  L.KIFIT = 1;
  PVT_KI_TABLES(z, T, n, st);
  for (int s = 1; s <= n; ++s) lab_volume_columns(st, s, vsat);
}

}  // namespace mrx
