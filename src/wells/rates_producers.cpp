// The producers of the rate routines. A molar-rate producer (-1) splits QT over its completions by the
// molar mobility of the fluids in the completion blocks, each phase carrying its own components (the
// aqueous phase water and, with dissolved components, the hydrocarbons it holds). An oil-rate producer
// (-4) turns its stock-tank oil target into a molar rate through the surface flash of the stream its
// completions would make, and splits it by hydrocarbon mobility. Either checks the completion pressure
// its rates need against its minimum PBH. A pressure producer (-2) carries PBH at its first completion
// and the head of the mobile fluids below it; after the solve each completion produces from the
// drawdown of every present phase. After the solve every producer's completion also keeps the mass of
// each phase its component rates carry (WELLS.phase_withdrawal), which the tracer rates take.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/sp.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "wells/rates_steps.hpp"

namespace mrx {

namespace {

const double GOR_FACTOR = sp(0.0056146);              // MSCF/STB per (ft3 of gas / ft3 of oil)
constexpr double DISSOLVED_GOR = 0.3587722159995388;  // MSCF/STB per (lb-mole / ft3 of oil) dissolved gas
constexpr double SCF_PER_MSCF = 1000.0;

/// Mass density of the fluid entering completion block n [lbm/ft3]: the phase densities weighted by
/// mobility, or by saturation in a block without a mobile phase.
double entering_density(int n) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  double rho = 0.0, lambda = 0.0, rho_s = 0.0, s = 0.0;
  for (int p = 1; p <= NP; ++p) {
    if (!is_set(B.IPHASE(n, p))) continue;
    const double mobility = B.RELPRM(n, p) / B.VISCPH(n, p);
    rho += B.DENMAS(n, p) * mobility;
    lambda += mobility;
    rho_s += B.SAT(n, p) * B.DENMAS(n, p);
    s += B.SAT(n, p);
  }
  if (lambda != 0.0) return rho / lambda;
  return s != 0.0 ? rho_s / s : 0.0;
}

/// The completion and component rates of a well with the molar rate q of completion l at block n
/// and its molar mobility m: the aqueous phase carries its water and dissolved components, the
/// hydrocarbon phases their components.
template <class V>
void completion_components(const RateRoutine& r, int w, int l, int n, double q, double m) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double aq = aqueous_mobility(n);
  if constexpr (V::mesh) {
    const auto& B = BLOCKSTATE;
    W.WCOMPF(w, l, NC1) = aq != 0.0 ? B.RELPRM(n, 1) * B.DENM(n, 1) * A::inv(m) * q / B.VISCPH(n, 1) : 0.0;
    for (int k = 1; k <= NC; ++k) W.WCOMPF(w, l, k) = q / m * component_mobility<A>(n, k);
  } else {
    W.WCOMPF(w, l, NC1) = aq != 0.0 ? q * water_fraction(r, n) * aq / m : 0.0;
    for (int k = 1; k <= NC; ++k) {
      const double a = aq != 0.0 ? aq * dissolved_fraction(r, n, k) : 0.0;
      W.WCOMPF(w, l, k) = q * (component_mobility<A>(n, k) + a) / m;
    }
  }
  for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) += W.WCOMPF(w, l, k);
}

/// The answer of the molar mobility RELPRM DENM / VISCPH of phase p of block n to the block pressure, the
/// density and viscosity held (dkr_dp); 0 for an absent phase.
double molar_answer_share(int n, int p) {
  const auto& B = BLOCKSTATE;
  return is_set(B.IPHASE(n, p)) ? B.dkr_dp(n, p) * B.DENM(n, p) / B.VISCPH(n, p) : 0.0;
}

/// The answer q (df g - f dg) / g^2 of the part q f / g of a rate q that a ratio f / g of mobility sums
/// takes, f' and g' the sums' answers to the block pressure.
double quotient_answer(double q, double f, double df, double g, double dg) {
  return q * (df * g - f * dg) / (g * g);
}

