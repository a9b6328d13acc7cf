// NEIGHBOURS_CART: the neighbour table INBR of the Cartesian grid types. Block n of cell (i,j,k) is
// j + (k-1) NY + (i-1) NY NZ, so the neighbours sit at the offsets -+1 (y), -+NY (z) and -+NY NZ (x).
// Each column is filled as a whole with its offset, then the blocks on the boundary of its direction
// are reset to 0.
#include "data/groups.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

void NEIGHBOURS_CART() {
  const auto& G = GRID;
  auto& INBR = GRID.INBR;
  const int NB = G.NB, NX = G.NX, NY = G.NY, NZ = G.NZ, NYNZ = G.NYNZ;

  for (int c = 1; c <= 6; ++c)
    for (int n = 1; n <= NB; ++n) INBR(n, c) = 0;

  // y: the first block of every y column has no y- neighbour, the last no y+ neighbour.
  if (NY > 1) {
    for (int n = 2; n <= NB; ++n) INBR(n, 1) = n - 1;
    for (int n = 1; n <= NB; n += NY) INBR(n, 1) = 0;
    for (int n = 1; n <= G.NB1; ++n) INBR(n, 2) = n + 1;
    for (int n = NY; n <= NB; n += NY) INBR(n, 2) = 0;
  }

  // z: the bottom row (k = 1) of every x plane after the first has no z- neighbour, the top row
  // (k = NZ) of every plane before the last no z+ neighbour; the other two rows are never set.
  if (NZ > 1) {
    for (int n = G.NY1; n <= NB; ++n) INBR(n, 3) = n - NY;
    for (int i = 2; i <= NX; ++i)
      for (int n = (i - 1) * NYNZ + 1; n <= (i - 1) * NYNZ + NY; ++n) INBR(n, 3) = 0;
    for (int n = 1; n <= G.NBNY; ++n) INBR(n, 4) = n + NY;
    for (int i = 1; i <= NX - 1; ++i)
      for (int n = i * NYNZ - NY + 1; n <= i * NYNZ; ++n) INBR(n, 4) = 0;
  }

  // x is the slowest index: the ranges alone leave the boundary planes at 0.
  if (NX > 1) {
    for (int n = G.NYNZ1; n <= NB; ++n) INBR(n, 5) = n - NYNZ;
    for (int n = 1; n <= G.NBNYNZ; ++n) INBR(n, 6) = n + NYNZ;
  }
}

}  // namespace mrx
