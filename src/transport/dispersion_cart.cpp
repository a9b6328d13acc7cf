// DISPERSION_CART: the net rate DISPFLX at which diffusion and mechanical dispersion in the
// hydrocarbon phases carry each hydrocarbon component into each block of a Cartesian grid, from the
// face flux densities rho (D_molecular + D_mechanical) grad x of every + face.
#include "data/groups.hpp"
#include "transport/dispersion_model.hpp"
#include "transport/transport.hpp"

namespace mrx {

void DISPERSION_CART() {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  const int NB = G.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  for (int p = 1; p <= NP; ++p) clear_dispersion_columns(p);
  for (int k = 1; k <= NC + 1; ++k) {
    const auto flx = column(D.DISPFLX, k);
    for (int n = 1; n <= NB; ++n) flx(n) = 0.0;
  }
  for (int p = 1; p <= NP; ++p) dispersion_velocities(p);
  // Unlike the aqueous coefficients, the hydrocarbon phases are scaled whatever the polymer option.
  const bool scaled = scaled_dispersion_option(D.MDISP);
  for (int p = 2; p <= NP; ++p) dispersion_tensor_of_phase(p, D.ALPHAL(p), D.ALPHAT(p), scaled);
  if (NC < 1) return;

  Column<const int> minus[3], plus[3];
  Column<const double> size[3];
  int d[3];
  for (int a = 0; a < 3; ++a) {
    const DispersionAxis x = dispersion_axis(a);
    minus[a] = column(G.INBR, x.minus_column);
    plus[a] = column(G.INBR, x.plus_column);
    size[a] = column(x.size);
    d[a] = x.d;
  }
  const Column<double> flux[3] = {column(D.DFLUXX), column(D.DFLUXY), column(D.DFLUXZ)};
  // The transverse axes of each face in the order their terms are added: x: y, z; y: x, z; z: x, y.
  constexpr int FIRST[3] = {1, 0, 0}, SECOND[3] = {2, 2, 1};
  const auto PORP = column(B.PORP);
  const auto DX = column(G.DXB), DY = column(G.DYB), DZ = column(G.DZB);

  for (int k = 1; k <= NC; ++k) {
    for (int a = 0; a < 3; ++a)
      for (int n = 1; n <= NB; ++n) flux[a](n) = 0.0;
    for (int p = 2; p <= NP; ++p) {
      const auto present = column(B.IPHASE, p);
      const auto S = column(B.SAT, p);
      const auto rho = column(B.DENM, p);
      const auto X = column(B.XPH, p, k);
      const double DIFF = D.DIFFM(p, k);
      /// The gradient of X at block u along axis t by the central or one-sided rule.
      const auto gradient = [&](int u, int t) {
        const int qm = minus[t](u), qp = plus[t](u);
        const bool m_usable = qm > 0 && present(qm), p_usable = qp > 0 && present(qp);
        return block_gradient(2, X(u), m_usable ? X(qm) : 0.0, p_usable ? X(qp) : 0.0, size[t](u),
                              m_usable ? size[t](qm) : 0.0, p_usable ? size[t](qp) : 0.0, m_usable, p_usable);
      };
      for (int a = 0; a < 3; ++a) {
        const int t1 = FIRST[a], t2 = SECOND[a];
        const auto up = column(B.IUPW, p, d[a]);
        const auto Dn = column(dispersion_tensor(a, a), p);
        const auto D1 = column(dispersion_tensor(a, t1), p), D2 = column(dispersion_tensor(a, t2), p);
        const auto F = flux[a];
        const auto L = size[a];
        for (int n = 1; n <= NB; ++n) {
          const int q = plus[a](n), u = up(n);
          if (u <= 0) continue;
          if (q > 0 && present(n) && present(q))
            F(n) += (DIFF * PORP(u) * S(u) + Dn(n)) * rho(u) * 2.0 * (X(q) - X(n)) / (L(q) + L(n));
          if (present(u)) {
            F(n) += rho(u) * D1(n) * gradient(u, t1);
            F(n) += rho(u) * D2(n) * gradient(u, t2);
          }
        }
      }
    }
    // Each face enters the block that owns it and leaves its plus neighbour, with the owner's face
    // area on both sides so that the face conserves moles where the cross-sections differ.
    const auto flx = column(D.DISPFLX, k);
    const auto my = minus[1], mz = minus[2], mx = minus[0];
    for (int n = 1; n <= NB; ++n) {
      const int jy = my(n), jz = mz(n), jx = mx(n);
      double r = flx(n);
      if (jy > 0) r -= flux[1](jy) * DX(jy) * DZ(jy);
      r += flux[1](n) * DX(n) * DZ(n);
      if (jz > 0) r -= flux[2](jz) * DX(jz) * DY(jz);
      r += flux[2](n) * DX(n) * DY(n);
      if (jx > 0) r -= flux[0](jx) * DY(jx) * DZ(jx);
      r += flux[0](n) * DY(n) * DZ(n);
      flx(n) = r;
    }
  }
}

}  // namespace mrx