/// The molecular weight of phase p of block n as the rates carry it [lbm/lb-mole]: the aqueous phase its
/// water and the components dissolved in it, a hydrocarbon phase its components.
double phase_molecular_weight(const RateRoutine& r, int n, int p) {
  const auto& CMW = COMPONENTS.CMW;
  const int NC = COMPONENTS.NC;
  double m = 0.0;
  if (p == 1) {
    m = water_fraction(r, n) * ROCKFLUID.MW;
    for (int k = 1; k <= NC; ++k) m += dissolved_fraction(r, n, k) * CMW(k);
  } else {
    for (int k = 1; k <= NC; ++k) m += BLOCKSTATE.XPH(n, p, k) * CMW(k);
  }
  return m;
}

/// WELLS.phase_withdrawal(w, l, .) of completion l (block n) from the molar rate q[p] of each phase
/// [lb-mole/day] that its component rates carry.
void record_withdrawal(const RateRoutine& r, int w, int l, int n, const double* q) {
  auto& W = WELLS;
  for (int p = 1, NP = COMPONENTS.NP; p <= NP; ++p)
    W.phase_withdrawal(w, l, p) = q[p] != 0.0 ? q[p] * phase_molecular_weight(r, n, p) : 0.0;
}

/// dwcompf_dp(w, l, .): the answer of the component rates of completion l (block n) of a rate producer to
/// the block pressure, its share of the well's rate held: the molar rate q split in proportion to the
/// molar mobility of every phase (all), or the hydrocarbon rate q in proportion to the hydrocarbon
/// mobility with the water (and what it dissolves) in the aqueous phase's proportion to it (not all).
/// Each rate is a ratio f/g of mobility sums, so its answer is (f' g - f g') / g^2, the primes the sums
/// of molar_answer_share.
void completion_answer(const RateRoutine& r, int w, int l, int n, double q, bool all) {
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double aq = aqueous_mobility(n), daq = molar_answer_share(n, 1);
  const double H = mobility_sums<ExactArithmetic>(n).H;
  double dH = 0.0;
  for (int p = 2; p <= NP; ++p) dH += molar_answer_share(n, p);
  const double g = all ? aq + H : H, dg = all ? daq + dH : dH;
  for (int k = 1; k <= NC1; ++k) W.dwcompf_dp(w, l, k) = 0.0;
  if (g == 0.0 || (daq == 0.0 && dH == 0.0)) return;
  const double wf = water_fraction(r, n);
  const double dwater = quotient_answer(q, aq, daq, g, dg);  // the aqueous phase's molar rate
  W.dwcompf_dp(w, l, NC1) = aq != 0.0 ? wf * dwater : 0.0;
  for (int k = 1; k <= NC; ++k) {
    const double N = component_mobility<ExactArithmetic>(n, k);
    double dN = 0.0;
    for (int p = 2; p <= NP; ++p) dN += molar_answer_share(n, p) * B.XPH(n, p, k);
    const double dissolved = aq != 0.0 ? dissolved_fraction(r, n, k) : 0.0;
    W.dwcompf_dp(w, l, k) = quotient_answer(q, N, dN, g, dg) + dissolved * dwater;
  }
}

