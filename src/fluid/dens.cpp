// DENS: molar and mass densities of every phase slot of every block.
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "fluid/molar_density.hpp"

namespace mrx {

namespace {
// Brine correction of the aquifer-water mass density, 1e-11 S^2 + 4e-5 S - 4.316 [lbm/ft3], S in
// ppm; the coefficients are single-precision values.
constexpr double BRINE_C2 = 9.999999960041972e-12;
constexpr double BRINE_C1 = 3.9999998989515007e-05;
constexpr double BRINE_C0 = 4.315999984741211;
}  // namespace

void DENS() {
  auto& PRES = BLOCKSTATE.PRES;
  auto& ZFACT = BLOCKSTATE.ZFACT;
  auto& PHMFR = BLOCKSTATE.PHMFR;
  auto& XPH = BLOCKSTATE.XPH;
  auto& DENM = BLOCKSTATE.DENM;
  auto& DENMAS = BLOCKSTATE.DENMAS;
  auto& CMW = COMPONENTS.CMW;
  const double CW = ROCKFLUID.CW, PW = ROCKFLUID.PW, DENSWS = ROCKFLUID.DENSWS, MW = ROCKFLUID.MW;
  const double RTINV = ROCKFLUID.RTINV;
  const double DENO = ROCKFLUID.DENO, DENG = ROCKFLUID.DENG;
  const int IAQUIF = AQUEOUS.IAQUIF;
  const double SLNTY = AQUEOUS.SLNTY;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  if (NB < 1 || NP < 1) return;

  // Water slot, every block, whatever the phase presence.
  for (int I = 1; I <= NB; ++I) {
    DENM(I, 1) = CW > 0.0 ? DENSWS * (1.0 + CW * (PRES(I) - PW)) : DENSWS;
    DENMAS(I, 1) = DENM(I, 1) * MW;
  }

  for (int P = 2; P <= NP; ++P) {
    for (int I = 1; I <= NB; ++I) {
      DENM(I, P) = 0.0;
      DENMAS(I, P) = 0.0;
    }
    if (deck_molar_density(P)) {
      const double DENP = P == 2 ? DENO : DENG;
      for (int I = 1; I <= NB; ++I)
        if (PHMFR(I, P) > 0.0) DENM(I, P) = DENP;
    } else {
      for (int I = 1; I <= NB; ++I)
        if (PHMFR(I, P) > EOS_DENSITY_MIN_PHMFR) DENM(I, P) = eos_molar_density(PRES(I), RTINV, ZFACT(I, P));
      if (additive_molar_density()) {
        // DENMAS(., P) holds the aquifer option's additive density until the mass densities are formed
        // below.
        add_additive_molar_density(P, DENMAS);
        for (int I = 1; I <= NB; ++I) {
          if (PHMFR(I, P) > EOS_DENSITY_MIN_PHMFR) DENM(I, P) += DENMAS(I, P);
          DENMAS(I, P) = 0.0;
        }
      }
    }
    // Mass density: molar density times the phase molecular weight.
    for (int K = 1; K <= NC; ++K)
      for (int I = 1; I <= NB; ++I) DENMAS(I, P) += XPH(I, P, K) * CMW(K);
    for (int I = 1; I <= NB; ++I) DENMAS(I, P) = DENM(I, P) * DENMAS(I, P);
  }

  // Brine correction of the aquifer water (slot 2), only where that phase has a density.
  if (IAQUIF == 1 && NP >= 2) {
    const double corr = BRINE_C2 * SLNTY * SLNTY + BRINE_C1 * SLNTY - BRINE_C0;
    for (int I = 1; I <= NB; ++I)
      if (DENM(I, 2) > 0.0) DENMAS(I, 2) += corr;
  }
}

}  // namespace mrx
