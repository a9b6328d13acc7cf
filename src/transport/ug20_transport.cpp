// Transport on grid type 20, element by element. Interface i of an element separates the sub-control
// volumes of local vertices i and i+1 (cyclically); the flow of a phase across it is the finite-element
// gradient of the vertex potentials (pressure plus capillary pressure, no gravity) times the mobility
// of the vertex upstream of the interface.
//
// UPSTREAM_G20: the upstream weights IUPEL, 1 at the upstream vertex of every interface and phase.
// UG20_ELEM_MOBILITY: the upstream molar mobilities UPMOBEL from those weights; the pressure equation
// builds the element coefficients ELCOEF, ELCOEFW from them.
// COMP_UPDATE_G20: after the solve, the net rate DTNK [lb-mole/day, positive into the control volume]
// of every component from the element coefficients and the new potentials (an interface at rest when
// the weights were set carrying what leaves the vertex the step's flow leaves), the completion rates
// and the dispersive rates.
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/constants.hpp"
#include "data/dispersion.hpp"
#include "data/flags.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "data/wells.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// The rate at which phase p enters the sub-control volume of the first vertex of interface i of
/// element e (n vertices) per unit mobility, at the potentials of now: sum over a of G1(i, a, e)
/// (PRES + PCAP(., p)) of local vertex a. The flow out of the first vertex is its negative.
double interface_rate(int i, int p, int e, int n) {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  double q = 0.0;
  for (int a = 1; a <= n; ++a) {
    const int h = U.NVE(a, e);
    q += U.G1(i, a, e) * (B.PRES(h) + B.PCAP(h, p));
  }
  return q;
}

}  // namespace

double ug20_rest_mobility(int i, int p, int e, double q, int& leaving) {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  if (!U.interface_at_rest(i, p, e) || q == 0.0) return -1.0;
  const int n = U.NVEN(e), second_local = i == n ? 1 : i + 1;
  const int first = U.NVE(i, e), second = U.NVE(second_local, e);
  const int chosen = U.IUPEL(i, i, p, e) != 0.0 ? first : second;
  leaving = q < 0.0 ? first : second;
  if (leaving == chosen) return -1.0;
  if (!is_set(B.IPHASE(first, p)) || !is_set(B.IPHASE(second, p))) return 0.0;
  return B.RELPRM(chosen, p) / B.VISCPH(chosen, p) * B.DENM(leaving, p);
}

void UPSTREAM_G20() {
  auto& U = UGRID;
  auto& IUPEL = U.IUPEL;
  auto& REST = U.interface_at_rest;
  const auto& PRES = BLOCKSTATE.PRES;
  const auto& PCAP = BLOCKSTATE.PCAP;
  const int NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for (int e = 1; e <= U.NOE; ++e) {
    for (int p = 1; p <= NP; ++p)
      for (int v = 1; v <= 4; ++v)
        for (int i = 1; i <= 4; ++i) IUPEL(i, v, p, e) = 0.0;
    for (int p = 1; p <= NP; ++p)
      for (int i = 1; i <= 4; ++i) REST(i, p, e) = 0;
    const int n = U.NVEN(e);
    // A triangle's first vertex is upstream for any flow out of it, a quadrilateral's only for a flow
    // above EPS10: a flow of exactly zero makes the second vertex upstream on both.
    const double above = n == 3 ? 0.0 : EPS10;
    for (int p = 1; p <= NP; ++p) {
      double phi[4];
      for (int v = 1; v <= n; ++v) {
        const int V = U.NVE(v, e);
        phi[v - 1] = PRES(V) + PCAP(V, p);
      }
      // Equal potentials at every vertex: the element is at rest, and its flows F are rounding only.
      bool level = true;
      for (int v = 2; v <= n; ++v) level = level && phi[v - 1] == phi[0];
      for (int i = 1; i <= n; ++i) {
        double F = 0.0;
        for (int v = 1; v <= n; ++v) F -= U.G1(i, v, e) * phi[v - 1];
        const int second = i == n ? 1 : i + 1;
        IUPEL(i, F > above ? i : second, p, e) = 1.0;
        REST(i, p, e) = F == 0.0 || level;
      }
    }
  }
}

