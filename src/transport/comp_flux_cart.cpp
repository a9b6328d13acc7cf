// COMP_FLUX_CART: the net rate DTNK(i,k) [lb-mole/day, positive into the block] at which every
// component enters every block of a Cartesian grid over the step: the interblock face terms at the new
// pressures, the well completion rates and the dispersive rates. The densities, face compositions and
// upstream blocks are those chosen before the solve; only the phase fluxes are new.
#include <utility>

#include "data/groups.hpp"
#include "transport/face_directions.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// The inflow and outflow sweeps of phase p carrying the component whose face mole fractions are x
/// (none for water in the aqueous phase) into the column r of DTNK. The face term of the face owned
/// by block m is T(m) DENM(upstream, p) x(m) PVEL(m,p), multiplied in this order: the same product
/// on both sides of the face, so that the two sides cancel exactly. The inflow side adds the term of
/// the lower block n - stride to block n where n has a minus neighbour; the outflow side subtracts
/// the term of block n where it has a plus neighbour. INBR is only tested: the neighbour comes from
/// the stride.
template <bool inflow, bool composition>
void sweep(const FaceDirection& f, int p, Column<const double> x, Column<double> r) {
  const auto& B = BLOCKSTATE;
  const auto T = column(f.t);
  const auto up = column(B.IUPW, p, f.d);
  const auto denm = column(B.DENM, p);
  const auto pvel = column(std::as_const(f.pvel), p);
  auto term = [&](int m) {
    return composition ? T(m) * denm(up(m)) * x(m) * pvel(m) : T(m) * denm(up(m)) * pvel(m);
  };
  if (inflow) {
    const auto minus = column(GRID.INBR, f.minus_column);
    const int s = f.stride;
    for (int n = f.first_upper; n <= GRID.NB; ++n)
      if (minus(n) > 0) r(n) += term(n - s);
  } else {
    const auto plus = column(GRID.INBR, f.plus_column);
    for (int n = 1; n <= f.last; ++n)
      if (plus(n) > 0) r(n) -= term(n);
  }
}

/// The four sweeps of one direction: inflow of the hydrocarbon components (phases 2..NP), inflow of
/// water (phase 1), outflow of the hydrocarbon components, outflow of water.
template <bool inflow>
void hydrocarbon_then_water(const FaceDirection& f) {
  auto& DTNK = BLOCKSTATE.DTNK;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  if (NC >= 1 && NP >= 2)
    for (int k = 1; k <= NC; ++k)
      for (int p = 2; p <= NP; ++p) sweep<inflow, true>(f, p, column(std::as_const(f.xup), p, k), column(DTNK, k));
  sweep<inflow, false>(f, 1, {}, column(DTNK, NC1));
}

void direction_sweeps(const FaceDirection& f) {
  hydrocarbon_then_water<true>(f);
  hydrocarbon_then_water<false>(f);
}

}  // namespace

void COMP_FLUX_CART() {
  auto& DTNK = BLOCKSTATE.DTNK;
  const auto& W = WELLS;
  const auto& IBLK = GRID.IBLK;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;

  // 1. From zero.
  for (int k = 1; k <= NC1; ++k) {
    const auto r = column(DTNK, k);
    for (int i = 1; i <= NB; ++i) r(i) = 0.0;
  }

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
    for (int k = 1; k <= NC; ++k) {
      const auto r = column(DTNK, k);
      const auto disp = column(DISPFLX, k);
      for (int i = 1; i <= NB; ++i) r(i) += disp(i);
    }
  }
}

}  // namespace mrx
