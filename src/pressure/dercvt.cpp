// DERCVT: the derivatives of every block's total fluid volume VT with respect to its pressure at fixed
// component moles (DVTDP) and to the moles of each component at fixed pressure (VBAR, water last),
// with the phase split held at equilibrium. VT = Nw/DENM(n, 1) + sum over the hydrocarbon phases of
// n_p Z_p R T/P, and v(k, p) = (R T/P)(Z_p + n_p dZ_p/dn_k) is the partial molar volume of k in p.
//
// One hydrocarbon phase: VBAR(k) = v(k, p), DVTDP = dVw/dP + n R T (dZ/dP/P - Z/P^2).
// Two, A and B (B the gas when gas is present): the moles of A are the independent variables and B
// holds the block's moles less A's. Equal fugacities give H dnA/dN_m = JB e_m and H dnA/dP =
// d ln fB/dP - d ln fA/dP, with H = JA + JB the sum of the phases' ln-fugacity Jacobians (the
// Gibbs-energy Hessian of the split), so that VBAR(m) = v(m, B) + w . dnA/dN_m and DVTDP = dVw/dP +
// sum_p dVp/dP + w . dnA/dP, w = v(., A) - v(., B). H is symmetric: one solve y = H^-1 w per block
// gives every w . H^-1 r as y . r. Three: the moles of phases 2 and 4 are independent and phase 3
// holds the rest, one system of order 2 NC.
//
// Each stage works on a whole list: arrays by list entry first, the entry loop innermost, and every
// Hessian of a list in one call of MCHOL_BLOCKS. A Hessian that is not positive definite is factorised
// again, twice at most, with the diagonal shift of its previous attempt; one still failing is reported
// on "TEST.MES" and asks for a halved next step.
//
// The saturations' answer to the pressure at fixed moles, dsat_dp, of the blocks with two or three
// hydrocarbon phases that a producer completes (answer_blocks), for the producers' well terms. The saturation
// routine gives the water Sw = Nw/(PV DENM(n, 1)) and lets the hydrocarbon phases share 1 - Sw in proportion
// to their volumes Vp = n_p/DENM(n, p), so that with V = sum Vp and f_p = Vp/V
//   dSw/dP = -Sw (dPV/dP / PV + DENSWS CW / DENM(n, 1)),
//   dS_p/dP = -f_p dSw/dP + (1 - Sw)(dVp/dP - f_p dV/dP)/V,
// dPV/dP that of the pore-volume law applied after the solve (CF POR VB; on the element grids the
// corners' CF POR SCVVOL with every vertex pressure moving together, as the accumulation term takes
// it; the pore volume of the geomechanics is not followed). Each phase's dVp/dP holds its own volume
// change at fixed phase moles and v(., p) . dn_p/dP, the phase-mole transfer from dnA/dP = H^-1 p: the
// linearised update has that solve already, the one-solve road takes one more solve with its factors
// (refactorising the saved Hessians when an entry was factorised again). The entries of a block sum
// to 0; the block's last phase closes the sum, as in the saturation routine.

#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "data/state_text.hpp"
#include "data/unit_numbers.hpp"
#include "grids/mesh_arrays.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

constexpr const char* TWO_PHASE_CAUTION =
    "1X '********** CAUTION **********' / 1X 'FROM    : SUBROUTINE DERCVT' / 1X 'HESSIAN MATRIX IS NOT SPD '";
constexpr const char* THREE_PHASE_CAUTION =
    "1X '********** CAUTION **********' / 1X 'FROM    : SUBROUTINE DERCVT' / "
    "1X 'HESSIAN MATRIX IS NOT SPD FOR' I2 1X '-HYDROCARBON PHASE GRID BLOCK(S)' / 1X 'GRID BLOCK "
    "INDEX(ES):'";
constexpr const char* BLOCK_NUMBERS = "1X (15I5)";

/// Columns 1..COLS of A over rows 1..N set to zero.
void zero_columns(Array<double, 2>& A, int N, int COLS) {
  for (int k = 1; k <= COLS; ++k) {
    double* __restrict a = A.ptr(1, k);
    for (int e = 0; e < N; ++e) a[e] = 0.0;
  }
}

/// PMV(t, k) = 1/DENM + n R T/P dZ/dn_k of the phase of slot S0 + t, t = 1..COUNT: the partial molar
/// volume of k in the phase.
void partial_molar_volumes(int S0, int COUNT, int NC) {
  const double ONE = CONSTANTS.ONE, RT = ROCKFLUID.RT;
  const double* __restrict rho = VDENM.ptr(S0 + 1);
  const double* __restrict n = VPMOLES.ptr(S0 + 1);
  const double* __restrict pinv = VPINV.ptr(S0 + 1);
  for (int k = 1; k <= NC; ++k) {
    const double* __restrict dz = VDZDN.ptr(S0 + 1, k);
    double* __restrict v = PMV.ptr(1, k);
    for (int e = 0; e < COUNT; ++e) v[e] = ONE / rho[e] + n[e] * RT * pinv[e] * dz[e];
  }
}

/// n_p (dZ_p/dP - Z_p/P) of the phase of slot s at 1/P = pinv: its volume change per psi at fixed phase
/// moles over R T/P.
inline double fixed_moles_z_slope(int s, double pinv) {
  return VPMOLES(s) * (VDZDP(s) - VZFACT(s) * pinv);
}

