// The surface side of the rate routines: the flash of a producer's hydrocarbon stream at standard
// conditions, its stock-tank oil, gas and water rates with the gas-oil and water-oil ratios, and the
// shut-in of producers at the deck's limits.
#include <algorithm>
#include <cmath>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "phase/phase.hpp"
#include "wells/rates_steps.hpp"

namespace mrx {

namespace {

const double MSCF_PER_SCF = sp(0.001);

/// GORW and WORW from the surface rates; both 0 without oil.
void surface_ratios(int w) {
  auto& W = WELLS;
  if (std::abs(W.QWPH(w, 2)) > CONSTANTS.EPS10) {
    W.GORW(w) = std::abs(W.QWPH(w, 3) / W.QWPH(w, 2)) * MSCF_PER_SCF;
    W.WORW(w) = std::abs(W.QWPH(w, 1) / W.QWPH(w, 2));
  } else {
    W.GORW(w) = 0.0;
    W.WORW(w) = 0.0;
  }
}

}  // namespace

double surface_flash(int w) {
  auto& E = EOSOPTS;
  WELLS.IWCUR = w;
  E.RTFL = CONSTANTS.RGAS2 * ROCKFLUID.TSTDR;
  const double Rs = E.RTFL;
  FLASHS();
  E.RTFL = ROCKFLUID.RT;
  return Rs;
}

double water_surface_rate(double q) {
  const auto& RF = ROCKFLUID;
  const double Dw = ((RF.PSTD - RF.PW) * RF.CW + 1.0) * RF.DENSWS;
  return q / Dw / CONSTANTS.FT3PERBBL;
}

template <class V>
void producer_surface_rates(int w) {
  using A = typename V::Arith;
  auto& W = WELLS;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double FT3PERBBL = CONSTANTS.FT3PERBBL, PSTD = ROCKFLUID.PSTD;
  double c4 = 0.0;
  for (int k = 1; k <= NC; ++k) c4 = A::r4(c4 + std::abs(W.QWCOMP(w, k)));
  W.QWPH(w, 1) = water_surface_rate(W.QWCOMP(w, NC1));
  if (!(c4 > CONSTANTS.EPS10)) {
    // No hydrocarbon flow: water alone (the stock-tank gas slot 3 included when NP is 2).
    for (int p = 2; p <= std::max(3, NP); ++p) W.QWPH(w, p) = 0.0;
    W.GORW(w) = 0.0;
    W.WORW(w) = 0.0;
    return;
  }
  for (int k = 1; k <= NC; ++k) W.ZWFEED(w, k) = std::abs(W.QWCOMP(w, k)) / c4;
  const double Rs = A::r4(surface_flash(w));
  if constexpr (V::mesh) {
    // Stock-tank volumes of the stream's moles m with m RTs held in 4 bytes.
    const double mR = A::r4(c4 * Rs);
    W.QWPH(w, 2) = -(mR * W.PHMFRW(w, 2) * W.ZFACTW(w, 2) / PSTD) / FT3PERBBL;
    W.QWPH(w, 3) = -(mR * W.PHMFRW(w, 3) * W.ZFACTW(w, 3) / PSTD);
  } else {
    const double Vo = W.PHMFRW(w, 2) * c4 * Rs * W.ZFACTW(w, 2) / PSTD;
    W.QWPH(w, 2) = -Vo / FT3PERBBL;
    W.QWOILADJ(w, 2) = -Vo * (W.ZINIT1 + 1.0 - W.XWELL(w, 2, 1)) / FT3PERBBL;
    const double Vg = c4 * Rs * W.PHMFRW(w, 3) * W.ZFACTW(w, 3) / PSTD;
    W.QWPH(w, 3) = -Vg;
    W.QWOILADJ(w, 3) = -Vg;
  }
  surface_ratios(w);
}

template <class V>
void shut_in(const V& c) {
  auto& W = WELLS;
  const int w = c.w;
  const double GORLIM = W.GORLIM, WORLIM = W.WORLIM;
  if (!(GORLIM > 0.0 || WORLIM > 0.0)) return;
  const bool no_oil = std::abs(W.QWPH(w, 2)) < CONSTANTS.EPS10;
  const bool gas = GORLIM > 0.0 && W.GORW(w) > GORLIM;
  const bool water = WORLIM > 0.0 && W.WORW(w) > WORLIM;
  if (!(no_oil || gas || water)) return;
  W.IWTYPE(w) = 0;
  clear_rates(c);
  W.GORW(w) = 0.0;
  W.WORW(w) = 0.0;
  for (int p = 1; p <= 3; ++p) W.QWPH(w, p) = 0.0;
}

#define MRX_INSTANTIATE(V)                      \
  template void producer_surface_rates<V>(int); \
  template void shut_in<V>(const V&);
MRX_FOR_EACH_RATE_VIEW(MRX_INSTANTIATE)
#undef MRX_INSTANTIATE

}  // namespace mrx
