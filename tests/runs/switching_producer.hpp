#pragma once
// The history checks of a whole run whose molar-rate producer, allowed to switch, goes over to its
// bottom-hole pressure: on the rate it produces the rate integral, the switch comes where the
// pressure its rate needs reaches the limit, and from then on its first completion sits at the limit
// and it makes less than the rate, nothing in a step whose solve leaves its blocks below the limit. The
// run's history records every step (NHSSKIP 1) and the producer is the deck's only one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/groups.hpp"

namespace mrx::test {

/// The moles produced up to history record n: the hydrocarbon components in lb-moles and the water
/// in STB, turned back into lb-moles at the history's 5.615 ft3/bbl (a single-precision constant,
/// 5.614999771118164) and the deck's stock-tank water density 3.467 lb-moles/ft3.
inline double produced_moles(int n) {
  const auto& O = OUTPUTCTL;
  double m = std::abs(O.HWCUMPRO(n)) * 5.614999771118164 * 3.467;
  for (int k = 1; k <= COMPONENTS.NC; ++k) m += std::abs(O.HCUMPRO(k, n));
  return m;
}

/// The least pressure the completions 1..completions of well w need at history record n (PWCLEQ).
inline double least_needed(int w, int completions, int n) {
  double p = OUTPUTCTL.HPWCL(w, 1, n);
  for (int l = 2; l <= completions; ++l) p = std::min(p, OUTPUTCTL.HPWCL(w, l, n));
  return p;
}

/// Checks the history of producer w (completions 1..completions) at the molar rate QT [lb-moles/d]
/// with the switch allowed at PBH [psia], the produced moles on the rate equal to QT t to `tolerance`
/// relative; returns the last record on the rate, the step of the switch (0 after a fatal failure).
inline int expect_rate_then_pressure_control(int w, int completions, double QT, double PBH,
                                             double tolerance) {
  const auto& O = OUTPUTCTL;
  const int N = O.NHIST;
  EXPECT_GT(N, 20);
  // On the rate the produced moles are the rate integral QT t; the last record on it is the step of
  // the switch, whose rates were still set by the rate.
  auto on_rate = [&](int n) {
    const double integral = QT * O.HTIME(1, n);
    return std::abs(produced_moles(n) - integral) <= tolerance * integral;
  };
  int last = 0;
  while (last < N && on_rate(last + 1)) ++last;
  if (last <= 3) {
    ADD_FAILURE() << "the rate held for only " << last << " records";
    return 0;
  }
  if (last >= N) {
    ADD_FAILURE() << "the producer never switched";
    return 0;
  }
  for (int n = last + 1; n <= N; ++n) {
    SCOPED_TRACE(n);
    // At pressure control the well makes less than its rate, every step, and never takes fluid in. The
    // rate drew its blocks below the limit before the switch: a phase flows where the step's own solve
    // takes its block to the limit or above, so right after the switch the well makes nothing only in a
    // step whose solve leaves its blocks below the limit.
    EXPECT_LT(produced_moles(n) - produced_moles(n - 1), QT * O.HTIME(2, n) * (1.0 - tolerance));
    EXPECT_GE(produced_moles(n), produced_moles(n - 1));
    // Its first completion flows at the limit.
    EXPECT_EQ(O.HPWCL(w, 1, n), PBH);
  }
  // Once its blocks stand at or above the limit it produces again.
  EXPECT_GT(produced_moles(N), produced_moles(last));
  EXPECT_EQ(WELLS.IWTYPE(w), -2);

  // The switch where the needed pressure reaches the limit: never below it while on the rate; then,
  // from the pressures of the switching step, either a completion needs less than the limit (a switch
  // at the step's end) or the least needed pressure lies within one step's fall of it (a switch at the
  // start of the next step, on that step's mobilities).
  for (int n = 1; n < last; ++n) EXPECT_GE(least_needed(w, completions, n), PBH) << n;
  const double fall = least_needed(w, completions, last - 1) - least_needed(w, completions, last);
  EXPECT_GT(fall, 0.0);
  EXPECT_LT(least_needed(w, completions, last) - PBH, fall);
  return last;
}

}  // namespace mrx::test
