// RELPERM_UNSTR: relative permeabilities and capillary pressures of the element grids (grid types 20
// and 30), model codes 1 to 5, without hysteresis. Every mesh vertex is one control volume and one
// block. The call clears its outputs and the tensions, rebuilds the phase-state codes, forms the
// potential-gradient magnitudes (ICAP = 1) and the capillary-pressure scale (ICPRES = 1) from
// control-volume averages of the element data, then the tensions and capillary numbers, runs the
// phase-state groups through the Corey-type stages with the laws of its model and ends with the
// bounds of the Corey frame. ICAP = 2 is not acted on. The start-up has refused the model codes
// outside 1 to 5 and ICAP = 1 on grid type 30, whose gradient would read the grid-type-20 tables.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// log10 of 2.23e-8 and of 2.23e-12 (the floor), held in single precision.
constexpr double LOG10_NT_FACTOR = -7.651695251464844;
constexpr double LOG10_NT_FLOOR = -11.651695251464844;

constexpr int GROUP_ORDER[] = {124, 134, 123, 12, 13, 14};

/// The Corey-frame clears and codes, and the tensions, trapping and capillary numbers of every call.
void clear_outputs() {
  relperm_clear_and_codes();
  auto& R = RELPERM;
  auto& IFTPH = BLOCKSTATE.IFTPH;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i) {
      R.TRAPNUM(i, p) = 0.0;
      IFTPH(i, p) = 0.0;
    }
  for (int k = 1; k <= 2; ++k)
    for (int p = 1; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) R.CAPNUM(i, p, k) = 0.0;
}

/// ELORIENT(e) of every element: +1 counter-clockwise, -1 clockwise (its shape-function gradients
/// are stored negated), from the signed area of its vertex polygon.
void element_orientations() {
  auto& U = UGRID;
  const auto& G = GRID;
  const int NOE = U.NOE;
  for (int e = 1; e <= NOE; ++e) {
    const int n = U.NVEN(e) == 3 ? 3 : 4;
    double a = 0.0;
    for (int k = 1; k <= n; ++k) {
      const int v = U.NVE(k, e), w = U.NVE(k % n + 1, e);
      a += G.XGP(v) * G.YGP(w) - G.XGP(w) * G.YGP(v);
    }
    U.ELORIENT(e) = a < 0.0 ? -1.0 : 1.0;
  }
}

/// Calls body(v, e, l, w) for every (element, interface) entry of every connection of vertex v: the
/// element e, the local vertex l of v in it and the sub-control-volume weight w. An element in several
/// connections of v comes once per entry.
template <class Body>
inline void for_cv_entries(int v, const Body& body) {
  const auto& U = UGRID;
  const int diag = U.IDIAGPOS(v);
  for (int n = 1; n <= U.NNBRV(v); ++n) {
    const int m = U.NELCON(v, n);
    for (int k = 1; k <= m - 1; ++k) {
      const int e = U.IELCON(v, n, k);
      const int l = U.ISCVCON(v, diag, U.IPELEM(v, n, k));
      body(e, l, U.SCVVOL(l, e));
    }
  }
}

/// Control-volume averages of the element permeability tensor and porosity (once per call); a
/// vertex without bulk volume gets zero averages.
void cv_averages() {
  auto& U = UGRID;
  const auto& G = GRID;
  const auto& PORP = BLOCKSTATE.PORP;
  const int NOV = U.NOV;
  for (int v = 1; v <= NOV; ++v) {
    double xx = 0.0, xy = 0.0, yx = 0.0, yy = 0.0, por = 0.0;
    for_cv_entries(v, [&](int e, int, double w) {
      xx += w * G.PERMX(e);
      xy += w * G.PERMXY(e);
      yx += w * G.PERMYX(e);
      yy += w * G.PERMY(e);
      por += w * PORP(e);
    });
    const double VB = G.VB(v);
    const double f = VB != 0.0 ? 1.0 / VB : 0.0;
    U.KAVXX(v) = xx * f;
    U.KAVXY(v) = xy * f;
    U.KAVYX(v) = yx * f;
    U.KAVYY(v) = yy * f;
    U.PORAV(v) = por * f;
  }
}

/// Phases whose gradients one sweep over the connection entries forms together.
constexpr int PHASE_BATCH = 4;

