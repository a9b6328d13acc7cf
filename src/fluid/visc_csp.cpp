// VISC_CSP and CH4_REF_DENSITY: phase viscosities by corresponding states with methane as the
// reference fluid.
//
// A phase is mapped onto methane through its pseudo-critical temperature and pressure; the methane
// density at the mapped state comes from the reference equation of state of methane, the methane
// viscosity from its reference correlation (a dilute-gas part, a first-density term and two excess
// terms blended across 95 K), and scale factors carry it back to the phase. The mixture rules are
// the corresponding-states rules of K. S. Pedersen, Aa. Fredenslund, P. L. Christensen and
// P. Thomassen, Chem. Eng. Sci. 39 (1984) 1011, with the methane correlation of H. J. M. Hanley,
// R. D. McCarty and W. M. Haynes, Cryogenics 15 (1975) 413.
#include <cmath>

#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

long ch4_unbracketed_densities = 0;

namespace {

// Methane reference constants.
constexpr double TC0 = 190.555;       // K
constexpr double PC0 = 667.005;       // psia
constexpr double RHOC0 = 10.2182091;  // critical density, lb/ft3
constexpr double MW0 = 16.0;
constexpr double PSIA_PER_ATM = 14.696000099182129;  // 14.696 in single precision
constexpr double RANKINE_PER_K = 1.8;
// Density unit: mol/L times 16 over this factor gives lb/ft3.
constexpr double G_PER_L_PER_LB_FT3 = 16.01873207092285;

// Reference equation of state of methane: P [atm] of rho [mol/L] at T [K].
constexpr double R_ATM = 0.08205616;
constexpr double RHO_LO = 1.0011707544326782;  // bracket, mol/L (1 and 62.4 lb/ft3)
constexpr double RHO_HI = 62.47305507659912;
constexpr double BISECT_UNTIL = 0.009999999776482582;  // 0.01 in single precision
constexpr double CONVERGED = 9.999999747378752e-6;     // 1e-5 in single precision
constexpr int NEWTON_CAP = 50;
constexpr int BISECT_CAP = 200;

struct Coefs {
  double b[10];  // b[2..9]
  double c[14];  // c[3], c[5], ..., c[13]
};

Coefs coefs(double T) {
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, sT = std::sqrt(T);
  Coefs k{};
  k.b[2] = -0.018439486666 * T + 1.0510162064 * sT - 16.057820303 + 848.44027562 / T - 42738.409106 / T2;
  k.b[3] = 0.00076565285254 * T - 0.48360724197 + 85.195473835 / T - 16607.434721 / T2;
  k.b[4] = -3.7521074532e-5 * T + 0.028616309259 - 2.8685285973 / T;
  k.b[5] = 0.00011906973942;
  k.b[6] = -0.0085315715699 / T + 3.8365063841 / T2;
  k.b[7] = 2.4986828379e-5 / T;
  k.b[8] = 5.7974531455e-6 / T - 0.0071648329297 / T2;
  k.b[9] = 0.00012577853784 / T2;
  k.c[3] = 22240.102466 / T2 - 1480051.2328 / T3;
  k.c[5] = 50.498054887 / T2 + 1642837.5992 / T4;
  k.c[7] = 0.2135387196 / T2 + 37.791273422 / T3;
  k.c[9] = -1.1857016815e-5 / T2 - 31.630780767 / T4;
  k.c[11] = -4.1006782941e-6 / T2 + 0.0014870043284 / T3;
  k.c[13] = 3.1512261532e-9 / T2 - 2.1670774745e-6 / T3 + 2.4000551079e-5 / T4;
  return k;
}

/// Pressure of the reference equation and its density derivative.
void ref_pressure(const Coefs& k, double T, double rho, double& P, double& dP) {
  const double F = std::exp(-0.0096 * rho * rho);
  const double dF = -2.0 * 0.0096 * rho * F;
  P = R_ATM * T * rho;
  dP = R_ATM * T;
  double pw = rho;  // rho^(n-1)
  for (int n = 2; n <= 9; ++n) {
    dP += n * k.b[n] * pw;
    pw *= rho;
    P += k.b[n] * pw;
  }
  double s = 0.0, ds = 0.0;
  const double r2 = rho * rho;
  double r1 = r2;  // rho^(n-1)
  for (int n = 3; n <= 13; n += 2) {
    s += k.c[n] * r1 * rho;
    ds += n * k.c[n] * r1;
    r1 *= r2;
  }
  P += F * s;
  dP += dF * s + F * ds;
}

/// Reference viscosity of methane [cp] at density rho [lb/ft3] and temperature T [K].
double ch4_viscosity(double rho, double T) {
  constexpr double GV[9] = {-209097.5, 264726.9,  -147281.8, 47167.4,    -9491.872,
                            1219.979,  -96.27993, 4.274152,  -0.08141531};
  // Dilute gas, micropoise: sum GV_i T^((i-4)/3).
  const double t13 = std::cbrt(T);
  double pw = 1.0 / T, mud = 0.0;
  for (int i = 0; i < 9; ++i) {
    mud += GV[i] * pw;
    pw *= t13;
  }
  const double rg = rho * G_PER_L_PER_LB_FT3 / 1000.0;  // g/cm3
  const double lf = 1.399999976158142 - std::log(T / 168.0);
  const double mu1 = rg * (1.696985927 - 0.133372346 * lf * lf);
  const double theta = (rho - RHOC0) / RHOC0;
  const double r01 = std::pow(rg, 0.10000000149011612), r05 = std::sqrt(rg);
  const double T15 = T * std::sqrt(T), T2 = T * T;
  const double d1 = std::exp(-10.35060586 + 188.73011594 / T) *
                    (std::exp(r01 * (17.571599671 - 3019.3918656 / T15) +
                              theta * r05 * (0.042903609488 + 145.29023444 / T + 6127.6818706 / T2)) -
                     1.0);
  const double d2 =
      std::exp(-9.74602 + 44.6055 / T) *
      (std::exp(r01 * (18.0834 - 4126.66 / T15) + theta * r05 * (0.9676544 + 81.8134 / T + 15649.9 / T2)) -
       1.0);
  const double H = std::tanh(T - 95.0);
  const double micropoise = mud + mu1 + 0.5 * ((1.0 + H) * d1 + (1.0 - H) * d2);
  return micropoise * 1e-4;
}

}  // namespace

