// The reference elements of grid type 30, their isoparametric kernels, the interface area vectors of
// the median-dual split and the lookups that dispatch on an element's vertex count.
#include "grids/ug30_elements.hpp"

#include <cmath>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"

namespace mrx {

namespace {

// Thirty-sixths arise from the area centroid of a tetrahedron's interface. For edge 1 that
// quadrilateral has the corners (1/2,0,0), (1/3,0,1/3), (1/4,1/4,1/4) and (1/3,1/3,0). Its
// diagonal through the two face centroids cuts it into triangles of area ratio 2:1, so xi = (2 *
// 7/18 + 11/36) / 3 = 13/36 and eta = zeta = 5/36.
constexpr double T1 = 1.0 / 36.0;
constexpr double H = 0.5;

// Unit tetrahedron with vertex 1 at the origin; the four weights of 1/24 add up to its volume 1/6.
// The area vectors of edges 1 to 3 point from the first end node to the second, but those of edges
// 4 to 6 point from node 4 towards nodes 1 to 3. That is why node 4's signs are all +1 and the
// third sign of nodes 1 to 3 is -1. Signs, edge order and TET_CORNERS must change together.
constexpr Ug30Type TET = {
    4,
    6,
    {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}},
    {{0, 0, 0}, {1, 3, 4}, {2, 1, 5}, {3, 2, 6}, {4, 5, 6}},
    {{0, 0, 0}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, 1, 1}},
    {{0, 0, 0},
     {13 * T1, 5 * T1, 5 * T1},
     {13 * T1, 13 * T1, 5 * T1},
     {5 * T1, 13 * T1, 5 * T1},
     {5 * T1, 5 * T1, 13 * T1},
     {13 * T1, 5 * T1, 13 * T1},
     {5 * T1, 13 * T1, 13 * T1}},
    {{0, 0, 0},
     {23.0 / 144, 23.0 / 144, 23.0 / 144},
     {25.0 / 48, 23.0 / 144, 23.0 / 144},
     {23.0 / 144, 25.0 / 48, 23.0 / 144},
     {23.0 / 144, 23.0 / 144, 25.0 / 48}},
    {0, 1.0 / 24, 1.0 / 24, 1.0 / 24, 1.0 / 24},
    {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
};

// Base square [-1,1] x [-1,1] at zeta = 0 with the apex at zeta = 1; the weights 4 * 2/9 + 4/9
// give the volume 4/3. Four edges meet at the apex but a node row has three positions, so row 5
// lists edges 5 to 7, and edge 8 is found through node 4, position 3. Area vectors point from an
// edge's first end node to its second.
constexpr Ug30Type PYR = {
    5,
    8,
    {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 5}, {3, 5}, {4, 5}},
    {{0, 0, 0}, {1, 4, 5}, {2, 1, 6}, {3, 2, 7}, {4, 3, 8}, {5, 6, 7}},
    {{0, 0, 0}, {1, -1, 1}, {1, -1, 1}, {1, -1, 1}, {1, -1, 1}, {-1, -1, -1}},
    {{0, 0, 0},
     {0, -5.0 / 9, 1.0 / 9},
     {5.0 / 9, 0, 1.0 / 9},
     {0, 5.0 / 9, 1.0 / 9},
     {-5.0 / 9, 0, 1.0 / 9},
     {-5.0 / 18, -5.0 / 18, 5.0 / 18},
     {5.0 / 18, -5.0 / 18, 5.0 / 18},
     {5.0 / 18, 5.0 / 18, 5.0 / 18},
     {-5.0 / 18, 5.0 / 18, 5.0 / 18}},
    {{0, 0, 0},
     {-11.0 / 24, -11.0 / 24, 7.0 / 48},
     {11.0 / 24, -11.0 / 24, 7.0 / 48},
     {11.0 / 24, 11.0 / 24, 7.0 / 48},
     {-11.0 / 24, 11.0 / 24, 7.0 / 48},
     {0, 0, 11.0 / 24}},
    {0, 2.0 / 9, 2.0 / 9, 2.0 / 9, 2.0 / 9, 4.0 / 9},
    {{0, 0, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 1}},
};

// Unit triangle in xi, eta extruded over zeta 0 to 1; the six weights of 1/12 add up to 1/2. The
// points of interfaces 7 to 9 are area centroids (7/36 for node 1's quadrilateral), while the
// sub-volume points use the mean of the same four corners: (0 + 1/2 + 1/3 + 0) / 4 = 5/24.
constexpr Ug30Type PRISM = {
    6,
    9,
    {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}, {1, 4}, {2, 5}, {3, 6}},
    {{0, 0, 0}, {1, 3, 7}, {2, 1, 8}, {3, 2, 9}, {4, 6, 7}, {5, 4, 8}, {6, 5, 9}},
    {{0, 0, 0}, {1, -1, 1}, {1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}},
    {{0, 0, 0},
     {5.0 / 12, 1.0 / 6, 0.25},
     {5.0 / 12, 5.0 / 12, 0.25},
     {1.0 / 6, 5.0 / 12, 0.25},
     {5.0 / 12, 1.0 / 6, 0.75},
     {5.0 / 12, 5.0 / 12, 0.75},
     {1.0 / 6, 5.0 / 12, 0.75},
     {7 * T1, 7 * T1, 0.5},
     {22 * T1, 7 * T1, 0.5},
     {7 * T1, 22 * T1, 0.5}},
    {{0, 0, 0},
     {5.0 / 24, 5.0 / 24, 0.25},
     {7.0 / 12, 5.0 / 24, 0.25},
     {5.0 / 24, 7.0 / 12, 0.25},
     {5.0 / 24, 5.0 / 24, 0.75},
     {7.0 / 12, 5.0 / 24, 0.75},
     {5.0 / 24, 7.0 / 12, 0.75}},
    {0, 1.0 / 12, 1.0 / 12, 1.0 / 12, 1.0 / 12, 1.0 / 12, 1.0 / 12},
    {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
};

