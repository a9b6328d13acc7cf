#pragma once
// The bilinear quadrilateral of the two-dimensional element grid: reference square [-1, 1]^2 with
// vertex 1 at (xi, eta) = (1, 1), 2 at (-1, 1), 3 at (-1, -1), 4 at (1, -1), shape functions
// N_a = (1 + xi xi_a)(1 + eta eta_a)/4. c1..c4 are one coordinate at the element's vertices 1..4; the
// same kernel serves x and y.
#include <cmath>

namespace mrx {

/// eta-derivative of the bilinear interpolant of c1..c4 at xi = t.
inline double QUAD_ETA_DERIV(double c1, double c2, double c3, double c4, double t) {
  return ((c1 - c4) * (1.0 + t) + (c2 - c3) * (1.0 - t)) / 4.0;
}
/// xi-derivative of the bilinear interpolant of c1..c4 at eta = t.
inline double QUAD_XI_DERIV(double c1, double c2, double c3, double c4, double t) {
  return ((c1 - c2) * (1.0 + t) + (c4 - c3) * (1.0 - t)) / 4.0;
}
/// dN_a/dxi at eta = t; 0 for a outside 1..4.
inline double QUAD_DN_DXI(double t, int a) {
  switch (a) {
    case 1:
      return (1.0 + t) / 4.0;
    case 2:
      return -(1.0 + t) / 4.0;
    case 3:
      return -(1.0 - t) / 4.0;
    case 4:
      return (1.0 - t) / 4.0;
    default:
      return 0.0;
  }
}
/// dN_a/deta at xi = t; 0 for a outside 1..4.
inline double QUAD_DN_DETA(double t, int a) {
  switch (a) {
    case 1:
      return (1.0 + t) / 4.0;
    case 2:
      return (1.0 - t) / 4.0;
    case 3:
      return -(1.0 - t) / 4.0;
    case 4:
      return -(1.0 + t) / 4.0;
    default:
      return 0.0;
  }
}
/// Absolute determinant of the Jacobian [[dx/dxi, dx/deta], [dy/dxi, dy/deta]].
inline double QUAD_JAC_DET(double dxdxi, double dxdeta, double dydxi, double dydeta) {
  return std::abs(dxdxi * dydeta - dxdeta * dydxi);
}
/// dN/dx from the reference derivatives, with D the absolute Jacobian determinant.
inline double QUAD_GRAD_X(double D, double dndxi, double dydeta, double dndeta, double dydxi) {
  return (dndxi * dydeta - dndeta * dydxi) / D;
}
/// dN/dy from the reference derivatives, with D the absolute Jacobian determinant.
inline double QUAD_GRAD_Y(double D, double dndxi, double dxdeta, double dndeta, double dxdxi) {
  return (dndeta * dxdxi - dndxi * dxdeta) / D;
}

/// The Jacobian of element map at a reference point and the global shape-function gradients there.
struct QuadPoint {
  double dxdxi, dxdeta, dydxi, dydeta, D;
  double dndx[4], dndy[4];
};

/// The map of the quadrilateral with vertex coordinates x[0..3], y[0..3] at (xi, eta).
inline QuadPoint quad_point(const double* x, const double* y, double xi, double eta) {
  QuadPoint q;
  q.dxdxi = QUAD_XI_DERIV(x[0], x[1], x[2], x[3], eta);
  q.dydxi = QUAD_XI_DERIV(y[0], y[1], y[2], y[3], eta);
  q.dxdeta = QUAD_ETA_DERIV(x[0], x[1], x[2], x[3], xi);
  q.dydeta = QUAD_ETA_DERIV(y[0], y[1], y[2], y[3], xi);
  q.D = QUAD_JAC_DET(q.dxdxi, q.dxdeta, q.dydxi, q.dydeta);
  for (int a = 1; a <= 4; ++a) {
    const double dxi = QUAD_DN_DXI(eta, a), deta = QUAD_DN_DETA(xi, a);
    q.dndx[a - 1] = QUAD_GRAD_X(q.D, dxi, q.dydeta, deta, q.dydxi);
    q.dndy[a - 1] = QUAD_GRAD_Y(q.D, dxi, q.dxdeta, deta, q.dxdxi);
  }
  return q;
}

/// Reference midpoints of the quadrilateral's interfaces 1..4 (between vertices k and k + 1).
constexpr double QUAD_FACE_XI[4] = {0.0, -0.5, 0.0, 0.5};
constexpr double QUAD_FACE_ETA[4] = {0.5, 0.0, -0.5, 0.0};

}  // namespace mrx
