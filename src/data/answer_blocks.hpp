#pragma once
// The list of the blocks whose well terms answer the block pressure (BLOCKSTATE.answer_blocks): the
// saturations' answer dsat_dp and the relative permeabilities' answer dkr_dp are formed and read there
// alone, so that a step pays for them by its producers' completion blocks, not by the grid.
#include "data/groups.hpp"

namespace mrx {

/// Empties the list; the rows of dsat_dp, dkr_dir, dkr_dp and the probe widths of the blocks that leave
/// it are set to 0.
inline void clear_answer_blocks() {
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for (int a = 1; a <= B.answer_count; ++a) {
    const int n = B.answer_blocks(a);
    B.answer_entry(n) = 0;
    for (int p = 1; p <= NP; ++p) B.dsat_dp(n, p) = B.dkr_dir(n, p) = B.dkr_dp(n, p) = 0.0;
    B.dkr_width(n, 1) = B.dkr_width(n, 2) = 0.0;
  }
  B.answer_count = 0;
}

/// Puts block n in the list, once.
inline void add_answer_block(int n) {
  auto& B = BLOCKSTATE;
  if (B.answer_entry(n) != 0) return;
  B.answer_count += 1;
  B.answer_blocks(B.answer_count) = n;
  B.answer_entry(n) = B.answer_count;
}

}  // namespace mrx
