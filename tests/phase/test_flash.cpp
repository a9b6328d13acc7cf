#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/units.hpp"
#include "fluid/fluid.hpp"
#include "phase/evaluation_check.hpp"
#include "phase/flash_steps.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr double T160F = 619.67;  // R

/// Methane, n-butane and n-decane at 160 F.
test::PrFluidK c1_c4_c10() {
  return test::PrFluidK({test::C1, test::NC4, test::NC10}, {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}},
                        T160F);
}

/// Blocks of the fluid with the given feeds and pressures, every block flagged for a full flash and
/// holding one hydrocarbon phase before.
void load_blocks(const test::PrFluidK& f, const std::vector<Vec>& z, const Vec& P, int NP) {
  test::load_fluid(f, int(z.size()), NP);
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= int(z.size()); ++n) {
    B.PRES(n) = P[n - 1];
    B.IFLASH(n) = 1;
    B.NPHBLK(n) = 2;
    for (int i = 1; i <= f.n(); ++i) B.OMFR(n, i) = z[n - 1][i - 1];
  }
}

Vec phase(int n, int j) {
  Vec x;
  for (int i = 1; i <= COMPONENTS.NC; ++i) x.push_back(BLOCKSTATE.XPH(n, j, i));
  return x;
}

/// The phases of block n: equal fugacities, amounts summing to one, the material balance of the
/// feed, Z factors of the phase roots, and a state no further phase can lower (no trial below the
/// tangent plane of the first phase).
void expect_equilibrium(const test::PrFluidK& f, int n, const Vec& z, double P, int scan) {
  const auto& B = BLOCKSTATE;
  const int nph = B.NPHBLK(n) - 1;
  double sum = 0.0;
  for (int j = 2; j <= nph + 1; ++j) sum += B.PHMFR(n, j);
  EXPECT_NEAR(sum, 1.0, 1e-12);
  for (int i = 0; i < f.n(); ++i) {
    double moles = 0.0;
    for (int j = 2; j <= nph + 1; ++j) moles += B.PHMFR(n, j) * B.XPH(n, j, i + 1);
    EXPECT_NEAR(moles, z[i], 1e-9) << "component " << i + 1;
  }
  const Vec x2 = phase(n, 2);
  const Vec l2 = f.ln_phi(x2, P);
  for (int j = 2; j <= nph + 1; ++j) {
    double zr = 0.0;
    const Vec xj = phase(n, j);
    const Vec lj = f.ln_phi(xj, P, &zr);
    EXPECT_NEAR(B.ZFACT(n, j), zr, 1e-7) << "slot " << j;
    for (int i = 0; i < f.n(); ++i)
      EXPECT_NEAR(std::log(xj[i]) + lj[i], std::log(x2[i]) + l2[i], 1e-6)
          << "slot " << j << " component " << i;
  }
  EXPECT_GT(f.min_tpd(x2, P, scan), -1e-7);
}

/// Block n holds the two phases of the split s, in either slot order.
void expect_split(int n, const test::Split& s) {
  const auto& B = BLOCKSTATE;
  // The phase richer in the first component is the vapour-like one of the split.
  const int jv = B.XPH(n, 2, 1) > B.XPH(n, 3, 1) ? 2 : 3;
  const int jl = 5 - jv;
  EXPECT_NEAR(B.PHMFR(n, jv), s.V, 1e-7);
  for (int i = 0; i < COMPONENTS.NC; ++i) {
    EXPECT_NEAR(B.XPH(n, jl, i + 1), s.x[i], 1e-7) << i;
    EXPECT_NEAR(B.XPH(n, jv, i + 1), s.y[i], 1e-7) << i;
  }
}

/// Reduced Gibbs energy of block n's phases.
double block_gibbs(const test::PrFluidK& f, int n, double P) {
  double g = 0.0;
  for (int j = 2; j <= BLOCKSTATE.NPHBLK(n); ++j) g += BLOCKSTATE.PHMFR(n, j) * f.gibbs(phase(n, j), P);
  return g;
}

