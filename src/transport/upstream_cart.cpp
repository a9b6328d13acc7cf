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
  for (int d = 1; d <= 3; ++d) {
    for (int p = 1; p <= NP; ++p) {
      const auto up = column(IUPW, p, d);
      for (int n = 1; n <= NB; ++n) up(n) = 0;
    }
  }

  // Only a strictly negative difference (block n at the higher potential) makes block n upstream; a
  // tie makes the plus neighbour upstream. Without a plus neighbour the entry stays 0: no face.
  for_each_direction([&](const FaceDirection& f) {
    for_each_face(f, NP, [&](int p) {
      const auto up = column(IUPW, p, f.d);
      const auto dphi = column(f.dphi, p);
      return [=](int n, int m) { up(n) = dphi(n) < 0.0 ? n : m; };
    });
  });
}

void FACE_UPSTREAM_CART() {
  const auto& B = BLOCKSTATE;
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
          const auto up = column(B.IUPW, p, f.d);
          const auto x = column(B.XPH, p, k);
          const auto face = column(f.xup, p, k);
          for (int n = 1; n <= NB; ++n) {
            const int u = up(n);
            if (u > 0) face(n) = x(u);
          }
        }
      }
    });
  }

  // Relative permeabilities of every phase. No presence test: a phase absent upstream brings that
  // block's value, normally 0.
  for_each_direction([&](const FaceDirection& f) {
    for (int p = 1; p <= NP; ++p) {
      const auto up = column(B.IUPW, p, f.d);
      const auto kr = column(B.RELPRM, p);
      const auto face = column(f.facev, p);
      for (int n = 1; n <= NB; ++n) {
        const int u = up(n);
        if (u > 0) face(n) = kr(u);
      }
    }
  });
}

}  // namespace mrx
