#pragma once
// Corner-point lattices for the tests: MESH.TXT in either layout from a node function, the dimension
// section of a grid-type-50 deck, and the start-up up to the mesh reader.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "grids/cp_directions.hpp"
#include "grids/grids.hpp"
#include "pressure/pressure.hpp"
#include "support/deck_start.hpp"

namespace mrx::test {

/// Position of node (I, J, K) of a test lattice.
using NodeFn = std::function<CpVec(int I, int J, int K)>;

inline std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

/// MESH.TXT in layout 1: every node's x, then y, then depth, five values a line.
inline std::string mesh_layout1(int nx, int ny, int nz, const NodeFn& node) {
  std::ostringstream o;
  o << "CORNER-POINT MESH\n1\nNX NY NZ\n" << nx << ' ' << ny << ' ' << nz << '\n';
  for (int c = 0; c < 3; ++c) {
    o << (c == 0 ? "X" : c == 1 ? "Y" : "Z") << " OF THE NODES\n";
    int n = 0;
    for (int K = 1; K <= nz + 1; ++K)
      for (int J = 1; J <= ny + 1; ++J)
        for (int I = 1; I <= nx + 1; ++I) {
          const CpVec p = node(I, J, K);
          o << num(c == 0 ? p.x : c == 1 ? p.y : p.z) << (++n % 5 == 0 ? '\n' : ' ');
        }
    if (n % 5 != 0) o << '\n';
  }
  return o.str();
}

/// MESH.TXT in layout 0: pillar (I, J) at x, y of node (I, J, 1), four unused values each; corner
/// (a, b, c) of the list at depth(cell i, j, k, side s, t, u), by default the depth of its node.
inline std::string mesh_layout0(int nx, int ny, int nz, const NodeFn& node,
                                std::function<double(int, int, int, int, int, int)> depth = {}) {
  std::ostringstream o;
  o << "CORNER-POINT MESH\n0\nNX NY NZ\n" << nx << ' ' << ny << ' ' << nz << "\nPILLARS\n";
  for (int J = 1; J <= ny + 1; ++J)
    for (int I = 1; I <= nx + 1; ++I) {
      const CpVec p = node(I, J, 1);
      o << num(p.x) << ' ' << num(p.y) << " -7 999 1e30 3\n";
    }
  o << "CORNER DEPTHS\nA FASTEST\n";
  for (int c = 0; c < 2 * nz; ++c)
    for (int b = 0; b < 2 * ny; ++b) {
      for (int a = 0; a < 2 * nx; ++a) {
        const int i = a / 2 + 1, s = a % 2, j = b / 2 + 1, t = b % 2, k = c / 2 + 1, u = c % 2;
        o << num(depth ? depth(i, j, k, s, t, u) : node(i + s, j + t, k + u).z) << ' ';
      }
      o << '\n';
    }
  return o.str();
}

/// The dimension section of a grid-type-50 deck with limits nxm x nym x nzm (three phases, two
/// components, two wells): all that the start-up reads before the mesh.
inline std::string cp_dimension_section(int nxm, int nym, int nzm) {
  std::string d;
  for (int i = 0; i < 27; ++i) d += "TITLE\n";
  for (int i = 0; i < 7; ++i) d += "CC\n";
  d += std::to_string(nxm) + " " + std::to_string(nym) + " " + std::to_string(nzm) + " 3 2 1 2 0 1 0\n";
  d += "CC\nTEXT\n50 7\nCC\nTEXT\n7 10 10 10 10 10 10\nCC\nTEXT\n0 0 0 0\n";
  return d;
}

/// In the working directory: the dimension section and MESH.TXT, the limits, the allocation and the
/// mesh reader; with `geometry` CP_GEOMETRY too.
inline void start_cp(const std::string& mesh, int nxm, int nym, int nzm, bool geometry = true) {
  write_file("INPUT.DAT", cp_dimension_section(nxm, nym, nzm));
  write_file("MESH.TXT", mesh);
  READDIM();
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  ALLOC_NODE_GRID();
  READ_CP_MESH();
  if (geometry) CP_GEOMETRY();
}

/// A box lattice of spacing dx, dy, dz starting at (x0, y0, depth z0).
inline NodeFn box_lattice(double dx, double dy, double dz, double x0 = 0, double y0 = 0, double z0 = 0) {
  return [=](int I, int J, int K) { return CpVec{x0 + (I - 1) * dx, y0 + (J - 1) * dy, z0 + (K - 1) * dz}; };
}

}  // namespace mrx::test

namespace mrx::test {

/// Columns of the sheared lattice: each cell is the parallelepiped of A[0], A[1], A[2], a right-handed
/// frame tilted off every axis.
inline const CpVec SHEAR[3] = {{10.0, 0.5, 1.5}, {2.0, 7.0, -0.8}, {0.7, 1.1, 3.0}};
/// One full symmetric permeability tensor [md].
inline const double TENSOR[3][3] = {{120, 15, -8}, {15, 80, 6}, {-8, 6, 30}};

inline NodeFn sheared_lattice() {
  return [](int I, int J, int K) {
    return (double(I - 1) * SHEAR[0] + double(J - 1) * SHEAR[1]) +
           (double(K - 1) * SHEAR[2] + CpVec{100, 50, 4000});
  };
}

/// x . K y with the test tensor.
inline double tensor_dot(CpVec a, CpVec b) {
  const double av[3] = {a.x, a.y, a.z}, bv[3] = {b.x, b.y, b.z};
  double s = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) s += av[r] * TENSOR[r][c] * bv[c];
  return s;
}

/// An n x n x n sheared lattice with the test tensor in every cell and its transmissibilities, NB
/// cells, bulk volumes, two phases (water and one hydrocarbon phase of two components), unit
/// mobilities and densities everywhere, no capillary pressure, DT = 1, no wells.
inline void sheared_flow_state(int n = 3) {
  start_cp(mesh_layout1(n, n, n, sheared_lattice()), n, n, n);
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  G.NB = CPGRID.NCELLCP;
  COMPONENTS.NP = 2;
  COMPONENTS.NC = 2;
  COMPONENTS.NC1 = 3;
  RUNCONTROL.DT = 1.0;
  WELLS.NW = 0;
  for (n = 1; n <= G.NB; ++n) {
    G.PERMX(n) = TENSOR[0][0], G.PERMY(n) = TENSOR[1][1], G.PERMZ(n) = TENSOR[2][2];
    G.PERMXY(n) = TENSOR[0][1], G.PERMXZ(n) = TENSOR[0][2], G.PERMYZ(n) = TENSOR[1][2];
    G.VB(n) = 1.0 / CPGRID.CPVOL(n);
    G.POR(n) = 0.2;
    for (int p = 1; p <= 2; ++p) {
      B.DENM(n, p) = 1.0;
      B.DENMAS(n, p) = 0.0;
      B.PCAP(n, p) = 0.0;
      for (Array<double, 2>* a : {&B.FACEVX, &B.FACEVY, &B.FACEVZ}) (*a)(n, p) = 1.0;
      for (Array<double, 3>* a : {&B.XUPX, &B.XUPY, &B.XUPZ}) (*a)(n, p, 1) = 0.4, (*a)(n, p, 2) = 0.6;
    }
    for (int k = 1; k <= 3; ++k) B.VBAR(n, k) = 1.0;
  }
  TRANS_CP();
}

}  // namespace mrx::test