TEST(Flash, BlocksOfKnownStateReachEquilibrium) {
  const test::PrFluidK f = c1_c4_c10();
  const std::vector<Vec> z = {{0.3, 0.2, 0.5}, {0.98, 0.0199, 0.0001}, {0.5, 0.2, 0.3}};
  const Vec P = {5000.0, 300.0, 1500.0};
  load_blocks(f, z, P, 3);
  FLASH(0);
  const auto& B = BLOCKSTATE;
  // A liquid and a gas stay one phase in slot 2.
  for (int n : {1, 2}) {
    SCOPED_TRACE("block " + std::to_string(n));
    EXPECT_EQ(B.NPHBLK(n), 2);
    EXPECT_EQ(B.PHMFR(n, 2), 1.0);
    EXPECT_EQ(phase(n, 2), z[n - 1]);
    EXPECT_EQ(B.PHMFR(n, 3), 0.0);
    expect_equilibrium(f, n, z[n - 1], P[n - 1], 100);
  }
  // The two-phase block: the split of an independent flash, below the feed's Gibbs energy.
  EXPECT_EQ(B.NPHBLK(3), 3);
  expect_equilibrium(f, 3, z[2], P[2], 100);
  expect_split(3, test::reference_split(f, z[2], P[2], test::wilson(f, P[2])));
  EXPECT_LT(block_gibbs(f, 3, P[2]), f.gibbs(z[2], P[2]) - 1e-3);
  EXPECT_EQ(FLASHCTL.N2PHNOCNV, 0);
}

TEST(Flash, ThreePhaseBlockOfTheMethaneCarbonDioxideHydrogenSulphideMixture) {
  // The mixture of R. Huron, G.-N. Dufour and J. Vidal (Fluid Phase Equilib. 1 (1977/78) 247) at
  // 210.5 K, with the interaction coefficients below; at 830 psia both two-phase splits of the
  // feed lie above a tangent plane that a third phase undercuts.
  const test::PrFluidK f({test::C1, test::CO2, test::H2S}, {{0, 0.1, 0.08}, {0.1, 0, 0.1}, {0.08, 0.1, 0}},
                         378.9);
  const Vec z{0.4989, 0.0988, 0.4023};
  const double P = 830.0;
  load_blocks(f, {z}, {P}, 4);
  FLASH(0);
  ASSERT_EQ(BLOCKSTATE.NPHBLK(1), 4);
  expect_equilibrium(f, 1, z, P, 150);
  const double g3 = block_gibbs(f, 1, P);
  for (double Pk : {810.0, 850.0}) {
    // The splits that continue the stable two-phase branches on either side.
    const test::Split s0 = test::reference_split(f, z, Pk, test::wilson(f, Pk));
    Vec K(3);
    for (int i = 0; i < 3; ++i) K[i] = s0.y[i] / s0.x[i];
    const test::Split s = test::reference_split(f, z, P, K);
    EXPECT_LT(g3, (1 - s.V) * f.gibbs(s.x, P) + s.V * f.gibbs(s.y, P) - 1e-6) << Pk;
  }
}

TEST(Flash, TraceComponentsAreLeftOutOfTheSplit) {
  const test::PrFluidK f = c1_c4_c10();
  // Block 1: n-butane below 1e-10, a two-phase feed; block 2: methane alone; block 3: a one-phase
  // liquid with a trace.
  const std::vector<Vec> z = {{0.6, 1e-11, 0.4}, {1.0, 0.0, 0.0}, {0.3, 5e-11, 0.7}};
  const Vec P = {1500.0, 1000.0, 5000.0};
  load_blocks(f, z, P, 3);
  FLASH(0);
  const auto& B = BLOCKSTATE;
  // The split is the binary's: the trace has no share in any phase.
  const test::PrFluidK bin({test::C1, test::NC10}, {{0, 0.04}, {0.04, 0}}, T160F);
  const test::Split ref = test::reference_split(bin, {0.6, 0.4}, P[0], test::wilson(bin, P[0]));
  EXPECT_EQ(B.NPHBLK(1), 3);
  EXPECT_EQ(B.XPH(1, 2, 2), 0.0);
  EXPECT_EQ(B.XPH(1, 3, 2), 0.0);
  expect_split(1, {ref.V, {ref.x[0], 0.0, ref.x[1]}, {ref.y[0], 0.0, ref.y[1]}});
  // One component present: one phase without a test, its Z that of pure methane.
  double zc1 = 0.0;
  bin.ln_phi({1.0, 0.0}, P[1], &zc1);
  EXPECT_EQ(B.NPHBLK(2), 2);
  EXPECT_EQ(B.PHMFR(2, 2), 1.0);
  EXPECT_NEAR(B.ZFACT(2, 2), zc1, 1e-9);
  // A one-phase result copies the feed whole, trace included.
  EXPECT_EQ(B.NPHBLK(3), 2);
  EXPECT_EQ(phase(3, 2), z[2]);
  EXPECT_EQ(AQUEOUS.IZFLASH(1), 1);
  EXPECT_EQ(AQUEOUS.IZFLASH(2), 0);
}