// Cube [-1,1]^3 cut into eight unit cubes, hence the weights of 1. Node 1 sits at (1,-1,1), so
// edge 1 from node 1 to node 2 runs towards negative xi. The area vectors follow the positive
// local axis rather than the edge, so edge 1 counts -1 at node 1 and +1 at node 2.
constexpr Ug30Type HEX = {
    8,
    12,
    {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}},
    {{0, 0, 0}, {1, 4, 9}, {2, 1, 10}, {3, 2, 11}, {4, 3, 12}, {5, 8, 9}, {6, 5, 10}, {7, 6, 11}, {8, 7, 12}},
    {{0, 0, 0},
     {-1, 1, -1},
     {1, 1, -1},
     {1, -1, -1},
     {-1, -1, -1},
     {-1, 1, 1},
     {1, 1, 1},
     {1, -1, 1},
     {-1, -1, 1}},
    {{0, 0, 0},
     {0, -H, H},
     {-H, 0, H},
     {0, H, H},
     {H, 0, H},
     {0, -H, -H},
     {-H, 0, -H},
     {0, H, -H},
     {H, 0, -H},
     {H, -H, 0},
     {-H, -H, 0},
     {-H, H, 0},
     {H, H, 0}},
    {{0, 0, 0},
     {H, -H, H},
     {-H, -H, H},
     {-H, H, H},
     {H, H, H},
     {H, -H, -H},
     {-H, -H, -H},
     {-H, H, -H},
     {H, H, -H}},
    {0, 1, 1, 1, 1, 1, 1, 1, 1},
    {{0, 0, 0},
     {1, -1, 1},
     {-1, -1, 1},
     {-1, 1, 1},
     {1, 1, 1},
     {1, -1, -1},
     {-1, -1, -1},
     {-1, 1, -1},
     {1, 1, -1}},
};

// The returned pointers refer to constants with static storage, so callers may keep them and must
// not free them. A count of 7 falls through to nullptr just like 3 or 9.
const Ug30Type* type_of_count(int n) {
  switch (n) {
    case 4:
      return &TET;
    case 5:
      return &PYR;
    case 6:
      return &PRISM;
    case 8:
      return &HEX;
    default:
      return nullptr;
  }
}

// ---- shape functions and local derivatives, by vertex count n ----

double shape(int n, int i, double xi, double eta, double zeta) {
  switch (n) {
    case 4:
      switch (i) {
        case 1:
          return 1.0 - xi - eta - zeta;
        case 2:
          return xi;
        case 3:
          return eta;
        case 4:
          return zeta;
        default:
          return 0.0;
      }
    case 5: {
      // The rational term makes the pyramid's functions fit its four triangular faces. It needs
      // zeta different from 1, since the apex itself gives 0/0; the interface, corner and
      // sub-volume tables stay at zeta <= 1/2. It enters with alternating signs and cancels in the
      // sum, so N1 to N4 add up to 1 - zeta and N5 completes the total to 1.
      const double r = xi * eta * zeta / (1.0 - zeta);
      switch (i) {
        case 1:
          return ((1.0 - xi) * (1.0 - eta) - zeta + r) / 4.0;
        case 2:
          return ((1.0 + xi) * (1.0 - eta) - zeta - r) / 4.0;
        case 3:
          return ((1.0 + xi) * (1.0 + eta) - zeta + r) / 4.0;
        case 4:
          return ((1.0 - xi) * (1.0 + eta) - zeta - r) / 4.0;
        case 5:
          return zeta;
        default:
          return 0.0;
      }
    }
    // Products of the triangle's functions a, xi, eta with the linear functions 1 - zeta and zeta:
    // nodes 1 to 3 lie at zeta = 0, nodes 4 to 6 at zeta = 1.
    case 6: {
      const double a = 1.0 - xi - eta;
      switch (i) {
        case 1:
          return a * (1.0 - zeta);
        case 2:
          return xi * (1.0 - zeta);
        case 3:
          return eta * (1.0 - zeta);
        case 4:
          return a * zeta;
        case 5:
          return xi * zeta;
        case 6:
          return eta * zeta;
        default:
          return 0.0;
      }
    }
    case 8: {
      if (i < 1 || i > 8) return 0.0;
      // The node's reference coordinates are all +1 or -1 and so serve as the signs of the
      // trilinear product. For node 1 at (1,-1,1) this gives (1 + xi)(1 - eta)(1 + zeta) / 8,
      // which is 1 at node 1 and 0 at the other seven nodes.
      const double* c = HEX.node[i];
      return (1.0 + xi * c[0]) * (1.0 + eta * c[1]) * (1.0 + zeta * c[2]) / 8.0;
    }
    default:
      return 0.0;
  }
}

/// dN_i/dxi, dN_i/deta, dN_i/dzeta of the type with n vertices at a reference point, in d[0..2].
void local_derivatives(int n, int i, double xi, double eta, double zeta, double d[3]) {
  // Clearing first lets the branches below set just the nonzero components and lets an unknown
  // node or vertex count return zeros.
  d[0] = d[1] = d[2] = 0.0;
  switch (n) {
    case 4: {
      static constexpr double dxi[5] = {0, -1, 1, 0, 0}, deta[5] = {0, -1, 0, 1, 0},
                              dzeta[5] = {0, -1, 0, 0, 1};
      if (i < 1 || i > 4) return;
      d[0] = dxi[i], d[1] = deta[i], d[2] = dzeta[i];
      return;
    }
    case 5: {
      const double w = 1.0 - zeta;
      // Partial derivatives of the rational term in shape(): s by xi, t by eta, u by zeta. They
      // carry the same alternating signs as that term, so shape() and these expressions must be
      // changed together, and zeta = 1 is excluded here too.
      const double s = eta * zeta / w, t = xi * zeta / w, u = xi * eta / (w * w);
      switch (i) {
        case 1:
          d[0] = (eta - 1.0 + s) / 4.0, d[1] = (xi - 1.0 + t) / 4.0, d[2] = (u - 1.0) / 4.0;
          return;
        case 2:
          d[0] = (1.0 - eta - s) / 4.0, d[1] = (-1.0 - xi - t) / 4.0, d[2] = (-1.0 - u) / 4.0;
          return;
        case 3:
          d[0] = (1.0 + eta + s) / 4.0, d[1] = (1.0 + xi + t) / 4.0, d[2] = (u - 1.0) / 4.0;
          return;
        case 4:
          d[0] = (-1.0 - eta - s) / 4.0, d[1] = (1.0 - xi - t) / 4.0, d[2] = (-1.0 - u) / 4.0;
          return;
        case 5:
          d[2] = 1.0;
          return;
        default:
          return;
      }
    }
    case 6:
      switch (i) {
        case 1:
          d[0] = zeta - 1.0, d[1] = zeta - 1.0, d[2] = xi + eta - 1.0;
          return;
        case 2:
          d[0] = 1.0 - zeta, d[2] = -xi;
          return;
        case 3:
          d[1] = 1.0 - zeta, d[2] = -eta;
          return;
        case 4:
          d[0] = -zeta, d[1] = -zeta, d[2] = 1.0 - xi - eta;
          return;
        case 5:
          d[0] = zeta, d[2] = xi;
          return;
        case 6:
          d[1] = zeta, d[2] = eta;
          return;
        default:
          return;
      }
    case 8: {
      if (i < 1 || i > 8) return;
      const double* c = HEX.node[i];
      const double a = 1.0 + xi * c[0], b = 1.0 + eta * c[1], g = 1.0 + zeta * c[2];
      d[0] = c[0] * b * g / 8.0, d[1] = c[1] * a * g / 8.0, d[2] = c[2] * a * b / 8.0;
      return;
    }
    default:
      return;
  }
}