/// The phase withdrawals of completion l (block n) of a rate producer after the solve: the rate QWCL the
/// split of stage 0 gave the completion, shared over its phases by their molar mobility as its component
/// rates are, each phase's share following the block pressure where the well term took the answer
/// (answer_share), by the quotient rule of completion_answer over the phases that set the split (every
/// phase, `all`, for a molar-rate producer; the hydrocarbon phases for an oil-rate producer). An oil-rate
/// producer's completion keeps the components its water dissolves in WCOMPFAQ, for its surface rates.
/// Returns the part of the block's pressure change the answer follows: 1, or less where the whole change
/// would turn a phase's withdrawal into an injection (a producer never injects), as far as that phase
/// withdraws nothing.
double rate_producer_withdrawal(const RateRoutine& r, int w, int l, int n, bool all) {
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  double m[5] = {0.0, 0.0, 0.0, 0.0, 0.0}, q[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  double M = 0.0;
  for (int p = 1; p <= NP; ++p) {
    m[p] = is_set(B.IPHASE(n, p)) ? B.RELPRM(n, p) * B.DENM(n, p) / B.VISCPH(n, p) : 0.0;
    M += m[p];
  }
  if (M != 0.0)
    for (int p = 1; p <= NP; ++p) q[p] = W.QWCL(w, l) * m[p] / M;
  double part = 1.0;
  if (W.answer_share(w, l) > 0.0) {
    double qs = 0.0, g = 0.0, dg = 0.0;
    for (int p = all ? 1 : 2; p <= NP; ++p) qs += q[p], g += m[p], dg += molar_answer_share(n, p);
    const double dP = B.DPRES(n);
    double dq[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    if (g != 0.0)
      for (int p = 1; p <= NP; ++p) {
        dq[p] = quotient_answer(qs, m[p], molar_answer_share(n, p), g, dg) * dP;
        if (q[p] + dq[p] > 0.0) part = std::min(part, q[p] < 0.0 ? -q[p] / dq[p] : 0.0);
      }
    for (int p = 1; p <= NP; ++p) q[p] = part == 1.0 ? q[p] + dq[p] : std::min(0.0, q[p] + part * dq[p]);
  }
  record_withdrawal(r, w, l, n, q);
  if (r.dissolved && !all)
    for (int k = 1; k <= NC; ++k) W.WCOMPFAQ(w, l, k) = dissolved_fraction(r, n, k) * q[1];
  return part;
}

/// The component rates of completion l (block n, well factor J) of a pressure producer whose well term
/// took its mobilities' answer to the block pressure: the pressure equation's own term J (kr d + a dkr_dp
/// (P - P0) d0) of each phase the equation took (answer_drawdown), a the share of the answer it took
/// (answer_share), d its drawdown at the new pressure P and d0 at the pressure P0 of the start of the step,
/// with the densities, compositions and viscosities of the start of the step, so that the pressure and the
/// composition step withdraw one volume. A phase whose term comes out negative gives nothing: a producer
/// never injects, and the next solve takes back the volume the term would have put in.
void answered_completion_rates(const RateRoutine& r, int w, int l, int n, double J) {
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double P = B.PRES(n), dP = B.DPRES(n), PW = W.PWCL(w, l), PW0 = W.PWCLEQ(w, l);
  double flow[5] = {0.0, 0.0, 0.0, 0.0, 0.0};  // kr times drawdown of each phase [psi]
  for (int p = 1; p <= NP; ++p) {
    if (!is_set(B.IPHASE(n, p)) || !takes_phase(W.producer_phase(w, l, p), PW0, P - dP, B.PCAP(n, p)))
      continue;
    const double d0 = answer_drawdown(PW0, P - dP, B.PCAP(n, p));
    flow[p] = std::max(0.0, J * (B.RELPRM(n, p) * (P + B.PCAP(n, p) - PW) +
                                 W.answer_share(w, l) * B.dkr_dp(n, p) * dP * d0));
  }
  const double qa = -B.DENM(n, 1) * flow[1] / B.VISCPH(n, 1);
  W.WCOMPF(w, l, NC1) = flow[1] > 0.0 ? water_fraction(r, n) * qa : 0.0;
  for (int k = 1; k <= NC; ++k) {
    W.WCOMPF(w, l, k) = flow[1] > 0.0 ? dissolved_fraction(r, n, k) * qa : 0.0;
    for (int p = 2; p <= NP; ++p)
      if (flow[p] > 0.0) W.WCOMPF(w, l, k) -= flow[p] * B.DENM(n, p) * B.XPH(n, p, k) / B.VISCPH(n, p);
  }
  double q[5] = {0.0, flow[1] > 0.0 ? qa : 0.0, 0.0, 0.0, 0.0};  // each phase's molar rate
  for (int p = 2; p <= NP; ++p)
    if (flow[p] > 0.0) q[p] = -flow[p] * B.DENM(n, p) / B.VISCPH(n, p);
  record_withdrawal(r, w, l, n, q);
}

/// Stock-tank oil vo and gas vg [ft3] per lb-mole of the stream ZWFEED(w, .) of an oil-rate producer,
/// by the surface flash.
template <class V>
void stock_tank_volumes(int w, double& vo, double& vg) {
  using A = typename V::Arith;
  const auto& W = WELLS;
  const double EPS10 = CONSTANTS.EPS10, PSTD = ROCKFLUID.PSTD;
  const double Rs = A::r4(surface_flash(w));
  vo = A::r4(W.PHMFRW(w, 2) > EPS10 ? W.ZFACTW(w, 2) * Rs / PSTD * W.PHMFRW(w, 2) : 0.0);
  vg = A::r4(W.PHMFRW(w, 3) > EPS10 ? W.PHMFRW(w, 3) * Rs * W.ZFACTW(w, 3) / PSTD : 0.0);
}

/// The oil and gas rates and GORW of an oil-rate producer whose hydrocarbon phases make `oil` STB/day
/// of stock-tank oil (negative), their stream of T lb-mole/day flashing to vo and vg ft3 per lb-mole,
/// and whose water carries D lb-mole/day of dissolved components, which come out as gas; none without
/// stock-tank oil.
template <class V>
void oil_rate_surface(int w, double oil, double vo, double vg, double D, double T) {
  using A = typename V::Arith;
  auto& W = WELLS;
  if (!(vo > CONSTANTS.EPS10)) {
    W.GORW(w) = 0.0;
    W.QWPH(w, 2) = W.QWPH(w, 3) = 0.0;
    return;
  }
  W.GORW(w) = D != 0.0 ? (std::abs(DISSOLVED_GOR * D) + GOR_FACTOR * vg * std::abs(T)) / (vo * std::abs(T))
                       : A::r4(A::r4(GOR_FACTOR * vg) / vo);
  W.QWPH(w, 2) = oil;
  W.QWPH(w, 3) = SCF_PER_MSCF * W.GORW(w) * oil;
  if constexpr (!V::mesh) W.QWOILADJ(w, 2) = (1.0 + W.ZINIT1 - W.XWELL(w, 2, 1)) * oil;
}

/// The surface rates of an oil-rate producer after the solve moved its component rates: the surface
/// flash of the stream its hydrocarbon phases now make (QWCOMP less the components its water dissolves,
/// WCOMPFAQ), its stock-tank oil and gas, and GORW, as the split of stage 0 formed them for its target.
template <class V>
void oil_rate_surface_after_solve(const V& c, const RateRoutine& r) {
  auto& W = WELLS;
  const int w = c.w, NC = COMPONENTS.NC;
  double F = 0.0, D = 0.0;
  for (int k = 1; k <= NC; ++k) {
    double d = 0.0;
    if (r.dissolved)
      for (int l = c.first; l <= c.last; ++l) d += W.WCOMPFAQ(w, l, k);
    W.ZWFEED(w, k) = std::abs(W.QWCOMP(w, k) - d);
    F += W.ZWFEED(w, k);
    D += d;
  }
  if (!(F > 0.0)) {
    oil_rate_surface<V>(w, 0.0, 0.0, 0.0, 0.0, 0.0);
    return;
  }
  for (int k = 1; k <= NC; ++k) W.ZWFEED(w, k) /= F;
  // The flash of the target's stream at stage 0 starts from the split of the last one; this flash leaves
  // that split for the next.
  auto& held = W.held_split;
  const int S = int(held.extent(1));
  for (int j = 1; j <= S; ++j) {
    for (int k = 1; k <= NC; ++k) held(j, k) = W.XWELL(w, j, k);
    held(j, NC + 1) = W.PHMFRW(w, j);
  }
  double vo, vg;
  stock_tank_volumes<V>(w, vo, vg);
  oil_rate_surface<V>(w, -F * vo / CONSTANTS.FT3PERBBL, vo, vg, D, F);
  for (int j = 1; j <= S; ++j) {
    for (int k = 1; k <= NC; ++k) W.XWELL(w, j, k) = held(j, k);
    W.PHMFRW(w, j) = held(j, NC + 1);
  }
}

/// With bounds checks on: the stage-1 rates of well w read the answer shares of its completions only
/// after a pressure equation formed them since stage 0 cleared them, where a completion has an answer to
/// take (a rate answer dwcompf_dp, or a kr answer of a phase present in its block).
template <class V>
void expect_shares_formed([[maybe_unused]] const V& c) {
#ifdef MRX_BOUNDS_CHECK
  const auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  if (W.shares_formed == 1) return;
  for (int l = c.first; l <= c.last; ++l) {
    const int n = c.block(l);
    bool answer = false;
    for (int k = 1; k <= COMPONENTS.NC1; ++k) answer = answer || W.dwcompf_dp(c.w, l, k) != 0.0;
    for (int p = 1; p <= COMPONENTS.NP; ++p)
      answer = answer || (is_set(B.IPHASE(n, p)) && B.dkr_dp(n, p) != 0.0);
    if (answer)
      throw std::logic_error("WELLS.shares_formed = " + std::to_string(W.shares_formed) +
                             ", valid 1..1: well " + std::to_string(c.w) +
                             " reads its answer shares with no pressure equation since stage 0");
  }
#endif
}

}  // namespace

template <class V>
void follow_block_pressures(const V& c, int code, const RateRoutine& r) {
  auto& W = WELLS;
  const int w = c.w, NC1 = COMPONENTS.NC1;
  expect_shares_formed(c);
  bool any = false;
  for (int l = c.first; l <= c.last; ++l) {
    const double part = rate_producer_withdrawal(r, w, l, c.block(l), code == -1);
    if (!(W.answer_share(w, l) > 0.0)) continue;
    any = true;
    const double dP = part * BLOCKSTATE.DPRES(c.block(l));
    double q = 0.0;
    for (int k = 1; k <= NC1; ++k) {
      W.WCOMPF(w, l, k) += W.dwcompf_dp(w, l, k) * dP;
      q += W.WCOMPF(w, l, k);
    }
    W.QWCL(w, l) = q;
  }
  if (!any) return;
  for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) = 0.0;
  double total = 0.0;
  for (int l = c.first; l <= c.last; ++l) {
    for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) += W.WCOMPF(w, l, k);
    total += W.QWCL(w, l);
  }
  // A molar-rate producer keeps its rate (the answers of its components sum to 0); an oil-rate
  // producer keeps the molar rate of its hydrocarbon phases, its water following its completions, and
  // reports the stock-tank oil and gas of the stream it now makes.
  if (code == -4) {
    W.QTW(w) = total;
    oil_rate_surface_after_solve(c, r);
    W.QWPH(w, 1) = water_surface_rate(W.QWCOMP(w, NC1));
    W.WORW(w) = W.QWPH(w, 2) != 0.0 ? std::abs(W.QWPH(w, 1) / W.QWPH(w, 2)) : 0.0;
  }
  W.H2OFW(w) = std::abs(W.QTW(w)) > CONSTANTS.EPS10 ? W.QWCOMP(w, NC1) / W.QTW(w) : 0.0;
}

