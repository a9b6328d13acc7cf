// PVTLAB: the PVT laboratory report on the fluid of block 1, run once at start-up when KI = 1, with its
// constant-mass expansions (PVT_CME, PVT_CME_STEP) and the phase properties (LAB_PHASE_DENS).
#include "phase/pvtlab.hpp"

#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/lab_stage_pressures.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

// Produces the start-up PVT report by expanding one fluid twice through the same stage table.
// PVTLAB fills the shared FLASHCTL state and the normalised composition, then PVT_CME has PVT_PSAT
// flash the stages with the cubic, find the saturation point and fit the K-value equation.
// PVT_CME_STEP then overwrites that table using the fitted equation for the splits and the cubic
// for the phase volumes. The order matters: FNI must exist before the fit, the coefficients and
// VSATLAB before the second expansion, and the first table must be printed before it is
// overwritten.
constexpr double RLAB_VALUE = 82.06;  // atm cm3/(mol K)
constexpr int LIQUID = 1;             // phase flags of the laboratory cubic
constexpr int VAPOUR = -1;

constexpr const char* COMPONENT_HEADER =
    "/ 'COMP' 6X 'Z' 10X 'TC' 9X 'PC' 7X 'OMEGA' 7X 'FMW' 8X 'FNi' 8X 'TB(K)' /";
constexpr const char* STAGE_LINE = "F8.1 I5 F11.4 F8.4 F8.1 F8.1 F9.1 F9.1";
constexpr const char* VOLUME_LINE = "F8.1 F10.4 F12.4 F12.4 F14.2";

}  // namespace

void LabStages::allocate() {
  // The extents are program limits, not the stages in use, so one table can hold the initial
  // pressure list and later the six stages below saturation.
  const int NS = SIZES.NDIM_A30, NCM = SIZES.NCM;
  P.allocate(NS);
  NPH.allocate(NS);
  V.allocate(NS);
  x.allocate(NS, NCM);
  y.allocate(NS, NCM);
  TAB.allocate(NS, LAB_TAB_COLUMNS);
}

Array<double, 1> lab_vector() {
  Array<double, 1> v;
  v.allocate(SIZES.NCM);
  return v;
}

// The fit is made on ln(K P), hence the division by P after the exponential; P must not be zero.
// An exponent of 0 at 50 atm gives K = 0.02.
double lab_kvalue(double P, double fni) {
  const auto& L = FLASHCTL;
  return std::exp((L.KIEQA + L.KIEQB * P) + (L.KIEQC + L.KIEQD * P) * fni) / P;
}

// Columns 1, 2, 5, 6 and V(s) must already be filled. With V = 0.25, VL = 100, VV = 400 and VSAT =
// 140 the dropout is 53.6 % and the relative volume (75 + 100) / 140 = 1.25.
void lab_volume_columns(LabStages& st, int s, double VSAT) {
  const double V = st.V(s);
  const double VL = st.TAB(s, 5), VV = st.TAB(s, 6), ZL = st.TAB(s, 1), ZV = st.TAB(s, 2);
  st.TAB(s, 10) = 100.0 * (1.0 - V) * VL / VSAT;
  st.TAB(s, 11) = ((1.0 - V) * VL + V * VV) / VSAT;
  st.TAB(s, 12) = ZL * (1.0 - V) + ZV * V;
}

LabPhase lab_phase(const Array<double, 1>& x, double Z, double T, double P) {
  LabPhase p;
  p.Z = Z;
  LAB_PHASE_DENS(x, Z, T, P, p.RHO, p.M, p.V);
  return p;
}

void lab_split_properties(const LabPhase& L, const LabPhase& G, double V, double* out) {
  // This order fixes the column numbers read elsewhere. For molar masses 100 and 20 with V = 0.5
  // the last entry is 10 / 60 = 0.167.
  const double values[] = {L.Z, G.Z, L.RHO, G.RHO, L.V, G.V, L.M, G.M, G.M * V / ((1.0 - V) * L.M + G.M * V)};
  for (int k = 0; k < 9; ++k) out[k] = values[k];
}

