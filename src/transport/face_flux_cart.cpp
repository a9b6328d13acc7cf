// FACE_MOB_CART, FLUX_COEF_CART and PHASE_FLUX_CART: from the final face relative permeabilities, the
// face mobilities (divided by the upstream viscosity), the molar flux coefficients of the pressure
// equation (transmissibility x mobility x upstream molar density) and the phase fluxes per unit
// transmissibility (minus mobility x potential difference, positive from block n into its plus
// neighbour).
#include "data/groups.hpp"
#include "transport/face_directions.hpp"
#include "transport/transport.hpp"

namespace mrx {

void FACE_MOB_CART() {
  auto& B = BLOCKSTATE;
  const auto MU = column(B.BWORK1);
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for_each_direction([&](const FaceDirection& f) {
    for (int p = 1; p <= NP; ++p) {
      const auto up = column(B.IUPW, p, f.d);
      const auto visc = column(B.VISCPH, p);
      const auto face = column(f.facev, p);
      for (int n = 1; n <= NB; ++n) {
        const int u = up(n);
        if (u > 0) MU(n) = visc(u);
      }
      // An upstream viscosity of EPS10 or less leaves the relative permeability undivided. Entries
      // without a face are 0 and stay 0 whatever the scratch vector holds there.
      for (int n = 1; n <= NB; ++n)
        if (MU(n) > EPS10) face(n) = face(n) / MU(n);
    }
  });
}

void FLUX_COEF_CART() {
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (NP < 1) return;
  // Every entry is written: 0 where the upstream table names no block (no face).
  for (int d = 1; d <= 3; ++d) {
    const FaceDirection f = face_direction(d);
    if (f.blocks < 2) {
      clear_block_phase(f.tface, NB, NP);
      continue;
    }
    const auto T = column(f.t);
    for (int p = 1; p <= NP; ++p) {
      const auto up = column(B.IUPW, p, f.d);
      const auto denm = column(B.DENM, p);
      const auto facev = column(f.facev, p);
      const auto tface = column(f.tface, p);
      for (int n = 1; n <= f.last; ++n) {
        const int u = up(n);
        tface(n) = u > 0 ? T(n) * facev(n) * denm(u) : 0.0;
      }
      for (int n = f.last + 1; n <= NB; ++n) tface(n) = 0.0;
    }
  }
}

void PHASE_FLUX_CART() {
  const int NP = COMPONENTS.NP;
  // Not cleared first: blocks beyond the loop bound keep their earlier contents; a block without a
  // plus neighbour inside the bound gets 0 (mobility and potential difference are both 0 there).
  for_each_direction([&](const FaceDirection& f) {
    for (int p = 1; p <= NP; ++p) {
      const auto facev = column(f.facev, p);
      const auto dphi = column(f.dphi, p);
      const auto pvel = column(f.pvel, p);
      for (int n = 1; n <= f.last; ++n) pvel(n) = 0.0 - facev(n) * dphi(n);
    }
  });
}

}  // namespace mrx
