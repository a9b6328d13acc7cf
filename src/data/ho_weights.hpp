#pragma once
// Geometric weights of the higher-order face values.

namespace mrx {

/// FACEG1 .. FACEG6 of every block from the block sizes, once at start-up (every grid type but 20),
/// for each direction with at least three blocks. One size for the whole direction (KDX, KDY, KDZ = 0):
/// every block gets SIXTHS, or TWOB when IUPSTW = 4. A list of sizes (= 1): with d the size of the
/// block n and of its partner m, THIRDB d(n)/(d(n) + d(m)), or with IUPSTW = 4
/// THIRDB / (THIRDB d(n)/(d(n) + d(m))). Any other input form leaves the direction at zero.
void HO_WEIGHTS();

}  // namespace mrx