template <class V>
void clear_rates(const V& c) {
  auto& W = WELLS;
  const int w = c.w, NC1 = COMPONENTS.NC1;
  for (int l = c.first; l <= c.last; ++l) {
    W.QWCL(w, l) = 0.0;
    for (int k = 1; k <= NC1; ++k) W.WCOMPF(w, l, k) = 0.0;
    for (int p = 1; p <= COMPONENTS.NP; ++p) W.phase_withdrawal(w, l, p) = 0.0;
  }
  for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) = 0.0;
  W.QTW(w) = 0.0;
  W.H2OFW(w) = 0.0;
}

template <class V>
void molar_producer_split(const V& c, const RateRoutine& r) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const int w = c.w, NC1 = COMPONENTS.NC1;
  double S = 0.0;
  for (int l = c.first; l <= c.last; ++l) S += A::r4(c.index(l) * mobility_sums<A>(c.block(l)).M);
  clear_rates(c);
  if (S == 0.0) return;  // nothing can flow in: no rate
  W.QTW(w) = W.QT(w);
  for (int l = c.first; l <= c.last; ++l) {
    const int n = c.block(l);
    const double M = mobility_sums<A>(n).M;
    if (M == 0.0) continue;
    W.QWCL(w, l) = V::split(W.QT(w), S, c.index(l), M);
    completion_components<V>(r, w, l, n, W.QWCL(w, l), M);
    completion_answer(r, w, l, n, W.QWCL(w, l), true);
  }
  if (std::abs(W.QTW(w)) > CONSTANTS.EPS10) W.H2OFW(w) = W.QWCOMP(w, NC1) / W.QTW(w);
}