TEST(Flash, BlockSelectionAndOnePhaseRoads) {
  const test::PrFluidK f = c1_c4_c10();
  const Vec two{0.5, 0.2, 0.3};  // two phases at 1500 psia
  const auto& B = BLOCKSTATE;
  struct Case {
    const char* name;
    int IBFL, IVECFL, IFLMODE, NCDIST;
    int iflash2;    // IFLASH of block 2
    int nphblk[3];  // expected NPHBLK; 0 = block untouched
  };
  const Case CASES[] = {
      {"IBFL 2 flashes block 2 only", 2, 0, 0, 3, 1, {0, 3, 0}},
      {"IBFL 0 flashes every block", 0, 0, 0, 3, 1, {3, 3, 3}},
      {"IBFL -1 flashes every block", -1, 0, 0, 3, 1, {3, 3, 3}},
      {"a block settled by the list stage is left as it is", 0, 1, 1, 3, 0, {3, 0, 3}},
      {"a block not flagged gets the one-phase evaluation", 0, 0, 0, 3, 0, {3, 2, 3}},
      {"a forced flash ignores the flag", 0, 0, 1, 3, 0, {3, 3, 3}},
      {"alike components: every block one phase", 0, 0, 0, 1, 1, {2, 2, 2}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    load_blocks(f, {two, two, two}, {1500.0, 1500.0, 1500.0}, 3);
    for (int n = 1; n <= 3; ++n) {
      BLOCKSTATE.NPHBLK(n) = 7;  // marks an untouched block
      BLOCKSTATE.PHMFR(n, 2) = -1.0;
    }
    BLOCKSTATE.IFLASH(2) = c.iflash2;
    EOSOPTS.IBFL = c.IBFL;
    EOSOPTS.IVECFL = c.IVECFL;
    FLASHCTL.IFLMODE = c.IFLMODE;
    COMPONENTS.NCDIST = c.NCDIST;
    FLASH(0);
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE("block " + std::to_string(n));
      if (c.nphblk[n - 1] == 0) {
        EXPECT_EQ(B.NPHBLK(n), 7);
        EXPECT_EQ(B.PHMFR(n, 2), -1.0);
        continue;
      }
      EXPECT_EQ(B.NPHBLK(n), c.nphblk[n - 1]);
      if (c.nphblk[n - 1] == 2) {
        double zr = 0.0;
        f.ln_phi(two, 1500.0, &zr);
        EXPECT_EQ(B.PHMFR(n, 2), 1.0);
        EXPECT_EQ(phase(n, 2), two);
        EXPECT_NEAR(B.ZFACT(n, 2), zr, 1e-7);
        EXPECT_EQ(B.PHMFR(n, 3), 0.0);
      }
    }
  }
}

TEST(Flash, AStaleErrorFlagDoesNotEndTheCall) {
  // The feed's instability is found by a trial phase, without a line search: a flag left by an
  // earlier flash must not end the call.
  const test::PrFluidK f = c1_c4_c10();
  load_blocks(f, {{0.5, 0.2, 0.3}, {0.5, 0.2, 0.3}}, {1500.0, 1500.0}, 3);
  FLASHCTL.IERRFL = 2;
  FLASH(0);
  EXPECT_EQ(BLOCKSTATE.NPHBLK(1), 3);
  EXPECT_EQ(BLOCKSTATE.NPHBLK(2), 3);
}

