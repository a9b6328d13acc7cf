#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/groups.hpp"
#include "fluid/eos_reference.hpp"
#include "fluid/fluid.hpp"

namespace mrx {
namespace {

constexpr int NPM = 3;
constexpr int NCM = 3;

/// NB blocks, NP phase slots, NC components, every per-block array these routines touch zeroed.
void fresh_blocks(int NB, int NP, int NC) {
  reset_all_groups();
  GRID.NB = NB;
  COMPONENTS.NP = NP;
  COMPONENTS.NC = NC;
  COMPONENTS.NC1 = NC + 1;
  auto& S = BLOCKSTATE;
  S.PRES.allocate(NB);
  S.PV.allocate(NB);
  S.VT.allocate(NB);
  S.BWORK1.allocate(NB);
  S.BWORK2.allocate(NB);
  for (Array<double, 2>* a : {&S.ZFACT, &S.PHMFR, &S.DENM, &S.DENMAS, &S.SAT, &S.DSAT, &S.PMOLES, &S.AMIX,
                              &S.BMIX, &S.CMIX, &S.AAM, &S.BBM, &S.CCM})
    a->allocate(NB, NPM);
  S.XPH.allocate(NB, NPM, NCM);
  S.ASUM.allocate(NB, NPM, NCM);
  S.ASUMD.allocate(NB, NPM, NCM);
  S.TNK.allocate(NB, NCM + 1);
  S.OMFR.allocate(NB, NCM);
  S.IPHASE.allocate(NB, NPM);
  S.IZPRES.allocate(NB, NCM);
  S.IXPRES.allocate(NB, NPM, NCM);
  auto& C = COMPONENTS;
  C.CMW.allocate(NCM);
  C.VSHIFT.allocate(NCM);
  C.BEOS.allocate(NCM);
  C.CSHIFT.allocate(NCM);
  C.AIJ.allocate(NCM, NCM);
  C.AIJD.allocate(NCM, NCM);
}

bool on(int flag) {
  return (flag & 1) != 0;
}

// Densities ------------------------------------------------------------------------------------

struct DensBlocks {
  // Block 1 two hydrocarbon phases, 2 gas only, 3 oil only, 4 a trace of oil (0 < PHMFR <= 1e-10).
  static constexpr double P[4] = {2000, 1500, 3000, 2500};
  static constexpr double Z2[4] = {0.35, 0, 0.8, 0.5};
  static constexpr double Z3[4] = {0.85, 0.9, 0, 0.9};
  static constexpr double PH2[4] = {0.6, 0, 1, 5e-11};
  static void load() {
    fresh_blocks(4, 3, 2);
    auto& S = BLOCKSTATE;
    COMPONENTS.CMW(1) = 16.04;
    COMPONENTS.CMW(2) = 100.2;
    ROCKFLUID.RTINV = 1.0 / (10.732 * 600);
    ROCKFLUID.DENSWS = 3.47;
    ROCKFLUID.MW = 18.0;
    for (int i = 1; i <= 4; ++i) {
      S.PRES(i) = P[i - 1];
      S.ZFACT(i, 2) = Z2[i - 1];
      S.ZFACT(i, 3) = Z3[i - 1];
      S.PHMFR(i, 2) = PH2[i - 1];
      S.PHMFR(i, 3) = 1.0 - PH2[i - 1];
      for (int p = 2; p <= 3; ++p) {
        S.XPH(i, p, 1) = p == 2 ? 0.3 : 0.9;
        S.XPH(i, p, 2) = p == 2 ? 0.7 : 0.1;
      }
      S.DENM(i, 2) = S.DENMAS(i, 2) = -1;  // stale values of the last step
    }
  }
  static double mw(int p) { return p == 2 ? 0.3 * 16.04 + 0.7 * 100.2 : 0.9 * 16.04 + 0.1 * 100.2; }
  static double eos(int i, int p) { return P[i - 1] * ROCKFLUID.RTINV / (p == 2 ? Z2[i - 1] : Z3[i - 1]); }
};

TEST(Dens, EquationOfStateSlotsAbsentSlotsAndWater) {
  DensBlocks::load();
  ROCKFLUID.CW = 3e-6;
  ROCKFLUID.PW = 14.7;
  DENS();
  const auto& S = BLOCKSTATE;
  const bool present2[4] = {true, false, true, false}, present3[4] = {true, true, false, true};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const double dw = 3.47 * (1 + 3e-6 * (DensBlocks::P[i - 1] - 14.7));
    EXPECT_DOUBLE_EQ(S.DENM(i, 1), dw);
    EXPECT_DOUBLE_EQ(S.DENMAS(i, 1), dw * 18.0);
    EXPECT_DOUBLE_EQ(S.DENM(i, 2), present2[i - 1] ? DensBlocks::eos(i, 2) : 0.0);
    EXPECT_DOUBLE_EQ(S.DENM(i, 3), present3[i - 1] ? DensBlocks::eos(i, 3) : 0.0);
    for (int p = 2; p <= 3; ++p) EXPECT_NEAR(S.DENMAS(i, p), S.DENM(i, p) * DensBlocks::mw(p), 1e-12);
  }
  // Without compressibility the water density is the reference value at every pressure.
  ROCKFLUID.CW = -1e-6;
  DENS();
  EXPECT_EQ(S.DENM(3, 1), 3.47);
}

TEST(Dens, ConstantDensitiesTakeAnyPositiveAmount) {
  DensBlocks::load();
  ROCKFLUID.DENO = 0.25;
  DENS();
  const auto& S = BLOCKSTATE;
  EXPECT_EQ(S.DENM(4, 2), 0.25);  // 5e-11 of oil: the constant density, not the EOS threshold
  EXPECT_EQ(S.DENM(2, 2), 0.0);
  EXPECT_DOUBLE_EQ(S.DENM(1, 3), DensBlocks::eos(1, 3));  // DENG = 0: equation of state
  EXPECT_NEAR(S.DENMAS(4, 2), 0.25 * DensBlocks::mw(2), 1e-12);
}

TEST(Dens, AquiferAddsVolumeShiftDensityAndBrineWherePresent) {
  // Brine term 1e-11 S^2 + 4e-5 S - 4.316 (single-precision coefficients) on slot 2 where it is
  // present; a block without aquifer water keeps mass density 0.
  const double S_PPM = 50000;
  const double brine = double(1e-11f) * S_PPM * S_PPM + double(4e-5f) * S_PPM - double(4.316f);
  for (int ivsp : {0, -1}) {
    SCOPED_TRACE(ivsp);
    DensBlocks::load();
    AQUEOUS.IAQUIF = 1;
    AQUEOUS.SLNTY = S_PPM;
    EOSOPTS.IVSP = ivsp;
    COMPONENTS.VSHIFT(1) = 0.01;
    COMPONENTS.VSHIFT(2) = 0.02;
    DENS();
    const auto& S = BLOCKSTATE;
    const double add2 = ivsp == 0 ? 0.01 * 0.3 + 0.02 * 0.7 : 0.0;
    const double add3 = ivsp == 0 ? 0.01 * 0.9 + 0.02 * 0.1 : 0.0;
    EXPECT_NEAR(S.DENM(1, 2), DensBlocks::eos(1, 2) + add2, 1e-14);
    EXPECT_NEAR(S.DENM(1, 3), DensBlocks::eos(1, 3) + add3, 1e-14);
    EXPECT_NEAR(S.DENMAS(1, 2), S.DENM(1, 2) * DensBlocks::mw(2) + brine, 1e-11);
    EXPECT_NEAR(S.DENMAS(1, 3), S.DENM(1, 3) * DensBlocks::mw(3), 1e-11);
    EXPECT_EQ(S.DENM(2, 2), 0.0);
    EXPECT_EQ(S.DENMAS(2, 2), 0.0);
  }
  DensBlocks::load();
  AQUEOUS.IAQUIF = 1;
  DENS();
  EXPECT_NEAR(BLOCKSTATE.DENMAS(1, 2), DensBlocks::eos(1, 2) * DensBlocks::mw(2) - 4.315999984741211, 1e-11);
}

// Saturations and fluid volume ----------------------------------------------------------------------

TEST(Saturations, SharesThePoreSpaceAndSetsTheFlags) {
  // Block 1: two hydrocarbon phases; 2: gas only; 3: oil only; 4: no water moles (the inactive
  // water slot of the aquifer option); 5: more water than pore volume.
  fresh_blocks(5, 3, 2);
  auto& S = BLOCKSTATE;
  const double pv = 1000, dw = 3.5;
  const double d2[5] = {0.5, 0, 0.6, 0.5, 0.5}, d3[5] = {0.1, 0.12, 0, 0.1, 0.1};
  const double ph2[5] = {0.6, 0, 1, 0.6, 0.6};
  const double water[5] = {0.3 * pv * dw, 0.3 * pv * dw, 0.3 * pv * dw, 0.0, 1.2 * pv * dw};
  for (int i = 1; i <= 5; ++i) {
    S.PV(i) = pv;
    S.DENM(i, 1) = dw;
    S.DENM(i, 2) = d2[i - 1];
    S.DENM(i, 3) = d3[i - 1];
    S.PHMFR(i, 2) = ph2[i - 1];
    S.PHMFR(i, 3) = 1 - ph2[i - 1];
    S.TNK(i, 3) = water[i - 1];
    S.OMFR(i, 1) = 0.8;
    S.OMFR(i, 2) = i == 1 ? 1e-11 : 0.2;
    for (int p = 1; p <= 3; ++p) S.SAT(i, p) = 0.25;  // last step's values
  }
  SATURATIONS();
  const double sw[5] = {0.3, 0.3, 0.3, 0.0001, 0.9999};
  const double v1 = 0.6 / 0.5 + 0.4 / 0.1;
  const double s2[5] = {0.7 * (0.6 / 0.5) / v1, 0, 0.7, 0.9999 * (0.6 / 0.5) / v1, 0.0001 * (0.6 / 0.5) / v1};
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(S.SAT(i, 1), sw[i - 1], 1e-15);
    EXPECT_NEAR(S.SAT(i, 2), s2[i - 1], 1e-15);
    EXPECT_NEAR(S.SAT(i, 1) + S.SAT(i, 2) + S.SAT(i, 3), 1.0, 1e-15);
    EXPECT_TRUE(on(S.IPHASE(i, 1)));
    EXPECT_EQ(on(S.IPHASE(i, 2)), i != 2);
    EXPECT_EQ(on(S.IPHASE(i, 3)), i != 3);
    if (i == 3) {
      EXPECT_EQ(S.SAT(i, 3), 0.0);  // the closing remainder is cleared with its flag
    }
    for (int p = 1; p <= 3; ++p) EXPECT_NEAR(S.DSAT(i, p), S.SAT(i, p) - 0.25, 1e-15);
    for (int p = 2; p <= 3; ++p) {
      EXPECT_EQ(on(S.IXPRES(i, p, 1)), on(S.IPHASE(i, p)));
      EXPECT_EQ(on(S.IXPRES(i, p, 2)), on(S.IPHASE(i, p)) && i != 1);
    }
    EXPECT_EQ(on(S.IZPRES(i, 2)), i != 1);
  }
  // Flags hold all bits for true.
  EXPECT_EQ(S.IPHASE(1, 2), -1);