void CH4_REF_DENSITY(double& RHO, const double& T, const double& P) {
  const Coefs k = coefs(T);
  auto f = [&](double r, double& df) {
    double p;
    ref_pressure(k, T, r, p, df);
    return p - P;
  };
  double d;
  double lo = RHO_LO, hi = RHO_HI;
  double est = RHO, v = 1.0;
  int newton = 0;
  for (int pass = 0; pass < BISECT_CAP; ++pass) {
    while (v > BISECT_UNTIL || newton >= NEWTON_CAP) {
      const double flo = f(lo, d), fhi = f(hi, d);
      if (flo * fhi > 0.0) {
        if (ch4_unbracketed_densities++ == 0)
          write_line(6, "Bad initial guesses, please change them and try again");
        RHO = est * MW0 / G_PER_L_PER_LB_FT3;
        return;
      }
      const double m = 0.5 * (lo + hi);
      if (f(m, d) * fhi < 0.0)
        lo = m;
      else
        hi = m;
      est = 0.5 * (lo + hi);
      v = std::fabs(est - m);
      if (v <= CONVERGED) {
        RHO = est * MW0 / G_PER_L_PER_LB_FT3;
        return;
      }
    }
    // Newton steps while they stay small; a large one returns to bisection on the same bracket.
    while (v <= BISECT_UNTIL && newton < NEWTON_CAP) {
      const double fr = f(est, d);
      const double step = fr / d;
      est -= step;
      v = std::fabs(step);
      ++newton;
      if (v <= CONVERGED) {
        RHO = est * MW0 / G_PER_L_PER_LB_FT3;
        return;
      }
    }
  }
  RHO = est * MW0 / G_PER_L_PER_LB_FT3;
}

