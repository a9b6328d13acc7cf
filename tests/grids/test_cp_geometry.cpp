// CP_GEOMETRY with CP_NEIGHBOURS and CP_FACE_TERMS: cell volumes and lengths, face frames, the
// neighbour search across pinched-out cells and the degenerate-face cut, on lattices built here.
#include <cmath>

#include "support/cp_mesh.hpp"

namespace mrx {
namespace {

using test::NodeFn;

/// Volume of the trilinear hexahedron of cell (i, j, k) of a node function, by the 2 x 2 x 2 Gauss
/// rule on [0, 1]^3 (exact for the lattices below, whose Jacobian is at most bilinear).
double gauss_volume(const NodeFn& P, int i, int j, int k) {
  const double g[2] = {(1.0 - 1.0 / std::sqrt(3.0)) / 2.0, (1.0 + 1.0 / std::sqrt(3.0)) / 2.0};
  double vol = 0.0;
  for (double x : g)
    for (double y : g)
      for (double z : g) {
        CpVec d[3];
        for (int c = 0; c < 8; ++c) {
          const int s = c % 2, t = c / 2 % 2, u = c / 4;
          const CpVec p = P(i + s, j + t, k + u);
          const double wx = s ? x : 1 - x, wy = t ? y : 1 - y, wz = u ? z : 1 - z;
          d[0] = d[0] + ((s ? 1.0 : -1.0) * wy * wz) * p;
          d[1] = d[1] + ((t ? 1.0 : -1.0) * wx * wz) * p;
          d[2] = d[2] + ((u ? 1.0 : -1.0) * wx * wy) * p;
        }
        vol += dot(d[0], cross(d[1], d[2])) / 8.0;
      }
  return vol;
}

struct CpGeometry : test::DeckTest {
  int cell(int i, int j, int k) const { return cp_cell_number(i, j, k); }
};

// 10 x 7 x 3 ft boxes: V = 210, the lengths, CPVOL = 1/210; every face has 1/|det| = 1/210 and the
// gradients of the local coordinates are (1/10, 0, 0), (0, 1/7, 0), (0, 0, 1/3); the inner cell has
// its six neighbours one step away, the last planes none beyond. Mirrored x gives the same measures.
TEST_F(CpGeometry, BoxLattice) {
  for (double mirror : {1.0, -1.0}) {
    restart();
    auto box = [&](int I, int J, int K) {
      return CpVec{mirror * 10.0 * (I - 1), 7.0 * (J - 1), 3.0 * (K - 1)};
    };
    test::start_cp(test::mesh_layout1(3, 3, 3, box), 3, 3, 3);
    const auto& C = CPGRID;
    for (int n = 1; n <= 27; ++n) {
      EXPECT_NEAR(C.CPVOL(n), 1.0 / 210.0, 1e-16);
      EXPECT_NEAR(C.CPLX(n), 10.0, 1e-13);
      EXPECT_NEAR(C.CPLY(n), 7.0, 1e-13);
      EXPECT_NEAR(C.CPLZ(n), 3.0, 1e-13);
    }
    const int mid = cell(2, 2, 2);
    const int expect_nbr[6] = {cell(2, 1, 2), cell(2, 3, 2), cell(2, 2, 1),
                               cell(2, 2, 3), cell(1, 2, 2), cell(3, 2, 2)};
    for (int c = 1; c <= 6; ++c) {
      EXPECT_EQ(GRID.INBR(mid, c), expect_nbr[c - 1]) << c;
      EXPECT_EQ(C.INBRCP(mid, c), expect_nbr[c - 1]) << c;
      EXPECT_EQ(C.NSTEPCP(mid, c), 1) << c;
    }
    EXPECT_EQ(GRID.INBR(cell(3, 1, 1), 6), 0);
    EXPECT_EQ(GRID.INBR(cell(1, 3, 1), 2), 0);
    EXPECT_EQ(GRID.INBR(cell(1, 1, 3), 4), 0);
    EXPECT_EQ(GRID.INBR(cell(1, 1, 1), 5), 0);
    EXPECT_NEAR(C.CPJX(mid), 1.0 / 210.0, 1e-16);
    EXPECT_NEAR(C.CPJY(mid), 1.0 / 210.0, 1e-16);
    EXPECT_NEAR(C.CPJZ(mid), 1.0 / 210.0, 1e-16);
    // The mirrored lattice runs I along -x: the gradient of local i, (-0.1, 0, 0), turns with it, and
    // the sign of det (negative) multiplies all three.
    const double gx[9] = {0.1, 0, 0, 0, mirror / 7.0, 0, 0, 0, mirror / 3.0};
    const Array<double, 1>* X[9] = {&C.CPGX1, &C.CPGX2, &C.CPGX3, &C.CPGX4, &C.CPGX5,
                                    &C.CPGX6, &C.CPGX7, &C.CPGX8, &C.CPGX9};
    const Array<double, 1>* Z[9] = {&C.CPGZ1, &C.CPGZ2, &C.CPGZ3, &C.CPGZ4, &C.CPGZ5,
                                    &C.CPGZ6, &C.CPGZ7, &C.CPGZ8, &C.CPGZ9};
    for (int e = 0; e < 9; ++e) {
      EXPECT_NEAR((*X[e])(mid), gx[e], 1e-15) << e;
      EXPECT_NEAR((*Z[e])(mid), gx[e], 1e-15) << e;
    }
  }
}

// Volumes: rectangular vertical pillars with warped, steeply stepped layers give dx dy (mean bottom
// depth - mean top depth) per cell; a sheared lattice (every cell the parallelepiped of one matrix A)
// gives |det A| per cell; both are the Gauss volumes of the hexahedra. On the sheared lattice the
// stored gradients are the reciprocal basis of each face frame: CPG_m . a_n = delta_mn.
TEST_F(CpGeometry, VolumesAndReciprocalBasis) {
  auto stepped = [](int I, int J, int K) {
    const double z = 1000.0 + 4.0 * (K - 1) + 0.3 * K * I + (I >= 3 ? 20.0 : 0.0) + 0.7 * J * J;
    return CpVec{10.0 * (I - 1), 7.0 * (J - 1), z};
  };
  test::start_cp(test::mesh_layout1(3, 2, 3, stepped), 3, 3, 3);
  double sum = 0.0;
  cp_for_cells([&](int i, int j, int k, int n) {
    double bottom = 0.0, top = 0.0;
    for (int c = 0; c < 4; ++c) {
      bottom += stepped(i + c % 2, j + c / 2, k + 1).z / 4.0;
      top += stepped(i + c % 2, j + c / 2, k).z / 4.0;
    }
    EXPECT_NEAR(1.0 / CPGRID.CPVOL(n), 70.0 * (bottom - top), 1e-9) << n;
    EXPECT_NEAR(1.0 / CPGRID.CPVOL(n), gauss_volume(stepped, i, j, k), 1e-9) << n;
    sum += 1.0 / CPGRID.CPVOL(n);
  });

  restart();
  // Columns of A: the lattice steps along I, J, K; det A = 10*(7*3 - (-0.8)(1.1)) - ... computed below.
  const CpVec A[3] = {{10.0, 0.5, 1.5}, {2.0, 7.0, -0.8}, {0.7, 1.1, 3.0}};
  auto sheared = [&](int I, int J, int K) {
    return (double(I - 1) * A[0] + double(J - 1) * A[1]) +
           (double(K - 1) * A[2] + CpVec{100.0, 50.0, 2000.0});
  };
  const double detA = dot(A[0], cross(A[1], A[2]));
  test::start_cp(test::mesh_layout1(3, 3, 3, sheared), 3, 3, 3);
  double total = 0.0;
  cp_for_cells([&](int i, int j, int k, int n) {
    EXPECT_NEAR(1.0 / CPGRID.CPVOL(n), gauss_volume(sheared, i, j, k), 1e-10);
    total += 1.0 / CPGRID.CPVOL(n);
  });
  EXPECT_NEAR(total, 27.0 * std::abs(detA), 1e-9);
  for (CpAxis axis : CP_AXES) {
    const CpDirection D = cp_direction(axis);
    const int n = cp_cell_number(1, 1, 1);
    EXPECT_NEAR((*D.rdet)(n), 1.0 / std::abs(detA), 1e-15);
    for (int m = 0; m < 3; ++m) {
      const CpVec g{(*D.grad[3 * m])(n), (*D.grad[3 * m + 1])(n), (*D.grad[3 * m + 2])(n)};
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(dot(g, A[c]), m == c ? 1.0 : 0.0, 1e-13) << axis << m << c;
    }
  }
}

// A middle layer of zero thickness, or thin enough to fall below 1e-5 of the mean volume (7e-5 ft3,
// above the absolute 1e-5): the cells above and below join across it with two steps, the thin cell
// has no neighbours, and the frame's d spans half from the top of the upper cell to the bottom of
// the lower one: 1/|det| = 1/(10 * 7 * (3 + 5)/2), gradient of local k (0, 0, 2/(3 + 5)).
TEST_F(CpGeometry, PinchOutJoinsAcrossTheThinLayer) {
  for (double thin : {0.0, 1e-6}) {
    restart();
    const double top[4] = {0.0, 3.0, 3.0 + thin, 8.0 + thin};
    auto column = [&](int I, int J, int K) { return CpVec{10.0 * (I - 1), 7.0 * (J - 1), top[K - 1]}; };
    test::start_cp(test::mesh_layout1(1, 1, 3, column), 2, 2, 3);
    const auto& C = CPGRID;
    EXPECT_EQ(C.CPVOL(2), 0.0) << thin;
    EXPECT_EQ(GRID.INBR(1, 4), 3);
    EXPECT_EQ(GRID.INBR(3, 3), 1);
    EXPECT_EQ(C.NSTEPCP(1, 4), 2);
    EXPECT_EQ(C.NSTEPCP(3, 3), 2);
    for (int c = 1; c <= 6; ++c) {
      EXPECT_EQ(GRID.INBR(2, c), 0) << c;
      EXPECT_EQ(GRID.INBR(1, c), c == 4 ? 3 : 0) << c;
    }
    EXPECT_NEAR(C.CPJZ(1), 1.0 / (70.0 * (8.0 + thin) / 2.0), 1e-15);
    EXPECT_NEAR(C.CPGZ9(1), 2.0 / (8.0 + thin), 1e-14);
    EXPECT_EQ(C.CPJZ(2), 0.0);
  }
}

// Tiny cells (0.1 ft): a thin middle cell of 0 < V <= 1e-5 survives the relative threshold. The
// searches pass over it and it starts no connection of its own, so the lower cell's minus column
// names the upper cell. A degenerate face (the node plane I = 2 collapsed to one point) cuts the
// search: cell 1 gets no +x neighbour, cells 2 and 3 are joined.
TEST_F(CpGeometry, ThinCellAndDegenerateFace) {
  const double top[4] = {0.0, 0.1, 0.1 + 5e-4, 0.2 + 5e-4};
  auto column = [&](int I, int J, int K) { return CpVec{0.1 * (I - 1), 0.1 * (J - 1), top[K - 1]}; };
  test::start_cp(test::mesh_layout1(1, 1, 3, column), 3, 3, 3);
  EXPECT_NEAR(1.0 / CPGRID.CPVOL(2), 5e-6, 1e-18);
  EXPECT_EQ(GRID.INBR(1, 4), 3);
  EXPECT_EQ(GRID.INBR(2, 4), 0);
  EXPECT_EQ(GRID.INBR(2, 3), 0);
  EXPECT_EQ(GRID.INBR(3, 3), 1);
  EXPECT_EQ(CPGRID.NSTEPCP(3, 3), 2);

  restart();
  auto pinched = [](int I, int J, int K) {
    return I == 2 ? CpVec{10.0, 3.5, 1.5} : CpVec{10.0 * (I - 1), 7.0 * (J - 1), 3.0 * (K - 1)};
  };
  test::start_cp(test::mesh_layout1(3, 1, 1, pinched), 3, 3, 3);
  EXPECT_GT(CPGRID.CPVOL(1), 0.0);
  EXPECT_GT(CPGRID.CPVOL(2), 0.0);
  EXPECT_EQ(GRID.INBR(1, 6), 0);
  EXPECT_EQ(GRID.INBR(2, 5), 0);
  EXPECT_EQ(GRID.INBR(2, 6), 3);
  EXPECT_EQ(CPGRID.CPJX(1), 0.0);
  EXPECT_EQ(CPGRID.CPGX1(1), 0.0);
}

}  // namespace
}  // namespace mrx
