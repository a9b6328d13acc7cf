#pragma once
// The completion blocks of a well, in well and completion order.
#include "data/groups.hpp"

namespace mrx {

/// body(q, b) for the completions q of well w in order, with b the completion block: the cell list of
/// a well with IDIR 4 (through the reader's cell map), the layer range of any other.
template <class Body>
void for_each_completion(int w, Body&& body) {
  const auto& W = WELLS;
  const bool listed = W.IDIR(w) == 4;
  const int first = listed ? 1 : W.LZFIRST(w);
  const int last = listed ? W.NWCOMPL(w) : W.LZLAST(w);
  for (int q = first; q <= last; ++q)
    body(q, listed ? GRID.IBLK(W.IWC(w, q), W.JWC(w, q), W.KWC(w, q)) : W.IWCBLK(q, w));
}

/// body(q, b) for the completions q of well w on the grid of the run: the one completion of a
/// grid-type-20 well, completions 1..LZLAST of a grid-type-30 well, the layer range LZFIRST..LZLAST of
/// IWCBLK on the corner-point grid, for_each_completion on the other block grids. b is 0 for a
/// completion without a block.
template <class Body>
void for_each_grid_completion(int w, Body&& body) {
  const auto& W = WELLS;
  const int IGEOM = GRID.IGEOM;
  if (IGEOM == 20) {
    body(1, W.IWCBLK(1, w));
  } else if (IGEOM == 30) {
    for (int q = 1; q <= W.LZLAST(w); ++q) body(q, W.IWCBLK(q, w));
  } else if (IGEOM == 50) {
    for (int q = W.LZFIRST(w); q <= W.LZLAST(w); ++q) body(q, W.IWCBLK(q, w));
  } else {
    for_each_completion(w, body);
  }
}

}  // namespace mrx