template <class V>
void oil_producer_split(const V& c, const RateRoutine& r) {
  using A = typename V::Arith;
  constexpr bool single = std::is_same_v<A, SingleArithmetic>;
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int w = c.w;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double EPS10 = CONSTANTS.EPS10;
  const double FT3PERBBL = CONSTANTS.FT3PERBBL;
  const double QPSPEC = W.QPSPEC(w, 2);

  // The stream the completions would make: its hydrocarbon phases weighted by WI and mobility (in 4
  // bytes the well index enters each phase's term).
  double S = 0.0;
  for (int k = 1; k <= NC; ++k) W.ZWFEED(w, k) = 0.0;
  for (int l = c.first; l <= c.last; ++l) {
    const int n = c.block(l);
    const double wi = c.index(l);
    S += A::r4(wi * mobility_sums<A>(n).H);
    for (int k = 1; k <= NC; ++k)
      W.ZWFEED(w, k) += single ? component_mobility<A>(n, k, wi) : wi * component_mobility<A>(n, k);
  }
  double F = 0.0;
  for (int k = 1; k <= NC; ++k) F = A::r4(F + W.ZWFEED(w, k));
  clear_rates(c);
  if (S == 0.0 || F == 0.0) {
    // No hydrocarbon phase can flow in: no rate and no surface stream.
    W.GORW(w) = W.WORW(w) = 0.0;
    for (int p = 1; p <= 3; ++p) W.QWPH(w, p) = 0.0;
    return;
  }
  for (int k = 1; k <= NC; ++k) W.ZWFEED(w, k) /= F;

  // Stock-tank oil and gas per lb-mole of the stream, and the molar rate of the oil target.
  double vo, vg;
  stock_tank_volumes<V>(w, vo, vg);
  const double Q = vo > EPS10 ? A::r4(FT3PERBBL * QPSPEC / vo) : 0.0;

  // The split. With dissolved components the aqueous rate of a completion carries XWAQ of water and
  // XPH(n,1,k) of component k; D counts the dissolved moles, T the hydrocarbon-phase moles.
  double D = 0.0, T = 0.0;
  for (int l = c.first; l <= c.last; ++l) {
    const int n = c.block(l);
    const double a = mobility_sums<A>(n).H;
    if (a == 0.0) continue;
    const double qh = A::r4(Q * c.index(l) * a / S);
    if constexpr (V::mesh) {
      // Per unit hydrocarbon mobility g, the aqueous phase its water, the others their components.
      const double g = A::r4(A::inv(a) * qh);
      W.WCOMPF(w, l, NC1) = is_set(B.IPHASE(n, 1)) ? B.RELPRM(n, 1) * B.DENM(n, 1) * g / B.VISCPH(n, 1) : 0.0;
      W.QWCL(w, l) = qh + W.WCOMPF(w, l, NC1);
      for (int k = 1; k <= NC; ++k) W.WCOMPF(w, l, k) = g * component_mobility<A>(n, k);
      for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) += W.WCOMPF(w, l, k);
      completion_answer(r, w, l, n, qh, false);
      continue;
    }
    const double qa = qh * aqueous_mobility(n) / a;
    W.WCOMPF(w, l, NC1) = water_fraction(r, n) * qa;
    double d = 0.0;
    if (r.dissolved && is_set(B.IPHASE(n, 1))) {
      for (int k = 1; k <= NC; ++k) {
        W.WCOMPFAQ(w, l, k) = B.XPH(n, 1, k) * qa;
        d += W.WCOMPFAQ(w, l, k);
      }
    }
    D += d;
    T += qh;
    W.QWCL(w, l) = qh + W.WCOMPF(w, l, NC1) + d;
    for (int k = 1; k <= NC; ++k) {
      W.WCOMPF(w, l, k) = qh * component_mobility<A>(n, k) / a;
      if (r.dissolved) W.WCOMPF(w, l, k) += W.WCOMPFAQ(w, l, k);
    }
    for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) += W.WCOMPF(w, l, k);
    completion_answer(r, w, l, n, qh, false);
  }

  // The surface rates of the target; the gas dissolved in the produced water adds to the gas-oil ratio.
  oil_rate_surface<V>(w, QPSPEC, vo, vg, D, T);

  // The well's total is the sum of its completion rates.
  double total = 0.0;
  for (int l = c.first; l <= c.last; ++l) total += W.QWCL(w, l);
  W.QTW(w) = total;
  W.H2OFW(w) = total != 0.0 ? W.QWCOMP(w, NC1) / total : 0.0;
  W.QWPH(w, 1) = water_surface_rate(W.QWCOMP(w, NC1));
  W.WORW(w) = W.QWPH(w, 2) != 0.0 ? std::abs(W.QWPH(w, 1) / W.QWPH(w, 2)) : 0.0;
}

