// The throughput of the tracers over the step's flows, the blocks that carry a tracer through within
// the step, and the substeps in which the tracer transport carries a step so that its explicit update
// stays stable.
//
// Over a transport step of dt days the update of block b is
//     A_b' = A_b + dt (inflow from the upstream neighbours and injectors - r_b A_b - decay),
// with A_b the block's amount of the tracer and r_b the rate at which the block passes on its own
// amount: the mass of each phase leaving b per day (through its faces where b is upstream, across its
// faces by dispersion, and into its producing completions) times the tracer's concentration in that
// phase per unit of A_b, which the phase split gives (its partitioning coefficient, the flowing
// saturations of a capacitance tracer, the pore share of the polymer tracer). While dt r_b <= 1 the
// new amount is a weighted mean of what the block held and what flows in, so no concentration leaves
// the range of those it is formed from; beyond it the block gives away more than it holds and the
// update overshoots and rings (a step of r_b dt = 3.6 passes a block 3.6 times over). Adsorption only
// holds tracer back (the adsorbed amount does not flow), so the fluid amount, which is what flows,
// bounds the throughput whatever the isotherm; the capacitance exchange only lowers the concentrations
// that flow. The cross terms of the dispersion tensor, driven by the gradients along a face, are not
// weighed.
//
// r_b is the block's outflow over its holdup for the tracer: a block whose phases that hold the tracer
// are all of negligible saturation (a phase appearing at 1e-10, or the water of the polymer tracer at
// an accessible pore fraction EPRPLY of 1e-12) has a throughput without bound (3.45e7 a day, or some
// 1e12 times the water's), and substeps by it would never end. Such a block holds next to nothing of
// the tracer and its flows flush it many times over in any step: it is carried by the implicit update
// of its own amount,
//     A_b' = (A_b + dt X_b) / (1 + dt r_b),   X_b = inflow + injection - decay,
// which keeps the new amount between what the block held and what flows in (the well-mixed block's
// state after the step), while its outflow, through its faces and into its producers, carries that
// amount's concentrations: what it passes on is A_b + dt X_b - A_b', never more than it holds and
// receives, and what its neighbours receive is what it gives. A block whose flows pass its amount on
// more than MAX_TRACER_SUBSTEPS times in the step is carried the same way: its concentration follows
// its inflow within the step, which the substeps would resolve no better. Its inflow from such a
// block upstream is that block's outflow of the same transport step, so these blocks go in the order
// of the flows, upstream first; a block in a loop of such flows (which the potentials of one phase
// alone never form) is left to the explicit update and its throughput to the substeps. Their faces
// carry no dispersion.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/state_text.hpp"
#include "data/unit_numbers.hpp"
#include "processes/tracer_stages.hpp"
#include "transport/dispersion_model.hpp"
#include "transport/face_directions.hpp"