/// TRAPNUM(i,p) = log10(2.23e-8 |K grad Phi_p|) from the control-volume averages of the element
/// gradients of the potential PRES + PCAP, with the floor log10(2.23e-12) at magnitudes of 1e-10 or
/// less. Two-dimensional meshes (grid type 20). Each element's orientation is formed once per call,
/// and each entry's shape-function derivatives are read once for the phases of a batch; every phase
/// sums its terms in the order of the entries.
void gradient_numbers() {
  auto& U = UGRID;
  auto& R = RELPERM;
  const auto& PRES = BLOCKSTATE.PRES;
  const auto& PCAP = BLOCKSTATE.PCAP;
  const auto& VB = GRID.VB;
  const int NOV = U.NOV, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for (int p = 1; p <= NP; ++p)
    for (int v = 1; v <= NOV; ++v) U.PHIV(v, p) = PRES(v) + PCAP(v, p);
  element_orientations();
  for (int p0 = 1; p0 <= NP; p0 += PHASE_BATCH) {
    const int np = std::min(PHASE_BATCH, NP - p0 + 1);
    for (int v = 1; v <= NOV; ++v) {
      double sx[PHASE_BATCH] = {}, sy[PHASE_BATCH] = {};
      for_cv_entries(v, [&](int e, int l, double w) {
        const int nq = U.NVEN(e) == 3 ? 3 : 4;
        const double s = U.ELORIENT(e);
        double dx[4], dy[4];
        int node[4];
        for (int q = 1; q <= nq; ++q) {
          dx[q - 1] = U.DNDX(e, l, q);
          dy[q - 1] = U.DNDY(e, l, q);
          node[q - 1] = U.NVE(q, e);
        }
        for (int j = 0; j < np; ++j) {
          double gx = 0.0, gy = 0.0;
          for (int q = 0; q < nq; ++q) {
            const double phi = U.PHIV(node[q], p0 + j);
            gx += dx[q] * phi;
            gy += dy[q] * phi;
          }
          sx[j] += w * s * gx;
          sy[j] += w * s * gy;
        }
      });
      for (int j = 0; j < np; ++j) {
        const double gx = VB(v) != 0.0 ? sx[j] / VB(v) : 0.0;
        const double gy = VB(v) != 0.0 ? sy[j] / VB(v) : 0.0;
        const double fx = U.KAVXX(v) * gx + U.KAVXY(v) * gy;
        const double fy = U.KAVYX(v) * gx + U.KAVYY(v) * gy;
        const double t = fx * fx + fy * fy;
        R.TRAPNUM(v, p0 + j) = t > EPS10 ? 0.5 * std::log10(t) + LOG10_NT_FACTOR : LOG10_NT_FLOOR;
      }
    }
  }
}

/// BWORK1 = CPC sqrt(PORAV / KAVYY) of every vertex; 0 where the averaged y permeability is not
/// positive or the averaged porosity is negative.
void capillary_scale() {
  auto& BWORK1 = BLOCKSTATE.BWORK1;
  const auto& U = UGRID;
  const double CPC = RELPERM.CPC;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    BWORK1(i) = U.KAVYY(i) > 0.0 && U.PORAV(i) >= 0.0 ? CPC * std::sqrt(U.PORAV(i) / U.KAVYY(i)) : 0.0;
}

/// The tensions of the Corey frame, and under models 4 and 5 the oil against the second liquid of
/// code 1234 in slot NP.
void tensions() {
  interfacial_tensions();
  const int NP = COMPONENTS.NP, IPERM = RELPERM.IPERM;
  if (NP > 3 && (IPERM == 4 || IPERM == 5)) parachor_tension(2, NP, NP, 1234, 1234);
}

/// One record "rel perm 2: " with the oleic relative permeability of every block, on TEST.FLA.
void oleic_records() {
  const auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) write_list(FLA_UNIT, "rel perm 2: ", RELPRM(i, 2));
}

void groups() {
  const auto& R = RELPERM;
  const int NP = COMPONENTS.NP, IPERM = R.IPERM, ICAP = R.ICAP, ICPRES = R.ICPRES;
  const bool four_phase_params = NP > 3 && (IPERM == 4 || IPERM == 5);
  for (int group : GROUP_ORDER) {
    const bool four_phase_group = group == 124 || group == 134 || group == 14;
    if (four_phase_group && NP <= 3) continue;
    corey_low_number_parameters(group);
    if (group == 123 && four_phase_params) four_phase_low_number_parameters();
    if (ICAP == 1) corey_trapping_parameters(group);
    unstr_curves(group, IPERM);
    if (group == 124 && IPERM == 1) oleic_records();
    const bool three_phases = group > 100;
    if (three_phases ? ICPRES > 0 : ICPRES == 1) corey_capillary_pressure(group);
    if (group == 123 && four_phase_params && ICPRES > 0) second_liquid_capillary_pressure();
  }
}

}  // namespace

void RELPERM_UNSTR() {
  const auto& R = RELPERM;
  clear_outputs();
  if (R.ICAP == 1 || R.ICPRES == 1) cv_averages();
  if (R.ICAP == 1) gradient_numbers();
  if (R.ICAP == 1 || R.ICPRES == 1) tensions();
  // After the tensions: the surfactant tension uses BWORK1 as scratch.
  if (R.ICPRES == 1) capillary_scale();
  if (R.ICAP == 1) capillary_number_slots();
  groups();
  relperm_final_pass();
}

}  // namespace mrx
