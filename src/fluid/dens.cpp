// DENS: molar and mass densities of every phase slot of every block.
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

namespace {
constexpr double EPS10 = 1e-10;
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
  auto& VSHIFT = COMPONENTS.VSHIFT;
  const double CW = ROCKFLUID.CW, PW = ROCKFLUID.PW, DENSWS = ROCKFLUID.DENSWS, MW = ROCKFLUID.MW;
  const double RTINV = ROCKFLUID.RTINV;
  const double DENO = ROCKFLUID.DENO, DENG = ROCKFLUID.DENG;
  const int IVSP = EOSOPTS.IVSP;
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
    if (P == 2 && DENO > 0.0) {
      for (int I = 1; I <= NB; ++I)
        if (PHMFR(I, 2) > 0.0) DENM(I, 2) = DENO;
    } else if (P == 3 && DENG > 0.0) {
      for (int I = 1; I <= NB; ++I)
        if (PHMFR(I, 3) > 0.0) DENM(I, 3) = DENG;
    } else {
      for (int I = 1; I <= NB; ++I)
        if (PHMFR(I, P) > EPS10) DENM(I, P) = PRES(I) * RTINV / ZFACT(I, P);
      if (IVSP == 0 && IAQUIF == 1) {
        // Aquifer option: the volume-shift column acts as an additive molar density per component.
        // DENMAS(., P) holds the sum until the mass densities are formed below.
        for (int K = 1; K <= NC; ++K)
          for (int I = 1; I <= NB; ++I) DENMAS(I, P) += VSHIFT(K) * XPH(I, P, K);
        for (int I = 1; I <= NB; ++I) {
          if (PHMFR(I, P) > EPS10) DENM(I, P) += DENMAS(I, P);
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