TEST(Flash, HenryCopyHoldsTheFugacitiesOfEvaluatedBlocks) {
  const test::PrFluidK f = c1_c4_c10();
  load_blocks(f, {{0.6, 0.0, 0.4}, {0.6, 0.2, 0.2}, {0.3, 0.2, 0.5}}, {1500.0, 1500.0, 5000.0}, 3);
  AQUEOUS.ISOLU = 1;
  EOSOPTS.IVECFL = 1;
  BLOCKSTATE.IFLASH(2) = 0;  // settled elsewhere: keeps its values
  AQUEOUS.LNPHIHC.fill(-3.0);
  FLASH(0);
  const auto& H = AQUEOUS.LNPHIHC;
  // Block 1, two phases: ln(f / P) of the independent split, the same from either phase; 1.0 for the
  // absent component.
  ASSERT_EQ(BLOCKSTATE.NPHBLK(1), 3);
  const test::Split s = test::reference_split(f, {0.6, 0.0, 0.4}, 1500.0, test::wilson(f, 1500.0));
  const Vec lx = f.ln_phi(s.x, 1500.0), ly = f.ln_phi(s.y, 1500.0);
  for (int i : {1, 3}) {
    ASSERT_NEAR(lx[i - 1] + std::log(s.x[i - 1]), ly[i - 1] + std::log(s.y[i - 1]), 1e-9) << i;
    EXPECT_NEAR(H(1, 2, i), ly[i - 1] + std::log(s.y[i - 1]), 1e-6) << i;
  }
  EXPECT_EQ(H(1, 2, 2), 1.0);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(H(1, 1, i), 1.0);
    EXPECT_EQ(H(2, 1, i), -3.0);
    EXPECT_EQ(H(2, 2, i), -3.0);
  }
  // Block 3: one liquid phase, the feed's ln(phi z).
  ASSERT_EQ(BLOCKSTATE.NPHBLK(3), 2);
  const Vec z3 = {0.3, 0.2, 0.5};
  const Vec ll = f.ln_phi(z3, 5000.0);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(H(3, 2, i), ll[i - 1] + std::log(z3[i - 1]), 1e-6) << i;
}

TEST(Flash, HenryCopySurvivesTheSlotsOfTheInitialFlash) {
  // The start-up flash relabels the slots by density afterwards (the gas moves to slot 3); the copy
  // must still be the fugacity of the split, not the ln phi of one phase paired with the other's slot.
  const test::PrFluidK f = c1_c4_c10();
  const Vec z = {0.5, 0.2, 0.3};
  load_blocks(f, {z}, {1500.0}, 3);
  AQUEOUS.ISOLU = 1;
  EOSOPTS.ITRK = 1;
  EOSOPTS.IOIL = 0;
  FLASH_INIT_ALL();
  ASSERT_EQ(BLOCKSTATE.NPHBLK(1), 3);
  const test::Split s = test::reference_split(f, z, 1500.0, test::wilson(f, 1500.0));
  const Vec ly = f.ln_phi(s.y, 1500.0);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(BLOCKSTATE.XPH(1, 3, i), s.y[i - 1], 1e-6) << i;  // the gas is in slot 3
    EXPECT_NEAR(AQUEOUS.LNPHIHC(1, 2, i), ly[i - 1] + std::log(s.y[i - 1]), 1e-6) << i;
  }
}

