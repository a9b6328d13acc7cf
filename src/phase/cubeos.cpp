// The cubic equation of state of the PVT laboratory: P = RT/(v - b) - a/((v + c1)(v + c2)) with the
// Peng-Robinson constants (c1 = (1 + sqrt 2) b, c2 = (1 - sqrt 2) b), no volume shift and the binary
// coefficients KIJLAB, in atm, K and cm3/mol. It is independent of the simulator's fugacity kernel and
// keeps its own single-precision constants.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {

long zroot_newton_limits = 0;

namespace {

constexpr int KIJ_UNIT = 11;       // never opened: the table goes to "fort.11"
constexpr double ROOT_TOL = 1e-9;  // Newton ends when both the step and the cubic are this small
constexpr int ROOT_MAX_ITERATIONS = 100;
constexpr double C1_FACTOR = 0.1878258108644562;     // (1 + sqrt 2) 0.0778
constexpr double C2_FACTOR = -0.032225814416893046;  // (1 - sqrt 2) 0.0778

}  // namespace

void CUBEOS_TPARAM(double T) {
  auto& L = FLASHCTL;
  if (std::abs(T - L.TLABLAST) < CONSTANTS.TINY30) return;
  L.TLABLAST = T;
  const double OMEGA_A = sp(0.45748), OMEGA_B = sp(0.0778);
  // The cubic form of m above this acentric factor, the quadratic up to it included, as in AIBI.
  const double HEAVY = sp(0.49);
  for (int i = 1; i <= L.NCLAB; ++i) {
    const double w = L.OMLAB(i);
    const double m = w <= HEAVY
                         ? sp(0.37464) + sp(1.54226) * w - sp(0.26992) * w * w
                         : sp(0.37964) + sp(1.48503) * w - sp(0.164423) * w * w + sp(0.0166668) * w * w * w;
    const double s = 1.0 + m * (1.0 - std::sqrt(T / L.TCLAB(i)));
    const double alpha = s * s;
    const double G = L.RLAB * L.TCLAB(i) / L.PCLAB(i);
    L.LABAI(i) = OMEGA_A * G * G * L.PCLAB(i) * alpha;
    L.LABBI(i) = OMEGA_B * G;
    L.LABC1I(i) = C1_FACTOR * G;
    L.LABC2I(i) = C2_FACTOR * G;
  }
}

void BINARY_KIJ(const Array<double, 1>& x, Array<double, 1>& xn, Array<double, 2>& AIJ, Array<double, 1>& S,
                double& A, double& B, double& C1, double& C2) {
  const auto& L = FLASHCTL;
  const int N = L.NCLAB;
  double sum = 0.0;
  for (int i = 1; i <= N; ++i) sum += x(i);
  for (int i = 1; i <= N; ++i) xn(i) = x(i) / sum;

  // The symmetric interaction matrix from the upper triangle of KIJLAB.
  auto kij = [&](int i, int j) { return i <= j ? L.KIJLAB(i, j) : L.KIJLAB(j, i); };
  if (L.NCUBEOS == 1) {
    write_fmt(KIJ_UNIT, "15X '***** BINARY Kij *****' /");
    Array<double, 1> row;
    row.allocate(N);
    for (int i = 1; i <= N; ++i) {
      for (int j = 1; j <= N; ++j) row(j) = kij(i, j);
      write_fmt(KIJ_UNIT, "5X 7F8.5", row);
    }
  }

  A = B = C1 = C2 = 0.0;
  for (int i = 1; i <= N; ++i) {
    double si = 0.0;
    for (int j = 1; j <= N; ++j) {
      AIJ(i, j) = std::sqrt(L.LABAI(i) * L.LABAI(j)) * (1.0 - kij(i, j));
      si += xn(j) * AIJ(i, j);
    }
    S(i) = 2.0 * si;
    A += xn(i) * si;
    B += xn(i) * L.LABBI(i);
    C1 += xn(i) * L.LABC1I(i);
    C2 += xn(i) * L.LABC2I(i);
  }
}

void ZROOT_NEWTON(int IPH, double A, double B, double C, double D, double K2, double K1, double K0,
                  double& Z) {
  auto cubic = [&](double t) { return ((t + K2) * t + K1) * t + K0; };
  const double zf = -K2 / 3.0;  // inflection point
  double t = (IPH == -1 || cubic(zf) < 0.0 || B > zf) ? B + 1.0 : B;
  double m = 0.0;
  for (int it = 1;; ++it) {
    if (it > ROOT_MAX_ITERATIONS) {
      ++zroot_newton_limits;
      break;
    }
    const double p = cubic(t);
    m = 3.0 * t + K2;
    const double dp = (K2 + m) * t + K1;
    const double h = p / dp;
    const double step = h * (1.0 + h * (m + h) / dp);
    t -= step;
    if (std::abs(step) <= ROOT_TOL && std::abs(p) <= ROOT_TOL) break;
  }
  // The root lies on the requested side of the inflection point.
  if (m * IPH < 0.0) {
    Z = t;
    return;
  }
  // The other two roots from the deflated quadratic Z^2 + s Z + (K1 + t s).
  const double s = K2 + t;
  const double q = K1 + t * s;
  const double disc = s * s - 4.0 * q;
  if (disc < 0.0) {
    Z = t;
    return;
  }
  const double big = 0.5 * (std::abs(s) + std::sqrt(disc));
  const double r1 = s > 0.0 ? -big : big;
  const double r2 = r1 != 0.0 ? q / r1 : 0.0;
  double za, zb;
  if (t > r1) {
    za = r2;
    zb = t;
  } else {
    za = r1;
    zb = std::min(t, r2);
  }
  if (za < B) {
    Z = zb;
  } else if (IPH == 1) {
    Z = za < zb ? za : zb;
  } else if (IPH == -1) {
    Z = za > zb ? za : zb;
  } else {
    // Reduced Gibbs energy of root zb less that of root za.
    const double dg = (zb - za) - std::log((zb - B) / (za - B)) +
                      (A / (C - D)) * std::log(((zb + D) * (za + C)) / ((za + D) * (zb + C)));
    Z = dg > 0.0 ? za : zb;
  }
}

