// The injectors of the rate routines. A rate injector (1, 4) splits its molar target over its
// completions by the mobility of the fluids in the completion blocks (not of the injected fluid), and
// checks the completion pressure its volume rates need against its maximum PBH. A pressure injector (2)
// carries PBH at its first completion and the head of the injected fluid below it; after the solve it
// injects, at each completion, the reservoir volume the block's present phases take in where the
// completion pressure exceeds their pressure, as moles of the injected stream.
#include <algorithm>
#include <cmath>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "wells/rates_steps.hpp"
#include "wells/readtq_steps.hpp"

namespace mrx {

namespace {

constexpr double MOLES_PER_MSCF_GAS = 2.635740643;  // lb-mole of gas per MSCF at standard conditions

/// Last phase slot of the injected stream's hydrocarbon split: the gas slot 3, or NP when smaller.
int last_injected_phase() {
  return std::min(3, COMPONENTS.NP);
}

/// Molar volume of the injected stream of well w [ft3/lb-mole]: its water part and the hydrocarbon
/// phases of the segment reader's flash (phase fraction above EPS10), held by A::r4 after each addition.
template <class A>
double injected_molar_volume(int w) {
  const auto& W = WELLS;
  const double EPS10 = CONSTANTS.EPS10;
  const double fw = W.H2OFW(w);
  double v = A::r4(fw / W.DENINJ(w, 1));
  for (int p = 2; p <= last_injected_phase(); ++p)
    if (W.PHFINJ(w, p) > EPS10) v = A::r4(v + (1.0 - fw) * W.PHFINJ(w, p) / W.DENINJ(w, p));
  return v;
}

/// Rate injector w switched to pressure control at completion l.
void switch_to_pressure(int w, int l) {
  auto& W = WELLS;
  W.IWTYPE(w) = 2;
  W.PWCL(w, l) = W.PBH(w);
  W.PWCLEQ(w, l) = W.PBH(w);
  W.H2OFW(w) = W.H2OFRAC(w);
}

/// Water-tracer injection rates of a pressure injector from its water rate.
void water_tracer_rates(int w) {
  auto& T = TRACERS;
  if (T.IFLAGT != 1) return;
  const double qw = WELLS.QWCOMP(w, COMPONENTS.NC1);
  for (int t = 1; t <= T.NCTR; ++t) {
    const int unit = T.IUNIT(t);
    if (T.ITYPET(t) != 1 || unit < 1 || unit > 3) continue;
    T.TRWELL(w, t) = water_tracer_rate(qw, T.TRINJC(w, t), unit);
  }
}

/// Whether well w has a surface gas-rate cap: a RATESC above 0 read from its segment record, which
/// only the records of types 2 (but for the variable-width grids, whose type-2 record reads ANG in its
/// place) and 4 read. The cap a record does not read is no cap, whatever an earlier segment left.
bool has_gas_cap(int w) {
  const auto& W = WELLS;
  const int code = W.IWTYPE0(w);
  const bool reads_cap = code == 4 || (code == 2 && GRID.INUG != 1);
  return reads_cap && W.RATESC(w) > 0.0;
}

/// A rate code of the segment: 1 and 4, and on the meshes 3, which they take as 1.
template <class V>
bool rate_injector_code(int code) {
  return code == 1 || code == 4 || (V::mesh && code == 3);
}

}  // namespace

template <class V>
void injector_split(const V& c) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const int w = c.w;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  W.QTW(w) = W.QT(w);
  W.H2OFW(w) = W.H2OFRAC(w);
  W.QWCOMP(w, NC1) = W.H2OFRAC(w) * W.QT(w);
  const double qh = A::r4(W.QT(w) - W.H2OFRAC(w) * W.QT(w));
  for (int k = 1; k <= NC; ++k) W.QWCOMP(w, k) = qh * W.ZINJ(w, k);
  double S = 0.0;
  for (int l = c.first; l <= c.last; ++l) S += A::r4(c.index(l) * mobility_sums<A>(c.block(l)).L);
  if (S == 0.0) {
    // No completion can take fluid in: the well injects nothing.
    W.QTW(w) = 0.0;
    for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) = 0.0;
  }
  for (int l = c.first; l <= c.last; ++l) {
    const double share = S != 0.0 ? V::share(S, c.index(l), mobility_sums<A>(c.block(l)).L) : 0.0;
    double sum = 0.0;
    for (int k = 1; k <= NC1; ++k) {
      W.WCOMPF(w, l, k) = W.QWCOMP(w, k) * share;
      sum = A::r4(sum + W.WCOMPF(w, l, k));
    }
    W.QWCL(w, l) = sum;
  }
}

