// Interfacial tensions of the phase pairs (IFTPH, dynes/cm): slot p holds the tension of phase p
// against its neighbour in the block's phase state. Water pairs take the deck's reference tensions (or
// the surfactant tension), hydrocarbon pairs the parachor rule. Slots a state does not write keep
// their earlier values, except with ICAP = 2, where every call starts from zero.
#include <cmath>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// Converts the fourth power of a parachor sum formed with molar densities in lb-mole/ft3 into a
/// tension in dynes/cm; held in single precision.
const double PARACHOR_FACTOR = sp(6.583140788e-8);

/// IFTPH(i, to) = IFTPH(i, from) in the blocks of phase-state codes c1 and c2.
void copy_slot(int from, int to, int c1, int c2) {
  auto& IFTPH = BLOCKSTATE.IFTPH;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i)
    if (IPHIND(i) == c1 || IPHIND(i) == c2) IFTPH(i, to) = IFTPH(i, from);
}

}  // namespace

/// Parachor tension of phases a and b into slot s of the blocks of phase-state codes c1 and c2:
/// sigma = factor B^4 with B = |sum_k PARACH(k) (DENM(a) x_ak - DENM(b) x_bk)|, written only when
/// B > 1e-10 (otherwise the slot keeps its value).
void parachor_tension(int a, int b, int s, int c1, int c2) {
  auto& IFTPH = BLOCKSTATE.IFTPH;
  auto& B = BLOCKSTATE.BWORKRP;
  const auto& DENM = BLOCKSTATE.DENM;
  const auto& XPH = BLOCKSTATE.XPH;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const auto& PARACH = COMPONENTS.PARACH;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  for (int i = 1; i <= NB; ++i) B(i) = 0.0;
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= NB; ++i)
      if (IPHIND(i) == c1 || IPHIND(i) == c2)
        B(i) = B(i) + PARACH(k) * (DENM(i, a) * XPH(i, a, k) - DENM(i, b) * XPH(i, b, k));
  for (int i = 1; i <= NB; ++i) {
    B(i) = std::abs(B(i));
    if (B(i) > EPS10) {
      const double B2 = B(i) * B(i);
      IFTPH(i, s) = PARACHOR_FACTOR * B2 * B2;
    }
  }
}

void interfacial_tensions() {
  auto& IFTPH = BLOCKSTATE.IFTPH;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const auto& R = RELPERM;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double RIFTWO = R.RIFTWO, RIFTWG = R.RIFTWG, RIFTWL = R.RIFTWL;

  if (R.ICAP == 2) {
    auto& TRAPNUM = RELPERM.TRAPNUM;
    for (int p = 1; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) {
        TRAPNUM(i, p) = 0.0;
        IFTPH(i, p) = 0.0;
      }
  }
  // Water-oil reference, or the surfactant tension.
  for (int i = 1; i <= NB; ++i) {
    IFTPH(i, 1) = RIFTWO;
    if (IPHIND(i) == 12) IFTPH(i, 2) = RIFTWO;
  }
  if (AQUEOUS.IFOSW == 1) IFT_SURFACTANT();
  // Water-gas and water-second-liquid references.
  for (int i = 1; i <= NB; ++i)
    if (IPHIND(i) == 13) IFTPH(i, 1) = IFTPH(i, 3) = RIFTWG;
  if (NP > 3) {
    for (int i = 1; i <= NB; ++i) {
      if (IPHIND(i) == 14) IFTPH(i, 1) = IFTPH(i, NP) = RIFTWL;
      if (IPHIND(i) == 134) IFTPH(i, 1) = RIFTWL;
    }
    // Oil against the second liquid.
    parachor_tension(2, NP, 2, 124, 124);
    copy_slot(2, NP, 124, 124);
  }
  // Oil against gas.
  if (NP >= 3) {
    parachor_tension(2, 3, 2, 123, 1234);
    copy_slot(2, 3, 123, 1234);
  }
  if (NP > 3) {
    // Gas against the second liquid.
    parachor_tension(3, NP, 3, 134, 134);
    copy_slot(3, NP, 134, 134);
  }
}

}  // namespace mrx
