// UG30_GEOMETRY: the geometry of grid type 30, once at start-up. Per element: the shape-function
// gradients at the interface point of every edge, the sub-control volumes, and the flux coefficients
// G1, G2, G3 of the three interfaces bounding each sub-control volume, with the element's symmetric
// permeability tensor and the unit factor folded in; per control volume the bulk and reference pore
// volumes; and per element the edge tables the pressure equation and the transport read. The listing
// "gs.txt" (unit 115, left open) holds the control volumes, the total and every coefficient row.
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/blockstate.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "grids/grids.hpp"
#include "grids/ug30_elements.hpp"

namespace mrx {

namespace {

constexpr int GS_UNIT = 115;

/// G1, G2, G3 of element e: Gp(i, j) = 0.006328 (K grad N_j) . (s_p A_p), with A_p the area vector of
/// the p-th interface of node i's sub-control volume and s_p its sign there, so that s_p A_p points out
/// of that sub-control volume and the product with the potentials is an inflow.
void flux_coefficients(int e) {
  auto& U = UGRID;
  const auto& G = GRID;
  const int n = U.NVEN(e);
  const double kxx = G.PERMX(e), kyy = G.PERMY(e), kzz = G.PERMZ(e);
  const double kxy = G.PERMXY(e), kxz = G.PERMXZ(e), kyz = G.PERMYZ(e);
  const double unit = sp(0.006328);
  Array<double, 3>* out[3] = {&U.G1, &U.G2, &U.G3};
  for (int i = 1; i <= n; ++i) {
    const double sign[3] = {UG_REFTAB_A(e, i), UG_REFTAB_B(e, i), UG_REFTAB_C(e, i)};
    for (int p = 1; p <= 3; ++p) {
      const int m = UG_NODE_EDGE(e, i, p);
      double ax = 0.0, ay = 0.0, az = 0.0;
      UG_SCV_AREAS_BY_TYPE(e, i, p, ax, ay, az);
      for (int j = 1; j <= n; ++j) {
        const double gx = U.DNDX(e, j, m), gy = U.DNDY(e, j, m), gz = U.DNDZ(e, j, m);
        (*out[p - 1])(i, j, e) =
            ((kxx * gx + kxy * gy + kxz * gz) * ax + (kxy * gx + kyy * gy + kyz * gz) * ay +
             (kxz * gx + kyz * gy + kzz * gz) * az) *
            (unit * sign[p - 1]);
      }
    }
  }
}

}  // namespace

void UG30_GEOMETRY() {
  auto& U = UGRID;
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  open_unit(GS_UNIT, "gs.txt", Status::Unknown);

  // Gradients at the interface points, then the sub-control volumes.
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e), edges = UG_EDGE_COUNT(e);
    for (int j = 1; j <= n; ++j)
      for (int m = 1; m <= edges; ++m) {
        double xi = 0.0, eta = 0.0, zeta = 0.0;
        UG_IFACE_COORDS(e, m, xi, eta, zeta);
        U.DNDX(e, j, m) = UG_GRAD_X_BY_TYPE(j, e, xi, eta, zeta);
        U.DNDY(e, j, m) = UG_GRAD_Y_BY_TYPE(j, e, xi, eta, zeta);
        U.DNDZ(e, j, m) = UG_GRAD_Z_BY_TYPE(j, e, xi, eta, zeta);
      }
    for (int k = 1; k <= n; ++k) U.SCVVOL(k, e) = UG_SCV_VOLUME(e, k);
  }

  // The volume of every control volume from its own element list, and the total.
  double total = 0.0;
  for (int v = 1; v <= U.NOV; ++v) {
    const int d = U.IDIAGPOS(v);
    double vol = 0.0;
    if (d > 0)
      for (int q = 1; q <= U.NELCON(v, d) - 1; ++q) vol += U.SCVVOL(U.ISCVCON(v, d, q), U.IELCON(v, d, q));
    write_list(GS_UNIT, "i = ", v, "vol = ", vol);
    total += vol;
  }
  write_list(GS_UNIT, "The reservoir volume is = ", total);

  for (int e = 1; e <= U.NOE; ++e) flux_coefficients(e);
  static const char* const labels[3] = {" g1 ", " g2 ", " g3 "};
  const Array<double, 3>* rows[3] = {&U.G1, &U.G2, &U.G3};
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    for (int i = 1; i <= n; ++i)
      for (int p = 0; p < 3; ++p) {
        double row[8];
        for (int j = 1; j <= n; ++j) row[j - 1] = (*rows[p])(i, j, e);
        write_fmt(GS_UNIT, "'i= ' I3 ' j=' I2 A4 4(1X F14.7)", e, i, labels[p], items(row, n));
      }
  }

  // Bulk volumes and the pore volumes at the current and the input porosity.
  for (int v = 1; v <= U.NOV; ++v) G.VB(v) = 0.0, B.PV(v) = 0.0, U.PVREF(v) = 0.0;
  for (int e = 1; e <= U.NOE; ++e)
    for (int k = 1; k <= U.NVEN(e); ++k) G.VB(U.NVE(k, e)) += U.SCVVOL(k, e);
  PORVOL_MESH();
  for (int e = 1; e <= U.NOE; ++e)
    for (int k = 1; k <= U.NVEN(e); ++k) U.PVREF(U.NVE(k, e)) += G.POR(e) * U.SCVVOL(k, e);

  // The per-element edge tables.
  U.NEDGE.fill(0);
  U.IEDPOS.fill(0);
  U.INDEDG.fill(0);
  U.IEDGND.fill(0);
  for (int e = 1; e <= U.NOE; ++e) {
    const Ug30Type* t = ug30_type(e);
    U.NEDGE(e) = UG_EDGE_COUNT(e);
    if (!t) continue;
    for (int m = 1; m <= U.NEDGE(e); ++m) {
      const int a = t->edge[m][0];
      U.IEDPOS(a, m, e) = UG_EDGE_POS_AT_NODE(e, a, m);
      U.IEDGND(1, m, e) = a;
      U.IEDGND(2, m, e) = t->edge[m][1];
    }
    for (int k = 1; k <= t->nodes; ++k)
      for (int p = 1; p <= 3; ++p) U.INDEDG(p, k, e) = t->node_edge[k][p - 1];
  }
}

}  // namespace mrx
