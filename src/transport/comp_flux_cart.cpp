// COMP_FLUX_CART: the net rate DTNK(i,k) [lb-mole/day, positive into the block] at which every
// component enters every block of a Cartesian grid over the step: the interblock face terms at the new
// pressures, the well completion rates and the dispersive rates. The densities, face compositions and
// upstream blocks are those chosen before the solve; only the phase fluxes are new. COMP_FLUX_CART_AQ
// and AQ_FLUX_CART: the same balance for what the aqueous phase carries, DTNKW; AQ_FLUX_UNSTR: that
// balance on grid type 20, interface by interface from the element flux coefficients.
#include <utility>

#include "data/groups.hpp"
#include "transport/completion_blocks.hpp"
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
      for (int p = 2; p <= NP; ++p)
        sweep<inflow, true>(f, p, column(std::as_const(f.xup), p, k), column(DTNK, k));
  sweep<inflow, false>(f, 1, {}, column(DTNK, NC1));
}

void direction_sweeps(const FaceDirection& f) {
  hydrocarbon_then_water<true>(f);
  hydrocarbon_then_water<false>(f);
}

/// The two sweeps of one direction for the aqueous phase alone, each over the dissolved components
/// and water (NC+1, with the aqueous water fraction as its face value).
void aqueous_sweeps(const FaceDirection& f) {
  auto& DTNKW = AQUEOUS.DTNKW;
  const int NC1 = COMPONENTS.NC + 1;
  for (int k = 1; k <= NC1; ++k)
    sweep<true, true>(f, 1, column(std::as_const(f.xup), 1, k), column(DTNKW, k));
  for (int k = 1; k <= NC1; ++k)
    sweep<false, true>(f, 1, column(std::as_const(f.xup), 1, k), column(DTNKW, k));
}

/// Oil dissolution: the aqueous-phase rate W of a water-producing completion in block b of well w is
/// split into W XWAQ of water and W XPH of each dissolved component, added to DTNKW and to QWAQ.
void split_aqueous_rate(int w, int b, double rate) {
  auto& A = AQUEOUS;
  const auto& XPH = BLOCKSTATE.XPH;
  const int NC = COMPONENTS.NC, NC1 = NC + 1;
  const double water = rate * A.XWAQ(b);
  A.QWAQ(w, NC1) += water;
  A.DTNKW(b, NC1) += water;
  for (int k = 1; k <= NC; ++k) {
    const double dissolved = rate * XPH(b, 1, k);
    A.QWAQ(w, k) += dissolved;
    A.DTNKW(b, k) += dissolved;
  }
}

void clear_aqueous_rates() {
  auto& DTNKW = AQUEOUS.DTNKW;
  const int NB = GRID.NB, NC1 = COMPONENTS.NC + 1;
  for (int k = 1; k <= NC1; ++k) {
    const auto r = column(DTNKW, k);
    for (int i = 1; i <= NB; ++i) r(i) = 0.0;
  }
}

/// The net rate DTNKW at which the aqueous phase carries each component and water into each block,
/// and the per-well rates QWAQ: face sweeps, well terms, dispersive rates. The twins differ only in a
/// water-producing well: with gas solubility the completion's water rate W is the water alone and the
/// dissolved parts W XPH / XWAQ come on top, moved from the block balance DTNK to DTNKW; with oil
/// dissolution W is the whole aqueous phase, split into W XWAQ of water and W XPH of each dissolved
/// component, which also enter QWAQ.
template <bool solubility>
void aqueous_balance() {
  auto& A = AQUEOUS;
  auto& DTNKW = A.DTNKW;
  auto& QWAQ = A.QWAQ;
  auto& DTNK = BLOCKSTATE.DTNK;
  const auto& W = WELLS;
  const auto& XPH = BLOCKSTATE.XPH;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = NC + 1;
  clear_aqueous_rates();
  for_each_direction(aqueous_sweeps);

  // The branch is chosen once per well from its total water rate, not per completion.
  for (int w = 1; w <= W.NW; ++w) {
    for (int k = 1; k <= NC; ++k) QWAQ(w, k) = W.QWCOMP(w, k);
    QWAQ(w, NC1) = 0.0;
    const bool produces_water = W.QWCOMP(w, NC1) < 0.0;
    for_each_completion(w, [&](int q, int b) {
      const double rate = W.WCOMPF(w, q, NC1);
      if (!produces_water) {
        DTNKW(b, NC1) += rate;  // injected water brings no dissolved component
      } else if (solubility) {
        QWAQ(w, NC1) += rate;
        DTNKW(b, NC1) += rate;
        // A completion block without aqueous water cannot carry dissolved components at that ratio:
        // its dissolved terms are left out and counted.
        if (!(A.XWAQ(b) > 0.0)) {
          ++A.nonpositive_xwaq_completions;
          return;
        }
        // The hydrocarbon component rates of the completion (WCOMPF, applied whole to DTNK by the
        // block balance) already carry these dissolved moles, which the aqueous store TNKW holds and
        // the hydrocarbon store TNK does not: they leave TNKW here and are handed back to DTNK, so that
        // the block loses them once, as the well's production books them.
        for (int k = 1; k <= NC; ++k) {
          const double dissolved = XPH(b, 1, k) * rate / A.XWAQ(b);
          DTNKW(b, k) += dissolved;
          DTNK(b, k) -= dissolved;
        }
      } else {
        split_aqueous_rate(w, b, rate);
      }
    });
  }

  if (DISPERSION.MDISP > 0)
    for (int k = 1; k <= NC1; ++k) {
      const auto r = column(DTNKW, k);
      const auto disp = column(std::as_const(A.AQDISP), k);
      for (int i = 1; i <= NB; ++i) r(i) += disp(i);
    }
}

}  // namespace

