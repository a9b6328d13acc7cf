// IFT_CAPNUM_CART: interfacial tensions, then capillary numbers (ICAP = 1) or trapping numbers
// (ICAP = 2) on the Cartesian grid types. Both numbers are 2.23e-8 |k grad Phi| / sigma (k in md,
// grad Phi in psi/ft, sigma in dynes/cm); the gradient magnitude of a block combines, per direction, the
// mean of the absolute gradients across its two faces (one face in full on a boundary) times its own
// permeability. Each direction is a whole-range sweep over consecutive block numbers with the stride
// of the direction; faces without a neighbour carry zero potential differences.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/sp.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// log10 of 2.23e-8, held in single precision (its negative).
constexpr double LOG10_NC_FACTOR = 7.651695251464844;
/// TRAPNUM of a block at rest: 0.5 log10(1e-10) - 7.651695251464844.
constexpr double LOG10_NC_FLOOR = -12.651695251464844;
/// The capillary-number term of a tension of 1e-10 dynes/cm or less: that of 1e-8 dynes/cm.
constexpr double LOG10_TENSION_FLOOR = 8.0;
/// 2.23e-8 and its floor 2.23e-12 of the trapping number, held in single precision.
const double NT_FACTOR = sp(2.23e-8);
const double NT_FLOOR = sp(2.23e-12);
/// Tension that replaces one of 1e-10 dynes/cm or less in the trapping number: 1e-8 in single precision.
const double TENSION_FLOOR = sp(1e-8);
/// Buoyancy gradient per density difference, 1/144 psi/ft per lbm/ft3, held in single precision.
const double PSI_PER_FT_PER_LBM_FT3 = sp(1.0 / 144.0);

/// One grid direction: columns of the work arrays, block-number stride, blocks along it, the blocks
/// 1..faces that may have a + neighbour, and its potential differences, permeabilities and sizes.
struct Direction {
  int d;
  int stride;
  int extent;
  int faces;
  const Array<double, 2>& DPHI;
  const Array<double, 1>& PERM;
  const Array<double, 1>& DB;
};

/// The directions y, z, x (columns 1, 2, 3).
std::array<Direction, 3> directions() {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  return {Direction{1, 1, G.NY, G.NB1, B.DPHIY, G.PERMY, G.DYB},
          Direction{2, G.NY, G.NZ, G.NBNY, B.DPHIZ, G.PERMZ, G.DZB},
          Direction{3, G.NYNZ, G.NX, G.NBNYNZ, B.DPHIX, G.PERMX, G.DXB}};
}

/// Inverse distances between the centres of consecutive blocks, in every direction with more than one
/// block (pairs that straddle the end of a grid line included: their potential difference is 0).
void inverse_centre_distances() {
  auto& R = RELPERM.grad_dist;
  for (const Direction& x : directions()) {
    if (x.extent <= 1) continue;
    for (int n = 1; n <= x.faces; ++n) R(n, x.d) = 2.0 / (x.DB(n) + x.DB(n + x.stride));
  }
}

/// Absolute face gradients of phase p: its own potential differences, or with PARTNER those of its
/// partner phase in the lower block of the face (none without a partner).
template <bool PARTNER>
void face_gradients(int p) {
  auto& G = RELPERM.grad_face;
  const auto& R = RELPERM.grad_dist;
  const auto& IPAIRPH = RELPERM.IPAIRPH;
  const int NB = GRID.NB;
  for (int d = 1; d <= 3; ++d)
    for (int n = 1; n <= NB; ++n) G(n, d) = 0.0;
  for (const Direction& x : directions()) {
    if (x.extent <= 1) continue;
    for (int n = 1; n <= x.faces; ++n) {
      if constexpr (PARTNER) {
        const int q = IPAIRPH(n, p);
        if (q > 0) G(n, x.d) = x.DPHI(n, q) * R(n, x.d);
      } else {
        G(n, x.d) = x.DPHI(n, p) * R(n, x.d);
      }
    }
  }
  for (int d = 1; d <= 3; ++d)
    for (int n = 1; n <= NB; ++n) G(n, d) = std::abs(G(n, d));
}