TEST(Flash, NonConvergedSplitIsWrittenCountedAndReported) {
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  close_all_units();
  open_unit(17, "TEST.MES");
  const test::PrFluidK f = c1_c4_c10();
  load_blocks(f, {{0.5, 0.2, 0.3}}, {1500.0}, 3);
  // A substitution without a Newton stage cannot meet a zero tolerance: it ends once its iterations
  // lower neither the Gibbs energy nor the error, at rounding level.
  EOSOPTS.IPEM = 0;
  EOSOPTS.MAXFLA = 2;
  EOSOPTS.TOLFLA = 0.0;
  RUNCONTROL.TIME = 12.5;
  FLASH(0);
  close_all_units();
  const auto& B = BLOCKSTATE;
  EXPECT_EQ(FLASHCTL.N2PHNOCNV, 1);
  // Ended by the stall, before the bound of fifty times MAXFLA.
  EXPECT_GT(FLASHCTL.NITFLA, 2);
  EXPECT_LT(FLASHCTL.NITFLA, 100);
  EXPECT_EQ(B.NPHBLK(1), 3);
  EXPECT_NEAR(B.PHMFR(1, 2) + B.PHMFR(1, 3), 1.0, 1e-12);
  const std::vector<std::string> lines = test::read_lines(dir / "TEST.MES");
  ASSERT_EQ(lines.size(), 14u);
  const std::vector<std::string> head = {
      "",
      " ***** ERROR *****",
      " FLASH CALCULATION DOES NOT CONVERGE (SUBROUTINE FLASH)",
      " TIME:  0.125000000000E+02",
      " BLOCK INDEX:    1",
      " PRESSURE:  0.150000000000E+04 (PSI)",
      " TEMPERATURE:  0.159670000000E+03 (F)",
      " OVERALL COMPOSITION:",
      "   0.500000000000E+00  0.200000000000E+00  0.300000000000E+00",
      " CURRENT PHASE COMPOSITION VALUES:",
      " PHASE NO.:  2",
  };
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(lines[k], head[k]) << k;
  const std::regex row("( +0\\.[0-9]{12}E[-+][0-9]{2}){3}");
  EXPECT_TRUE(std::regex_match(lines[11], row)) << lines[11];
  EXPECT_EQ(lines[12], " PHASE NO.:  3");
  EXPECT_TRUE(std::regex_match(lines[13], row)) << lines[13];
  // The written phases are the last iterate the report shows.
  EXPECT_NE(lines[11].find(format_text("E20.12", B.XPH(1, 2, 1))), std::string::npos);
}

/// Largest |ln f_i(x) - ln f_i(y)| of two phases at P by the independent equation of state.
double fugacity_gap(const test::PrFluidK& f, const Vec& x, const Vec& y, double P) {
  const Vec lx = f.ln_phi(x, P), ly = f.ln_phi(y, P);
  double e = 0.0;
  for (int i = 0; i < f.n(); ++i) e = std::max(e, std::abs(std::log(x[i]) + lx[i] - std::log(y[i]) - ly[i]));
  return e;
}

