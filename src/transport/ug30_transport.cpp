// The element transport of grid type 30. UPSTREAM_G30 picks, per element edge and phase, the end
// vertex upstream of the edge's interface from the flow out of the first end vertex's sub-control
// volume (gravity included, with the element's phase density); UG30_ELEM_MOBILITY turns those weights
// into the interface molar mobilities UPMOBEL, clamped between the two end-vertex values; after the
// solve COMP_UPDATE_G30 evaluates the element coefficients the pressure equation built from UPMOBEL
// with the new potentials and forms DTNK (an interface at rest when the weights were set carrying what
// leaves the end vertex the step's flow leaves), adding every well completion and the dispersive rates.
#include <algorithm>

#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/dispersion.hpp"
#include "data/flags.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "data/wells.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// Molar mobility kr xi / mu of phase p in block v [lb-mole/(ft3 cp)]; 0 where the phase is absent.
inline double molar_mobility(int v, int p) {
  const auto& B = BLOCKSTATE;
  if (!is_set(B.IPHASE(v, p))) return 0.0;
  return B.RELPRM(v, p) * B.DENM(v, p) / B.VISCPH(v, p);
}

/// The rate per unit mobility into the sub-control volume of the first end vertex a of edge j of
/// element e across the edge's interface, from the potentials phi of the element's vertices: sum over
/// l of G(a, l, e) phi(l), G the coefficient table of the interface's position among a's three.
inline double edge_rate(int j, int e, const double* phi) {
  const auto& U = UGRID;
  const Array<double, 3>* slots[3] = {&U.G1, &U.G2, &U.G3};
  const int a = U.IEDGND(1, j, e);
  const Array<double, 3>& G = *slots[U.IEDPOS(a, j, e) - 1];
  double q = 0.0;
  for (int l = 1; l <= U.NVEN(e); ++l) q += G(a, l, e) * phi[l - 1];
  return q;
}

/// s held inside the interval between the two end-vertex values ma and mb.
inline double clamp_between(double ma, double mb, double s) {
  return std::min(std::max(ma, mb), std::max(std::min(ma, mb), s));
}

}  // namespace

void UPSTREAM_G30() {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  const auto& ZGP = GRID.ZGP;
  auto& IUPEL = UGRID.IUPEL;
  auto& REST = UGRID.interface_at_rest;
  const int NP = COMPONENTS.NP;
  const double g = 1.0 / 144.0;  // psi per ft of head of 1 lbm/ft3
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e), edges = U.NEDGE(e);
    for (int p = 1; p <= NP; ++p)
      for (int v = 1; v <= n; ++v)
        for (int j = 1; j <= edges; ++j) IUPEL(j, v, p, e) = 0.0;
    for (int p = 1; p <= NP; ++p) {
      double phi[8];
      for (int l = 1; l <= n; ++l) {
        const int s = U.NVE(l, e);
        phi[l - 1] = B.PRES(s) + B.PCAP(s, p) - U.ELDEN(e, p) * ZGP(s) * g;
      }
      // Equal potentials at every vertex: the element is at rest, and its flows S are rounding only.
      bool level = true;
      for (int l = 2; l <= n; ++l) level = level && phi[l - 1] == phi[0];
      for (int j = 1; j <= edges; ++j) {
        const int a = U.IEDGND(1, j, e), b = U.IEDGND(2, j, e);
        // The flow out of a's sub-control volume across this edge's interface, per unit mobility.
        const double S = -edge_rate(j, e, phi);
        IUPEL(j, S >= 0.0 ? a : b, p, e) = 1.0;
        REST(j, p, e) = S == 0.0 || level;
      }
    }
  }
}

void UG30_ELEM_MOBILITY() {
  const auto& U = UGRID;
  const auto& XPH = BLOCKSTATE.XPH;
  const auto& IUPEL = U.IUPEL;
  auto& UPMOBEL = UGRID.UPMOBEL;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  // Not cleared first: every entry that is read (the element coefficients, the component update) is
  // written below at every call: the hydrocarbon components of phases 2..NP and the water of phase 1
  // at each of the element's edges, and the edges of a vertex's sub-control volume are edges of its
  // element. The other entries keep what they held.
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e), edges = U.NEDGE(e);
    int V[8];
    for (int m = 1; m <= n; ++m) V[m - 1] = U.NVE(m, e);
    double lam[8];
    // Hydrocarbon components of phases 2..NP.
    for (int p = 2; p <= NP; ++p) {
      for (int m = 1; m <= n; ++m) lam[m - 1] = molar_mobility(V[m - 1], p);
      for (int j = 1; j <= edges; ++j) {
        const int a = U.IEDGND(1, j, e), b = U.IEDGND(2, j, e);
        const int A = V[a - 1], Bv = V[b - 1];
        // The vertices of positive weight, in ascending order (one with the upstream weights).
        int up[8], nup = 0;
        for (int m = 1; m <= n; ++m)
          if (IUPEL(j, m, p, e) > 0.0) up[nup++] = m;
        for (int k = 1; k <= NC; ++k) {
          const double ma = lam[a - 1] * XPH(A, p, k), mb = lam[b - 1] * XPH(Bv, p, k);
          double s = 0.0;
          for (int i = 0; i < nup; ++i) {
            const int m = up[i];
            s += IUPEL(j, m, p, e) * XPH(V[m - 1], p, k) * lam[m - 1];
          }
          UPMOBEL(j, k, p, e) = clamp_between(ma, mb, s);
        }
      }
    }
    // Water of the aqueous phase.
    for (int m = 1; m <= n; ++m) lam[m - 1] = molar_mobility(V[m - 1], 1);
    for (int j = 1; j <= edges; ++j) {
      const int a = U.IEDGND(1, j, e), b = U.IEDGND(2, j, e);
      double s = 0.0;
      for (int m = 1; m <= n; ++m) {
        const double w = IUPEL(j, m, 1, e);
        if (w > 0.0) s += w * lam[m - 1];
      }
      UPMOBEL(j, NC1, 1, e) = clamp_between(lam[a - 1], lam[b - 1], s);
    }
  }
}

