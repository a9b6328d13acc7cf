// UPSTREAM_CLEAR and FACE_UPSTREAM_CART: the upstream block of every Cartesian face and phase, and the
// first-order face values taken from it. Both run once per step, before the solve; the upstream table
// and the face values they leave serve the whole step, except at a face that was at rest when the
// table was set (upstream_of_faces_at_rest, after the solve).
#include <utility>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "transport/face_directions.hpp"
#include "transport/transport.hpp"

namespace mrx {

void UPSTREAM_CLEAR() {
  auto& IUPW = BLOCKSTATE.IUPW;
  auto& REST = BLOCKSTATE.face_at_rest;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (NP < 1) return;
  // Only a strictly negative difference (block n at the higher potential) makes block n upstream; a
  // tie makes the plus neighbour upstream, and the face is marked at rest. Every entry is written:
  // without a plus neighbour, or in a direction of a single block, the entry is 0: no face.
  for_every_block_face(
      NB, NP,
      [&](const FaceDirection& f, int p) {
        const auto up = column(IUPW, p, f.d), rest = column(REST, p, f.d);
        const auto dphi = column(std::as_const(f.dphi), p);
        return [=](int n, int m) {
          up(n) = m > 0 ? (dphi(n) < 0.0 ? n : m) : 0;
          rest(n) = m > 0 && dphi(n) == 0.0;
        };
      },
      [&](const FaceDirection& f) {
        for (int p = 1; p <= NP; ++p) {
          const auto up = column(IUPW, p, f.d), rest = column(REST, p, f.d);
          for (int n = 1; n <= NB; ++n) up(n) = rest(n) = 0;
        }
      });
}

void upstream_of_faces_at_rest(bool corner_point) {
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const bool aqueous = AQUEOUS.IFOSW == 1 || AQUEOUS.ISOLU == 1;
  for_each_direction([&](const FaceDirection& f) {
    for (int p = 1; p <= NP; ++p) {
      const auto rest = column(std::as_const(B.face_at_rest), p, f.d);
      const auto up = column(B.IUPW, p, f.d);
      // Positive from block n into its plus neighbour: the phase flux, or on grid type 50 the
      // driving force.
      const auto flow = column(corner_point ? f.dphi : f.pvel, p);
      const auto facev = column(f.facev, p), pvel = column(f.pvel, p);
      for (int n = 1; n <= NB; ++n) {
        if (!rest(n) || !(flow(n) > 0.0) || up(n) == n) continue;
        up(n) = n;
        // A phase that block n does not hold cannot leave it.
        if (!is_set(B.IPHASE(n, p))) {
          if (corner_point)
            facev(n) = 0.0;
          else
            pvel(n) = 0.0;
          continue;
        }
        if (p >= 2) {
          for (int k = 1; k <= NC; ++k) f.xup(n, p, k) = B.XPH(n, p, k);
        } else if (aqueous) {
          for (int k = 1; k <= NC; ++k) f.xup(n, 1, k) = B.XPH(n, 1, k);
          f.xup(n, 1, NC + 1) = AQUEOUS.XWAQ(n);
        }
      }
    }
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
