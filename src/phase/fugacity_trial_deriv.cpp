// FUGACITY_TRIAL_DERIV: composition derivatives d/dx_k [ln x_i + ln phi_i] of the trial slot of the
// minimisation stability test, every x_k independent, at the cubic root FUGACITY left in ZFLEOS.
#include <cmath>
#include <stdexcept>
#include <string>

#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {
constexpr double SQRT2 = 1.4142135623730951;  // sqrt 2 in double precision

#ifdef MRX_BOUNDS_CHECK
/// The sums this routine takes from FUGACITY belong to the slot's present composition (the calling
/// order it relies on, as it does for the root): checked against sums formed afresh.
void check_fugacity_sums(int s, const Array<double, 2>& a, double P, int IEOS) {
  const auto& F = FLASHCTL;
  for (int k = 1; k <= F.NCFL; ++k) {
    double psi = 0.0;
    for (int j = 1; j <= F.NCFL; ++j) psi += a(k, j) * F.XFL(s, j);
    if (IEOS == 3) psi = P * psi;
    if (psi != F.fg_psi(s, k))
      throw std::logic_error("FUGACITY_TRIAL_DERIV: slot " + std::to_string(s) +
                             " was not evaluated by FUGACITY at its composition");
  }
}
#endif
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
#ifdef MRX_BOUNDS_CHECK
    check_fugacity_sums(s, a, P, IEOS);
#endif
    if (IEOS == 1) {
      // Peng-Robinson: ln phi_i = (b_i/bm)(Z-1) - ln(Z-B) - A/(2 sqrt2 B) (2 psi_i/am - b_i/bm) L.
      // The sums psi_k, am and bm and the logarithm L are those FUGACITY formed at this composition
      // and root.
      const double bm = F.fg_bmix(s);
      for (int k = 1; k <= N; ++k) W1(k) = F.fg_psi(s, k);
      const double am = F.fg_amix(s);
      const double A = am * P / (RT * RT);
      const double B = bm * P / RT;
      const double L = F.fg_log(s);
      const double FZ = 3.0 * Z * Z - 2.0 * Z * (1.0 - B) + A - (2.0 + 3.0 * B) * B;
      const double G = A - Z * Z - (2.0 + 3.0 * B) * B + 2.0 * Z * (3.0 * B + 1.0);
      const double E = A * L / (2.0 * SQRT2 * B);
      // The factor 2 psi_i/am - b_i/bm of ln phi_i does not depend on the differentiating component:
      // it is formed once per component, in W2 (Peng-Robinson has no second table).
      for (int i = 1; i <= N; ++i) W2(i) = 2.0 * W1(i) / am - b(i) / bm;
      const double ra = 2.0 / am, bb = bm * bm;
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
        // The term [(2/am)(a_ik - 2 psi_i psi_k/am) + b_i b_k/bm^2] E is symmetric in i and k, to the
        // bit (the table is symmetric, and 2 psi_i psi_k and b_i b_k are the same products either
        // way): the rows i < k take it from their own column, where it was parked in row k of
        // column i; the rows i > k park theirs in row k of column i until that column is formed.
        for (int i = 1; i < k; ++i) D(s, i, k) = W2(i) * c + b(i) * hk + ek - D(s, i, k);
        for (int i = k; i <= N; ++i) {
          const double X = (ra * (a(i, k) - 2.0 * W1(i) * w1k / am) + b(i) * bk / bb) * E;
          D(s, i, k) = W2(i) * c + b(i) * hk + ek - X;
          if (i > k) D(s, k, i) = X;
        }
      }
    } else {
      // Redlich-Kwong: both tables carry the pressure factor only. The sums W1_k = P sum_j a_kj x_j
      // and W2_k = P sum_j d_kj x_j, A, B and ln[(B + Z)/Z] are those FUGACITY formed at this
      // composition and root.
      for (int k = 1; k <= N; ++k) {
        W1(k) = F.fg_psi(s, k);
        W2(k) = F.fg_beta(s, k);
      }
      const double A = F.fg_amix(s), B = F.fg_bmix(s);
      const double L = F.fg_log(s);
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
