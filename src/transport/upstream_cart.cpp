// UPSTREAM_CLEAR and FACE_UPSTREAM_CART: the upstream block of every Cartesian face and phase, and the
// first-order face values taken from it. Both run once per step, before the solve; the upstream table
// and the face values they leave serve the whole step.
#include "data/groups.hpp"
#include "transport/face_directions.hpp"
#include "transport/transport.hpp"

namespace mrx {

void UPSTREAM_CLEAR() {
  auto& IUPW = BLOCKSTATE.IUPW;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (NP < 1) return;
  for (int d = 1; d <= 3; ++d)
    for (int p = 1; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) IUPW(n, p, d) = 0;

  // Only a strictly negative difference (block n at the higher potential) makes block n upstream; a
  // tie makes the plus neighbour upstream. Without a plus neighbour the entry stays 0: no face.
  for_each_direction([&](const FaceDirection& f) {
    const int d = f.d;
    for_each_face(f, NP, [&](int n, int m, int p) { IUPW(n, p, d) = f.dphi(n, p) < 0.0 ? n : m; });
  });
}

void FACE_UPSTREAM_CART() {
  const auto& B = BLOCKSTATE;
  const auto& IUPW = B.IUPW;
  const auto& XPH = B.XPH;
  const auto& RELPRM = B.RELPRM;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  if (NP < 1) return;
  // The face relative permeabilities start at 0; the face compositions keep what they held where no
  // face exists.
  for (int d = 1; d <= 3; ++d) clear_block_phase(face_direction(d).facev, NB, NP);

  // Compositions of the hydrocarbon phases (the aqueous phase and water are not touched here). The
  // loops run over every block and rely on IUPW = 0 where there is no face; on grid type 50 the
  // table is the corner-point one.
  if (NC >= 1 && NP >= 2) {
    for_each_direction([&](const FaceDirection& f) {
      for (int k = 1; k <= NC; ++k) {
        for (int p = 2; p <= NP; ++p) {
          for (int n = 1; n <= NB; ++n) {
            const int u = IUPW(n, p, f.d);
            if (u > 0) f.xup(n, p, k) = XPH(u, p, k);
          }
        }
      }
    });
  }

  // Relative permeabilities of every phase. No presence test: a phase absent upstream brings that
  // block's value, normally 0.
  for_each_direction([&](const FaceDirection& f) {
    for (int p = 1; p <= NP; ++p) {
      for (int n = 1; n <= NB; ++n) {
        const int u = IUPW(n, p, f.d);
        if (u > 0) f.facev(n, p) = RELPRM(u, p);
      }
    }
  });
}

}  // namespace mrx
