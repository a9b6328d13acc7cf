// POT_DIFF_CART: the phase potential difference across every Cartesian face, the potential of the plus
// neighbour minus that of the block. The capillary-gravity part DPOT comes from DPOT_CART (zero when it
// does not run); this routine adds the pressure difference. It runs before the solve with the old
// pressures and again after it with the new ones.
#include "data/groups.hpp"
#include "transport/face_directions.hpp"
#include "transport/transport.hpp"

namespace mrx {

void POT_DIFF_CART() {
  const auto PRES = column(BLOCKSTATE.PRES);
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (NP < 1) return;
  // Every entry is written: a direction with a single block keeps its differences at 0; so does a
  // block without a plus neighbour (the end of a row or column, and the blocks past the loop bound).
  for_every_block_face(
      NB, NP,
      [&](const FaceDirection& f, int p) {
        const auto dphi = column(f.dphi, p);
        const auto dpot = column(f.dpot, p);
        return [=](int n, int m) { dphi(n) = m > 0 ? (PRES(m) - PRES(n)) + dpot(n) : 0.0; };
      },
      [&](const FaceDirection& f) { clear_block_phase(f.dphi, NB, NP); });
}

}  // namespace mrx
