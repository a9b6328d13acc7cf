// The diffusive and dispersive rates of the tracers: per phase, molecular diffusion plus the normal
// entry of the dispersion tensor driven by the concentration difference across each + face, and the
// two cross entries driven by the gradients along the face at its upstream block. Each face's flux is
// weighted by the area of the block that owns the face on both of its sides, so the rates conserve
// tracer whatever the block sizes. The faces of a block that carries the tracer through within the step
// (tracer_throughput) carry no dispersion: what such a block holds leaves with its outflow.
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "processes/tracer_stages.hpp"
#include "transport/dispersion_model.hpp"

namespace mrx {

namespace {

/// The arrays of one axis, a = 0 x, 1 y, 2 z.
struct TracerAxis {
  int minus_column, plus_column, d;
  const Array<double, 1>& size;
  Array<double, 1>& flux;
};

TracerAxis tracer_axis(int a) {
  auto& G = GRID;
  auto& D = DISPERSION;
  if (a == 0) return {5, 6, 3, G.DXB, D.DFLUXX};
  if (a == 1) return {1, 2, 1, G.DYB, D.DFLUXY};
  return {3, 4, 2, G.DZB, D.DFLUXZ};
}

bool present(int n, int p) {
  return is_set(BLOCKSTATE.IPHASE(n, p));
}

/// The gradient of the tracer concentration C along axis e at block u, through the neighbours that
/// hold phase p.
double gradient(const TracerAxis& e, const Array<double, 3>& C, int u, int p, int t) {
  const auto& INBR = GRID.INBR;
  const int L = INBR(u, e.minus_column), R = INBR(u, e.plus_column);
  const bool lu = L > 0 && present(L, p), ru = R > 0 && present(R, p);
  const double cu = C(u, p, t);
  return block_gradient(0, cu, lu ? C(L, p, t) : cu, ru ? C(R, p, t) : cu, e.size(u), lu ? e.size(L) : 0.0,
                        ru ? e.size(R) : 0.0, lu, ru);
}

}  // namespace

void tracer_dispersion() {
  auto& T = TRACERS;
  const auto& B = BLOCKSTATE;
  const auto& G = GRID;
  const auto& P = POLYMER;
  auto& por = BLOCKSTATE.BWORK1;
  const int NB = G.NB, NP = COMPONENTS.NP, NCTR = T.NCTR;
  const TracerAxis axes[3] = {tracer_axis(0), tracer_axis(1), tracer_axis(2)};

  for (int t = 1; t <= NCTR; ++t) {
    for (const TracerAxis& e : axes)
      for (int n = 1; n <= NB; ++n) e.flux(n) = 0.0;
    const double scale = (P.IFPLYT == 1 && t == P.NPOLYT) ? P.EPRPLY : 1.0;
    for (int n = 1; n <= NB; ++n) por(n) = B.PORP(n) * scale;

    for (int p = 1; p <= NP; ++p) {
      const double diff = T.DIFFT(p, t);
      for (int a = 0; a < 3; ++a) {
        const TracerAxis& e = axes[a];
        // The cross entries of the + face of axis a act on the gradients along the two other axes,
        // taken in the order x, y, z.
        const int b1 = a == 0 ? 1 : 0, b2 = a == 2 ? 1 : 2;
        const TracerAxis& c1 = axes[b1];
        const TracerAxis& c2 = axes[b2];
        const auto& normal = dispersion_tensor(a, a);
        const auto& cross1 = dispersion_tensor(a, b1);
        const auto& cross2 = dispersion_tensor(a, b2);
        for (int n = 1; n <= NB; ++n) {
          const int E = G.INBR(n, e.plus_column);
          const int u = B.IUPW(n, p, e.d);
          // A block that carries the tracer through exchanges none by dispersion.
          if (T.through(n, t) != 0 || (E > 0 && T.through(E, t) != 0)) continue;
          if (E > 0 && u > 0 && present(n, p) && present(E, p)) {
            const double diffusive = diff * por(u) * B.SAT(u, p) + normal(n, p);
            e.flux(n) += diffusive * B.DENMAS(u, p) * 2.0 * (T.TRCONC2(E, p, t) - T.TRCONC2(n, p, t)) /
                         (e.size(E) + e.size(n));
          }
          if (u > 0 && present(u, p)) {
            e.flux(n) += B.DENMAS(u, p) * (cross1(n, p) * gradient(c1, T.TRCONC2, u, p, t) +
                                           cross2(n, p) * gradient(c2, T.TRCONC2, u, p, t));
          }
        }
      }
    }

    // Net rate: each face's flux times the face area of the block that owns it, into the owner and
    // out of its + neighbour.
    for (int n = 1; n <= NB; ++n) {
      double r = 0.0;
      const double Ax = G.DYB(n) * G.DZB(n), Ay = G.DXB(n) * G.DZB(n), Az = G.DXB(n) * G.DYB(n);
      r += Ay * DISPERSION.DFLUXY(n) + Az * DISPERSION.DFLUXZ(n) + Ax * DISPERSION.DFLUXX(n);
      const int my = G.INBR(n, 1), mz = G.INBR(n, 3), mx = G.INBR(n, 5);
      if (my > 0) r -= G.DXB(my) * G.DZB(my) * DISPERSION.DFLUXY(my);
      if (mz > 0) r -= G.DXB(mz) * G.DYB(mz) * DISPERSION.DFLUXZ(mz);
      if (mx > 0) r -= G.DYB(mx) * G.DZB(mx) * DISPERSION.DFLUXX(mx);
      T.DTRTOT(n, t) += r;
    }
  }
}

}  // namespace mrx