/// Factorises and solves the systems of entries 1..NBL (order N) filled in HESSBL, RHSBL and their
/// copies HESSSV, RHSSV, keeping each solution in SOLSV; an entry not positive definite is restored
/// from the copies and factorised again with the shift its previous attempt returned, twice at most
/// (`repeated` tells whether any was). Returns the number of entries still not positive definite,
/// listed in LNSPD.
int factorise_with_repeats(int NBL, int N, bool& repeated) {
  auto& MARK = BLOCKSTATE.BWORK1;   // 1 positive definite, 0 not, -1 not factorised in the latest repeat
  auto& SHIFT = BLOCKSTATE.BWORK2;  // the shifts on their way between list positions
  const double ZERO = CONSTANTS.ZERO, ONE = CONSTANTS.ONE;
  MCHOL_BLOCKS(NBL, N, 3);
  for (int i = 1; i <= N; ++i)
    for (int b = 1; b <= NBL; ++b) SOLSV(b, i) = SOLBL(b, i);
  for (int b = 1; b <= NBL; ++b)
    if (LSPDBL(b) != 0) MARK(b) = ONE;
  int count = 0;
  FIND_EQUAL(NBL, MARK.data(), 1, ZERO, LNSPD.data(), count);
  repeated = count > 0;
  for (int repeat = 1; count > 0; ++repeat) {
    if (repeat > 2) break;
    // The failing entries to the front of the batch, each with its saved matrix, vector and shift.
    for (int m = 1; m <= count; ++m) SHIFT(m) = ADDBL(LNSPD(m));
    for (int j = 1; j <= N; ++j)
      for (int i = 1; i <= N; ++i)
        for (int m = 1; m <= count; ++m) HESSBL(m, i, j) = HESSSV(LNSPD(m), i, j);
    for (int i = 1; i <= N; ++i)
      for (int m = 1; m <= count; ++m) RHSBL(m, i) = RHSSV(LNSPD(m), i);
    for (int m = 1; m <= count; ++m) ADDBL(m) = SHIFT(m);
    MCHOL_BLOCKS(count, N, 3);
    // Solutions, markers and shifts back to their entries.
    for (int i = 1; i <= N; ++i)
      for (int m = 1; m <= count; ++m) SOLSV(LNSPD(m), i) = SOLBL(m, i);
    for (int b = 1; b <= NBL; ++b) MARK(b) = -ONE;
    for (int m = 1; m <= count; ++m) SHIFT(m) = ADDBL(m);
    for (int m = 1; m <= count; ++m) {
      MARK(LNSPD(m)) = LSPDBL(m) != 0 ? ONE : ZERO;
      ADDBL(LNSPD(m)) = SHIFT(m);
    }
    FIND_EQUAL(NBL, MARK.data(), 1, ZERO, LNSPD.data(), count);
  }
  return count;
}

/// H^-1 RHSBL into SOLBL for the entries 1..NBL (order N) after factorise_with_repeats: with the
/// factors of its first factorisation when no entry was factorised again, else with the saved
/// Hessians factorised afresh without shift. LSPDBL then tells the entries positive definite, the same
/// that the first factorisation found (a repeat never makes one so).
void solve_saved_hessians(int NBL, int N, bool repeated) {
  if (!repeated) {
    MCHOL_BLOCKS(NBL, N, 2);
    return;
  }
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) {
      const double* __restrict h = HESSSV.ptr(1, i, j);
      double* __restrict f = HESSBL.ptr(1, i, j);
      for (int e = 0; e < NBL; ++e) f[e] = h[e];
    }
  for (int b = 1; b <= NBL; ++b) ADDBL(b) = 0.0;
  MCHOL_BLOCKS(NBL, N, 3);
}

/// Whether a block of entries 1..NBL of LIST is in answer_blocks.
bool any_answered(const Array<int, 1>& LIST, int NBL) {
  const auto& entry = BLOCKSTATE.answer_entry;
  for (int b = 1; b <= NBL; ++b)
    if (entry(LIST(b)) != 0) return true;
  return false;
}