  // The fluid volume counts the present phases only, whatever the moles of the others.
  for (int i = 1; i <= 5; ++i)
    for (int p = 1; p <= 3; ++p) S.PMOLES(i, p) = 10.0 * p;
  FLUID_VOLUME();
  EXPECT_NEAR(S.VT(1), 10 / dw + 20 / 0.5 + 30 / 0.1, 1e-12);
  EXPECT_NEAR(S.VT(2), 10 / dw + 30 / 0.12, 1e-12);
  EXPECT_NEAR(S.VT(3), 10 / dw + 20 / 0.6, 1e-12);
}

TEST(Saturations, TwoSlotsCloseWithTheOilSlot) {
  fresh_blocks(2, 2, 1);
  auto& S = BLOCKSTATE;
  for (int i = 1; i <= 2; ++i) {
    S.PV(i) = 10;
    S.DENM(i, 1) = 2;
    S.TNK(i, 2) = 8;  // Sw = 0.4
    S.PHMFR(i, 2) = 1;
    S.OMFR(i, 1) = 1;
  }
  S.DENM(1, 2) = 0.3;
  S.DENM(2, 2) = 1e-11;  // below the density threshold
  SATURATIONS();
  EXPECT_NEAR(S.SAT(1, 2), 0.6, 1e-15);
  EXPECT_TRUE(on(S.IPHASE(1, 2)));
  EXPECT_EQ(S.SAT(2, 2), 0.0);
  EXPECT_FALSE(on(S.IPHASE(2, 2)));
}

