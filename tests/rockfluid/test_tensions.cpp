// Interfacial tensions of the phase pairs (the tension part of IFT_CAPNUM_CART) and the surfactant
// tension IFT_SURFACTANT.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

using Tensions = test::RockFluidTest;

/// Molar density of lb-mole/ft3 in mol/cm3: 453.59237 mol per lb-mole, 28316.846592 cm3 per ft3.
constexpr double MOL_CM3_PER_LBMOL_FT3 = 453.59237 / 28316.846592;
/// The system's factor for B^4 with B in lb-mole/ft3 units, as it holds it (single precision).
constexpr double PARACHOR_FACTOR = 6.583140788052333e-08;
constexpr double UNSET = 99.0;

/// Phases 2, 3, 4 of every block: molar densities and two-component compositions.
void pair_compositions() {
  auto& B = BLOCKSTATE;
  COMPONENTS.PARACH(1) = 77.0;
  COMPONENTS.PARACH(2) = 150.0;
  const double den[3] = {0.5, 0.1, 0.4}, x1[3] = {0.3, 0.9, 0.5};
  for (int n = 1; n <= GRID.NB; ++n)
    for (int p = 2; p <= 4; ++p) {
      B.DENM(n, p) = den[p - 2];
      B.XPH(n, p, 1) = x1[p - 2];
      B.XPH(n, p, 2) = 1.0 - x1[p - 2];
    }
}

/// Macleod-Sugden with the densities in mol/cm3: (sum_k P_k (rho_a x_ak - rho_b x_bk))^4, where the
/// parachor sum B is formed in lb-mole/ft3.
double macleod_sugden(double B) {
  return std::pow(MOL_CM3_PER_LBMOL_FT3 * B, 4);
}

TEST_F(Tensions, SlotsOfEveryPhaseState) {
  // Parachor sums of the pairs: 77 (0.5 0.3 - 0.1 0.9) + 150 (0.5 0.7 - 0.1 0.1) = 55.62 (oil-gas),
  // 77 (0.15 - 0.2) + 150 (0.35 - 0.2) = 18.65 (oil-liquid 4), 77 (0.09 - 0.2) + 150 (0.01 - 0.2) = -36.97
  // (gas-liquid 4, a negative sum).
  const double B23 = 55.62, B24 = 18.65, B34 = 36.97;
  for (const double B : {B23, B24, B34}) {
    // The system's factor is 1.2e-4 below the exact unit conversion.
    EXPECT_NEAR(PARACHOR_FACTOR * std::pow(B, 4) / macleod_sugden(B), 1.0 - 1.16e-4, 1e-6);
  }
  const double s23 = PARACHOR_FACTOR * std::pow(B23, 4), s24 = PARACHOR_FACTOR * std::pow(B24, 4),
               s34 = PARACHOR_FACTOR * std::pow(B34, 4);
  struct Case {
    int code;
    double slots[4];
  };
  const double U = UNSET;
  const Case CASES[] = {{12, {30, 30, U, U}},      {13, {50, U, 50, U}},     {14, {40, U, U, 40}},
                        {123, {30, s23, s23, U}},  {124, {30, s24, U, s24}}, {134, {40, U, s34, s34}},
                        {1234, {30, s23, s23, U}}, {23, {30, U, U, U}},      {0, {30, U, U, U}}};
  for (int ICAP : {1, 2}) {
    SCOPED_TRACE("ICAP " + std::to_string(ICAP));
    grid(9, 1, 1, 4);
    RELPERM.ICAP = ICAP;
    RELPERM.RIFTWO = 30.0;
    RELPERM.RIFTWG = 50.0;
    RELPERM.RIFTWL = 40.0;
    pair_compositions();
    BLOCKSTATE.IFTPH.fill(UNSET);
    RELPERM.TRAPNUM.fill(UNSET);
    int n = 0;
    for (const Case& c : CASES) state(++n, c.code);
    IFT_CAPNUM_CART();
    n = 0;
    for (const Case& c : CASES) {
      SCOPED_TRACE("code " + std::to_string(c.code));
      ++n;
      for (int p = 1; p <= 4; ++p) {
        // With ICAP = 2 every call starts from zeroed slots.
        const double expect = c.slots[p - 1] == UNSET && ICAP == 2 ? 0.0 : c.slots[p - 1];
        EXPECT_NEAR(BLOCKSTATE.IFTPH(n, p), expect, 1e-12 * expect) << "slot " << p;
      }
    }
  }
}

TEST_F(Tensions, ParachorSumAtTheThresholdKeepsTheSlot) {
  // One component of parachor 1 in the oil only: B = DENM(2) x = 1e-10 keeps slot 2 (and the gas
  // slot copies it); B = 2e-10 writes the factor times B^4.
  grid(2, 1, 1, 3);
  COMPONENTS.PARACH(1) = 1.0;
  auto& B = BLOCKSTATE;
  B.IFTPH.fill(UNSET);
  for (int n : {1, 2}) {
    state(n, 123);
    B.DENM(n, 2) = 1.0;
  }
  B.XPH(1, 2, 1) = 1e-10;
  B.XPH(2, 2, 1) = 2e-10;
  IFT_CAPNUM_CART();
  EXPECT_EQ(B.IFTPH(1, 2), UNSET);
  EXPECT_EQ(B.IFTPH(1, 3), UNSET);
  EXPECT_NEAR(B.IFTPH(2, 2), PARACHOR_FACTOR * 16e-40, 1e-52);
  EXPECT_EQ(B.IFTPH(2, 3), B.IFTPH(2, 2));
}

