// Transport on grid type 20, element by element. Interface i of an element separates the sub-control
// volumes of local vertices i and i+1 (cyclically); the flow of a phase across it is the finite-element
// gradient of the vertex potentials (pressure plus capillary pressure, no gravity) times the mobility
// of the vertex upstream of the interface.
//
// UPSTREAM_G20: the upstream weights IUPEL, 1 at the upstream vertex of every interface and phase.
// UG20_ELEM_MOBILITY: the upstream molar mobilities UPMOBEL from those weights; the pressure equation
// builds the element coefficients ELCOEF, ELCOEFW from them.
// COMP_UPDATE_G20: after the solve, the net rate DTNK [lb-mole/day, positive into the control volume]
// of every component from the element coefficients and the new potentials, the completion rates and
// the dispersive rates.
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/constants.hpp"
#include "data/dispersion.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "data/wells.hpp"
#include "transport/transport.hpp"

namespace mrx {

void UPSTREAM_G20() {
  auto& U = UGRID;
  auto& IUPEL = U.IUPEL;
  const auto& PRES = BLOCKSTATE.PRES;
  const auto& PCAP = BLOCKSTATE.PCAP;
  const int NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for (int e = 1; e <= U.NOE; ++e) {
    for (int p = 1; p <= NP; ++p)
      for (int v = 1; v <= 4; ++v)
        for (int i = 1; i <= 4; ++i) IUPEL(i, v, p, e) = 0.0;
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
      for (int i = 1; i <= n; ++i) {
        double F = 0.0;
        for (int v = 1; v <= n; ++v) F -= U.G1(i, v, e) * phi[v - 1];
        const int second = i == n ? 1 : i + 1;
        IUPEL(i, F > above ? i : second, p, e) = 1.0;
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
        if (B.IPHASE(b, p) & 1) lambda[v - 1][p - 1] = B.RELPRM(b, p) * B.DENM(b, p) / B.VISCPH(b, p);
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