namespace mrx {

namespace {

bool present(int n, int p) {
  return is_set(BLOCKSTATE.IPHASE(n, p));
}

/// phase_out: the mass of every phase leaving each block per day through its faces (the face's
/// volumetric rate at the density of the block it leaves) and into the producing completions.
void phase_mass_out() {
  const auto& B = BLOCKSTATE;
  auto& out = TRACERS.phase_out;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n) out(n, p) = 0.0;
  for_each_direction([&](const FaceDirection& f) {
    const auto plus = column(GRID.INBR, f.plus_column);
    for (int p = 1; p <= NP; ++p) {
      const auto up = column(B.IUPW, p, f.d);
      const auto rho = column(B.DENMAS, p);
      const auto q = column(f.pvel, p);
      for (int n = 1; n <= NB; ++n) {
        const int m = plus(n);
        if (m <= 0 || up(n) <= 0) continue;
        const double v = f.t(n) * q(n);
        if (v > 0.0)
          out(n, p) += v * rho(n);
        else if (v < 0.0)
          out(m, p) -= v * rho(m);
      }
    }
  });
  tracer_completion_withdrawals(out);
}

/// tracer_phase_out: phase_out plus, for tracer t, the conductance of every face's diffusive and
/// normal dispersive flux (per unit concentration difference, times the area of the block that owns
/// the face), which draws on the concentrations of both blocks of the face. A face of a block that
/// carries the tracer through carries no dispersion.
void add_dispersive_conductances(int t) {
  const auto& B = BLOCKSTATE;
  const auto& G = GRID;
  const auto& P = POLYMER;
  const auto& through = TRACERS.through;
  auto& out = TRACERS.tracer_phase_out;
  const int NB = G.NB, NP = COMPONENTS.NP;
  const double scale = (P.IFPLYT == 1 && t == P.NPOLYT) ? P.EPRPLY : 1.0;
  struct Axis {
    int plus_column, d;
    const Array<double, 1>& size;
  };
  const Axis axes[3] = {{6, 3, G.DXB}, {2, 1, G.DYB}, {4, 2, G.DZB}};
  for (int a = 0; a < 3; ++a) {
    const Axis& e = axes[a];
    const auto& normal = dispersion_tensor(a, a);
    for (int p = 1; p <= NP; ++p) {
      const double diff = TRACERS.DIFFT(p, t);
      for (int n = 1; n <= NB; ++n) {
        const int E = G.INBR(n, e.plus_column);
        const int u = B.IUPW(n, p, e.d);
        if (E <= 0 || u <= 0 || !present(n, p) || !present(E, p)) continue;
        if (through(n, t) != 0 || through(E, t) != 0) continue;
        const double area = a == 0 ? G.DYB(n) * G.DZB(n) : a == 1 ? G.DXB(n) * G.DZB(n) : G.DXB(n) * G.DYB(n);
        const double g = (diff * B.PORP(u) * scale * B.SAT(u, p) + normal(n, p)) * B.DENMAS(u, p) * 2.0 /
                         (e.size(E) + e.size(n)) * area;
        out(n, p) += g;
        out(E, p) += g;
      }
    }
  }
}

/// The rate at which block n passes on its own amount of tracer t over the phase masses `out` it
/// gives per day, from the concentrations c of one unit of the amount.
double passing_rate(const TracerSplit& c, int n, const Array<double, 2>& out) {
  double r = 0.0;
  if (c.a > 0) r += c.Ca * out(n, c.a);
  if (c.o > 0) r += c.Co * out(n, c.o);
  return r;
}

/// The concentrations of tracer t in block n per unit of the block's amount (none without fluid).
TracerSplit unit_split(int n, int t) {
  const double VT = BLOCKSTATE.VT(n);
  if (!(VT > 0.0)) return {};
  return tracer_split(n, t, tracer_pore_share(t) / VT, tracer_saturations(t));
}

/// Whether block n holds tracer t in some phase, every such phase at a negligible holdup: its
/// saturation times the share of the pore space the tracer sees below NEGLIGIBLE_HOLDUP.
bool negligible_holdup(const TracerSplit& c, int n, int t) {
  const auto& S = tracer_saturations(t);
  const double seen = 1.0 / tracer_pore_share(t);
  bool held = false;
  for (const auto& [p, C] : {std::pair{c.a, c.Ca}, std::pair{c.o, c.Co}}) {
    if (p <= 0 || !(C > 0.0)) continue;
    if (!(S(n, p) * seen < NEGLIGIBLE_HOLDUP)) return false;
    held = true;
  }
  return held;
}

/// visit(m, p, mass, owner, d) for every face of block b and phase p that carries phase p out of b
/// (out = true) or into it (out = false): m the block on the other side, mass the phase's mass rate
/// [lbm/day] at the density of the block it leaves, owner the block that owns the face and d its
/// direction (the tracer face arrays of the face are indexed by the owner). The faces and signs are
/// those the advective rates take.
template <class Visit>
void for_each_flow(int b, bool out, Visit&& visit) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for_each_direction([&](const FaceDirection& f) {
    const int m = GRID.INBR(b, f.plus_column), k = GRID.INBR(b, f.minus_column);
    for (int p = 1; p <= NP; ++p) {
      if (m > 0 && B.IUPW(b, p, f.d) > 0) {
        const double v = f.t(b) * f.pvel(b, p);
        if (out ? v > 0.0 : v < 0.0) visit(m, p, std::abs(v) * B.DENMAS(out ? b : m, p), b, f.d);
      }
      if (k > 0 && B.IUPW(k, p, f.d) > 0) {
        const double v = f.t(k) * f.pvel(k, p);
        if (out ? v < 0.0 : v > 0.0) visit(k, p, std::abs(v) * B.DENMAS(out ? b : k, p), k, f.d);
      }
    }
  });
}