/// The surfactant deck of the worked values: DENSWS 3.5, DENSS 62, no compressibility, SCMC 0.001,
/// RIFTWO 30, G21 10, G22 -12, G23 0.01, CHUH 0.3; surfactant is tracer 1.
void surfactant_deck(int IFT) {
  auto& S = IFTSURF;
  S.IFT = IFT;
  S.NSURFT = 1;
  S.DENSS = 62.0;
  S.CS = 0.0;
  S.PS = 14.7;
  S.SCMC = 0.001;
  S.G21 = 10.0;
  S.G22 = -12.0;
  S.G23 = 0.01;
  S.CHUH = 0.3;
  ROCKFLUID.DENSWS = 3.5;
  ROCKFLUID.CW = 0.0;
  ROCKFLUID.PW = 14.7;
  RELPERM.RIFTWO = 30.0;
  AQUEOUS.IFOSW = 1;
}

/// The aqueous phase of block n: molar density, water mole fraction, mass density, surfactant
/// concentration.
void aqueous(int n, double DENM, double XWAQ, double DENMAS, double TRC) {
  BLOCKSTATE.DENM(n, 1) = DENM;
  AQUEOUS.XWAQ(n) = XWAQ;
  BLOCKSTATE.DENMAS(n, 1) = DENMAS;
  TRACERS.TRCONC2(n, 1, 1) = TRC;
}

TEST_F(Tensions, SurfactantTensionWorkedValuesAndRegimes) {
  struct Case {
    const char* name;
    double DENM, XWAQ, DENMAS, TRC;
    double sigma[2];  ///< IFT = 0, IFT = 1
    double tol;
  };
  const Case CASES[] = {
      {"worked value, R = 9.286", 3.0, 0.95, 62.0, 0.02, {0.001272, 0.003131}, 5e-7},
      {"worked value, R = 0.5", 3.5, 0.99, 62.0, 0.02, {0.4843, 1.051}, 5e-4},
      {"no surfactant", 3.0, 0.95, 62.0, 0.0, {30.0, 30.0}, 0.0},
      // Water fraction 0, surfactant fraction about 1e-7: within 1e-5 of pure oil.
      {"at the oil corner", 3.0, 0.0, 62.0, 1e-7, {0.0, 0.0}, 0.0},
      // Vw = 1: no dissolved oil, R about 0, below 1e-10 for the CHUH form.
      {"no dissolved oil", 3.5, 1.0, 62.0, 0.02, {-1.0, 30.0}, 1e-12},
  };
  for (int IFT : {0, 1}) {
    SCOPED_TRACE("IFT " + std::to_string(IFT));
    grid(6, 1, 1, 3);
    surfactant_deck(IFT);
    IFTSURF.SCMC = 1e-8;  // below every surfactant fraction of the table but the block without one
    BLOCKSTATE.PRES.fill(3000.0);
    BLOCKSTATE.IFTPH.fill(UNSET);
    int n = 0;
    for (const Case& c : CASES) {
      aqueous(++n, c.DENM, c.XWAQ, c.DENMAS, c.TRC);
      state(n, n == 1 ? 13 : 12);
    }
    IFT_SURFACTANT();
    n = 0;
    for (const Case& c : CASES) {
      SCOPED_TRACE(c.name);
      ++n;
      if (c.sigma[IFT] < 0.0) continue;  // the log-linear form at R = 0 is F RIFTWO: not a worked value
      EXPECT_NEAR(BLOCKSTATE.IFTPH(n, 1), c.sigma[IFT], c.tol);
      // Slot 2 only in the blocks of code 12.
      EXPECT_EQ(BLOCKSTATE.IFTPH(n, 2), n == 1 ? UNSET : BLOCKSTATE.IFTPH(n, 1));
    }
  }
}

TEST_F(Tensions, SurfactantFractionExactlyAtTheCriticalValueTakesTheCorrelation) {
  // Vs = 62 0.02 / 62 = 0.02, fs = Vs / (1 + Vs); SCMC at fs and one step above it.
  const double Vs = 62.0 * 0.02 / 62.0, fs = Vs / (1.0 + Vs);
  for (const double SCMC : {fs, std::nextafter(fs, 1.0)}) {
    grid(1, 1, 1, 3);
    surfactant_deck(0);
    IFTSURF.SCMC = SCMC;
    aqueous(1, 3.0, 0.95, 62.0, 0.02);
    IFT_SURFACTANT();
    EXPECT_NEAR(BLOCKSTATE.IFTPH(1, 1), SCMC == fs ? 0.001272 : 30.0, 5e-7);
  }
}

TEST_F(Tensions, SurfactantTensionComesBeforeTheWaterGasAndWaterLiquidReferences) {
  // The worked block in codes 12, 13 and 134: slot 1 keeps the surfactant value only with code 12.
  grid(3, 1, 1, 4);
  surfactant_deck(0);
  RELPERM.RIFTWG = 50.0;
  RELPERM.RIFTWL = 40.0;
  BLOCKSTATE.IFTPH.fill(UNSET);
  const int codes[] = {12, 13, 134};
  for (int n = 1; n <= 3; ++n) {
    aqueous(n, 3.0, 0.95, 62.0, 0.02);
    state(n, codes[n - 1]);
  }
  IFT_CAPNUM_CART();
  const auto& IFTPH = BLOCKSTATE.IFTPH;
  EXPECT_NEAR(IFTPH(1, 1), 0.001272, 5e-7);
  EXPECT_EQ(IFTPH(1, 2), IFTPH(1, 1));
  EXPECT_EQ(IFTPH(2, 1), 50.0);
  EXPECT_EQ(IFTPH(2, 2), UNSET);
  EXPECT_EQ(IFTPH(3, 1), 40.0);
}

}  // namespace
}  // namespace mrx