/// slot_dvdp of the entries 1..NBL of a list whose blocks hold M hydrocarbon phases each (2 or 3, in
/// the slots S0 + M (b - 1) + 1..M, PMV slots M (b - 1) + 1..M) and are in answer_blocks: each
/// phase's volume change per psi at fixed block moles, its own at fixed phase moles and v(., p) .
/// dn_p/dP, the phase-mole transfer per psi of the independent phases in SOLBL. A pair: the phase of
/// its first slot gains ISGNPH(b) SOLBL(b, k) of component k, the other loses it; its slots take their
/// own 1/P. A triple: phases 2 and 4 gain SOLBL(b, k) and SOLBL(b, NC + k), phase 3 loses both; its
/// slots take the 1/P of the last.
void phase_volume_slopes(const Array<int, 1>& LIST, int NBL, int S0, int M) {
  const auto& entry = BLOCKSTATE.answer_entry;
  const int NC = COMPONENTS.NC;
  const double RT = ROCKFLUID.RT;
  for (int b = 1; b <= NBL; ++b) {
    if (entry(LIST(b)) == 0) continue;
    const int s1 = S0 + M * (b - 1) + 1, v1 = M * (b - 1) + 1;
    for (int t = 0; t < M; ++t) {
      const double pinv = VPINV(M == 2 ? s1 + t : s1 + M - 1);
      slot_dvdp(s1 + t) = RT * pinv * fixed_moles_z_slope(s1 + t, pinv);
    }
    for (int k = 1; k <= NC; ++k) {
      if (M == 2) {
        const double dn1 = ISGNPH(b) * SOLBL(b, k);
        slot_dvdp(s1) += PMV(v1, k) * dn1;
        slot_dvdp(s1 + 1) -= PMV(v1 + 1, k) * dn1;
      } else {
        const double dn2 = SOLBL(b, k), dn4 = SOLBL(b, NC + k);
        slot_dvdp(s1) += PMV(v1, k) * dn2;
        slot_dvdp(s1 + 1) -= PMV(v1 + 1, k) * (dn2 + dn4);
        slot_dvdp(s1 + 2) += PMV(v1 + 2, k) * dn4;
      }
    }
  }
}

/// dsat_dp of the blocks of entries 1..NBL of a list whose blocks hold M hydrocarbon phases each, in
/// the slots S0 + M (b - 1) + 1..M, and are in answer_blocks, from slot_dvdp and the water's slope in
/// BWORK3 (by block number): dS_p/dP = -f_p dSw/dP + (1 - Sw)(dVp/dP - f_p dV/dP)/V for all but the
/// last phase, which closes the sum to 0. An entry whose Hessian is not positive definite (LSPDBL 0)
/// keeps its row of zeros: the split has no answer to the pressure there, and the well term takes none.
void saturation_slopes(const Array<int, 1>& LIST, int NBL, int S0, int M) {
  auto& dsat_dp = BLOCKSTATE.dsat_dp;
  const auto& entry = BLOCKSTATE.answer_entry;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& sw_slope = BLOCKSTATE.BWORK3;
  for (int b = 1; b <= NBL; ++b) {
    const int n = LIST(b);
    if (LSPDBL(b) == 0 || entry(n) == 0) continue;
    const int first = S0 + M * (b - 1), last = LSLPH(S0 + M * b);
    double V = 0.0, dV = 0.0;  // the hydrocarbon volume and its slope
    for (int t = 1; t <= M; ++t) {
      V += VPMOLES(first + t) / VDENM(first + t);
      dV += slot_dvdp(first + t);
    }
    dsat_dp(n, 1) = sw_slope(n);
    dsat_dp(n, last) = -sw_slope(n);
    for (int t = 1; t < M; ++t) {
      const int s = first + t;
      const double f = VPMOLES(s) / VDENM(s) / V;
      const double ds = (1.0 - SAT(n, 1)) * (slot_dvdp(s) - f * dV) / V - f * sw_slope(n);
      dsat_dp(n, LSLPH(s)) = ds;
      dsat_dp(n, last) -= ds;
    }
  }
}

/// Factorises the NBL Hessians of order N without solving; true when every one is positive definite.
bool all_positive_definite(int NBL, int N) {
  FLASHCTL.IHINDB = 0;
  MCHOL_BLOCKS(NBL, N, 1);
  return FLASHCTL.IHINDB != 1;
}

/// Abandons the linearised update for the rest of the step; MAIN runs the next step with KI = 0.
void leave_linearised_update() {
  EOSOPTS.KI = 0;
  RUNCONTROL.KIFLAG = 1;
}

/// A Hessian still indefinite after its repeats: one more in NSPDCH, and the next step halved.
void count_indefinite() {
  FLASHCTL.NSPDCH += 1;
  RUNCONTROL.HALVE = 1;
}

// D2. Water terms by block number: WVOL = 1/DENM(n, 1), WDVDP = -Nw DENSWS CW/DENM(n, 1)^2.
void water_terms() {
  const auto& F = FLASHCTL;
  const auto& DENM = BLOCKSTATE.DENM;
  const auto& PMOLES = BLOCKSTATE.PMOLES;
  const double ONE = CONSTANTS.ONE, ZERO = CONSTANTS.ZERO;
  const double dens_cw = ROCKFLUID.DENSWS * ROCKFLUID.CW;
  for (int g = 1; g <= F.NBL1; ++g) {
    const int n = F.LBL1(g);
    WVOL(n) = ONE / DENM(n, 1);
    WDVDP(n) = ZERO - WVOL(n) * WVOL(n) * dens_cw * PMOLES(n, 1);
  }
}