template <class V>
void producer_needed_pressures(const V& c, int code) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const auto& PRES = BLOCKSTATE.PRES;
  const int w = c.w, u = c.first;
  const double PBH = W.PBH(w);
  const bool may_switch = W.ISWITCH(w) == 1;
  const bool level = c.head == HeadRule::Level;
  for (int l = u; l <= c.last; ++l) {
    const int n = c.block(l);
    const double T = A::r4(c.index(l) * mobility_sums<A>(n).M);
    const double Pn = T != 0.0 ? PRES(n) + W.QWCL(w, l) / T : PRES(n);
    if (code == -1) {
      // Strictly below the limit; every completion is looked at.
      if (may_switch && PBH > Pn) {
        W.IWTYPE(w) = -2;
        if (level) {
          W.PWCL(w, l) = W.PWCLEQ(w, l) = PBH;
        } else {
          W.PWCLEQ(w, l) = Pn;
          W.PWCL(w, u) = W.PWCLEQ(w, u) = PBH;
        }
      } else {
        W.PWCLEQ(w, l) = Pn;
      }
    } else {
      // At or below the limit; the first such completion ends the look.
      if (may_switch && PBH >= Pn) {
        W.IWTYPE(w) = -2;
        if (level) {
          W.PWCL(w, l) = W.PWCLEQ(w, l) = PBH;
        } else {
          W.PWCL(w, l) = W.PWCLEQ(w, l) = Pn;
          W.PWCL(w, u) = W.PWCLEQ(w, u) = PBH;
        }
        return;
      }
      W.PWCL(w, l) = W.PWCLEQ(w, l) = Pn;
    }
  }
}

