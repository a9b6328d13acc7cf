// TRANS_CP on corner-point lattices built by the corner-point set-up: the Cartesian transmissibility
// of rectangular cells, the flux of a linear potential through sheared faces with a full tensor, and
// the face tensor's rules for small and opposite-signed components.
#include <cmath>

#include "core/sp.hpp"
#include "pressure/pressure.hpp"
#include "support/cp_mesh.hpp"

namespace mrx {
namespace {

const double C = sp(0.012656);

struct CpTrans : test::DeckTest {
  void set_perm(int n, double kx, double ky, double kz, double kxy = 0, double kxz = 0, double kyz = 0) {
    GRID.PERMX(n) = kx, GRID.PERMY(n) = ky, GRID.PERMZ(n) = kz;
    GRID.PERMXY(n) = kxy, GRID.PERMXZ(n) = kxz, GRID.PERMYZ(n) = kyz;
  }
};

// Rectangular cells of column-, row- and layer-wise sizes with diagonal, cell-varying permeability:
// T = 0.012656 A k(L) k(N) / (l(L) k(N) + l(N) k(L)), A the face area, and no cross terms. The last
// plane of each direction has none.
TEST_F(CpTrans, RectangularCellsGiveTheCartesianTransmissibility) {
  const double xs[4] = {0, 10, 25, 31}, ys[3] = {0, 7, 11}, zs[3] = {0, 3, 8};
  auto lattice = [&](int I, int J, int K) { return CpVec{xs[I - 1], ys[J - 1], 1000.0 + zs[K - 1]}; };
  test::start_cp(test::mesh_layout1(3, 2, 2, lattice), 3, 3, 3);
  auto kx = [](int i, int j, int k) { return 50.0 + 10 * i + 3 * j + k; };
  auto ky = [](int i, int j, int k) { return 20.0 + i + 7 * j + 2 * k; };
  auto kz = [](int i, int j, int k) { return 5.0 + 2 * i + j + 4 * k; };
  cp_for_cells([&](int i, int j, int k, int n) { set_perm(n, kx(i, j, k), ky(i, j, k), kz(i, j, k)); });
  TRANS_CP();
  auto harmonic = [](double A, double kL, double kN, double lL, double lN) {
    return C * A * kL * kN / (lL * kN + lN * kL);
  };
  cp_for_cells([&](int i, int j, int k, int n) {
    const double dx = xs[i] - xs[i - 1], dy = ys[j] - ys[j - 1], dz = zs[k] - zs[k - 1];
    if (i < 3) {
      const double dxn = xs[i + 1] - xs[i];
      EXPECT_NEAR(GRID.TX(n), harmonic(dy * dz, kx(i, j, k), kx(i + 1, j, k), dx, dxn), 1e-12 * GRID.TX(n));
    } else {
      EXPECT_EQ(GRID.TX(n), 0.0);
    }
    if (j < 2) {
      const double dyn = ys[j + 1] - ys[j];
      EXPECT_NEAR(GRID.TY(n), harmonic(dx * dz, ky(i, j, k), ky(i, j + 1, k), dy, dyn), 1e-12 * GRID.TY(n));
    } else {
      EXPECT_EQ(GRID.TY(n), 0.0);
    }
    if (k < 2) {
      const double dzn = zs[k + 1] - zs[k];
      EXPECT_NEAR(GRID.TZ(n), harmonic(dx * dy, kz(i, j, k), kz(i, j, k + 1), dz, dzn), 1e-12 * GRID.TZ(n));
    } else {
      EXPECT_EQ(GRID.TZ(n), 0.0);
    }
    for (const Array<double, 1>* t :
         {&CPGRID.CPXT1, &CPGRID.CPXT2, &CPGRID.CPXT3, &CPGRID.CPXT4, &CPGRID.CPXT5, &CPGRID.CPXT6})
      EXPECT_EQ((*t)(n), 0.0);
  });
}

// A sheared lattice (each cell the parallelepiped of the columns of A) with one full tensor K: for a
// linear potential Phi(x) = g . x the two-point term plus both cross terms of a face give half the
// Darcy flux through its area vector, T (g . D) + T2 (g . e1) + T3 (g . e2) = (c/2) n . K g, with D the
// centre-to-centre vector, e1, e2 the face's mid-edge vectors and n its area vector toward the plus
// cell (e_j x e_k, e_k x e_i, e_i x e_j). For g along n the cross
// terms vanish and T = (c/2) n.K n / (n . D).
TEST_F(CpTrans, ShearedFacesCarryTheTensorFlux) {
  const CpVec A[3] = {{10.0, 0.5, 1.5}, {2.0, 7.0, -0.8}, {0.7, 1.1, 3.0}};
  auto sheared = [&](int I, int J, int K) {
    return (double(I - 1) * A[0] + double(J - 1) * A[1]) + double(K - 1) * A[2];
  };
  test::start_cp(test::mesh_layout1(2, 2, 2, sheared), 3, 3, 3);
  const double K[3][3] = {{120, 15, -8}, {15, 80, 6}, {-8, 6, 30}};
  cp_for_cells(
      [&](int, int, int, int n) { set_perm(n, K[0][0], K[1][1], K[2][2], K[0][1], K[0][2], K[1][2]); });
  TRANS_CP();
  auto Kdot = [&](CpVec a, CpVec b) {
    const double av[3] = {a.x, a.y, a.z}, bv[3] = {b.x, b.y, b.z};
    double s = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) s += av[r] * K[r][c] * bv[c];
    return s;
  };
  const int n = 1;
  struct Face {
    const Array<double, 1>*T, *T2, *T3;
    int across;
  };
  const Face faces[3] = {{&GRID.TX, &CPGRID.CPXT1, &CPGRID.CPXT2, 0},
                         {&GRID.TY, &CPGRID.CPXT3, &CPGRID.CPXT4, 1},
                         {&GRID.TZ, &CPGRID.CPXT5, &CPGRID.CPXT6, 2}};
  for (const Face& f : faces) {
    const CpVec D = A[f.across];
    const CpVec e1 = A[f.across == 0 ? 1 : 0], e2 = A[f.across == 2 ? 1 : 2];
    // The area vector toward the plus cell: the cyclic product of the two other frame vectors.
    const CpVec nrm = cross(A[(f.across + 1) % 3], A[(f.across + 2) % 3]);
    ASSERT_GT(dot(nrm, D), 0.0);
    for (const CpVec g : {CpVec{1, 0, 0}, CpVec{0, 1, 0}, CpVec{0, 0, 1}, CpVec{0.3, -2, 0.7}, nrm}) {
      const double flux = (*f.T)(n)*dot(g, D) + (*f.T2)(n)*dot(g, e1) + (*f.T3)(n)*dot(g, e2);
      EXPECT_NEAR(flux, 0.5 * C * Kdot(nrm, g), 1e-12 * std::abs(0.5 * C * Kdot(nrm, nrm))) << f.across;
    }
    EXPECT_NEAR((*f.T)(n), 0.5 * C * Kdot(nrm, nrm) / dot(nrm, D), 1e-12) << f.across;
  }
}

// Face values of one off-diagonal component between two box cells along x: both negative gives a
// negative face value (half the harmonic mean, -1.2 for -2 and -3 with equal lengths), opposite signs
// or a product of exactly 1e-10 give 0. On this axis-aligned face it enters only the cross term of y:
// TXY = c p1 q2 kxy_f / |det|^-1 = c kxy_f dz, and TX stays the diagonal term.
TEST_F(CpTrans, OffDiagonalFaceValues) {
  struct Case {
    double a, b, face;
  };
  for (const Case c : {Case{-2, -3, -1.2}, Case{2, -3, 0}, Case{1e-10, 1, 0}, Case{2, 3, 1.2}}) {
    restart();
    test::start_cp(test::mesh_layout1(2, 1, 1, test::box_lattice(10, 7, 3)), 2, 2, 2);
    set_perm(1, 100, 100, 10, c.a);
    set_perm(2, 100, 100, 10, c.b);
    TRANS_CP();
    EXPECT_NEAR(CPGRID.CPXT1(1), C * c.face * 3.0, 1e-14) << c.a << ' ' << c.b;
    EXPECT_NEAR(GRID.TX(1), C * 21.0 * 100 * 100 / (10 * 100 + 10 * 100), 1e-13);
    EXPECT_EQ(CPGRID.CPXT2(1), 0.0);
    EXPECT_EQ(GRID.TY(1), 0.0);
    EXPECT_EQ(GRID.TZ(1), 0.0);
  }
}

}  // namespace
}  // namespace mrx