void UG20_ELEM_MOBILITY() {
  auto& U = UGRID;
  auto& UPMOBEL = U.UPMOBEL;
  const auto& IUPEL = U.IUPEL;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  const double EPS10 = CONSTANTS.EPS10;
  UPMOBEL.fill(0.0);
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    // The molar mobility kr xi / mu of each phase at each vertex of the element, 0 where it is absent.
    double lambda[4][4] = {};
    int V[4];
    for (int v = 1; v <= n; ++v) {
      V[v - 1] = U.NVE(v, e);
      for (int p = 1; p <= NP; ++p) {
        const int b = V[v - 1];
        if (is_set(B.IPHASE(b, p))) lambda[v - 1][p - 1] = B.RELPRM(b, p) * B.DENM(b, p) / B.VISCPH(b, p);
      }
    }
    for (int i = 1; i <= n; ++i) {
      double water = 0.0;
      for (int v = 1; v <= n; ++v) water += lambda[v - 1][0] * IUPEL(i, v, 1, e);
      UPMOBEL(i, NC1, 1, e) = water;
      for (int p = 2; p <= NP; ++p) {
        for (int k = 1; k <= NC; ++k) {
          double m = 0.0;
          for (int v = 1; v <= n; ++v) m += lambda[v - 1][p - 1] * IUPEL(i, v, p, e) * B.XPH(V[v - 1], p, k);
          UPMOBEL(i, k, p, e) = m;
        }
        // A quadrilateral drops hydrocarbon mobilities below EPS10; a triangle keeps them.
        if (n == 4)
          for (int k = 1; k <= NC; ++k)
            if (UPMOBEL(i, k, p, e) < EPS10) UPMOBEL(i, k, p, e) = 0.0;
      }
    }
  }
}

void COMP_UPDATE_G20() {
  const auto& U = UGRID;
  const auto& W = WELLS;
  auto& DTNK = BLOCKSTATE.DTNK;
  const auto& PRES = BLOCKSTATE.PRES;
  const auto& PCAP = BLOCKSTATE.PCAP;
  const auto& ELCOEF = U.ELCOEF;
  const auto& ECW = U.ELCOEFW;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;

  // 1. From zero.
  for (int k = 1; k <= NC1; ++k)
    for (int v = 1; v <= NB; ++v) DTNK(v, k) = 0.0;

  // 2-3. Element terms: the coefficient of vertex a's potential in the rate into the sub-control
  //      volume of vertex b, times that potential; water in the aqueous phase, then the hydrocarbon
  //      components of phases 2..NP.
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    for (int a = 1; a <= n; ++a) {
      const int s = U.NVE(a, e);
      const double psi = PRES(s) + PCAP(s, 1);
      for (int b = 1; b <= n; ++b) DTNK(U.NVE(b, e), NC1) += ECW(b, a, e) * psi;
    }
    for (int a = 1; a <= n; ++a) {
      const int s = U.NVE(a, e);
      for (int b = 1; b <= n; ++b) {
        const int r = U.NVE(b, e);
        for (int p = 2; p <= NP; ++p) {
          const double psi = PRES(s) + PCAP(s, p);
          for (int k = 1; k <= NC; ++k) DTNK(r, k) += ELCOEF(k, p, b, a, e) * psi;
        }
      }
    }
  }

  // An interface at rest when the upstream weights were set has the vertex of the tie upstream (the
  // second; in a level element, either by rounding) whatever the step brings. Where the step's flow
  // leaves the other vertex, the moles leave with that vertex's molar density and composition: the
  // mobility the element coefficients applied is replaced, keeping the volume mobility kr/mu the
  // pressure equation took.
  const auto& UPMOBEL = U.UPMOBEL;
  const auto& XPH = BLOCKSTATE.XPH;
  const double EPS10 = CONSTANTS.EPS10;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    for (int p = 1; p <= NP; ++p)
      for (int i = 1; i <= n; ++i) {
        if (!U.interface_at_rest(i, p, e)) continue;
        const double q = interface_rate(i, p, e, n);
        int leaving = 0;
        const double m = ug20_rest_mobility(i, p, e, q, leaving);
        if (m < 0.0) continue;
        const int first = U.NVE(i, e), second = U.NVE(i == n ? 1 : i + 1, e);
        if (p == 1) {
          const double d = (m - UPMOBEL(i, NC1, 1, e)) * q;
          DTNK(first, NC1) += d;
          DTNK(second, NC1) -= d;
          continue;
        }
        for (int k = 1; k <= NC; ++k) {
          double mk = m * XPH(leaving, p, k);
          if (n == 4 && mk < EPS10) mk = 0.0;  // as the quadrilateral's mobilities
          const double d = (mk - UPMOBEL(i, k, p, e)) * q;
          DTNK(first, k) += d;
          DTNK(second, k) -= d;
        }
      }
  }

  // 4. Every well's single completion, its rates unchanged (a shut well's are zero).
  for (int w = 1; w <= W.NW; ++w) {
    const int b = W.IWCBLK(1, w);
    for (int k = 1; k <= NC1; ++k) DTNK(b, k) += W.WCOMPF(w, 1, k);
  }

  // 5. Dispersive rates of the hydrocarbon components, on every call (zero when none is computed).
  const auto& DISPFLX = DISPERSION.DISPFLX;
  for (int k = 1; k <= NC; ++k)
    for (int v = 1; v <= NB; ++v) DTNK(v, k) += DISPFLX(v, k);
}

}  // namespace mrx