// The result is written while a and b are still being read, so c must not be the same array as
// either of them.
void cross(const double a[3], const double b[3], double c[3]) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

/// The Jacobian rows r_xi, r_eta, r_zeta (physical vectors) of element e with n vertices at a point.
struct Jacobian {
  // The first index is the local direction (0 xi, 1 eta, 2 zeta), the second the physical
  // component (0 x, 1 y, 2 z), so r[1][2] is dz/deta.
  double r[3][3];
  double det() const {
    double c[3];
    cross(r[1], r[2], c);
    return r[0][0] * c[0] + r[0][1] * c[1] + r[0][2] * c[2];
  }
};

// Sums dN_m/dxi_a times the vertex position over the element's vertices. The count n is taken on
// trust and must match NVEN(e), because it decides how many NVE entries are read and which shape
// functions weight them.
Jacobian jacobian(int n, int e, double xi, double eta, double zeta) {
  const auto& U = UGRID;
  const auto& G = GRID;
  Jacobian J{};
  for (int m = 1; m <= n; ++m) {
    double d[3];
    local_derivatives(n, m, xi, eta, zeta, d);
    const int v = U.NVE(m, e);
    const double x[3] = {G.XGP(v), G.YGP(v), G.ZGP(v)};
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c) J.r[a][c] += d[a] * x[c];
  }
  return J;
}

/// Component c of grad N_i of element e (n vertices): the Jacobian cofactors over |det|.
double gradient(int n, int c, int i, int e, double xi, double eta, double zeta) {
  // A node outside the type contributes nothing and returns before the Jacobian is built. The
  // component c is not checked and must be 0, 1 or 2.
  if (i < 1 || i > n) return 0.0;
  const Jacobian J = jacobian(n, e, xi, eta, zeta);
  double d[3], c0[3], c1[3], c2[3];
  local_derivatives(n, i, xi, eta, zeta, d);
  // These cross products are the rows of the inverse Jacobian times det: c0 belongs to xi, c1 to
  // eta, c2 to zeta. The cyclic order (1,2), (2,0), (0,1) keeps their signs right.
  cross(J.r[1], J.r[2], c0);
  cross(J.r[2], J.r[0], c1);
  cross(J.r[0], J.r[1], c2);
  // The determinant must not be zero: a collapsed element gives an infinite or NaN gradient here,
  // without any check.
  return (d[0] * c0[c] + d[1] * c1[c] + d[2] * c2[c]) / std::abs(J.det());
}

double grad_by_type(int c, int i, int e, double xi, double eta, double zeta) {
  const Ug30Type* t = ug30_type(e);
  return t ? gradient(t->nodes, c, i, e, xi, eta, zeta) : 0.0;
}

/// The physical point of element e (n vertices) at a reference point.
void physical_point(int n, int e, const double ref[3], double p[3]) {
  const auto& U = UGRID;
  const auto& G = GRID;
  p[0] = p[1] = p[2] = 0.0;
  for (int m = 1; m <= n; ++m) {
    // The shape functions sum to 1, so the result is a weighted mean of the vertices. At the
    // centre of a pyramid's base nodes 1 to 4 weigh 1/4 each and the apex 0.
    const double N = shape(n, m, ref[0], ref[1], ref[2]);
    const int v = U.NVE(m, e);
    p[0] += N * G.XGP(v), p[1] += N * G.YGP(v), p[2] += N * G.ZGP(v);
  }
}

// ---- interface corners in reference coordinates ----

constexpr double C3 = 1.0 / 3.0, Q = 0.25;
// Reference corners of each interface, row m for edge m, listed round the quadrilateral: the
// element centroid, the edge's midpoint, and between them the centroids of the two faces that
// share the edge. Row 6 starts at the element centroid instead of a face centroid. The order fixes
// the sign of the area vector, so reversing a row would contradict node_sign.
constexpr double TET_CORNERS[7][4][3] = {
    {},
    {{C3, 0, C3}, {Q, Q, Q}, {C3, C3, 0}, {H, 0, 0}},
    {{C3, C3, C3}, {Q, Q, Q}, {C3, C3, 0}, {H, H, 0}},
    {{0, C3, C3}, {Q, Q, Q}, {C3, C3, 0}, {0, H, 0}},
    {{C3, 0, C3}, {Q, Q, Q}, {0, C3, C3}, {0, 0, H}},
    {{C3, C3, C3}, {Q, Q, Q}, {C3, 0, C3}, {H, 0, H}},
    {{Q, Q, Q}, {C3, C3, C3}, {0, H, H}, {0, C3, C3}},
};
constexpr double P23 = 2.0 / 3.0;
// The pyramid is split through the centre of its base, not through its centroid. Base edges 1 to 4
// therefore have triangular interfaces (base centre, side-face centroid, edge midpoint) and leave
// the fourth corner unused; edges 5 to 8 have quadrilaterals that start at the base centre.
constexpr double PYR_CORNERS[9][4][3] = {
    {},
    {{0, 0, 0}, {0, -P23, C3}, {0, -1, 0}, {}},
    {{0, 0, 0}, {P23, 0, C3}, {1, 0, 0}, {}},
    {{0, 0, 0}, {0, P23, C3}, {0, 1, 0}, {}},
    {{0, 0, 0}, {-P23, 0, C3}, {-1, 0, 0}, {}},
    {{0, 0, 0}, {-P23, 0, C3}, {-H, -H, H}, {0, -P23, C3}},
    {{0, 0, 0}, {0, -P23, C3}, {H, -H, H}, {P23, 0, C3}},
    {{0, 0, 0}, {P23, 0, C3}, {H, H, H}, {0, P23, C3}},
    {{0, 0, 0}, {0, P23, C3}, {-H, H, H}, {-P23, 0, C3}},
};
// Rows 1 to 6 are upright rectangles between the prism's axis and the middle of a side face,
// spanning half the height. Rows 7 to 9 lie in the plane zeta = 1/2 and divide the triangle among
// its three corners.
constexpr double PRISM_CORNERS[10][4][3] = {
    {},
    {{C3, C3, H}, {H, 0, H}, {H, 0, 0}, {C3, C3, 0}},
    {{C3, C3, H}, {H, H, H}, {H, H, 0}, {C3, C3, 0}},
    {{C3, C3, H}, {0, H, H}, {0, H, 0}, {C3, C3, 0}},
    {{C3, C3, H}, {C3, C3, 1}, {H, 0, 1}, {H, 0, H}},
    {{C3, C3, H}, {C3, C3, 1}, {H, H, 1}, {H, H, H}},
    {{C3, C3, H}, {C3, C3, 1}, {0, H, 1}, {0, H, H}},
    {{C3, C3, H}, {0, H, H}, {0, 0, H}, {H, 0, H}},
    {{C3, C3, H}, {H, 0, H}, {1, 0, H}, {H, H, H}},
    {{C3, C3, H}, {H, H, H}, {0, 1, H}, {0, H, H}},
};