// D2 (continued). The water saturation's slope dSw/dP into BWORK3 by block number, for the blocks of
// answer_blocks when some block has two or three hydrocarbon phases: Sw = Nw/(PV DENM(n, 1)) with
// DENM(n, 1) = DENSWS (1 + CW (P - PW)) (DENSWS alone when CW is not positive) and the pore volume's
// dPV/dP; 0 where the saturation routine holds Sw at a bound. Gas dissolved in the water (ISOLU, IFOSW)
// is not followed, as in WDVDP.
void water_saturation_slopes() {
  const auto& F = FLASHCTL;
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  if (F.NBL3 + F.NBL4 < 1 || B.answer_count < 1) return;
  auto& slope = BLOCKSTATE.BWORK3;
  const int NC1 = COMPONENTS.NC1;
  const bool mesh = G.IGEOM == 20 || G.IGEOM == 30;
  if (mesh) mesh_pore_compressibility(slope);
  const double dens_cw = ROCKFLUID.CW > 0.0 ? ROCKFLUID.DENSWS * ROCKFLUID.CW : 0.0;
  for (int a = 1; a <= B.answer_count; ++a) {
    const int n = B.answer_blocks(a);
    const double dpv = mesh ? slope(n) : G.CF(n) > 0.0 ? G.CF(n) * G.POR(n) * G.VB(n) : 0.0;
    const double sw = water_saturation(B.TNK(n, NC1), B.PV(n), B.DENM(n, 1));
    slope(n) = sw > 0.0 && sw < 1.0 ? -sw * (dpv / B.PV(n) + dens_cw / B.DENM(n, 1)) : 0.0;
  }
}

// D3. Blocks with one hydrocarbon phase: slot s = entry b = list position q.
void one_phase_blocks() {
  const auto& F = FLASHCTL;
  const int NBL2 = F.NBL2, NC = COMPONENTS.NC;
  const double RT = ROCKFLUID.RT;
  if (NBL2 < 1) return;
  const double* __restrict pinv = VPINV.data();
  const double* __restrict n = VPMOLES.data();
  const double* __restrict z = VZFACT.data();
  for (int k = 1; k <= NC; ++k) {
    const double* __restrict dz = VDZDN.ptr(1, k);
    double* __restrict v = VBARL.ptr(1, k);
    for (int e = 0; e < NBL2; ++e) v[e] = pinv[e] * RT * (n[e] * dz[e] + z[e]);
  }
  const double* __restrict dzdp = VDZDP.data();
  double* __restrict sdvdp = SDVDP.data();
  for (int e = 0; e < NBL2; ++e) sdvdp[e] = RT * pinv[e] * n[e] * (dzdp[e] - z[e] * pinv[e]);
  for (int b = 1; b <= NBL2; ++b) {
    const int blk = F.LBL2(b);
    DVTDPL(b) = SDVDP(b) + WDVDP(blk);
    VBARL(b, NC + 1) = WVOL(blk);
  }
}