template <class V>
void injector_needed_pressures(const V& c) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const auto& PRES = BLOCKSTATE.PRES;
  const int w = c.w, u = c.first;
  const int NP = COMPONENTS.NP, NC1 = COMPONENTS.NC1;
  const double EPS10 = CONSTANTS.EPS10;
  const bool may_switch = W.ISWITCH(w) == 1;
  W.QWTOT(w) = 0.0;
  if constexpr (!V::mesh)
    for (int p = 1; p <= NP; ++p) W.QVPH(w, p) = 0.0;
  for (int l = u; l <= c.last; ++l) {
    const int n = c.block(l);
    // Reservoir volume rates of the completion by phase of the injected stream (kept by phase on the
    // block grids).
    const double q1 = W.WCOMPF(w, l, NC1) / W.DENINJ(w, 1);
    if constexpr (!V::mesh) {
      W.QVCLPH(w, l, 1) = q1;
      W.QVPH(w, 1) += q1;
    }
    double qvcl = q1;
    for (int p = 2; p <= last_injected_phase(); ++p) {
      double q = 0.0;
      if (W.PHFINJ(w, p) > EPS10) q = (1.0 - W.H2OFW(w)) * W.QWCL(w, l) * W.PHFINJ(w, p) / W.DENINJ(w, p);
      if constexpr (!V::mesh) {
        W.QVPH(w, p) += q;
        W.QVCLPH(w, l, p) = q;
      }
      qvcl += q;
    }
    W.QVCL(w, l) = qvcl;
    W.QWTOT(w) += qvcl;
    // The completion pressure that delivers it; a block without a mobile phase needs its own pressure.
    const double T = A::r4(mobility_sums<A>(n).L * c.index(l));
    const double Pn = T != 0.0 ? qvcl / T + PRES(n) : PRES(n);
    if constexpr (V::mesh) {
      // Every completion is held to the limit; the switch puts the top of the head, completion 1, at
      // PBH, wherever the completion that needs more lies.
      if (may_switch && Pn > W.PBH(w))
        switch_to_pressure(w, u);
      else
        W.PWCLEQ(w, l) = Pn;
    } else if (c.head == HeadRule::Level) {
      // Every completion is held to the limit on its own.
      if (may_switch && Pn > W.PBH(w))
        switch_to_pressure(w, l);
      else
        W.PWCLEQ(w, l) = Pn;
    } else {
      // The limit holds at the first completion, the top of the head.
      W.PWCLEQ(w, l) = Pn;
      if (may_switch && W.PWCLEQ(w, u) > W.PBH(w)) switch_to_pressure(w, u);
    }
  }
}

template <class V>
void injector_head(const V& c, const RateRoutine& r) {
  auto& W = WELLS;
  const int w = c.w;
  if (!c.several()) return;
  auto& PWCL = W.PWCL;
  auto& PWCLEQ = W.PWCLEQ;
  const double rho = W.RHOINJ(w);
  switch (c.head) {
    case HeadRule::Level:
      for (int l = c.first; l <= c.last; ++l) PWCL(w, l) = PWCLEQ(w, l) = W.PBH(w);
      break;
    case HeadRule::Axis: {
      const double f = head_factor<V>(r);
      for (int l = c.first + 1; l <= c.last; ++l) {
        PWCL(w, l) = PWCL(w, l - 1) + head_length(c, l) * rho * f;
        PWCLEQ(w, l) = PWCL(w, l);
      }
      break;
    }
    case HeadRule::Listed:
      // Down to a deeper layer the head adds, up to a shallower one it falls back (it stays put with
      // dissolved components), and within one layer the pressure stays.
      for (int l = c.first + 1; l <= c.last; ++l) {
        const int ka = c.layer(l - 1), kb = c.layer(l);
        const double h = rho * HEAD_FACTOR * (c.thickness(l - 1) + c.thickness(l));
        if (kb > ka)
          PWCL(w, l) = PWCL(w, l - 1) + h;
        else if (kb < ka && !r.dissolved)
          PWCL(w, l) = PWCL(w, l - 1) - h;
        else
          PWCL(w, l) = PWCL(w, l - 1);
        PWCLEQ(w, l) = PWCL(w, l);
      }
      break;
  }
}