/// The physical corners P1..P4 of interface m of element e from a corner table row.
void corners(int n, int e, const double (*ref)[3], int count, double P[4][3]) {
  // Corners from count onwards stay unset in P, so a caller that asks for three must not read
  // P[3].
  for (int c = 0; c < count; ++c) physical_point(n, e, ref[c], P[c]);
}

void diff(const double a[3], const double b[3], double c[3]) {
  c[0] = a[0] - b[0], c[1] = a[1] - b[1], c[2] = a[2] - b[2];
}

/// 0.5 (a - b) x (c - d).
void half_cross_of_diffs(const double a[3], const double b[3], const double c[3], const double d[3],
                         double out[3]) {
  // Given the two diagonals of a quadrilateral this is its exact area vector, even when the four
  // corners are not in one plane. Given two sides from a common corner it is the area vector of
  // that triangle.
  double u[3], w[3];
  diff(a, b, u);
  diff(c, d, w);
  cross(u, w, out);
  for (int k = 0; k < 3; ++k) out[k] *= 0.5;
}

constexpr int AREAS_UNIT = 111;

/// The records of "areas.txt" for the edge at (q, r) of tetrahedron e, when (q, r) is one of the six
/// pairs that name the edges 1 to 6 in turn.
void write_tet_areas(int e, int q, int r, const double A[3]) {
  // Rows are nodes, columns positions. Each edge can be reached from both of its end nodes; this
  // table picks one pair for each, so a sweep over all nodes and positions writes an edge once.
  // For example (2,1) gives edge 2, while (1,2), which is edge 3 seen from node 1, gives 0 and no
  // record.
  static constexpr int pair_edge[5][4] = {
      {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 4, 5, 6}};
  if (q < 1 || q > 4 || r < 1 || r > 3) return;
  const int N = pair_edge[q][r];
  if (N == 0) return;
  static const char* const labels[7] = {"",
                                        "interface 1 a1 a2 a3",
                                        "interface 2  a1 a2 a3",
                                        "interface 3 a1 a2 a3",
                                        "interfce 4 a1 a2 a3 ",
                                        "interface 5 a1 a2 a3",
                                        "interface 6 a1 a2 a3"};
  // The file is opened by the first record written, so a run without tetrahedra does not create it
  // here.
  if (!unit_is_open(AREAS_UNIT)) open_unit(AREAS_UNIT, "areas.txt", Status::Unknown);
  write_list(AREAS_UNIT, "element ", e, labels[N], A[0], A[1], A[2]);
  const auto& U = UGRID;
  // The same (node, position) pairs in edge order. They index DNDX, DNDY and DNDZ, so those arrays
  // must be allocated and filled before TET_SCV_AREAS is called for such a pair. Each edge's
  // record repeats all 18 gradient components of the element.
  static constexpr int pairs[6][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}};
  double g[18];
  for (int k = 0; k < 6; ++k) {
    g[3 * k] = U.DNDX(e, pairs[k][0], pairs[k][1]);
    g[3 * k + 1] = U.DNDY(e, pairs[k][0], pairs[k][1]);
    g[3 * k + 2] = U.DNDZ(e, pairs[k][0], pairs[k][1]);
  }
  write_list(AREAS_UNIT, "element ", e,
             "interface 1 dn1x,dn1y,dn1z,    dn2x,dn2y,dn2z,dn3x,dn3y,dn3z,dn4x,dn4y,dn4z,dn5x,d     "
             "n5y,dn5z,dn6x,dn6y,dn6z  ",
             items(g, 18));
}

// ---- faces, each counter-clockwise seen from outside ----

struct Ug30Faces {
  // Faces count from 1 while the nodes within a face are stored from 0; ug30_face_vertex makes the
  // shift for its callers.
  int count;
  int nodes[7];    ///< node count of face f (slot 0 unused)
  int node[7][4];  ///< local nodes of face f
};
constexpr Ug30Faces TET_FACES = {4, {0, 3, 3, 3, 3}, {{}, {1, 3, 2}, {1, 2, 4}, {1, 4, 3}, {2, 3, 4}}};
constexpr Ug30Faces PYR_FACES = {
    5, {0, 4, 3, 3, 3, 3}, {{}, {1, 4, 3, 2}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}}};
constexpr Ug30Faces PRISM_FACES = {
    5, {0, 3, 3, 4, 4, 4}, {{}, {1, 3, 2}, {4, 5, 6}, {1, 2, 5, 4}, {2, 3, 6, 5}, {3, 1, 4, 6}}};
constexpr Ug30Faces HEX_FACES = {
    6,
    {0, 4, 4, 4, 4, 4, 4},
    {{}, {1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}}};

const Ug30Faces* faces_of(int e) {
  switch (UGRID.NVEN(e)) {
    case 4:
      return &TET_FACES;
    case 5:
      return &PYR_FACES;
    case 6:
      return &PRISM_FACES;
    case 8:
      return &HEX_FACES;
    default:
      return nullptr;
  }
}