/// Whether phase p carries tracer t out of block n: its concentration per unit amount is positive.
bool carries(const TracerSplit& c, int p) {
  return (p == c.a && c.Ca > 0.0) || (p == c.o && c.Co > 0.0);
}

/// through_order of tracer t: the blocks that carry it through, each after the blocks of that kind
/// whose flows enter it (by Kahn's ordering of the flow graph among them). A block left over sits in
/// or below a loop of such flows: it goes back to the explicit update.
void order_through_blocks(int t) {
  auto& T = TRACERS;
  auto& pending = T.through_pending;
  const int NB = GRID.NB;
  int count = 0;
  for (int n = 1; n <= NB; ++n) {
    if (T.through(n, t) == 0) continue;
    int in = 0;
    for_each_flow(n, false, [&](int m, int p, double, int, int) {
      if (T.through(m, t) != 0 && carries(unit_split(m, t), p)) ++in;
    });
    pending(n) = in;
    if (in == 0) T.through_order(++count, t) = n;
  }
  for (int k = 1; k <= count; ++k) {
    const int n = T.through_order(k, t);
    const TracerSplit c = unit_split(n, t);
    for_each_flow(n, true, [&](int m, int p, double, int, int) {
      if (T.through(m, t) == 0 || !carries(c, p)) return;
      if (--pending(m) == 0) T.through_order(++count, t) = m;
    });
  }
  T.through_count(t) = count;
  for (int n = 1; n <= NB; ++n)
    if (T.through(n, t) != 0 && pending(n) > 0) T.through(n, t) = 0;
}

/// The face array of direction d (1 y, 2 z, 3 x).
Array<double, 3>& tracer_faces(int d) {
  auto& T = TRACERS;
  return d == 1 ? T.TRFACEY : d == 2 ? T.TRFACEZ : T.TRFACEX;
}

/// The stop of a step whose tracer transport needs more substeps than the bound.
[[noreturn]] void stop_beyond_the_bound(const TracerThroughput& f, double DT, double passed) {
  const auto& RC = RUNCONTROL;
  const auto& P = POLYMER;
  const int t = f.tracer;
  const std::string_view padded = TRACERS.NAMET(t).trimmed();
  const std::string name(padded.substr(std::min(padded.find_first_not_of(' '), padded.size())));
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT, " PROGRAM STOPPED AT TIME STEP " + std::to_string(RC.NSTEP + 1) + ", TIME " +
                            value_text(RC.TIME) + ": THE TRACER TRANSPORT OF THE STEP NEEDS " +
                            value_text(std::ceil(passed)) + " SUBSTEPS, MORE THAN " +
                            std::to_string(MAX_TRACER_SUBSTEPS));
  write_line(ECHO_UNIT, " " + block_text(f.block) + ", TRACER " + std::to_string(t) + " (" + name +
                            "): ITS FLOWS PASS ITS AMOUNT ON " + value_text(f.rate) +
                            " TIMES A DAY IN A STEP OF " + value_text(DT) + " DAYS");
  const double fits = MAX_TRACER_SUBSTEPS * RC.stable_bound / f.rate;
  std::string change = " A STEP OF AT MOST " + value_text(fits) + " DAYS CARRIES IT: LOWER DTMAX";
  change += RC.MDT == 1 ? " OF THE SEGMENT" : " (DT OF THE SEGMENT UNDER MDT " + std::to_string(RC.MDT) + ")";
  if (DISPERSION.MDISP >= 1) change += ", OR DIFFT AND THE DISPERSIVITIES";
  if (P.IFPLYT == 1 && t == P.NPOLYT) change += ", OR RAISE EPRPLY";
  write_line(ECHO_UNIT, change);
  stop_run();
}

}  // namespace

