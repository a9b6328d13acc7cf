// HENRY_REFLASH: after the step's mole update and flash, every block holding oil or gas is brought back
// to Henry's-law equilibrium between its aqueous phase and its hydrocarbon phases. Moles of each
// component move between the aqueous store TNKW and the hydrocarbon store TNK, the step's rates are
// restated to match, and the remaining hydrocarbon feed of the block is flashed again.
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "fluid/henry.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

/// Steps the moles of block i to the equilibrium aqueous fractions of `henry_equilibrium`: each
/// component's moles are split between the phases, capped at the moles the block holds, and the rates
/// over the step restated. Returns the hydrocarbon moles left; `dissolved` is the dissolved total.
double split_block(int i, double& dissolved) {
  auto& A = AQUEOUS;
  auto& S = BLOCKSTATE;
  auto& TNK = S.TNK;
  auto& TNKW = A.TNKW;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double DT = RUNCONTROL.DT, VB = GRID.VB(i);
  const double XW = A.XWAQ(i), W = A.AQWMOL(i);
  const double D = (1.0 - XW) * W / XW + W;  // aqueous moles implied by the water moles
  double sum_a = 0.0, H = 0.0;
  for (int k = 1; k <= NC; ++k) {
    const double b = TNKW(i, k) + TNK(i, k);
    double a = S.XPH(i, 1, k) * D;
    if (!(a < b)) {
      // More than the block holds would dissolve (or the amount is not a number): all of it dissolves.
      TNKW(i, k) = b;
      TNK(i, k) = 0.0;
      a = b;
    } else {
      TNKW(i, k) = a;
      TNK(i, k) = b - a;
    }
    sum_a += a;
    H += TNK(i, k);
    S.DTNK(i, k) = (TNK(i, k) - A.TNKOLD(i, k)) / DT;
    A.AQCONC(i, k) = TNKW(i, k) / VB;
    A.DTNKW(i, k) = (TNKW(i, k) - A.TNKWOLD(i, k)) / DT;
  }
  S.PMOLES(i, 1) = sum_a + W;
  A.AQCONC(i, NC1) = TNKW(i, NC1) / VB;
  dissolved = sum_a;
  return H;
}

}  // namespace

void HENRY_REFLASH() {
  auto& A = AQUEOUS;
  auto& S = BLOCKSTATE;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  const int IBFL = EOSOPTS.IBFL;
  for (int i = 1; i <= NB; ++i) {
    if (!henry_hydrocarbon_present(i)) continue;
    for (int k = 1; k <= NC; ++k) A.XAQOLD(i, k) = S.XPH(i, 1, k);
    henry_equilibrium(i);
    double dissolved = 0.0;
    const double H = split_block(i, dissolved);
    const double W = A.AQWMOL(i);
    for (int k = 1; k <= NC; ++k) S.XPH(i, 1, k) = A.TNKW(i, k) / (W + dissolved);
    A.XWAQ(i) = W / (W + dissolved);
    if (!(H > 0.0)) {
      // Every hydrocarbon mole dissolved: the feed keeps its last composition, there is nothing to
      // flash, and the hydrocarbon slots are emptied (the tidy below then counts the aqueous phase only).
      for (int p = 2; p <= NP; ++p) S.PHMFR(i, p) = 0.0;
      continue;
    }
    double sum = 0.0;
    for (int k = 1; k <= NC; ++k) {
      S.OMFR(i, k) = S.TNK(i, k) / H;
      sum += S.OMFR(i, k);
    }
    for (int k = 1; k <= NC; ++k) S.OMFR(i, k) /= sum;
    S.IFLASH(i) = 1;
    EOSOPTS.IBFL = i;
    FLASH(0);
  }
  EOSOPTS.IBFL = IBFL;
  AQ_PROP_MIX();
  TRACK();
  // Hydrocarbon slots of a negligible amount are cleared and the phases recounted (slot 1 counts).
  for (int i = 1; i <= NB; ++i) {
    if (!henry_hydrocarbon_present(i)) continue;
    if (NP < 2) {
      S.NPHBLK(i) = NP;
      continue;
    }
    int n = NP;
    for (int p = 2; p <= NP; ++p) {
      if (!(S.PHMFR(i, p) < EPS10)) continue;
      S.PHMFR(i, p) = 0.0;
      for (int k = 1; k <= NC; ++k) S.XPH(i, p, k) = 0.0;
      S.ZFACT(i, p) = 0.0;
      --n;
    }
    S.NPHBLK(i) = n;
  }
}

}  // namespace mrx
