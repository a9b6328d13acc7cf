// FUGACITY and FUGACITY_DERIV: the cubic equation of state of one flash sample, phase slot by phase
// slot, on the compacted component list of the flash workspace.
//
// IEOS 1 is Peng-Robinson, IEOS 2 the three-parameter cubic whose u and w follow the covolume-weighted
// acentric factor of the phase, IEOS 3 Redlich-Kwong with quadratic covolume mixing. For IEOS 1 and 2
// the tables hold dimensional a_km (psia (ft3/lb-mole)^2) and b_k (ft3/lb-mole); for IEOS 3 they are
// already divided by the temperature factors, so that only the pressure makes them dimensionless.
#include <cmath>
#include <limits>
#include <vector>

#include "core/power.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

long fugacity_fallback_roots = 0;

namespace {

constexpr double SQRT2 = 1.4142135623730951;       // sqrt 2 in double precision
constexpr double SW_EXPONENT = 0.699999988079071;  // 0.7 in single precision
constexpr double NEAR_DOUBLE_ROOT = 1e-11;         // |D| below this (D < 0): the cubic has a double root
constexpr double TINY_CARDANO = 1e-12;             // Cardano term treated as zero
const double PI = std::acos(-1.0);

// Work space of one slot. Up to STACK_NC components live on the stack; a larger component list uses
// one buffer that grows with the largest list met (once per run, since the limits are fixed).
constexpr int STACK_NC = 64;
constexpr int WORK_VECTORS = 9;

double* slot_work(double* stack, int nc) {
  if (nc <= STACK_NC) return stack;
  static std::vector<double> heap;
  if (heap.size() < std::size_t(WORK_VECTORS) * nc) heap.resize(std::size_t(WORK_VECTORS) * nc);
  return heap.data();
}

/// The parameter tables of one call, as contiguous columns.
struct Tables {
  int IEOS;
  int n;             // compacted components
  const double* a;   // attraction cross terms, column major, leading dimension lda
  const double* ad;  // covolume cross terms (IEOS 3)
  long lda;
  const double* b;  // covolumes
  const double* c;  // volume shifts
  const double* w;  // acentric factors
  double P;
  double RT;
};

/// Mixture quantities of one slot composition.
struct Mix {
  double a = 0, b = 0;   // dimensional attraction and covolume (IEOS 1, 2)
  double A = 0, B = 0;   // dimensionless attraction and covolume
  double Cs = 0;         // dimensionless volume shift (IEOS 1, 2)
  double S = 0, om = 0;  // IEOS 2: sum x b^0.7, covolume-weighted acentric factor
  double u = 2, w = -1;  // Z^2 and B^2 coefficients of the attraction denominator
  double delta = 0;      // sqrt(u^2 - 4w)
};

/// out_k = sum_m c_km x_m over m = 1 .. n in order, for the column-major table c. Each sum is kept in a
/// register: summing into out directly makes every term a store and a load, since out may alias c.
void cross_sums(int n, const double* c, long ldc, const double* x, double* out) {
  for (int k = 0; k < n; ++k) {
    double s = 0.0;
    for (int mm = 0; mm < n; ++mm) s += c[mm * ldc + k] * x[mm];
    out[k] = s;
  }
}

/// psi_k = sum_m a_km x_m (times P for IEOS 3), beta_k likewise with the covolume cross terms
/// (IEOS 3), e_k = b_k^0.7 and D_k = (omega_k - omega_m) e_k / S (IEOS 2), and the mixture scalars.
void mixture(const Tables& t, const double* x, double* psi, double* bet, double* e, double* D, Mix& m) {
  const int n = t.n;
  cross_sums(n, t.a, t.lda, x, psi);
  if (t.IEOS == 3) {
    cross_sums(n, t.ad, t.lda, x, bet);
    double A = 0.0, B = 0.0;
    for (int k = 0; k < n; ++k) {
      psi[k] *= t.P;
      bet[k] *= t.P;
      A += x[k] * psi[k];
      B += x[k] * bet[k];
    }
    m.A = A;
    m.B = B;
    m.u = 1.0;
    m.w = 0.0;
    return;
  }
  double a = 0.0, b = 0.0, cs = 0.0;
  for (int k = 0; k < n; ++k) {
    b += x[k] * t.b[k];
    cs += x[k] * t.c[k];
    a += x[k] * psi[k];
  }
  m.a = a;
  m.b = b;
  m.A = t.P * a / (t.RT * t.RT);
  m.B = t.P * b / t.RT;
  m.Cs = t.P * cs / t.RT;
  if (t.IEOS == 2) {
    double S = 0.0, sw = 0.0;
    for (int k = 0; k < n; ++k) {
      e[k] = std::pow(t.b[k], SW_EXPONENT);
      S += x[k] * e[k];
      sw += x[k] * t.w[k] * e[k];
    }
    m.S = S;
    m.om = sw / S;
    m.w = -3.0 * m.om;
    m.u = 1.0 - m.w;
    m.delta = std::sqrt(m.u * m.u - 4.0 * m.w);
    for (int k = 0; k < n; ++k) D[k] = (t.w[k] - m.om) * e[k] / S;
  } else {
    m.u = 2.0;
    m.w = -1.0;
  }
}

/// Coefficients of Z^3 + c2 Z^2 + c1 Z + c0 = 0. Kept inline in the flash kernels' inner loop though the
/// restart's fluid check calls it too.
[[gnu::always_inline]] inline void cubic(int IEOS, const Mix& m, double& c2, double& c1, double& c0) {
  const double A = m.A, B = m.B;
  if (IEOS == 1) {
    c2 = B - 1.0;
    c1 = A - 3.0 * B * B - 2.0 * B;
    c0 = B * B * B + B * B - A * B;
  } else if (IEOS == 2) {
    const double u = m.u, w = m.w;
    c2 = (u - 1.0) * B - 1.0;
    c1 = A - u * B + (w - u) * B * B;
    c0 = -(A * B + w * B * B + w * B * B * B);
  } else {
    c2 = -1.0;
    c1 = A - B - B * B;
    c0 = -A * B;
  }
}

/// Candidate roots in the kernel's order; `several` is true when the discriminant is negative (two or
/// three real roots), the case in which candidates are screened against B.
int candidates(double c2, double c1, double c0, double z[3], bool& several) {
  const double p = c1 / 3.0 - c2 * c2 / 9.0;
  const double c23 = c2 / 3.0;
  const double q = c23 * c23 * c23 - c2 * c1 / 6.0 + c0 / 2.0;
  const double D = q * q + p * p * p;
  if (D < 0.0) {
    several = true;
    if (std::fabs(D) < NEAR_DOUBLE_ROOT) {
      z[0] = 2.0 * q / p - c23;
      z[1] = -q / p - c23;
      return 2;
    }
    const double theta = std::acos(-q / std::sqrt(-p * p * p));
    const double r = 2.0 * std::sqrt(-p);
    const double t3 = theta / 3.0;
    z[0] = r * std::cos(t3) - c23;
    z[1] = -r * std::cos(t3 + PI / 3.0) - c23;
    z[2] = -r * std::cos(t3 - PI / 3.0) - c23;
    return 3;
  }
  several = false;
  // The one-root formula takes its square and cube roots as powers (the square root by pow_half,
  // which gives pow's bits).
  const double s = pow_half(D);
  double t = std::pow(std::fabs(s - q), 1.0 / 3.0);
  if (q > s) t = -t;
  z[0] = std::fabs(t) < TINY_CARDANO ? -c23 : -c23 + t - p / t;
  return 1;
}

/// ln phi_k of every component at the root Z; returns the logarithmic term of the attraction part
/// (L of IEOS 1 and 2, ln[(Z + B)/Z] of IEOS 3).
double ln_phi(int IEOS, int n, const Mix& m, double Z, const double* bk, const double* psi, const double* bet,
              const double* D, double* out) {
  const double A = m.A, B = m.B;
  const double lzb = std::log(Z - B);
  if (IEOS == 1) {
    const double L = std::log((Z + (1.0 + SQRT2) * B) / (Z + (1.0 - SQRT2) * B));
    const double EL = A / (2.0 * SQRT2 * B) * L;
    const double zb = (Z - 1.0) / m.b;
    const double ia = 2.0 / m.a;
    const double ib = 1.0 / m.b;
    for (int k = 0; k < n; ++k) out[k] = bk[k] * zb - lzb - EL * (ia * psi[k] - bk[k] * ib);
    return L;
  }
  if (IEOS == 2) {
    const double u = m.u, w = m.w, dl = m.delta;
    const double L = std::log((2.0 * Z + u * B + dl * B) / (2.0 * Z + u * B - dl * B));
    const double T1 = A * L / (dl * B);
    const double T2 = (3.0 * (B + 1.0 - Z) / (dl * dl * (Z - B))) * ((2.0 * w + u) * B + (2.0 + u) * Z);
    const double T3 = 3.0 * (2.0 + u) / (dl * dl);
    const double ib = 1.0 / m.b;
    const double ia = 2.0 / m.a;
    for (int k = 0; k < n; ++k) {
      const double bb = bk[k] * ib;
      out[k] = bb * (Z - 1.0) - lzb + T1 * (bb - ia * psi[k] + T3 * D[k]) - T2 * D[k];
    }
    return L;
  }
  const double LR = std::log((Z + B) / Z);
  const double M = (2.0 / B) * LR;
  for (int k = 0; k < n; ++k)
    out[k] = (2.0 * bet[k] / B - 1.0) * (Z - 1.0) - lzb - M * (A / 2.0 - bet[k] * A / B + psi[k]);
  return LR;
}

Tables bind_tables(int ISTD) {
  auto& F = FLASHCTL;
  const bool std_t = ISTD == 1;
  const Array<double, 2>& a = std_t ? F.AIJSFL : F.AIJFL;
  const Array<double, 2>& ad = std_t ? F.AIJDSFL : F.AIJDFL;
  Tables t;
  t.IEOS = EOSOPTS.IEOS;
  t.n = F.NCFL;
  t.a = a.data();
  t.ad = EOSOPTS.IEOS == 3 ? ad.data() : nullptr;
  t.lda = a.extent(1);
  t.b = F.BFL.data();
  t.c = F.CSHFL.data();
  t.w = F.ACENFL.data();
  t.P = EOSOPTS.PFL;
  t.RT = EOSOPTS.RTFL;
  return t;
}

}  // namespace

