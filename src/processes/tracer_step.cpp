// TRACER_STEP: the tracer transport of one time step on the Cartesian block grid, and its stages for
// the face concentrations, the advective rates, decay, the amount update and the amount in place. The
// tracers are carried by the phase fluxes of the pressure step and never change the flow. The update
// is explicit; a step whose flows would pass a block's tracer on faster than one step can carry is
// carried in equal substeps, with the pressures, flows and phase properties of the step held, and a
// block of negligible holdup, or one its flows flush beyond what the bounded substeps carry, passes on
// what it holds and receives in each of them (tracer_throughput.cpp).
#include "data/groups.hpp"
#include "processes/processes.hpp"
#include "processes/tracer_stages.hpp"
#include "transport/face_values.hpp"
#include "transport/transport.hpp"

namespace mrx {

namespace {

/// The tracer face array of direction f (+y, +z, +x).
Array<double, 3>& tracer_faces(const FaceDirection& f) {
  auto& T = TRACERS;
  return f.d == 1 ? T.TRFACEY : f.d == 2 ? T.TRFACEZ : T.TRFACEX;
}

/// The block that phase flux q carries tracer out of through the + face of block n (+ neighbour m): n
/// for a positive flux, m for a negative one, and the upstream table's entry u where nothing flows.
/// The table is set from the potentials at the start of the step, before the pressure solve; where
/// it disagrees with the flux of the step (the first step from rest, where every tie names the plus
/// neighbour, or a face whose flow reverses), a face value taken from it would be the downstream
/// concentration, and the explicit update would drive the block behind a front below zero.
inline int flow_upstream(double q, int n, int m, int u) {
  return q > 0.0 ? n : q < 0.0 ? m : u;
}

void clear_blocks(Array<double, 2>& a, int NB, int N) {
  for (int k = 1; k <= N; ++k) {
    const auto c = column(a, k);
    for (int n = 1; n <= NB; ++n) c(n) = 0.0;
  }
}

/// The well rates of the step that the substeps sum: TRWELL, TRPROD1, TRPROD2, TRPROD3.
Array<double, 2>* const WELL_RATES[4] = {&TRACERS.TRWELL, &TRACERS.TRPROD1, &TRACERS.TRPROD2,
                                         &TRACERS.TRPROD3};

/// Adds the rates of a substep (DTRTOT and the well rates) to their sums; the first substep starts
/// them.
void sum_substep_rates(bool first) {
  auto& T = TRACERS;
  const int NB = GRID.NB, NCTR = T.NCTR, NW = WELLS.NW;
  const auto add = [first](double& sum, double x) { sum = first ? x : sum + x; };
  for (int t = 1; t <= NCTR; ++t)
    for (int b = 1; b <= NB; ++b) add(T.rate_sum(b, t), T.DTRTOT(b, t));
  for (int r = 0; r < 4; ++r)
    for (int t = 1; t <= NCTR; ++t)
      for (int w = 1; w <= NW; ++w) add(T.well_rate_sum(w, t, r + 1), (*WELL_RATES[r])(w, t));
}

/// The rates the step leaves for the step-size choice (DTRTOT) and the reports (the well rates) set
/// to their means over the n substeps: the rates whose product with DT is what the step moved. The
/// completion rates, which only the step itself reads, are the last substep's.
void mean_substep_rates(int n) {
  auto& T = TRACERS;
  const int NB = GRID.NB, NCTR = T.NCTR, NW = WELLS.NW;
  for (int t = 1; t <= NCTR; ++t)
    for (int b = 1; b <= NB; ++b) T.DTRTOT(b, t) = T.rate_sum(b, t) / n;
  for (int r = 0; r < 4; ++r)
    for (int t = 1; t <= NCTR; ++t)
      for (int w = 1; w <= NW; ++w) (*WELL_RATES[r])(w, t) = T.well_rate_sum(w, t, r + 1) / n;
}

}  // namespace

void tracer_clear_workspace() {
  auto& T = TRACERS;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NCTR = T.NCTR;
  for (Array<double, 3>* a : {&T.TRFACEX, &T.TRFACEY, &T.TRFACEZ})
    for (int t = 1; t <= NCTR; ++t)
      for (int p = 1; p <= NP; ++p) {
        const auto c = column(*a, p, t);
        for (int n = 1; n <= NB; ++n) c(n) = 0.0;
      }
  clear_blocks(T.TRVOL, NB, NCTR);
  clear_blocks(T.VELSHR, NB, NP);
  clear_blocks(T.SATFLOW, NB, NP);
  clear_blocks(T.DTRTOT, NB, NCTR);
}

void tracer_face_concentrations() {
  const auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NCTR = T.NCTR, IUPSTW = RUNCONTROL.IUPSTW;
  const double EPS10 = CONSTANTS.EPS10;

  // First order: the upstream block's concentration.
  for_each_direction([&](const FaceDirection& f) {
    auto& faces = tracer_faces(f);
    const auto plus = column(GRID.INBR, f.plus_column);
    for (int t = 1; t <= NCTR; ++t)
      for (int p = 1; p <= NP; ++p) {
        const auto c = column(T.TRCONC2, p, t);
        const auto up = column(B.IUPW, p, f.d);
        const auto q = column(f.pvel, p);
        const auto face = column(faces, p, t);
        for (int n = 1; n <= NB; ++n) {
          const int u = up(n);
          if (u > 0) face(n) = c(flow_upstream(q(n), n, plus(n), u));
        }
      }
  });

  // Higher order where the direction holds a block behind the upstream block.
  if (IUPSTW >= 2) {
    for_each_long_direction([&](const FaceDirection& f) {
      auto& faces = tracer_faces(f);
      const StencilColumns s = stencil_columns(f);
      for (int t = 1; t <= NCTR; ++t)
        for (int p = 1; p <= NP; ++p) {
          const auto c = column(T.TRCONC2, p, t);
          const auto sat = column(B.SAT, p);
          const auto up = column(B.IUPW, p, f.d);
          const auto q = column(f.pvel, p);
          const auto face = column(faces, p, t);
          for (int n = 1; n <= NB; ++n) {
            const int m = s.plus(n);
            if (up(n) <= 0 || m <= 0) continue;
            const int u = flow_upstream(q(n), n, m, up(n));
            const Stencil st = face_stencil(s, n, m, u);
            if (st.U <= 0) continue;
            const double cC = c(st.C), cD = c(st.D), cU = c(st.U);
            double v;
            if (IUPSTW == 2) {
              // The two-point value needs the phase in the upstream block.
              if (!(sat(u) > EPS10)) continue;
              v = two_point_value(cU, cC, st.GU);
            } else {
              // No higher-order value for a front entering a block without the tracer.
              if (!(cC > EPS10 && cD > EPS10 && cU > EPS10)) continue;
              v = high_order_value(IUPSTW, cC, cU, cC, cD, st.GU, st.GD);
            }
            face(n) = clamp_face(v, cC, cD);
          }
        }
    });
  }

  for (Array<double, 3>* a : {&T.TRFACEX, &T.TRFACEY, &T.TRFACEZ})
    for (int t = 1; t <= NCTR; ++t)
      for (int p = 1; p <= NP; ++p) {
        const auto face = column(*a, p, t);
        for (int n = 1; n <= NB; ++n)
          if (face(n) < EPS10) face(n) = 0.0;
      }
}

void tracer_advection() {
  const auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NCTR = T.NCTR;
  clear_blocks(T.DTRTOT, NB, NCTR);
  for_each_direction([&](const FaceDirection& f) {
    const auto& faces = tracer_faces(f);
    const auto plus = column(GRID.INBR, f.plus_column);
    const auto minus = column(GRID.INBR, f.minus_column);
    const int s = f.stride;
    for (int t = 1; t <= NCTR; ++t) {
      const auto rate = column(T.DTRTOT, t);
      for (int p = 1; p <= NP; ++p) {
        const auto up = column(B.IUPW, p, f.d);
        const auto rho = column(B.DENMAS, p);
        const auto q = column(f.pvel, p);
        const auto face = column(faces, p, t);
        // The face's volumetric rate T Q (positive towards the + neighbour) carries the upstream
        // block's mass density and the face concentration.
        for (int b = s + 1; b <= NB; ++b) {
          const int m = b - s;
          if (minus(b) > 0 && up(m) > 0)
            rate(b) += f.t(m) * rho(flow_upstream(q(m), m, b, up(m))) * q(m) * face(m);
        }
        for (int b = 1; b <= NB - s; ++b) {
          if (plus(b) > 0 && up(b) > 0)
            rate(b) -= f.t(b) * rho(flow_upstream(q(b), b, plus(b), up(b))) * q(b) * face(b);
        }
      }
    }
  });
}

void tracer_decay(double DT) {
  auto& T = TRACERS;
  const int NB = GRID.NB;
  for (int t = 1; t <= T.NCTR; ++t) {
    const double lambda = T.RLAMDA(t);
    if (!(lambda > 0.0)) continue;
    const auto amount = column(T.TRTOT, t);
    const auto rate = column(T.DTRTOT, t);
    double removed = 0.0;
    for (int n = 1; n <= NB; ++n) {
      const double r = lambda * amount(n);
      rate(n) -= r;
      removed += r * DT;
    }
    T.TRDECAY(t) += removed;
  }
}

void tracer_update_amounts(double DT) {
  auto& T = TRACERS;
  const int NB = GRID.NB;
  for (int t = 1; t <= T.NCTR; ++t) {
    const auto amount = column(T.TRTOT, t);
    const auto rate = column(T.DTRTOT, t);
    for (int n = 1; n <= NB; ++n) {
      const double a = amount(n) + DT * rate(n);
      amount(n) = a < 0.0 ? 1.0e-8 : a;
    }
    // A block that carries the tracer through keeps the amount of its implicit update, which its
    // rates above give to the rounding of what flowed through it (the whole of its amount when that is
    // negligible).
    for (int k = 1; k <= T.through_count(t); ++k) {
      const int n = T.through_order(k, t);
      amount(n) = T.through_kept(n, t);
    }
  }
}

void tracer_amount_in_place() {
  auto& T = TRACERS;
  const int NB = GRID.NB;
  for (int t = 1; t <= T.NCTR; ++t) {
    const auto amount = column(T.TRTOT, t);
    const auto adsorbed = column(T.TRADS, t);
    const bool adsorbs = T.A1ADT(t) > 0.0 || T.A2ADT(t) > 0.0;
    double sum = 0.0;
    for (int n = 1; n <= NB; ++n) sum += amount(n);
    if (adsorbs)
      for (int n = 1; n <= NB; ++n) sum += adsorbed(n);
    T.TRINPL(t) = sum;
  }
}

void TRACER_STEP() {
  auto& RC = RUNCONTROL;
  const double DT = RC.DT;
  // The dispersion data of the step's flows, which the throughput and every substep read.
  if (DISPERSION.MDISP >= 1 && AQUEOUS.IFOSW != 1) DISP_COEF();
  const int n = tracer_substeps(DT);
  const double dt = n == 1 ? DT : DT / n;
  for (int k = 1; k <= n; ++k) {
    tracer_clear_workspace();
    tracer_face_concentrations();
    tracer_pass_through(dt);
    tracer_advection();
    if (DISPERSION.MDISP >= 1) tracer_dispersion();
    tracer_decay(dt);
    tracer_well_terms();
    if (n > 1) sum_substep_rates(k == 1);
    tracer_update_amounts(dt);
    tracer_adsorption();
    tracer_phase_concentrations(dt);
    tracer_well_balances(dt);
  }
  if (n > 1) {
    mean_substep_rates(n);
    RC.tracer_substepped_steps += 1;
  }
  tracer_amount_in_place();
}

}  // namespace mrx
