// EOS_LNPHI_DERIV: for every hydrocarbon phase of the blocks with two or three hydrocarbon phases, the
// derivatives of ln f_i (f_i the fugacity of component i in the phase) with respect to the moles n_j
// of every component of the phase, d ln f_i/d n_j = delta_ij/n_i - 1/n + d ln phi_i/d n_j, stored as
// one NC x NC matrix per phase at the block's list position (DLFDN2, DLFDN3, DLFDN4 by phase number),
// and d ln f_k/dP (VDLFDP, with the 1/P of the ideal part). Blocks of LBL2 get neither.
//
// Every term is a sweep over the multi-phase slots inside the component-pair loops; the one
// logarithm of each slot is formed once per step. The derivatives are those of the unshifted cubic:
// the volume shift adds to ln phi_k a term that does not depend on the phase composition.
#include <algorithm>
#include <cmath>

#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "pressure/three_parameter.hpp"

namespace mrx {

namespace {

/// Scatters the pair values VDLFWK of the multi-phase slots into element (q, i, j) of the matrix of
/// each slot's phase.
void scatter_pair(int i, int j) {
  const auto& F = FLASHCTL;
  const int NBL2 = F.NBL2, NBL3 = F.NBL3, NBL4 = F.NBL4;
  if (NBL3 + NBL4 < 1) return;
  const double* __restrict v = VDLFWK.data();
  const int* __restrict ph = LSLPH.data();
  double* const by_phase[] = {nullptr, nullptr, DLFDN2.ptr(1, i, j), DLFDN3.ptr(1, i, j),
                              DLFDN4.ptr(1, i, j)};
  // Two-phase entry m (q = NBL2 + m): slots NBL2 + 2m - 1 and NBL2 + 2m, at index t and t + 1.
  for (int m = 1; m <= NBL3; ++m) {
    const int t = NBL2 + 2 * m - 2, q = NBL2 + m - 1;
    by_phase[ph[t]][q] = v[t];
    by_phase[ph[t + 1]][q] = v[t + 1];
  }
  // Three-phase entry m: its slots hold phases 2, 3 and 4 in order.
  double* __restrict m2 = by_phase[2];
  double* __restrict m3 = by_phase[3];
  double* __restrict m4 = by_phase[4];
  const int T0 = NBL2 + 2 * NBL3, Q0 = NBL2 + NBL3;
  for (int m = 0; m < NBL4; ++m) {
    const int t = T0 + 3 * m, q = Q0 + m;
    m2[q] = v[t];
    m3[q] = v[t + 1];
    m4[q] = v[t + 2];
  }
}

/// Peng-Robinson: ln phi_i = (b_i/b)(Zu - 1) - ln(Zu - B) - (A/B)(2 S_i/a - b_i/b) L/(2 sqrt 2),
/// L = ln((Zu + (1 + sqrt 2) B)/(Zu + (1 - sqrt 2) B)), for slots S1..NPHSLT.
void peng_robinson(int S1, int NPHSLT, int NC, const Array<double, 1>& ZU) {
  const auto& K = CONSTANTS;
  const auto& AIJ = COMPONENTS.AIJ;
  const auto& BEOS = COMPONENTS.BEOS;
  const double ONE = K.ONE, TWO = K.TWO, SQRT2F = K.SQRT2F, RSQRT8F = K.RSQRT8F;

  for (int s = S1; s <= NPHSLT; ++s) {
    const double A = VAAM(s), B = VBBM(s), Zu = ZU(s);
    VTWOA(s) = TWO / VAMIX(s);
    VPRT2(s) = ONE / B;
    VFBNEG(s) = std::log(((SQRT2F + ONE) * B + Zu) / ((ONE - SQRT2F) * B + Zu));
    VZM1N(s) = (Zu - ONE) * VNINV(s);
    VAOB(s) = A * VPRT2(s);
  }
  for (int s = S1; s <= NPHSLT; ++s) {
    const double B = VBBM(s), Zu = ZU(s), L = VFBNEG(s);
    VTWOAN(s) = VTWOA(s) * VNINV(s);
    VCLB(s) = RSQRT8F * L * VPRT2(s);
    VCALB(s) = RSQRT8F * VAOB(s) * L;
    VFZINV(s) = VAOB(s) / (Zu * (TWO * B + Zu) - B * B);
  }
  for (int k = 1; k <= NC; ++k)
    for (int s = S1; s <= NPHSLT; ++s) VBIB(s, k) = BEOS(k) / VBMIX(s);

  // The pair (i, j) term by term: d ln x_i/d n_j, then the derivatives of (b_i/b)(Zu - 1), of
  // -ln(Zu - B), of A/B and of L (whose 2 sqrt 2 cancels RSQRT8F), and of 2 S_i/a - b_i/b, with
  // d(b_i/b)/d n_j = -(b_i/b)(b_j/b - 1)/n, dS_i/d n_j = (a_ij - S_i)/n, da/d n_j = 2(S_j - a)/n.
  // Columns of the slot arrays, indexed from 0 (slot t + 1), for the sweeps of the pair loop.
  const int t0 = S1 - 1;
  const double* __restrict B = VBBM.data();
  const double* __restrict Zu = ZU.data();
  const double* __restrict ninv = VNINV.data();
  const double* __restrict bmz = VBMZ.data();
  const double* __restrict zm1n = VZM1N.data();
  const double* __restrict aob = VAOB.data();
  const double* __restrict clb = VCLB.data();
  const double* __restrict calb = VCALB.data();
  const double* __restrict fzinv = VFZINV.data();
  const double* __restrict twoa = VTWOA.data();
  const double* __restrict twoan = VTWOAN.data();
  double* __restrict out = VDLFWK.data();
  for (int i = 1; i <= NC; ++i) {
    const double* __restrict ri = VBIB.ptr(1, i);
    const double* __restrict Si = VASUM.ptr(1, i);
    const double* __restrict xi = VXPH.ptr(1, i);
    for (int j = 1; j <= NC; ++j) {
      const double aij = AIJ(i, j);
      const double* __restrict dZ = VDZDN.ptr(1, j);
      const double* __restrict dA = VDADN.ptr(1, j);
      const double* __restrict dB = VDBDN.ptr(1, j);
      const double* __restrict rj = VBIB.ptr(1, j);
      const double* __restrict Sj = VASUM.ptr(1, j);
      for (int t = t0; t < NPHSLT; ++t) {
        const double wi = twoa[t] * Si[t];
        out[t] =
            (clb[t] * (dA[t] - aob[t] * dB[t]) + fzinv[t] * (Zu[t] * dB[t] - B[t] * dZ[t])) * (ri[t] - wi) -
            ninv[t] - (dZ[t] - dB[t]) * bmz[t] + (dZ[t] - zm1n[t] * (rj[t] - ONE)) * ri[t] -
            calb[t] * (ri[t] * ninv[t] * (rj[t] - ONE) + (Si[t] + aij - wi * Sj[t]) * twoan[t]);
      }
      if (i == j)
        for (int t = t0; t < NPHSLT; ++t) out[t] += ninv[t] / xi[t];
      scatter_pair(i, j);
    }
  }
}

/// Pressure terms of the Peng-Robinson branch, with VDZDP unshifted: d ln phi_k/dP + 1/P, using that
/// A/B, S_k/a and b_k/b do not depend on pressure.
void peng_robinson_pressure(int S1, int NPHSLT, int NC, const Array<double, 1>& ZU) {
  const double ONE = CONSTANTS.ONE;
  for (int s = S1; s <= NPHSLT; ++s) {
    VFBNEG(s) = VPINV(s) * ONE + (VDBDP(s) - VDZDP(s)) * VBMZ(s);
    VFZINV(s) = (ZU(s) * VDBDP(s) - VBBM(s) * VDZDP(s)) * VFZINV(s);
  }
  for (int k = 1; k <= NC; ++k)
    for (int s = S1; s <= NPHSLT; ++s)
      VDLFDP(s, k) = VDZDP(s) * VBIB(s, k) + VFBNEG(s) + (VBIB(s, k) - VTWOA(s) * VASUM(s, k)) * VFZINV(s);
}

/// Redlich-Kwong with quadratic covolume mixing: ln phi_i = beta_i (Zu - 1) - ln(Zu - B) - G_i Lam with
/// beta_i = 2 D_i/B - 1, G_i = 2 S_i/B - (A/B) beta_i, Lam = ln((B + Zu)/Zu), the packed sums S_i and
/// D_i dimensionless (A = sum x_k S_k, B = sum x_k D_k). VBMZ holds 1/B, VDBDP 2/n, VTWOAN Lam.
void redlich_kwong(int S1, int NPHSLT, int NC, const Array<double, 1>& ZU) {
  const auto& K = CONSTANTS;
  const auto& AIJ = COMPONENTS.AIJ;
  const auto& AIJD = COMPONENTS.AIJD;
  const double ONE = K.ONE, TWO = K.TWO, h = K.HALF;

  for (int s = S1; s <= NPHSLT; ++s) {
    VBMZ(s) = ONE / VBBM(s);
    VDBDP(s) = TWO / VPMOLES(s);
    VTWOAN(s) = std::log((VBBM(s) + ZU(s)) / ZU(s));
  }
  for (int i = 1; i <= NC; ++i)
    for (int j = 1; j <= NC; ++j) {
      const double bij = AIJD(i, j), aij = AIJ(i, j);
      for (int s = S1; s <= NPHSLT; ++s) {
        const double A = VAAM(s), B = VBBM(s), Zu = ZU(s), P = VPRES(s), n = VPMOLES(s);
        const double rB = VBMZ(s), r2n = VDBDP(s), Lam = VTWOAN(s);
        const double Si = VASUM(s, i), Di = VASUMD(s, i), dZ = VDZDN(s, j);
        const double dA = (VASUM(s, j) - A) * r2n;
        const double dB = (VASUMD(s, j) - B) * r2n;
        const double beta = rB * TWO * Di - ONE;
        // Derivative of beta_i (Zu - 1), using dD_i/d n_j = (P b_ij - D_i)/n.
        const double t2 =
            (Zu - ONE) * (-rB * (ONE + beta) * dB + r2n * h * (-(ONE + beta) + rB * TWO * bij * P)) +
            beta * dZ;
        // Derivative of ln x_i - ln(Zu - B).
        double t1 = -(dZ - dB) / (Zu - B) - r2n * h;
        if (i == j) t1 += r2n * h / VXPH(s, i);
        // -Lam dG_i/d n_j, using dS_i/d n_j = (P a_ij - S_i)/n.
        const double t3 =
            -Lam * rB *
            (rB * ((B - TWO * Di) * dA - A * r2n * (bij * P - Di * (TWO * n * rB * dB + ONE)) - A * dB) +
             r2n * (aij * P - Si * (n * rB * dB + ONE)));
        // -G_i dLam/d n_j.
        const double t4 = -TWO * rB * ((h - rB * Di) * A + Si) * (dB - dZ * B / Zu) / (Zu + B);
        VDLFWK(s) = t1 + t2 + t3 + t4;
      }
      scatter_pair(i, j);
    }

  // d ln phi_k/dP + 1/P, with A and B proportional to P at fixed composition (dB/dP = B/P).
  for (int k = 1; k <= NC; ++k)
    for (int s = S1; s <= NPHSLT; ++s) {
      const double A = VAAM(s), B = VBBM(s), Zu = ZU(s);
      const double Sk = VASUM(s, k), Dk = VASUMD(s, k);
      const double e = VPINV(s) * Zu - VDZDP(s);
      VDLFDP(s, k) = (TWO * Dk / B - ONE) * VDZDP(s) + e / (Zu - B) -
                     ((((Sk - Dk * A / B) + A * h) * TWO) / B) * e * B / (Zu * (B + Zu));
    }
}

/// Three-parameter cubic (three_parameter.hpp), with the slot terms left by EOS_Z_DERIV (VNINV,
/// VBMZ = 1/(Z - B), VDADN, VDBDN, VDBDP, tp_wsum, tp_om). Per slot VCLB holds T1, VCALB T2, VTWOAN
/// T3 and VAOB L; per component j of the pair loop VFZINV holds dT1/d n_j and VFBNEG dT2/d n_j.
void three_parameter(int S1, int NPHSLT, int NC, const Array<double, 1>& ZU) {
  const auto& AIJ = COMPONENTS.AIJ;
  const auto& BEOS = COMPONENTS.BEOS;
  const auto& ACEN = COMPONENTS.ACEN;
  const auto& e = FLASHCTL.tp_e;
  const auto& wsum = tp_wsum;
  const auto& om = tp_om;
  auto& T1 = VCLB;
  auto& T2 = VCALB;
  auto& T3 = VTWOAN;
  auto& LOGT = VAOB;
  auto& DT1 = VFZINV;
  auto& DT2 = VFBNEG;

  // Slot terms, then the pressure derivatives at fixed composition (u, w, d, A/B, the ratios b_i/b,
  // S_i/a and D_i fixed; dA/dP = a/(R T)^2, dB/dP = b/(R T)).
  for (int s = S1; s <= NPHSLT; ++s) {
    const double A = VAAM(s), B = VBBM(s), Z = ZU(s);
    const TpCubic c = tp_cubic(A, B, Z, om(s));
    const double u = c.u, w = c.w, d2 = c.d2, d = std::sqrt(d2);
    const double Np = 2.0 * Z + (u + d) * B, Nm = 2.0 * Z + (u - d) * B;
    LOGT(s) = std::log(Np / Nm);
    T1(s) = A * LOGT(s) / (d * B);
    const double G = 3.0 * (B + 1.0 - Z) * VBMZ(s) / d2, H = (2.0 * w + u) * B + (2.0 + u) * Z;
    T2(s) = G * H;
    T3(s) = 3.0 * (2.0 + u) / d2;
    const double dZ = VDZDP(s), dB = VDBDP(s);
    const double dL = (2.0 * dZ + (u + d) * dB) / Np - (2.0 * dZ + (u - d) * dB) / Nm;
    DT1(s) = A / (d * B) * dL;
    const double dG = 3.0 * VBMZ(s) / d2 * ((dB - dZ) - (B + 1.0 - Z) * (dZ - dB) * VBMZ(s));
    const double dH = (2.0 * w + u) * dB + (2.0 + u) * dZ;
    DT2(s) = dG * H + G * dH;
    VDLFWK(s) = VPINV(s) - (dZ - dB) * VBMZ(s);
  }
  for (int k = 1; k <= NC; ++k) {
    const double bk = BEOS(k), wk = ACEN(k), ek = e(k);
    for (int s = S1; s <= NPHSLT; ++s) {
      const double Dk = (wk - om(s)) * ek / wsum(s);
      const double Qk = bk / VBMIX(s) - 2.0 * VASUM(s, k) / VAMIX(s) + T3(s) * Dk;
      VDLFDP(s, k) = VDLFWK(s) + bk / VBMIX(s) * VDZDP(s) + DT1(s) * Qk - DT2(s) * Dk;
    }
  }

  for (int j = 1; j <= NC; ++j) {
    const double bj = BEOS(j), wj = ACEN(j), ej = e(j);
    // The derivatives of T1 and T2 with respect to n_j.
    for (int s = S1; s <= NPHSLT; ++s) {
      const double A = VAAM(s), B = VBBM(s), Z = ZU(s), ninv = VNINV(s);
      const TpCubic c = tp_cubic(A, B, Z, om(s));
      const double u = c.u, w = c.w, d2 = c.d2, d = std::sqrt(d2);
      const double Np = 2.0 * Z + (u + d) * B, Nm = 2.0 * Z + (u - d) * B;
      const double dZ = VDZDN(s, j), dA = VDADN(s, j), dB = VDBDN(s, j);
      const double dom = (wj - om(s)) * ej * ninv / wsum(s);
      const double du = 3.0 * dom, dw = -3.0 * dom;
      const double dd2 = 2.0 * u * du - 4.0 * dw, dd = dd2 / (2.0 * d);
      const double dL =
          (2.0 * dZ + (du + dd) * B + (u + d) * dB) / Np - (2.0 * dZ + (du - dd) * B + (u - d) * dB) / Nm;
      DT1(s) = (dA * LOGT(s) + A * dL) / (d * B) - T1(s) * (dd / d + dB / B);
      const double G = 3.0 * (B + 1.0 - Z) * VBMZ(s) / d2, H = (2.0 * w + u) * B + (2.0 + u) * Z;
      const double dG = 3.0 * VBMZ(s) / d2 * ((dB - dZ) - (B + 1.0 - Z) * (dd2 / d2 + (dZ - dB) * VBMZ(s)));
      const double dH = (2.0 * dw + du) * B + (2.0 * w + u) * dB + du * Z + (2.0 + u) * dZ;
      DT2(s) = dG * H + G * dH;
    }
    for (int i = 1; i <= NC; ++i) {
      const double bi = BEOS(i), wi = ACEN(i), ei = e(i), aij = AIJ(i, j);
      for (int s = S1; s <= NPHSLT; ++s) {
        const double Z = ZU(s), a = VAMIX(s), b = VBMIX(s), ninv = VNINV(s), S = wsum(s);
        const TpCubic c = tp_cubic(VAAM(s), VBBM(s), Z, om(s));
        const double dZ = VDZDN(s, j), dB = VDBDN(s, j);
        const double db = (bj - b) * ninv, da = 2.0 * (VASUM(s, j) - a) * ninv;
        const double dom = (wj - om(s)) * ej * ninv / S, dS = (ej - S) * ninv;
        const double dd2 = (2.0 * c.u * 3.0 + 12.0) * dom;
        const double dT3 = 9.0 * dom / c.d2 - T3(s) * dd2 / c.d2;
        const double psi = VASUM(s, i), bb = bi / b;
        const double Di = (wi - om(s)) * ei / S;
        const double dDi = -ei / S * (dom + (wi - om(s)) * dS / S);
        const double Qi = bb - 2.0 * psi / a + T3(s) * Di;
        const double dpsi = (aij - psi) * ninv;
        const double dQi =
            -bi * db / (b * b) - 2.0 * dpsi / a + 2.0 * psi * da / (a * a) + dT3 * Di + T3(s) * dDi;
        VDLFWK(s) = bb * (dZ - (Z - 1.0) * db / b) - (dZ - dB) * VBMZ(s) + DT1(s) * Qi + T1(s) * dQi -
                    DT2(s) * Di - T2(s) * dDi - ninv;
      }
      if (i == j)
        for (int s = S1; s <= NPHSLT; ++s) VDLFWK(s) += VNINV(s) / VXPH(s, i);
      scatter_pair(i, j);
    }
  }
}

}  // namespace

void EOS_LNPHI_DERIV() {
  const auto& F = FLASHCTL;
  const auto& CSHIFT = COMPONENTS.CSHIFT;
  const int NPHSLT = F.NPHSLT, NBL2 = F.NBL2, NC = COMPONENTS.NC, IEOS = EOSOPTS.IEOS;
  const double RTINV = ROCKFLUID.RTINV;
  const int NQ = F.NBL2 + F.NBL3 + F.NBL4;
  const int S1 = NBL2 + 1;  // first slot of a multi-phase block
  // Only the Peng-Robinson branch of EOS_Z_DERIV applies the volume shift (IVSP is 0 for the others).
  const bool shift = EOSOPTS.IVSP == 1 && IEOS == 1;

  // 1. Work with the derivatives of the unshifted root.
  if (shift) {
    for (int k = 1; k <= NC; ++k) {
      const double ck = CSHIFT(k);
      for (int s = 1; s <= NPHSLT; ++s) VDZDN(s, k) += (ck - VCMIX(s)) * VPRT(s) / VPMOLES(s);
    }
    for (int s = 1; s <= NPHSLT; ++s) VDZDP(s) += VCMIX(s) * RTINV;
  }
  // 2. Zero outputs for the slots and list positions in use.
  if (NPHSLT >= 1)
    for (int k = 1; k <= NC; ++k) std::fill_n(VDLFDP.ptr(1, k), NPHSLT, 0.0);
  if (NQ >= 1)
    for (Array<double, 3>* m : {&DLFDN2, &DLFDN3, &DLFDN4})
      for (int j = 1; j <= NC; ++j)
        for (int i = 1; i <= NC; ++i) std::fill_n(m->ptr(1, i, j), NQ, 0.0);

  // 3. The branch of the equation of state.
  const Array<double, 1>& ZU = EOSOPTS.IVSP == 1 ? VZEOS : VZFACT;
  if (IEOS == 1) {
    if (NPHSLT > NBL2) peng_robinson(S1, NPHSLT, NC, ZU);
    if (shift) {
      for (int k = 1; k <= NC; ++k) {
        const double ck = CSHIFT(k);
        for (int s = 1; s <= NPHSLT; ++s) VDZDN(s, k) += (VCMIX(s) - ck) * VPRT(s) / VPMOLES(s);
      }
    }
    if (NPHSLT > NBL2) peng_robinson_pressure(S1, NPHSLT, NC, ZU);
    if (shift)
      for (int s = 1; s <= NPHSLT; ++s) VDZDP(s) -= VCMIX(s) * RTINV;
  } else if (IEOS == 2) {
    if (NPHSLT > NBL2) three_parameter(S1, NPHSLT, NC, ZU);
  } else if (IEOS == 3) {
    if (NPHSLT > NBL2) redlich_kwong(S1, NPHSLT, NC, ZU);
  }
}

}  // namespace mrx