double eos_z_residual(int p, const double* x, double P, double RT, double z) {
  const auto& C = COMPONENTS;
  const int NC = C.NC, IEOS = EOSOPTS.IEOS;
  if (IEOS < 1 || IEOS > 3 || NC < 1) return 0.0;
  Tables t;
  t.IEOS = IEOS;
  t.n = NC;
  t.a = C.AIJ.data();
  t.ad = IEOS == 3 ? C.AIJD.data() : nullptr;
  t.lda = C.AIJ.extent(1);
  t.b = C.BEOS.data();
  t.c = C.CSHIFT.data();
  t.w = C.ACEN.data();
  t.P = P;
  t.RT = RT;
  std::vector<double> work(std::size_t(4 * NC));
  double* psi = work.data();
  Mix m;
  mixture(t, x, psi, psi + NC, psi + 2 * NC, psi + 3 * NC, m);
  double c2, c1, c0;
  cubic(IEOS, m, c2, c1, c0);
  // FUGACITY gives the phase z = Z - Cs with the volume shift.
  const double Z = EOSOPTS.IVSP == 1 ? z + m.Cs : z;
  const double terms = std::fabs(Z * Z * Z) + std::fabs(c2 * Z * Z) + std::fabs(c1 * Z) + std::fabs(c0);
  double residual = std::fabs(((Z + c2) * Z + c1) * Z + c0) / terms;
  if (!(terms > 0.0)) residual = std::numeric_limits<double>::infinity();
  const double D = p == 2 ? ROCKFLUID.DENO : p == 3 ? ROCKFLUID.DENG : 0.0;
  if (D > 0.0) {
    const double fixed = P / (RT * D);
    residual = std::fmin(residual, std::fabs(Z - fixed) / fixed);
  }
  return residual;
}

