// PCAP_EXP_FIXED: two fixed exponential capillary-pressure curves, psi. Water against oil,
// -0.05 - 255.5328 exp(-8.689 S1), vanishes above S1 = 0.8222; gas against oil,
// 0.000600524 exp(13.544618 S3), vanishes below S3 = 0.1778. A phase counts as present from a
// saturation of 1e-10; the water curve needs the oil present, the gas curve the oil or the water.
// The constants are single-precision values.
#include <cmath>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

void PCAP_EXP_FIXED() {
  auto& PCAP = BLOCKSTATE.PCAP;
  const auto& SAT = BLOCKSTATE.SAT;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double W0 = sp(0.05), W1 = sp(255.5328), W2 = sp(8.689), WEND = sp(0.8222);
  const double G1 = sp(0.000600524), G2 = sp(13.544618), GSTART = sp(0.1778);
  constexpr double PRESENT = 1.0e-10;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i) PCAP(i, p) = 0.0;
  if (NP < 3) return;
  for (int i = 1; i <= NB; ++i) {
    const double S1 = SAT(i, 1), S2 = SAT(i, 2), S3 = SAT(i, 3);
    const bool oil = S2 >= PRESENT, water = S1 >= PRESENT, gas = S3 >= PRESENT;
    if (oil && water) PCAP(i, 1) = S1 > WEND ? 0.0 : -W0 - W1 * std::exp(-W2 * S1);
    if (gas && (oil || water)) PCAP(i, 3) = S3 < GSTART ? 0.0 : G1 * std::exp(G2 * S3);
  }
}

}  // namespace mrx
