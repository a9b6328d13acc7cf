// explicit_outflow: the fluid volume that leaves every block per day over the step just solved, from
// the phase flows at the new pressures, for the stability limit of the explicit composition step.
// Each face adds the outgoing flow of every phase to the block it leaves (phases flowing in opposite
// directions both count); each producing completion adds its produced water at the block's aqueous
// density and its produced hydrocarbon moles at the block's hydrocarbon volume per mole. Dispersive
// rates are not counted. Grid types 20 and 30 count, per element and phase, the net flow out of each
// sub-control volume; the corner-point grid its faces toward the +x, +y, +z neighbours.
#include <algorithm>
#include <utility>

#include "data/groups.hpp"
#include "transport/completion_blocks.hpp"
#include "transport/face_directions.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// 1/144 in single precision, the head factor of the grid-30 balance.
constexpr double HEAD_G30 = 0.0069444444961845875;

/// A flow q [ft3/day] from block n to block m adds to the block it leaves.
inline void add_flow(Array<double, 1>& out, int n, int m, double q) {
  if (q > 0.0)
    out(n) += q;
  else
    out(m) -= q;
}

void cartesian_faces(Array<double, 1>& out) {
  const int NP = COMPONENTS.NP;
  for_each_direction([&](const FaceDirection& f) {
    const auto T = column(f.t);
    const auto plus = column(GRID.INBR, f.plus_column);
    for (int p = 1; p <= NP; ++p) {
      const auto pvel = column(std::as_const(f.pvel), p);
      for (int n = 1; n <= f.last; ++n)
        if (plus(n) > 0) add_flow(out, n, n + f.stride, T(n) * pvel(n));
    }
  });
}

void corner_point_faces(Array<double, 1>& out) {
  const auto& B = BLOCKSTATE;
  const auto& INBR = GRID.INBR;
  const auto& VOL = CPGRID.CPVOL;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  struct Face {
    int count, plus;
    const Array<double, 2>*force, *mobility;
  };
  const Face faces[3] = {{GRID.NX, 6, &B.DPHIX, &B.FACEVX},
                         {GRID.NY, 2, &B.DPHIY, &B.FACEVY},
                         {GRID.NZ, 4, &B.DPHIZ, &B.FACEVZ}};
  for (const Face& f : faces) {
    if (f.count < 2) continue;
    for (int p = 1; p <= NP; ++p) {
      const auto force = column(*f.force, p), mobility = column(*f.mobility, p);
      for (int n = 1; n <= NB; ++n) {
        const int m = INBR(n, f.plus);
        // The driving force is positive for flow from the cell to its + neighbour.
        if (m > 0 && VOL(n) > 0.0) add_flow(out, n, m, mobility(n) * force(n));
      }
    }
  }
}

/// Grid types 20 and 30: per element and phase the net molar flow into each sub-control volume, the
/// element coefficients times the vertex potentials (with gravity on grid type 30), its outgoing part
/// turned into a volume at the vertex's phase density.
void element_faces(Array<double, 1>& out, bool gravity) {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  const auto& ZGP = GRID.ZGP;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    for (int p = 1; p <= NP; ++p) {
      double psi[8];
      for (int a = 1; a <= n; ++a) {
        const int s = U.NVE(a, e);
        psi[a - 1] = B.PRES(s) + B.PCAP(s, p) - (gravity ? U.ELDEN(e, p) * HEAD_G30 * ZGP(s) : 0.0);
      }
      for (int b = 1; b <= n; ++b) {
        const int r = U.NVE(b, e);
        double q = 0.0;
        for (int a = 1; a <= n; ++a) {
          if (p == 1) {
            q += U.ELCOEFW(b, a, e) * psi[a - 1];
          } else {
            for (int k = 1; k <= NC; ++k) q += U.ELCOEF(k, p, b, a, e) * psi[a - 1];
          }
        }
        if (q < 0.0 && B.DENM(r, p) > 0.0) out(r) -= q / B.DENM(r, p);
      }
    }
  }
}

/// The volume a completion in block b produces per day from its component rates R(k) (negative for
/// production): water at the aqueous molar density, hydrocarbons at the block's hydrocarbon volume
/// per hydrocarbon mole.
template <class Rate>
double produced_volume(int b, Rate R) {
  const auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  double v = 0.0;
  if (R(NC1) < 0.0 && B.DENM(b, 1) > 0.0) v -= R(NC1) / B.DENM(b, 1);
  double produced = 0.0, held = 0.0;
  for (int k = 1; k <= NC; ++k) {
    produced -= std::min(0.0, R(k));
    held += B.TNK(b, k);
  }
  if (produced > 0.0 && held > 0.0) v += produced * B.PV(b) * std::max(0.0, 1.0 - B.SAT(b, 1)) / held;
  return v;
}

void completions(Array<double, 1>& out) {
  const auto& W = WELLS;
  for (int w = 1; w <= W.NW; ++w)
    for_each_grid_completion(w, [&](int q, int b) {
      if (b > 0) out(b) += produced_volume(b, [&](int k) { return W.WCOMPF(w, q, k); });
    });
}

}  // namespace

void explicit_outflow() {
  auto& out = BLOCKSTATE.vol_out;
  const int NB = GRID.NB, IGEOM = GRID.IGEOM;
  for (int i = 1; i <= NB; ++i) out(i) = 0.0;
  if (IGEOM == 20 || IGEOM == 30)
    element_faces(out, IGEOM == 30);
  else if (IGEOM == 50)
    corner_point_faces(out);
  else
    cartesian_faces(out);
  completions(out);
}

}  // namespace mrx
