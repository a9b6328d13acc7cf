// Capillary pressure of the Corey-type models: the aqueous phase below and the outer hydrocarbon
// phase above the oleic reference, scaled by the tension of the pair and by CPC sqrt(porosity /
// permeability) (BWORK1). The three-phase states normalize with the residual of the middle phase
// weighted between its two neighbours by the outer phase's share.
#include <algorithm>
#include <cmath>

#include "core/power.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"

namespace mrx {

namespace {

/// The aqueous capillary pressure -scale sigma (1 - S*1)^EPC, written as 0 - x so that a zero scale
/// or tension gives +0.
inline double aqueous_pc(double scale, double sigma, double s1, double EPC) {
  return 0.0 - scale * sigma * pow_law(1.0 - s1, EPC);
}

/// Codes 12, 13 and 14 (ICPRES = 1): the aqueous phase against hydrocarbon phase q.
void two_phase_pc(int group, int q) {
  auto& PCAP = BLOCKSTATE.PCAP;
  const auto& BWORK1 = BLOCKSTATE.BWORK1;
  const auto& IFTPH = BLOCKSTATE.IFTPH;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const auto& R = RELPERM;
  const int NB = GRID.NB;
  const double EPC = R.EPC;
  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    const double s1 = R.SNORM(i, 1, 1);
    // Residuals that fill the pore space leave no capillary pressure.
    const bool mobile = 1.0 - R.SRESID(i, 1, 1) - R.SRESID(i, q, 1) > 0.0;
    if (s1 < 1.0 && mobile) PCAP(i, 1) = aqueous_pc(BWORK1(i), IFTPH(i, 1), s1, EPC);
  }
}

/// Codes 123 (with 1234), 124 and 134 (ICPRES > 0): middle phase m, outer phase q, whose capillary
/// pressure takes the tension of slot t. SNORM slot 1 of the three phases receives the capillary
/// normalization; PCAP is written only with ICPRES = 1.
void three_phase_pc(int group, int m, int q, int t) {
  auto& PCAP = BLOCKSTATE.PCAP;
  auto& f = BLOCKSTATE.BWORKRP;
  auto& PWORK2 = BLOCKSTATE.PWORK2;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& BWORK1 = BLOCKSTATE.BWORK1;
  const auto& IFTPH = BLOCKSTATE.IFTPH;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  auto& R = RELPERM;
  const int NB = GRID.NB;
  const double EPC = R.EPC;
  const bool write_pc = R.ICPRES == 1;
  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    const double Sr1 = R.SRESID(i, 1, 1), Srm1 = R.SRESID(i, m, 1), Srm2 = R.SRESID(i, m, 2);
    const double Srq = R.SRESID(i, q, 1);
    // Share of the outer phase in the room left by water and the middle phase's residual against it;
    // without such room the share is full.
    const double room = 1.0 - Sr1 - Srm2;
    f(i) = room > 0.0 ? std::min(1.0, std::max(0.0, SAT(i, q) / room)) : 1.0;
    // Three-phase residual of the middle phase.
    const double Srm = (1.0 - f(i)) * Srm1 + f(i) * Srm2;
    PWORK2(i, 1) = Srm;
    const double range = 1.0 - Sr1 - Srm - Srq;
    const double s1 = std::min(1.0, std::max(0.0, normalized(SAT(i, 1) - Sr1, range)));
    // The middle and outer values only enter as a ratio: they are not divided.
    const double sm = std::min(1.0, std::max(0.0, SAT(i, m) - Srm));
    const double sq = std::min(1.0, std::max(0.0, SAT(i, q) - Srq));
    R.SNORM(i, 1, 1) = s1;
    R.SNORM(i, m, 1) = sm;
    R.SNORM(i, q, 1) = sq;
    if (!write_pc) continue;
    if (s1 < 1.0 && range > 0.0) PCAP(i, 1) = aqueous_pc(BWORK1(i), IFTPH(i, 1), s1, EPC);
    if (sq > 0.0) PCAP(i, q) = BWORK1(i) * IFTPH(i, t) * pow_law(sq / (sm + sq), EPC);
  }
}

}  // namespace

void corey_capillary_pressure(int group) {
  switch (group) {
    case 12:
      two_phase_pc(12, 2);
      break;
    case 13:
      two_phase_pc(13, 3);
      break;
    case 14:
      two_phase_pc(14, 4);
      break;
    case 123:
      three_phase_pc(123, 2, 3, 3);
      break;
    case 124:
      three_phase_pc(124, 2, 4, 2);
      break;
    default:
      three_phase_pc(134, 4, 3, 3);
      break;
  }
}

}  // namespace mrx