template <class V>
void pressure_injector_rates(const V& c) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int w = c.w;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const bool variable_width = !V::mesh && GRID.INUG == 1 && (GRID.IGEOM == 12 || GRID.IGEOM == 23);

  // Volume rates: each present phase enters where the completion pressure exceeds its pressure, now
  // and at the start of the step (PRES - DPRES), as the pressure equation of the step admitted it: a
  // phase the equation left out takes nothing in this step, or the block would take a volume the
  // solve never made room for.
  W.QWTOT(w) = 0.0;
  if constexpr (!V::mesh)
    for (int p = 1; p <= NP; ++p) W.QVPH(w, p) = 0.0;
  W.QTW(w) = 0.0;
  for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) = 0.0;
  for (int l = c.first; l <= c.last; ++l) {
    const int n = c.block(l);
    W.QVCL(w, l) = 0.0;
    if constexpr (!V::mesh)
      for (int p = 1; p <= NP; ++p) W.QVCLPH(w, l, p) = 0.0;
    for (int p = 1; p <= NP; ++p) {
      if (!is_set(B.IPHASE(n, p))) continue;
      if (!injects(W.PWCLEQ(w, l), B.PRES(n) - B.DPRES(n), B.PCAP(n, p))) continue;
      double q = std::max(
          0.0, -c.index(l) * B.RELPRM(n, p) * (B.PRES(n) - W.PWCL(w, l) + B.PCAP(n, p)) / B.VISCPH(n, p));
      if (variable_width) q *= variable_width_factor(w, n);
      if constexpr (!V::mesh) {
        W.QVCLPH(w, l, p) = q;
        W.QVPH(w, p) += q;
      }
      W.QVCL(w, l) += q;
    }
    W.QWTOT(w) += W.QVCL(w, l);
  }

  // Molar rates of the injected stream. A stream without a positive molar volume, which the pressure
  // equation refuses before this stage, injects nothing.
  const double v = injected_molar_volume<A>(w);
  const double D = v > 0.0 && std::isfinite(v) ? A::inv(v) : 0.0;
  const double fw = W.H2OFW(w);
  W.QTW(w) = W.QWTOT(w) * D;
  W.QWCOMP(w, NC1) = fw * W.QTW(w);
  for (int k = 1; k <= NC; ++k) W.QWCOMP(w, k) = (1.0 - fw) * W.QTW(w) * W.ZINJ(w, k);
  for (int l = c.first; l <= c.last; ++l) {
    W.QWCL(w, l) = W.QVCL(w, l) * D;
    W.WCOMPF(w, l, NC1) = fw * W.QWCL(w, l);
    for (int k = 1; k <= NC; ++k) W.WCOMPF(w, l, k) = (1.0 - fw) * W.QWCL(w, l) * W.ZINJ(w, k);
  }

  // Back to the segment's rate control when the well takes more than its target.
  if (rate_injector_code<V>(W.IWTYPE0(w)) && W.QTW(w) > W.QT(w)) W.IWTYPE(w) = W.IWTYPE0(w);
  if constexpr (V::mesh) return;

  // On the block grids the tracers, and the gas-rate cap: a well whose hydrocarbon moles, counted as
  // MSCF/day of gas, exceed its cap injects from the next step as a surface-rate injector (4) of its
  // own stream, ZINJ and H2OFRAC as they are, with the hydrocarbon at the cap and the water in the
  // stream's proportion. The cap limits the rate, never the composition; a stream of water alone
  // never meets it.
  water_tracer_rates(w);
  if (W.ISWITCH(w) == 1 && has_gas_cap(w) && W.H2OFRAC(w) < 1.0) {
    double qh = 0.0;
    for (int k = 1; k <= NC; ++k) qh += W.QWCOMP(w, k);
    if (qh / MOLES_PER_MSCF_GAS > W.RATESC(w)) {
      W.QT(w) = W.RATESC(w) * MOLES_PER_MSCF_GAS / (1.0 - W.H2OFRAC(w));
      W.IWTYPE(w) = 4;
    }
  }
}

#define MRX_INSTANTIATE(V)                                      \
  template void injector_split<V>(const V&);                    \
  template void injector_needed_pressures<V>(const V&);         \
  template void injector_head<V>(const V&, const RateRoutine&); \
  template void pressure_injector_rates<V>(const V&);
MRX_FOR_EACH_RATE_VIEW(MRX_INSTANTIATE)
#undef MRX_INSTANTIATE

}  // namespace mrx
