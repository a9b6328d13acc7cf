// DERCVT's dsat_dp, the saturations' answer to the pressure at fixed component moles with the split
// held at equilibrium, against central differences of the program's own flash (FLASH_INIT_ALL at
// P + h and P - h, Newton stage to 1e-13), densities (DENS) and saturations (SATURATIONS), the pore
// volume following the program's law at each pressure (PORVOL_UPDATE; PORVOL_MESH on an element
// grid). A near-critical split of the example's oil enriched with its injection gas, the example's oil
// below its bubble point and a split into three hydrocarbon phases, each beside a block with one
// hydrocarbon phase and a block without water, by the one-solve road (KI = 0) and by the linearised
// update (KI = 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/answer_blocks.hpp"
#include "data/porvol.hpp"
#include "grids/grids.hpp"
#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "pressure/pressure.hpp"
#include "volume_reference.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr int NB = 3;
constexpr double NHC = 1000.0;  // lb-mole of hydrocarbon in every block
constexpr double NW = 1735.0;   // lb-mole of water in blocks 1 and 2: Sw about 0.25
constexpr double POR = 0.2, VB = 1.0e4, CF = 5.0e-6, PF = 14.7;

struct Case {
  const char* name;
  test::PrFluidK (*fluid)();
  Vec z;
  double P;  ///< pressure of blocks 1 and 3 [psia]; block 2 is 2000 psi above, in one phase
  double h;  ///< step of the difference quotient [psi]
  int phases;
  bool near_critical;
  bool mesh;  ///< the three blocks the vertices of one grid-type-20 triangle
};

test::PrFluidK example() {
  return test::example_fluid(620.0);
}
/// Methane, carbon dioxide and hydrogen sulphide at 378.9 R (R. Huron, G.-N. Dufour and J. Vidal,
/// Fluid Phase Equilib. 1 (1977/78) 247), three hydrocarbon phases at 830 psia.
test::PrFluidK three_component() {
  return test::PrFluidK({test::C1, test::CO2, test::H2S}, {{0, 0.1, 0.08}, {0.1, 0, 0.1}, {0.08, 0.1, 0}},
                        378.9);
}

const Case CASES[] = {
    {"near-critical: the example's oil with 74 % of its injection gas, 7 psi below its saturation", example,
     test::oil_with_injection_gas(0.74), 3985.0, 0.5, 2, true, false},
    {"the example's oil below its bubble point", example, test::EXAMPLE_FEED, 1500.0, 1.0, 2, false, false},
    {"three hydrocarbon phases", three_component, {0.4989, 0.0988, 0.4023}, 830.0, 0.5, 3, false, false},
    {"the near-critical split on an element grid", example, test::oil_with_injection_gas(0.74), 3985.0, 0.5,
     2, true, true},
};

/// The blocks of case c with its fluid: the case's feed and NHC lb-mole of hydrocarbon in each, water
/// in blocks 1 and 2 only; compressible rock, or the element grid of one triangle.
void load_case(const Case& c) {
  const test::PrFluidK f = c.fluid();
  test::load_reference(f, NB, c.phases + 1, test::Water{});
  const int NC = f.n();
  auto& B = BLOCKSTATE;
  auto& G = GRID;
  G.PF = PF;
  ROCKFLUID.MW = 18.015;
  auto& E = EOSOPTS;
  E.TOLFLM = 1e-13;
  E.IOIL = 1;
  E.ITRK = NC;
  for (int n = 1; n <= NB; ++n) {
    G.POR(n) = POR;
    G.VB(n) = VB;
    G.CF(n) = CF;
    for (int k = 1; k <= NC; ++k) B.TNK(n, k) = NHC * c.z[k - 1];
    B.TNK(n, NC + 1) = n == 3 ? 0.0 : NW;
  }
  if (c.mesh) {
    auto& U = UGRID;
    G.IGEOM = 20;
    U.NOE = 1;
    U.NOV = NB;
    U.NVEN.allocate(1);
    U.NVE.allocate(4, 1);
    U.SCVVOL.allocate(4, 1);
    U.NVEN(1) = 3;
    const double share[NB] = {0.5, 0.2, 0.3};
    for (int k = 1; k <= NB; ++k) {
      U.NVE(k, 1) = k;
      U.SCVVOL(k, 1) = share[k - 1] * VB;
    }
  }
}

/// The state of case c with every block pressure moved by dp: pore volumes, flash, densities and
/// saturations as the program forms them.
void state_at(const Case& c, double dp) {
  auto& B = BLOCKSTATE;
  const double P[NB] = {c.P, c.P + 2000.0, c.P};
  for (int n = 1; n <= NB; ++n) {
    B.PRES(n) = P[n - 1] + dp;
    for (std::size_t k = 0; k < c.z.size(); ++k) B.OMFR(n, int(k) + 1) = c.z[k];
  }
  if (c.mesh)
    PORVOL_MESH();
  else
    PORVOL_UPDATE();
  FLASH_INIT_ALL();
  DENS();
  SATURATIONS();
}

/// SAT(n, p) of every block and slot, and the phase counts, of the state state_at left.
struct Snapshot {
  std::vector<double> sat;
  std::vector<int> nph;
};
Snapshot snapshot(int np) {
  Snapshot s;
  for (int n = 1; n <= NB; ++n) {
    s.nph.push_back(BLOCKSTATE.NPHBLK(n));
    for (int p = 1; p <= np; ++p) s.sat.push_back(BLOCKSTATE.SAT(n, p));
  }
  return s;
}