/// Jacobian entry dx_c/dxi_d (c, d = 0, 1, 2) of element e by its type; 0.0 for another vertex count.
double jac_entry_by_type(int e, int c, int d, double xi, double eta, double zeta) {
  const Ug30Type* t = ug30_type(e);
  // The indices swap here: callers name the physical component first, while the Jacobian stores
  // the local direction first.
  return t ? jacobian(t->nodes, e, xi, eta, zeta).r[d][c] : 0.0;
}

/// Local derivative d (0 xi, 1 eta, 2 zeta) of N_i of the type with n vertices.
double local_derivative(int n, int d, int i, double xi, double eta, double zeta) {
  double g[3];
  local_derivatives(n, i, xi, eta, zeta, g);
  return g[d];
}

/// Coordinate difference c (0 x, 1 y, 2 z) of vertex k of tetrahedron e from its vertex 1.
double tet_diff(int e, int k, int c) {
  // Since the tetrahedron's shape functions are linear, these differences equal its Jacobian
  // entries: vertex 2 gives the xi row, vertex 3 the eta row, vertex 4 the zeta row.
  const Array<double, 1>* X[3] = {&GRID.XGP, &GRID.YGP, &GRID.ZGP};
  return (*X[c])(UGRID.NVE(k, e)) - (*X[c])(UGRID.NVE(1, e));
}

}  // namespace

const Ug30Type* ug30_type(int e) {
  return type_of_count(UGRID.NVEN(e));
}

int UG_EDGE_COUNT(int e) {
  const Ug30Type* t = ug30_type(e);
  return t ? t->edges : 0;
}

// Positions p run from 1 to 3 and k from 1 to the vertex count; neither is checked against the
// table.
int UG_NODE_EDGE(int e, int k, int p) {
  const Ug30Type* t = ug30_type(e);
  return t ? t->node_edge[k][p - 1] : 0;
}

// The inverse of UG_NODE_EDGE. On a tetrahedron node 2 has the edges {2, 1, 5}, so edge 5 gives
// position 3 and edge 6, which does not touch the node, gives 0. A pyramid's apex also gives 0 for
// edge 8, which its row does not list.
int UG_EDGE_POS_AT_NODE(int e, int k, int m) {
  const Ug30Type* t = ug30_type(e);
  if (!t) return 0;
  for (int p = 1; p <= 3; ++p)
    if (t->node_edge[k][p - 1] == m) return p;
  return 0;
}

// A, B and C return the orientation signs at positions 1, 2 and 3 of node k. Multiplying the area
// vector of that position by its sign makes it point out of node k's sub-control volume.
double UG_REFTAB_A(int e, int k) {
  const Ug30Type* t = ug30_type(e);
  return t ? double(t->node_sign[k][0]) : 0.0;
}
double UG_REFTAB_B(int e, int k) {
  const Ug30Type* t = ug30_type(e);
  return t ? double(t->node_sign[k][1]) : 0.0;
}
double UG_REFTAB_C(int e, int k) {
  const Ug30Type* t = ug30_type(e);
  return t ? double(t->node_sign[k][2]) : 0.0;
}

void UG_IFACE_COORDS(int e, int m, double& xi, double& eta, double& zeta) {
  const Ug30Type* t = ug30_type(e);
  if (!t) return;
  xi = t->iface[m][0], eta = t->iface[m][1], zeta = t->iface[m][2];
}

// Two lookups in a row: the position at the node gives the edge number m, and m gives the
// interface's reference point. The early return keeps m untouched too, which UG_NODE_EDGE alone
// would set to 0.
void UG_IFACE_POINT(int e, int k, int p, int& m, double& xi, double& eta, double& zeta) {
  if (!ug30_type(e)) return;
  m = UG_NODE_EDGE(e, k, p);
  UG_IFACE_COORDS(e, m, xi, eta, zeta);
}

double UG_SCV_VOLUME(int e, int k) {
  const Ug30Type* t = ug30_type(e);
  if (!t) return 0.0;
  // One-point quadrature: the determinant at the sub-volume's reference point times its reference
  // volume. This is exact for a tetrahedron, whose determinant is constant: with vertices at the
  // origin and the three unit points it is 1, so each node gets 1/24.
  const double* s = t->scv[k];
  return std::abs(jacobian(t->nodes, e, s[0], s[1], s[2]).det()) * t->scv_weight[k];
}

double UG_GRAD_X_BY_TYPE(int i, int e, double xi, double eta, double zeta) {
  return grad_by_type(0, i, e, xi, eta, zeta);
}
double UG_GRAD_Y_BY_TYPE(int i, int e, double xi, double eta, double zeta) {
  return grad_by_type(1, i, e, xi, eta, zeta);
}
double UG_GRAD_Z_BY_TYPE(int i, int e, double xi, double eta, double zeta) {
  return grad_by_type(2, i, e, xi, eta, zeta);
}

void UG_SCV_AREAS_BY_TYPE(int e, int k, int p, double& ax, double& ay, double& az) {
  switch (UGRID.NVEN(e)) {
    case 4:
      // This branch may also write to "areas.txt", so the dispatcher is not free of side effects
      // for tetrahedra.
      TET_SCV_AREAS(e, k, p, ax, ay, az);
      return;
    case 5:
      PYR_SCV_AREAS(e, k, p, ax, ay, az);
      return;
    case 6:
      PRISM_SCV_AREAS(e, k, p, ax, ay, az);
      return;
    case 8:
      HEX_SCV_AREAS(e, k, p, ax, ay, az);
      return;
    default:
      return;
  }
}

double TET_SHAPE(int i, double xi, double eta, double zeta) {
  return shape(4, i, xi, eta, zeta);
}
double PYR_SHAPE(int i, double xi, double eta, double zeta) {
  return shape(5, i, xi, eta, zeta);
}
double PRISM_SHAPE(int i, double xi, double eta, double zeta) {
  return shape(6, i, xi, eta, zeta);
}
double HEX_SHAPE(int i, double xi, double eta, double zeta) {
  return shape(8, i, xi, eta, zeta);
}
// Each hexahedral shape function is linear in eta, so its eta derivative does not depend on eta
// and 0.0 can stand in for it.
double HEX_DN_DETA(int i, double xi, double zeta) {
  double d[3];
  local_derivatives(8, i, xi, 0.0, zeta, d);
  return d[1];
}

