// DISPERSION_G20, DISP_VEL_UG and ANY_FLAG: physical dispersion of the hydrocarbon phases on grid type
// 20. Per element and phase 2..NP: the effective dispersivities (constant, or for MDISP > 1 scaled by
// the viscosity gradient along the element velocity and capped), then the dispersion tensor of every
// component, molecular diffusion phi S DIFFM included; then the element coefficients and the
// dispersive rates of the control volumes. The aqueous phase and water have no dispersion here.
#include <algorithm>
#include <cmath>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "grids/grids.hpp"
#include "transport/transport.hpp"

namespace mrx {

bool ANY_FLAG(const Array<int, 2>& flags, int n, const int* list, int j) {
  for (int a = 0; a < n; ++a)
    if (is_set(flags(list[a], j))) return true;
  return false;
}

void DISP_VEL_UG() {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  const int NOE = U.NOE, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for (int j = 2; j <= NP; ++j)
    for (int e = 1; e <= NOE; ++e) D.DISPEL(e, j) = D.ALPHAL(j), D.DISPET(e, j) = D.ALPHAT(j);
  if (D.MDISP <= 1) return;
  for (int e = 1; e <= NOE; ++e) {
    const int n = U.NVEN(e) == 4 ? 4 : 3;
    const int* V = U.NVE.ptr(1, e);
    for (int j = 2; j <= NP; ++j) {
      if (!ANY_FLAG(B.IPHASE, n, V, j)) continue;
      const double ux = B.PVEL3(e, j), uy = B.PVEL2(e, j);
      const double speed = std::sqrt(ux * ux + uy * uy);
      const double r = speed > EPS10 ? 1.0 / speed : 0.0;
      // The viscosity gradient at the element's last integration point, along the velocity.
      double mx = 0.0, my = 0.0;
      for (int a = 1; a <= n; ++a) {
        mx += U.DNDX(e, n, a) * B.VISCPH(V[a - 1], j);
        my += U.DNDY(e, n, a) * B.VISCPH(V[a - 1], j);
      }
      const double b = ux * mx + uy * my;
      D.DISPEL(e, j) = D.DISPEL(e, j) * std::exp(D.BETAL * b * r);
      D.DISPET(e, j) = D.DISPET(e, j) * std::exp(D.BETAT * b * r);
    }
  }
  for (int j = 2; j <= NP; ++j)
    for (int e = 1; e <= NOE; ++e) {
      D.DISPEL(e, j) = std::min(D.ALMAX, D.DISPEL(e, j));
      D.DISPET(e, j) = std::min(D.ATMAX, D.DISPET(e, j));
    }
}

void DISPERSION_G20() {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  const int NOE = U.NOE, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  DISP_VEL_UG();
  for (Array<double, 3>* t : {&D.DXXEL, &D.DXYEL, &D.DYXEL, &D.DYYEL})
    for (int k = 1; k <= NC; ++k)
      for (int j = 1; j <= NP; ++j)
        for (int e = 1; e <= NOE; ++e) (*t)(e, j, k) = 0.0;
  for (int e = 1; e <= NOE; ++e) {
    const bool quad = U.NVEN(e) == 4;
    const int n = quad ? 4 : 3;
    const int* V = U.NVE.ptr(1, e);
    const double phi = B.PORP(e);
    for (int j = 2; j <= NP; ++j) {
      if (!ANY_FLAG(B.IPHASE, n, V, j)) continue;
      const double ux = B.PVEL3(e, j), uy = B.PVEL2(e, j);
      const double speed = std::sqrt(ux * ux + uy * uy);
      double s = 0.0;
      for (int a = 0; a < n; ++a) s += B.SAT(V[a], j);
      const double sbar = quad ? s * 0.25 : s / 3.0;
      const double al = D.DISPEL(e, j), at = D.DISPET(e, j);
      // Mechanical part (aL - aT) u u^T / |u| + aT |u| I, from the Darcy velocity itself.
      const bool still = speed < EPS10;
      const double mxx = still ? 0.0 : (al * (ux * ux) + at * (uy * uy)) / speed;
      const double myy = still ? 0.0 : (al * (uy * uy) + at * (ux * ux)) / speed;
      const double mxy = still ? 0.0 : ux * uy * (al - at) / speed;
      for (int k = 1; k <= NC; ++k) {
        const double diffusion = phi * sbar * D.DIFFM(j, k);
        D.DXXEL(e, j, k) = still ? diffusion : diffusion + mxx;
        D.DYYEL(e, j, k) = still ? diffusion : diffusion + myy;
        D.DXYEL(e, j, k) = D.DYXEL(e, j, k) = mxy;
      }
    }
  }
  UG20_DISP_ELEM();
  DISP_FLUX_G20();
}

}  // namespace mrx
