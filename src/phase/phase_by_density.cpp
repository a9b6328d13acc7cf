// PHASE_BY_DENSITY: after the initial flash, every hydrocarbon phase goes to its slot by character
// (2 oleic, 3 gas, 4 second hydrocarbon liquid), by the mole fraction of the last component and the
// mass density against DMSLIM as IOIL selects; then the tracking history XEX and NPHBLKO is set.
#include <utility>

#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

/// Slot operations on one block.
class Slots {
 public:
  explicit Slots(int n) : n_(n), NC_(COMPONENTS.NC) {}

  /// Mass density PRES / (RT Z) sum x CMW of slot j [lbm/ft3].
  double rho(int j) const {
    const auto& B = BLOCKSTATE;
    double mw = 0.0;
    for (int k = 1; k <= NC_; ++k) mw += B.XPH(n_, j, k) * COMPONENTS.CMW(k);
    return B.PRES(n_) / (ROCKFLUID.RT * B.ZFACT(n_, j)) * mw;
  }
  /// Mole fraction of the last component in slot j.
  double heavy(int j) const { return BLOCKSTATE.XPH(n_, j, NC_); }

  /// The one phase of slot a to slot b; slot a is emptied.
  void move(int a, int b) {
    auto& B = BLOCKSTATE;
    B.PHMFR(n_, a) = 0.0;
    B.ZFACT(n_, b) = B.ZFACT(n_, a);
    B.PHMFR(n_, b) = 1.0;
    B.ZFACT(n_, a) = 0.0;
    for (int k = 1; k <= NC_; ++k) {
      B.XPH(n_, b, k) = B.XPH(n_, a, k);
      B.XPH(n_, a, k) = 0.0;
    }
  }
  void swap(int a, int b) {
    auto& B = BLOCKSTATE;
    std::swap(B.PHMFR(n_, a), B.PHMFR(n_, b));
    std::swap(B.ZFACT(n_, a), B.ZFACT(n_, b));
    for (int k = 1; k <= NC_; ++k) std::swap(B.XPH(n_, a, k), B.XPH(n_, b, k));
  }
  /// Amount and composition of slot a to slot b (Z factor z); slot a keeps its Z factor.
  void shift(int a, int b, double z) {
    auto& B = BLOCKSTATE;
    B.PHMFR(n_, b) = B.PHMFR(n_, a);
    B.PHMFR(n_, a) = 0.0;
    B.ZFACT(n_, b) = z;
    for (int k = 1; k <= NC_; ++k) {
      B.XPH(n_, b, k) = B.XPH(n_, a, k);
      B.XPH(n_, a, k) = 0.0;
    }
  }
  void setx(int j) const {
    const int ITRK = EOSOPTS.ITRK;
    FLASHCTL.XEX(n_, j) = BLOCKSTATE.XPH(n_, j, ITRK);
  }

 private:
  int n_;
  int NC_;
};

void one_phase(Slots& s, int NP, int IOIL, double DMSLIM) {
  // With a single hydrocarbon slot the phase stays where the flash put it.
  if (IOIL == 1 || NP < 3) {
    s.setx(2);
  } else if (NP == 3) {
    s.move(2, 3);
    s.setx(3);
  } else if (DMSLIM > s.rho(2)) {
    s.move(2, 3);
    s.setx(3);
  } else {
    s.move(2, 4);
    s.setx(4);
  }
}

void two_phases(Slots& s, int n, int NP, int IOIL, double DMSLIM) {
  auto& B = BLOCKSTATE;
  if (NP == 3) {
    if (s.heavy(3) > s.heavy(2)) s.swap(2, 3);
    s.setx(2);
    s.setx(3);
    return;
  }
  const double r2 = s.rho(2), r3 = s.rho(3);
  const double Z2 = B.ZFACT(n, 2), Z3 = B.ZFACT(n, 3);
  if (IOIL == 1 && r2 > DMSLIM && r3 > DMSLIM) {
    // Two liquids: the one richer in the last component is oleic, the other the second liquid.
    if (s.heavy(2) <= s.heavy(3)) {
      s.shift(2, 4, Z2);
      s.shift(3, 2, Z3);
    } else {
      s.shift(3, 4, Z3);
    }
    s.setx(2);
    s.setx(4);
  } else if (IOIL == 1) {
    if (s.heavy(2) < s.heavy(3)) s.swap(2, 3);
    s.setx(2);
    s.setx(3);
  } else if (r2 <= r3) {
    s.shift(3, 4, Z3);
    s.shift(2, 3, Z2);
    s.setx(3);
    s.setx(4);
  } else {
    s.shift(2, 4, Z2);
    s.setx(3);
    s.setx(4);
  }
}

void three_phases(Slots& s, int NP) {
  int J = 2;
  double best = 0.0;
  for (int j = 2; j <= NP; ++j)
    if (s.heavy(j) > best) {
      best = s.heavy(j);
      J = j;
    }
  if (J != 2) s.swap(2, J);
  if (s.rho(3) > s.rho(NP)) s.swap(3, NP);
  s.setx(2);
  s.setx(3);
  s.setx(NP);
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
    Slots s(i);
    if (NPHBLK(i) == 2)
      one_phase(s, NP, IOIL, DMSLIM);
    else if (NPHBLK(i) == 3 && NP >= 3)
      two_phases(s, i, NP, IOIL, DMSLIM);
    else if (NPHBLK(i) == 4 && NP >= 4)
      three_phases(s, NP);
  }
}

}  // namespace mrx