// The determinant is constant over a tetrahedron, so the coordinates are ignored and the origin is
// used.
double TET_JAC_DET(int e, double, double, double) {
  return std::abs(jacobian(4, e, 0, 0, 0).det());
}
// The functions named after a type fix the vertex count and do not look at NVEN. Calling one for
// an element of another type would combine the wrong shape functions with its vertices.
double PYR_JAC_DET(int e, double xi, double eta, double zeta) {
  return std::abs(jacobian(5, e, xi, eta, zeta).det());
}
double PRISM_JAC_DET(int e, double xi, double eta, double zeta) {
  return std::abs(jacobian(6, e, xi, eta, zeta).det());
}
double HEX_JAC_DET(int e, double xi, double eta, double zeta) {
  return std::abs(jacobian(8, e, xi, eta, zeta).det());
}

// Gradients are constant over a tetrahedron, so the point passed in has no effect.
double TET_GRAD_X(int i, int e, double, double, double) {
  return gradient(4, 0, i, e, 0, 0, 0);
}
double TET_GRAD_Y(int i, int e, double, double, double) {
  return gradient(4, 1, i, e, 0, 0, 0);
}
double TET_GRAD_Z(int i, int e, double, double, double) {
  return gradient(4, 2, i, e, 0, 0, 0);
}
double PYR_GRAD_X(int i, int e, double xi, double eta, double zeta) {
  return gradient(5, 0, i, e, xi, eta, zeta);
}
double PYR_GRAD_Y(int i, int e, double xi, double eta, double zeta) {
  return gradient(5, 1, i, e, xi, eta, zeta);
}
double PYR_GRAD_Z(int i, int e, double xi, double eta, double zeta) {
  return gradient(5, 2, i, e, xi, eta, zeta);
}
double PRISM_GRAD_X(int i, int e, double xi, double eta, double zeta) {
  return gradient(6, 0, i, e, xi, eta, zeta);
}
double PRISM_GRAD_Y(int i, int e, double xi, double eta, double zeta) {
  return gradient(6, 1, i, e, xi, eta, zeta);
}
double PRISM_GRAD_Z(int i, int e, double xi, double eta, double zeta) {
  return gradient(6, 2, i, e, xi, eta, zeta);
}
double HEX_GRAD_X(int i, int e, double xi, double eta, double zeta) {
  return gradient(8, 0, i, e, xi, eta, zeta);
}
double HEX_GRAD_Y(int i, int e, double xi, double eta, double zeta) {
  return gradient(8, 1, i, e, xi, eta, zeta);
}
double HEX_GRAD_Z(int i, int e, double xi, double eta, double zeta) {
  return gradient(8, 2, i, e, xi, eta, zeta);
}

// Keeps the sign that the other determinant functions drop, so a mirrored element can be told from
// a correctly ordered one.
double ug30_signed_det(int e, double xi, double eta, double zeta) {
  const Ug30Type* t = ug30_type(e);
  return t ? jacobian(t->nodes, e, xi, eta, zeta).det() : 0.0;
}

// The node and position are used as table indices before any check, here and in the pyramid and
// prism versions: q must be 1 to the vertex count and r 1 to 3.
void TET_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az) {
  const int m = TET.node_edge[q][r - 1];
  double P[4][3], A[3];
  corners(4, e, TET_CORNERS[m], 4, P);
  // The order of the diagonals sets the direction. For edge 1 of the unit tetrahedron,
  // (1/4,-1/4,-1/4) x (0,1/3,-1/3) / 2 = (1/12,1/24,1/24), pointing from node 1 to node 2.
  half_cross_of_diffs(P[3], P[1], P[2], P[0], A);
  ax = A[0], ay = A[1], az = A[2];
  write_tet_areas(e, q, r, A);
}

void PYR_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az) {
  const int m = PYR.node_edge[q][r - 1];
  double P[4][3], A[3];
  // Interfaces of the base edges are triangles, so their unused fourth corner is neither mapped
  // nor read.
  corners(5, e, PYR_CORNERS[m], m <= 4 ? 3 : 4, P);
  half_cross_of_diffs(P[1], P[0], P[2], P[0], A);
  // The quadrilateral is a fan of two triangles from the base centre, and the second one is added
  // here. On the reference pyramid edge 5 sums to (1/6,1/6,1/3), which points from node 1 up to
  // the apex.
  if (m > 4) {
    double B[3];
    half_cross_of_diffs(P[2], P[0], P[3], P[0], B);
    for (int k = 0; k < 3; ++k) A[k] += B[k];
  }
  ax = A[0], ay = A[1], az = A[2];
}

void PRISM_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az) {
  const int m = PRISM.node_edge[q][r - 1];
  double P[4][3], A[3];
  corners(6, e, PRISM_CORNERS[m], 4, P);
  // The first diagonal is P1 - P3, the reverse of the tetrahedron's, because the corners in
  // PRISM_CORNERS run the other way round. For edge 1 the reference result is (1/6,1/12,0), from
  // node 1 to node 2.
  half_cross_of_diffs(P[1], P[3], P[2], P[0], A);
  ax = A[0], ay = A[1], az = A[2];
}

// Unlike the other three types this needs no corner table: each interface is a unit square in
// reference space, so the cross product of the two Jacobian rows lying in it, taken at its centre,
// is the area vector. The result is a one-point value. Element e must be a hexahedron.
void HEX_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az) {
  if (r < 1 || r > 3) return;
  int m = 0;
  double xi = 0, eta = 0, zeta = 0;
  UG_IFACE_POINT(e, q, r, m, xi, eta, zeta);
  const Jacobian J = jacobian(8, e, xi, eta, zeta);
  // The direction of the edge: r = 3 runs along zeta; r = 1, 2 along xi, eta at odd nodes, the other
  // way round at even ones.
  const bool along_xi = (r == 1) == (q % 2 == 1);
  double A[3];
  // The cyclic order of the rows makes each vector point along its positive local axis, which the
  // signs in HEX.node_sign assume. Node 1 at r = 1 and node 2 at r = 2 both mean edge 1, and both
  // take the xi branch, so the two end nodes get the same vector.
  if (r == 3)
    cross(J.r[0], J.r[1], A);
  else if (along_xi)
    cross(J.r[1], J.r[2], A);
  else
    cross(J.r[2], J.r[0], A);
  ax = A[0], ay = A[1], az = A[2];
}