void CUBEOS(int IPH, double T, double P, double& Z, const Array<double, 1>& x, Array<double, 1>& LNPHI,
            Array<double, 2>& DLNPHIDN) {
  auto& L = FLASHCTL;
  const int N = L.NCLAB;
  const double RT = L.RLAB * T;
  Z = 0.0;
  CUBEOS_TPARAM(T);
  Array<double, 1> xn, S;
  Array<double, 2> aij;
  xn.allocate(N);
  S.allocate(N);
  aij.allocate(N, N);
  double a = 0, b = 0, c1 = 0, c2 = 0;
  BINARY_KIJ(x, xn, aij, S, a, b, c1, c2);

  const double A = a * P / (RT * RT), B = b * P / RT, C = c1 * P / RT, D = c2 * P / RT;
  const double k2 = C + D - B - 1.0;
  const double k1 = A - (C + D) * (1.0 + B) + C * D;
  const double k0 = -C * D * (1.0 + B) - A * B;
  ++L.NCUBEOS;
  ZROOT_NEWTON(IPH, A, B, C, D, k2, k1, k0, Z);

  const double v = Z * RT / P;
  if (b > v) {
    // The line has no banner for the stop to copy: the console gets it too.
    for (const int unit : {MES_UNIT, CONSOLE})
      write_line(unit, " THE VOLUMES FOUND IN CUBEOS IS UNREALISTIC");
    stop_run();
  }
  const double h = c1 - c2;
  const double q1 = v + c1, q2 = v + c2;
  const double u = std::log(q2 / q1) / h;
  const double lnzb = std::log(Z - B);
  for (int i = 1; i <= N; ++i)
    LNPHI(i) = -lnzb + L.LABBI(i) / (v - b) + S(i) * u / RT -
               (a / (RT * h)) * (L.LABC1I(i) * (1.0 / q1 + u) - L.LABC2I(i) * (1.0 / q2 + u));
  if (L.IDNLAB != 2) return;

  // n dln phi_i/dn_j at fixed T and P from the reduced residual Helmholtz energy F(n, V) of one mole:
  // n F_ij + 1 + n P_i P_j / (RT P_V), with g = ln(q1/q2)/h its attraction factor (g = -u) and
  // g1, g2 (g11, g12, g22) its derivatives in the mixture c1 and c2.
  const double vb = v - b;
  const double g = -u;
  const double g1 = 1.0 / (h * q1) + u / h;
  const double g2 = -1.0 / (h * q2) - u / h;
  const double g11 = -1.0 / (h * q1 * q1) - 2.0 / (h * h * q1) - 2.0 * u / (h * h);
  const double g12 = 1.0 / (h * h * q1) + 1.0 / (h * h * q2) + 2.0 * u / (h * h);
  const double g22 = 1.0 / (h * q2 * q2) - 2.0 / (h * h * q2) - 2.0 * u / (h * h);
  const double q12 = q1 * q2;
  const double PV = -RT / (vb * vb) + a * (1.0 / q1 + 1.0 / q2) / q12;
  for (int i = 1; i <= N; ++i) {
    const double bi = L.LABBI(i), c1i = L.LABC1I(i), c2i = L.LABC2I(i);
    const double gi = g1 * c1i + g2 * c2i;
    const double Pi = RT / vb + RT * bi / (vb * vb) - S(i) / q12 + a * (c1i / q1 + c2i / q2) / q12;
    for (int j = i; j <= N; ++j) {
      const double bj = L.LABBI(j), c1j = L.LABC1I(j), c2j = L.LABC2I(j);
      const double gj = g1 * c1j + g2 * c2j;
      const double gij = g11 * c1i * c1j + g12 * (c1i * c2j + c2i * c1j) + g22 * c2i * c2j;
      const double Pj = RT / vb + RT * bj / (vb * vb) - S(j) / q12 + a * (c1j / q1 + c2j / q2) / q12;
      const double Fij =
          (bi + bj) / vb + bi * bj / (vb * vb) - (2.0 * aij(i, j) * g + S(i) * gj + S(j) * gi + a * gij) / RT;
      DLNPHIDN(i, j) = DLNPHIDN(j, i) = Fij + 1.0 + Pi * Pj / (RT * PV);
    }
  }
}

void CUBEOS_FRONT(int MODE, int IPH, double T, double P, double& Z, const Array<double, 1>& x,
                  Array<double, 1>& LNPHI, Array<double, 2>& DLNPHIDN) {
  FLASHCTL.IDNLAB = MODE < 3 ? 1 : 2;
  CUBEOS(IPH, T, P, Z, x, LNPHI, DLNPHIDN);
}

}  // namespace mrx
