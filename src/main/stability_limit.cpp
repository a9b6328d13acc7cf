// The stability limit of the explicit composition step: the largest step at which the last step's
// flows keep every block's outflow, weighted by the speed of its fastest wave (the spectral radius of
// the Jacobian of its fractional flows, or at a composition front its fastest composition wave), within
// the bound of its pore volume; and the slopes of the relative-permeability model it
// reads, in closed form or from probes of the model.
#include <algorithm>
#include <cmath>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "main/relperm_probes.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// The stability limit of a step in which nothing flows [days].
constexpr double NO_FLOW_STEP = 1.0e30;
/// Saturation step of the probes of the relative-permeability model.
constexpr double PROBE_STEP = RELPERM_PROBE_STEP;

// The stability limit of the explicit composition step.
//
// In block i the explicit update of the saturations over a step of length dt is, to first order,
//     PV dS_q/dt = (inflow) - Q F_q(S),   q = the flowing phases but one, the reference phase r,
// with Q the volume leaving the block per day (BLOCKSTATE.vol_out), F_q = L_q / sum_p L_p the
// fractional flow, L_p = kr_p / mu_p, and S_r = 1 - sum of the others. A perturbation dS of the
// block's saturations grows by the factor I - (dt Q / PV) J, J_qs = dF_q / dS_s, the Jacobian of the
// fractional flows over the independent saturations. The update stays stable while the spectral
// radius of (dt Q / PV) J stays within the bound, so (the IMPES criterion of Coats, SPE 84924, 2003)
//     dt <= stable_bound PV / (Q rho(J)).
// Two flowing phases give the one-by-one Jacobian dF_w/dS_w of the Buckley-Leverett theory; three give
// the two eigenvalues (tr J +- sqrt(tr^2 J - 4 det J)) / 2, of modulus sqrt(det J) when complex; four,
// where the eigenvalues of a three-by-three matrix are not taken, the largest row sum of |J|, which
// bounds them.
//
// The entries come from the slopes of the block's own relative-permeability model:
//     dF_q/dS_s = (dL_q/dS_s - F_q sum_p dL_p/dS_s) / sum_p L_p,   dL_p/dS_s = (dkr_p/dS_s) / mu_p,
// with dkr_p/dS_s the change of kr_p when phase s gains what the reference phase gives up. Where the
// model's curves are power laws whose parameters do not follow the flow (model 1, model 2 without
// hysteresis, the element grids' models 1 and 2) the slopes are taken in closed form from the values
// the model's last call left, a few operations a block. Elsewhere, and for the phase states those forms
// do not cover, the model itself (whatever its curves, tables, three-phase rules or hysteresis) is
// probed: evaluated on every block at the saturations a small step above and below the current ones,
// its hysteresis path held where it stands, and the slope taken by central differences (one-sided
// where the saturation that gives up the step has less than a step). The reference phase is the oleic
// phase where it is present, else the present phase of largest saturation. The viscosities are held:
// they follow the compositions, not the saturations. A mobility that later routines scale (foam, whose
// runs are probed) takes its slope scaled by the same factor.

/// The phase of block i whose saturation gives up what the others gain in the probes: the oleic phase
/// where it is present, else the present phase of largest saturation (0 when none is present).
int reference_phase(int i) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  if (NP >= 2 && is_set(B.IPHASE(i, 2))) return 2;
  int r = 0;
  for (int p = 1; p <= NP; ++p)
    if (is_set(B.IPHASE(i, p)) && (r == 0 || B.SAT(i, p) > B.SAT(i, r))) r = p;
  return r;
}

/// Probes the model in direction q on the side `side` (1 above, 2 below): phase q of every block that
/// has room gains (or loses) PROBE_STEP from its reference phase; the model's relative permeabilities
/// go to kr_probe_up (above) or kr_slope (below). False when no block has room.
bool probe(int q, int side) {
  auto& B = BLOCKSTATE;
  auto& SAT = B.SAT;
  const auto& base = B.probe_sat;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  bool any = false;
  for (int i = 1; i <= NB; ++i) {
    const int r = B.probe_ref(i);
    double w = 0.0;
    if (r != 0 && r != q && is_set(B.IPHASE(i, q))) {
      const double give = side == 1 ? base(i, r) : base(i, q);
      if (give >= PROBE_STEP) w = PROBE_STEP;
    }
    B.slope_width(i, q, side) = w;
    if (w > 0.0) {
      const double d = side == 1 ? w : -w;
      SAT(i, q) = base(i, q) + d;
      SAT(i, r) = base(i, r) - d;
      any = true;
    }
  }
  if (!any) return false;
  relperm_probe_call();
  auto& kr = side == 1 ? B.kr_probe_up : B.kr_slope;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i)
      if (B.slope_width(i, q, side) > 0.0) kr(i, p, q) = B.RELPRM(i, p);
  for (int i = 1; i <= NB; ++i) {
    const int r = B.probe_ref(i);
    if (r == 0 || B.slope_width(i, q, side) == 0.0) continue;
    SAT(i, q) = base(i, q);
    SAT(i, r) = base(i, r);
  }
  return true;
}