void FUGACITY(int& ISTD) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& LNPHIFL = F.LNPHIFL;
  auto& ZFLEOS = F.ZFLEOS;
  auto& ZFL = F.ZFL;
  const int IEOS = EOSOPTS.IEOS;
  const int IVSP = EOSOPTS.IVSP;
  const double PFL = EOSOPTS.PFL;
  const double RTFL = EOSOPTS.RTFL;
  const double DENO = ROCKFLUID.DENO;
  const double DENG = ROCKFLUID.DENG;
  const int NCFL = F.NCFL;
  if (IEOS < 1 || IEOS > 3 || NCFL < 1) return;
  const Tables t = bind_tables(ISTD);

  double stack[WORK_VECTORS * STACK_NC];
  double* work = slot_work(stack, NCFL);
  double* x = work;
  double* psi = work + NCFL;
  double* bet = work + 2 * NCFL;
  double* e = work + 3 * NCFL;
  double* D = work + 4 * NCFL;
  double* phi[3] = {work + 5 * NCFL, work + 6 * NCFL, work + 7 * NCFL};

  for (int j = F.JPFIRST; j <= F.JPLAST; ++j) {
    for (int k = 0; k < NCFL; ++k) x[k] = XFL(j, k + 1);
    Mix m;
    mixture(t, x, psi, bet, e, D, m);
    double c2, c1, c0;
    cubic(IEOS, m, c2, c1, c0);
    double roots[3];
    bool several = false;
    const int nroots = candidates(c2, c1, c0, roots, several);
    double z[3];
    int nz = 0;
    if (!several) {
      z[nz++] = roots[0];
    } else if (j == 2 && DENO > 0.0) {
      z[nz++] = PFL / (RTFL * DENO);
    } else if (j == 3 && DENG > 0.0) {
      z[nz++] = PFL / (RTFL * DENG);
    } else {
      for (int r = 0; r < nroots; ++r)
        if (roots[r] > m.B) z[nz++] = roots[r];
      if (nz == 0) {
        // No root above the covolume (A or B not positive): the largest real root stands in.
        double zmax = roots[0];
        for (int r = 1; r < nroots; ++r) zmax = std::fmax(zmax, roots[r]);
        z[nz++] = zmax;
        ++fugacity_fallback_roots;
      }
    }

    int chosen = 0;
    double logs[3];
    logs[0] = ln_phi(IEOS, NCFL, m, z[0], t.b, psi, bet, D, phi[0]);
    if (nz > 1) {
      // Reduced Gibbs energy sum x_k (ln x_k + ln phi_k) of each candidate; a zero mole fraction
      // contributes nothing. The later candidate wins a tie.
      double* lnx = e;  // e_k is no longer needed once D_k is formed
      for (int k = 0; k < NCFL; ++k) lnx[k] = x[k] == 0.0 ? 0.0 : std::log(x[k]);
      double gbest = std::numeric_limits<double>::quiet_NaN();
      for (int r = 0; r < nz; ++r) {
        if (r > 0) logs[r] = ln_phi(IEOS, NCFL, m, z[r], t.b, psi, bet, D, phi[r]);
        double g = 0.0;
        for (int k = 0; k < NCFL; ++k) g += x[k] == 0.0 ? 0.0 : x[k] * (lnx[k] + phi[r][k]);
        if (r == 0 || g <= gbest) {
          gbest = g;
          chosen = r;
        }
      }
    }
    const double* best = phi[chosen];
    for (int k = 0; k < NCFL; ++k) LNPHIFL(j, k + 1) = best[k];
    ZFLEOS(j) = z[chosen];
    ZFL(j) = IVSP == 1 ? z[chosen] - m.Cs : z[chosen];
    // The mixture sums and the logarithmic term of the slot, which FUGACITY_TRIAL_DERIV reads at
    // this composition and root in place of forming them again.
    for (int k = 0; k < NCFL; ++k) F.fg_psi(j, k + 1) = psi[k];
    if (IEOS == 3)
      for (int k = 0; k < NCFL; ++k) F.fg_beta(j, k + 1) = bet[k];
    F.fg_amix(j) = IEOS == 3 ? m.A : m.a;
    F.fg_bmix(j) = IEOS == 3 ? m.B : m.b;
    F.fg_log(j) = logs[chosen];
  }
}