// Mixture sums ---------------------------------------------------------------------------------

TEST(EosMixSums, GiveTheParametersOfTheFugacityKernel) {
  // For every block and slot the sums reproduce what FUGACITY forms for the same composition at
  // the block pressure and the reservoir temperature: ZFLEOS is a root of the cubic in AAM and BBM,
  // the textbook ln phi from the sums equals LNPHIFL, and CCM is the shift between ZFLEOS and ZFL.
  const double T = 610, RT = 10.732 * T;
  const double Tc[3] = {343.0, 665.7, 765.3}, Pc[3] = {667.8, 616.3, 550.7}, w[3] = {0.0115, 0.1524, 0.201};
  const double kij[3][3] = {{0, 0.01, 0.03}, {0.01, 0, 0.005}, {0.03, 0.005, 0}};
  const double X[2][2][3] = {{{0.2, 0.3, 0.5}, {0.8, 0.15, 0.05}}, {{0.1, 0.2, 0.7}, {0, 0, 0}}};
  const double P[2] = {2500, 3200};
  for (int ieos : {1, 3}) {
    SCOPED_TRACE(ieos);
    fresh_blocks(2, 3, 3);
    auto& S = BLOCKSTATE;
    auto& C = COMPONENTS;
    EOSOPTS.IEOS = ieos;
    ROCKFLUID.RTINV = 1 / RT;
    ROCKFLUID.RT2INV = 1 / (RT * RT);
    // Flash workspace with the same tables, to run the kernel on each composition.
    auto& F = FLASHCTL;
    test::allocate_flash_sample(NPM, NCM);
    F.NCFL = 3;
    EOSOPTS.RTFL = RT;
    EOSOPTS.IVSP = 1;
    double a[3], b[3];
    for (int k = 0; k < 3; ++k) {
      if (ieos == 1) {
        test::pr_constants(Tc[k], Pc[k], w[k], T, a[k], b[k]);
      } else {
        a[k] = 0.42748 * std::pow(Tc[k], 2.5) / (Pc[k] * std::pow(T, 2.5));
        b[k] = 0.08664 * Tc[k] / (Pc[k] * T);
      }
    }
    for (int k = 1; k <= 3; ++k) {
      if (ieos == 1) {
        C.BEOS(k) = F.BFL(k) = b[k - 1];
        C.CSHIFT(k) = F.CSHFL(k) = 0.05 * k * b[k - 1];
      }
      for (int m = 1; m <= 3; ++m) {
        C.AIJ(k, m) = F.AIJFL(k, m) = (1 - kij[k - 1][m - 1]) * std::sqrt(a[k - 1] * a[m - 1]);
        if (ieos == 3) C.AIJD(k, m) = F.AIJDFL(k, m) = (1 + 0.02 * (k != m)) * 0.5 * (b[k - 1] + b[m - 1]);
      }
    }
    for (int i = 1; i <= 2; ++i) {
      S.PRES(i) = P[i - 1];
      for (int p = 2; p <= 3; ++p)
        for (int k = 1; k <= 3; ++k) S.XPH(i, p, k) = X[i - 1][p - 2][k - 1];
      S.AMIX(i, 1) = S.AAM(i, 1) = S.ASUM(i, 1, 1) = -5;  // the water slot is never touched
      S.BBM(i, 3) = -5;                                   // stale value of an absent slot
    }
    EOS_MIX_SUMS();
    for (int i = 1; i <= 2; ++i)
      for (int p = 2; p <= 3; ++p) {
        SCOPED_TRACE(10 * i + p);
        const bool absent = i == 2 && p == 3;
        if (absent) {
          EXPECT_EQ(S.AAM(i, p), 0.0);
          EXPECT_EQ(S.BBM(i, p), 0.0);
          EXPECT_EQ(S.ASUM(i, p, 1), 0.0);
          continue;
        }
        int istd = 0;
        for (int k = 1; k <= 3; ++k) F.XFL(p, k) = S.XPH(i, p, k);
        F.JPFIRST = F.JPLAST = p;
        EOSOPTS.PFL = P[i - 1];
        FUGACITY(istd);
        const double Z = F.ZFLEOS(p), A = S.AAM(i, p), B = S.BBM(i, p);
        const double u = ieos == 1 ? 2 : 1, wv = ieos == 1 ? -1 : 0;
        // Reduced form of the equation of state at Z.
        EXPECT_NEAR(1 / (Z - B) - A / (Z * Z + u * B * Z + wv * B * B), 1.0, 1e-10);
        const double d = std::sqrt(u * u - 4 * wv);
        const double L = std::log((2 * Z + (u + d) * B) / (2 * Z + (u - d) * B));
        for (int k = 1; k <= 3; ++k) {
          double lnphi;
          if (ieos == 1) {
            const double bk = C.BEOS(k) / S.BMIX(i, p);
            lnphi =
                bk * (Z - 1) - std::log(Z - B) - A / (B * d) * (2 * S.ASUM(i, p, k) / S.AMIX(i, p) - bk) * L;
          } else {
            const double bk = 2 * S.ASUMD(i, p, k) / B - 1;  // quadratic covolume: partial molar b over b
            lnphi = bk * (Z - 1) - std::log(Z - B) - A / (B * d) * (2 * S.ASUM(i, p, k) / A - bk) * L;
          }
          EXPECT_NEAR(F.LNPHIFL(p, k), lnphi, 1e-10);
        }
        if (ieos == 1) {
          EXPECT_NEAR(S.CCM(i, p), F.ZFLEOS(p) - F.ZFL(p), 1e-14);
          EXPECT_GT(S.CCM(i, p), 0.0);
        } else {
          EXPECT_EQ(S.AMIX(i, p), 0.0);
          EXPECT_EQ(S.BMIX(i, p), 0.0);
          EXPECT_EQ(S.CMIX(i, p), 0.0);
          EXPECT_EQ(S.CCM(i, p), 0.0);
        }
      }
    EXPECT_EQ(S.AMIX(1, 1), -5);
    EXPECT_EQ(S.AAM(2, 1), -5);
    EXPECT_EQ(S.ASUM(1, 1, 1), -5);
  }
}