TEST(Flash, NearCriticalCondensateSwitchesToNewtonOnlyBelowTheThreshold) {
  // A rich gas condensate (C7+ about 7 %) at 200 F and 4450 psia, close to its critical point (its
  // liquid and vapour merge between 4500 and 4550 psia): the split holds about 57 % vapour, and the
  // liquid and vapour Z factors lie within 4 % of each other. The minimisation test finds the feed
  // unstable. Substitution creeps there (its residual stays between 1e-3 and 3e-3 for the first
  // hundred iterations), so the Newton stage takes over only once that residual is at or below the
  // switch threshold; a substitution still converging at its iteration limit goes on until then.
  const test::PrFluidK f({test::C1, test::C2, test::C3, test::NC4, test::NC6, test::NC10, test::NC16},
                         {{0, 0, 0.02, 0.02, 0.04, 0.04, 0.04},
                          {0, 0, 0, 0, 0, 0, 0},
                          {0.02, 0, 0, 0, 0, 0, 0},
                          {0.02, 0, 0, 0, 0, 0, 0},
                          {0.04, 0, 0, 0, 0, 0, 0},
                          {0.04, 0, 0, 0, 0, 0, 0},
                          {0.04, 0, 0, 0, 0, 0, 0}},
                         659.67);
  const Vec z{0.75, 0.08, 0.05, 0.03, 0.02, 0.045, 0.025};
  const double P = 4450.0;
  const test::Split s = test::reference_split(f, z, P, test::wilson(f, P));
  ASSERT_LT(fugacity_gap(f, s.x, s.y, P), 1e-10);
  double zl = 0.0, zv = 0.0;
  f.ln_phi(s.x, P, &zl);
  f.ln_phi(s.y, P, &zv);
  ASSERT_GT(s.V, 0.3);
  ASSERT_LT(s.V, 0.8);
  ASSERT_LT(std::abs(zl - zv), 0.1 * zv);
  ASSERT_GT(std::abs(zl - zv), 0.01 * zv);

  struct Case {
    const char* name;
    double swipcc;
    int maxfla;
    int nitfla_min, nitfla_max;  // substitution iterations of the split
  };
  const Case cases[] = {
      // The bundled example's threshold is far below what a hundred substitutions reach: the
      // substitution goes on past its limit, as it still converges, and hands over to Newton.
      {"threshold reached past the substitution limit", 1e-6, 100, 101, 50 * 100},
      // A threshold above the residual of the first substitution hands over at once.
      {"threshold met after the first substitution", 1e-2, 100, 1, 1},
      // The same threshold as the first case, met within a long substitution limit.
      {"threshold met late in a long substitution", 1e-6, 1000, 101, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::ChangeDir cd(dir.path);
    close_all_units();
    open_unit(17, "TEST.MES");
    load_blocks(f, {z}, {P}, 3);
    auto& E = EOSOPTS;
    E.ISTAM = 1;
    E.IPEM = 1;
    E.TOLFLA = 1e-10;
    E.TOLFLM = 1e-10;
    E.MAXFLM = 100;
    E.MAXSAM = 100;
    E.SWIPCC = c.swipcc;
    E.MAXFLA = c.maxfla;
    FLASH(0);
    close_all_units();
    const auto& B = BLOCKSTATE;
    const auto& F = FLASHCTL;
    ASSERT_EQ(B.NPHBLK(1), 3);
    EXPECT_NEAR(B.PHMFR(1, 2) + B.PHMFR(1, 3), 1.0, 1e-12);
    const std::filesystem::path mes_file = dir / "TEST.MES";
    EXPECT_EQ(F.N2PHNOCNV, 0);
    EXPECT_FALSE(std::filesystem::exists(mes_file));
    EXPECT_GT(F.NITFLM, 0);
    EXPECT_GE(F.NITFLA, c.nitfla_min);
    EXPECT_LE(F.NITFLA, c.nitfla_max);
    expect_split(1, s);
    const int jv = B.XPH(1, 2, 1) > B.XPH(1, 3, 1) ? 2 : 3;
    EXPECT_NEAR(B.ZFACT(1, jv), zv, 1e-7);
    EXPECT_NEAR(B.ZFACT(1, 5 - jv), zl, 1e-7);
  }
}

TEST(Flash, PreviousCompositionsStartTheSplit) {
  const test::PrFluidK f = c1_c4_c10();
  const Vec z{0.5, 0.2, 0.3};
  load_blocks(f, {z, z, z}, {1500.0, 1500.0, 1500.0}, 3);
  FLASH(0);
  ASSERT_EQ(BLOCKSTATE.NPHBLK(1), 3);

  // Blocks 1 and 2 a little lower in pressure, flashed without and with the estimates: started
  // from the previous split, the substitution needs fewer passes to the same equilibrium. Block 3
  // compressed into the liquid region: the estimate is rejected and the test finds one phase.
  BLOCKSTATE.PRES(1) = BLOCKSTATE.PRES(2) = 1400.0;
  BLOCKSTATE.PRES(3) = 5000.0;
  int before = FLASHCTL.NITFLA;
  EOSOPTS.IBFL = 1;
  FLASH(0);
  const int without = FLASHCTL.NITFLA - before;
  before = FLASHCTL.NITFLA;
  EOSOPTS.IEST = 1;
  EOSOPTS.IBFL = 2;
  FLASH(0);
  const int with = FLASHCTL.NITFLA - before;
  EXPECT_LT(with, without);
  for (int n : {1, 2}) {
    SCOPED_TRACE("block " + std::to_string(n));
    EXPECT_EQ(BLOCKSTATE.NPHBLK(n), 3);
    expect_equilibrium(f, n, z, 1400.0, 60);
    expect_split(n, test::reference_split(f, z, 1400.0, test::wilson(f, 1400.0)));
  }
  EOSOPTS.IBFL = 3;
  FLASH(0);
  EXPECT_EQ(BLOCKSTATE.NPHBLK(3), 2);
  EXPECT_EQ(phase(3, 2), z);
  EXPECT_EQ(BLOCKSTATE.PHMFR(3, 3), 0.0);
}

TEST(Flash, PreviousThreePhasesStartTheThreePhaseSplit) {
  const test::PrFluidK f({test::C1, test::CO2, test::H2S}, {{0, 0.1, 0.08}, {0.1, 0, 0.1}, {0.08, 0.1, 0}},
                         378.9);
  const Vec z{0.4989, 0.0988, 0.4023};
  load_blocks(f, {z, z}, {830.0, 830.0}, 4);
  FLASH(0);
  ASSERT_EQ(BLOCKSTATE.NPHBLK(1), 4);
  // The same small change of pressure with and without the estimates: with them the test of the
  // two-phase state is skipped.
  BLOCKSTATE.PRES(1) = BLOCKSTATE.PRES(2) = 831.0;
  int before = FLASHCTL.NITS0 + FLASHCTL.NITS1;
  EOSOPTS.IBFL = 1;
  FLASH(0);
  const int without = FLASHCTL.NITS0 + FLASHCTL.NITS1 - before;
  before = FLASHCTL.NITS0 + FLASHCTL.NITS1;
  EOSOPTS.IEST = 1;
  EOSOPTS.IBFL = 2;
  FLASH(0);
  const int with = FLASHCTL.NITS0 + FLASHCTL.NITS1 - before;
  EXPECT_LT(with, without);
  for (int n : {1, 2}) {
    SCOPED_TRACE("block " + std::to_string(n));
    ASSERT_EQ(BLOCKSTATE.NPHBLK(n), 4);
    expect_equilibrium(f, n, z, 831.0, 60);
  }
}

/// The workspace of block n as the block flash sets it up before its estimates, every component
/// present.
void start_block_flash(int n) {
  auto& F = FLASHCTL;
  const int NC = COMPONENTS.NC;
  flash_workspace_all_components();
  EOSOPTS.PFL = BLOCKSTATE.PRES(n);
  for (int i = 1; i <= NC; ++i) F.ZFEED(i) = BLOCKSTATE.OMFR(n, i);
  for (int j = 2; j <= COMPONENTS.NP; ++j) {
    for (int i = 1; i <= NC; ++i) F.XFL(j, i) = F.ZFEED(i);
    F.BETAFL(j) = 0.0;
  }
  F.JPFIRST = 2;
  F.NPFL = 1;
  F.IRRFAIL = 0;
  F.IESTGV = 0;
}

TEST(Flash, PreviousPhasesDecideTheEstimateAndTheThreePhaseEstimateLeavesItsEvaluation) {
  {
    // The previous phases, tried against the feed's tangent plane: below it, they start the split from
    // their equilibrium ratios, the Rachford-Rice amounts of the feed on them; at a pressure where the
    // feed is stable, they leave the decision to the test, as its further trials.
    SCOPED_TRACE("two phases");
    const test::PrFluidK f = c1_c4_c10();
    const Vec z{0.5, 0.2, 0.3};
    load_blocks(f, {z}, {1500.0}, 3);
    FLASH(0);
    ASSERT_EQ(BLOCKSTATE.NPHBLK(1), 3);
    const Vec x = phase(1, 2), y = phase(1, 3);
    BLOCKSTATE.PRES(1) = 1400.0;
    start_block_flash(1);
    const auto& F = FLASHCTL;
    ASSERT_EQ(flash_estimate_two_phase(1, 0, 2), EstimateOutcome::Split);
    EXPECT_EQ(F.JPLAST, 3);
    EXPECT_EQ(F.IESTGV, 1);
    EXPECT_EQ(F.st_ntrials, 2);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_DOUBLE_EQ(F.XFL(3, i) / F.XFL(2, i), y[i - 1] / x[i - 1]) << i;
      EXPECT_NEAR(F.BETAFL(2) * F.XFL(2, i) + F.BETAFL(3) * F.XFL(3, i), z[i - 1], 1e-12) << i;
    }
    // Far above the bubble point of the feed the feed is stable: no trial of a grid of compositions lies
    // below its tangent plane.
    BLOCKSTATE.PRES(1) = 5000.0;
    start_block_flash(1);
    ASSERT_GT(f.min_tpd(z, 5000.0, 60), -1e-12);
    ASSERT_EQ(flash_estimate_two_phase(1, 0, 2), EstimateOutcome::Test);
    EXPECT_EQ(F.NPFL, 1);
    EXPECT_EQ(F.JPLAST, 3);
    EXPECT_EQ(F.st_ntrials, 2);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_DOUBLE_EQ(F.st_trials(1, i), x[i - 1]) << i;
      EXPECT_DOUBLE_EQ(F.st_trials(2, i), y[i - 1]) << i;
      EXPECT_EQ(F.XFL(2, i), z[i - 1]) << i;
    }
  }
  {
    SCOPED_TRACE("three phases");
    const test::PrFluidK f({test::C1, test::CO2, test::H2S}, {{0, 0.1, 0.08}, {0.1, 0, 0.1}, {0.08, 0.1, 0}},
                           378.9);
    load_blocks(f, {{0.4989, 0.0988, 0.4023}}, {830.0}, 4);
    FLASH(0);
    ASSERT_EQ(BLOCKSTATE.NPHBLK(1), 4);
    BLOCKSTATE.PRES(1) = 831.0;
    start_block_flash(1);
    // The two-phase split first, as the block flash reaches it when the block held three phases.
    auto& F = FLASHCTL;
    ASSERT_EQ(flash_estimate_two_phase(1, 0, 3), EstimateOutcome::Test);
    ASSERT_EQ(F.IESTPD, 1);
    STMIN(0);
    ASSERT_EQ(F.NPFL, 2);
    SPLIT_INIT(0);
    PHAFLA(0);
    ASSERT_EQ(F.IERRFL, 0);
    ASSERT_EQ(F.NPFL, 2);
    ASSERT_TRUE(flash_estimate_three_phase(1, 0));
    EXPECT_EQ(F.JPLAST, 4);
    test::expect_workspace_is_evaluation_of_point(2, 4);
  }
}