// ---- lookups and dispatchers that no step of the run calls ----

int UG_EDGE_NODE1(int e, int m) {
  const Ug30Type* t = ug30_type(e);
  return t ? t->edge[m][0] : 0;
}
int UG_EDGE_NODE2(int e, int m) {
  const Ug30Type* t = ug30_type(e);
  return t ? t->edge[m][1] : 0;
}

void UG_SCV_POINT(int e, int k, double& xi, double& eta, double& zeta) {
  const Ug30Type* t = ug30_type(e);
  if (!t) return;
  xi = t->scv[k][0], eta = t->scv[k][1], zeta = t->scv[k][2];
}

// For a pyramid's node 5 this returns zeta = 1, a point at which the pyramid's shape functions and
// derivatives cannot be evaluated.
void UG_NODE_COORDS(int e, int k, double& xi, double& eta, double& zeta) {
  const Ug30Type* t = ug30_type(e);
  if (!t) return;
  xi = t->node[k][0], eta = t->node[k][1], zeta = t->node[k][2];
}

double UG_SHAPE_BY_TYPE(int i, int e, double xi, double eta, double zeta) {
  return shape(UGRID.NVEN(e), i, xi, eta, zeta);
}

// The coordinate of differentiation is fixed at 0.0 because no type's xi derivative depends on xi;
// the eta entries below do the same with eta. The zeta entries take all three coordinates, since
// the pyramid's zeta derivative depends on zeta.
double UG_JAC_X_XI(int e, double eta, double zeta) {
  return jac_entry_by_type(e, 0, 0, 0.0, eta, zeta);
}
double UG_JAC_Y_XI(int e, double eta, double zeta) {
  return jac_entry_by_type(e, 1, 0, 0.0, eta, zeta);
}
double UG_JAC_Z_XI(int e, double eta, double zeta) {
  return jac_entry_by_type(e, 2, 0, 0.0, eta, zeta);
}
double UG_JAC_X_ETA(int e, double xi, double zeta) {
  return jac_entry_by_type(e, 0, 1, xi, 0.0, zeta);
}
double UG_JAC_Y_ETA(int e, double xi, double zeta) {
  return jac_entry_by_type(e, 1, 1, xi, 0.0, zeta);
}
double UG_JAC_Z_ETA(int e, double xi, double zeta) {
  return jac_entry_by_type(e, 2, 1, xi, 0.0, zeta);
}
double UG_JAC_X_ZETA(int e, double xi, double eta, double zeta) {
  return jac_entry_by_type(e, 0, 2, xi, eta, zeta);
}
double UG_JAC_Y_ZETA(int e, double xi, double eta, double zeta) {
  return jac_entry_by_type(e, 1, 2, xi, eta, zeta);
}
double UG_JAC_Z_ZETA(int e, double xi, double eta, double zeta) {
  return jac_entry_by_type(e, 2, 2, xi, eta, zeta);
}

// Agrees with the absolute value of ug30_signed_det up to rounding, because the coordinates left
// out do not affect their entries. It builds the full Jacobian nine times, once for each entry.
double UG_JAC_DET(int e, double xi, double eta, double zeta) {
  // The determinant of the nine entries, each taken with the coordinates its dispatcher passes on.
  const double r[3][3] = {
      {UG_JAC_X_XI(e, eta, zeta), UG_JAC_Y_XI(e, eta, zeta), UG_JAC_Z_XI(e, eta, zeta)},
      {UG_JAC_X_ETA(e, xi, zeta), UG_JAC_Y_ETA(e, xi, zeta), UG_JAC_Z_ETA(e, xi, zeta)},
      {UG_JAC_X_ZETA(e, xi, eta, zeta), UG_JAC_Y_ZETA(e, xi, eta, zeta), UG_JAC_Z_ZETA(e, xi, eta, zeta)}};
  double c[3];
  cross(r[1], r[2], c);
  return std::abs(r[0][0] * c[0] + r[0][1] * c[1] + r[0][2] * c[2]);
}

double HEX_DN_DXI(int i, double eta, double zeta) {
  return local_derivative(8, 0, i, 0.0, eta, zeta);
}
double HEX_DN_DZETA(int i, double xi, double eta) {
  return local_derivative(8, 2, i, xi, eta, 0.0);
}
double TET_DN_DXI(int i, double, double) {
  return local_derivative(4, 0, i, 0.0, 0.0, 0.0);
}
double TET_DN_DETA(int i, double, double) {
  return local_derivative(4, 1, i, 0.0, 0.0, 0.0);
}
double TET_DN_DZETA(int i, double, double, double) {
  return local_derivative(4, 2, i, 0.0, 0.0, 0.0);
}
double PYR_DN_DXI(int i, double eta, double zeta) {
  return local_derivative(5, 0, i, 0.0, eta, zeta);
}
double PYR_DN_DETA(int i, double xi, double zeta) {
  return local_derivative(5, 1, i, xi, 0.0, zeta);
}
double PYR_DN_DZETA(int i, double xi, double eta, double zeta) {
  return local_derivative(5, 2, i, xi, eta, zeta);
}
// The prism's functions are linear in xi and eta without a product of the two, so both in-plane
// derivatives vary with zeta alone and the unnamed coordinate is ignored.
double PRISM_DN_DXI(int i, double, double zeta) {
  return local_derivative(6, 0, i, 0.0, 0.0, zeta);
}
double PRISM_DN_DETA(int i, double, double zeta) {
  return local_derivative(6, 1, i, 0.0, 0.0, zeta);
}
double PRISM_DN_DZETA(int i, double xi, double eta) {
  return local_derivative(6, 2, i, xi, eta, 0.0);
}

