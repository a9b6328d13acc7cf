#pragma once
// The completion blocks of a well on the block grids, in well and completion order.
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

}  // namespace mrx
