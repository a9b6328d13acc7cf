#pragma once
// The six-component fluid of the WAG test deck (tests/decks/spe5_wag): C1, C3, C6, C10, C15 and C20
// with the Peng-Robinson equation of state at 160 F, the deck's critical data and binary coefficients,
// computed here from those data (the heavy-component form of m(omega) above 0.49).
#include <vector>

#include "phase/pr_reference.hpp"

namespace mrx::test {

inline PrFluidK wag_fluid() {
  const std::vector<Comp> c = {{343.0, 667.8, 0.0130, 16.04},   {665.7, 616.3, 0.1524, 44.10},
                               {913.4, 436.9, 0.3007, 86.18},   {1111.8, 304.0, 0.4885, 142.29},
                               {1270.0, 200.0, 0.6500, 206.00}, {1380.0, 162.0, 0.8500, 282.00}};
  std::vector<Vec> k(6, Vec(6, 0.0));
  for (int heavy : {4, 5}) {
    k[0][heavy] = k[heavy][0] = 0.05;
    k[1][heavy] = k[heavy][1] = 0.005;
  }
  PrConstants K;
  K.heavy_above = 0.49;
  return PrFluidK(c, k, 619.67, K);
}

}  // namespace mrx::test
