// EOS_Z_DERIV: derivatives of the compressibility factor of every packed phase slot with respect to
// the moles of each component in the phase (VDZDN) and to pressure (VDZDP), from the cubic of the
// chosen equation of state at the slot's root, and the per-slot terms that EOS_LNPHI_DERIV reads.
//
// With F(Z) the cubic, dZ/dy = -(dF/dy)/(dF/dZ) for every parameter y of it. Component moles n_k are
// those of the phase at fixed pressure and temperature; A and B are the dimensionless parameters.
#include <cmath>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "pressure/three_parameter.hpp"

namespace mrx {

namespace {

/// Peng-Robinson, F(Z) = Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (A B - B^2 - B^3): dF/dZ =
/// 3Z^2 - 2(1 - B) Z + A - 3B^2 - 2B, dF/dA = Z - B, -dF/dB = -Z^2 + 6BZ + 2Z + A - 2B - 3B^2.
void peng_robinson(int NPHSLT, int NC, const Array<double, 1>& ZU) {
  const auto& K = CONSTANTS;
  const auto& BEOS = COMPONENTS.BEOS;
  const auto& CSHIFT = COMPONENTS.CSHIFT;
  const double ONE = K.ONE, TWO = K.TWO, THREE = K.THREE;
  const double RTINV = ROCKFLUID.RTINV, RT2INV = ROCKFLUID.RT2INV;
  const bool shift = EOSOPTS.IVSP == 1;

  for (int s = 1; s <= NPHSLT; ++s) VNINV(s) = ONE / VPMOLES(s);
  for (int s = 1; s <= NPHSLT; ++s) {
    const double A = VAAM(s), B = VBBM(s), Zu = ZU(s);
    const double Q = A - (THREE * B + TWO) * B;
    VFZINV(s) = ONE / ((THREE * Zu - TWO * (ONE - B)) * Zu + Q);
    VBMZ(s) = B - Zu;
    VFBNEG(s) = Q + (TWO - Zu + THREE * TWO * B) * Zu;
  }
  for (int k = 1; k <= NC; ++k) {
    const double bk = BEOS(k);
    for (int s = 1; s <= NPHSLT; ++s) {
      VDADN(s, k) = VNINV(s) * TWO * (VPRT2(s) * VASUM(s, k) - VAAM(s));
      VDBDN(s, k) = (VPRT(s) * bk - VBBM(s)) * VNINV(s);
    }
  }
  for (int k = 1; k <= NC; ++k)
    for (int s = 1; s <= NPHSLT; ++s)
      VDZDN(s, k) = (VBMZ(s) * VDADN(s, k) + VFBNEG(s) * VDBDN(s, k)) * VFZINV(s);
  // The stored factor is Ze - CCM with CCM = C0 P/(R T): the derivative of -CCM with respect to n_k.
  if (shift)
    for (int k = 1; k <= NC; ++k) {
      const double ck = CSHIFT(k);
      for (int s = 1; s <= NPHSLT; ++s) VDZDN(s, k) += (VCMIX(s) - ck) * VPRT(s) / VPMOLES(s);
    }
  for (int s = 1; s <= NPHSLT; ++s) {
    VDBDP(s) = VBMIX(s) * RTINV;
    VDZDP(s) = (VBMZ(s) * RT2INV * VAMIX(s) + VFBNEG(s) * VDBDP(s)) * VFZINV(s);
  }
  for (int s = 1; s <= NPHSLT; ++s) VBMZ(s) = -ONE / VBMZ(s);
  if (shift)
    for (int s = 1; s <= NPHSLT; ++s) VDZDP(s) -= VCMIX(s) * RTINV;
}

/// Redlich-Kwong, F(Z) = Z^3 - Z^2 + (A - B - B^2) Z - A B: dF/dZ = 3Z^2 - 2Z + A - B - B^2,
/// dF/dA = Z - B, -dF/dB = (1 + 2B) Z + A. The packed sums are dimensionless, S_k = P sum_j x_j AIJ(k, j)
/// and D_k = P sum_j x_j AIJD(k, j), so dA/dn_k = (2/n)(S_k - A), dB/dn_k = (2/n)(D_k - B), and A and B
/// are proportional to P at fixed composition.
void redlich_kwong(int NPHSLT, int NC, const Array<double, 1>& ZU) {
  const auto& K = CONSTANTS;
  const double ONE = K.ONE, TWO = K.TWO, THREE = K.THREE;
  for (int s = 1; s <= NPHSLT; ++s) {
    const double A = VAAM(s), B = VBBM(s), Zu = ZU(s);
    VFBNEG(s) = (B * TWO + ONE) * Zu + A;
    VFZINV(s) = ONE / ((THREE * Zu - TWO) * Zu + A - (ONE + B) * B);
  }
  for (int k = 1; k <= NC; ++k)
    for (int s = 1; s <= NPHSLT; ++s) {
      const double A = VAAM(s), B = VBBM(s), Zu = ZU(s);
      VDZDN(s, k) =
          ((B - Zu) * (VASUM(s, k) - A) + (VASUMD(s, k) - B) * VFBNEG(s)) * (TWO / VPMOLES(s)) * VFZINV(s);
    }
  for (int s = 1; s <= NPHSLT; ++s) {
    const double A = VAAM(s), B = VBBM(s), Zu = ZU(s);
    VDZDP(s) = (TWO * A * B - Zu * (A - B * (TWO * B + ONE))) * VFZINV(s) * VPINV(s);
  }
}

/// The three-parameter cubic (see three_parameter.hpp): besides A and B its coefficients u and w
/// follow the phase's covolume-weighted acentric factor, so dZ/dn_k = -(F_A dA + F_B dB + F_u du +
/// F_w dw)/F_Z with du = 3 dOm and dw = -3 dOm. Leaves VNINV, VFZINV, VFBNEG, VDADN, VDBDN, VDBDP and
/// VBMZ = 1/(Z - B) as the Peng-Robinson branch does, and the weight sum and Om of each slot.
void three_parameter(int NPHSLT, int NC, const Array<double, 1>& ZU) {
  const auto& K = CONSTANTS;
  const auto& BEOS = COMPONENTS.BEOS;
  const auto& ACEN = COMPONENTS.ACEN;
  auto& e = FLASHCTL.tp_e;
  const double ONE = K.ONE, TWO = K.TWO;
  const double RTINV = ROCKFLUID.RTINV, RT2INV = ROCKFLUID.RT2INV;
  const auto& wsum = tp_wsum;
  const auto& om = tp_om;

  tp_weights(NC);
  tp_mix_weights(NPHSLT, NC);
  for (int s = 1; s <= NPHSLT; ++s) VNINV(s) = ONE / VPMOLES(s);
  // Here VBMZ holds F_u - F_w = B (Z - 1 - B)(Z - B) until the composition loop has used it.
  for (int s = 1; s <= NPHSLT; ++s) {
    const TpCubic c = tp_cubic(VAAM(s), VBBM(s), ZU(s), om(s));
    VFZINV(s) = ONE / c.FZ;
    VFBNEG(s) = -c.FB;
    VBMZ(s) = c.Fu - c.Fw;
  }
  for (int k = 1; k <= NC; ++k) {
    const double bk = BEOS(k), wk = ACEN(k), ek = e(k);
    for (int s = 1; s <= NPHSLT; ++s) {
      const double A = VAAM(s), B = VBBM(s), Zu = ZU(s);
      VDADN(s, k) = VNINV(s) * TWO * (VPRT2(s) * VASUM(s, k) - A);
      VDBDN(s, k) = (VPRT(s) * bk - B) * VNINV(s);
      const double dom = (wk - om(s)) * ek * VNINV(s) / wsum(s);
      VDZDN(s, k) = ((B - Zu) * VDADN(s, k) + VFBNEG(s) * VDBDN(s, k) - K.THREE * dom * VBMZ(s)) * VFZINV(s);
    }
  }
  for (int s = 1; s <= NPHSLT; ++s) {
    const double B = VBBM(s), Zu = ZU(s);
    VDBDP(s) = VBMIX(s) * RTINV;
    VDZDP(s) = ((B - Zu) * RT2INV * VAMIX(s) + VFBNEG(s) * VDBDP(s)) * VFZINV(s);
    VBMZ(s) = ONE / (Zu - B);
  }
}

}  // namespace

void EOS_Z_DERIV() {
  const int NPHSLT = FLASHCTL.NPHSLT, NC = COMPONENTS.NC, IEOS = EOSOPTS.IEOS;
  const double ONE = CONSTANTS.ONE, RTINV = ROCKFLUID.RTINV, RT2INV = ROCKFLUID.RT2INV;
  // 1 and 2. Zero derivatives and the pressure factors of every slot.
  for (int k = 1; k <= NC; ++k)
    for (int s = 1; s <= NPHSLT; ++s) VDZDN(s, k) = 0.0;
  for (int s = 1; s <= NPHSLT; ++s) {
    const double P = VPRES(s);
    VPINV(s) = ONE / P;
    VPRT2(s) = RT2INV * P;
    VPRT(s) = P * RTINV;
    VDZDP(s) = 0.0;
    VFBNEG(s) = 0.0;
    VFZINV(s) = 0.0;
  }
  // 3. The root of the unshifted cubic: Ze with the volume shift, Z itself without.
  const Array<double, 1>& ZU = EOSOPTS.IVSP == 1 ? VZEOS : VZFACT;
  if (IEOS == 1)
    peng_robinson(NPHSLT, NC, ZU);
  else if (IEOS == 2)
    three_parameter(NPHSLT, NC, ZU);
  else if (IEOS == 3)
    redlich_kwong(NPHSLT, NC, ZU);
}

}  // namespace mrx
