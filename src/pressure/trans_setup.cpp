// TRANS_SETUP: bulk volumes, porosity and pore volume at the initial pressure, the initial pore volume
// of a new run, the geometric interblock transmissibilities TX, TY, TZ of the Cartesian grid types with
// their multipliers, and the band width of the banded pressure solve. Runs once, at initialisation.
#include "core/sp.hpp"
#include "data/band_width.hpp"
#include "data/groups.hpp"
#include "grids/grids.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

/// 0.012656 in single precision: twice the Darcy factor 0.006328 (md ft2 psi / (cp ft) to ft3/day).
const double TRANS_FACTOR = sp(0.012656);
/// 0.025312 in single precision: the factor of the x transmissibility, whose width term carries a 1/2.
const double TRANS_FACTOR_X = sp(0.025312);
/// Bulk volume given to a corner-point cell without volume [ft3].
const double NULL_CELL_VOLUME = sp(0.1);

/// Bulk volume, porosity at the current pressure and pore volume of every block.
void volumes() {
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  const int NB = G.NB;
  const double PF = G.PF;
  if (G.IGEOM == 50) {
    // CPVOL holds the reciprocal cell volume, 0 for a cell dropped as too small.
    const auto& CPVOL = CPGRID.CPVOL;
    for (int n = 1; n <= NB; ++n) G.VB(n) = CPVOL(n) != 0.0 ? 1.0 / CPVOL(n) : NULL_CELL_VOLUME;
  } else {
    for (int n = 1; n <= NB; ++n) G.VB(n) = G.DXB(n) * G.DYB(n) * G.DZB(n);
  }
  for (int n = 1; n <= NB; ++n) {
    B.PORP(n) = G.POR(n) * (1.0 + G.CF(n) * (B.PRES(n) - PF));
    B.PV(n) = B.PORP(n) * G.VB(n);
  }
}

/// T(n) = 0.012656 a(n) b(n) k(n) k(m) / (L(n) k(m) + L(m) k(n)) for n = 1..last toward the neighbour m
/// in column c of INBR: the harmonic mean of the two half-block conductances through the face area
/// a(n) b(n) of the lower-numbered block n, L the block lengths across the face. A pair whose
/// denominator is not above EPS10 keeps 0.
void harmonic_transmissibility(int c, int last, const Array<double, 1>& L, const Array<double, 1>& k,
                               const Array<double, 1>& a, const Array<double, 1>& b, Array<double, 1>& T) {
  const auto& INBR = GRID.INBR;
  const double EPS10 = CONSTANTS.EPS10;
  for (int n = 1; n <= last; ++n) {
    const int m = INBR(n, c);
    if (m <= 0) continue;
    const double S = L(n) * k(m) + L(m) * k(n);
    if (S > EPS10) T(n) = TRANS_FACTOR * a(n) * b(n) * k(n) * k(m) / S;
  }
}

/// TX, TY, TZ of every block with a + neighbour, then the multipliers. In x the width of the two blocks
/// may differ (INUG = 1): the conductances PERMX DYB / DXB combine harmonically, times the width factor
/// 2 DYB(n) / (DYB(n) + DYB(m)), with the thickness of block n.
void transmissibilities() {
  auto& G = GRID;
  const auto& INBR = G.INBR;
  const auto &DXB = G.DXB, &DYB = G.DYB, &DZB = G.DZB;
  const auto& PERMX = G.PERMX;
  const double EPS10 = CONSTANTS.EPS10;
  if (G.NX > 1) {
    for (int n = 1; n <= G.NBNYNZ; ++n) {
      const int m = INBR(n, 6);
      if (m <= 0) continue;
      const double a = DXB(n) * PERMX(m) * DYB(m);
      const double b = DXB(m) * PERMX(n) * DYB(n);
      const double S = (a + b) * (DYB(n) + DYB(m));
      if (S > EPS10) G.TX(n) = TRANS_FACTOR_X * DZB(n) * PERMX(n) * PERMX(m) * DYB(m) * DYB(n) * DYB(n) / S;
    }
  }
  if (G.NY > 1) harmonic_transmissibility(2, G.NB1, DYB, G.PERMY, DXB, DZB, G.TY);
  if (G.NZ > 1) harmonic_transmissibility(4, G.NBNY, DZB, G.PERMZ, DXB, DYB, G.TZ);
  if (G.ITMULT == 1) {
    for (int n = 1; n <= G.NB; ++n) {
      G.TX(n) = G.TX(n) * G.TMULT3(n);
      G.TY(n) = G.TY(n) * G.TMULT2(n);
      G.TZ(n) = G.TZ(n) * G.TMULT1(n);
    }
  }
}

}  // namespace

void TRANS_SETUP() {
  auto& G = GRID;
  const int IGEOM = G.IGEOM;
  const bool mesh = IGEOM == 20 || IGEOM == 30;

  // 1-3. Volumes: the control volumes of the mesh grids come from the mesh.
  if (mesh)
    PORVOL_MESH();
  else
    volumes();

  // 4. Initial pore volume of a new run; a restart brings its own.
  if (RUNCONTROL.ISTART == 1) {
    double sum = 0.0;
    for (int n = 1; n <= G.NB; ++n) sum += BLOCKSTATE.PV(n);
    BALANCE.PVINIT = sum;
  }

  // 5. The corner-point grid has transmissibilities of its own; its rows reach the solver in the
  //    Cartesian order.
  if (IGEOM == 50) {
    TRANS_CP();
    SOLVER.IBW = cartesian_band_width(IGEOM, G.NY, G.NZ);
    return;
  }
  // The mesh grids form no transmissibilities here and have no band.
  if (mesh) return;

  // 6-10.
  transmissibilities();
  if (const int IBW = cartesian_band_width(IGEOM, G.NY, G.NZ); IBW > 0) SOLVER.IBW = IBW;
}

}  // namespace mrx
