// Gas solubility on the bundled example deck with ISOLU = 1: the initial aqueous state against an
// independent Peng-Robinson split, and the per-step re-equilibration and re-flash of the blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "output/output.hpp"
#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "support/allocation_counter.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr int NC = 6, NC1 = 7;

struct ExampleSolubility : test::DeckTest {
  /// The example deck at 1500 psia (oil and gas in every block) with ISOLU = 1, flashed, its balance
  /// set up and its initial aqueous state set.
  void start() {
    test::read_and_flash_example(dir.path, "1500.0", true);
    ASSERT_EQ(AQUEOUS.ISOLU, 1);
    auto& G = GRID;
    for (int n = 1; n <= G.NB; ++n) {
      G.VB(n) = G.DXB(n) * G.DYB(n) * G.DZB(n);
      BLOCKSTATE.PV(n) = G.VB(n) * G.POR(n);
    }
    INIT_BALANCE();
    ASSERT_GT(BLOCKSTATE.TNK(1, NC1), 0.0);
    HENRY_PRINT();
    HENRY_SOLUB();
  }
};

TEST_F(ExampleSolubility, InitialAqueousFractionsFollowTheGasFugacities) {
  start();
  // The table heads the Henry rows of the echo: one row per component, C1 first.
  const auto lines = echo();
  int head = -1;
  for (int n = 0; n < int(lines.size()); ++n)
    if (lines[n].rfind("    NAME      TC(R)    PC(psi)      MW", 0) == 0) head = n;
  ASSERT_GE(head, 0);
  ASSERT_GT(int(lines.size()), head + 1 + NC);
  EXPECT_EQ(lines[head + 2].substr(8, 32), "     343.01     667.00     16.04");

  // Independently: the two-phase split at 1500 psia and 160 F and the gas-phase fugacities.
  const test::PrFluidK f = test::example_fluid(620.0);
  const test::Split s = test::reference_split(f, test::EXAMPLE_FEED, 1500.0, test::wilson(f, 1500.0));
  const Vec ly = f.ln_phi(s.y, 1500.0);
  const double P = 1500.0 / sp(14.696);
  const auto& A = AQUEOUS;
  const auto& B = BLOCKSTATE;
  for (int n : {1, 150, GRID.NB}) {
    SCOPED_TRACE("block " + std::to_string(n));
    double sum = 0.0;
    for (int k = 1; k <= NC; ++k) {
      // Henry's law: the fugacity in the gas equals x H(P), H(P) = H0 PF^P, the fugacity phi y P of the
      // independent split's gas.
      EXPECT_NEAR(B.XPH(n, 3, k), s.y[k - 1], 1e-6) << k;
      const double fug = std::exp(ly[k - 1]) * s.y[k - 1] * P;
      EXPECT_NEAR(A.HENRYC(n, k), A.HENRY0(k) * std::pow(A.HENRYPF(k), P), 1e-12 * A.HENRYC(n, k));
      EXPECT_NEAR(B.XPH(n, 1, k) * A.HENRYC(n, k) / fug, 1.0, 1e-5) << k;
      sum += B.XPH(n, 1, k);
    }
    EXPECT_GT(B.XPH(n, 1, 1), 1e-4);  // methane dissolves measurably at 1500 psia
    EXPECT_NEAR(A.XWAQ(n), 1.0 - sum, 1e-14);
    EXPECT_NEAR(A.AQDISS(n), (1.0 - A.XWAQ(n)) * B.TNK(n, NC1) / A.XWAQ(n), 1e-12 * B.TNK(n, NC1));
  }
}