TracerThroughput tracer_throughput(double DT) {
  auto& T = TRACERS;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NCTR = T.NCTR;
  const bool disperses = DISPERSION.MDISP >= 1;
  phase_mass_out();
  tracer_flowing_saturations();
  // The passes in the step beyond which a block carries the tracer through.
  const double beyond = MAX_TRACER_SUBSTEPS * RUNCONTROL.stable_bound;
  for (int t = 1; t <= NCTR; ++t) {
    for (int n = 1; n <= NB; ++n) {
      const TracerSplit c = unit_split(n, t);
      const double r = passing_rate(c, n, T.phase_out);
      const bool through = negligible_holdup(c, n, t) || r * DT > beyond;
      T.through(n, t) = through ? 1 : 0;
      T.through_rate(n, t) = r;
    }
    order_through_blocks(t);
  }
  TracerThroughput fastest;
  for (int t = 1; t <= NCTR; ++t) {
    if (disperses) {
      for (int p = 1; p <= NP; ++p)
        for (int n = 1; n <= NB; ++n) T.tracer_phase_out(n, p) = T.phase_out(n, p);
      add_dispersive_conductances(t);
    }
    const auto& out = disperses ? T.tracer_phase_out : T.phase_out;
    for (int n = 1; n <= NB; ++n) {
      if (T.through(n, t) != 0) continue;
      const double r = disperses ? passing_rate(unit_split(n, t), n, out) : T.through_rate(n, t);
      if (r > fastest.rate) fastest = {r, n, t};
    }
  }
  return fastest;
}

int tracer_substeps(double DT) {
  const TracerThroughput fastest = tracer_throughput(DT);
  const double passed = DT * fastest.rate / RUNCONTROL.stable_bound;
  if (!(passed > 1.0)) return 1;
  if (passed > MAX_TRACER_SUBSTEPS) stop_beyond_the_bound(fastest, DT, passed);
  return int(std::ceil(passed));
}

void tracer_pass_through(double dt) {
  auto& T = TRACERS;
  const int NCTR = T.NCTR, NP = COMPONENTS.NP;
  bool any = false;
  for (int t = 1; t <= NCTR; ++t) {
    for (int k = 1; k <= T.through_count(t); ++k) T.through_in(T.through_order(k, t), t) = 0.0;
    any = any || T.through_count(t) > 0;
  }
  if (!any) return;
  tracer_injection_into_through_blocks(T.through_in);
  for (int t = 1; t <= NCTR; ++t) {
    const double lambda = T.RLAMDA(t) > 0.0 ? T.RLAMDA(t) : 0.0;
    for (int k = 1; k <= T.through_count(t); ++k) {
      const int b = T.through_order(k, t);
      double X = T.through_in(b, t) - lambda * T.TRTOT(b, t);
      for_each_flow(b, false, [&](int, int p, double mass, int owner, int d) {
        X += mass * tracer_faces(d)(owner, p, t);
      });
      const double held = T.TRTOT(b, t) + dt * X;
      const double kept = held > 0.0 ? held / (1.0 + dt * T.through_rate(b, t)) : 0.0;
      T.through_kept(b, t) = kept;
      const TracerSplit c = unit_split(b, t);
      for (int p = 1; p <= NP; ++p) T.TRCONC2(b, p, t) = 0.0;
      if (c.a > 0) T.TRCONC2(b, c.a, t) = c.Ca * kept;
      if (c.o > 0) T.TRCONC2(b, c.o, t) = c.Co * kept;
      for_each_flow(b, true, [&](int, int p, double, int owner, int d) {
        tracer_faces(d)(owner, p, t) = T.TRCONC2(b, p, t);
      });
    }
  }
}

}  // namespace mrx