/// NB blocks with NC components in NP slots, each block with its own composition and pressure, and
/// tables for ieos. With `zeros`, some tables entries are negative and some mole fractions 0, so that
/// products of -0 occur.
void long_grid(int ieos, int NB, int NC, int NP, bool zeros = false) {
  reset_all_groups();
  GRID.NB = NB;
  COMPONENTS.NP = NP;
  COMPONENTS.NC = NC;
  EOSOPTS.IEOS = ieos;
  ROCKFLUID.RTINV = 1 / 6500.0;
  ROCKFLUID.RT2INV = ROCKFLUID.RTINV * ROCKFLUID.RTINV;
  auto& S = BLOCKSTATE;
  auto& C = COMPONENTS;
  S.PRES.allocate(NB);
  for (Array<double, 2>* a : {&S.AMIX, &S.BMIX, &S.CMIX, &S.AAM, &S.BBM, &S.CCM}) a->allocate(NB, NP);
  S.XPH.allocate(NB, NP, NC);
  S.ASUM.allocate(NB, NP, NC);
  S.ASUMD.allocate(NB, NP, NC);
  C.BEOS.allocate(NC);
  C.CSHIFT.allocate(NC);
  C.AIJ.allocate(NC, NC);
  C.AIJD.allocate(NC, NC);
  for (int k = 1; k <= NC; ++k) {
    C.BEOS(k) = 0.4 + 0.3 * k;
    C.CSHIFT(k) = zeros && k == 1 ? -0.01 : 0.01 * k;
    for (int m = 1; m <= NC; ++m) {
      C.AIJ(k, m) = 1e4 * (k + m) + 100.0 * k * m;
      C.AIJD(k, m) = 1e-4 * (k + m);
    }
  }
  if (zeros) C.AIJ(2, 1) = C.AIJD(1, 2) = -3e3;
  for (int i = 1; i <= NB; ++i) {
    S.PRES(i) = 1000 + 7.0 * i;
    for (int p = 2; p <= NP; ++p) {
      double sum = 0;
      for (int k = 1; k <= NC; ++k)
        sum += S.XPH(i, p, k) = zeros && (i + k) % 4 == 0 ? 0.0 : 1.0 + ((i * 7 + k * 3 + p) % 11);
      for (int k = 1; k <= NC; ++k) S.XPH(i, p, k) /= sum;
    }
  }
}

