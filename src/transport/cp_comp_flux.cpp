// COMP_FLUX_G50: the net molar rate DTNK of every component in every corner-point cell after the
// pressure solve, from the faces toward the +x, +y, +z neighbours (face mobility times the upstream
// molar density times the driving force, positive from the cell to its neighbour) and the completion
// rates. Water moves in the aqueous phase only, the hydrocarbon components in phases 2..NP. A cell
// without volume moves nothing through its own faces.
#include "data/groups.hpp"
#include "transport/transport.hpp"

namespace mrx {

void COMP_FLUX_G50() {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  const auto& W = WELLS;
  auto& DTNK = BLOCKSTATE.DTNK;
  const auto& DENM = B.DENM;
  const auto& IUPW = B.IUPW;
  const auto& INBR = G.INBR;
  const auto& VOL = CPGRID.CPVOL;
  const int NB = G.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const int NX = G.NX, NY = G.NY, NZ = G.NZ, NXY = NX * NY;

  for (int k = 1; k <= NC1; ++k)
    for (int n = 1; n <= NB; ++n) DTNK(n, k) = 0.0;
  // The faces at rest when the upstream cells were chosen take them from the new driving forces.
  upstream_of_faces_at_rest(true);

  struct Face {
    int count, plus, up;
    const Array<double, 2>*force, *mobility;
    const Array<double, 3>* x;
  };
  const Face faces[3] = {{NX, 6, 3, &B.DPHIX, &B.FACEVX, &B.XUPX},
                         {NY, 2, 1, &B.DPHIY, &B.FACEVY, &B.XUPY},
                         {NZ, 4, 2, &B.DPHIZ, &B.FACEVZ, &B.XUPZ}};
  for (int p = 1; p <= NP; ++p)
    for (int d = 0; d < 3; ++d) {
      const Face& f = faces[d];
      if (f.count < 2) continue;
      const auto &FORCE = *f.force, &MOB = *f.mobility;
      const auto& X = *f.x;
      for (int kz = 1; kz <= NZ - (d == 2); ++kz)
        for (int j = 1; j <= NY - (d == 1); ++j)
          for (int i = 1; i <= NX - (d == 0); ++i) {
            const int n = i + (j - 1) * NX + (kz - 1) * NXY;
            const int m = INBR(n, f.plus);
            if (!(VOL(n) > 0.0) || m <= 0) continue;
            const double Q = -MOB(n, p) * FORCE(n, p) * DENM(IUPW(n, p, f.up), p);
            if (p == 1) {
              DTNK(n, NC1) += Q;
              DTNK(m, NC1) -= Q;
            } else {
              for (int k = 1; k <= NC; ++k) {
                DTNK(n, k) += Q * X(n, p, k);
                DTNK(m, k) -= Q * X(n, p, k);
              }
            }
          }
    }

  for (int w = 1; w <= W.NW; ++w)
    for (int q = W.LZFIRST(w); q <= W.LZLAST(w); ++q) {
      const int a = W.IWCBLK(q, w);
      for (int k = 1; k <= NC1; ++k) DTNK(a, k) += W.WCOMPF(w, q, k);
    }
}

}  // namespace mrx
