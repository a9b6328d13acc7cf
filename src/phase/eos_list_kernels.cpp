// ZROOT_LIST, LNPHI_LIST and VEC_EOS_TERMS: the Peng-Robinson equation of state of one phase slot of
// every entry of a packed block list, from the mixing sums of VEC_MIX_SUMS. Loops run over the list
// entries innermost; per-entry intermediates live in the shared per-slot work vectors of FLASHCTL.
//
// They do what FUGACITY and FUGACITY_DERIV do for one sample, with these differences: the cubic is
// solved in x = Z - B; the trigonometric angles are the single-precision 2 pi/3 and 4 pi/3; a root
// below B takes part as x = 1000 and is never kept; the root is chosen by the mixture function
// g(Z) = (Z - 1) - ln(Z - B) - (a / (b RT)) ln((Z + B)/Z), the earlier root on equal values; there is
// no near-double-root case and no constant-density override.
#include <algorithm>
#include <cmath>

#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "phase/phase.hpp"

namespace mrx {

void ZROOT_LIST(int s, int n) {
  auto& F = FLASHCTL;
  const auto& K = CONSTANTS;
  const auto& AAMP = F.AAMP;
  const auto& BBMP = F.BBMP;
  const auto& AMIXP = F.AMIXP;
  const auto& BMIXP = F.BMIXP;
  auto& ZPACK = F.ZPACK;
  auto& Z0PACK = F.Z0PACK;
  // Per entry: the depressed cubic t^3 + P t + Q = 0 (x = t + sigma), its discriminant and class.
  auto& cubic_p = F.SWORK1;
  auto& cubic_q = F.SWORK2;
  auto& discr = F.SWORK3;
  auto& three_roots = F.SWORK4;
  auto& LIST = F.ISLOTL;
  const double QUART = K.QUART, ONE27 = K.C1BY27, THIRDB = K.THIRDB;
  const double TWOPI3 = K.TWOPI3F, FOURPI3 = K.FOURPI3F, THOUS = K.THOUSAND;
  const double RT = ROCKFLUID.RT;
  if (n <= 0) return;

  // 1. Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) = 0 in x = Z - B:
  //    x^3 + alpha x^2 + beta x + gamma = 0.
  for (int k = 1; k <= n; ++k) {
    const double A = AAMP(k), B = BBMP(k);
    const double alpha = 4.0 * B - 1.0;
    const double beta = A - 4.0 * B + 2.0 * B * B;
    const double gamma = -2.0 * B * B;
    const double sigma = -alpha / 3.0;
    const double P = beta - alpha * alpha / 3.0;
    const double Q = gamma + sigma * (beta + sigma * (alpha + sigma));
    const double D = Q * Q * QUART + P * P * P * ONE27;
    cubic_p(k) = P;
    cubic_q(k) = Q;
    discr(k) = D;
    three_roots(k) = D < 0.0 ? -1.0 : 1.0;
  }

  // 2. The class lists: three real roots first, then one.
  int n3 = 0, n1 = 0;
  FIND_EQUAL(n, three_roots.data(), 1, -1.0, LIST.data(), n3);
  if (n3 < n) FIND_EQUAL(n, three_roots.data(), 1, 1.0, LIST.data() + n3, n1);

  // 3, 4. Three roots: largest, smallest, middle; the first kept unless a later one has a strictly
  //    lower g.
  for (int e = 1; e <= n3; ++e) {
    const int k = LIST(e);
    const double B = BBMP(k), P = cubic_p(k), Q = cubic_q(k);
    const double sigma = -(4.0 * B - 1.0) / 3.0;
    const double r = 2.0 * std::sqrt(-P / 3.0);
    // D < 0 puts the cosine in [-1, 1]; rounding near a double root may not.
    const double theta = std::acos(std::clamp(3.0 * Q / (P * r), -1.0, 1.0));
    double x[3] = {r * std::cos(theta / 3.0) + sigma, r * std::cos(theta / 3.0 + TWOPI3) + sigma,
                   r * std::cos(theta / 3.0 + FOURPI3) + sigma};
    const double aob = AMIXP(k) / (BMIXP(k) * RT);
    double zbest = 0.0, gbest = 0.0;
    for (int m = 0; m < 3; ++m) {
      const double xm = x[m] < 0.0 ? THOUS : x[m];
      const double Z = xm + B;
      const double g = (Z - 1.0) - std::log(Z - B) - aob * std::log((Z + B) / Z);
      if (m == 0 || g < gbest) {
        zbest = Z;
        gbest = g;
      }
    }
    ZPACK(k, s) = zbest;
  }

  // 5. One root (D >= 0): Cardano's formula; a triple root (w = 0) is x = sigma.
  for (int e = n3 + 1; e <= n3 + n1; ++e) {
    const int k = LIST(e);
    const double B = BBMP(k), P = cubic_p(k), Q = cubic_q(k), D = discr(k);
    const double sigma = -(4.0 * B - 1.0) / 3.0;
    const double sg = Q >= 0.0 ? 1.0 : -1.0;
    const double t = std::sqrt(D) + std::abs(Q) / 2.0;
    const double w = -sg * std::pow(t, THIRDB);
    ZPACK(k, s) = w == 0.0 ? B + sigma : B + sigma + w - P / (3.0 * w);
  }

  // 6. The root before and after the volume shift.
  const bool shift = EOSOPTS.IVSP == 1;
  for (int k = 1; k <= n; ++k) {
    Z0PACK(k, s) = ZPACK(k, s);
    if (shift) ZPACK(k, s) = Z0PACK(k, s) - F.CCMP(k);
  }
}

void LNPHI_LIST(int s) {
  auto& F = FLASHCTL;
  const int n = F.NBL3;
  const int NC = COMPONENTS.NC;
  const double SQRT2 = CONSTANTS.SQRT2;
  // Per entry: 1/b, 1/a, Z - 1, ln(Z - B) and T = A/(2 sqrt2 B) ln((Z + (1 + sqrt2) B)/(Z + (1 - sqrt2) B)).
  double* __restrict rb = F.SWORK1.data();
  double* __restrict ra = F.SWORK2.data();
  double* __restrict zm1 = F.SWORK3.data();
  double* __restrict lzb = F.SWORK4.data();
  double* __restrict T = F.SWORK5.data();
  if (n <= 0) return;
  {
    const double* __restrict Z = F.Z0PACK.ptr(1, s);
    const double* __restrict A = F.AAMP.data();
    const double* __restrict B = F.BBMP.data();
    const double* __restrict a = F.AMIXP.data();
    const double* __restrict b = F.BMIXP.data();
    for (int k = 0; k < n; ++k) {
      rb[k] = 1.0 / b[k];
      ra[k] = 1.0 / a[k];
      zm1[k] = Z[k] - 1.0;
      lzb[k] = std::log(Z[k] - B[k]);
      T[k] = A[k] / (B[k] * SQRT2 * 2.0) *
             std::log((Z[k] + (1.0 + SQRT2) * B[k]) / (Z[k] + (1.0 - SQRT2) * B[k]));
    }
  }
  for (int i = 1; i <= NC; ++i) {
    const double bi = COMPONENTS.BEOS(i);
    const double* __restrict psi = F.ASUMP.ptr(1, i);
    double* __restrict out = F.LNPHIP.ptr(1, s, i);
    for (int k = 0; k < n; ++k) {
      const double bb = bi * rb[k];
      out[k] = bb * zm1[k] - lzb[k] - (2.0 * psi[k] * ra[k] - bb) * T[k];
    }
  }
}

void VEC_EOS_TERMS(int s, int ISTD) {
  auto& F = FLASHCTL;
  const auto& C = COMPONENTS;
  const Array<double, 2>& aij = ISTD == 1 ? C.AIJSTD : C.AIJ;
  const int n = F.NBL3;
  const int NC = C.NC;
  const double SQRT2 = CONSTANTS.SQRT2;
  const double h = CONSTANTS.HALF / SQRT2;
  const double RTINV = ROCKFLUID.RTINV;
  // Per entry.
  double* __restrict inv_fz = F.SWORK5.data();    // 1/(dF/dZ), F the cubic in Z
  double* __restrict minus_fb = F.SWORK6.data();  // -dF/dB
  double* __restrict rb = F.SWORK8.data();        // 1/b
  double* __restrict rbeta = F.SWORK9.data();     // 1/beta
  double* __restrict two_ra = F.SWORK10.data();   // 2/a
  double* __restrict ql = F.SWORK11.data();       // T = A L h / B, the attraction term of ln phi
  double* __restrict rzb = F.VWORK1.data();       // 1/(Z - B)
  double* __restrict lhb = F.SWORK1.data();       // L h / B
  double* __restrict aob = F.SWORK2.data();       // A / B
  double* __restrict rden = F.SWORK3.data();      // 1/(Z^2 + 2 B Z - B^2)
  double* __restrict prt = F.SWORK4.data();       // P / RT
  // Per entry and component.
  auto& T1 = F.SCWORK1;
  auto& T2 = F.SCWORK2;
  auto& T34 = F.SCWORK3;
  auto& DB = F.DVBLK1;
  auto& FI = F.DRHSV;
  if (n <= 0) return;

  {
    const double* __restrict Zp = F.Z0PACK.ptr(1, s);
    const double* __restrict Ap = F.AAMP.data();
    const double* __restrict Bp = F.BBMP.data();
    const double* __restrict ap = F.AMIXP.data();
    const double* __restrict bp = F.BMIXP.data();
    const double* __restrict betap = F.PHFRP.ptr(1, s);
    for (int k = 0; k < n; ++k) {
      const double Z = Zp[k], A = Ap[k], B = Bp[k];
      const double L = std::log((Z + (1.0 + SQRT2) * B) / (Z + (1.0 - SQRT2) * B));
      const double c = A - 2.0 * B - 3.0 * B * B;
      inv_fz[k] = 1.0 / (3.0 * Z * Z - 2.0 * (1.0 - B) * Z + c);
      minus_fb[k] = (2.0 * (3.0 * B + 1.0) - Z) * Z + c;
      rb[k] = 1.0 / bp[k];
      rbeta[k] = 1.0 / betap[k];
      two_ra[k] = 2.0 / ap[k];
      lhb[k] = L * h / B;
      ql[k] = A * lhb[k];
      rzb[k] = 1.0 / (Z - B);
      aob[k] = A / B;
      rden[k] = 1.0 / (Z * Z + 2.0 * B * Z - B * B);
    }
    for (int k = 1; k <= n; ++k) prt[k - 1] = BLOCKSTATE.PRES(F.LBL3(k)) * RTINV;
  }

  // Derivatives with respect to n_i of the mixture terms, of Z through the cubic, and the four parts
  // of d ln phi_j / dn_i that do not depend on j.
  {
    const double* __restrict Zp = F.Z0PACK.ptr(1, s);
    const double* __restrict Bp = F.BBMP.data();
    const double* __restrict ap = F.AMIXP.data();
    const double* __restrict bp = F.BMIXP.data();
    for (int i = 1; i <= NC; ++i) {
      const double bi = C.BEOS(i);
      const double* __restrict psi = F.ASUMP.ptr(1, i);
      double* __restrict t1 = T1.ptr(1, i);
      double* __restrict t2 = T2.ptr(1, i);
      double* __restrict t34 = T34.ptr(1, i);
      double* __restrict db = DB.ptr(1, i);
      double* __restrict fi = FI.ptr(1, i);
      for (int k = 0; k < n; ++k) {
        const double Z = Zp[k], B = Bp[k];
        const double dA = 2.0 * (psi[k] - ap[k]) * prt[k] * RTINV * rbeta[k];
        const double dbi = (bi - bp[k]) * rbeta[k];
        const double dB = dbi * prt[k];
        const double dZ = (-(Z - B) * dA + minus_fb[k] * dB) * inv_fz[k];
        t1[k] = (dZ - (Z - 1.0) * dbi * rb[k]) * rb[k];
        t2[k] = -(dZ - dB) * rzb[k] - rbeta[k];
        t34[k] = (dA - aob[k] * dB) * lhb[k] + aob[k] * (Z * dB - B * dZ) * rden[k];
        db[k] = dbi;
        fi[k] = two_ra[k] * psi[k] - bi * rb[k];
      }
    }
  }

  // d(ln x_j + ln phi_j)/dn_i for i <= j; the ideal-mixing term 1/n_i on the diagonal.
  for (int i = 1; i <= NC; ++i) {
    const double* __restrict psi_i = F.ASUMP.ptr(1, i);
    const double* __restrict t1 = T1.ptr(1, i);
    const double* __restrict t2 = T2.ptr(1, i);
    const double* __restrict t34 = T34.ptr(1, i);
    const double* __restrict db = DB.ptr(1, i);
    for (int j = i; j <= NC; ++j) {
      const double bj = C.BEOS(j);
      const double a_ij = aij(i, j);
      const double* __restrict psi_j = F.ASUMP.ptr(1, j);
      const double* __restrict fj = FI.ptr(1, j);
      double* __restrict out = F.DLNPHIP.ptr(1, i, j);
      for (int k = 0; k < n; ++k) {
        const double dF = two_ra[k] * rbeta[k] * (a_ij + psi_j[k] - psi_i[k] * psi_j[k] * two_ra[k]) +
                          db[k] * bj * rb[k] * rb[k];
        out[k] = t1[k] * bj + t2[k] - t34[k] * fj[k] - ql[k] * dF;
      }
    }
    const double* __restrict x = F.XPACK.ptr(1, s, i);
    double* __restrict diag = F.DLNPHIP.ptr(1, i, i);
    for (int k = 0; k < n; ++k) diag[k] += rbeta[k] / x[k];
  }
}

}  // namespace mrx
