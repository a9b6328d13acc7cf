// The throughput of the tracers over the step's flows, and the substeps in which the tracer transport
// carries a step so that its explicit update stays stable.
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
#include <algorithm>
#include <cmath>
#include <limits>

#include "data/flags.hpp"
#include "data/groups.hpp"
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
/// the face), which draws on the concentrations of both blocks of the face.
void add_dispersive_conductances(int t) {
  const auto& B = BLOCKSTATE;
  const auto& G = GRID;
  const auto& P = POLYMER;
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
        const double area = a == 0 ? G.DYB(n) * G.DZB(n) : a == 1 ? G.DXB(n) * G.DZB(n) : G.DXB(n) * G.DYB(n);
        const double g = (diff * B.PORP(u) * scale * B.SAT(u, p) + normal(n, p)) * B.DENMAS(u, p) * 2.0 /
                         (e.size(E) + e.size(n)) * area;
        out(n, p) += g;
        out(E, p) += g;
      }
    }
  }
}

}  // namespace

double tracer_throughput() {
  auto& T = TRACERS;
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NCTR = T.NCTR;
  const bool disperses = DISPERSION.MDISP >= 1;
  phase_mass_out();
  tracer_flowing_saturations();
  double largest = 0.0;
  for (int t = 1; t <= NCTR; ++t) {
    if (disperses) {
      for (int p = 1; p <= NP; ++p)
        for (int n = 1; n <= NB; ++n) T.tracer_phase_out(n, p) = T.phase_out(n, p);
      add_dispersive_conductances(t);
    }
    const auto& out = disperses ? T.tracer_phase_out : T.phase_out;
    const auto& S = tracer_saturations(t);
    const double share = tracer_pore_share(t);
    for (int n = 1; n <= NB; ++n) {
      if (!(B.VT(n) > 0.0)) continue;
      // The phase concentrations of one unit of the block's amount.
      const TracerSplit c = tracer_split(n, t, share / B.VT(n), S);
      double r = 0.0;
      if (c.a > 0) r += c.Ca * out(n, c.a);
      if (c.o > 0) r += c.Co * out(n, c.o);
      largest = std::max(largest, r);
    }
  }
  return largest;
}

int tracer_substeps(double DT) {
  const double passed = DT * tracer_throughput() / RUNCONTROL.stable_bound;
  if (!(passed > 1.0)) return 1;
  return int(std::min(std::ceil(passed), double(std::numeric_limits<int>::max())));
}

}  // namespace mrx