void FUGACITY_DERIV(int& ISTD) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  auto& ZFLEOS = F.ZFLEOS;
  auto& DLNPHIFL = F.DLNPHIFL;
  const int IEOS = EOSOPTS.IEOS;
  const int NCFL = F.NCFL;
  if (IEOS < 1 || IEOS > 3 || NCFL < 1) return;
  const Tables t = bind_tables(ISTD);
  const double P = t.P, RT = t.RT;

  double stack[WORK_VECTORS * STACK_NC];
  double* work = slot_work(stack, NCFL);
  double* x = work;
  double* psi = work + NCFL;
  double* bet = work + 2 * NCFL;
  double* e = work + 3 * NCFL;
  double* D = work + 4 * NCFL;
  double* col = work + 5 * NCFL;  // d ln phi_i / d n_k for the current k
  // Factors of ln phi_i that do not depend on the differentiating component k, formed once per i.
  double* f1 = work + 6 * NCFL;
  double* f2 = work + 7 * NCFL;
  double* f3 = work + 8 * NCFL;

  for (int j = F.JDFIRST; j <= F.JDLAST; ++j) {
    for (int k = 0; k < NCFL; ++k) x[k] = XFL(j, k + 1);
    const double beta = BETAFL(j);
    const double Z = ZFLEOS(j);
    Mix m;
    mixture(t, x, psi, bet, e, D, m);
    const double A = m.A, B = m.B;
    const double ib = 1.0 / beta;

    if (IEOS == 1) {
      const double a = m.a, b = m.b;
      const double L = std::log((Z + (1.0 + SQRT2) * B) / (Z + (1.0 - SQRT2) * B));
      const double E = A / (2.0 * SQRT2 * B);
      const double den = Z * Z + 2.0 * B * Z - B * B;
      const double FZ = 3.0 * Z * Z + 2.0 * (B - 1.0) * Z + (A - 3.0 * B * B - 2.0 * B);
      const double FA = Z - B;
      const double FB = Z * Z - (6.0 * B + 2.0) * Z + 3.0 * B * B + 2.0 * B - A;
      for (int i = 0; i < NCFL; ++i) f1[i] = 2.0 * psi[i] / a - t.b[i] / b;
      for (int k = 0; k < NCFL; ++k) {
        // Derivatives of the mixture quantities with respect to n_k.
        const double db = (t.b[k] - b) * ib;
        const double da = 2.0 * (psi[k] - a) * ib;
        const double dA = P * da / (RT * RT);
        const double dB = P * db / RT;
        const double dZ = -(FA * dA + FB * dB) / FZ;
        const double dEL = (dA - (A / B) * dB) * L / (2.0 * SQRT2 * B) + (Z * dB - B * dZ) * (A / B) / den;
        const double zterm = dZ - (Z - 1.0) * db / b;
        const double rep = (dZ - dB) / (Z - B);
        const double* ak = t.a + k * t.lda;
        for (int i = 0; i <= k; ++i) {
          const double Fi = f1[i];
          const double dFi =
              (2.0 / (a * beta)) * (ak[i] + psi[i] - 2.0 * psi[k] * psi[i] / a) + t.b[i] * db / (b * b);
          col[i] = t.b[i] * zterm / b - rep - Fi * dEL - E * L * dFi;
        }
        for (int i = 0; i <= k; ++i) {
          DLNPHIFL(j, i + 1, k + 1) = col[i] - ib;
          DLNPHIFL(j, k + 1, i + 1) = col[i] - ib;
        }
      }
    } else if (IEOS == 2) {
      const double a = m.a, b = m.b, u = m.u, w = m.w, dl = m.delta, S = m.S, om = m.om;
      const double dl2 = dl * dl;
      const double Np = 2.0 * Z + (u + dl) * B, Nm = 2.0 * Z + (u - dl) * B;
      const double L = std::log(Np / Nm);
      const double T1 = A * L / (dl * B);
      const double G = 3.0 * (B + 1.0 - Z) / (dl2 * (Z - B));
      const double H = (2.0 * w + u) * B + (2.0 + u) * Z;
      const double T2 = G * H;
      const double T3 = 3.0 * (2.0 + u) / dl2;
      const double FZ = 3.0 * Z * Z + 2.0 * ((u - 1.0) * B - 1.0) * Z + (A - u * B + (w - u) * B * B);
      const double FA = Z - B;
      const double FB =
          (u - 1.0) * Z * Z + (-u + 2.0 * (w - u) * B) * Z - (A + 2.0 * w * B + 3.0 * w * B * B);
      const double Fu = B * Z * (Z - 1.0 - B);
      const double Fw = B * B * (Z - 1.0 - B);
      for (int i = 0; i < NCFL; ++i) {
        f1[i] = t.b[i] / b;
        f2[i] = f1[i] - 2.0 * psi[i] / a + T3 * D[i];
        f3[i] = -e[i] / S;
      }
      for (int k = 0; k < NCFL; ++k) {
        const double db = (t.b[k] - b) * ib;
        const double da = 2.0 * (psi[k] - a) * ib;
        const double dA = P * da / (RT * RT);
        const double dB = P * db / RT;
        const double dS = (e[k] - S) * ib;
        const double dom = (t.w[k] - om) * e[k] * ib / S;
        const double du = 3.0 * dom, dw = -3.0 * dom;
        const double ddl2 = 2.0 * u * du - 4.0 * dw;
        const double ddl = ddl2 / (2.0 * dl);
        const double dZ = -(FA * dA + FB * dB + Fu * du + Fw * dw) / FZ;
        const double dL = (2.0 * dZ + (du + ddl) * B + (u + dl) * dB) / Np -
                          (2.0 * dZ + (du - ddl) * B + (u - dl) * dB) / Nm;
        const double dT1 = (dA * L + A * dL) / (dl * B) - T1 * (ddl / dl + dB / B);
        const double dG =
            3.0 / (dl2 * (Z - B)) * ((dB - dZ) - (B + 1.0 - Z) * (ddl2 / dl2 + (dZ - dB) / (Z - B)));
        const double dH = (2.0 * dw + du) * B + (2.0 * w + u) * dB + du * Z + (2.0 + u) * dZ;
        const double dT2 = dG * H + G * dH;
        const double dT3 = 3.0 * du / dl2 - T3 * ddl2 / dl2;
        const double zterm = dZ - (Z - 1.0) * db / b;
        const double rep = (dZ - dB) / (Z - B);
        const double* ak = t.a + k * t.lda;
        for (int i = 0; i <= k; ++i) {
          const double bb = f1[i];
          const double Qi = f2[i];
          const double dDi = f3[i] * (dom + (t.w[i] - om) * dS / S);
          const double dpsi = (ak[i] - psi[i]) * ib;
          const double dQi =
              -t.b[i] * db / (b * b) - 2.0 * dpsi / a + 2.0 * psi[i] * da / (a * a) + dT3 * D[i] + T3 * dDi;
          col[i] = bb * zterm - rep + dT1 * Qi + T1 * dQi - dT2 * D[i] - T2 * dDi;
        }
        for (int i = 0; i <= k; ++i) {
          DLNPHIFL(j, i + 1, k + 1) = col[i] - ib;
          DLNPHIFL(j, k + 1, i + 1) = col[i] - ib;
        }
      }
    } else {
      const double M = std::log((Z + B) / Z);
      const double FZ = 3.0 * Z * Z - 2.0 * Z + (A - B - B * B);
      const double FA = Z - B;
      const double FB = -(1.0 + 2.0 * B) * Z - A;
      for (int k = 0; k < NCFL; ++k) {
        const double dA = 2.0 * (psi[k] - A) * ib;
        const double dB = 2.0 * (bet[k] - B) * ib;
        const double dZ = -(FA * dA + FB * dB) / FZ;
        const double dM = (dZ + dB) / (Z + B) - dZ / Z;
        const double rep = (dZ - dB) / (Z - B);
        const double* ak = t.a + k * t.lda;
        const double* adk = t.ad + k * t.lda;
        for (int i = 0; i < NCFL; ++i) {
          const double dpsi = (P * ak[i] - psi[i]) * ib;
          const double dbet = (P * adk[i] - bet[i]) * ib;
          const double R = A / 2.0 - bet[i] * A / B + psi[i];
          const double dR = dA / 2.0 - dbet * A / B - bet[i] * dA / B + bet[i] * A * dB / (B * B) + dpsi;
          const double d1 =
              (2.0 * dbet / B - 2.0 * bet[i] * dB / (B * B)) * (Z - 1.0) + (2.0 * bet[i] / B - 1.0) * dZ;
          const double d3 = (2.0 * dB / (B * B)) * M * R - (2.0 / B) * dM * R - (2.0 / B) * M * dR;
          DLNPHIFL(j, i + 1, k + 1) = d1 - rep + d3 - ib;
        }
      }
    }
    for (int i = 1; i <= NCFL; ++i) DLNPHIFL(j, i, i) += 1.0 / (beta * XFL(j, i));
  }
}

}  // namespace mrx