template <class V>
void producer_head(const V& c, const RateRoutine& r) {
  auto& W = WELLS;
  auto& PWCL = W.PWCL;
  auto& PWCLEQ = W.PWCLEQ;
  const int w = c.w;
  if (c.several()) {
    switch (c.head) {
      case HeadRule::Level:
        for (int l = c.first; l <= c.last; ++l) PWCL(w, l) = PWCLEQ(w, l) = W.PBH(w);
        break;
      case HeadRule::Axis:
      case HeadRule::Listed: {
        // Down z the head always adds; down a completion list only where the next completion's layer
        // is deeper, the pressure staying otherwise.
        const double f = head_factor<V>(r);
        double rho_a = entering_density(c.block(c.first));
        for (int l = c.first + 1; l <= c.last; ++l) {
          const double rho_b = entering_density(c.block(l));
          const bool deeper = c.head == HeadRule::Axis || c.layer(l) > c.layer(l - 1);
          PWCL(w, l) = deeper ? PWCL(w, l - 1) + head_weight(c, l, rho_a, rho_b) * f : PWCL(w, l - 1);
          PWCLEQ(w, l) = PWCL(w, l);
          rho_a = rho_b;
        }
        break;
      }
    }
  }
  if constexpr (V::copies_top) PWCLEQ(w, c.first) = PWCL(w, c.first);
  producer_switch_back(w);
}

