#pragma once
// The mesh well-rate routines RATES_UG20 and RATES_UG30 on the blocks of the rates fixture taken as
// control volumes: a test gives each well the completion list (IWCBLK, WI, HWCL) that the mesh well
// indices would set.
#include <vector>

#include "wells/rates_fixture.hpp"

namespace mrx::test {

struct MeshRatesRun : RatesRun {
  int IGEOM = 30;

  /// Grid type igeom (20 or 30) over a column of N control volumes, NW wells.
  void mesh_setup(int igeom, int N, int NW = 1) {
    setup(1, 1, N, NW);
    IGEOM = igeom;
    GRID.IGEOM = igeom;
  }
  /// Well w completed in the control volumes blocks, in list order, each of index wi, with the
  /// completion lengths hwcl [ft] (0 when not given).
  void mesh_well(int w, const std::vector<int>& blocks, double wi = 2.0,
                 const std::vector<double>& hwcl = {}) {
    auto& W = WELLS;
    W.IDIR(w) = 0;
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = int(blocks.size());
    for (int l = 1; l <= W.LZLAST(w); ++l) {
      W.IWCBLK(l, w) = blocks[l - 1];
      W.WI(w, l) = wi;
      W.HWCL(w, l) = hwcl.empty() ? 0.0 : hwcl[l - 1];
    }
  }
  /// One call of the routine of the grid type; returns WELLSHUT.
  int mesh_stage(int ISTAGE) {
    int WELLSHUT = 0;
    if (IGEOM == 20)
      RATES_UG20(ISTAGE, WELLSHUT);
    else
      RATES_UG30(ISTAGE, WELLSHUT);
    return WELLSHUT;
  }
  void mesh_step() {
    mesh_stage(0);
    mesh_stage(1);
  }
};

}  // namespace mrx::test