struct ExampleReflash : ExampleSolubility {
  std::vector<double> total, total_w;  // moles of each block and component before the call
  /// The state the step's mole update leaves: its old values saved, the water moles copied, and a
  /// new pressure 200 psi up.
  void step() {
    start();
    auto& A = AQUEOUS;
    auto& B = BLOCKSTATE;
    RUNCONTROL.DT = 2.0;
    for (int i = 1; i <= GRID.NB; ++i) {
      for (int k = 1; k <= NC1; ++k) {
        A.TNKOLD(i, k) = B.TNK(i, k) * 1.01;
        A.TNKWOLD(i, k) = A.TNKW(i, k) * 0.99;
      }
      A.AQWMOL(i) = A.TNKW(i, NC1);
      B.PRES(i) += 200.0;
    }
  }
  void keep_totals() {
    total.clear();
    for (int i = 1; i <= GRID.NB; ++i)
      for (int k = 1; k <= NC; ++k) total.push_back(BLOCKSTATE.TNK(i, k) + AQUEOUS.TNKW(i, k));
  }
  double kept(int i, int k) const { return total[std::size_t((i - 1) * NC + k - 1)]; }
};

TEST_F(ExampleReflash, MovesMolesToEquilibriumAndConservesThem) {
  step();
  auto& A = AQUEOUS;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  // Block 2 holds almost no methane: Henry's law would dissolve more than it has (the cap). Block NB
  // is made water only and must be left alone.
  B.TNK(2, 1) = 1e-6;
  const int only_water = NB;
  B.IPHASE(only_water, 2) = B.IPHASE(only_water, 3) = 0;
  const double omfr_w = B.OMFR(only_water, 1), tnkw_w = A.TNKW(only_water, 1), x_w = B.XPH(only_water, 1, 1);
  // Entry state of block 1, for the closed form of its aqueous fractions.
  const double P1 = B.PRES(1) / sp(14.696);
  std::vector<double> lnfp1;
  for (int k = 1; k <= NC; ++k) lnfp1.push_back(A.LNPHIHC(1, 2, k));
  const double x_entry = B.XPH(1, 1, 2);
  keep_totals();
  counting = true;
  HENRY_REFLASH();
  counting = false;
  EXPECT_EQ(allocations, 0);  // the per-step update and its flashes allocate nothing

  const double DT = RUNCONTROL.DT;
  for (int i = 1; i < NB; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    double dissolved = 0.0;
    for (int k = 1; k <= NC; ++k) {
      EXPECT_NEAR(B.TNK(i, k) + A.TNKW(i, k), kept(i, k), 1e-12 * kept(i, k)) << i << " " << k;
      EXPECT_GE(B.TNK(i, k), 0.0);
      EXPECT_NEAR(A.TNKOLD(i, k) + DT * B.DTNK(i, k), B.TNK(i, k), 1e-12 * kept(i, k)) << i << " " << k;
      EXPECT_NEAR(A.TNKWOLD(i, k) + DT * A.DTNKW(i, k), A.TNKW(i, k), 1e-12 * kept(i, k)) << i << " " << k;
      EXPECT_NEAR(A.AQCONC(i, k), A.TNKW(i, k) / GRID.VB(i), 1e-15);
      dissolved += A.TNKW(i, k);
    }
    const double W = A.AQWMOL(i);
    EXPECT_NEAR(B.PMOLES(i, 1), W + dissolved, 1e-12 * W);
    EXPECT_NEAR(A.XWAQ(i), W / (W + dissolved), 1e-14);
    double hc = 0.0, z = 0.0;
    for (int k = 1; k <= NC; ++k) hc += B.TNK(i, k);
    for (int k = 1; k <= NC; ++k) {
      // The flash floors an absent component of its feed (block 2's methane) at 1e-8.
      if (i != 2) {
        EXPECT_NEAR(B.OMFR(i, k), B.TNK(i, k) / hc, 1e-14);
      }
      EXPECT_NEAR(B.XPH(i, 1, k), A.TNKW(i, k) / (W + dissolved), 1e-14);
      z += B.OMFR(i, k);
    }
    if (i != 2) {
      EXPECT_NEAR(z, 1.0, 1e-14);
    }
    EXPECT_GE(B.NPHBLK(i), 2);
  }
  // Block 1: x = f / (H0 PF^P) with f = exp(ln(f / P)) P of the entry state; the aqueous moles follow.
  for (int k = 1; k <= NC; ++k) {
    const double H = A.HENRY0(k) * std::pow(A.HENRYPF(k), P1);
    EXPECT_NEAR(B.XPH(1, 1, k) * H / (std::exp(lnfp1[k - 1]) * P1), 1.0, 1e-12) << k;
  }
  EXPECT_NEAR(A.AQXW(1), A.XWAQ(1), 1e-15);  // no cap in block 1
  EXPECT_NE(B.XPH(1, 1, 2), x_entry);        // the pressure rose: more ethane dissolves
  EXPECT_EQ(A.XAQOLD(1, 2), x_entry);
  // The cap: all of block 2's methane is dissolved, and the equilibrium water fraction differs.
  EXPECT_EQ(B.TNK(2, 1), 0.0);
  EXPECT_EQ(A.TNKW(2, 1), kept(2, 1));
  EXPECT_GT(A.XWAQ(2), A.AQXW(2));
  // The water-only block is untouched.
  EXPECT_EQ(B.OMFR(only_water, 1), omfr_w);
  EXPECT_EQ(A.TNKW(only_water, 1), tnkw_w);
  EXPECT_EQ(B.XPH(only_water, 1, 1), x_w);
}

