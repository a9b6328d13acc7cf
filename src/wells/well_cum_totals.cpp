// WELL_CUM_TOTALS: after the flash of the step, the step's well flows (rate x DT) are added to the
// cumulative balances, and the inventory of the reservoir is recomputed: the moles of each component in
// place, in every block and in every phase of every block.
//
// With aqueous solubility on (IFOSW = 1 or ISOLU not 0) a block's moles of a hydrocarbon component are
// TNK + TNKW and its water TNKW alone; off, TNK holds everything. Negative component amounts are kept out
// of the block and aqueous-phase moles but stay in the in-place totals.
#include "data/aqueous.hpp"
#include "data/balance.hpp"
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/grid.hpp"
#include "data/runcontrol.hpp"
#include "data/wells.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

/// Cumulative injection, production and net production per component. A water-producing well of the
/// oil-dissolution option counts its production with the components its water carries.
void component_balances() {
  auto& BAL = BALANCE;
  const auto& QWCOMP = WELLS.QWCOMP;
  const auto& QWAQ = AQUEOUS.QWAQ;
  const double DT = RUNCONTROL.DT;
  const int NW = WELLS.NW;
  const int NC1 = COMPONENTS.NC1;
  const bool dissolved = AQUEOUS.IFOSW == 1;
  for (int i = 1; i <= NC1; ++i) {
    for (int w = 1; w <= NW; ++w) {
      if (dissolved && QWCOMP(w, NC1) < 0.0) {
        const double f = QWAQ(w, i) * DT;
        BAL.CUMPRO(i) -= f;
        BAL.CUMNETP(i) -= f;
      } else {
        const double q = QWCOMP(w, i);
        if (q >= 0.0)
          BAL.CUMINJ(i) += DT * q;
        else
          BAL.CUMPRO(i) -= DT * q;
        BAL.CUMNETP(i) -= DT * q;
      }
    }
  }
}

/// Cumulative surface production per phase and the adjusted oil; injection rates do not enter.
void surface_production() {
  auto& BAL = BALANCE;
  const auto& QWPH = WELLS.QWPH;
  const double DT = RUNCONTROL.DT;
  for (int w = 1; w <= WELLS.NW; ++w) {
    if (QWPH(w, 1) < 0.0) BAL.CUMPPH(1) += QWPH(w, 1) * DT;
    if (QWPH(w, 2) < 0.0) {
      BAL.CUMPPH(2) += QWPH(w, 2) * DT;
      BAL.CUMOILADJ += WELLS.QWOILADJ(w, 2) * DT;
    }
    if (QWPH(w, 3) < 0.0) BAL.CUMPPH(3) += QWPH(w, 3) * DT;
  }
}

/// The positive part of x.
inline double positive(double x) {
  return x > 0.0 ? x : 0.0;
}

/// Block, aqueous-phase and in-place moles with the aqueous amounts TNKW counted apart.
void inventory_with_solubility() {
  auto& BMOLES = BLOCKSTATE.BMOLES;
  auto& PMOLES = BLOCKSTATE.PMOLES;
  auto& CUMINPL = BALANCE.CUMINPL;
  const auto& TNK = BLOCKSTATE.TNK;
  const auto& TNKW = AQUEOUS.TNKW;
  const int NB = GRID.NB;
  const int NC = COMPONENTS.NC;
  const int NC1 = COMPONENTS.NC1;
  for (int i = 1; i <= NC; ++i) {
    double inplace = 0.0;
    for (int j = 1; j <= NB; ++j) {
      BMOLES(j) += positive(TNK(j, i));
      BMOLES(j) += positive(TNKW(j, i));
      inplace += TNK(j, i) + TNKW(j, i);
    }
    CUMINPL(i) += inplace;
  }
  double water = 0.0;
  for (int j = 1; j <= NB; ++j) {
    BMOLES(j) += positive(TNKW(j, NC1));
    water += TNKW(j, NC1);
  }
  CUMINPL(NC1) += water;
  for (int i = 1; i <= NC1; ++i)
    for (int j = 1; j <= NB; ++j) PMOLES(j, 1) += positive(TNKW(j, i));
}

/// Block, aqueous-phase and in-place moles from TNK alone.
void inventory_without_solubility() {
  auto& BMOLES = BLOCKSTATE.BMOLES;
  auto& PMOLES = BLOCKSTATE.PMOLES;
  auto& CUMINPL = BALANCE.CUMINPL;
  const auto& TNK = BLOCKSTATE.TNK;
  const int NB = GRID.NB;
  const int NC1 = COMPONENTS.NC1;
  for (int i = 1; i <= NC1; ++i) {
    double inplace = 0.0;
    for (int j = 1; j <= NB; ++j) {
      BMOLES(j) += positive(TNK(j, i));
      inplace += TNK(j, i);
    }
    CUMINPL(i) += inplace;
  }
  for (int j = 1; j <= NB; ++j) PMOLES(j, 1) = TNK(j, NC1);
}

}  // namespace

void WELL_CUM_TOTALS() {
  auto& BMOLES = BLOCKSTATE.BMOLES;
  auto& PMOLES = BLOCKSTATE.PMOLES;
  const auto& PHMFR = BLOCKSTATE.PHMFR;
  const int NB = GRID.NB;
  const int NP = COMPONENTS.NP;
  const int NC1 = COMPONENTS.NC1;

  component_balances();
  surface_production();

  for (int i = 1; i <= NC1; ++i) BALANCE.CUMINPL(i) = 0.0;
  for (int j = 1; j <= NB; ++j) {
    BMOLES(j) = 0.0;
    PMOLES(j, 1) = 0.0;
  }
  if (AQUEOUS.IFOSW == 1 || AQUEOUS.ISOLU != 0)
    inventory_with_solubility();
  else
    inventory_without_solubility();

  // Hydrocarbon phases: the block's hydrocarbon moles split by the phase mole fractions.
  for (int p = 2; p <= NP; ++p)
    for (int j = 1; j <= NB; ++j) PMOLES(j, p) = (BMOLES(j) - PMOLES(j, 1)) * PHMFR(j, p);
  // The hydrocarbon moles are the block's less its aqueous moles. Where the water outweighs the
  // hydrocarbons beyond the precision of a double (a block the water has swept, its hydrocarbons held
  // at the floor of the component update), that difference is 0 or below and the hydrocarbon phases
  // would hold nothing though present, which the volume derivatives of the next step divide by: there
  // the moles are the sum of the positive hydrocarbon component moles of the block.
  const auto& TNK = BLOCKSTATE.TNK;
  const int NC = COMPONENTS.NC;
  for (int j = 1; j <= NB; ++j) {
    if (BMOLES(j) - PMOLES(j, 1) > 0.0) continue;
    double hydrocarbons = 0.0;
    for (int i = 1; i <= NC; ++i) hydrocarbons += positive(TNK(j, i));
    if (!(hydrocarbons > 0.0)) continue;
    for (int p = 2; p <= NP; ++p) PMOLES(j, p) = hydrocarbons * PHMFR(j, p);
  }
}

}  // namespace mrx