TEST(EosMixSums, EveryBlockOfALongGridGetsItsOwnSums) {
  // 300 blocks (more than one sweep of the block loops) and five components, each block with its
  // own composition and pressure: the sums of every block are the plain double sums over its
  // composition, for both table layouts.
  const int NB = 300, NC = 5, NP = 3;
  for (int ieos : {1, 3}) {
    SCOPED_TRACE(ieos);
    long_grid(ieos, NB, NC, NP);
    auto& S = BLOCKSTATE;
    auto& C = COMPONENTS;
    EOS_MIX_SUMS();
    int wrong = 0;
    for (int i = 1; i <= NB; ++i)
      for (int p = 2; p <= NP; ++p) {
        double amix = 0, bmix = 0, cmix = 0, aam = 0, bbm = 0;
        for (int k = 1; k <= NC; ++k) {
          double psi = 0, psid = 0;
          for (int m = 1; m <= NC; ++m) {
            psi += C.AIJ(k, m) * S.XPH(i, p, m);
            psid += C.AIJD(k, m) * S.XPH(i, p, m);
          }
          const double x = S.XPH(i, p, k);
          if (ieos == 3) {
            psi *= S.PRES(i);
            psid *= S.PRES(i);
            aam += x * psi;
            bbm += x * psid;
          } else {
            amix += x * psi;
            bmix += x * C.BEOS(k);
            cmix += x * C.CSHIFT(k);
            psid = 0;
          }
          wrong += std::fabs(S.ASUM(i, p, k) - psi) > 1e-12 * std::fabs(psi);
          wrong += std::fabs(S.ASUMD(i, p, k) - psid) > 1e-12 * std::fabs(psid);
        }
        if (ieos == 1) {
          aam = amix * S.PRES(i) / (6500.0 * 6500.0);
          bbm = bmix * S.PRES(i) / 6500.0;
          wrong += std::fabs(S.CCM(i, p) - cmix * S.PRES(i) / 6500.0) > 1e-12 * S.CCM(i, p);
        }
        wrong += std::fabs(S.AMIX(i, p) - amix) > 1e-12 * amix;
        wrong += std::fabs(S.AAM(i, p) - aam) > 1e-12 * aam;
        wrong += std::fabs(S.BBM(i, p) - bbm) > 1e-12 * bbm;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(EosMixSums, WritesEverySumWithoutReadingWhatTheArraysHeld) {
  // Every sum array filled with NaN before the call: each sum of the hydrocarbon slots is still the
  // plain sum from 0 in component order to the bit (a first product of -0 adds to +0), and the sums
  // the equation of state does not form are 0. Three components start the cross sums one term at a
  // time, five by four and one.
  const int NB = 300, NP = 3;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (int ieos : {1, 2, 3})
    for (int NC : {3, 5}) {
      SCOPED_TRACE(10 * ieos + NC);
      long_grid(ieos, NB, NC, NP, /*zeros=*/true);
      auto& S = BLOCKSTATE;
      auto& C = COMPONENTS;
      for (Array<double, 2>* a : {&S.AMIX, &S.BMIX, &S.CMIX, &S.AAM, &S.BBM, &S.CCM}) a->fill(nan);
      S.ASUM.fill(nan);
      S.ASUMD.fill(nan);
      EOS_MIX_SUMS();
      const bool rk = ieos == 3;
      int wrong = 0, negative_zero_terms = 0;
      for (int p = 2; p <= NP; ++p)
        for (int i = 1; i <= NB; ++i) {
          const double P = S.PRES(i);
          double amix = 0, bmix = 0, cmix = 0, aam = 0, bbm = 0;
          for (int k = 1; k <= NC; ++k) {
            double psi = 0, psid = 0;
            for (int m = 1; m <= NC; ++m) {
              const double t = C.AIJ(k, m) * S.XPH(i, p, m);
              negative_zero_terms += m == 1 && t == 0.0 && std::signbit(t);
              psi += t;
              psid += C.AIJD(k, m) * S.XPH(i, p, m);
            }
            const double x = S.XPH(i, p, k);
            if (rk) {
              psi *= P;
              psid *= P;
              aam += x * psi;
              bbm += x * psid;
            } else {
              psid = 0;
              bmix += C.BEOS(k) * x;
              cmix += C.CSHIFT(k) * x;
              amix += x * psi;
            }
            wrong += bits(S.ASUM(i, p, k)) != bits(psi);
            wrong += bits(S.ASUMD(i, p, k)) != bits(psid);
          }
          double ccm = 0;
          if (!rk) {
            aam = amix * (P * ROCKFLUID.RT2INV);
            bbm = bmix * (P * ROCKFLUID.RTINV);
            ccm = cmix * (P * ROCKFLUID.RTINV);
          }
          wrong += bits(S.AMIX(i, p)) != bits(rk ? 0.0 : amix);
          wrong += bits(S.BMIX(i, p)) != bits(rk ? 0.0 : bmix);
          wrong += bits(S.CMIX(i, p)) != bits(rk ? 0.0 : cmix);
          wrong += bits(S.AAM(i, p)) != bits(aam);
          wrong += bits(S.BBM(i, p)) != bits(bbm);
          wrong += bits(S.CCM(i, p)) != bits(ccm);
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(negative_zero_terms, 0);
    }
}

TEST(EosMixSums, OnePhaseSlotWritesNothing) {
  fresh_blocks(1, 1, 1);
  EOSOPTS.IEOS = 1;
  BLOCKSTATE.AAM(1, 2) = 7;
  EOS_MIX_SUMS();
  EXPECT_EQ(BLOCKSTATE.AAM(1, 2), 7);
}

}  // namespace
}  // namespace mrx
