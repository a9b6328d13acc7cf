#pragma once
// A grid-type-20 mesh through the start-up routines (control volumes, geometry) with three phases of
// two components and a fluid state set per vertex, for the element velocities and dispersion.
#include <gtest/gtest.h>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "support/mesh_file.hpp"
#include "transport/transport.hpp"

namespace mrx::test {

struct Ug20Test : ::testing::Test {
  TempDir dir;
  ChangeDir cd{dir.path};
  Mesh mesh;
  void TearDown() override { fresh_process(); }

  /// The mesh with every element given the tensor [[kxx, kxy], [kyx, kyy]] and porosity 0.2; NP phases
  /// of NC components present everywhere, every phase upstream at the first vertex of each interface.
  void start(const Mesh& m, double kxx, double kyy, double kxy = 0, double kyx = 0, int NP = 3, int NC = 2) {
    mesh = m;
    set_up_mesh_grid(mesh, {.NPM = 3, .NCM = 2}, kxx, kyy, kxy, kyx);
    COMPONENTS.NP = NP, COMPONENTS.NC = NC, COMPONENTS.NC1 = NC + 1;
    auto& B = BLOCKSTATE;
    for (int v = 1; v <= mesh.nov(); ++v)
      for (int j = 1; j <= 3; ++j) B.IPHASE(v, j) = 1;
    for (int e = 1; e <= mesh.noe(); ++e) BLOCKSTATE.PORP(e) = 0.2;
    upstream_first();
  }
  /// Dispersion option MDISP with the element table of the dispersive rates.
  void dispersion(int MDISP) {
    DISPERSION.MDISP = MDISP;
    alloc_disp_flux_g20();
  }
  /// IUPEL: the first vertex of every interface upstream for every phase.
  void upstream_first() {
    auto& U = UGRID;
    U.IUPEL.fill(0.0);
    for (int e = 1; e <= U.NOE; ++e)
      for (int ip = 1; ip <= U.NVEN(e); ++ip)
        for (int j = 1; j <= 3; ++j) U.IUPEL(ip, ip, j, e) = 1.0;
  }
  /// A field a + bx x + by y at every vertex.
  template <class F>
  void at_vertices(F set) {
    for (int v = 1; v <= mesh.nov(); ++v) set(v, mesh.x[v - 1], mesh.y[v - 1]);
  }
};

/// One element: a triangle (0,0), (2,0), (0,1) or the quadrilateral (2,1), (0,1), (0,0), (2,0).
inline Mesh single(int n) {
  Mesh m;
  if (n == 3) {
    m.x = {0, 2, 0}, m.y = {0, 0, 1}, m.elems = {{1, 2, 3}};
  } else {
    m.x = {2, 0, 0, 2}, m.y = {1, 1, 0, 0}, m.elems = {{1, 2, 3, 4}};
  }
  return m;
}

}  // namespace mrx::test