template <class V>
void pressure_producer_rates(const V& c, const RateRoutine& r) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int w = c.w;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const bool variable_width = !V::mesh && GRID.INUG == 1;
  double drawdown[5] = {0.0, 0.0, 0.0, 0.0, 0.0};  // J x the positive drawdown of each phase [psi]
  expect_shares_formed(c);
  for (int l = c.first; l <= c.last; ++l) {
    const int n = c.block(l);
    const double J = variable_width ? c.index(l) * variable_width_factor(w, n) : A::r4(c.index(l));
    if (W.answer_share(w, l) > 0.0) {
      answered_completion_rates(r, w, l, n, J);
      continue;
    }
    // Each phase the pressure equation of the step took (takes_phase: by its record, or without one at
    // its pressure at the start of the step, PRES - DPRES), from its positive drawdown at the new pressure.
    for (int p = 1; p <= NP; ++p) {
      const bool taken =
          takes_phase(W.producer_phase(w, l, p), W.PWCLEQ(w, l), B.PRES(n) - B.DPRES(n), B.PCAP(n, p));
      drawdown[p] = taken ? A::r4(std::max(0.0, (B.PRES(n) + B.PCAP(n, p) - W.PWCL(w, l)) * J)) : 0.0;
    }
    const bool aqueous = is_set(B.IPHASE(n, 1));
    const double qa = aqueous ? -B.DENM(n, 1) * B.RELPRM(n, 1) * drawdown[1] / B.VISCPH(n, 1) : 0.0;
    W.WCOMPF(w, l, NC1) = aqueous ? water_fraction(r, n) * qa : 0.0;
    for (int k = 1; k <= NC; ++k) W.WCOMPF(w, l, k) = aqueous ? dissolved_fraction(r, n, k) * qa : 0.0;
    double q[5] = {0.0, qa, 0.0, 0.0, 0.0};  // each phase's molar rate
    for (int p = 2; p <= NP; ++p) {
      if (!is_set(B.IPHASE(n, p))) continue;
      for (int k = 1; k <= NC; ++k)
        W.WCOMPF(w, l, k) -= drawdown[p] * B.RELPRM(n, p) * B.DENM(n, p) * B.XPH(n, p, k) / B.VISCPH(n, p);
      q[p] = -drawdown[p] * B.RELPRM(n, p) * B.DENM(n, p) / B.VISCPH(n, p);
    }
    record_withdrawal(r, w, l, n, q);
  }
  for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) = 0.0;
  double total = 0.0;
  for (int l = c.first; l <= c.last; ++l) {
    double q = 0.0;
    for (int k = 1; k <= NC1; ++k) {
      q += W.WCOMPF(w, l, k);
      W.QWCOMP(w, k) += W.WCOMPF(w, l, k);
    }
    W.QWCL(w, l) = q;
    total += q;
  }
  W.QTW(w) = total;
  W.H2OFW(w) = std::abs(total) > CONSTANTS.EPS10 ? W.QWCOMP(w, NC1) / total : 0.0;
}

void producer_switch_back(int w) {
  auto& W = WELLS;
  if (W.IWTYPE0(w) == -1 && W.QT(w) > W.QTW(w)) {
    W.QTW(w) = W.QT(w);
    W.IWTYPE(w) = -1;
  }
}

#define MRX_INSTANTIATE(V)                                                \
  template void clear_rates<V>(const V&);                                 \
  template void molar_producer_split<V>(const V&, const RateRoutine&);    \
  template void oil_producer_split<V>(const V&, const RateRoutine&);      \
  template void producer_needed_pressures<V>(const V&, int);              \
  template void producer_head<V>(const V&, const RateRoutine&);           \
  template void pressure_producer_rates<V>(const V&, const RateRoutine&); \
  template void follow_block_pressures<V>(const V&, int, const RateRoutine&);
MRX_FOR_EACH_RATE_VIEW(MRX_INSTANTIATE)
#undef MRX_INSTANTIATE

}  // namespace mrx