/// Central difference quotients of the saturations with step h; the phase counts must not change.
std::vector<double> quotients(const Case& c, double h, const std::vector<int>& nph) {
  const int np = c.phases + 1;
  state_at(c, h);
  const Snapshot up = snapshot(np);
  state_at(c, -h);
  const Snapshot down = snapshot(np);
  EXPECT_EQ(up.nph, nph) << "h " << h;
  EXPECT_EQ(down.nph, nph) << "h " << h;
  std::vector<double> d(up.sat.size());
  for (std::size_t e = 0; e < d.size(); ++e) d[e] = (up.sat[e] - down.sat[e]) / (2.0 * h);
  return d;
}

/// The phase moles of every block from its water and its split (np phases in all), as the step
/// before the derivatives leaves them.
void phase_moles(int np) {
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NB; ++n) {
    B.PMOLES(n, 1) = B.TNK(n, COMPONENTS.NC + 1);
    for (int p = 2; p <= np; ++p) B.PMOLES(n, p) = NHC * B.PHMFR(n, p);
  }
}

TEST(SaturationSlopes, AgainstDifferencesOfTheFlashedSaturations) {
  for (const Case& c : CASES) {
    const int np = c.phases + 1;
    std::vector<double> by_ki[2];
    for (int ki : {0, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", KI " + std::to_string(ki));
      load_case(c);
      state_at(c, 0.0);
      const std::vector<int> nph = snapshot(np).nph;
      ASSERT_EQ(nph, (std::vector<int>{np, 2, np}));
      auto& B = BLOCKSTATE;
      const int NC = COMPONENTS.NC;
      if (c.near_critical) {
        // Every equilibrium ratio within 20 % of 1, and both phases with a tenth of the moles or more.
        for (int k = 1; k <= NC; ++k) ASSERT_LT(std::abs(std::log(B.XPH(1, 3, k) / B.XPH(1, 2, k))), 0.2);
        ASSERT_GT(std::min(B.PHMFR(1, 2), B.PHMFR(1, 3)), 0.1);
      }
      phase_moles(np);
      EOSOPTS.KI = ki;
      test::derivative_step();
      ASSERT_EQ(EOSOPTS.KI, ki);
      ASSERT_EQ(FLASHCTL.NSPDCH, 0);
      std::vector<double> a;
      for (int n = 1; n <= NB; ++n)
        for (int p = 1; p <= np; ++p) a.push_back(B.dsat_dp(n, p));
      by_ki[ki / 2] = a;

      // D(h) = S' + S''' h^2/6 + O(h^4), so that D(2 h) - D(h) is three times the truncation error of
      // D(h): half of it allows 1.5 times that error; 1e-11/h more for the flash's own convergence.
      const std::vector<double> d1 = quotients(c, c.h, nph), d2 = quotients(c, 2.0 * c.h, nph);
      for (int n : {1, 3}) {
        double sum = 0.0, scale = 0.0;
        for (int p = 1; p <= np; ++p) {
          const std::size_t e = std::size_t((n - 1) * np + p - 1);
          EXPECT_NEAR(a[e], d1[e], 0.5 * std::abs(d2[e] - d1[e]) + 1e-11 / c.h)
              << "block " << n << " phase " << p;
          sum += a[e];
          scale = std::max(scale, std::abs(a[e]));
        }
        EXPECT_NEAR(sum, 0.0, 1e-14 * scale) << "block " << n;
      }
      // Block 3 has no water: its water saturation stays at the bound 0.0001 and has no slope.
      EXPECT_EQ(d1[2 * std::size_t(np)], 0.0);
      EXPECT_EQ(a[2 * std::size_t(np)], 0.0);
      // One hydrocarbon phase: no split to answer, a row of zeros.
      for (int p = 1; p <= np; ++p) EXPECT_EQ(B.dsat_dp(2, p), 0.0) << p;
      // The near-critical split answers the pressure strongly: some 3e-3 of the pore volume per psi.
      if (c.near_critical) {
        EXPECT_GT(std::abs(B.dsat_dp(1, 2)), 2e-3);
      }
    }
    // Only the blocks of answer_blocks take the answer, each the value it takes with every block
    // answered: here block 3 alone, on the one-solve road.
    load_case(c);
    state_at(c, 0.0);
    phase_moles(np);
    EOSOPTS.KI = 0;
    test::derivative_step();
    clear_answer_blocks();
    add_answer_block(3);
    DERCVT();
    for (int p = 1; p <= np; ++p) {
      EXPECT_EQ(BLOCKSTATE.dsat_dp(1, p), 0.0) << c.name << " " << p;
      EXPECT_EQ(BLOCKSTATE.dsat_dp(3, p), by_ki[0][std::size_t(2 * np + p - 1)]) << c.name << " " << p;
    }
    // The one more solve of the one-solve road and the linearised update's own agree to rounding.
    for (std::size_t e = 0; e < by_ki[0].size(); ++e)
      EXPECT_NEAR(by_ki[0][e], by_ki[1][e], 1e-12 * std::abs(by_ki[1][e])) << c.name << " " << e;
  }
}

}  // namespace
}  // namespace mrx