// D4. Blocks with two hydrocarbon phases: entry b of LBL3, list position q = NBL2 + b, slots
// s1 = NBL2 + 2b - 1 and s2 = NBL2 + 2b (PMV slots 2b - 1 and 2b). KI_COPY is the flash option as the
// call found it; the linearised update sets it to 0 when a Hessian is not positive definite.
void two_phase_blocks(int& KI_COPY) {
  auto& F = FLASHCTL;
  const int NBL2 = F.NBL2, NBL3 = F.NBL3, NC = COMPONENTS.NC;
  const double ZERO = CONSTANTS.ZERO, RT = ROCKFLUID.RT;
  if (NBL3 < 1) return;
  const auto& LBL3 = F.LBL3;
  auto& MARK = BLOCKSTATE.BWORK1;
  // Contiguous columns over the entries: element (q, i, j) of a position-indexed matrix of entry e
  // (0-based) lies at ptr(NBL2 + 1, i, j)[e].
  auto d2 = [&](int i, int j) { return DLFDN2.ptr(NBL2 + 1, i, j); };
  auto d3 = [&](int i, int j) { return DLFDN3.ptr(NBL2 + 1, i, j); };
  auto d4 = [&](int i, int j) { return DLFDN4.ptr(NBL2 + 1, i, j); };
  const int* __restrict sg = ISGNPH.data();
  // Phase B's ln-fugacity Jacobian column m into RHSBL: DLFDN4 when phase 4 is B (cB = 1), else DLFDN3.
  auto jacobian_of_b = [&](int m) {
    for (int j = 1; j <= NC; ++j) {
      const double* __restrict a3 = d3(j, m);
      const double* __restrict a4 = d4(j, m);
      double* __restrict r = RHSBL.ptr(1, j);
      for (int e = 0; e < NBL3; ++e) r[e] = double((1 + sg[e]) / 2) * a4[e] + a3[e];
    }
  };
  // p_b = d ln fB/dP - d ln fA/dP into RHSBL.
  auto pressure_vector = [&]() {
    for (int k = 1; k <= NC; ++k)
      for (int b = 1; b <= NBL3; ++b) {
        const int s1 = NBL2 + 2 * b - 1;
        RHSBL(b, k) = ISGNPH(b) * (VDLFDP(s1 + 1, k) - VDLFDP(s1, k));
      }
  };

  // 1. Partial molar volumes of both phases.
  partial_molar_volumes(NBL2, 2 * NBL3, NC);
  for (;;) {
    // 2. Orientation of each pair; markers and shifts cleared.
    for (int b = 1; b <= NBL3; ++b) {
      ISGNPH(b) = LSLPH(NBL2 + 2 * b - 1) == 3 ? -1 : 1;
      MARK(b) = ZERO;
      ADDBL(b) = ZERO;
      DVHCDP(b) = ZERO;
    }
    zero_columns(DVHCDN, NBL3, NC);
    // 3. Hessian H = DLFDN2 + DLFDN3 + DLFDN4 (the absent phase's matrix is zero), from its upper
    // triangle into both triangles of the batch matrix and of its copy.
    for (int j = 1; j <= NC; ++j)
      for (int i = 1; i <= j; ++i) {
        const double* __restrict a2 = d2(i, j);
        const double* __restrict a3 = d3(i, j);
        const double* __restrict a4 = d4(i, j);
        double* hu = HESSBL.ptr(1, i, j);
        double* hl = HESSBL.ptr(1, j, i);
        double* su = HESSSV.ptr(1, i, j);
        double* sl = HESSSV.ptr(1, j, i);
        for (int e = 0; e < NBL3; ++e) hu[e] = hl[e] = su[e] = sl[e] = a2[e] + a3[e] + a4[e];
      }
    // 4. Right-hand side w = v(., A) - v(., B).
    for (int k = 1; k <= NC; ++k)
      for (int b = 1; b <= NBL3; ++b) {
        const double w = ISGNPH(b) * (PMV(2 * b - 1, k) - PMV(2 * b, k));
        RHSBL(b, k) = w;
        RHSSV(b, k) = w;
      }
    if (KI_COPY != 2) break;
    // 5. Linearised update: every Hessian must be positive definite, else the plain road from step 2.
    if (all_positive_definite(NBL3, NC)) break;
    leave_linearised_update();
    KI_COPY = 0;
  }

  if (KI_COPY == 2) {
    // The phase-mole derivatives themselves, NC + 1 solves with the one factorisation: dnA/dN_m =
    // H^-1 (JB column m), dnB/dN_m = e_m - dnA/dN_m, dnA/dP = H^-1 p, dnB/dP = -dnA/dP.
    const auto& IDNC = IDMAT;
    for (int m = 1; m <= NC; ++m) {
      jacobian_of_b(m);
      MCHOL_BLOCKS(NBL3, NC, 2);
      for (int i = 1; i <= NC; ++i) {
        const double id = IDNC(i, m);
        for (int b = 1; b <= NBL3; ++b) {
          const int n = LBL3(b);
          DNDNA(n, i, m) = SOLBL(b, i);
          DNDNB(n, i, m) = id - SOLBL(b, i);
          DVHCDN(b, m) += RHSSV(b, i) * SOLBL(b, i);
        }
      }
    }
    pressure_vector();
    MCHOL_BLOCKS(NBL3, NC, 2);
    for (int i = 1; i <= NC; ++i)
      for (int b = 1; b <= NBL3; ++b) {
        const int n = LBL3(b);
        DNDPA(n, i) = SOLBL(b, i);
        DNDPB(n, i) = ZERO - SOLBL(b, i);
        DVHCDP(b) += RHSSV(b, i) * SOLBL(b, i);
      }
  } else {
    // 6 and 7. One solve y = H^-1 w per entry, repeated for the entries not positive definite.
    bool repeated = false;
    const int count = factorise_with_repeats(NBL3, NC, repeated);
    if (count > 0) {
      for (int m = 1; m <= count; ++m) write_fmt(MES_UNIT, TWO_PHASE_CAUTION);
      count_indefinite();
    }
    // 8. Phase transfer per mole added: w . H^-1 (JB column k) = y . (JB column k).
    for (int k = 1; k <= NC; ++k) {
      double* __restrict dv = DVHCDN.ptr(1, k);
      for (int j = 1; j <= NC; ++j) {
        const double* __restrict a3 = d3(j, k);
        const double* __restrict a4 = d4(j, k);
        const double* __restrict y = SOLSV.ptr(1, j);
        for (int e = 0; e < NBL3; ++e) dv[e] += (double((1 + sg[e]) / 2) * a4[e] + a3[e]) * y[e];
      }
    }
    // 10. Phase transfer per unit pressure: y . p.
    pressure_vector();
    for (int k = 1; k <= NC; ++k)
      for (int b = 1; b <= NBL3; ++b) DVHCDP(b) += SOLSV(b, k) * RHSBL(b, k);
    // The transfer itself, dnA/dP = H^-1 p, for the saturations of the answered blocks.
    if (any_answered(LBL3, NBL3)) solve_saved_hessians(NBL3, NC, repeated);
  }

  // 9. The partial molar volume of phase B: slot 2b when cB = 1, slot 2b - 1 when cB = 0.
  for (int k = 1; k <= NC; ++k)
    for (int b = 1; b <= NBL3; ++b) {
      const int cb = (1 + ISGNPH(b)) / 2;
      DVHCDN(b, k) += cb * PMV(2 * b, k) + (1 - cb) * PMV(2 * b - 1, k);
    }
  // 11. Both phases' volume change at fixed phase moles.
  for (int b = 1; b <= NBL3; ++b) {
    const int s1 = NBL2 + 2 * b - 1, s2 = s1 + 1;
    DVHCDP(b) += RT * VPINV(s1) * (fixed_moles_z_slope(s1, VPINV(s1)) + fixed_moles_z_slope(s2, VPINV(s2)));
  }
  // 12. Results at the list positions, with the water terms.
  for (int k = 1; k <= NC; ++k)
    for (int b = 1; b <= NBL3; ++b) VBARL(NBL2 + b, k) = DVHCDN(b, k);
  for (int b = 1; b <= NBL3; ++b) {
    const int n = LBL3(b);
    VBARL(NBL2 + b, NC + 1) = WVOL(n);
    DVTDPL(NBL2 + b) = DVHCDP(b) + WDVDP(n);
  }
  // 13. The saturations' answer, dnA/dP = SOLBL = -dnB/dP.
  phase_volume_slopes(LBL3, NBL3, NBL2, 2);
  saturation_slopes(LBL3, NBL3, NBL2, 2);
}

