#pragma once
// The five-component fluid of the CO2 test deck (tests/decks/co2_light_oil): CO2, C1, C3, n-C6 and
// n-C10 with the Peng-Robinson equation of state (the 1976 constants) at 160 F, computed here from the
// deck's critical data and binary coefficients, with its oil and its injection gas.
#include <vector>

#include "phase/pr_reference.hpp"

namespace mrx::test {

inline PrFluidK co2_oil_fluid() {
  const std::vector<Comp> c = {{547.43, 1070.0, 0.225, 44.010},
                               {343.01, 667.0, 0.011, 16.043},
                               {665.69, 616.1, 0.152, 44.097},
                               {913.68, 438.7, 0.300, 86.177},
                               {1111.86, 306.0, 0.490, 142.285}};
  // CO2 with the hydrocarbons, then the hydrocarbon pairs (those of the example deck).
  const double low[5][5] = {
      {0}, {0.105}, {0.125, 0.0083}, {0.115, 0.0286, 0.0063}, {0.115, 0.0543, 0.0212, 0.0045}};
  std::vector<Vec> k(5, Vec(5, 0.0));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < i; ++j) k[i][j] = k[j][i] = low[i][j];
  return PrFluidK(c, k, 619.67);
}

/// The deck's initial oil (2 % CO2, 60 % C1, 10 % C3, 12 % n-C6, 16 % n-C10) and its injection gas.
inline const Vec CO2_DECK_OIL{0.02, 0.60, 0.10, 0.12, 0.16};
inline const Vec CO2_DECK_GAS{1.0, 0.0, 0.0, 0.0, 0.0};

}  // namespace mrx::test
