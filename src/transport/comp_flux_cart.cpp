// COMP_FLUX_CART: the net rate DTNK(i,k) [lb-mole/day, positive into the block] at which every
// component enters every block of a Cartesian grid over the step: the interblock face terms at the new
// pressures, the well completion rates and the dispersive rates. The densities, face compositions and
// upstream blocks are those chosen before the solve; only the phase fluxes are new.
#include "data/groups.hpp"
#include "transport/face_directions.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// The face term of the face owned by block m for phase p, weighted by the face mole fraction x (1
/// for water in the aqueous phase): T(m) DENM(upstream, p) x PVEL(m,p), multiplied in this order, the
/// same product on both sides of the face so that the two sides cancel exactly.
inline double face_term(const FaceDirection& f, int m, int p, double x) {
  const int u = BLOCKSTATE.IUPW(m, p, f.d);
  return f.t(m) * BLOCKSTATE.DENM(u, p) * x * f.pvel(m, p);
}

/// The four sweeps of one direction: inflow of the hydrocarbon components (phases 2..NP), inflow of
/// water (phase 1), outflow of the hydrocarbon components, outflow of water. The inflow side adds the
/// term of the lower block n - stride to block n where n has a minus neighbour; the outflow side
/// subtracts the term of block n where it has a plus neighbour. INBR is only tested: the neighbour
/// comes from the stride.
void direction_sweeps(const FaceDirection& f) {
  auto& DTNK = BLOCKSTATE.DTNK;
  const auto& INBR = GRID.INBR;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const int s = f.stride, minus = f.minus_column, plus = f.plus_column;
  const bool hydrocarbons = NC >= 1 && NP >= 2;

  if (hydrocarbons) {
    for (int k = 1; k <= NC; ++k)
      for (int p = 2; p <= NP; ++p)
        for (int n = f.first_upper; n <= NB; ++n)
          if (INBR(n, minus) > 0) DTNK(n, k) += face_term(f, n - s, p, f.xup(n - s, p, k));
  }
  for (int n = f.first_upper; n <= NB; ++n)
    if (INBR(n, minus) > 0) DTNK(n, NC1) += face_term(f, n - s, 1, 1.0);
  if (hydrocarbons) {
    for (int k = 1; k <= NC; ++k)
      for (int p = 2; p <= NP; ++p)
        for (int n = 1; n <= f.last; ++n)
          if (INBR(n, plus) > 0) DTNK(n, k) -= face_term(f, n, p, f.xup(n, p, k));
  }
  for (int n = 1; n <= f.last; ++n)
    if (INBR(n, plus) > 0) DTNK(n, NC1) -= face_term(f, n, 1, 1.0);
}

}  // namespace

void COMP_FLUX_CART() {
  auto& DTNK = BLOCKSTATE.DTNK;
  const auto& W = WELLS;
  const auto& IBLK = GRID.IBLK;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;

  // 1. From zero.
  for (int k = 1; k <= NC1; ++k)
    for (int i = 1; i <= NB; ++i) DTNK(i, k) = 0.0;

  // 2-4. Interblock terms, y, z, x.
  for_each_direction(direction_sweeps);

  // 5. Well terms, unchanged, in well and completion order: the cell list of a well with IDIR 4
  //    (through the reader's cell map), the layer range of any other.
  const auto& WCOMPF = W.WCOMPF;
  for (int w = 1; w <= W.NW; ++w) {
    const bool listed = W.IDIR(w) == 4;
    const int first = listed ? 1 : W.LZFIRST(w);
    const int last = listed ? W.NWCOMPL(w) : W.LZLAST(w);
    for (int q = first; q <= last; ++q) {
      const int b = listed ? IBLK(W.IWC(w, q), W.JWC(w, q), W.KWC(w, q)) : W.IWCBLK(q, w);
      for (int k = 1; k <= NC1; ++k) DTNK(b, k) += WCOMPF(w, q, k);
    }
  }

  // 6. Dispersive rates of the hydrocarbon components; water never receives one.
  if (DISPERSION.MDISP > 0) {
    const auto& DISPFLX = DISPERSION.DISPFLX;
    for (int k = 1; k <= NC; ++k)
      for (int i = 1; i <= NB; ++i) DTNK(i, k) += DISPFLX(i, k);
  }
}

}  // namespace mrx