/// Cell component of direction x: inside, the mean of the block's two face gradients times its
/// permeability; on the first and last plane of the direction, its one face gradient in full. 0 in a
/// direction with a single block.
void cell_component(const Direction& x) {
  auto& C = RELPERM.grad_cell;
  const auto& G = RELPERM.grad_face;
  const int NB = GRID.NB, st = x.stride, L = x.extent;
  if (L <= 1) {
    for (int n = 1; n <= NB; ++n) C(n, x.d) = 0.0;
    return;
  }
  for (int n = st + 1; n <= NB - st; ++n) C(n, x.d) = 0.5 * (G(n - st, x.d) + G(n, x.d)) * x.PERM(n);
  // The blocks of the first and last plane: st consecutive blocks at the head and at the tail of every
  // run of st L blocks.
  for (int base = 0; base < NB; base += st * L)
    for (int r = 1; r <= st; ++r) {
      const int first = base + r, last = base + (L - 1) * st + r;
      C(first, x.d) = G(first, x.d) * x.PERM(first);
      C(last, x.d) = G(last - st, x.d) * x.PERM(last);
    }
}

/// Sum of the squared cell components of block n.
inline double squared_gradient(int n) {
  const auto& C = RELPERM.grad_cell;
  return C(n, 1) * C(n, 1) + C(n, 2) * C(n, 2) + C(n, 3) * C(n, 3);
}

/// ICAP = 1: TRAPNUM = log10(2.23e-8 |k grad Phi|) of every phase, CAPNUM = TRAPNUM - log10 sigma of the
/// interfaces of the phase state.
void capillary_numbers() {
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;

  for (int p = 1; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n) {
      R.TRAPNUM(n, p) = 0.0;
      B.RELPRM(n, p) = 0.0;
      if (R.ICPRES <= 1) B.PCAP(n, p) = 0.0;
    }
  for (int s = 1; s <= 2; ++s)
    for (int p = 1; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) R.CAPNUM(n, p, s) = 0.0;

  inverse_centre_distances();
  for (int p = 1; p <= NP; ++p) {
    face_gradients<false>(p);
    for (const Direction& x : directions()) cell_component(x);
    for (int n = 1; n <= NB; ++n) {
      const double S = squared_gradient(n);
      R.TRAPNUM(n, p) = S > EPS10 ? 0.5 * std::log10(S) - LOG10_NC_FACTOR : LOG10_NC_FLOOR;
    }
  }

  capillary_number_slots();
}

/// On a radial grid after the start, the ring next to a vertical well on the axis takes the pressure
/// drop from the block to the well over half the block width. Radial grids have NY = 1, so ring block
/// n is layer n; only the completed layers have a completion pressure, the others keep their one-sided
/// gradient. A later qualifying well overwrites an earlier one.
void radial_ring() {
  const auto& G = GRID;
  const auto& W = WELLS;
  if (G.INUG != 1 || (G.IGEOM != 12 && G.IGEOM != 23) || RUNCONTROL.TIME == 0.0) return;
  auto& X = RELPERM.grad_cell;
  const auto& PRES = BLOCKSTATE.PRES;
  for (int w = 1; w <= W.NW; ++w) {
    if (W.IDIR(w) != 3 || W.LX(w) != 1 || W.LY(w) != 1) continue;
    const int first = std::max(1, W.LZFIRST(w)), last = std::min(G.NYNZ, W.LZLAST(w));
    for (int n = first; n <= last; ++n)
      X(n, 3) = std::abs(PRES(n) - W.PWCLEQ(w, n)) / (0.5 * G.DXB(n)) * G.PERMX(n);
  }
}

/// ICAP = 2: TRAPNUM = 2.23e-8 |k grad Phi_partner + buoyancy| / sigma of every phase.
void trapping_numbers() {
  auto& R = RELPERM;
  const auto& B = BLOCKSTATE;
  const auto& G = GRID;
  const int NB = G.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;

  for (int p = 1; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n) R.IPAIRPH(n, p) = 0;
  for (int n = 1; n <= NB; ++n) partner_phases(n, NP);

  inverse_centre_distances();
  const std::array<Direction, 3> dirs = directions();
  auto& C = R.grad_cell;
  for (int p = 1; p <= NP; ++p) {
    face_gradients<true>(p);
    cell_component(dirs[0]);
    cell_component(dirs[1]);
    // Buoyancy of the partner against the phase, added after the absolute values.
    if (G.NZ > 1)
      for (int n = 1; n <= NB; ++n) {
        const int q = R.IPAIRPH(n, p);
        C(n, 2) =
            q > 0 ? C(n, 2) + G.PERMZ(n) * (B.DENMAS(n, q) - B.DENMAS(n, p)) * PSI_PER_FT_PER_LBM_FT3 : 0.0;
      }
    cell_component(dirs[2]);
    if (G.NX > 1) radial_ring();
    for (int n = 1; n <= NB; ++n) {
      const double S = squared_gradient(n);
      R.TRAPNUM(n, p) = S > EPS10 ? NT_FACTOR * std::sqrt(S) : NT_FLOOR;
    }
  }

  divide_by_tensions();
}

}  // namespace

