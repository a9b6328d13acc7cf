#pragma once
// The higher-order face-value rule, once: the three-block stencil of a face in the direction of flow,
// the two-point extrapolation, the third-order and TVD values, and the clamp between the upstream and
// downstream block values. The composition and relative-permeability routines apply it with their own
// presence gates.
#include <algorithm>
#include <cmath>

#include "transport/face_directions.hpp"

namespace mrx {

/// The blocks of one face stencil in the direction of flow and the weights of the centre block.
struct Stencil {
  int C;      ///< upstream block
  int D;      ///< downstream block
  int U;      ///< far-upstream block, 0 where C lies at the grid edge in the direction of flow
  double GU;  ///< weight of C toward U
  double GD;  ///< weight of C toward D
};

/// The neighbour columns of direction f, bound once per direction.
struct StencilColumns {
  Column<const int> plus, minus;
  Column<const double> gplus, gminus;
};

inline StencilColumns stencil_columns(const FaceDirection& f) {
  const auto& G = GRID;
  return {column(G.INBR, f.plus_column), column(G.INBR, f.minus_column), column(f.faceg_plus),
          column(f.faceg_minus)};
}

/// The stencil of the face of block n with plus neighbour m whose upstream block is u (n or m).
inline Stencil face_stencil(const StencilColumns& s, int n, int m, int u) {
  if (u == n) return {n, m, s.minus(n), s.gminus(n), s.gplus(n)};
  return {m, n, s.plus(m), s.gplus(m), s.gminus(m)};
}

/// v moved into the interval spanned by the upstream and downstream block values.
inline double clamp_face(double v, double cC, double cD) {
  return std::max(std::min(cC, cD), std::min(std::max(cC, cD), v));
}

/// Linear extrapolation through the centres of U and C to the face of C.
inline double two_point_value(double cU, double cC, double GU) {
  return cC + 3.0 * GU * (cC - cU);
}

/// The third-order (IUPSTW 3) or TVD (IUPSTW 4) face value from the stencil values; any other option
/// keeps `current`. The thresholds are the single-precision values of the scheme, compared in double.
inline double high_order_value(int IUPSTW, double current, double cU, double cC, double cD, double GU,
                               double GD) {
  const double smooth_floor = double(1.0e-5f), curvature = double(0.3f);
  const double band_low = double(0.35f), band_high = double(0.65f), gradient_floor = double(1.0e-10f);
  if (IUPSTW == 3) {
    const double span = cD - cU;
    const double smooth_value = cC + 2.0 * GD * (cD - cC) + GU * (cC - cU);
    const bool rough =
        std::abs(span) > smooth_floor && std::abs(cD - 2.0 * cC + cU) > curvature * std::abs(span);
    if (!rough) return smooth_value;
    const double l = (cC - cU) / span;
    double e;
    if (l > -1.0 && l <= 0.0) {
      e = (GU + 1.0 - 4.0 * GD) * l;
    } else if ((l >= 0.0 && l < band_low) || (l > band_high && l <= 1.0)) {
      e = (std::sqrt(l * (1.0 - l) * (1.0 - l) * (1.0 - l)) - l * l) / ((1.0 - l) - l);
    } else if (l > 1.0 && l < 1.5) {
      e = (2.0 * GD - 3.0 * GU) * (1.0 - l) + l;
    } else {
      return smooth_value;
    }
    return cU + e * span;
  }
  if (IUPSTW == 4) {
    double f = 0.0;
    if (std::abs(cD - cC) > gradient_floor) {
      const double r = (GD / GU) * (cC - cU) / (cD - cC);
      f = std::max(0.0, std::min(GD, std::min(GU * r, (r + 2.0) / 3.0)));
    }
    return cC + (f / GD) * (cD - cC);
  }
  return current;
}

/// The directions with at least three blocks, in the order x, y, z: the extrapolating rules need a
/// block behind the upstream block.
template <class Face>
inline void for_each_long_direction(Face&& face) {
  for (int d : {3, 1, 2}) {
    const FaceDirection f = face_direction(d);
    if (f.blocks >= 3) face(f);
  }
}

}  // namespace mrx
