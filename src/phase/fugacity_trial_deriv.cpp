// FUGACITY_TRIAL_DERIV: composition derivatives d/dx_k [ln x_i + ln phi_i] of the trial slot of the
// minimisation stability test, every x_k independent, at the cubic root FUGACITY left in ZFLEOS.
#include <cmath>

#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {
constexpr double SQRT2 = 1.4142135623730951;  // sqrt 2 in double precision
}  // namespace

void FUGACITY_TRIAL_DERIV(int ISTD) {
  auto& F = FLASHCTL;
  const auto& XFL = F.XFL;
  auto& D = F.DLNPHITR;
  auto& W1 = F.st_w1;
  auto& W2 = F.st_w2;
  const int IEOS = EOSOPTS.IEOS;
  const int N = F.NCFL;
  if (IEOS != 1 && IEOS != 3) return;
  const Array<double, 2>& a = ISTD == 1 ? F.AIJSFL : F.AIJFL;
  const Array<double, 2>& d = ISTD == 1 ? F.AIJDSFL : F.AIJDFL;
  const auto& b = F.BFL;
  const double P = EOSOPTS.PFL;
  const double RT = EOSOPTS.RTFL;

  for (int s = F.JDFIRST; s <= F.JDLAST; ++s) {
    const double Z = F.ZFLEOS(s);
    if (IEOS == 1) {
      // Peng-Robinson: ln phi_i = (b_i/bm)(Z-1) - ln(Z-B) - A/(2 sqrt2 B) (2 psi_i/am - b_i/bm) L.
      double bm = 0.0;
      for (int k = 1; k <= N; ++k) bm += XFL(s, k) * b(k);
      for (int k = 1; k <= N; ++k) {
        double psi = 0.0;
        for (int j = 1; j <= N; ++j) psi += a(k, j) * XFL(s, j);
        W1(k) = psi;
      }
      double am = 0.0;
      for (int k = 1; k <= N; ++k) am += XFL(s, k) * W1(k);
      const double A = am * P / (RT * RT);
      const double B = bm * P / RT;
      const double L = std::log((Z + (1.0 + SQRT2) * B) / (Z - (SQRT2 - 1.0) * B));
      const double FZ = 3.0 * Z * Z - 2.0 * Z * (1.0 - B) + A - (2.0 + 3.0 * B) * B;
      const double G = A - Z * Z - (2.0 + 3.0 * B) * B + 2.0 * Z * (3.0 * B + 1.0);
      const double E = A * L / (2.0 * SQRT2 * B);
      // The factor 2 psi_i/am - b_i/bm of ln phi_i does not depend on the differentiating component:
      // it is formed once per component, in W2 (Peng-Robinson has no second table).
      for (int i = 1; i <= N; ++i) W2(i) = 2.0 * W1(i) / am - b(i) / bm;
      for (int k = 1; k <= N; ++k) {
        const double Ak = 2.0 * W1(k) * P / (RT * RT);
        const double Bk = b(k) * P / RT;
        const double Zk = ((B - Z) * Ak + G * Bk) / FZ;
        const double ek = -(Zk - Bk) / (Z - B);
        const double gk = (A / B) * (Bk * Z - Zk * B) / (Z * Z + 2.0 * B * Z - B * B);
        const double hk = (Zk - b(k) * (Z - 1.0) / bm) / bm;
        const double ik = (Ak - (A / B) * Bk) * L / (2.0 * SQRT2 * B);
        const double c = -(ik + gk);
        const double w1k = W1(k), bk = b(k);
        for (int i = 1; i <= N; ++i) {
          D(s, i, k) = W2(i) * c + b(i) * hk + ek -
                       ((2.0 / am) * (a(i, k) - 2.0 * W1(i) * w1k / am) + b(i) * bk / (bm * bm)) * E;
        }
      }
    } else {
      // Redlich-Kwong: both tables carry the pressure factor only.
      for (int k = 1; k <= N; ++k) {
        double s1 = 0.0, s2 = 0.0;
        for (int j = 1; j <= N; ++j) {
          s1 += a(k, j) * XFL(s, j);
          s2 += d(k, j) * XFL(s, j);
        }
        W1(k) = P * s1;
        W2(k) = P * s2;
      }
      double A = 0.0, B = 0.0;
      for (int k = 1; k <= N; ++k) {
        A += XFL(s, k) * W1(k);
        B += XFL(s, k) * W2(k);
      }
      const double L = std::log((B + Z) / Z);
      const double FZ = Z * (3.0 * Z - 2.0) + A - B * (1.0 + B);
      const double G = (1.0 + 2.0 * B) * Z + A;
      for (int k = 1; k <= N; ++k) {
        const double Ak = 2.0 * W1(k);
        const double Bk = 2.0 * W2(k);
        const double Zk = ((B - Z) * Ak + G * Bk) / FZ;
        const double Lk = (Bk - Zk * B / Z) / (B + Z);
        for (int i = 1; i <= N; ++i) {
          const double r = W2(i) / B;
          // The logarithm's derivative enters multiplied by L itself, for every i.
          D(s, i, k) =
              (r - 0.5) * 2.0 * Zk - (Zk - Bk) / (Z - B) - L * Lk +
              (P * d(i, k) - Bk * r) * 2.0 * (Z - 1.0) / B -
              (L / B) *
                  (2.0 * (P * (a(i, k) - d(i, k) * A / B) - Ak * r + 2.0 * Bk * r * A / B - W1(i) * Bk / B) +
                   (Ak - Bk * A / B));
        }
      }
    }
    for (int k = 1; k <= N; ++k) D(s, k, k) += 1.0 / XFL(s, k);
  }
}

}  // namespace mrx
