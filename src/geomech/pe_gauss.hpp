#pragma once
// The 2 x 2 x 2 Gauss points of the unit brick: the shape-function derivatives there and the weights
// that extrapolate values at the points to the corners; shared by the initial-stress load and the
// nodal stresses.

namespace mrx {

/// Shape-function derivatives at the 2 x 2 x 2 Gauss points (x slowest, z fastest) on the unit cube,
/// and the trilinear weights that extrapolate Gauss-point values to the corners.
struct GaussTables {
  double D[8][8][3];  ///< D[g][q][r]: derivative of corner q's shape function along r at point g
  double W[8][8];     ///< W[q][g]: weight of point g in the value at corner q
  GaussTables() {
    const double g[2] = {0.21132486540518708, 0.7886751345948129};
    const double s[2] = {-0.3660254037844386, 1.3660254037844388};  // corner coordinates in Gauss units
    for (int p = 0; p < 8; ++p) {
      const int b[3] = {(p >> 2) & 1, (p >> 1) & 1, p & 1};  // Gauss index per direction, z fastest
      const double x[3] = {g[b[0]], g[b[1]], g[b[2]]};
      for (int q = 0; q < 8; ++q) {
        const int c[3] = {q & 1, (q >> 1) & 1, (q >> 2) & 1};
        double f[3];
        for (int r = 0; r < 3; ++r) f[r] = c[r] ? x[r] : 1.0 - x[r];
        for (int r = 0; r < 3; ++r) {
          double v = c[r] ? 1.0 : -1.0;
          for (int t = 0; t < 3; ++t)
            if (t != r) v *= f[t];
          D[p][q][r] = v;
        }
        double w = 1.0;
        for (int r = 0; r < 3; ++r) w *= b[r] ? s[c[r]] : 1.0 - s[c[r]];
        W[q][p] = w;
      }
    }
  }
};

inline const GaussTables& gauss_tables() {
  static const GaussTables T;
  return T;
}

}  // namespace mrx
