// PORVOL_MESH and UG_ELEM_DENSITY: the element grids keep rock data on the elements and the flow state
// on the vertices. PORVOL_MESH gives each element the porosity at its volume-weighted mean pressure and
// sums the pore volumes of the element corners onto the control volumes; UG_ELEM_DENSITY gives each
// element and phase the volume-weighted mass density of the vertices that hold the phase.
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/flags.hpp"
#include "data/grid.hpp"
#include "data/kernels.hpp"
#include "data/runcontrol.hpp"
#include "data/solver.hpp"
#include "data/ugrid.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"

namespace mrx {

void PORVOL_MESH() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  for (int e = 1; e <= U.NOE; ++e) {
    double S = 0.0, W = 0.0;
    for (int k = 1; k <= U.NVEN(e); ++k) {
      S += U.SCVVOL(k, e);
      W += U.SCVVOL(k, e) * B.PRES(U.NVE(k, e));
    }
    const double Pe = W / S;
    B.PORP(e) = G.POR(e) * (1.0 + G.CF(e) * (Pe - G.PF));
  }
  for (int v = 1; v <= U.NOV; ++v) B.PV(v) = 0.0;
  for (int e = 1; e <= U.NOE; ++e)
    for (int k = 1; k <= U.NVEN(e); ++k) B.PV(U.NVE(k, e)) += B.PORP(e) * U.SCVVOL(k, e);
}

void mesh_pore_compressibility(Array<double, 1>& A) {
  const auto& U = UGRID;
  const auto& G = GRID;
  for (int i = 1; i <= U.NOV; ++i) A(i) = 0.0;
  for (int e = 1; e <= U.NOE; ++e)
    for (int b = 1; b <= U.NVEN(e); ++b) A(U.NVE(b, e)) += G.CF(e) * G.POR(e) * U.SCVVOL(b, e);
}

void add_mesh_accumulation(double divisor) {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& A = B.BWORK1;
  const double DPLIM = RUNCONTROL.DPLIM;
  mesh_pore_compressibility(A);
  for (int i = 1; i <= U.NOV; ++i) A(i) -= B.DVTDP(i);
  for (int i = 1; i <= G.NB; ++i) {
    SOLVER.PCOEF(i, U.IDIAGPOS(i)) += A(i) / divisor;
    SOLVER.PRHS(i) +=
        (volume_error_taken(B.VT(i), B.PV(i), A(i), B.PRES(i), DPLIM) + A(i) * B.PRES(i)) / divisor;
  }
}

void UG_ELEM_DENSITY() {
  auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int e = 1; e <= U.NOE; ++e) {
      double num = 0.0, den = 0.0;
      for (int k = 1; k <= U.NVEN(e); ++k) {
        const int v = U.NVE(k, e);
        if (!is_set(B.IPHASE(v, p))) continue;
        num += B.DENMAS(v, p) * U.SCVVOL(k, e);
        den += U.SCVVOL(k, e);
      }
      U.ELDEN(e, p) = den > 0.0 ? num / den : 0.0;
    }
}

}  // namespace mrx