/// Whether something leaves block i and it has pore volume: the blocks the stability limit weighs.
bool limits_the_step(int i) {
  const auto& B = BLOCKSTATE;
  return B.PV(i) > 0.0 && B.vol_out(i) > 0.0;
}

}  // namespace

void relperm_probe_slopes() {
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  RelpermProbeState held;
  held.save();
  for (int i = 1; i <= NB; ++i) B.probe_ref(i) = reference_phase(i);

  bool probed[8][2] = {};
  for (int q = 1; q <= NP; ++q)
    for (int side = 1; side <= 2; ++side) probed[q - 1][side - 1] = probe(q, side);
  // The model once more at the block's own saturations: the side that a block could not probe is
  // taken there, and every value of the call that is not kept below is as the step left it.
  relperm_probe_call();
  for (int q = 1; q <= NP; ++q)
    for (int i = 1; i <= NB; ++i) {
      const double up = probed[q - 1][0] ? B.slope_width(i, q, 1) : 0.0;
      const double down = probed[q - 1][1] ? B.slope_width(i, q, 2) : 0.0;
      const bool flows = B.probe_ref(i) != 0 && B.probe_ref(i) != q && is_set(B.IPHASE(i, q));
      for (int p = 1; p <= NP; ++p) {
        double s = 0.0;
        if (flows && up + down > 0.0) {
          const double k = B.RELPRM(i, p);
          const double above = up > 0.0 ? B.kr_probe_up(i, p, q) : k;
          const double below = down > 0.0 ? B.kr_slope(i, p, q) : k;
          s = (above - below) / (up + down);
          if (up > 0.0 && down > 0.0) s = slope_across(k, above, below, up, down, s);
          // A mobility that later routines scaled (foam) is scaled in its slope too.
          if (k > 0.0 && B.probe_relprm(i, p) != k) s *= B.probe_relprm(i, p) / k;
        }
        B.kr_slope(i, p, q) = s;
      }
    }
  held.restore();
}

void relperm_slopes() {
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  const SlopeForm form = relperm_slope_form();
  bool probes = false;
  for (int i = 1; i <= NB; ++i)
    if (limits_the_step(i) && !closed_form_covers(form, B.IPHIND(i))) probes = true;
  if (probes) {
    relperm_probe_slopes();
  } else {
    auto& kr_slope = B.kr_slope;
    const int NP = COMPONENTS.NP;
    for (int q = 1; q <= NP; ++q)
      for (int p = 1; p <= NP; ++p)
        for (int i = 1; i <= NB; ++i) kr_slope(i, p, q) = 0.0;
  }
  if (form == SlopeForm::NONE) return;
  for (int i = 1; i <= NB; ++i) {
    if (!limits_the_step(i) || !closed_form_covers(form, B.IPHIND(i))) continue;
    B.probe_ref(i) = reference_phase(i);
    closed_form_slopes(form, i, B.probe_ref(i));
  }
}

double fractional_flow_slope(int i) {
  const auto& B = BLOCKSTATE;
  const int NP = std::min(COMPONENTS.NP, 4);
  const int r = B.probe_ref(i);
  if (r == 0) return 0.0;
  // Mobilities of the present phases, and the independent saturations: the present phases but r.
  double L[4] = {}, total = 0.0;
  int q[3], n = 0;
  for (int p = 1; p <= NP; ++p) {
    const double mu = B.VISCPH(i, p);
    if (!is_set(B.IPHASE(i, p)) || !(mu > 0.0)) continue;
    L[p - 1] = B.RELPRM(i, p) / mu;
    total += L[p - 1];
    if (p != r) q[n++] = p;
  }
  if (!(total > 0.0) || n == 0) return 0.0;
  double J[3][3];
  for (int b = 0; b < n; ++b) {
    double dL[4] = {}, dtotal = 0.0;
    for (int p = 1; p <= NP; ++p) {
      const double mu = B.VISCPH(i, p);
      if (!is_set(B.IPHASE(i, p)) || !(mu > 0.0)) continue;
      dL[p - 1] = B.kr_slope(i, p, q[b]) / mu;
      dtotal += dL[p - 1];
    }
    for (int a = 0; a < n; ++a) J[a][b] = (dL[q[a] - 1] - L[q[a] - 1] / total * dtotal) / total;
  }
  if (n == 1) return std::fabs(J[0][0]);
  if (n == 2) {
    const double tr = J[0][0] + J[1][1], det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
    const double disc = 0.25 * tr * tr - det;
    if (disc < 0.0) return std::sqrt(det);
    const double root = std::sqrt(disc);
    return std::max(std::fabs(0.5 * tr + root), std::fabs(0.5 * tr - root));
  }
  double norm = 0.0;
  for (int a = 0; a < n; ++a)
    norm = std::max(norm, std::fabs(J[a][0]) + std::fabs(J[a][1]) + std::fabs(J[a][2]));
  return norm;
}

