#include "data/ho_weights.hpp"

#include "data/groups.hpp"

namespace mrx {

namespace {

constexpr int tvd_weighting = 4;  // IUPSTW of the TVD face values, which take the gradient form

/// Both weights of one direction: `plus` toward n + stride for n = 1..nplus, `minus` toward
/// n - stride for n = stride+1..NB. A list of sizes pairs contiguous block numbers even where a
/// row or layer ends; no face rule reads a weight toward a side without a neighbour.
void direction_weights(int blocks_in_direction, int size_form, int stride, int nplus,
                       const Array<double, 1>& d, Array<double, 1>& plus, Array<double, 1>& minus) {
  if (blocks_in_direction < 3) return;
  const int NB = GRID.NB;
  const bool gradient_form = RUNCONTROL.IUPSTW == tvd_weighting;
  const double THIRDB = CONSTANTS.THIRDB;
  if (size_form == 0) {
    const double w = gradient_form ? CONSTANTS.TWOB : CONSTANTS.SIXTHS;
    for (int n = 1; n <= NB; ++n) {
      plus(n) = w;
      minus(n) = w;
    }
  } else if (size_form == 1) {
    auto weight = [&](double dn, double dm) {
      const double share = THIRDB * dn / (dn + dm);
      return gradient_form ? THIRDB / share : share;
    };
    for (int n = stride + 1; n <= NB; ++n) minus(n) = weight(d(n), d(n - stride));
    for (int n = 1; n <= nplus; ++n) plus(n) = weight(d(n), d(n + stride));
  }
}

}  // namespace

void HO_WEIGHTS() {
  GridGroup& G = GRID;
  direction_weights(G.NX, G.KDX, G.NYNZ, G.NBNYNZ, G.DXB, G.FACEG3, G.FACEG6);
  direction_weights(G.NY, G.KDY, 1, G.NB1, G.DYB, G.FACEG2, G.FACEG5);
  direction_weights(G.NZ, G.KDZ, G.NY, G.NBNY, G.DZB, G.FACEG1, G.FACEG4);
}

}  // namespace mrx
