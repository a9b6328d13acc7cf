// DPOT_CART: the part of the phase-potential difference between a Cartesian block and its + neighbour
// that does not depend on the pressure: the capillary-pressure difference minus the gravity head of the
// phase between the two block depths. The potential of phase p is P + PCAP(p) - rho G depth.
#include "core/sp.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

/// 1/144 in single precision: psi per (lbm/ft3 ft).
const double GRAVITY_HEAD = sp(1.0 / 144.0);

/// DPOT(i,p) toward the neighbour in column c of INBR, for every block that has one. The face density
/// is the pore-volume-weighted mean where the phase is present on both sides (saturation product at
/// least EPS10), otherwise the larger of the two densities. Two blocks without pore volume weigh 1/2.
void potential_differences(int c, Array<double, 2>& DPOT) {
  const auto& INBR = GRID.INBR;
  const auto& DEPTH = GRID.DEPTH;
  auto& B = BLOCKSTATE;
  const auto& PV = B.PV;
  const auto &SAT = B.SAT, &DENMAS = B.DENMAS, &PCAP = B.PCAP;
  auto& W = B.BWORK1;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;

  for (int i = 1; i <= NB; ++i) {
    const int nb = INBR(i, c);
    if (nb <= 0) continue;
    const double sum = PV(i) + PV(nb);
    W(i) = sum != 0.0 ? PV(i) / sum : 0.5;
  }
  for (int p = 1; p <= NP; ++p) {
    for (int i = 1; i <= NB; ++i) {
      const int nb = INBR(i, c);
      if (nb <= 0) continue;
      const double rho = SAT(i, p) * SAT(nb, p) >= EPS10
                             ? W(i) * DENMAS(i, p) + (1.0 - W(i)) * DENMAS(nb, p)
                             : (DENMAS(i, p) > DENMAS(nb, p) ? DENMAS(i, p) : DENMAS(nb, p));
      DPOT(i, p) = (PCAP(nb, p) - PCAP(i, p)) - rho * GRAVITY_HEAD * (DEPTH(nb) - DEPTH(i));
    }
  }
}

}  // namespace

void DPOT_CART() {
  auto& B = BLOCKSTATE;
  if (GRID.NY >= 2) potential_differences(2, B.DPOTY);
  if (GRID.NZ >= 2) potential_differences(4, B.DPOTZ);
  if (GRID.NX >= 2) potential_differences(6, B.DPOTX);
}

}  // namespace mrx