// D5. Blocks with three hydrocarbon phases: entry b of LBL4, list position pb = NBL2 + NBL3 + b,
// slots S0 + 3b - 2, - 1, + 0 for phases 2, 3, 4 (PMV slots 3b - 2, 3b - 1, 3b), S0 = NBL2 + 2 NBL3.
// The system's unknowns are the moles of phase 2 (positions 1..NC) and of phase 4 (NC + 1..2 NC).
void three_phase_blocks() {
  auto& F = FLASHCTL;
  const int NBL2 = F.NBL2, NBL3 = F.NBL3, NBL4 = F.NBL4, NC = COMPONENTS.NC, N2 = 2 * NC;
  const int S0 = NBL2 + 2 * NBL3, Q0 = NBL2 + NBL3;
  const double ZERO = CONSTANTS.ZERO, RT = ROCKFLUID.RT;
  if (NBL4 < 1) return;
  const auto& LBL4 = F.LBL4;
  auto& MARK = BLOCKSTATE.BWORK1;
  auto d2 = [&](int i, int j) { return DLFDN2.ptr(Q0 + 1, i, j); };
  auto d3 = [&](int i, int j) { return DLFDN3.ptr(Q0 + 1, i, j); };
  auto d4 = [&](int i, int j) { return DLFDN4.ptr(Q0 + 1, i, j); };
  // p = (d ln f3/dP - d ln f2/dP, d ln f3/dP - d ln f4/dP) into RHSBL.
  auto pressure_vector = [&]() {
    for (int i = 1; i <= NC; ++i)
      for (int b = 1; b <= NBL4; ++b) {
        const int s3 = S0 + 3 * b - 1;
        RHSBL(b, i) = VDLFDP(s3, i) - VDLFDP(s3 - 1, i);
        RHSBL(b, NC + i) = VDLFDP(s3, i) - VDLFDP(s3 + 1, i);
      }
  };

  // 1. Partial molar volumes of the three phases.
  partial_molar_volumes(S0, 3 * NBL4, NC);
  bool linearised = EOSOPTS.KI == 2;
  for (;;) {
    // 2. Markers, shifts and sums cleared.
    for (int b = 1; b <= NBL4; ++b) {
      MARK(b) = ZERO;
      ADDBL(b) = ZERO;
      DVHCDP(b) = ZERO;
    }
    zero_columns(DVHCDN, NBL4, NC);
    // 3 and 5. w = (v(., 2) - v(., 3), v(., 4) - v(., 3)).
    for (int i = 1; i <= NC; ++i)
      for (int b = 1; b <= NBL4; ++b) {
        const double w2 = PMV(3 * b - 2, i) - PMV(3 * b - 1, i);
        const double w4 = PMV(3 * b, i) - PMV(3 * b - 1, i);
        RHSBL(b, i) = RHSSV(b, i) = w2;
        RHSBL(b, NC + i) = RHSSV(b, NC + i) = w4;
      }
    // 4 and 5. H = [D2 + D3, D3; D3, D4 + D3], every element.
    for (int j = 1; j <= NC; ++j)
      for (int i = 1; i <= NC; ++i) {
        const double* __restrict a2 = d2(i, j);
        const double* __restrict a3 = d3(i, j);
        const double* __restrict a4 = d4(i, j);
        double* __restrict h11 = HESSBL.ptr(1, i, j);
        double* __restrict h22 = HESSBL.ptr(1, NC + i, NC + j);
        double* __restrict h12 = HESSBL.ptr(1, i, NC + j);
        double* __restrict h21 = HESSBL.ptr(1, NC + i, j);
        double* __restrict s11 = HESSSV.ptr(1, i, j);
        double* __restrict s22 = HESSSV.ptr(1, NC + i, NC + j);
        double* __restrict s12 = HESSSV.ptr(1, i, NC + j);
        double* __restrict s21 = HESSSV.ptr(1, NC + i, j);
        for (int e = 0; e < NBL4; ++e) {
          h11[e] = s11[e] = a2[e] + a3[e];
          h22[e] = s22[e] = a4[e] + a3[e];
          h12[e] = h21[e] = s12[e] = s21[e] = a3[e];
        }
      }
    // 6 and 12. Linearised update (KI as it stands now): every Hessian must be positive definite.
    if (!linearised) break;
    if (all_positive_definite(NBL4, N2)) break;
    leave_linearised_update();
    linearised = false;
  }

  if (linearised) {
    // 13. The phase-mole derivatives of phases 2 and 4: H^-1 g(r) with g(r) = (D3 column r, D3 column
    // r), and H^-1 p.
    for (int r = 1; r <= NC; ++r) {
      for (int i = 1; i <= NC; ++i) {
        const double* __restrict a3 = d3(i, r);
        double* __restrict g2 = RHSBL.ptr(1, i);
        double* __restrict g4 = RHSBL.ptr(1, NC + i);
        for (int e = 0; e < NBL4; ++e) g2[e] = g4[e] = a3[e];
      }
      MCHOL_BLOCKS(NBL4, N2, 2);
      for (int i = 1; i <= NC; ++i)
        for (int b = 1; b <= NBL4; ++b) {
          DNDNA(LBL4(b), i, r) = SOLBL(b, i);
          DNDNB(LBL4(b), i, r) = SOLBL(b, NC + i);
        }
      for (int k = 1; k <= N2; ++k)
        for (int b = 1; b <= NBL4; ++b) DVHCDN(b, r) += RHSSV(b, k) * SOLBL(b, k);
    }
    pressure_vector();
    MCHOL_BLOCKS(NBL4, N2, 2);
    for (int i = 1; i <= NC; ++i)
      for (int b = 1; b <= NBL4; ++b) {
        DNDPA(LBL4(b), i) = SOLBL(b, i);
        DNDPB(LBL4(b), i) = SOLBL(b, NC + i);
      }
    for (int k = 1; k <= N2; ++k)
      for (int b = 1; b <= NBL4; ++b) DVHCDP(b) += RHSSV(b, k) * SOLBL(b, k);
  } else {
    // 6 and 7. One solve y = H^-1 w per entry, repeated for the entries not positive definite.
    bool repeated = false;
    const int count = factorise_with_repeats(NBL4, N2, repeated);
    if (count > 0) {
      // The block numbers in place of the entries, for the caution.
      for (int m = 1; m <= count; ++m) LNSPD(m) = LBL4(LNSPD(m));
      write_fmt(MES_UNIT, THREE_PHASE_CAUTION, 3);
      write_fmt(MES_UNIT, BLOCK_NUMBERS, items(LNSPD, count));
      if (count % 15 == 0) write_line(MES_UNIT, "");
      count_indefinite();
    }
    // 8. y . g(m), with both halves of g(m) the column m of D3.
    for (int m = 1; m <= NC; ++m) {
      double* __restrict dv = DVHCDN.ptr(1, m);
      for (int k = 1; k <= NC; ++k) {
        const double* __restrict a3 = d3(k, m);
        const double* __restrict y2 = SOLSV.ptr(1, k);
        const double* __restrict y4 = SOLSV.ptr(1, NC + k);
        for (int e = 0; e < NBL4; ++e) dv[e] += y2[e] * a3[e];
        for (int e = 0; e < NBL4; ++e) dv[e] += y4[e] * a3[e];
      }
    }
    // 10. y . p.
    pressure_vector();
    for (int k = 1; k <= N2; ++k)
      for (int b = 1; b <= NBL4; ++b) DVHCDP(b) += RHSBL(b, k) * SOLSV(b, k);
    // The transfer itself, the phase 2 and 4 moles' H^-1 p, for the saturations of the answered blocks.
    if (any_answered(LBL4, NBL4)) solve_saved_hessians(NBL4, N2, repeated);
  }

  // 9 and 13.2. The partial molar volume of phase 3 added.
  for (int m = 1; m <= NC; ++m)
    for (int b = 1; b <= NBL4; ++b) VBARL(Q0 + b, m) = DVHCDN(b, m) + PMV(3 * b - 1, m);
  // 14. The three phases' volume change at fixed phase moles (one pressure per block).
  for (int b = 1; b <= NBL4; ++b) {
    const int s2 = S0 + 3 * b - 2, s3 = s2 + 1, s4 = s2 + 2;
    const double pinv = VPINV(s4);
    DVHCDP(b) +=
        RT * pinv *
        (fixed_moles_z_slope(s2, pinv) + fixed_moles_z_slope(s3, pinv) + fixed_moles_z_slope(s4, pinv));
  }
  // 15. Water terms.
  for (int b = 1; b <= NBL4; ++b) {
    const int n = LBL4(b);
    VBARL(Q0 + b, NC + 1) = WVOL(n);
    DVTDPL(Q0 + b) = DVHCDP(b) + WDVDP(n);
  }
  // 16. The saturations' answer, the moles of phases 2 and 4 per psi in SOLBL (positions 1..NC and
  // NC + 1..2 NC).
  phase_volume_slopes(LBL4, NBL4, S0, 3);
  saturation_slopes(LBL4, NBL4, S0, 3);
}

