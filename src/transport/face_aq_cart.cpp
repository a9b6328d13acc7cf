// FACE_AQ_INIT, FACE_AQ_2PT and FACE_AQ_HO: the aqueous-phase slice (phase 1, components 1..NC and
// water NC+1) of the face compositions XUPX, XUPY, XUPZ: first the upstream block values, then the
// two-point or the third-order / TVD values where their presence conditions hold.
#include "data/groups.hpp"
#include "transport/face_values.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// The aqueous block value of component k: XPH(.,1,k) for the dissolved components, XWAQ for water.
Column<const double> aqueous_value(int k) {
  const auto& B = BLOCKSTATE;
  const auto& XWAQ = AQUEOUS.XWAQ;
  return k <= COMPONENTS.NC ? column(B.XPH, 1, k) : column(XWAQ);
}

/// For every face of direction f with a plus neighbour and a phase-1 upstream block, calls
/// kernel(n, stencil) with the stencil in the direction of flow.
template <class Kernel>
inline void for_each_aqueous_face(const FaceDirection& f, Kernel&& kernel) {
  const int NB = GRID.NB;
  const StencilColumns s = stencil_columns(f);
  const auto up = column(BLOCKSTATE.IUPW, 1, f.d);
  for (int n = 1; n <= NB; ++n) {
    const int u = up(n), m = s.plus(n);
    if (u > 0 && m > 0) kernel(n, face_stencil(s, n, m, u));
  }
}

/// Scales the aqueous face composition of every face to sum 1 where the sum exceeds EPS10, then sets
/// every aqueous face mole fraction below EPS10 to 0 (so a composition may end slightly below 1).
void normalise_aqueous_faces() {
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NC1 = COMPONENTS.NC + 1;
  const double EPS10 = CONSTANTS.EPS10;
  for (int d = 1; d <= 3; ++d) {
    const FaceDirection f = face_direction(d);
    const auto plus = column(GRID.INBR, f.plus_column);
    const auto sum = column(B.BWORK1);
    for (int n = 1; n <= NB; ++n) sum(n) = 0.0;
    for (int k = 1; k <= NC1; ++k) {
      const auto face = column(f.xup, 1, k);
      for (int n = 1; n <= NB; ++n)
        if (plus(n) > 0) sum(n) += face(n);
    }
    for (int k = 1; k <= NC1; ++k) {
      const auto face = column(f.xup, 1, k);
      for (int n = 1; n <= NB; ++n)
        if (sum(n) > EPS10 && plus(n) > 0) face(n) = face(n) / sum(n);
    }
    for (int k = 1; k <= NC1; ++k) {
      const auto face = column(f.xup, 1, k);
      for (int n = 1; n <= NB; ++n)
        if (face(n) < EPS10) face(n) = 0.0;
    }
  }
}

}  // namespace

void FACE_AQ_INIT() {
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NC1 = COMPONENTS.NC + 1;
  for (int d = 1; d <= 3; ++d) {
    const FaceDirection f = face_direction(d);
    for (int k = 1; k <= NC1; ++k) {
      const auto face = column(f.xup, 1, k);
      for (int n = 1; n <= NB; ++n) face(n) = 0.0;
    }
  }
  for_each_direction([&](const FaceDirection& f) {
    const auto up = column(B.IUPW, 1, f.d);
    for (int k = 1; k <= NC1; ++k) {
      const auto V = aqueous_value(k);
      const auto face = column(f.xup, 1, k);
      for (int n = 1; n <= NB; ++n) {
        const int u = up(n);
        if (u > 0) face(n) = V(u);
      }
    }
  });
}

void FACE_AQ_2PT() {
  const auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC, NC1 = NC + 1;
  const double EPS10 = CONSTANTS.EPS10;
  const auto sat = column(B.SAT, 1);
  for_each_long_direction([&](const FaceDirection& f) {
    for (int k = 1; k <= NC1; ++k) {
      const auto V = aqueous_value(k);
      const auto face = column(f.xup, 1, k);
      for_each_aqueous_face(f, [&](int n, const Stencil& st) {
        if (!(sat(st.C) > EPS10) || st.U <= 0 || !(sat(st.U) > EPS10)) return;
        double cD = V(st.D);
        // Water: a downstream block without the aqueous phase bounds the face by 0, on the y faces
        // and on the z faces of backward flow (kept as the scheme has it).
        if (k == NC1 && sat(st.D) < EPS10) {
          const bool forward = st.D != n;
          if (f.d == 1 || (f.d == 2 && !forward)) cD = 0.0;
        }
        const double cC = V(st.C);
        face(n) = clamp_face(two_point_value(V(st.U), cC, st.GU), cC, cD);
      });
    }
  });
  normalise_aqueous_faces();
}

void FACE_AQ_HO() {
  const int NC1 = COMPONENTS.NC + 1, IUPSTW = RUNCONTROL.IUPSTW;
  const double EPS10 = CONSTANTS.EPS10;
  for_each_long_direction([&](const FaceDirection& f) {
    for (int k = 1; k <= NC1; ++k) {
      const auto V = aqueous_value(k);
      const auto face = column(f.xup, 1, k);
      for_each_aqueous_face(f, [&](int n, const Stencil& st) {
        if (!(V(st.C) > EPS10) || st.U <= 0 || !(V(st.U) > EPS10) || !(V(st.D) > EPS10)) return;
        const double v = high_order_value(IUPSTW, face(n), V(st.U), V(st.C), V(st.D), st.GU, st.GD);
        face(n) = clamp_face(v, V(st.C), V(st.D));
      });
    }
  });
  normalise_aqueous_faces();
}

}  // namespace mrx
