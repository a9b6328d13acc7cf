// AIBI: the constants of the cubic equation of state chosen by IEOS, per component and per pair, at the
// reservoir and the standard temperature; INIT_IDMAT: the identity matrix of the volume derivatives.
#include <cmath>
#include <vector>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

namespace {

/// pi/3, held in double precision (the trigonometric roots of the three-parameter cubic).
constexpr double PI_THIRD = 1.0471975511965976;

/// Report of a water component whose square root of alpha was replaced by the brine correlation.
constexpr const char* WATER_ALPHA_REPORT =
    "/ 1X 'SQUARE ROOT OF ALPHA FOR WATER WAS MODIFIED' ' IN AIBI:' / 2X 'COMP=' I2 1X ' TR    =' F6.3 "
    "/ 1X 'AKAP (m in eq. 4.21d) vs 0.82154        =' F8.5 / 1X 'SRALPH PR (alpha^0.5, eq. 4.21c)        =' "
    "F8.5 "
    "/ 1X 'SRALPH REVISED (PVT Monograph eq. 9.28) =' F8.5 / 1X 'SRALPH REVISED (PVT Monograph eq. 9.29) =' "
    "F8.5 "
    "/ 1X 'EOS A (PVT Monograph eq. 4.21a)         =' F10.2";

/// Peng-Robinson kappa of the acentric factor w, with the heavy-component form above 0.49.
double pr_kappa(double w) {
  if (w <= sp(0.49)) return sp(0.37464) + sp(1.54226) * w - sp(0.26992) * w * w;
  return sp(0.37964) + sp(1.48503) * w - sp(0.164423) * w * w + sp(0.016666) * w * w * w;
}

/// Water is recognised by its critical temperature and pressure [deg R, psia].
bool is_water(double tc, double pc) {
  return std::fabs(tc - sp(1165.14)) < sp(0.01) && std::fabs(pc - sp(3198.08203125)) < sp(0.01);
}

/// Square root of alpha of water in brine of salinity slnty [ppm] at the reduced temperature tr:
/// 1 + 0.453 [1 - tr (1 - 0.0103 m^1.1) + 0.0034 (tr^-3 - 1)], m = 17.1 / (1e6 / slnty - 1) the salt
/// molality.
double brine_water_sqrt_alpha(double tr, double slnty) {
  const double m = slnty == 0.0 ? 0.0 : sp(17.1) / (1e6 / slnty - 1.0);
  return 1.0 + sp(0.453) * (1.0 - tr * (1.0 - sp(0.0103) * std::pow(m, sp(1.1))) +
                            sp(0.0034) * (std::pow(tr, -3) - 1.0));
}

/// Root beta of (6w + 1) beta^3 + 3 beta^2 + 3 beta - 1 = 0 that fixes the Omega coefficients of the
/// three-parameter cubic.
double three_parameter_beta(double w) {
  const double EPS12 = CONSTANTS.EPS12;
  const double a = 3.0 / (6.0 * w + 1.0);
  const double H = a / 3.0;
  const double P = H - a * a / 9.0;
  const double Q = -0.5 / (6.0 * w + 1.0) - a * a / 6.0 + H * H * H;
  const double D = Q * Q + P * P * P;
  if (D < 0.0) {
    double y[3];
    int n;
    if (std::fabs(D) > EPS12) {
      const double r = 2.0 * std::sqrt(-P);
      const double theta = std::acos(-Q / std::sqrt(-P * P * P)) / 3.0;
      y[0] = r * std::cos(theta) - H;
      y[1] = -r * std::cos(theta + PI_THIRD) - H;
      y[2] = -r * std::cos(theta - PI_THIRD) - H;
      n = 3;
    } else {
      y[0] = 2.0 * Q / P - H;
      y[1] = -Q / P - H;
      n = 2;
    }
    double smallest_positive = -1.0, largest_magnitude = 0.0;
    for (int k = 0; k < n; ++k) {
      if (y[k] > 0.0 && (smallest_positive < 0.0 || y[k] < smallest_positive)) smallest_positive = y[k];
      largest_magnitude = std::fmax(largest_magnitude, std::fabs(y[k]));
    }
    return smallest_positive > 0.0 ? smallest_positive : largest_magnitude;
  }
  const double sqd = std::sqrt(D);
  const double u0 = std::pow(std::fabs(sqd - Q), sp(1.0 / 3.0));
  const double u = Q > sqd ? -u0 : u0;
  return std::fabs(u) > EPS12 ? std::fabs(u - P / u - H) : std::fabs(-H);
}

/// Alpha of the three-parameter cubic at the reduced temperature t for the acentric factor w.
double three_parameter_alpha(double t, double w) {
  if (t > 1.0) return 1.0 - (sp(0.4774) + sp(1.328) * w) * std::log(t);
  const double k0 =
      w <= sp(0.3671) ? sp(0.465) + sp(1.347) * w - sp(0.528) * w * w : sp(0.5361) + sp(0.9593) * w;
  const double d = 5.0 * t - 1.0 - 3.0 * k0;
  const double k_low = k0 + d * d / 70.0;
  const double k_high = k0 + sp(0.71) * (t - sp(0.779)) * (t - sp(0.779));
  double k;
  if (w <= sp(0.4))
    k = k_low;
  else if (w >= sp(0.55))
    k = k_high;
  else
    k = ((sp(0.55) - w) * k_low + (w - sp(0.4)) * k_high) / sp(0.15);
  const double sqrt_alpha = 1.0 + k * (1.0 - std::sqrt(t));
  return sqrt_alpha * sqrt_alpha;
}

/// AIJ-type table: (1 - CIJ(i,j)) (a_i a_j)^1/2 for i, j in 1..NC.
void attraction_table(Array<double, 2>& table, const std::vector<double>& a) {
  const auto& CIJ = COMPONENTS.CIJ;
  const int NC = COMPONENTS.NC;
  for (int j = 1; j <= NC; ++j)
    for (int i = 1; i <= NC; ++i) table(i, j) = (1.0 - CIJ(i, j)) * std::sqrt(a[i] * a[j]);
}

/// The constants of AIBI; with `report`, the report of a water component's brine alpha on the echo.
void eos_constants(bool report) {
  auto& C = COMPONENTS;
  const int NC = C.NC;
  const int IEOS = EOSOPTS.IEOS;
  const double R = CONSTANTS.RGAS2;
  const double TEMPR = ROCKFLUID.TEMPR;
  const double TSTDR = ROCKFLUID.TSTDR;
  if (IEOS < 1 || IEOS > 3) return;

  // Per-component terms at reservoir and at standard temperature (index 1..NC).
  std::vector<double> a(NC + 1), as(NC + 1), b(NC + 1), bs(NC + 1);

  if (IEOS == 3) {
    // Redlich-Kwong, reduced by the pressure: A_i P and B_i P are the dimensionless parameters.
    for (int i = 1; i <= NC; ++i) {
      const double tc = C.TCRIT(i), pc = C.PCRIT(i);
      a[i] = C.OMEGAA(i) * std::pow(tc, 2.5) / (pc * std::pow(TEMPR, 2.5));
      as[i] = C.OMEGAA(i) * std::pow(tc, 2.5) / (pc * std::pow(TSTDR, 2.5));
      b[i] = C.OMEGAB(i) * tc / (pc * TEMPR);
      bs[i] = C.OMEGAB(i) * tc / (pc * TSTDR);
    }
    attraction_table(C.AIJ, a);
    attraction_table(C.AIJSTD, as);
    for (int j = 1; j <= NC; ++j)
      for (int i = 1; i <= NC; ++i) {
        C.AIJD(i, j) = (1.0 + C.DIJ(i, j)) * (b[i] + b[j]) / 2.0;
        C.AIJDSTD(i, j) = (1.0 + C.DIJ(i, j)) * (bs[i] + bs[j]) / 2.0;
      }
    return;
  }

  for (int i = 1; i <= NC; ++i) {
    const double tc = C.TCRIT(i), pc = C.PCRIT(i), w = C.ACEN(i);
    const double tr = TEMPR / tc, trs = TSTDR / tc;
    double omega_a, omega_b, alpha, alpha_s, shift;
    if (IEOS == 1) {
      omega_a = C.OMEGAA(i);
      omega_b = C.OMEGAB(i);
      const double kappa = pr_kappa(w);
      double sqrt_alpha = 1.0 + kappa * (1.0 - std::sqrt(tr));
      const double sqrt_alpha_s = 1.0 + kappa * (1.0 - std::sqrt(trs));
      if (std::sqrt(tr) < sp(0.85) && is_water(tc, pc)) {
        const double uncorrected = sqrt_alpha;
        sqrt_alpha = brine_water_sqrt_alpha(tr, AQUEOUS.SLNTY);
        const double a_water = omega_a * (R * tc) * (R * tc) * sqrt_alpha * sqrt_alpha / pc;
        if (report)
          write_fmt(2, WATER_ALPHA_REPORT, i, tr, kappa, uncorrected,
                    sp(1.0085677) + sp(0.82154) * (1.0 - std::sqrt(tr)), sqrt_alpha, a_water);
      }
      alpha = sqrt_alpha * sqrt_alpha;
      alpha_s = sqrt_alpha_s * sqrt_alpha_s;
      shift = C.VSHIFT(i);
    } else {
      const double beta = three_parameter_beta(w);
      const double zeta = 1.0 / (3.0 * (1.0 + beta * w));
      omega_b = beta * zeta;
      const double t = 1.0 - zeta * (1.0 - beta);
      omega_a = t * t * t;
      alpha = three_parameter_alpha(tr, w);
      alpha_s = three_parameter_alpha(trs, w);
      shift = 0.0;
    }
    b[i] = omega_b * R * tc / pc;
    a[i] = omega_a * (R * tc) * (R * tc) * alpha / pc;
    as[i] = omega_a * (R * tc) * (R * tc) * alpha_s / pc;
    C.BEOS(i) = b[i];
    C.CSHIFT(i) = shift * b[i];
  }
  attraction_table(C.AIJ, a);
  attraction_table(C.AIJSTD, as);
}

}  // namespace

void AIBI() {
  eos_constants(true);
}

void eos_constants_without_report() {
  eos_constants(false);
}

void INIT_IDMAT() {
  auto& F = FLASHCTL;
  const int NC = COMPONENTS.NC;
  for (int j = 1; j <= NC; ++j)
    for (int i = 1; i <= NC; ++i) F.IDNC(i, j) = i == j ? 1.0 : 0.0;
}

}  // namespace mrx
