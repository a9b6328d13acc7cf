// FOAM_VELOCITIES: the phase fluxes of the step turned into the velocities the foam models need. The
// Darcy velocity of each phase across the +x, +y, +z face of every block is the face flux per unit
// transmissibility times the transmissibility over the face area; the block-centred component along a
// direction is the velocity of the single interior face at a boundary and the signed mean of the two
// faces inside. The speed of each phase is the magnitude of those components; quality and interstitial
// velocities follow from the water and gas speeds.
//
// The components are summed as squares into PWORK1 direction by direction and never stored: the block
// arrays of the dispersion step hold dispersion coefficients, which the tracer step reads later.
#include <cmath>

#include "data/groups.hpp"
#include "processes/foam_models.hpp"

namespace mrx {

namespace {

/// Adds the square of each block's centred component along one direction to U: the face velocity
/// V(i,p) of the + face of block i, its - neighbour in INBR column cm and its + neighbour in column cp.
void add_centred_square(const Array<double, 2>& V, int cm, int cp, int NB, int NP, Array<double, 2>& U) {
  const auto& INBR = GRID.INBR;
  for (int p = 1; p <= NP; ++p)
    for (int j = 1; j <= NB; ++j) {
      const int m = INBR(j, cm);
      const bool plus = INBR(j, cp) > 0;
      double c = 0.0;
      if (m > 0) c += V(m, p);
      if (plus) c += V(j, p);
      if (m > 0 && plus) c *= 0.5;
      U(j, p) += c * c;
    }
}

}  // namespace

void FOAM_VELOCITIES() {
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  auto& F = FOAM;
  const auto& TX = G.TX;
  const auto& TY = G.TY;
  const auto& TZ = G.TZ;
  const auto& DXB = G.DXB;
  const auto& DYB = G.DYB;
  const auto& DZB = G.DZB;
  const auto& PORP = B.PORP;
  auto& AX = B.BWORK1;
  auto& AY = B.BWORK2;
  auto& AZ = B.BWORK3;
  auto& U = B.PWORK1;
  const int NB = G.NB;
  const int NP = COMPONENTS.NP;

  // Transmissibilities over the face areas.
  for (int j = 1; j <= NB; ++j) {
    AX(j) = TX(j) / (DYB(j) * DZB(j));
    AY(j) = TY(j) / (DZB(j) * DXB(j));
    AZ(j) = TZ(j) / (DYB(j) * DXB(j));
  }

  // Face velocities: x goes with PVEL3, z with PVEL1.
  for (int p = 1; p <= NP; ++p)
    for (int j = 1; j <= NB; ++j) {
      D.DVELX(j, p) = B.PVEL3(j, p) * AX(j);
      D.DVELY(j, p) = B.PVEL2(j, p) * AY(j);
      D.DVELZ(j, p) = B.PVEL1(j, p) * AZ(j);
      U(j, p) = 0.0;
    }

  // Block-centred speeds, only along directions with more than one block.
  if (G.NX > 1) add_centred_square(D.DVELX, 5, 6, NB, NP, U);
  if (G.NY > 1) add_centred_square(D.DVELY, 1, 2, NB, NP, U);
  if (G.NZ > 1) add_centred_square(D.DVELZ, 3, 4, NB, NP, U);
  for (int p = 1; p <= NP; ++p)
    for (int j = 1; j <= NB; ++j) U(j, p) = std::sqrt(U(j, p));

  // Quality and interstitial velocities; a block without pore space gets interstitial velocities 0.
  for (int j = 1; j <= NB; ++j) {
    const double ug = U(j, 3), uw = U(j, 1);
    const double phi = PORP(j);
    const bool open = phi > 0.0;
    F.QUA(j) = ug > 0.0 ? 100.0 * ug / (uw + ug) : 0.0;
    F.FOAMV3(j) = ug > 0.0 && open ? ug / phi : 0.0;
    F.FOAMV31(j) = open ? (uw + ug) / phi : 0.0;
    F.UGFOAM(j) = uw > 0.0 && open ? uw / phi : 0.0;
  }
}

}  // namespace mrx
