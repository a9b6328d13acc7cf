#pragma once
// The three-parameter cubic (IEOS = 2) in the derivative step, the equation the fugacity kernel
// evaluates for that option:
//   P = R T/(v - b) - a/(v^2 + u b v + w b^2), u = 1 + 3 Om, w = -3 Om,
// with Om = sum_k x_k w_k e_k / sum_k x_k e_k the covolume-weighted acentric factor of the phase
// (w_k = ACEN, e_k = b_k^0.7 with the exponent 0.7 in single precision). In reduced form
//   F(Z) = Z^3 + ((u - 1) B - 1) Z^2 + (A - u B + (w - u) B^2) Z - (A B + w B^2 + w B^3) = 0,
// and ln phi_i = (b_i/b)(Z - 1) - ln(Z - B) + T1 Q_i - T2 D_i, where
//   L = ln((2Z + (u + d) B)/(2Z + (u - d) B)), d = sqrt(u^2 - 4w), T1 = A L/(d B),
//   T2 = 3 (B + 1 - Z)((2w + u) B + (2 + u) Z)/(d^2 (Z - B)), T3 = 3 (2 + u)/d^2,
//   D_i = (w_i - Om) e_i / sum_k x_k e_k = d Om/d n_i times n, Q_i = b_i/b - 2 S_i/a + T3 D_i.
#include <cmath>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

/// The covolume weight sum sum_k x_k e_k of each slot (the PR vector VTWOA's storage).
inline Array<double, 1>& tp_wsum = FLASHCTL.SWORK10;
/// The covolume-weighted acentric factor Om of each slot (the PR vector VZM1N's storage).
inline Array<double, 1>& tp_om = FLASHCTL.SWORK11;

/// e_k = b_k^0.7 of every component into tp_e.
inline void tp_weights(int NC) {
  const double exponent = sp(0.7);
  for (int k = 1; k <= NC; ++k) FLASHCTL.tp_e(k) = std::pow(COMPONENTS.BEOS(k), exponent);
}

/// tp_wsum and tp_om of slots 1..NPHSLT from the packed compositions.
inline void tp_mix_weights(int NPHSLT, int NC) {
  const auto& e = FLASHCTL.tp_e;
  const auto& ACEN = COMPONENTS.ACEN;
  for (int s = 1; s <= NPHSLT; ++s) {
    tp_wsum(s) = 0.0;
    tp_om(s) = 0.0;
  }
  for (int k = 1; k <= NC; ++k)
    for (int s = 1; s <= NPHSLT; ++s) {
      tp_wsum(s) += VXPH(s, k) * e(k);
      tp_om(s) += VXPH(s, k) * ACEN(k) * e(k);
    }
  for (int s = 1; s <= NPHSLT; ++s) tp_om(s) = tp_om(s) / tp_wsum(s);
}

/// The coefficients u, w, d^2 of a slot and the partial derivatives of F at its root Z.
struct TpCubic {
  double u, w, d2;
  double FZ, FB, Fu, Fw;  ///< dF/dZ, dF/dB, dF/du, dF/dw (dF/dA = Z - B)
};

inline TpCubic tp_cubic(double A, double B, double Z, double om) {
  TpCubic c;
  c.w = -3.0 * om;
  c.u = 1.0 - c.w;
  c.d2 = c.u * c.u - 4.0 * c.w;
  const double u = c.u, w = c.w;
  c.FZ = 3.0 * Z * Z + 2.0 * ((u - 1.0) * B - 1.0) * Z + (A - u * B + (w - u) * B * B);
  c.FB = (u - 1.0) * Z * Z + (-u + 2.0 * (w - u) * B) * Z - (A + 2.0 * w * B + 3.0 * w * B * B);
  c.Fu = B * Z * (Z - 1.0 - B);
  c.Fw = B * B * (Z - 1.0 - B);
  return c;
}

}  // namespace mrx
