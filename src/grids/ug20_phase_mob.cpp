// Element phase mobilities and upstream tracing of grid type 20, routines that no step of the run calls.
// UG20_ELEM_PHASE_MOB forms the upstream volumetric mobility kr/mu of every phase at every interface
// of an element from the upstream weights IUPEL. UG20_TRACE_UPSTREAM sets those weights by tracing
// back from each element point along the phase velocity given there (VXPEL, VYPEL) to the element
// edge the backward ray crosses, and shares the weight between that edge's two vertices by linear
// interpolation at the crossing.
#include <cmath>

#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/constants.hpp"
#include "data/flags.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_quad.hpp"

namespace mrx {

namespace {

/// The vertex count of element e that these routines use: 3 for a triangle, else 4.
inline int corner_count(int e) {
  return UGRID.NVEN(e) == 3 ? 3 : 4;
}

/// Volumetric mobility kr/mu of phase p at vertex v [1/cp]; 0 where the phase is absent or its
/// viscosity is not above 1e-10.
inline double volumetric_mobility(int v, int p) {
  const auto& B = BLOCKSTATE;
  if (!is_set(B.IPHASE(v, p)) || !(B.VISCPH(v, p) > CONSTANTS.EPS10)) return 0.0;
  return B.RELPRM(v, p) / B.VISCPH(v, p);
}

/// Point k of element e with corners x, y: the midpoint of interface k, which runs from the midpoint
/// of edge k (corners k, k + 1) to the element's centre (a triangle's centroid; the image of the
/// reference centre of a quadrilateral).
void element_point(int n, const double* x, const double* y, int k, double& px, double& py) {
  if (n == 3) {
    const int a = k - 1, b = k % 3;
    const double cx = (x[0] + x[1] + x[2]) / 3.0, cy = (y[0] + y[1] + y[2]) / 3.0;
    px = 0.5 * (0.5 * (x[a] + x[b]) + cx);
    py = 0.5 * (0.5 * (y[a] + y[b]) + cy);
    return;
  }
  static constexpr double XI[4] = {1, -1, -1, 1}, ETA[4] = {1, 1, -1, -1};
  const double xi = QUAD_FACE_XI[k - 1], eta = QUAD_FACE_ETA[k - 1];
  px = py = 0.0;
  for (int a = 0; a < 4; ++a) {
    const double N = (1.0 + xi * XI[a]) * (1.0 + eta * ETA[a]) / 4.0;
    px += N * x[a], py += N * y[a];
  }
}

}  // namespace

void UG20_ELEM_PHASE_MOB() {
  const auto& U = UGRID;
  auto& PMOBEL = UGRID.PMOBEL;
  const int NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int e = 1; e <= U.NOE; ++e) {
      const int n = corner_count(e);
      double lam[4];
      for (int a = 1; a <= n; ++a) lam[a - 1] = volumetric_mobility(U.NVE(a, e), p);
      for (int f = 1; f <= n; ++f) {
        double s = 0.0;
        for (int a = 1; a <= n; ++a) s += U.IUPEL(f, a, p, e) * lam[a - 1];
        PMOBEL(e, f, p) = s;
      }
    }
}

void UG20_TRACE_UPSTREAM() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& IUPEL = UGRID.IUPEL;
  const int NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = corner_count(e);
    double x[4], y[4];
    for (int a = 0; a < n; ++a) x[a] = G.XGP(U.NVE(a + 1, e)), y[a] = G.YGP(U.NVE(a + 1, e));
    for (int k = 1; k <= n; ++k) {
      double px, py;
      element_point(n, x, y, k, px, py);
      for (int p = 1; p <= NP; ++p) {
        const double ux = U.VXPEL(e, k, p), uy = U.VYPEL(e, k, p);
        // The nearest edge crossed by the backward ray P - t u, t > 0, at A + s (B - A).
        int hit = 0;
        double t_hit = 0.0, s_hit = 0.0;
        for (int j = 1; j <= n; ++j) {
          const int a = j - 1, b = j % n;
          const double dx = x[b] - x[a], dy = y[b] - y[a];
          const double det = ux * dy - dx * uy;
          if (det == 0.0) continue;  // ray parallel to the edge (or no velocity)
          const double rx = x[a] - px, ry = y[a] - py;
          const double t = (dx * ry - rx * dy) / det;
          const double s = (uy * rx - ux * ry) / det;
          if (!(t > 0.0) || s < -EPS10 || s > 1.0 + EPS10) continue;
          if (hit == 0 || t < t_hit) hit = j, t_hit = t, s_hit = s;
        }
        if (hit == 0) continue;  // the point keeps its weights
        const int a = hit - 1, b = hit % n;
        const double cx = x[a] + s_hit * (x[b] - x[a]), cy = y[a] + s_hit * (y[b] - y[a]);
        const double da = std::hypot(cx - x[a], cy - y[a]), db = std::hypot(cx - x[b], cy - y[b]);
        if (!(da + db > 0.0)) continue;  // an edge of zero length carries no interpolation
        for (int v = 1; v <= 4; ++v) IUPEL(k, v, p, e) = 0.0;
        if (hit == k) {
          // The crossing lies on the point's own edge: all the weight to its nearer vertex.
          IUPEL(k, (da <= db ? a : b) + 1, p, e) = 1.0;
        } else {
          IUPEL(k, a + 1, p, e) = db / (da + db);
          IUPEL(k, b + 1, p, e) = da / (da + db);
        }
      }
    }
  }
}

}  // namespace mrx