TEST_F(ExampleReflash, ABlockWhoseHydrocarbonsAllDissolveIsNotFlashed) {
  step();
  auto& B = BLOCKSTATE;
  for (int k = 1; k <= NC; ++k) B.TNK(3, k) = AQUEOUS.TNKW(3, k) = 1e-12;
  std::vector<double> omfr;
  for (int k = 1; k <= NC; ++k) omfr.push_back(B.OMFR(3, k));
  HENRY_REFLASH();
  for (int k = 1; k <= NC; ++k) {
    EXPECT_EQ(B.TNK(3, k), 0.0);
    EXPECT_EQ(AQUEOUS.TNKW(3, k), 2e-12);
    EXPECT_EQ(B.OMFR(3, k), omfr[std::size_t(k - 1)]);
    for (int p = 2; p <= COMPONENTS.NP; ++p) EXPECT_EQ(B.XPH(3, p, k), 0.0);
  }
  for (int p = 2; p <= COMPONENTS.NP; ++p) EXPECT_EQ(B.PHMFR(3, p), 0.0);
  EXPECT_EQ(B.NPHBLK(3), 1);
  EXPECT_EQ(B.NPHBLK(4), 3);
}

TEST_F(ExampleReflash, HeavyComponentsReturnToTheHydrocarbonFeed) {
  step();
  // Held above molar mass 145, n-decane leaves the aqueous phase entirely; the rate records the drop.
  COMPONENTS.CMW(6) = 150.0;
  const double before = AQUEOUS.TNKW(5, 6), old = AQUEOUS.TNKWOLD(5, 6);
  ASSERT_GT(before, 0.0);
  HENRY_REFLASH();
  EXPECT_EQ(AQUEOUS.TNKW(5, 6), 0.0);
  EXPECT_EQ(BLOCKSTATE.XPH(5, 1, 6), 0.0);
  EXPECT_DOUBLE_EQ(AQUEOUS.DTNKW(5, 6), -old / RUNCONTROL.DT);
}

TEST_F(ExampleReflash, StopsWhenNoWaterWouldBeLeft) {
  step();
  set_stop_echo_unit(2);
  AQUEOUS.LNPHIHC(7, 2, 1) = 12.0;  // a methane fugacity e^12 times too large
  EXPECT_THROW(HENRY_REFLASH(), RunStopped);
  const auto lines = echo();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 68),
            " GAS SOLUBILITY IN WATER: THE AQUEOUS MOLE FRACTIONS OF BLOCK      7");
}

}  // namespace
}  // namespace mrx