// The composition waves. At fixed saturations the components of block i leave with its phases: per
// day Q sum_p F_p c_pk moles of component k, of the PV sum_p S_p c_pk the block holds, with
// c_pk = DENM x_pk the moles of k in a volume of phase p. A change of the block's composition therefore
// moves out at the rate Q w_k / PV, w_k = sum_p F_p c_pk / sum_p S_p c_pk, and the explicit update
// carries it over a step by the factor 1 - dt Q w_k / PV: it overshoots the composition flowing in
// once a step passes more than the block holds of the component, and rings beyond twice that. So
//     dt <= stable_bound PV / (Q max_k w_k).
// With one flowing hydrocarbon phase beside water at its residual w_k = F_o / S_o for every component,
// while the saturation waves stand still (the water's fractional flow hardly moves at its residual):
// there this is the only limit of the step, and at a producer, where the flows of the reservoir meet,
// the one that holds. Where a block's composition is that of all its neighbours, what flows in is what
// it holds and the update is exact at any step: the limit takes the composition waves only at a
// composition front.

namespace {

/// Least difference of an overall mole fraction between a block and a neighbour that makes a
/// composition front of the block.
constexpr double FRONT_CONTRAST = 1e-6;

/// True when the overall composition of block i differs from that of a neighbour (the six faces of
/// the block grids, the connected vertices of the element grids) by FRONT_CONTRAST in some component.
bool composition_front(int i) {
  const auto& OMFR = BLOCKSTATE.OMFR;
  const int NC = COMPONENTS.NC;
  const auto differs = [&](int j) {
    for (int k = 1; k <= NC; ++k)
      if (std::fabs(OMFR(j, k) - OMFR(i, k)) >= FRONT_CONTRAST) return true;
    return false;
  };
  if (GRID.IGEOM == 20 || GRID.IGEOM == 30) {
    const auto& U = UGRID;
    for (int n = 1; n <= U.NNBRV(i); ++n)
      if (differs(U.NBRV(i, n))) return true;
    return false;
  }
  for (int c = 1; c <= 6; ++c)
    if (GRID.INBR(i, c) > 0 && differs(GRID.INBR(i, c))) return true;
  return false;
}

}  // namespace

double composition_wave_speed(int i) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  double L[4] = {}, total = 0.0;
  for (int p = 1; p <= std::min(NP, 4); ++p) {
    const double mu = B.VISCPH(i, p);
    if (!is_set(B.IPHASE(i, p)) || !(mu > 0.0)) continue;
    L[p - 1] = B.RELPRM(i, p) / mu;
    total += L[p - 1];
  }
  if (!(total > 0.0)) return 0.0;
  double fastest = 0.0;
  for (int k = 1; k <= NC; ++k) {
    double carried = 0.0, held = 0.0;
    for (int p = 1; p <= std::min(NP, 4); ++p) {
      if (!is_set(B.IPHASE(i, p))) continue;
      const double c = B.DENM(i, p) * B.XPH(i, p, k);
      carried += L[p - 1] / total * c;
      held += B.SAT(i, p) * c;
    }
    if (held > 0.0) fastest = std::max(fastest, carried / held);
  }
  return fastest;
}

namespace {

/// The speed of the fastest wave of block i per unit of its throughput: the spectral radius of the
/// Jacobian of its fractional flows (the saturation waves) and, at a composition front, its fastest
/// composition wave. A block whose composition is that of its neighbours has no composition wave to
/// carry: its explicit update moves the same composition in and out at any step.
double wave_speed(int i) {
  const double saturation = fractional_flow_slope(i);
  const double composition = composition_wave_speed(i);
  return composition > saturation && composition_front(i) ? composition : saturation;
}

}  // namespace

double stable_step() {
  const auto& RC = RUNCONTROL;
  const auto& B = BLOCKSTATE;
  auto& ratio = BLOCKSTATE.BWORK4;
  const auto& PV = B.PV;
  const auto& out = B.vol_out;
  const int NB = GRID.NB;
  bool flows = false;
  for (int i = 1; i <= NB; ++i) flows = flows || limits_the_step(i);
  if (!flows) return NO_FLOW_STEP;
  relperm_slopes();
  // Per block the share of its pore volume that one day of the last step's flows would pass,
  // weighted by the speed of its fastest wave.
  double largest = 0.0;
  for (int i = 1; i <= NB; ++i) {
    ratio(i) = limits_the_step(i) ? out(i) * wave_speed(i) / PV(i) : 0.0;
    largest = std::max(largest, ratio(i));
  }
  return largest > 0.0 ? RC.stable_bound / largest : NO_FLOW_STEP;
}

}  // namespace mrx