void capillary_number_slots() {
  auto& R = RELPERM;
  const auto& B = BLOCKSTATE;
  const auto& IFTPH = B.IFTPH;
  const auto& IPHASE = B.IPHASE;
  const auto& IPHIND = B.IPHIND;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  const auto capnum = [&](int n, int p, int s, int t) {
    const double sigma = IFTPH(n, t);
    R.CAPNUM(n, p, s) = R.TRAPNUM(n, p) + (sigma > EPS10 ? -std::log10(sigma) : LOG10_TENSION_FLOOR);
  };
  for (int n = 1; n <= NB; ++n) capnum(n, 1, 1, 1);
  for (int n = 1; n <= NB; ++n)
    if (is_set(IPHASE(n, 2))) capnum(n, 2, 1, 1);
  for (int n = 1; n <= NB; ++n)
    if (IPHIND(n) == 123 || IPHIND(n) == 124 || IPHIND(n) == 1234) capnum(n, 2, 2, 2);
  if (NP >= 3)
    for (int n = 1; n <= NB; ++n)
      if (is_set(IPHASE(n, 3))) capnum(n, 3, 1, 3);
  if (NP > 3) {
    for (int n = 1; n <= NB; ++n)
      if (IPHIND(n) == 14 || IPHIND(n) == 124) capnum(n, NP, 1, NP);
    for (int n = 1; n <= NB; ++n)
      if (IPHIND(n) == 134) capnum(n, NP, 1, 1);
    for (int n = 1; n <= NB; ++n)
      if (IPHIND(n) == 134) capnum(n, NP, 2, NP);
  }
}

/// The partner phase of every phase of block n, by its phase-state code (4 stands for slot NP).
void partner_phases(int n, int NP) {
  auto& P = RELPERM.IPAIRPH;
  switch (BLOCKSTATE.IPHIND(n)) {
    case 12:
      P(n, 1) = 2, P(n, 2) = 1;
      break;
    case 13:
      P(n, 1) = 3, P(n, 3) = 1;
      break;
    case 14:
      P(n, 1) = NP, P(n, NP) = 1;
      break;
    case 24:
      P(n, 2) = NP, P(n, NP) = 2;
      break;
    case 34:
      P(n, 3) = NP, P(n, NP) = 3;
      break;
    case 123:
      P(n, 1) = 3, P(n, 2) = 3, P(n, 3) = 2;
      break;
    case 124:
      P(n, 1) = NP, P(n, 2) = NP, P(n, NP) = 2;
      break;
    case 134:
      P(n, 1) = 3, P(n, 3) = NP, P(n, NP) = 3;
      break;
    case 234:
      P(n, 2) = 3, P(n, 3) = 2, P(n, NP) = 3;
      break;
    case 1234:
      P(n, 1) = 3, P(n, 2) = 3, P(n, 3) = 2, P(n, NP) = 3;
      break;
    default:
      break;
  }
}

void divide_by_tensions() {
  auto& R = RELPERM;
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  // Each phase divides by the tension of its own slot; absent phases other than water stay undivided.
  const auto& IFTPH = B.IFTPH;
  const auto& IPHASE = B.IPHASE;
  const auto divide = [&](int n, int p) {
    const double sigma = IFTPH(n, p);
    R.TRAPNUM(n, p) = R.TRAPNUM(n, p) / (sigma > EPS10 ? sigma : TENSION_FLOOR);
  };
  for (int n = 1; n <= NB; ++n) divide(n, 1);
  for (int p = 2; p <= std::min(NP, 3); ++p)
    for (int n = 1; n <= NB; ++n)
      if (is_set(IPHASE(n, p))) divide(n, p);
  if (NP > 3)
    for (int n = 1; n <= NB; ++n)
      if (is_set(IPHASE(n, NP))) divide(n, NP);
}

void IFT_CAPNUM_CART() {
  interfacial_tensions();
  if (RELPERM.ICAP == 1) capillary_numbers();
  if (RELPERM.ICAP == 2) trapping_numbers();
}

}  // namespace mrx
