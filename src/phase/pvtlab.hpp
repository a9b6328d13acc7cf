#pragma once
// The PVT laboratory run at start-up when KI = 1: the laboratory tests of the fluid of block 1 at the
// reservoir temperature (saturation point, constant-mass expansion with the Peng-Robinson equation of
// state, the fit of the K-value equation ln(K_i P) = (a + b P) + (c + d P) FNI_i and the expansion with
// it). The laboratory works in its own units: atm, K, cm3/mol, kg/m3, with RLAB = 82.06 atm cm3/(mol K),
// and with its own cubic equation of state and P-T flash; only KIEQA .. KIEQD and FNI are used by the
// rest of the system (the block flash with KI = 1).
//
// Output: the expansion tables on the console (unit 6); the binary-coefficient table and the K-value
// tables on unit 11, which is never opened and so goes to "fort.11"; the saturation-point block and the
// stop messages on "TEST.MES" (unit 17).
#include <string_view>

#include "core/array.hpp"

namespace mrx {

/// PVT laboratory report on the fluid of block 1 (KI = 1); it fits the K-value equation.
void PVTLAB();
/// K-value y/x of the K-value equation fitted by the PVT laboratory at P [atm] for a component with
/// factor fni: exp((KIEQA + KIEQB P) + (KIEQC + KIEQD P) fni) / P.
double lab_kvalue(double P, double fni);

/// Columns of the property table of an expansion stage.
constexpr int LAB_TAB_COLUMNS = 12;
/// Elements of the property vector of PTFLASH (the first 9 are filled).
constexpr int LAB_PROPS = 10;

/// The stage table of one constant-mass expansion, NDIM_A30 stages, zero at the start. Property
/// columns: 1, 2 Z of liquid and vapour; 3, 4 mass densities [kg/m3]; 5, 6 molar volumes [cm3/mol];
/// 7, 8 molar masses [g/mol]; 9 mass fraction of vapour; 10 liquid dropout [% of the saturation
/// volume]; 11 relative volume; 12 mixture Z. A one-phase stage holds the one phase in both columns of
/// each pair.
struct LabStages {
  Array<double, 1> P;    ///< stage pressure [atm]
  Array<double, 1> NPH;  ///< 1 two phases, 0 one phase
  Array<double, 1> V;    ///< vapour mole fraction
  Array<double, 2> x;    ///< liquid composition (stage, component)
  Array<double, 2> y;    ///< vapour composition (stage, component)
  Array<double, 2> TAB;  ///< properties (stage, column)
  /// Allocates the table from the limits (NDIM_A30 stages, NCM components), zero-filled.
  void allocate();
};

/// A zero-filled vector of the component extent NCM.
Array<double, 1> lab_vector();

/// Compressibility factor, mass density [kg/m3], molar volume [cm3/mol] and molar mass [g/mol] of one
/// phase of the laboratory.
struct LabPhase {
  double Z = 0, RHO = 0, V = 0, M = 0;
};
/// The phase of composition x with compressibility factor Z at T [K], P [atm] (LAB_PHASE_DENS).
LabPhase lab_phase(const Array<double, 1>& x, double Z, double T, double P);
/// The nine properties of a split (PROPS, or columns 1 .. 9 of a stage) of the liquid L and the vapour G
/// with vapour fraction V: Z, density, molar volume and molar mass of each, liquid first, then the mass
/// fraction of vapour M_G V / ((1 - V) M_L + M_G V). One phase is L = G with V 0 or 1.
void lab_split_properties(const LabPhase& L, const LabPhase& G, double V, double* out);

/// Columns 10 .. 12 of stage s from its vapour fraction V(s) and the saturation volume VSAT: liquid
/// dropout 100 (1 - V) V_L / VSAT, relative volume ((1 - V) V_L + V V_V) / VSAT and the mixture Z.
void lab_volume_columns(LabStages& st, int s, double VSAT);

// Constant-mass expansion.
/// The report on the normalised composition z: the component table, the saturation search and the K-value
/// fit (PVT_PSAT), the expansion with the equation of state and the expansion with the K-value equation.
void PVT_CME(Array<double, 1>& z);
/// Stages 1 .. n of the table from the K-value equation at temperature T [K].
void PVT_CME_STEP(const Array<double, 1>& z, double T, int n, LabStages& st);
/// Molar mass M [g/mol], molar volume V = RLAB Z T / P [cm3/mol] and mass density RHO [kg/m3] of a phase
/// of composition x with compressibility factor Z at T [K] and P [atm].
void LAB_PHASE_DENS(const Array<double, 1>& x, double Z, double T, double P, double& RHO, double& M,
                    double& V);

// Saturation pressure and K-value tables.
/// Brackets and finds the saturation pressure PSAT [atm] (KIND 0 bubble point, 1 saturation point,
/// other values undetermined), replaces the stage pressures by n = 6 from PSAT down, flashes them, fits
/// the K-value equation and fills the volumetric columns 10 .. 12.
void PVT_PSAT(Array<double, 1>& z, double T, int& n, LabStages& st, double& PSAT, int& KIND);
/// Bisection on the phase state between PLOW (two-phase side) and PHIGH (one-phase side), both updated;
/// PSAT, the saturation volume VSAT [cm3/mol] (also VSATLAB) and KIND; the saturation-point block on
/// "TEST.MES".
void PVT_SATPOINT(Array<double, 1>& z, double T, double& PLOW, double& PHIGH, double& PSAT, double& VSAT,
                  int& KIND);
/// Flashes stages 1 .. n into the table and KIEOS; with KIFIT = 1 also fits KIEQA .. KIEQD, fills KIEQU
/// and prints both K-value tables on unit 11.
void PVT_KI_TABLES(Array<double, 1>& z, double T, int n, LabStages& st);
/// Least-squares line y = A + B x through the points (x(k), y(k)), k = 1 .. n.
void LSQ_LINE(const Array<double, 1>& y, const Array<double, 1>& x, double& A, double& B, int n);

// Laboratory cubic equation of state (Peng-Robinson constants, no volume shift, KIJLAB).
/// IDNLAB from MODE (1 for MODE < 3, else 2), then CUBEOS; DLNPHIDN is filled only with MODE >= 3.
void CUBEOS_FRONT(int MODE, int IPH, double T, double P, double& Z, const Array<double, 1>& x,
                  Array<double, 1>& LNPHI, Array<double, 2>& DLNPHIDN);
/// One phase of composition x (normalised inside) at T [K], P [atm]: the root Z requested by IPH (+1
/// liquid, -1 vapour, 0 the lower Gibbs energy), ln phi and, with IDNLAB = 2, n dln phi_i/dn_j.
void CUBEOS(int IPH, double T, double P, double& Z, const Array<double, 1>& x, Array<double, 1>& LNPHI,
            Array<double, 2>& DLNPHIDN);
/// Pure-component parameters LABAI, LABBI, LABC1I, LABC2I at T [K], kept until the temperature changes.
void CUBEOS_TPARAM(double T);
/// Mixing rules on x normalised into xn: a_ij = sqrt(a_i a_j) (1 - k_ij), S_i = 2 sum_j xn_j a_ij and the
/// mixture a, b, c1, c2; the binary-coefficient table on unit 11 while NCUBEOS = 1.
void BINARY_KIJ(const Array<double, 1>& x, Array<double, 1>& xn, Array<double, 2>& AIJ, Array<double, 1>& S,
                double& A, double& B, double& C1, double& C2);
/// One root Z of Z^3 + k2 Z^2 + k1 Z + k0 = 0 for the reduced parameters A, B, C, D of a phase, chosen by
/// IPH as in CUBEOS.
void ZROOT_NEWTON(int IPH, double A, double B, double C, double D, double K2, double K1, double K0,
                  double& Z);
/// Calls of ZROOT_NEWTON whose Newton iteration reached its limit and went on with the last iterate.
extern long zroot_newton_limits;

// Two-phase P-T flash.
/// Splits z (normalised in place) at T [K], P [atm] into liquid x and vapour y with vapour fraction V;
/// IPH 1 for two phases, else 0 (V = 1, x = y = z); PROPS(1 .. 9) as columns 1 .. 9 of the stage table,
/// the denser phase as the liquid.
void PTFLASH(Array<double, 1>& z, double T, double P, Array<double, 1>& x, Array<double, 1>& y, double& V,
             int& IPH, Array<double, 1>& PROPS);
/// Stability test of z from two Wilson-type trial phases; when unstable (IPH = 1) initial ln K from the
/// stationary points refined by two cycles of successive substitution with extrapolation.
void PT_FLASH_2PH(int N, double T, double P, Array<double, 1>& lnK, const Array<double, 1>& z, int& IPH);
/// The memoryless BFGS step H g of the stability test, H the update of the identity by s = alpha -
/// alpha_prev and y = g - g_prev; the gradient itself when s.y = 0.
void PT_MATVEC(int N, const Array<double, 1>& y, const Array<double, 1>& s, const Array<double, 1>& g,
               Array<double, 1>& step);
/// Polynomial extrapolation of the n vectors X(1 .. n, 1 .. N) of a substitution cycle with weights w;
/// the result replaces X(n, .), which is kept when the extrapolation system is singular.
void PT_SPLIT_NEWTON(int n, int N, Array<double, 2>& X, const Array<double, 1>& w);
/// The final split: RR_TWO with ln K and V.
void PT_RR_SCALED(int N, Array<double, 1>& x, Array<double, 1>& y, const Array<double, 1>& z, double& V,
                  const Array<double, 1>& lnK);
/// SUM = sum v(1 .. N); with NORMALISE != 0, N > 0 and SUM != 0 every v_i becomes v_i / SUM, a zero v_i
/// first replaced by 1e-15 SUM.
void VSUM(int N, Array<double, 1>& v, double& SUM, int NORMALISE);

// Report pieces.
/// Console: the heading and the component table (z, TCLAB, PCLAB, OMLAB, MWLAB, FNI, TBOIL).
void lab_print_components(const Array<double, 1>& z);
/// Console: an expansion from the temperature line on (stages 1 .. n).
void lab_print_expansion(int n, const LabStages& st);
/// Unit 11: the K-value tables of the equation of state and of the fitted equation (stages 1 .. n).
void lab_print_k_tables(int n, const Array<double, 1>& P);
/// "TEST.MES": the saturation-point block.
void lab_print_saturation(double PSAT, double VSAT, int KIND);
/// The six stage pressures P(1 .. 6) from PSAT [atm] down in one step chosen by PSAT; a PSAT below 1 atm
/// stops the run.
void lab_saturation_stages(double PSAT, Array<double, 1>& P);
/// Ends the run with the laboratory's stop message on "TEST.MES": the reason, " CAN NOT BE USED IN THIS
/// CASE" and an empty line.
[[noreturn]] void lab_refuse(std::string_view reason);

}  // namespace mrx