// Here and in the entries below, the coordinate of differentiation is replaced by 0.0 where the
// type's derivative does not depend on it. Each call sums over all vertices of the element and
// returns a single entry.
double HEX_JAC_X_XI(int e, double eta, double zeta) {
  return jacobian(8, e, 0.0, eta, zeta).r[0][0];
}
double HEX_JAC_Y_XI(int e, double eta, double zeta) {
  return jacobian(8, e, 0.0, eta, zeta).r[0][1];
}
double HEX_JAC_Z_XI(int e, double eta, double zeta) {
  return jacobian(8, e, 0.0, eta, zeta).r[0][2];
}
double HEX_JAC_X_ETA(int e, double xi, double zeta) {
  return jacobian(8, e, xi, 0.0, zeta).r[1][0];
}
double HEX_JAC_Y_ETA(int e, double xi, double zeta) {
  return jacobian(8, e, xi, 0.0, zeta).r[1][1];
}
double HEX_JAC_Z_ETA(int e, double xi, double zeta) {
  return jacobian(8, e, xi, 0.0, zeta).r[1][2];
}
double HEX_JAC_X_ZETA(int e, double xi, double eta) {
  return jacobian(8, e, xi, eta, 0.0).r[2][0];
}
double HEX_JAC_Y_ZETA(int e, double xi, double eta) {
  return jacobian(8, e, xi, eta, 0.0).r[2][1];
}
double HEX_JAC_Z_ZETA(int e, double xi, double eta) {
  return jacobian(8, e, xi, eta, 0.0).r[2][2];
}
double PYR_JAC_X_XI(int e, double eta, double zeta) {
  return jacobian(5, e, 0.0, eta, zeta).r[0][0];
}
double PYR_JAC_Y_XI(int e, double eta, double zeta) {
  return jacobian(5, e, 0.0, eta, zeta).r[0][1];
}
double PYR_JAC_Z_XI(int e, double eta, double zeta) {
  return jacobian(5, e, 0.0, eta, zeta).r[0][2];
}
double PYR_JAC_X_ETA(int e, double xi, double zeta) {
  return jacobian(5, e, xi, 0.0, zeta).r[1][0];
}
double PYR_JAC_Y_ETA(int e, double xi, double zeta) {
  return jacobian(5, e, xi, 0.0, zeta).r[1][1];
}
double PYR_JAC_Z_ETA(int e, double xi, double zeta) {
  return jacobian(5, e, xi, 0.0, zeta).r[1][2];
}
double PYR_JAC_X_ZETA(int e, double xi, double eta, double zeta) {
  return jacobian(5, e, xi, eta, zeta).r[2][0];
}
double PYR_JAC_Y_ZETA(int e, double xi, double eta, double zeta) {
  return jacobian(5, e, xi, eta, zeta).r[2][1];
}
double PYR_JAC_Z_ZETA(int e, double xi, double eta, double zeta) {
  return jacobian(5, e, xi, eta, zeta).r[2][2];
}
double PRISM_JAC_X_XI(int e, double, double zeta) {
  return jacobian(6, e, 0.0, 0.0, zeta).r[0][0];
}
double PRISM_JAC_Y_XI(int e, double, double zeta) {
  return jacobian(6, e, 0.0, 0.0, zeta).r[0][1];
}
double PRISM_JAC_Z_XI(int e, double, double zeta) {
  return jacobian(6, e, 0.0, 0.0, zeta).r[0][2];
}
double PRISM_JAC_X_ETA(int e, double, double zeta) {
  return jacobian(6, e, 0.0, 0.0, zeta).r[1][0];
}
double PRISM_JAC_Y_ETA(int e, double, double zeta) {
  return jacobian(6, e, 0.0, 0.0, zeta).r[1][1];
}
double PRISM_JAC_Z_ETA(int e, double, double zeta) {
  return jacobian(6, e, 0.0, 0.0, zeta).r[1][2];
}
double PRISM_JAC_X_ZETA(int e, double xi, double eta) {
  return jacobian(6, e, xi, eta, 0.0).r[2][0];
}
double PRISM_JAC_Y_ZETA(int e, double xi, double eta) {
  return jacobian(6, e, xi, eta, 0.0).r[2][1];
}
double PRISM_JAC_Z_ZETA(int e, double xi, double eta) {
  return jacobian(6, e, xi, eta, 0.0).r[2][2];
}
double TET_DX21(int e) {
  return tet_diff(e, 2, 0);
}
double TET_DX31(int e) {
  return tet_diff(e, 3, 0);
}
double TET_DX41(int e) {
  return tet_diff(e, 4, 0);
}
double TET_DY21(int e) {
  return tet_diff(e, 2, 1);
}
double TET_DY31(int e) {
  return tet_diff(e, 3, 1);
}
double TET_DY41(int e) {
  return tet_diff(e, 4, 1);
}
double TET_DZ21(int e) {
  return tet_diff(e, 2, 2);
}
double TET_DZ31(int e) {
  return tet_diff(e, 3, 2);
}
double TET_DZ41(int e) {
  return tet_diff(e, 4, 2);
}

int ug30_face_count(int e) {
  const Ug30Faces* f = faces_of(e);
  return f ? f->count : 0;
}

// The range check also keeps the unused slot 0 and the padding after the last face out of reach.
int ug30_face_node_count(int e, int f) {
  const Ug30Faces* t = faces_of(e);
  return t && f >= 1 && f <= t->count ? t->nodes[f] : 0;
}

int ug30_face_vertex(int e, int f, int j) {
  const int n = ug30_face_node_count(e, f);
  // An unknown vertex count gives n = 0, so no j passes the test and faces_of(e) is not
  // dereferenced when it is null.
  return j >= 1 && j <= n ? UGRID.NVE(faces_of(e)->node[f][j - 1], e) : 0;
}

// Needs NOE, NVEN, NVE and the vertex coordinates to be in place, as it derives everything from
// them.
void UG30_ELEM_TABLES() {
  auto& U = UGRID;
  const int NOE = U.NOE;
  U.ELTYPE.allocate(NOE);
  // Twelve columns fit the hexahedron, the type with the most edges. The loop fills 6 for a
  // tetrahedron, 8 for a pyramid and 9 for a prism, and leaves the rest of the row as allocate set
  // it.
  U.XIFACE.allocate(NOE, 12);
  U.YIFACE.allocate(NOE, 12);
  U.ZIFACE.allocate(NOE, 12);
  for (int e = 1; e <= NOE; ++e) {
    const Ug30Type* t = ug30_type(e);
    // An element of another vertex count is skipped, so its entries, ELTYPE included, keep the
    // values they had after allocation.
    if (!t) continue;
    // Pyramid and prism both have five faces and share the code 5, so code that must tell them
    // apart has to use NVEN.
    U.ELTYPE(e) = ug30_face_count(e);
    for (int m = 1; m <= t->edges; ++m) {
      double p[3];
      physical_point(t->nodes, e, t->iface[m], p);
      U.XIFACE(e, m) = p[0], U.YIFACE(e, m) = p[1], U.ZIFACE(e, m) = p[2];
    }
  }
}

}  // namespace mrx
