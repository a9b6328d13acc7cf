#pragma once
// A row of blocks for the component-mole update: one mole of every hydrocarbon component and five of
// water in every block, no rates, unit bulk volumes, tolerances 0 (the checks of the amounts off).
#include "transport/transport_fixture.hpp"

namespace mrx::test {

struct ZcompTest : TransportTest {
  void row(int NB, int NC, int NP = 3) {
    grid(NB, 1, 1, NP, NC, 1);
    auto& B = BLOCKSTATE;
    RUNCONTROL.DT = 1.0;
    RUNCONTROL.TIME = 100.0;
    for (int i = 1; i <= NB; ++i) {
      GRID.VB(i) = 1.0;
      for (int k = 1; k <= NC; ++k) B.TNK(i, k) = 1.0;
      B.TNK(i, NC + 1) = 5.0;
      for (int p = 1; p <= NP; ++p) B.PMOLES(i, p) = 10.0 * i + p;
    }
  }
};

}  // namespace mrx::test