void LAB_PHASE_DENS(const Array<double, 1>& x, double Z, double T, double P, double& RHO, double& M,
                    double& V) {
  const auto& L = FLASHCTL;
  // A plain weighted sum, so x has to sum to one for M to be a molar mass.
  M = 0.0;
  for (int i = 1; i <= L.NCLAB; ++i) M += x(i) * L.MWLAB(i);
  V = L.RLAB * Z * T / P;
  // The factor turns g/cm3 into kg/m3: M = 30 and V = 300 give 100.
  RHO = M / V * 1000.0;
}

void lab_print_components(const Array<double, 1>& z) {
  const auto& L = FLASHCTL;
  write_fmt(CONSOLE, "/ 10X ' ***** PVT CALCULATION WITH THE PR EOS *****' /");
  write_fmt(CONSOLE, COMPONENT_HEADER);
  for (int i = 1; i <= L.NCLAB; ++i)
    write_fmt(CONSOLE, "1X I2 5(2X F9.4) 2X F11.7 2X F10.3", i, z(i), L.TCLAB(i), L.PCLAB(i), L.OMLAB(i),
              L.MWLAB(i), L.FNI(i), L.TBOIL(i));
}

void lab_print_expansion(int n, const LabStages& st) {
  write_fmt(CONSOLE, "2X ' TEMP= ' F6.1 ' K' /", FLASHCTL.TLABK);
  write_line(CONSOLE, "   PRES.    NO.     Z       Z      MW      MW     DENS       DENS");
  write_line(CONSOLE, "  (atm)   phase    gas     liq    gas     liq      gas       liq");
  write_line(CONSOLE, std::string(54, ' ') + "(kg / m3 )");
  write_line(CONSOLE, "");
  // NPH is a 0/1 flag, so adding 1 prints the number of phases. The table stores liquid before
  // vapour, while the report shows gas first, hence the descending column indices.
  for (int s = 1; s <= n; ++s)
    write_fmt(CONSOLE, STAGE_LINE, st.P(s), int(st.NPH(s)) + 1, st.TAB(s, 2), st.TAB(s, 1), st.TAB(s, 8),
              st.TAB(s, 7), st.TAB(s, 4), st.TAB(s, 3));
  write_line(CONSOLE, "");
  write_line(CONSOLE, "");
  write_line(CONSOLE, "   PRES.    MOL.GAS    MASS.GAS    RELATIV     LIQUID DROPOUT");
  write_line(CONSOLE, "   (atm)    FRAC.      FRAC.       VOLUME      % OF DEW VOL.");
  write_line(CONSOLE, "");
  for (int s = 1; s <= n; ++s)
    write_fmt(CONSOLE, VOLUME_LINE, st.P(s), st.V(s), st.TAB(s, 9), st.TAB(s, 11), st.TAB(s, 10));
}

