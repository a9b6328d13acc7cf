// The frame of one relative-permeability call of the Corey-type models, and RELPERM_COREY, model 1.
#include <algorithm>
#include <cmath>

#include "core/sp.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// Saturation above which a phase flows alone: 0.9999999 held in single precision.
const double SAT_FULL = sp(0.9999999);

/// The groups of a call in their order; the four-phase groups are skipped unless NP > 3.
constexpr int GROUP_ORDER[] = {124, 134, 123, 12, 13, 14};

bool needs_four_phases(int group) {
  return group == 124 || group == 134 || group == 14;
}

}  // namespace

void relperm_clear_and_codes() {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  auto& PCAP = BLOCKSTATE.PCAP;
  auto& R = RELPERM;
  const int NB = GRID.NB, NP = COMPONENTS.NP, ICPRES = R.ICPRES;

  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i) RELPRM(i, p) = 0.0;
  if (ICPRES <= 1)
    for (int p = 1; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) PCAP(i, p) = 0.0;
  for (int k = 1; k <= 2; ++k)
    for (int p = 1; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) {
        R.SNORM(i, p, k) = 0.0;
        R.RPEND(i, p, k) = 0.0;
        R.RPEXP(i, p, k) = 0.0;
        R.KRPAIR(i, p, k) = 0.0;
      }
  phase_state_codes();
}

void phase_state_codes() {
  auto& IPHIND = BLOCKSTATE.IPHIND;
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  // The digits of the present phases in increasing order; no phase present gives 0.
  for (int i = 1; i <= NB; ++i) IPHIND(i) = 0;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i)
      if (is_set(IPHASE(i, p))) IPHIND(i) = 10 * IPHIND(i) + p;
}

void relperm_tensions_and_scale() {
  const auto& R = RELPERM;
  if (R.ICAP != 0 || R.ICPRES == 1) {
    if (GRID.IGEOM == 50)
      IFT_CAPNUM_CP();
    else
      IFT_CAPNUM_CART();
  }
  if (R.ICPRES == 1) {
    auto& BWORK1 = BLOCKSTATE.BWORK1;
    const auto& PORP = BLOCKSTATE.PORP;
    const auto& PERMY = GRID.PERMY;
    const double CPC = R.CPC;
    const int NB = GRID.NB;
    // A block without y permeability has no defined scale: no capillary pressure there.
    for (int i = 1; i <= NB; ++i) BWORK1(i) = PERMY(i) > 0.0 ? CPC * std::sqrt(PORP(i) / PERMY(i)) : 0.0;
  }
}

void relperm_groups(CurveStages curves) {
  const int NP = COMPONENTS.NP, ICAP = RELPERM.ICAP, ICPRES = RELPERM.ICPRES;
  for (int group : GROUP_ORDER) {
    if (needs_four_phases(group) && NP <= 3) continue;
    corey_low_number_parameters(group);
    if (ICAP == 1) corey_trapping_parameters(group);
    curves(group);
    // The three-phase groups also normalize for capillary pressure with ICPRES >= 2.
    const bool three_phases = group > 100;
    if (three_phases ? ICPRES > 0 : ICPRES == 1) corey_capillary_pressure(group);
  }
}

void relperm_final_pass() {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i) RELPRM(i, p) = std::min(1.0, std::max(0.0, RELPRM(i, p)));
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i)
      if (SAT(i, p) > SAT_FULL) RELPRM(i, p) = 1.0;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i)
      if (!is_set(IPHASE(i, p))) RELPRM(i, p) = 0.0;
}

void relperm_monitor() {
  if (OUTPUTCTL.NPRPERM > 0 && GRID.NB > 0 && COMPONENTS.NP > 0) write_rpm_rows();
}

void blank_reversal_labels() {
  if (OUTPUTCTL.NPRPERM <= 0) return;
  auto& HYSTLABEL = RELPERM.HYSTLABEL;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) HYSTLABEL(i) = FixedString<20>();
}

void relperm_frame(CurveStages curves) {
  relperm_clear_and_codes();
  relperm_tensions_and_scale();
  relperm_groups(curves);
  relperm_final_pass();
  relperm_monitor();
}

void RELPERM_COREY() {
  relperm_frame(corey_curves);
}

}  // namespace mrx
