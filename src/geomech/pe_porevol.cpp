// The geomechanical pore volume of every cell and its hand-over to the flow model.
#include <string_view>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_elements.hpp"

namespace mrx {

namespace {

/// The diagnostic unit of the pore-volume routines; written without being opened ("fort.507").
constexpr int PORE_UNIT = 507;
constexpr int GEOMECH_STOP = 13;
constexpr std::string_view NO_BULK_VOLUME = "in PE_FLOW_PV, VB() <= 0.D0!";
/// Smallest pore volume, as a fraction of the deck porosity times the bulk volume.
constexpr double PORE_FLOOR = 0.001;

/// Biot-weighted volume change of cell (i, j, k) under the nodal field U, cubic inches: the sum over
/// the corners (outer) and directions (inner) of PECOUPLE times U.
double volume_sum(const Array<double, 2>& U, int i, int j, int k) {
  const auto& M = GEOMECH;
  const int ny1 = GRID.NY + 1, S = ny1 * (GRID.NZ + 1);
  const int node1 = lattice_node(i, j, k, ny1, S);
  double s = 0.0;
  for (int q = 0; q < 8; ++q) {
    const int node = node1 + (q & 1) * S + (q >> 2) * ny1 + ((q >> 1) & 1);
    for (int d = 1; d <= 3; ++d) s += M.PECOUPLE(d, q + 1, i, j, k) * U(node, d);
  }
  return s;
}

}  // namespace

void PE_INIT_VOLSTRAIN() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const double to_ft3 = M.FTPERIN * M.FTPERIN * M.FTPERIN / M.VSCALE;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) M.PEVOL0(i, j, k) = -to_ft3 * volume_sum(M.DISP0, i, j, k);
}

void PEPORE_VOL() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const auto& P = BLOCKSTATE.PRES;
  const double to_ft3 = M.FTPERIN * M.FTPERIN * M.FTPERIN / M.VSCALE;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        if (G.POR(n) <= 0.0) continue;
        const double vol1 = to_ft3 * volume_sum(M.DISP, i, j, k);
        const double vol2 = (P(n) - M.PREF(n)) * M.EBIOTM(n);
        const double vol3 = M.PEVOL0(i, j, k);
        const double v0 = M.PORREF(n) * G.VB(n);
        const double pv = ((v0 + vol1) + vol2) + vol3;
        const double floor = G.POR(n) * PORE_FLOOR * G.VB(n);
        if (pv > floor) {
          M.PVGEO(n) = pv;
        } else {
          M.PVGEO(n) = floor;
          write_list(PORE_UNIT, "in PEPORE_VOL,element,I,J,K=", i, j, k, "SMALL PORE VOL!!!");
          write_list(PORE_UNIT, "VOL1 =", vol1);
          write_list(PORE_UNIT, "VOL2 =", vol2);
          write_list(PORE_UNIT, "VOL3 =", vol3);
          write_list(PORE_UNIT, "EPOR0*VB =", v0);
        }
      }
}

void PE_FLOW_PV() {
  const auto& M = GEOMECH;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const double pv = M.PVGEO(n);
        if (!(pv > 0.0)) continue;
        B.PV(n) = pv;
        if (!(G.VB(n) > 0.0)) {
          write_list(PORE_UNIT, NO_BULK_VOLUME);
          stop_run(NO_BULK_VOLUME, GEOMECH_STOP);
        }
        B.PORP(n) = pv / G.VB(n);
      }
}

void PE_FLUID_MASS() {
  const auto& M = GEOMECH;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        if (!(M.PVGEO(n) > 0.0)) continue;
        const double f = B.PV(n) / M.PVGEO(n);
        for (int l = 1; l <= NP; ++l) {
          B.DENM(n, l) *= f;
          B.DENMAS(n, l) *= f;
        }
      }
}

}  // namespace mrx