void PVT_CME_STEP(const Array<double, 1>& z, double T, int n, LabStages& st) {
  auto& L = FLASHCTL;
  const int N = L.NCLAB;
  Array<double, 1> lnK = lab_vector(), x = lab_vector(), y = lab_vector(), lnphi = lab_vector();
  Array<double, 2> unused;
  double V0 = sp(0.9);  // vapour fraction carried from stage to stage
  int label = LIQUID;   // phase of the last one-phase stage
  for (int s = 1; s <= n; ++s) {
    const double P = st.P(s);
    double S1 = 0.0, S2 = 0.0;
    for (int i = 1; i <= N; ++i) {
      const double K = lab_kvalue(P, L.FNI(i));
      L.KIEQU(s, i) = K;
      lnK(i) = std::log(K);
      S1 += z(i) * K;
      S2 += z(i) / K;
    }
    // Both sums above 1 mean that a split with 0 < V < 1 exists. For z = (0.5, 0.5), K = (2, 0.4)
    // gives 1.2 and 1.5, two phases; K = (3, 0.9) gives 1.95 and 0.72, vapour only.
    if (S1 > 1.0 && S2 > 1.0) {
      st.NPH(s) = 1.0;
      double V = V0;
      RR_TWO(N, x, y, z, lnK, V);
      st.V(s) = V0 = V;
      for (int i = 1; i <= N; ++i) {
        st.x(s, i) = x(i);
        st.y(s, i) = y(i);
      }
      double zv = 0, zl = 0;
      // The side of each composition is known here, so its root is requested explicitly instead of
      // being chosen by Gibbs energy.
      CUBEOS_FRONT(1, VAPOUR, T, P, zv, y, lnphi, unused);
      CUBEOS_FRONT(1, LIQUID, T, P, zl, x, lnphi, unused);
      double row[9];
      lab_split_properties(lab_phase(x, zl, T, P), lab_phase(y, zv, T, P), V, row);
      for (int k = 1; k <= 9; ++k) st.TAB(s, k) = row[k - 1];
    } else {
      // One phase: vapour when sum z/K < 1, liquid when sum z K < 1, else as the last one-phase stage.
      st.NPH(s) = 0.0;
      // For a normalised z, S1 S2 is at least 1, so the sums cannot both be below 1 and the order
      // of these tests does not matter.
      if (S2 < 1.0)
        label = VAPOUR;
      else if (S1 < 1.0)
        label = LIQUID;
      double Z = 0;
      CUBEOS_FRONT(1, label, T, P, Z, z, lnphi, unused);
      const LabPhase one = lab_phase(z, Z, T, P);
      // Both columns of each pair hold the same phase, so this 0 or 1 alone decides whether its
      // volume counts as liquid dropout.
      const double vapour = label == VAPOUR ? 1.0 : 0.0;
      double row[9];
      lab_split_properties(one, one, vapour, row);
      for (int k = 1; k <= 9; ++k) st.TAB(s, k) = row[k - 1];
      st.V(s) = V0 = vapour;
      for (int i = 1; i <= N; ++i) st.x(s, i) = st.y(s, i) = z(i);
    }
    lab_volume_columns(st, s, L.VSATLAB);
  }
}

void PVT_CME(Array<double, 1>& z) {
  auto& L = FLASHCTL;
  LabStages st;
  st.allocate();
  for (int s = 1; s <= L.NPLAB; ++s) st.P(s) = L.PSTAGE(s);
  L.KIFIT = 1;
  lab_print_components(z);

  int n = L.NPLAB;
  double psat = 0.0;
  int kind = 0;
  // Both n and st.P are rewritten here, so the tables below list six stages from the saturation
  // pressure down, not the pressures copied above.
  PVT_PSAT(z, L.TLABK, n, st, psat, kind);
  write_fmt(CONSOLE, "/ 2X ' CONSTANT MASS EXPANSION WITH THE PR EOS' /");
  lab_print_expansion(n, st);

  if (L.KIFIT == 1) {
    PVT_CME_STEP(z, L.TLABK, n, st);
    write_fmt(CONSOLE, "/ 2X ' CONSTANT MASS EXPANSION WITH Ki-VALUE EQ.' /");
    lab_print_expansion(n, st);
  }
}

void PVTLAB() {
  auto& L = FLASHCTL;
  const int NC = COMPONENTS.NC;
  Array<double, 1> z = lab_vector();
  L.RLAB = RLAB_VALUE;
  L.NCUBEOS = 1;
  L.TLABK = ROCKFLUID.TEMPK;
  L.NCLAB = NC;
  double sum = 0.0;  // accumulated in single precision
  for (int i = 1; i <= L.NCLAB; ++i) {
    z(i) = L.ZLAB(i);
    sum = sp(sum + z(i));
  }
  L.NPLAB = lab_stage_count;
  lab_stage_pressures(L.PLAB, L.PSTAGE);
  const double T = ROCKFLUID.TEMPK;
  for (int i = 1; i <= L.NCLAB; ++i) {
    const double tb = 1.0 / L.TBOIL(i);
    // The factor is 0 at T = TBOIL and ln PCLAB at T = TCLAB. For PCLAB = 40, TBOIL = 200, TCLAB =
    // 400 and T = 300 it is 3.689 x 0.6667 = 2.459. TBOIL and TCLAB must differ.
    L.FNI(i) = std::log(L.PCLAB(i)) * (tb - 1.0 / T) / (tb - 1.0 / L.TCLAB(i));
    z(i) = z(i) / sum;
  }
  PVT_CME(z);
}

}  // namespace mrx