void COMP_FLUX_CART() {
  auto& DTNK = BLOCKSTATE.DTNK;
  const auto& W = WELLS;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;

  // 1. From zero.
  for (int k = 1; k <= NC1; ++k) {
    const auto r = column(DTNK, k);
    for (int i = 1; i <= NB; ++i) r(i) = 0.0;
  }

  // 2-4. Interblock terms, y, z, x, with the upstream blocks of the faces at rest taken from the flow.
  upstream_of_faces_at_rest(false);
  for_each_direction(direction_sweeps);

  // 5. Well terms, unchanged, in well and completion order: the cell list of a well with IDIR 4
  //    (through the reader's cell map), the layer range of any other.
  const auto& WCOMPF = W.WCOMPF;
  for (int w = 1; w <= W.NW; ++w)
    for_each_completion(w, [&](int q, int b) {
      for (int k = 1; k <= NC1; ++k) DTNK(b, k) += WCOMPF(w, q, k);
    });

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

void COMP_FLUX_CART_AQ() {
  aqueous_balance<true>();
}

void AQ_FLUX_CART() {
  aqueous_balance<false>();
}

void AQ_FLUX_UNSTR() {
  auto& A = AQUEOUS;
  const auto& U = UGRID;
  const auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const auto& PRES = B.PRES;
  const auto pcap = column(B.PCAP, 1);
  const int NC = COMPONENTS.NC, NC1 = NC + 1;
  clear_aqueous_rates();

  // Interface by interface, the aqueous phase carries the composition of the vertex upstream of the
  // interface, as the Cartesian faces do: R = UPMOBEL(i, NC+1, 1, e) sum over a of G1(i, a, e) times
  // the aqueous potential of a is the rate at which the aqueous phase enters the sub-control volume
  // of the interface's first vertex (and leaves that of its second); of it XWAQ(u) is water and
  // XPH(u, 1, k) dissolved component k, u the upstream vertex of IUPEL. The water and the dissolved
  // components together make the element balance of the aqueous phase that the pressure equation
  // solved for.
  auto& DTNKW = A.DTNKW;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    for (int i = 1; i <= n; ++i) {
      double q = 0.0;
      for (int a = 1; a <= n; ++a) {
        const int h = U.NVE(a, e);
        q += U.G1(i, a, e) * (PRES(h) + pcap(h));
      }
      const int first = U.NVE(i, e), second = U.NVE(i == n ? 1 : i + 1, e);
      double R = U.UPMOBEL(i, NC1, 1, e) * q;
      int u = 0;
      for (int v = 1; v <= n; ++v)
        if (U.IUPEL(i, v, 1, e) != 0.0) u = U.NVE(v, e);
      // An interface at rest when the weights were set, whose flow leaves the vertex they did not name.
      int leaving = 0;
      const double rest = ug20_rest_mobility(i, 1, e, q, leaving);
      if (rest >= 0.0) {
        u = leaving;
        R = rest * q;
      }
      if (u == 0) continue;
      const double water = R * A.XWAQ(u);
      DTNKW(first, NC1) += water;
      DTNKW(second, NC1) -= water;
      for (int k = 1; k <= NC; ++k) {
        const double dissolved = R * B.XPH(u, 1, k);
        DTNKW(first, k) += dissolved;
        DTNKW(second, k) -= dissolved;
      }
    }
  }
  // No dispersive term is added on this grid.

  // Wells: one completion each; the branch is chosen from the well's total water rate.
  for (int w = 1; w <= W.NW; ++w) {
    const int b = W.IWCBLK(1, w);
    const double rate = W.WCOMPF(w, 1, NC1);
    for (int k = 1; k <= NC; ++k) A.QWAQ(w, k) = W.QWCOMP(w, k);
    A.QWAQ(w, NC1) = 0.0;
    if (W.QWCOMP(w, NC1) < 0.0)
      split_aqueous_rate(w, b, rate);
    else
      A.DTNKW(b, NC1) += rate;
  }
}

}  // namespace mrx
