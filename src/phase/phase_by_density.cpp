// PHASE_BY_DENSITY: after the initial flash, every hydrocarbon phase goes to its slot by character
// (2 oleic, 3 gas, 4 second hydrocarbon liquid), by the mole fraction of the last component and the
// mass density against DMSLIM as IOIL selects; then the tracking history XEX and NPHBLKO is set.
#include "data/groups.hpp"
#include "phase/block_slots.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

/// The one phase of slot a to slot b as the whole hydrocarbon amount; slot a is emptied.
void move_one_phase(BlockSlots& s, int a, int b) {
  s.move(a, b, false);
  BLOCKSTATE.PHMFR(s.block(), b) = 1.0;
}

/// Amount and composition of slot a to slot b, whose Z factor becomes z; slot a keeps its Z factor.
void shift(BlockSlots& s, int a, int b, double z) {
  s.move(a, b, true);
  BLOCKSTATE.ZFACT(s.block(), b) = z;
}

/// The tracking history of slot j: the mole fraction of the tracked component.
void setx(const BlockSlots& s, int j) {
  FLASHCTL.XEX(s.block(), j) = BLOCKSTATE.XPH(s.block(), j, EOSOPTS.ITRK);
}

void one_phase(BlockSlots& s, int NP, int IOIL, double DMSLIM) {
  // With a single hydrocarbon slot the phase stays where the flash put it.
  if (IOIL == 1 || NP < 3) {
    setx(s, 2);
  } else if (NP == 3) {
    move_one_phase(s, 2, 3);
    setx(s, 3);
  } else if (DMSLIM > s.rho(2)) {
    move_one_phase(s, 2, 3);
    setx(s, 3);
  } else {
    move_one_phase(s, 2, 4);
    setx(s, 4);
  }
}

void two_phases(BlockSlots& s, int n, int NP, int IOIL, double DMSLIM) {
  auto& B = BLOCKSTATE;
  if (NP == 3) {
    if (s.heavy(3) > s.heavy(2)) s.swap(2, 3);
    setx(s, 2);
    setx(s, 3);
    return;
  }
  const double r2 = s.rho(2), r3 = s.rho(3);
  const double Z2 = B.ZFACT(n, 2), Z3 = B.ZFACT(n, 3);
  if (IOIL == 1 && r2 > DMSLIM && r3 > DMSLIM) {
    // Two liquids: the one richer in the last component is oleic, the other the second liquid.
    if (s.heavy(2) <= s.heavy(3)) {
      shift(s, 2, 4, Z2);
      shift(s, 3, 2, Z3);
    } else {
      shift(s, 3, 4, Z3);
    }
    setx(s, 2);
    setx(s, 4);
  } else if (IOIL == 1) {
    if (s.heavy(2) < s.heavy(3)) s.swap(2, 3);
    setx(s, 2);
    setx(s, 3);
  } else if (r2 <= r3) {
    shift(s, 3, 4, Z3);
    shift(s, 2, 3, Z2);
    setx(s, 3);
    setx(s, 4);
  } else {
    shift(s, 2, 4, Z2);
    setx(s, 3);
    setx(s, 4);
  }
}

void three_phases(BlockSlots& s, int NP) {
  const int J = s.jmax(NP);
  if (J != 2) s.swap(2, J);
  if (s.rho(3) > s.rho(NP)) s.swap(3, NP);
  setx(s, 2);
  setx(s, 3);
  setx(s, NP);
}

}  // namespace

void PHASE_BY_DENSITY() {
  const int NB = GRID.NB;
  const int NP = COMPONENTS.NP;
  const int IOIL = EOSOPTS.IOIL;
  const double DMSLIM = EOSOPTS.DMSLIM;
  auto& XEX = FLASHCTL.XEX;
  auto& NPHOLD = FLASHCTL.NPHBLKO;
  const auto& NPHBLK = BLOCKSTATE.NPHBLK;
  if (NB < 1) return;
  for (int j = 1; j <= NP; ++j)
    for (int i = 1; i <= NB; ++i) XEX(i, j) = 0.0;
  for (int i = 1; i <= NB; ++i) {
    NPHOLD(i) = NPHBLK(i);
    BlockSlots s(i);
    if (NPHBLK(i) == 2)
      one_phase(s, NP, IOIL, DMSLIM);
    else if (NPHBLK(i) == 3 && NP >= 3)
      two_phases(s, i, NP, IOIL, DMSLIM);
    else if (NPHBLK(i) == 4 && NP >= 4)
      three_phases(s, NP);
  }
}

}  // namespace mrx
