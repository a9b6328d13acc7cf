// Porosity and pore volume of the block grids after the pressure solve.
#include "data/porvol.hpp"

#include "data/groups.hpp"

namespace mrx {

void PORVOL_UPDATE() {
  const auto& POR = GRID.POR;
  const auto& CF = GRID.CF;
  const auto& VB = GRID.VB;
  const double PF = GRID.PF;
  const auto& PRES = BLOCKSTATE.PRES;
  auto& PORP = BLOCKSTATE.PORP;
  auto& PV = BLOCKSTATE.PV;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) {
    if (CF(i) > 0.0) {
      // Computed from the distance to PF, not from the old PORP, so a repeated call changes
      // nothing: CF 1e-5, 1000 psi above PF and POR 0.2 give 0.202.
      PORP(i) = (CF(i) * (PRES(i) - PF) + 1.0) * POR(i);
      PV(i) = PORP(i) * VB(i);
    }
  }
}

// Adds CF POR DPRES to the stored PORP, so each DPRES may be applied only once.
void PORVOL_INCR() {
  const auto& POR = GRID.POR;
  const auto& CF = GRID.CF;
  const auto& VB = GRID.VB;
  const auto& DPRES = BLOCKSTATE.DPRES;
  auto& PORP = BLOCKSTATE.PORP;
  auto& PV = BLOCKSTATE.PV;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    if (CF(i) > 0.0) PORP(i) = PORP(i) + CF(i) * POR(i) * DPRES(i);
  // Unlike PORVOL_UPDATE, this refreshes PV even where CF is zero.
  for (int i = 1; i <= NB; ++i) PV(i) = PORP(i) * VB(i);
}

}  // namespace mrx
