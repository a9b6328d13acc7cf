#pragma once
// A strip of NX squares of 100 ft in a row on grid type 20, 50 ft wide and 20 ft thick, 100 md, in
// uniform flow along x: with the pressure falling by G psi/ft, a phase of molar mobility
// kr DENM / VISC crosses every section between two vertex columns at
// Q = 0.006328 k (W DZ) G kr DENM / VISC lb-mole/day, half through the sub-control volumes of each of
// the column's two vertices; nothing crosses along a column.
#include <gtest/gtest.h>

#include "data/groups.hpp"
#include "support/mesh_file.hpp"

namespace mrx::test {

struct Ug20Strip : ::testing::Test {
  static constexpr int NX = 4;
  static constexpr double G = 0.5, K = 100.0, W = 50.0, DZ = 20.0, KR = 0.6, DEN = 3.4, VISC = 0.8;
  TempDir dir;
  ChangeDir cd{dir.path};
  Mesh m;
  void TearDown() override { fresh_process(); }

  /// The mesh through the start-up routines; two components, no wells.
  void start() {
    m = quad_mesh(NX, 1, 100.0 * NX, W);
    m.dz = DZ;
    set_up_mesh_grid(m, {.NPM = 3, .NCM = 2}, K, K);
    COMPONENTS.NP = 3, COMPONENTS.NC = 2, COMPONENTS.NC1 = 3;
    WELLS.NW = 0;
  }
  /// The vertex column 0..NX of vertex v.
  static int column_of(int v) { return (v - 1) % (NX + 1); }
  /// The rate across a section, for a phase of the strip's mobility.
  static double Q() { return double(float(0.006328)) * K * W * DZ * G * KR * DEN / VISC; }
  /// Every vertex at 3000 psia less G x when `flowing`, at 3000 psia when at rest; no capillary
  /// pressure.
  void pressures(bool flowing) {
    for (int v = 1; v <= m.nov(); ++v) {
      BLOCKSTATE.PRES(v) = 3000.0 - (flowing ? G * m.x[v - 1] : 0.0);
      for (int p = 1; p <= 3; ++p) BLOCKSTATE.PCAP(v, p) = 0.0;
    }
  }
  /// Phase p alone present, with the strip's mobility at every vertex.
  void only_phase(int p) {
    auto& B = BLOCKSTATE;
    for (int v = 1; v <= m.nov(); ++v) {
      for (int j = 1; j <= 3; ++j) B.IPHASE(v, j) = j == p;
      B.RELPRM(v, p) = KR, B.DENM(v, p) = DEN, B.VISCPH(v, p) = VISC;
    }
  }
  /// The rate into each vertex of column c of a quantity carried at fraction x(column) from the
  /// column upstream, in units of Q / 2.
  template <class X>
  static double upwind_rate(int c, X x) {
    return (c > 0 ? x(c - 1) : 0.0) - (c < NX ? x(c) : 0.0);
  }
};

}  // namespace mrx::test