TEST(Flash, FailedStabilitySearchIsCountedReportedAndLeavesADefinedState) {
  // No physical state makes the line search of the minimisation test fail, so the block's end is
  // exercised on the workspace such a failure leaves: a trial composition in the test slot.
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  close_all_units();
  open_unit(17, "TEST.MES");
  const test::PrFluidK f = c1_c4_c10();
  const Vec z{0.5, 0.2, 0.3};
  const double P = 1500.0;
  auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;

  // The test of the feed: the block becomes the feed in one phase.
  load_blocks(f, {z}, {P}, 3);
  test::load_sample(z, P);
  for (int i = 1; i <= 3; ++i) F.XFL(2, i) = 0.1 * i;
  BLOCKSTATE.PHMFR(1, 3) = 0.25;  // stale values of an earlier step
  flash_stability_failed(1, 0, 1);
  double zr = 0.0;
  f.ln_phi(z, P, &zr);
  EXPECT_EQ(F.N2PHNOCNV, 1);
  EXPECT_EQ(B.NPHBLK(1), 2);
  EXPECT_EQ(B.PHMFR(1, 2), 1.0);
  EXPECT_EQ(B.PHMFR(1, 3), 0.0);
  EXPECT_EQ(phase(1, 2), z);
  EXPECT_NEAR(B.ZFACT(1, 2), zr, 1e-7);

  // The test of a converged two-phase state: the block keeps that split.
  const test::Split s = test::reference_split(f, z, P, test::wilson(f, P));
  load_blocks(f, {z}, {P}, 4);
  test::load_sample(z, P);
  for (int i = 1; i <= 3; ++i) {
    F.XFL(2, i) = s.x[i - 1];
    F.XFL(3, i) = s.y[i - 1];
    F.XFL(4, i) = 0.2;
  }
  F.BETAFL(2) = 1 - s.V;
  F.BETAFL(3) = s.V;
  F.BETAFL(4) = 0.4;
  F.JPFIRST = 2;
  F.JPLAST = 3;
  int istd = 0;
  FUGACITY(istd);
  flash_stability_failed(1, 0, 2);
  EXPECT_EQ(F.N3PHNOCNV, 1);
  EXPECT_EQ(B.NPHBLK(1), 3);
  EXPECT_EQ(B.PHMFR(1, 4), 0.0);
  expect_split(1, s);
  close_all_units();
  const std::vector<std::string> lines = test::read_lines(dir / "TEST.MES");
  ASSERT_EQ(lines.size(), 14u + 16u);
  EXPECT_EQ(lines[2], " FLASH CALCULATION DOES NOT CONVERGE (SUBROUTINE FLASH)");
  EXPECT_EQ(lines[4], " BLOCK INDEX:    1");
  EXPECT_EQ(lines[14 + 14], " PHASE NO.:  4");
}

}  // namespace
}  // namespace mrx
