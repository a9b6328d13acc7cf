#pragma once
// The block flash's path from a one-phase feed to its two-phase split, on an independent fluid: the
// minimisation stability test, the split initialisation and the split, and the check of the split
// against the independent one.
#include <gtest/gtest.h>

#include <cmath>

#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"

namespace mrx::test {

/// The split in the workspace has equal fugacities of every component in the independent fluid,
/// closes the feed's material balance, and is the independent split `ref` to within dx in the
/// compositions and dv in the amount of its second phase.
inline void expect_independent_split(const PrFluidK& f, const Vec& z, double P, const Split& ref, double dx,
                                     double dv) {
  const auto& F = FLASHCTL;
  const int jy = std::abs(F.XFL(3, 1) - ref.y[0]) < std::abs(F.XFL(2, 1) - ref.y[0]) ? 3 : 2;
  const int jx = 5 - jy;
  Vec x(6), y(6);
  for (int i = 1; i <= 6; ++i) {
    x[i - 1] = F.XFL(jx, i);
    y[i - 1] = F.XFL(jy, i);
  }
  const Vec lx = f.ln_phi(x, P), ly = f.ln_phi(y, P);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(std::log(x[i]) + lx[i], std::log(y[i]) + ly[i], 1e-8) << i + 1;
    EXPECT_NEAR(F.BETAFL(jx) * x[i] + F.BETAFL(jy) * y[i], z[i], 1e-12) << i + 1;
    EXPECT_NEAR(x[i], ref.x[i], dx) << i + 1;
    EXPECT_NEAR(y[i], ref.y[i], dx) << i + 1;
  }
  EXPECT_NEAR(F.BETAFL(jy), ref.V, dv);
}

/// The split of feed z at P, started as the block flash starts it: the stability test of ISTAM =
/// istam (1: minimisation, 0: successive substitution) finds the feed unstable and the split
/// initialisation puts the first estimate in place; the flash options are those of the example deck,
/// with the Newton stage entered from a substitution error of swipcc.
inline void split_from_the_stability_test(const PrFluidK& f, const Vec& z, double P, double swipcc,
                                          int istam = 1) {
  load_fluid(f, 1, 3, 3);
  load_sample(z, P);
  auto& E = EOSOPTS;
  E.TOLFLA = E.TOLFLM = E.TOLPD = 1e-10;
  E.TOLSAM = E.TOLSAS = E.TOLSUM = 1e-8;
  E.MAXFLA = E.MAXFLM = E.MAXSAM = E.MAXSAS = 100;
  E.SWIPCC = swipcc;
  E.ISTAM = istam;
  auto& F = FLASHCTL;
  F.NPFL = 1;
  if (istam == 1)
    STMIN(0);
  else
    STAB_SS(0);
  ASSERT_EQ(F.IERRFL, 0);
  ASSERT_EQ(F.NPFL, 2);
  SPLIT_INIT(0);
  F.NITFLA = F.NITFLM = 0;
  PHAFLA(0);
}

}  // namespace mrx::test
