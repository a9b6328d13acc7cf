#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {
namespace {

constexpr int NPM = 3;
constexpr int NCM = 2;

void fresh(int NB, int NP, int NC) {
  reset_all_groups();
  GRID.NB = NB;
  COMPONENTS.NP = NP;
  COMPONENTS.NC = NC;
  auto& S = BLOCKSTATE;
  for (Array<double, 1>* a : {&S.BWORK1, &S.BWORK2, &S.BWORK3, &S.BWORK4, &S.BWORK5, &S.BWORKRP, &S.PRES})
    a->allocate(NB);
  S.VISCPH.allocate(NB, NPM);
  S.DENM.allocate(NB, NPM);
  S.IPHASE.allocate(NB, NPM);
  S.XPH.allocate(NB, NPM, NCM);
  auto& C = COMPONENTS;
  for (Array<double, 1>* a : {&C.TCRIT, &C.PCRIT, &C.VCRIT, &C.CMW, &C.XIVIS, &C.VISLP}) a->allocate(NCM);
  RELPERM.LBCCOEF.allocate(5);
  const double lbc[5] = {1.023, 0.23364, 0.58533, -0.40758, 0.093324};  // ten times the deck's a_k
  for (int k = 0; k < 5; ++k) RELPERM.LBCCOEF(k + 1) = lbc[k];
}

// Methane: Tc 343.0 R, Pc 667.8 psia, M 16.043.
void methane(int k) {
  COMPONENTS.TCRIT(k) = 343.0;
  COMPONENTS.PCRIT(k) = 667.8;
  COMPONENTS.CMW(k) = 16.043;
}

TEST(ViscStielThodos, DiluteMethaneWithinTheCorrelationsAccuracy) {
  // Dilute-gas viscosity of methane: 7.7 uPa s at 200 K and 11.2 uPa s at 300 K (CRC Handbook of
  // Chemistry and Physics, viscosity of gases). The correlation (L. I. Stiel and G. Thodos, AIChE J.
  // 7 (1961) 611) is good to a few percent; 200 K lies below and 300 K above the Tr = 1.5 split.
  struct Case {
    double TR, cp;
  };
  for (const Case c : {Case{360.0, 0.0077}, Case{540.0, 0.0112}}) {
    SCOPED_TRACE(c.TR);
    fresh(1, 3, 1);
    methane(1);
    ROCKFLUID.TEMPR = c.TR;
    VISC_STIEL_THODOS();
    EXPECT_NEAR(COMPONENTS.VISLP(1), c.cp, 0.03 * c.cp);
    // xi in psia and R: 5.44 Tc^(1/6) / (M^(1/2) Pc^(2/3)).
    EXPECT_NEAR(COMPONENTS.XIVIS(1),
                5.44 * std::pow(343.0, 1.0 / 6) / (std::sqrt(16.043) * std::pow(667.8, 2.0 / 3)), 1e-6);
  }
}

/// zeta = 1e4 xi of a one-component phase.
double zeta_of(double Tc, double Pc, double M) {
  return 54400.0 * std::pow(Tc, 1.0 / 6) / (std::sqrt(M) * std::pow(Pc, 2.0 / 3));
}

TEST(ViscLbc, ThresholdAndDenseForm) {
  // One component, VCRIT = 1 so that the reduced density is DENM. At the single-precision 0.18 the
  // low-density form gives (mu - mu*) zeta = 2.05 x 0.18 = 0.3690; just above it the polynomial
  // gives 0.3693. At a liquid-like 1.3 the Lohrenz-Bray-Clark relation
  // [(mu - mu*) xi + 1e-4]^(1/4) = sum a_k rho_r^(k-1), a = 0.1023, 0.023364, 0.058533, -0.040758,
  // 0.0093324 (J. Lohrenz, B. G. Bray and C. R. Clark, J. Pet. Tech. 16 (1964) 1171), holds.
  const float r18 = 0.18f;
  struct Case {
    const char* name;
    double rho;
  };
  const Case cases[] = {
      {"at 0.18", double(r18)}, {"above 0.18", double(std::nextafter(r18, 1.0f))}, {"dense", 1.3}};
  fresh(3, 2, 1);
  methane(1);
  COMPONENTS.VCRIT(1) = 1.0;
  COMPONENTS.VISLP(1) = 0.011;
  for (int i = 1; i <= 3; ++i) {
    BLOCKSTATE.IPHASE(i, 2) = -1;
    BLOCKSTATE.XPH(i, 2, 1) = 1.0;
    BLOCKSTATE.DENM(i, 2) = cases[i - 1].rho;
  }
  VISC_LBC();
  const double zeta = zeta_of(343.0, 667.8, 16.043);
  EXPECT_NEAR((BLOCKSTATE.VISCPH(1, 2) - 0.011) * zeta, 0.3690, 1e-4);
  EXPECT_NEAR((BLOCKSTATE.VISCPH(2, 2) - 0.011) * zeta, 0.3693, 1e-4);
  const double r = 1.3;
  const double poly =
      0.1023 + 0.023364 * r + 0.058533 * r * r - 0.040758 * r * r * r + 0.0093324 * r * r * r * r;
  EXPECT_NEAR(std::pow((BLOCKSTATE.VISCPH(3, 2) - 0.011) * zeta / 1e4 + 1e-4, 0.25), poly, 1e-7);
}

TEST(ViscLbc, MixtureAveragesConstantOverridesAndAbsentPhases) {
  // Block 1: all phases present; block 2: gas absent. The oil constant VISCO replaces the
  // correlation where oil is present; gas keeps the correlation. Dilute mixture viscosity is
  // sum x mu sqrt(M) / sum x sqrt(M).
  fresh(2, 3, 2);
  methane(1);
  COMPONENTS.TCRIT(2) = 765.3;
  COMPONENTS.PCRIT(2) = 550.7;
  COMPONENTS.CMW(2) = 58.12;
  COMPONENTS.VCRIT(1) = 1.59;
  COMPONENTS.VCRIT(2) = 4.08;
  COMPONENTS.VISLP(1) = 0.0112;
  COMPONENTS.VISLP(2) = 0.0075;
  ROCKFLUID.VISCW = 0.5;
  ROCKFLUID.VISCO = 0.8;
  auto& S = BLOCKSTATE;
  for (int i = 1; i <= 2; ++i) {
    for (int p = 1; p <= 3; ++p) S.IPHASE(i, p) = (i == 2 && p == 3) ? 0 : -1;
    S.XPH(i, 3, 1) = 0.9;
    S.XPH(i, 3, 2) = 0.1;
    S.DENM(i, 3) = 0.05;  // reduced density below 0.18
  }
  VISC_LBC();
  EXPECT_EQ(S.VISCPH(1, 1), 0.5);
  EXPECT_EQ(S.VISCPH(1, 2), 0.8);
  EXPECT_EQ(S.VISCPH(2, 2), 0.8);
  EXPECT_EQ(S.VISCPH(2, 3), 0.0);
  const double x1 = 0.9, x2 = 0.1;
  const double mustar = (x1 * 0.0112 * std::sqrt(16.043) + x2 * 0.0075 * std::sqrt(58.12)) /
                        (x1 * std::sqrt(16.043) + x2 * std::sqrt(58.12));
  const double zeta = zeta_of(x1 * 343.0 + x2 * 765.3, x1 * 667.8 + x2 * 550.7, x1 * 16.043 + x2 * 58.12);
  const double rr = 0.05 * (x1 * 1.59 + x2 * 4.08);
  EXPECT_NEAR(S.VISCPH(1, 3), mustar + 2.05 * rr / zeta, 1e-8);
  // With VISCG set the gas constant takes over in the same way.
  ROCKFLUID.VISCG = 0.02;
  VISC_LBC();
  EXPECT_EQ(S.VISCPH(1, 3), 0.02);
  EXPECT_EQ(S.VISCPH(2, 3), 0.0);
}

TEST(ViscLbc, EveryBlockOfALongGridGetsItsOwnViscosity) {
  // 300 blocks (more than one sweep of the block loops), each with its own gas composition and
  // density on either side of the 0.18 threshold; every third block has no gas.
  const int NB = 300;
  fresh(NB, 3, 2);
  methane(1);
  COMPONENTS.TCRIT(2) = 765.3;
  COMPONENTS.PCRIT(2) = 550.7;
  COMPONENTS.CMW(2) = 58.12;
  COMPONENTS.VCRIT(1) = 1.59;
  COMPONENTS.VCRIT(2) = 4.08;
  COMPONENTS.VISLP(1) = 0.0112;
  COMPONENTS.VISLP(2) = 0.0075;
  auto& S = BLOCKSTATE;
  for (int i = 1; i <= NB; ++i) {
    S.IPHASE(i, 3) = i % 3 == 0 ? 0 : -1;
    S.XPH(i, 3, 1) = 0.5 + 0.4 * (i % 17) / 16.0;
    S.XPH(i, 3, 2) = 1 - S.XPH(i, 3, 1);
    S.DENM(i, 3) = 0.01 + 0.3 * (i % 23) / 22.0;
  }
  VISC_LBC();
  const double a[5] = {0.1023, 0.023364, 0.058533, -0.040758, 0.0093324};  // the deck's a_k
  int wrong = 0;
  for (int i = 1; i <= NB; ++i) {
    const double x1 = S.XPH(i, 3, 1), x2 = S.XPH(i, 3, 2);
    double expected = 0;
    if (i % 3 != 0) {
      const double s1 = std::sqrt(16.043), s2 = std::sqrt(58.12);
      const double mustar = (x1 * 0.0112 * s1 + x2 * 0.0075 * s2) / (x1 * s1 + x2 * s2);
      const double xi =
          zeta_of(x1 * 343.0 + x2 * 765.3, x1 * 667.8 + x2 * 550.7, x1 * 16.043 + x2 * 58.12) / 1e4;
      const double r = S.DENM(i, 3) * (x1 * 1.59 + x2 * 4.08);
      if (r <= 0.18) {
        expected = mustar + 2.05e-4 * r / xi;
      } else {
        const double poly = a[0] + a[1] * r + a[2] * r * r + a[3] * r * r * r + a[4] * r * r * r * r;
        expected = mustar + (std::pow(poly, 4) - 1e-4) / xi;
      }
    }
    wrong += std::fabs(S.VISCPH(i, 3) - expected) > 1e-7 * expected;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ViscMixRules, QuarterPowerAndLinearRules) {
  // Component viscosities 1 and 16 cp in equal parts: the quarter-power rule gives
  // (0.5 x 1 + 0.5 x 16^-1/4)^-4 = 0.75^-4, the linear rule 8.5. Both fill absent phases from their
  // stored compositions, and zero compositions give 0.
  fresh(2, 3, 2);
  auto& S = BLOCKSTATE;
  for (int p = 2; p <= 3; ++p) {
    S.XPH(1, p, 1) = S.XPH(1, p, 2) = 0.5;  // block 2 keeps zero compositions
    S.IPHASE(1, p) = p == 2 ? -1 : 0;
  }
  COMPONENTS.VCRIT(1) = 1.0;
  COMPONENTS.VCRIT(2) = std::pow(16.0, -0.25);
  VISC_MIX_LINEAR();
  for (int p = 2; p <= 3; ++p) {
    EXPECT_NEAR(S.VISCPH(1, p), std::pow(0.75, -4), 1e-12);
    EXPECT_EQ(S.VISCPH(2, p), 0.0);
  }
  COMPONENTS.VCRIT(2) = 16.0;
  VISC_CONST();
  for (int p = 2; p <= 3; ++p) {
    EXPECT_NEAR(S.VISCPH(1, p), 8.5, 1e-14);
    EXPECT_EQ(S.VISCPH(2, p), 0.0);
  }
}

// Corresponding states ---------------------------------------------------------------------------

TEST(Ch4RefDensity, MatchesTheVirialSeriesAndReportsAnUnbracketedRootOnce) {
  // Methane at 300 K and 30 atm: Z = 1 + B rho + C rho^2 with B = -42.8 cm3/mol and
  // C = 2.5e3 cm6/mol2 (J. H. Dymond and E. B. Smith, The Virial Coefficients of Pure Gases and
  // Mixtures, 1980), rho in mol/L; returned in lb/ft3 (times 16 / 16.0187).
  double z = 1, rho = 0;
  for (int it = 0; it < 50; ++it) {
    rho = 30.0 / (z * 0.08205616 * 300.0);
    z = 1 + (-0.0428) * rho + 2.5e-3 * rho * rho;
  }
  double out = 0;
  CH4_REF_DENSITY(out, 300.0, 30.0);
  EXPECT_NEAR(out, rho * 16 / 16.01873207092285, 0.005 * out);

  // At 1 atm the density lies below the bracket: the start value comes back converted, and the
  // message is written once however often it happens.
  ch4_unbracketed_densities = 0;
  testing::internal::CaptureStdout();
  double a = 0.0406, b = 0.0406;
  CH4_REF_DENSITY(a, 300.0, 1.0);
  CH4_REF_DENSITY(b, 300.0, 1.0);
  flush_all_units();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "Bad initial guesses, please change them and try again\n");
  EXPECT_EQ(ch4_unbracketed_densities, 2);
  EXPECT_DOUBLE_EQ(a, 0.0406 * 16 / 16.01873207092285);
}

/// Methane viscosity [cp] of the reference correlation as published (Hanley, McCarty and Haynes,
/// Cryogenics 15 (1975) 413; the low-temperature excess term of Pedersen et al., Chem. Eng. Sci. 39
/// (1984) 1011), rho in g/cm3, T in K; the correlation is written in micropoise.
double published_ch4_viscosity(double rho, double T) {
  const double gv[9] = {-2.090975e5, 2.647269e5,  -1.472818e5, 4.716740e4,  -9.491872e3,
                        1.219979e3,  -9.627993e1, 4.274152,    -8.141531e-2};
  double mu0 = 0;
  for (int i = 1; i <= 9; ++i) mu0 += gv[i - 1] * std::pow(T, (i - 4) / 3.0);
  const double mu1 = 1.696985927 - 0.133372346 * std::pow(1.4 - std::log(T / 168.0), 2);
  const double rc = 10.2182091 * 16.01873207092285 / 1000;  // critical density used by the system
  const double th = (rho - rc) / rc;
  const double d1 = std::exp(-10.3506 + 188.730 / T) *
                    (std::exp(std::pow(rho, 0.1) * (17.5716 - 3019.39 / std::pow(T, 1.5)) +
                              th * std::sqrt(rho) * (0.0429036 + 145.290 / T + 6127.68 / (T * T))) -
                     1);
  const double d2 = std::exp(-9.74602 + 44.6055 / T) *
                    (std::exp(std::pow(rho, 0.1) * (18.0834 - 4126.66 / std::pow(T, 1.5)) +
                              th * std::sqrt(rho) * (0.976544 + 81.8134 / T + 15649.9 / (T * T))) -
                     1);
  const double f1 = 0.5 * (1 + std::tanh(T - 95)), f2 = 0.5 * (1 - std::tanh(T - 95));
  return (mu0 + mu1 * rho + f1 * d1 + f2 * d2) * 1e-4;
}

TEST(ViscCsp, MethanePhaseAtTheReferenceTemperature) {
  // A phase that is methane with the reference critical constants maps onto itself: the reference
  // temperature is the block temperature (300 K) and the viscosity is the methane correlation at
  // the methane density. Block 2 holds no composition in slot 2 and gets no viscosity; the water
  // viscosity goes only where water is present.
  fresh(2, 2, 1);
  COMPONENTS.TCRIT(1) = 190.555 * 1.8;
  COMPONENTS.PCRIT(1) = 667.005;
  COMPONENTS.CMW(1) = 16.0;
  ROCKFLUID.TEMPK = 300.0;
  ROCKFLUID.VISCW = 0.6;
  auto& S = BLOCKSTATE;
  S.PRES(1) = S.PRES(2) = 30.0 * 14.696;
  S.XPH(1, 2, 1) = 1.0;
  S.IPHASE(1, 1) = -1;
  VISC_CSP();
  double rho = 0;
  CH4_REF_DENSITY(rho, 300.0, 30.0 * 14.696 / double(14.696f));
  EXPECT_NEAR(S.VISCPH(1, 2), published_ch4_viscosity(rho * 16.01873207092285 / 1000, 300.0),
              0.002 * S.VISCPH(1, 2));
  // Above the dilute value of 11.2 uPa s (CRC Handbook, 300 K) by the modest density term of 30 atm.
  EXPECT_GT(S.VISCPH(1, 2), 0.0112);
  EXPECT_LT(S.VISCPH(1, 2), 0.0112 * 1.1);
  EXPECT_EQ(S.VISCPH(2, 2), 0.0);
  EXPECT_EQ(S.VISCPH(1, 1), 0.6);
  EXPECT_EQ(S.VISCPH(2, 1), 0.0);
}

}  // namespace
}  // namespace mrx
