#pragma once
// The size limits and the shared arrays of a fresh run, as the start-up sets them: a dimension section
// written to INPUT.DAT in the working directory is read by READDIM (which also sets every constant),
// then every group is allocated. Kernel tests then fill the arrays they need.
#include <string>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

struct RunLimits {
  int NXM = 2, NYM = 2, NZM = 2, NPM = 3, NCM = 2, NWM = 2, MAXNZM = 7, NCMT = 1;
  int INQUA = 0, INCON = 0, INVEL = 0;  ///< foam table sizes
};

/// READDIM on a dimension section with these limits, then ALLOC_ARRAYS and ALLOC_WORK_ARRAYS.
inline void allocate_run(const RunLimits& L) {
  fresh_process();
  std::string deck;
  for (int i = 0; i < 34; ++i) deck += "CC\n";
  deck += std::to_string(L.NXM) + " " + std::to_string(L.NYM) + " " + std::to_string(L.NZM) + " " +
          std::to_string(L.NPM) + " " + std::to_string(L.NCM) + " " + std::to_string(L.NCMT) + " " +
          std::to_string(L.NWM) + " 1 0 0\n";
  deck += "CC\nCC\n" + std::to_string(L.MAXNZM) + " 10 10 10 10 10 10\nCC\nCC\n" + std::to_string(L.INQUA) +
          " " + std::to_string(L.INCON) + " " + std::to_string(L.INVEL) + " 0\n";
  write_file("INPUT.DAT", deck);
  READDIM();
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
}

/// The counts and strides the reservoir reader derives from NX, NY, NZ, and its cell map IBLK.
inline void set_grid(int IGEOM, int NX, int NY, int NZ) {
  auto& G = GRID;
  G.IGEOM = IGEOM;
  G.NX = NX;
  G.NY = NY;
  G.NZ = NZ;
  G.NB = NX * NY * NZ;
  G.NY1 = NY + 1;
  G.NYNZ = NY * NZ;
  G.NYNZ1 = NY * NZ + 1;
  G.NB1 = G.NB - 1;
  G.NBNY = G.NB - NY;
  G.NBNYNZ = G.NB - NY * NZ;
  for (int I = 1; I <= NX; ++I)
    for (int K = 1; K <= NZ; ++K)
      for (int J = 1; J <= NY; ++J) G.IBLK(I, J, K) = J + (K - 1) * NY + (I - 1) * NY * NZ;
}

}  // namespace mrx::test