void VISC_CSP() {
  auto& VISCPH = BLOCKSTATE.VISCPH;
  auto& IPHASE = BLOCKSTATE.IPHASE;
  auto& XPH = BLOCKSTATE.XPH;
  auto& PRES = BLOCKSTATE.PRES;
  auto& TCRIT = COMPONENTS.TCRIT;
  auto& PCRIT = COMPONENTS.PCRIT;
  auto& CMW = COMPONENTS.CMW;
  // Per-block sums of the phase being mapped.
  auto& S1 = BLOCKSTATE.BWORK1;   // sum x_i x_j t_ij,  t_ij = ((Tc_i/Pc_i)^1/3 + (Tc_j/Pc_j)^1/3)^3
  auto& S2 = BLOCKSTATE.BWORK2;   // sum x_i x_j t_ij sqrt(Tc_i Tc_j)
  auto& MN = BLOCKSTATE.BWORK3;   // sum x M
  auto& MW2 = BLOCKSTATE.BWORK4;  // sum x M^2
  const double T = ROCKFLUID.TEMPK, VISCW = ROCKFLUID.VISCW;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;

  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I) VISCPH(I, P) = 0.0;
  if (NP < 1) return;
  for (int I = 1; I <= NB; ++I)
    if (is_set(IPHASE(I, 1))) VISCPH(I, 1) = VISCW;

  for (int P = 2; P <= NP; ++P) {
    for (int I = 1; I <= NB; ++I) S1(I) = S2(I) = MN(I) = MW2(I) = 0.0;
    for (int K = 1; K <= NC; ++K) {
      const double tck = TCRIT(K) / RANKINE_PER_K, qk = std::cbrt(tck / PCRIT(K)), mk = CMW(K);
      for (int I = 1; I <= NB; ++I) {
        MN(I) += XPH(I, P, K) * mk;
        MW2(I) += XPH(I, P, K) * mk * mk;
      }
      for (int L = 1; L <= NC; ++L) {
        const double tcl = TCRIT(L) / RANKINE_PER_K, ql = std::cbrt(tcl / PCRIT(L));
        const double t = (qk + ql) * (qk + ql) * (qk + ql), ts = t * std::sqrt(tck * tcl);
        for (int I = 1; I <= NB; ++I) {
          const double xx = XPH(I, P, K) * XPH(I, P, L);
          S1(I) += xx * t;
          S2(I) += xx * ts;
        }
      }
    }
    for (int I = 1; I <= NB; ++I) {
      if (!(MN(I) > 0.0)) continue;  // no composition in this slot: no viscosity
      const double tcm = S2(I) / S1(I);
      const double pcm = 8.0 * S2(I) / (S1(I) * S1(I));
      const double mn = MN(I), mw = MW2(I) / mn;
      const double mmix = 1.304e-4 * (std::pow(mw, 2.302999973297119) - std::pow(mn, 2.302999973297119)) + mn;
      // The reference state; the reference equation takes atm.
      const double t0 = T * TC0 / tcm;
      const double p0 = PRES(I) / PSIA_PER_ATM * PC0 / pcm;
      double rho0 = p0 / (R_ATM * t0);  // ideal-gas start, kept when no root is bracketed
      CH4_REF_DENSITY(rho0, t0, p0);
      const double rr = rho0 / RHOC0;
      const double rr1847 = std::pow(rr, 1.847000002861023);
      const double amix = 1.0 + 0.007378 * std::pow(mmix, 0.517300009727478) * rr1847;
      const double a0 = 1.0 + 0.03099999949336052 * rr1847;
      const double t0c = T * TC0 * a0 / (tcm * amix);
      const double mu0 = ch4_viscosity(rho0, t0c);
      VISCPH(I, P) = std::pow(tcm / TC0, -1.0 / 6.0) * std::pow(pcm / PC0, 0.6666666865348816) *
                     std::sqrt(mmix / MW0) * (amix / a0) * mu0;
    }
  }
}

}  // namespace mrx