void COMP_UPDATE_G30() {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  const auto& W = WELLS;
  const auto& ZGP = GRID.ZGP;
  auto& DTNK = BLOCKSTATE.DTNK;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  const double gamma = 0.0069444444961845875;  // 1/144 in single precision, as the pressure equation
  for (int k = 1; k <= NC1; ++k)
    for (int v = 1; v <= NB; ++v) DTNK(v, k) = 0.0;

  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    int V[8];
    for (int m = 1; m <= n; ++m) V[m - 1] = U.NVE(m, e);
    // Water: ELCOEFW(j, v, e) times the aqueous potential of v, into j.
    for (int v = 1; v <= n; ++v) {
      const int s = V[v - 1];
      const double psi = B.PRES(s) + B.PCAP(s, 1) - U.ELDEN(e, 1) * gamma * ZGP(s);
      for (int j = 1; j <= n; ++j) DTNK(V[j - 1], NC1) += U.ELCOEFW(j, v, e) * psi;
    }
    // Hydrocarbon components carried by phases 2..NP.
    if (NP < 2) continue;
    for (int v = 1; v <= n; ++v) {
      const int s = V[v - 1];
      for (int j = 1; j <= n; ++j) {
        const int r = V[j - 1];
        for (int p = 2; p <= NP; ++p) {
          const double psi = B.PRES(s) + B.PCAP(s, p) - U.ELDEN(e, p) * gamma * ZGP(s);
          for (int k = 1; k <= NC; ++k) DTNK(r, k) += U.ELCOEF(k, p, j, v, e) * psi;
        }
      }
    }
  }

  // An edge whose interface was at rest when the upstream weights were set has the end vertex of the
  // tie upstream (the first; in a level element, either by rounding) whatever the step brings. Where
  // the step's flow leaves the other end vertex, the moles leave with that vertex's molar density and
  // composition: the mobility the element coefficients applied is replaced, keeping the volume
  // mobility kr/mu the pressure equation took.
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e), edges = U.NEDGE(e);
    for (int p = 1; p <= NP; ++p) {
      double psi[8];
      for (int l = 1; l <= n; ++l) {
        const int s = U.NVE(l, e);
        psi[l - 1] = B.PRES(s) + B.PCAP(s, p) - U.ELDEN(e, p) * gamma * ZGP(s);
      }
      for (int j = 1; j <= edges; ++j) {
        if (!U.interface_at_rest(j, p, e)) continue;
        const double q = edge_rate(j, e, psi);  // into the first end vertex
        if (q == 0.0) continue;
        const int al = U.IEDGND(1, j, e);
        const int a = U.NVE(al, e), b = U.NVE(U.IEDGND(2, j, e), e);
        const int chosen = U.IUPEL(j, al, p, e) > 0.0 ? a : b, leaving = q > 0.0 ? b : a;
        if (leaving == chosen) continue;
        const bool both = is_set(B.IPHASE(a, p)) && is_set(B.IPHASE(b, p));
        const double m = both ? B.RELPRM(chosen, p) / B.VISCPH(chosen, p) * B.DENM(leaving, p) : 0.0;
        if (p == 1) {
          const double d = (m - U.UPMOBEL(j, NC1, 1, e)) * q;
          DTNK(a, NC1) += d;
          DTNK(b, NC1) -= d;
          continue;
        }
        for (int k = 1; k <= NC; ++k) {
          const double d = (m * B.XPH(leaving, p, k) - U.UPMOBEL(j, k, p, e)) * q;
          DTNK(a, k) += d;
          DTNK(b, k) -= d;
        }
      }
    }
  }

  // Every completion of every well, whatever its type or state (a shut well has zero rates).
  for (int w = 1; w <= W.NW; ++w)
    for (int q = 1; q <= W.LZLAST(w); ++q) {
      const int v = W.IWCBLK(q, w);
      for (int k = 1; k <= NC1; ++k) DTNK(v, k) += W.WCOMPF(w, q, k);
    }

  // The dispersive rates of the hydrocarbon components, on every call.
  const auto& DISPFLX = DISPERSION.DISPFLX;
  for (int k = 1; k <= NC; ++k)
    for (int v = 1; v <= NB; ++v) DTNK(v, k) += DISPFLX(v, k);
}

}  // namespace mrx
