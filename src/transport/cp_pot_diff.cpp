// The driving forces of the corner-point faces. POT_DIFF_G50X, before the pressure solve: for every
// face of a cell toward its +x, +y or +z neighbour and every phase, the two-point term T (Phi(m) -
// Phi(n)) plus the cross terms of the two directions along the face (each a cross transmissibility
// times the potential difference along that direction per cell spacing, averaged over the two cells),
// negated: DPHIX, DPHIY, DPHIZ in ft3 cp/day, positive for flow from the cell to its neighbour. The
// cross part is kept (CPDPX, CPDPY, CPDPZ). UPSTREAM_G50 takes the upstream cell of every face from
// the sign. POT_DIFF_G50, after the solve: the two-point term again at the new pressures, with the
// cross part of before the solve. Every potential of a face uses the face's density: the mean of the
// two cells' mass densities over 144, Phi = PRES + PCAP - CPDEPTH rho.
#include "data/cp_lattice.hpp"
#include "data/groups.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// 1/288 in single precision: half the mean of two mass densities per 144 (psi/ft per lbm/ft3).
constexpr double HALF_HEAD = 0.0034722222480922937;

/// One face direction: its columns and arrays, and the cross transmissibilities of the two directions
/// along the face.
struct Direction {
  int count;  ///< cells along the direction
  int plus;   ///< INBR column of the + neighbour
  int up;     ///< IUPW index: 1 y, 2 z, 3 x
  const Array<double, 1>* T;
  Array<double, 2>* force;
  Array<double, 2>* cross;
  const Array<double, 1>* Tt[2];
};

Direction direction(int d) {
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& C = CPGRID;
  switch (d) {
    case 0:
      return {G.NX, 6, 3, &G.TX, &B.DPHIX, &C.CPDPX, {&C.CPXT1, &C.CPXT2}};
    case 1:
      return {G.NY, 2, 1, &G.TY, &B.DPHIY, &C.CPDPY, {&C.CPXT3, &C.CPXT4}};
    default:
      return {G.NZ, 4, 2, &G.TZ, &B.DPHIZ, &C.CPDPZ, {&C.CPXT5, &C.CPXT6}};
  }
}

/// f(n) for every cell below the last plane of direction d (x: i < NX, y: j < NY, z: k < NZ).
template <class F>
void for_face_cells(int d, F f) {
  const int NX = GRID.NX, NY = GRID.NY, NZ = GRID.NZ, NXY = NX * NY;
  for (int k = 1; k <= NZ - (d == 2); ++k)
    for (int j = 1; j <= NY - (d == 1); ++j)
      for (int i = 1; i <= NX - (d == 0); ++i) f(i + (j - 1) * NX + (k - 1) * NXY);
}

/// The face density factor rho of phase p between cells n and m.
double face_rho(int n, int m, int p) {
  const auto& DENMAS = BLOCKSTATE.DENMAS;
  return (DENMAS(n, p) + DENMAS(m, p)) * HALF_HEAD;
}

}  // namespace

void POT_DIFF_G50X() {
  const auto& B = BLOCKSTATE;
  const auto& PRES = B.PRES;
  const auto& PCAP = B.PCAP;
  const auto& DEPTH = CPGRID.CPDEPTH;
  const auto& INBR = GRID.INBR;
  const int NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int d = 0; d < 3; ++d) {
      const Direction D = direction(d);
      if (D.count < 2) continue;
      const auto& T = *D.T;
      auto& FORCE = *D.force;
      auto& CROSS = *D.cross;
      for_face_cells(d, [&](int n) {
        const int m = INBR(n, D.plus);
        if (m == 0) {
          FORCE(n, p) = 0.0;
          CROSS(n, p) = 0.0;
          return;
        }
        const double rho = face_rho(n, m, p);
        auto phi = [&](int q) { return PRES(q) + PCAP(q, p) - DEPTH(q) * rho; };
        const CpTransverse* t = cp_transverse(d);
        const double K = (*D.Tt[0])(n)*cp_transverse_difference(t[0], n, m, phi) +
                         (*D.Tt[1])(n)*cp_transverse_difference(t[1], n, m, phi);
        CROSS(n, p) = -K;
        FORCE(n, p) = -(T(n) * (phi(m) - phi(n)) + K);
      });
    }
}

void UPSTREAM_G50() {
  auto& IUPW = BLOCKSTATE.IUPW;
  auto& REST = BLOCKSTATE.face_at_rest;
  const auto& INBR = GRID.INBR;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int d = 1; d <= 3; ++d)
    for (int p = 1; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) IUPW(n, p, d) = REST(n, p, d) = 0;
  // A driving force of exactly 0 names the plus neighbour and marks the face at rest.
  for (int p = 1; p <= NP; ++p)
    for (int d = 0; d < 3; ++d) {
      const Direction D = direction(d);
      if (D.count < 2) continue;
      const auto& FORCE = *D.force;
      for_face_cells(d, [&](int n) {
        IUPW(n, p, D.up) = FORCE(n, p) > 0.0 ? n : INBR(n, D.plus);
        REST(n, p, D.up) = FORCE(n, p) == 0.0 && INBR(n, D.plus) > 0;
      });
    }
}

void POT_DIFF_G50() {
  const auto& B = BLOCKSTATE;
  const auto& PRES = B.PRES;
  const auto& PCAP = B.PCAP;
  const auto& DEPTH = CPGRID.CPDEPTH;
  const auto& INBR = GRID.INBR;
  const int NP = COMPONENTS.NP;
  for (int d = 0; d < 3; ++d) {
    const Direction D = direction(d);
    if (D.count < 2) continue;
    const auto& T = *D.T;
    auto& FORCE = *D.force;
    const auto& CROSS = *D.cross;
    for_face_cells(d, [&](int n) {
      const int m = INBR(n, D.plus);
      for (int p = 1; p <= NP; ++p) {
        if (m < 1) {
          FORCE(n, p) = 0.0;
          continue;
        }
        const double rho = face_rho(n, m, p);
        FORCE(n, p) = CROSS(n, p) -
                      T(n) * ((DEPTH(n) - DEPTH(m)) * rho + (PRES(m) + PCAP(m, p) - PRES(n) - PCAP(n, p)));
      }
    });
  }
}

}  // namespace mrx
