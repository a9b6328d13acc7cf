// DISPERSION_CART and DISPERSION_AQ: the net rates at which diffusion and mechanical dispersion carry
// each component into each block of a Cartesian grid, from the face flux densities
// rho (D_molecular + D_mechanical) grad x of every + face: DISPFLX for the hydrocarbon components in
// the hydrocarbon phases, AQDISP for every component and water in the aqueous phase.
#include "data/groups.hpp"
#include "transport/dispersion_model.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// The flux-density arrays of the + faces: DFLUXX, DFLUXY, DFLUXZ.
Array<double, 1>& face_flux_density(int a) {
  auto& D = DISPERSION;
  return a == 0 ? D.DFLUXX : a == 1 ? D.DFLUXY : D.DFLUXZ;
}

void clear_face_flux_densities() {
  const int NB = GRID.NB;
  for (int a = 0; a < 3; ++a) {
    const auto F = column(face_flux_density(a));
    for (int n = 1; n <= NB; ++n) F(n) = 0.0;
  }
}

/// Adds to the flux density of every + face the term of phase p for the mole fraction X: along the
/// face, where p is present on both sides, (DIFF PORP(u) SAT(u,p) + Dn) DENM(u,p) 2 (X(q) - X(n)) /
/// (L(q) + L(n)); across it, where the upstream block u holds p, DENM(u,p) Dt grad_t X(u) for the two
/// transverse axes t, the gradient at u by the central or one-sided rule.
void add_face_flux_densities(int p, Column<const double> X, double DIFF) {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  const int NB = G.NB;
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
  // The transverse axes of each face in the order their terms are added: x: y, z; y: x, z; z: x, y.
  constexpr int FIRST[3] = {1, 0, 0}, SECOND[3] = {2, 2, 1};
  const auto PORP = column(B.PORP);
  const auto present = column(B.IPHASE, p);
  const auto S = column(B.SAT, p);
  const auto rho = column(B.DENM, p);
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
    const auto F = column(face_flux_density(a));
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

/// rate(n) += what the faces of block n bring in: the flux density of its + faces, less that of its
/// − neighbours' + faces. Each face term is taken with the area of the block that owns the face, so a
/// face conserves moles where the cross-sections of its two blocks differ.
void add_face_flux_differences(Column<double> rate) {
  const auto& G = GRID;
  const int NB = G.NB;
  const auto my = column(G.INBR, 1), mz = column(G.INBR, 3), mx = column(G.INBR, 5);
  const auto DX = column(G.DXB), DY = column(G.DYB), DZ = column(G.DZB);
  const auto FX = column(DISPERSION.DFLUXX), FY = column(DISPERSION.DFLUXY), FZ = column(DISPERSION.DFLUXZ);
  for (int n = 1; n <= NB; ++n) {
    const int jy = my(n), jz = mz(n), jx = mx(n);
    double r = rate(n);
    if (jy > 0) r -= FY(jy) * DX(jy) * DZ(jy);
    r += FY(n) * DX(n) * DZ(n);
    if (jz > 0) r -= FZ(jz) * DX(jz) * DY(jz);
    r += FZ(n) * DX(n) * DY(n);
    if (jx > 0) r -= FX(jx) * DY(jx) * DZ(jx);
    r += FX(n) * DY(n) * DZ(n);
    rate(n) = r;
  }
}

/// out(n,k) = 0 for blocks 1..NB and columns 1..K.
void clear_rates(Array<double, 2>& out, int K) {
  const int NB = GRID.NB;
  for (int k = 1; k <= K; ++k) {
    const auto c = column(out, k);
    for (int n = 1; n <= NB; ++n) c(n) = 0.0;
  }
}

}  // namespace

void DISPERSION_CART() {
  const auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  for (int p = 1; p <= NP; ++p) clear_dispersion_columns(p);
  clear_rates(D.DISPFLX, NC + 1);
  for (int p = 1; p <= NP; ++p) dispersion_velocities(p);
  // Unlike the aqueous coefficients, the hydrocarbon phases are scaled whatever the polymer option.
  const bool scaled = scaled_dispersion_option(D.MDISP);
  for (int p = 2; p <= NP; ++p) dispersion_tensor_of_phase(p, D.ALPHAL(p), D.ALPHAT(p), scaled);
  for (int k = 1; k <= NC; ++k) {
    clear_face_flux_densities();
    for (int p = 2; p <= NP; ++p) add_face_flux_densities(p, column(B.XPH, p, k), D.DIFFM(p, k));
    add_face_flux_differences(column(D.DISPFLX, k));
  }
}

void DISPERSION_AQ() {
  const auto& B = BLOCKSTATE;
  auto& A = AQUEOUS;
  const auto& D = DISPERSION;
  const auto& XWAQ = A.XWAQ;
  DISP_COEF();
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  if (NC1 <= 0) return;
  clear_rates(A.AQDISP, NC1);
  for (int k = 1; k <= NC1; ++k) {
    // The dissolved components move with their aqueous mole fractions, water with XWAQ.
    const Column<const double> f = k <= NC ? column(B.XPH, 1, k) : column(XWAQ);
    clear_face_flux_densities();
    add_face_flux_densities(1, f, D.DIFFM(1, k));
    add_face_flux_differences(column(A.AQDISP, k));
  }
}

}  // namespace mrx
