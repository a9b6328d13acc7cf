// FACE_COMP_2PT, FACE_KR_2PT, FACE_COMP_HO and FACE_KR_HO: higher-order face compositions and face
// relative permeabilities of the Cartesian faces. Each replaces the first-order values of
// FACE_UPSTREAM_CART where its presence conditions hold and leaves them everywhere else.
#include "data/groups.hpp"
#include "transport/face_values.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// Scales the face compositions of the hydrocarbon phases of every face to sum 1 where the sum
/// exceeds EPS10, then sets every face mole fraction below EPS10 to 0. The cut comes after the
/// scaling, so a face composition may sum to slightly less than 1.
void normalise_face_compositions() {
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  for_each_direction([&](const FaceDirection& f) {
    const auto plus = column(GRID.INBR, f.plus_column);
    for (int p = 2; p <= NP; ++p) {
      for (int n = 1; n <= NB; ++n) {
        if (plus(n) <= 0) continue;
        double s = 0.0;
        for (int k = 1; k <= NC; ++k) s += f.xup(n, p, k);
        if (s > EPS10) {
          const double r = 1.0 / s;
          for (int k = 1; k <= NC; ++k) f.xup(n, p, k) *= r;
        }
      }
    }
  });
  for (int d = 1; d <= 3; ++d) {
    auto& xup = face_direction(d).xup;
    for (int k = 1; k <= NC; ++k) {
      for (int p = 2; p <= NP; ++p) {
        const auto face = column(xup, p, k);
        for (int n = 1; n <= NB; ++n)
          if (face(n) < EPS10) face(n) = 0.0;
      }
    }
  }
}

/// For every face of direction f with a plus neighbour and an upstream block in phase p, calls
/// kernel(n, stencil) with the stencil in the direction of flow.
template <class Kernel>
inline void for_each_upstream_face(const FaceDirection& f, int p, Kernel&& kernel) {
  const int NB = GRID.NB;
  const StencilColumns s = stencil_columns(f);
  const auto up = column(BLOCKSTATE.IUPW, p, f.d);
  for (int n = 1; n <= NB; ++n) {
    const int u = up(n), m = s.plus(n);
    if (u > 0 && m > 0) kernel(n, face_stencil(s, n, m, u));
  }
}

}  // namespace

void FACE_COMP_2PT() {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  if (NP < 2 || NC < 1) return;
  for_each_long_direction([&](const FaceDirection& f) {
    for (int p = 2; p <= NP; ++p) {
      const auto sat = column(B.SAT, p);
      for (int k = 1; k <= NC; ++k) {
        const auto x = column(B.XPH, p, k);
        const auto z = column(B.OMFR, k);
        const auto face = column(f.xup, p, k);
        for_each_upstream_face(f, p, [&](int n, const Stencil& st) {
          if (!(sat(st.C) > EPS10) || st.U <= 0) return;
          // Where the upstream block lacks a phase, or a neighbour lacks this phase, the overall
          // composition of that neighbour stands in for its phase composition.
          const double cC = x(st.C);
          const double cU = (B.NPHBLK(st.C) < NP || sat(st.U) < EPS10) ? z(st.U) : x(st.U);
          const double cD = sat(st.D) < EPS10 ? z(st.D) : x(st.D);
          face(n) = clamp_face(two_point_value(cU, cC, st.GU), cC, cD);
        });
      }
    }
  });
  normalise_face_compositions();
}

void FACE_KR_2PT() {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for_each_long_direction([&](const FaceDirection& f) {
    for (int p = 1; p <= NP; ++p) {
      const auto kr = column(B.RELPRM, p);
      const auto sat = column(B.SAT, p);
      const auto face = column(f.facev, p);
      for_each_upstream_face(f, p, [&](int n, const Stencil& st) {
        if (!(kr(st.C) > EPS10) || st.U <= 0 || !(sat(st.U) > EPS10)) return;
        // The downstream value bounds the face whether or not that block holds the phase.
        face(n) = clamp_face(two_point_value(kr(st.U), kr(st.C), st.GU), kr(st.C), kr(st.D));
      });
    }
  });
}

void FACE_COMP_HO() {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, IUPSTW = RUNCONTROL.IUPSTW;
  const double EPS10 = CONSTANTS.EPS10;
  if (NP < 2 || NC < 1) return;
  for_each_long_direction([&](const FaceDirection& f) {
    for (int p = 2; p <= NP; ++p) {
      for (int k = 1; k <= NC; ++k) {
        const auto x = column(B.XPH, p, k);
        const auto face = column(f.xup, p, k);
        // All three block values must exceed EPS10: no higher-order value for a front entering a
        // block without the component.
        for_each_upstream_face(f, p, [&](int n, const Stencil& st) {
          if (!(x(st.C) > EPS10) || st.U <= 0 || !(x(st.U) > EPS10) || !(x(st.D) > EPS10)) return;
          const double v = high_order_value(IUPSTW, face(n), x(st.U), x(st.C), x(st.D), st.GU, st.GD);
          face(n) = clamp_face(v, x(st.C), x(st.D));
        });
      }
    }
  });
  normalise_face_compositions();
}

void FACE_KR_HO() {
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP, IUPSTW = RUNCONTROL.IUPSTW;
  const double EPS10 = CONSTANTS.EPS10;
  for_each_long_direction([&](const FaceDirection& f) {
    for (int p = 1; p <= NP; ++p) {
      const auto kr = column(B.RELPRM, p);
      const auto face = column(f.facev, p);
      for_each_upstream_face(f, p, [&](int n, const Stencil& st) {
        if (!(kr(st.C) > EPS10) || st.U <= 0 || !(kr(st.U) > EPS10) || !(kr(st.D) > EPS10)) return;
        const double v = high_order_value(IUPSTW, face(n), kr(st.U), kr(st.C), kr(st.D), st.GU, st.GD);
        face(n) = clamp_face(v, kr(st.C), kr(st.D));
      });
    }
  });
  for (int d = 1; d <= 3; ++d) {
    auto& facev = face_direction(d).facev;
    for (int p = 1; p <= NP; ++p) {
      const auto face = column(facev, p);
      for (int n = 1; n <= NB; ++n)
        if (face(n) < EPS10) face(n) = 0.0;
    }
  }
}

}  // namespace mrx