// D6. The rows of the list positions to their blocks. A block with its aqueous phase and no
// hydrocarbon phase is in no hydrocarbon list; it takes its water volume and compressibility here, so
// that the pressure equation still sees them.
void scatter_to_blocks() {
  const auto& F = FLASHCTL;
  auto& VBAR = BLOCKSTATE.VBAR;
  auto& DVTDP = BLOCKSTATE.DVTDP;
  const int NBL2 = F.NBL2, NBL3 = F.NBL3, NBL4 = F.NBL4, NC1 = COMPONENTS.NC + 1;
  for (int g = 1; g <= F.NBL1; ++g) {
    const int n = F.LBL1(g);
    VBAR(n, NC1) = WVOL(n);
    DVTDP(n) = WDVDP(n);
  }
  const struct {
    const Array<int, 1>& list;
    int count, q0;
  } lists[] = {{F.LBL2, NBL2, 0}, {F.LBL3, NBL3, NBL2}, {F.LBL4, NBL4, NBL2 + NBL3}};
  for (const auto& l : lists) {
    for (int k = 1; k <= NC1; ++k)
      for (int b = 1; b <= l.count; ++b) VBAR(l.list(b), k) = VBARL(l.q0 + b, k);
    for (int b = 1; b <= l.count; ++b) DVTDP(l.list(b)) = DVTDPL(l.q0 + b);
  }
}

