#pragma once
// The traversal orders of the incomplete factorisation and of its triangular solves on the
// seven-diagonal grid (blocks y fastest, then z, then x): the natural order, plane by plane and line by
// line, and the wavefront order, in which each y-z plane is taken by its wavefronts s = (j-1) + (k-1),
// whose blocks do not depend on each other.
#include <algorithm>

namespace mrx {

/// Whether METHSL selects the wavefront order. A grid with NY = 1 and NZ >= 2 runs in the natural
/// order: each of its wavefronts is a single block, and both orders give the same results.
inline bool wavefront_order(int METHSL, int NY, int NZ) {
  return METHSL == 3 && !(NY == 1 && NZ >= 2);
}

/// Calls f.template operator()<HAS_Y, HAS_Z>(n) for every block n of wavefront s of the y-z plane that
/// follows block `base`, with the flags telling which of its y and z neighbours exist in the plane: the
/// lower ones (n - 1, n - NY) when UPPER is false, the upper ones (n + 1, n + NY) when it is true.
/// Blocks without either neighbour are skipped. The blocks come in three runs of fixed flags, so the
/// caller's loop bodies hold no test.
template <bool UPPER, class F>
void wavefront_blocks(int NY, int NZ, int s, int base, F&& f) {
  const int klo = std::max(1, s + 2 - NY), khi = std::min(NZ, s + 1);
  // Block (j, k) of the wavefront, j = s + 2 - k.
  const auto block = [&](int k) { return base + (s + 2 - k) + (k - 1) * NY; };
  if constexpr (!UPPER) {
    // A y- neighbour when j > 1 (k <= s), a z- neighbour when k > 1.
    if (s < 1) return;
    if (klo == 1) f.template operator()<true, false>(block(1));
    for (int k = std::max(klo, 2); k <= std::min(khi, s); ++k) f.template operator()<true, true>(block(k));
    if (khi == s + 1) f.template operator()<false, true>(block(s + 1));
  } else {
    // A y+ neighbour when j < NY (k > s + 2 - NY), a z+ neighbour when k < NZ.
    const int kedge = s + 2 - NY;  // the block with j = NY
    if (kedge >= 1 && kedge < NZ) f.template operator()<false, true>(block(kedge));
    for (int k = std::max(klo, kedge + 1); k <= std::min(khi, NZ - 1); ++k)
      f.template operator()<true, true>(block(k));
    if (khi == NZ && kedge < NZ) f.template operator()<true, false>(block(NZ));
  }
}

}  // namespace mrx
