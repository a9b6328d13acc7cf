#pragma once
// The hydrocarbon phase slots 2 .. NP of one block: their records (amount PHMFR, Z factor ZFACT,
// composition XPH) moved, swapped and permuted, and the measures by which the slots are told apart.
#include <utility>

#include "data/groups.hpp"

namespace mrx {

/// The phase records of the slots of block n.
class BlockSlots {
 public:
  explicit BlockSlots(int n) : n_(n), NC_(COMPONENTS.NC) {}

  /// Mass density PRES (sum over components of x CMW) / (RT Z) of slot j [lbm/ft3], no volume shift.
  double rho(int j) const {
    const auto& B = BLOCKSTATE;
    double mw = 0.0;
    for (int k = 1; k <= NC_; ++k) mw += B.XPH(n_, j, k) * COMPONENTS.CMW(k);
    return B.PRES(n_) * mw / (ROCKFLUID.RT * B.ZFACT(n_, j));
  }
  /// Mole fraction of the last component in slot j.
  double heavy(int j) const { return BLOCKSTATE.XPH(n_, j, NC_); }
  double amount(int j) const { return BLOCKSTATE.PHMFR(n_, j); }
  /// The slot of 2 .. NP with the largest mole fraction of the last component (2 when none is above 0;
  /// the lowest slot on a tie).
  int jmax(int NP) const {
    int J = 2;
    double best = 0.0;
    for (int j = 2; j <= NP; ++j)
      if (heavy(j) > best) {
        best = heavy(j);
        J = j;
      }
    return J;
  }
  void swap(int a, int b) {
    auto& B = BLOCKSTATE;
    std::swap(B.PHMFR(n_, a), B.PHMFR(n_, b));
    std::swap(B.ZFACT(n_, a), B.ZFACT(n_, b));
    for (int k = 1; k <= NC_; ++k) std::swap(B.XPH(n_, a, k), B.XPH(n_, b, k));
  }
  /// Slot b takes the record of slot a; slot a keeps no amount and no composition, and its Z factor
  /// only when keep_z.
  void move(int a, int b, bool keep_z) {
    auto& B = BLOCKSTATE;
    B.PHMFR(n_, b) = B.PHMFR(n_, a);
    B.ZFACT(n_, b) = B.ZFACT(n_, a);
    B.PHMFR(n_, a) = 0.0;
    if (!keep_z) B.ZFACT(n_, a) = 0.0;
    for (int k = 1; k <= NC_; ++k) {
      B.XPH(n_, b, k) = B.XPH(n_, a, k);
      B.XPH(n_, a, k) = 0.0;
    }
  }
  /// The records of slots 2, 3, 4 permuted: the record of slot 2 + m goes to slot dest[m].
  void permute(const int dest[3]) {
    auto& B = BLOCKSTATE;
    double amount[3], z[3];
    for (int m = 0; m < 3; ++m) {
      amount[m] = B.PHMFR(n_, m + 2);
      z[m] = B.ZFACT(n_, m + 2);
    }
    for (int m = 0; m < 3; ++m) {
      B.PHMFR(n_, dest[m]) = amount[m];
      B.ZFACT(n_, dest[m]) = z[m];
    }
    for (int k = 1; k <= NC_; ++k) {
      double c[3];
      for (int m = 0; m < 3; ++m) c[m] = B.XPH(n_, m + 2, k);
      for (int m = 0; m < 3; ++m) B.XPH(n_, dest[m], k) = c[m];
    }
  }
  int block() const { return n_; }

 private:
  int n_;
  int NC_;
};

}  // namespace mrx