/// D7. Every derivative a finite number. They are formed from a state whose pressures, phases and
/// compositions the step before found finite, so a derivative that is not stops the run here, before
/// the pressure equation divides by it, naming the block, the quantity and the step whose state it was
/// formed from; and the critical data of the equation of state where they fail their own check (data it
/// cannot differentiate, such as propane at a critical pressure of 2 psia, describe no fluid). A sum of
/// x * 0 is 0 exactly when every value is finite, and the search runs only on a fault.
void check_derivatives() {
  const auto& VBAR = BLOCKSTATE.VBAR;
  const auto& DVTDP = BLOCKSTATE.DVTDP;
  const int NB = GRID.NB, NC1 = COMPONENTS.NC + 1;
  double sum = 0.0;
  for (int k = 1; k <= NC1; ++k)
    for (int n = 1; n <= NB; ++n) sum += VBAR(n, k) * 0.0;
  for (int n = 1; n <= NB; ++n) sum += DVTDP(n) * 0.0;
  if (sum == 0.0) return;
  for (int n = 1; n <= NB; ++n)
    for (int k = 0; k <= NC1; ++k) {
      const double v = k == 0 ? DVTDP(n) : VBAR(n, k);
      if (std::isfinite(v)) continue;
      const std::string name = k == 0 ? "DVTDP(" + std::to_string(n) + ")"
                                      : "VBAR(" + std::to_string(n) + "," + std::to_string(k) + ")";
      write_line(ECHO_UNIT, "");
      write_line(ECHO_UNIT, " ***** ERROR *****");
      write_line(ECHO_UNIT,
                 " PROGRAM STOPPED IN SUBROUTINE DERCVT DUE TO A NON-FINITE VOLUME DERIVATIVE " + name);
      write_line(ECHO_UNIT, " STEP " + std::to_string(RUNCONTROL.NSTEP + 1) + ", TIME " +
                                value_text(RUNCONTROL.TIME) + ", " + block_text(n) + ": " + name + " = " +
                                value_text(v) + ", PRES(" + std::to_string(n) +
                                ") = " + value_text(BLOCKSTATE.PRES(n)));
      const auto& RC = RUNCONTROL;
      const std::string from =
          RC.NSTEP > 0 ? "THAT STEP " + std::to_string(RC.NSTEP) + " LEFT" : "AT THE START OF THE RUN";
      write_line(ECHO_UNIT,
                 " FORMED FROM THE STATE OF THE BLOCK " + from + " AT TIME " + value_text(RC.TIME - RC.DT));
      if (const int i = component_of_impossible_critical_data(); i != 0) {
        write_line(ECHO_UNIT, impossible_critical_data_line(i));
        stop_for_critical_data("THE VOLUME DERIVATIVES OF THE BLOCK");
      }
      stop_run();
    }
}

}  // namespace

void DERCVT() {
  const int NB = GRID.NB, NC = COMPONENTS.NC;

  // D1. Set-up: the outputs of every block and the water terms cleared (a block in no list keeps 0
  // there), dsat_dp of the answered blocks; the phase-mole derivatives as well when the call starts
  // with the linearised update. The work of the lists (the kept solutions, the per-entry sums, the
  // rows by list position) is written before it is read, entry by entry, and is not cleared.
  if (EOSOPTS.KI == 2)
    for (int m = 1; m <= NC; ++m)
      for (int i = 1; i <= NC; ++i) {
        double* __restrict a = DNDNA.ptr(1, i, m);
        double* __restrict b = DNDNB.ptr(1, i, m);
        for (int e = 0; e < NB; ++e) a[e] = b[e] = 0.0;
      }
  for (Array<double, 2>* a : {&DNDPA, &DNDPB, &BLOCKSTATE.VBAR}) zero_columns(*a, NB, NC);
  for (int a = 1; a <= BLOCKSTATE.answer_count; ++a)
    for (int p = 1, n = BLOCKSTATE.answer_blocks(a); p <= COMPONENTS.NP; ++p) BLOCKSTATE.dsat_dp(n, p) = 0.0;
  for (Array<double, 1>* a : {&WDVDP, &WVOL, &BLOCKSTATE.DVTDP}) {
    double* __restrict v = a->data();
    for (int e = 0; e < NB; ++e) v[e] = 0.0;
  }
  int KI_COPY = EOSOPTS.KI;

  water_terms();              // D2
  water_saturation_slopes();  // D2
  one_phase_blocks();         // D3
  two_phase_blocks(KI_COPY);  // D4
  three_phase_blocks();       // D5
  scatter_to_blocks();        // D6
  check_derivatives();        // D7
}

}  // namespace mrx
