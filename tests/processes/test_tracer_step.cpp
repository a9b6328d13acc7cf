// The tracer step on small Cartesian grids: face concentrations, advective rates, decay and the amount
// clamp, phase partitioning and capacitance, adsorption, well terms, dispersion, and the balance of a
// whole step with every term acting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/ho_weights.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pressure.hpp"
#include "processes/processes.hpp"
#include "processes/tracer_stages.hpp"
#include "support/run_limits.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

struct TracerStep : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::allocate_run({.NXM = 5, .NYM = 2, .NZM = 2, .NWM = 2, .NCMT = 3}); }
  void TearDown() override { test::fresh_process(); }

  /// An NX x NY x NZ grid of unit blocks with its neighbours, uniform higher-order weights for
  /// IUPSTW, unit transmissibilities, and water and oil present everywhere.
  static void grid(int NX, int NY, int NZ, int IUPSTW = 1) {
    test::set_grid(1, NX, NY, NZ);
    NEIGHBOURS_CART();
    RUNCONTROL.IUPSTW = IUPSTW;
    HO_WEIGHTS();
    COMPONENTS.NP = 3;
    TRACERS.NCTR = 1;
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= G.NB; ++n) {
      G.DXB(n) = G.DYB(n) = G.DZB(n) = 1.0;
      G.TX(n) = G.TY(n) = G.TZ(n) = 1.0;
      B.VT(n) = 1.0;
      B.IPHASE(n, 1) = B.IPHASE(n, 2) = 1;
      B.SAT(n, 1) = 0.6, B.SAT(n, 2) = 0.4;
      B.DENMAS(n, 1) = 62.4, B.DENMAS(n, 2) = 50.0;
    }
  }
  /// Upstream blocks of every + face from the signs of the phase fluxes.
  static void upstream_from_fluxes() {
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    const int cols[3] = {2, 4, 6};
    Array<double, 2>* q[3] = {&B.PVEL2, &B.PVEL1, &B.PVEL3};
    for (int d = 1; d <= 3; ++d)
      for (int p = 1; p <= COMPONENTS.NP; ++p)
        for (int n = 1; n <= G.NB; ++n) {
          const int m = G.INBR(n, cols[d - 1]);
          B.IUPW(n, p, d) = m <= 0 ? 0 : ((*q[d - 1])(n, p) >= 0.0 ? n : m);
        }
  }
};

// Face values on a line of five blocks along x with water concentrations 1..5. A linear profile has
// the exact face value halfway between the two block values; every higher-order rule reproduces it,
// whichever way the flow goes, while the first-order value is the upstream block's. The first block
// has no block behind it for flow towards +x and keeps its upstream value under every rule.
TEST_F(TracerStep, FaceConcentrationsOfALinearProfile) {
  struct Case {
    int IUPSTW;
    double sign;
  };
  for (const Case c : {Case{1, 1.0}, Case{2, 1.0}, Case{3, 1.0}, Case{4, 1.0}, Case{2, -1.0}, Case{3, -1.0},
                       Case{4, -1.0}, Case{5, 1.0}}) {
    SCOPED_TRACE(testing::Message() << "IUPSTW " << c.IUPSTW << " flow " << c.sign);
    grid(5, 1, 1, c.IUPSTW);
    for (int n = 1; n <= 5; ++n) {
      TRACERS.TRCONC2(n, 1, 1) = n;
      BLOCKSTATE.PVEL3(n, 1) = c.sign;
    }
    upstream_from_fluxes();
    tracer_clear_workspace();
    tracer_face_concentrations();
    const auto& F = TRACERS.TRFACEX;
    const bool high = c.IUPSTW >= 2 && c.IUPSTW <= 4;
    for (int n = 1; n <= 4; ++n) {
      const double upstream = c.sign > 0 ? n : n + 1;
      const bool far_block = c.sign > 0 ? n >= 2 : n <= 3;
      const double expected = high && far_block ? n + 0.5 : upstream;
      EXPECT_NEAR(F(n, 1, 1), expected, 1e-7) << "face " << n;
    }
    EXPECT_EQ(F(5, 1, 1), 0.0);  // no +x neighbour
  }
}

// The gates and cuts: a front entering clean water keeps the upstream value under the third-order and
// limited rules; the limited rule with equal upstream and downstream values gives exactly that value;
// an upstream value below EPS10 leaves 0; faces along a direction of two blocks stay first order.
TEST_F(TracerStep, FaceConcentrationGatesAndCut) {
  for (int IUPSTW : {3, 4}) {
    grid(5, 1, 1, IUPSTW);
    const double C[5] = {0.5, 1.0, 3.0, 0.0, 0.0};  // block 3 upstream of the face with clean block 4
    for (int n = 1; n <= 5; ++n) TRACERS.TRCONC2(n, 1, 1) = C[n - 1], BLOCKSTATE.PVEL3(n, 1) = 1.0;
    TRACERS.TRCONC2(5, 1, 1) = 1e-12;
    upstream_from_fluxes();
    tracer_clear_workspace();
    tracer_face_concentrations();
    EXPECT_EQ(TRACERS.TRFACEX(3, 1, 1), 3.0) << IUPSTW;
    EXPECT_EQ(TRACERS.TRFACEX(4, 1, 1), 0.0) << IUPSTW;
  }
  grid(5, 1, 1, 4);
  for (int n = 1; n <= 5; ++n) TRACERS.TRCONC2(n, 1, 1) = n == 1 ? 1.0 : 2.0, BLOCKSTATE.PVEL3(n, 1) = 1.0;
  upstream_from_fluxes();
  tracer_clear_workspace();
  tracer_face_concentrations();
  EXPECT_EQ(TRACERS.TRFACEX(3, 1, 1), 2.0);

  grid(2, 1, 1, 3);
  TRACERS.TRCONC2(1, 1, 1) = 1.0, TRACERS.TRCONC2(2, 1, 1) = 2.0;
  BLOCKSTATE.PVEL3(1, 1) = -1.0;
  upstream_from_fluxes();
  tracer_clear_workspace();
  tracer_face_concentrations();
  EXPECT_EQ(TRACERS.TRFACEX(1, 1, 1), 2.0);
}

// Advective rates on a 3 x 2 x 1 grid with flow in x and y: each face's rate T q rho C of the upstream
// block leaves one block and enters the other, and the rates of a closed grid sum to 0.
TEST_F(TracerStep, AdvectionMovesTheUpstreamRateAcrossEveryFace) {
  grid(3, 2, 1);
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  // Blocks: n = j + 2 (i - 1). Water flux +x of 0.5 on every face, -y of 0.25 (from j = 2 to j = 1).
  for (int n = 1; n <= 6; ++n) {
    B.PVEL3(n, 1) = 0.5, B.PVEL2(n, 1) = -0.25;
    B.DENMAS(n, 1) = 60.0 + n;
    T.TRCONC2(n, 1, 1) = 0.1 * n;
    GRID.TX(n) = 2.0;
  }
  upstream_from_fluxes();
  tracer_clear_workspace();
  tracer_face_concentrations();
  tracer_advection();
  auto x_rate = [&](int n) { return 2.0 * 0.5 * (60.0 + n) * 0.1 * n; };             // from n to n + 2
  auto y_rate = [&](int n) { return 1.0 * 0.25 * (60.0 + n + 1) * 0.1 * (n + 1); };  // from n + 1 to n
  const double expected[6] = {-x_rate(1) + y_rate(1),
                              -x_rate(2) - y_rate(1),
                              x_rate(1) - x_rate(3) + y_rate(3),
                              x_rate(2) - x_rate(4) - y_rate(3),
                              x_rate(3) + y_rate(5),
                              x_rate(4) - y_rate(5)};
  double sum = 0.0;
  for (int n = 1; n <= 6; ++n) {
    EXPECT_NEAR(T.DTRTOT(n, 1), expected[n - 1], 1e-12) << n;
    sum += T.DTRTOT(n, 1);
  }
  EXPECT_NEAR(sum, 0.0, 1e-12);
}

// The first step from rest: every potential difference was 0 when the upstream table was formed, so
// each tie names the plus neighbour, while the step's water flows towards +x. The faces carry the
// concentration and density of the block the flow leaves: the block behind the slug loses nothing
// (taking the downstream value it would go below zero and the clamp would make tracer).
TEST_F(TracerStep, AdvectionTakesTheBlockTheFluxLeavesWhereTheTableDisagrees) {
  grid(3, 1, 1);
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  for (int n = 1; n <= 3; ++n) {
    B.PVEL3(n, 1) = 0.5;
    B.DENMAS(n, 1) = 60.0 + n;
    B.IUPW(n, 1, 3) = n < 3 ? n + 1 : 0;
  }
  T.TRCONC2(2, 1, 1) = 0.01;
  tracer_clear_workspace();
  tracer_face_concentrations();
  tracer_advection();
  EXPECT_EQ(T.TRFACEX(1, 1, 1), 0.0);
  EXPECT_EQ(T.TRFACEX(2, 1, 1), 0.01);
  const double out = 1.0 * 0.5 * 62.0 * 0.01;  // T q rho(2) C(2) through the face from block 2 to 3
  EXPECT_EQ(T.DTRTOT(1, 1), 0.0);
  EXPECT_NEAR(T.DTRTOT(2, 1), -out, 1e-15);
  EXPECT_NEAR(T.DTRTOT(3, 1), out, 1e-15);
}

// Decay removes RLAMDA DT of the start-of-step amount and counts it; no decay for RLAMDA <= 0; a decay
// larger than the amount leaves 1.0E-8; an amount of exactly 0 stays 0; with no rates the amount in
// place is the sum of the amounts.
TEST_F(TracerStep, DecayTheAmountClampAndTheAmountInPlace) {
  grid(3, 1, 1);
  auto& T = TRACERS;
  T.NCTR = 3;
  RUNCONTROL.DT = 2.0;
  T.RLAMDA(1) = 0.1, T.RLAMDA(2) = -1.0, T.RLAMDA(3) = 0.75;
  T.TRDECAY(1) = 1.0;
  for (int t = 1; t <= 3; ++t) T.TRTOT(1, t) = 4.0, T.TRTOT(2, t) = 2.0, T.TRTOT(3, t) = 0.0;
  tracer_clear_workspace();
  tracer_decay(RUNCONTROL.DT);
  tracer_update_amounts(RUNCONTROL.DT);
  tracer_amount_in_place();
  EXPECT_DOUBLE_EQ(T.TRTOT(1, 1), 4.0 * 0.8);
  EXPECT_DOUBLE_EQ(T.TRTOT(2, 1), 2.0 * 0.8);
  EXPECT_DOUBLE_EQ(T.TRDECAY(1), 1.0 + 0.2 * 6.0);
  EXPECT_EQ(T.TRTOT(1, 2), 4.0);
  EXPECT_EQ(T.TRDECAY(2), 0.0);
  EXPECT_EQ(T.TRTOT(1, 3), 1e-8);  // 1.5 times the amount decays
  EXPECT_EQ(T.TRTOT(3, 3), 0.0);
  EXPECT_DOUBLE_EQ(T.TRINPL(2), 6.0);
  EXPECT_DOUBLE_EQ(T.TRINPL(1), 4.8);
}

// Partitioning between water and oil (or gas and oil): the phase amounts VT S rho C give back the
// block amount, and the concentration ratio is K by mass (IUNIT 1) or K per unit phase volume
// (other units); an oil tracer with K = 0 stays in the oil, a water tracer with K = 0 in the water.
// The pressure-dependent gas tracer has the mole-fraction ratio Kv = RKT / P + BI.
TEST_F(TracerStep, PhasePartitioningConservesTheAmountWithItsRatio) {
  struct Case {
    int ITYPET, IUNIT, IPGT;
    double RKT;
  };
  const Case cases[] = {{1, 1, 0, 0.5}, {1, 2, 0, 0.5}, {2, 3, 0, 2.0}, {1, 1, 0, 0.0},
                        {2, 1, 0, 0.0}, {3, 1, 0, 0.3}, {3, 2, 0, 0.3}, {3, 1, 1, 500.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ITYPET " << c.ITYPET << " IUNIT " << c.IUNIT << " IPGT " << c.IPGT
                                    << " RKT " << c.RKT);
    grid(1, 1, 1);
    auto& B = BLOCKSTATE;
    auto& T = TRACERS;
    B.IPHASE(1, 3) = 1;
    B.SAT(1, 1) = 0.5, B.SAT(1, 2) = 0.3, B.SAT(1, 3) = 0.2;
    B.DENMAS(1, 3) = 8.0, B.DENM(1, 2) = 0.4, B.DENM(1, 3) = 0.05;
    B.PRES(1) = 2000.0;
    B.VT(1) = 10.0;
    T.ITYPET(1) = c.ITYPET, T.IUNIT(1) = c.IUNIT, T.IPGT(1) = c.IPGT, T.RKT(1) = c.RKT, T.BI(1) = 0.1;
    T.TRTOT(1, 1) = 3.0;
    tracer_phase_concentrations(RUNCONTROL.DT);
    const int a = c.ITYPET == 3 ? 3 : 1;
    const double Ca = T.TRCONC2(1, a, 1), Co = T.TRCONC2(1, 2, 1);
    const double amount = 10.0 * (B.SAT(1, a) * B.DENMAS(1, a) * Ca + 0.3 * 50.0 * Co);
    EXPECT_NEAR(amount, 3.0, 1e-12);
    EXPECT_EQ(T.TRCONC2(1, a == 1 ? 3 : 1, 1), 0.0);
    if (c.ITYPET == 2 && c.RKT == 0.0) {
      EXPECT_EQ(Ca, 0.0);
    } else if (c.IPGT == 1) {
      const double Kv = 500.0 / 2000.0 + 0.1;
      EXPECT_NEAR((Ca * 8.0 / 0.05) / (Co * 50.0 / 0.4), Kv, 1e-12);
    } else if (c.IUNIT == 1) {
      EXPECT_NEAR(Co, c.RKT * Ca, 1e-15);
    } else {
      EXPECT_NEAR(Co * 50.0, c.RKT * Ca * B.DENMAS(1, a), 1e-12);  // amount per unit volume
    }
  }
}

// One-phase blocks, a block without the tracer's phases, the polymer tracer's reduced pore volume,
// and the capacitance exchange: with FFL = FFH = 1 nothing is stagnant and only the exchange amount
// RMTCT DT rho C of the previous concentrations is taken off, never below 0.
TEST_F(TracerStep, PartitioningSpecialBlocksPolymerAndCapacitance) {
  grid(3, 1, 1);
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  T.NCTR = 3;
  for (int t = 1; t <= 3; ++t) T.ITYPET(t) = 1, T.IUNIT(t) = 1, T.RKT(t) = 1.0;
  B.IPHASE(2, 2) = 0;                   // water only
  B.IPHASE(3, 1) = B.IPHASE(3, 2) = 0;  // neither
  for (int t = 1; t <= 3; ++t)
    for (int n = 1; n <= 3; ++n) T.TRTOT(n, t) = 2.0;
  POLYMER.IFPLYT = 1, POLYMER.NPOLYT = 2, POLYMER.EPRPLY = 0.8;
  // Tracer 3: capacitance, all flowing, exchange 0.1/day over 0.5 day from a water concentration.
  T.ICAPFL(3) = 1;
  T.FFL(1) = T.FFH(1) = T.FFL(2) = T.FFH(2) = 1.0;
  T.RMTCT(1, 3) = 0.1;
  RUNCONTROL.DT = 0.5;
  for (int n = 1; n <= 3; ++n) B.NPHBLK(n) = 2, T.TRCONC2(n, 1, 3) = 0.01;
  T.TRTOT(2, 3) = 0.1;  // the exchange 0.1 0.5 62.4 0.01 = 0.0312 per ft3 is below this only here
  T.TRTOT(1, 3) = 0.02;
  tracer_phase_concentrations(RUNCONTROL.DT);

  const double both = 2.0 / (62.4 * 0.6 + 50.0 * 0.4);
  EXPECT_NEAR(T.TRCONC2(1, 1, 1), both, 1e-15);
  EXPECT_NEAR(T.TRCONC2(2, 1, 1), 2.0 / (62.4 * 0.6), 1e-15);
  EXPECT_EQ(T.TRCONC2(2, 2, 1), 0.0);
  EXPECT_EQ(T.TRCONC2(3, 1, 1), 0.0);
  EXPECT_EQ(T.TRCONC2(3, 2, 1), 0.0);
  EXPECT_EQ(T.TRTOT(3, 1), 2.0);
  EXPECT_NEAR(T.TRCONC2(1, 1, 2), both / 0.8, 1e-15);
  EXPECT_NEAR(T.TRCONC2(2, 1, 3), (0.1 - 0.0312) / (62.4 * 0.6), 1e-15);
  EXPECT_EQ(T.TRCONC2(1, 1, 3), 0.0);
  EXPECT_EQ(T.TRTOT(1, 3), 0.02);  // the exchange is not stored
}

// Langmuir adsorption from the tracer's own phase with the coefficient A1 + A2 Cse, the effective
// salinity from the cation tracers, and the three reversibility rules. The block's whole amount
// divides between fluid and rock so that the adsorbed part is the isotherm's value at the fluid part's
// own concentration, ads = a m / (1 + BADT C), m the amount in the water and C its concentration in
// ppm; a rule that keeps adsorbed tracer keeps it whatever that equilibrium.
TEST_F(TracerStep, AdsorptionEquilibriumAndReversibility) {
  grid(2, 1, 1);
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  T.NCTR = 3;
  const int AD = 1, CAT1 = 2, CAT2 = 3;
  T.NTRCAT1 = CAT1, T.NTRCAT2 = CAT2, T.BETASE = 2.0, T.CSE1 = 0.0;
  T.IUNIT(AD) = 1, T.IUNIT(CAT1) = T.IUNIT(CAT2) = 1;
  T.ITYPET(AD) = 1;
  T.A1ADT(AD) = 0.2, T.A2ADT(AD) = 1e-3, T.BADT(AD) = 0.01;
  for (int n = 1; n <= 2; ++n) {
    B.VT(n) = 10.0;
    T.TRCONC2(n, 1, CAT1) = 100e-6;  // 100 ppm
    T.TRCONC2(n, 1, CAT2) = 20e-6;   // 20 ppm
  }
  const double water = 10.0 * 0.6 * 62.4;  // lbm of water in a block (RKT 0: the tracer's all there)
  const double a = 0.2 + 1e-3 * (100.0 + 2.0 * 20.0);  // Cse = 100 + 2 x 20 ppm
  const auto isotherm = [&](double m) { return a * m / (1.0 + 0.01 * 1e6 * m / water); };
  struct Case {
    const char* name;
    int IADIRV;
    double fluid, ads, coef;  ///< before the stage
    double kept;              ///< adsorbed after it where a rule keeps it, else < 0 (the equilibrium)
  };
  const Case cases[] = {
      {"reversible, releasing", 0, 0.01872, 0.02, a, -1.0},
      {"reversible, from clean rock", 0, 0.01872, 0.0, 0.0, -1.0},
      {"irreversible keeps what is above the equilibrium", 1, 0.01872, 0.02, a, 0.02},
      {"irreversible takes up to the equilibrium", 1, 0.01872, 1e-4, a, -1.0},
      {"salinity-reversible, coefficient unchanged", 2, 0.01872, 0.02, a, 0.02},
      {"salinity-reversible, coefficient halved", 2, 0.01872, 0.02, 2.0 * a, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T.IADIRV(AD) = c.IADIRV;
    T.TRTOT(1, AD) = c.fluid, T.TRADS(1, AD) = c.ads, T.TRADSAL(1, AD) = c.coef;
    tracer_adsorption();
    const double total = c.fluid + c.ads, m = T.TRTOT(1, AD), ads = T.TRADS(1, AD);
    EXPECT_NEAR(m + ads, total, 1e-16);
    EXPECT_NEAR(T.TRADSAL(1, AD), a, 1e-15);
    if (c.kept >= 0.0) {
      EXPECT_NEAR(ads, c.kept, 1e-16);
      EXPECT_LT(isotherm(m), ads);  // the rule, not the equilibrium, holds it
    } else {
      EXPECT_NEAR(ads, isotherm(m), 1e-15);
      EXPECT_GT(ads, 0.0);
    }
  }
  // The cation tracers themselves do not adsorb.
  EXPECT_EQ(T.TRADS(1, CAT1), 0.0);
}

// Well terms: an injector's rate shared by WI times mobility (halves for equal completions, by WI
// when no completion has mobility), a producer of either control taking each phase's withdrawal (the
// phase mass its rates took) at that phase's concentration, none from a phase it does not withdraw,
// and a shut well.
TEST_F(TracerStep, WellTermsAndBalances) {
  grid(4, 1, 1);
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  auto& W = WELLS;
  RUNCONTROL.DT = 2.0;
  W.NW = 2;
  for (int n = 1; n <= 4; ++n) {
    B.RELPRM(n, 1) = 0.3, B.RELPRM(n, 2) = 0.2;
    B.VISCPH(n, 1) = 0.5, B.VISCPH(n, 2) = 2.0;
    T.TRCONC2(n, 1, 1) = 1e-4, T.TRCONC2(n, 2, 1) = 4e-4;
  }
  // Well 1: injector along x through blocks 1 and 2, equal WI.
  W.IWTYPE(1) = 1, W.IDIR(1) = 1, W.LX(1) = 1, W.LY(1) = 1, W.LZFIRST(1) = 1, W.LZLAST(1) = 2;
  W.WI(1, 1) = W.WI(1, 2) = 5.0;
  W.IWCBLK(1, 1) = 1, W.IWCBLK(2, 1) = 2;
  T.TRWELL(1, 1) = 3.0;
  // Well 2: producer, completion list with block 4 only (LZFIRST, LZLAST are not used), withdrawing 36
  // lbm/day of water and 50 of oil.
  W.IWTYPE(2) = -1, W.IDIR(2) = 4, W.NWCOMPL(2) = 1, W.LX(2) = 4, W.LY(2) = 1, W.LZFIRST(2) = 0,
  W.LZLAST(2) = 0;
  W.IWCBLK(1, 2) = 4;
  W.phase_withdrawal(2, 1, 1) = -36.0, W.phase_withdrawal(2, 1, 2) = -50.0;
  tracer_clear_workspace();
  tracer_well_terms();
  EXPECT_DOUBLE_EQ(T.TRCPL(1, 1, 1), 1.5);
  EXPECT_DOUBLE_EQ(T.DTRTOT(2, 1), 1.5);
  const double rw = -36.0 * 1e-4, ro = -50.0 * 4e-4;
  EXPECT_NEAR(T.TRCPL1(2, 1, 1), rw, 1e-15);
  EXPECT_NEAR(T.TRCPL2(2, 1, 1), ro, 1e-15);
  EXPECT_NEAR(T.TRWELL(2, 1), rw + ro, 1e-15);
  EXPECT_NEAR(T.DTRTOT(4, 1), rw + ro, 1e-15);
  tracer_well_balances(RUNCONTROL.DT);
  EXPECT_DOUBLE_EQ(T.TRCUMI(1), 6.0);
  EXPECT_NEAR(T.TRCUMP(1), -2.0 * (rw + ro), 1e-14);
  EXPECT_NEAR(T.TRNETP(1), -6.0 - 2.0 * (rw + ro), 1e-14);

  // No mobility in the injector's blocks: shared by WI. The producer on its bottom-hole pressure,
  // its rates taking no oil: water alone, whatever the oil holds.
  B.IPHASE(1, 1) = B.IPHASE(1, 2) = B.IPHASE(2, 1) = B.IPHASE(2, 2) = 0;
  W.WI(1, 2) = 15.0;
  W.IWTYPE(2) = -2, W.phase_withdrawal(2, 1, 2) = 0.0;
  tracer_clear_workspace();
  tracer_well_terms();
  EXPECT_DOUBLE_EQ(T.TRCPL(1, 1, 1), 0.75);
  EXPECT_DOUBLE_EQ(T.TRCPL(1, 2, 1), 2.25);
  EXPECT_NEAR(T.TRWELL(2, 1), rw, 1e-15);
  EXPECT_EQ(T.TRCPL2(2, 1, 1), 0.0);

  // Shut: no tracer to or from the blocks, nothing counted.
  W.IWTYPE(1) = 0, W.IWTYPE(2) = 0;
  const double cumi = T.TRCUMI(1), cump = T.TRCUMP(1);
  tracer_clear_workspace();
  tracer_well_terms();
  tracer_well_balances(RUNCONTROL.DT);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(T.DTRTOT(n, 1), 0.0);
  EXPECT_EQ(T.TRCUMI(1), cumi);
  EXPECT_EQ(T.TRCUMP(1), cump);
}

// Dispersion: between two blocks along x, molecular diffusion D phi S rho plus the normal tensor
// entry times the concentration difference over the centre distance; a uniform field gives nothing;
// a phase absent in one block carries nothing through the face; the polymer tracer diffuses through
// the porosity reduced by EPRPLY.
TEST_F(TracerStep, DispersionAcrossAFace) {
  grid(2, 1, 1);
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  auto& D = DISPERSION;
  AQUEOUS.IFOSW = 1;  // the tensor data below stand
  T.NCTR = 3;
  GRID.DXB(1) = 1.0, GRID.DXB(2) = 3.0;
  GRID.DYB(1) = GRID.DYB(2) = 2.0, GRID.DZB(1) = GRID.DZB(2) = 5.0;
  POLYMER.IFPLYT = 1, POLYMER.NPOLYT = 2, POLYMER.EPRPLY = 0.5;
  for (int n = 1; n <= 2; ++n) {
    B.PORP(n) = 0.25;
    B.PVEL3(n, 1) = 1.0;
    T.TRCONC2(n, 1, 1) = T.TRCONC2(n, 1, 2) = n == 1 ? 1e-3 : 3e-3;
    T.TRCONC2(n, 1, 3) = 2e-3;
    T.TRCONC2(n, 2, 1) = n == 1 ? 1e-3 : 2e-3;
  }
  B.IPHASE(2, 2) = 0;  // no oil in block 2: no oil flux
  T.DIFFT(1, 1) = T.DIFFT(1, 2) = T.DIFFT(1, 3) = 0.4;
  T.DIFFT(2, 1) = 0.7;
  D.DSP11(1, 1) = 0.05;
  upstream_from_fluxes();
  tracer_clear_workspace();
  tracer_dispersion();
  const double flux1 = (0.4 * 0.25 * 0.6 + 0.05) * 62.4 * 2.0 * 2e-3 / 4.0;
  const double flux2 = (0.4 * 0.125 * 0.6 + 0.05) * 62.4 * 2.0 * 2e-3 / 4.0;
  const double area = 2.0 * 5.0;
  EXPECT_NEAR(T.DTRTOT(1, 1), area * flux1, 1e-15);
  EXPECT_NEAR(T.DTRTOT(2, 1), -area * flux1, 1e-15);
  EXPECT_NEAR(T.DTRTOT(1, 2), area * flux2, 1e-15);
  EXPECT_EQ(T.DTRTOT(1, 3), 0.0);
  EXPECT_EQ(T.DTRTOT(2, 3), 0.0);
}

/// A pressure producer in block 2 whose rates withdraw 0.6 ft3 of water a day (100 psi of drawdown,
/// WI 0.01, krw 0.3, 0.5 cp) at 62.4 lbm/ft3.
void pressure_producer_in_block_2() {
  auto& W = WELLS;
  W.NW = 1, W.IWTYPE(1) = -2, W.IDIR(1) = 3, W.LX(1) = 2, W.LY(1) = 1, W.LZFIRST(1) = W.LZLAST(1) = 1;
  W.IWCBLK(1, 1) = 2;
  W.phase_withdrawal(1, 1, 1) = -0.01 * 100.0 * 0.3 / 0.5 * 62.4;
}

// The throughput, the rate at which a block passes on its own tracer, on two blocks along x: water
// flows from block 1 into block 2 at q = 0.3 ft3/day past immobile oil (Sw 0.6, So 0.4, rho_w 62.4,
// rho_o 50, 1 ft3 blocks). Block 1 passes the share q rho_w C_w of its amount VT (rho_w Sw C_w + rho_o
// So C_o) per day, the split setting C_o / C_w; oil flowing out, flow towards -x, dispersion (on both
// blocks of the face) and a producer draw on it too; a producer takes what its rates withdraw, and
// nothing from a phase they let into the block. A block whose phases holding the tracer are of
// negligible holdup, or whose
// flows pass its amount on beyond the bounded substeps, carries the tracer through and is not counted.
// The step goes in the fewest equal substeps that keep each counted block within one pass.
TEST_F(TracerStep, ThroughputOfEachKindOfTracerAndTheSubsteps) {
  const double q = 0.3, Sw = 0.6, So = 0.4, rw = 62.4, ro = 50.0;
  struct Case {
    const char* name;
    void (*set)();
    double expect;  // [1/day]
  };
  const Case cases[] = {
      {"passive", [] {}, q / Sw},
      {"partitioning by mass", [] { TRACERS.RKT(1) = 2.0; }, q * rw / (rw * Sw + 2.0 * ro * So)},
      {"partitioning by volume", [] { TRACERS.RKT(1) = 2.0, TRACERS.IUNIT(1) = 2; }, q / (Sw + 2.0 * So)},
      // the oil flowing at q/2 carries K = 2 times the water's concentration by mass
      {"partitioning, the oil flowing too", [] { TRACERS.RKT(1) = 2.0, BLOCKSTATE.PVEL3(1, 2) = 0.15; },
       (q * rw + 2.0 * 0.15 * ro) / (rw * Sw + 2.0 * ro * So)},
      {"flow towards -x: block 2 passes on", [] { BLOCKSTATE.PVEL3(1, 1) = -0.3; }, q / Sw},
      {"capacitance, half the water flowing",
       [] { TRACERS.ICAPFL(1) = 1, TRACERS.FFL(1) = TRACERS.FFH(1) = 0.5; }, q / (0.5 * Sw)},
      {"polymer in a quarter of the pore space",
       [] { POLYMER.IFPLYT = 1, POLYMER.NPOLYT = 1, POLYMER.EPRPLY = 0.25; }, q / (0.25 * Sw)},
      {"oil tracer in the immobile oil", [] { TRACERS.ITYPET(1) = 2; }, 0.0},
      // diffusion D phi Sw rho_w 2 / (dx1 + dx2) times the face area, on both blocks
      {"diffusion",
       [] {
         DISPERSION.MDISP = 1, AQUEOUS.IFOSW = 1, TRACERS.DIFFT(1, 1) = 0.5;
         BLOCKSTATE.PORP(1) = BLOCKSTATE.PORP(2) = 0.2;
       },
       (q * rw + 0.5 * 0.2 * Sw * rw) / (rw * Sw)},
      // at rest the face's conductance D phi Sw1 rho_w (the upstream block's saturation) over block 2's
      // holdup rho_w Sw2, Sw2 = Sw / 2, is twice block 1's
      {"diffusion into the plus-side block",
       [] {
         DISPERSION.MDISP = 1, AQUEOUS.IFOSW = 1, TRACERS.DIFFT(1, 1) = 0.5;
         BLOCKSTATE.PORP(1) = BLOCKSTATE.PORP(2) = 0.2;
         BLOCKSTATE.PVEL3(1, 1) = 0.0, BLOCKSTATE.SAT(2, 1) = 0.3, BLOCKSTATE.SAT(2, 2) = 0.7;
       },
       0.5 * 0.2 * Sw / 0.3},
      {"producer", [] { pressure_producer_in_block_2(); }, 0.01 * 100.0 * 0.3 / 0.5 / Sw},
      {"producer whose rates let its water in",
       [] { pressure_producer_in_block_2(), WELLS.phase_withdrawal(1, 1, 1) *= -1.0; }, q / Sw},
      // the oil tracer sits in block 1's oil of 1e-10 (its holdup negligible), which flows out
      {"oil tracer in a block of negligible oil",
       [] {
         TRACERS.ITYPET(1) = 2, BLOCKSTATE.SAT(1, 2) = 1e-10, BLOCKSTATE.SAT(1, 1) = 1.0 - 1e-10;
         BLOCKSTATE.PVEL3(1, 2) = 1e-8;
       },
       0.0},
      {"polymer in 1e-12 of the pore space",
       [] { POLYMER.IFPLYT = 1, POLYMER.NPOLYT = 1, POLYMER.EPRPLY = 1e-12; }, 0.0},
  };
  const auto passive = [q] {
    grid(2, 1, 1);
    auto& T = TRACERS;
    T.ITYPET(1) = 1, T.IUNIT(1) = 1, T.RKT(1) = 0.0, T.ICAPFL(1) = 0, T.DIFFT(1, 1) = 0.0;
    for (int p = 1; p <= 3; ++p) T.FFL(p) = T.FFH(p) = 1.0, T.FFDIF(p) = 0.0;
    POLYMER.IFPLYT = 0, DISPERSION.MDISP = 0, WELLS.NW = 0;
    BLOCKSTATE.PVEL3(1, 1) = q, BLOCKSTATE.PVEL3(1, 2) = 0.0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    passive();
    c.set();
    upstream_from_fluxes();
    EXPECT_NEAR(tracer_throughput(1.0).rate, c.expect, 1e-14);
  }
  // Steps of 0.5, 0.99, 3.6 and 999.6 passes of the passive tracer's block 1: the first two in one
  // piece, the next in 4 and 1000 substeps; at 1000.5 passes the block carries the tracer through.
  passive();
  upstream_from_fluxes();
  RUNCONTROL.stable_bound = 1.0;
  const double passes[5] = {0.5, 0.99, 3.6, 999.6, 1000.5};
  const int substeps[5] = {1, 1, 4, 1000, 1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(tracer_substeps(passes[k] * Sw / q), substeps[k]) << passes[k];
  EXPECT_EQ(TRACERS.through(1, 1), 1);
  EXPECT_NEAR(TRACERS.through_rate(1, 1), q / Sw, 1e-14);
}

// Three blocks along x that carry a tracer through: water at q = 0.3 ft3/day (Sw 0.6, rho_w 62.4, 1
// ft3 blocks) from an injector of Qt = 0.5 amount/day in the first block along the flow to a rate
// producer taking the water's q rho_w lbm/day from the last, the flow towards +x or -x. The polymer
// tracer in 1e-12 of the pore space (holdup negligible), or a passive one over a step in which the
// water flushes each block 1e4 times (beyond the bounded substeps), is carried by each block's
// implicit update in flow order: with x = q DT / (e Sw) the passes of a step (e the share of the pore
// space the tracer sees), the k-th block along the flow keeps the concentration C_k = C_inj
// (x / (1 + x))^k, C_inj = Qt / (q rho_w), the producer takes Qt (x / (1 + x))^3, in one substep, and
// the balance closes. Taken in block order against the flow, a block would read its upstream
// neighbour before that neighbour's update of the step.
TEST_F(TracerStep, BlocksCarryingTheTracerThroughGoInFlowOrder) {
  const double q = 0.3, Sw = 0.6, rw = 62.4, Qt = 0.5;
  struct Case {
    const char* name;
    double sign, EPRPLY, passes;  ///< the flow's direction along x, the pore share, x
  };
  const Case cases[] = {{"polymer in 1e-12 of the pore space, +x", 1.0, 1e-12, 0.0},
                        {"polymer in 1e-12 of the pore space, -x", -1.0, 1e-12, 0.0},
                        {"water flushing each block 1e4 times a step, +x", 1.0, 1.0, 1e4},
                        {"water flushing each block 1e4 times a step, -x", -1.0, 1.0, 1e4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid(3, 1, 1);
    auto& B = BLOCKSTATE;
    auto& T = TRACERS;
    auto& W = WELLS;
    auto& RC = RUNCONTROL;
    T.ITYPET(1) = 1, T.IUNIT(1) = 1;
    for (int p = 1; p <= 3; ++p) T.FFL(p) = T.FFH(p) = 1.0;
    POLYMER.IFPLYT = c.EPRPLY < 1.0 ? 1 : 0, POLYMER.NPOLYT = 1, POLYMER.EPRPLY = c.EPRPLY;
    RC.stable_bound = 1.0, RC.tracer_substepped_steps = 0;
    RC.DT = c.passes > 0.0 ? c.passes * Sw / q : 1.0;
    const double x = q * RC.DT / (c.EPRPLY * Sw);
    for (int n = 1; n <= 3; ++n) {
      B.PVEL3(n, 1) = n < 3 ? c.sign * q : 0.0;
      B.RELPRM(n, 1) = 0.3, B.VISCPH(n, 1) = 0.5, B.RELPRM(n, 2) = 0.0, B.VISCPH(n, 2) = 2.0;
    }
    upstream_from_fluxes();
    const int first = c.sign > 0.0 ? 1 : 3, last = 4 - first;
    W.NW = 2;
    W.IWTYPE(1) = 1, W.IDIR(1) = 3, W.LX(1) = first, W.LY(1) = 1, W.LZFIRST(1) = W.LZLAST(1) = 1;
    W.IWCBLK(1, 1) = first, W.WI(1, 1) = 1.0, T.TRWELL(1, 1) = Qt;
    W.IWTYPE(2) = -1, W.IDIR(2) = 3, W.LX(2) = last, W.LY(2) = 1, W.LZFIRST(2) = W.LZLAST(2) = 1;
    W.IWCBLK(1, 2) = last, W.phase_withdrawal(2, 1, 1) = -q * rw;
    TRACER_STEP();
    EXPECT_EQ(RC.tracer_substepped_steps, 0);
    const double kept = x / (1.0 + x);
    double C = Qt / (q * rw);
    for (int k = 1; k <= 3; ++k) {
      C *= kept;
      const int n = c.sign > 0.0 ? k : 4 - k;
      EXPECT_NEAR(T.TRCONC2(n, 1, 1), C, 1e-12 * C) << "block " << n;
    }
    EXPECT_NEAR(T.TRWELL(2, 1), -Qt * kept * kept * kept, 1e-12 * Qt);
    EXPECT_NEAR(T.TRNETP(1) + T.TRINPL(1), 0.0, 1e-13 * Qt * RC.DT);
    for (int n = 1; n <= 3; ++n) T.TRTOT(n, 1) = 0.0, T.TRCONC2(n, 1, 1) = 0.0;
    T.TRNETP(1) = T.TRCUMI(1) = T.TRCUMP(1) = 0.0;
  }
}

// A producer drawing on a block whose polymer holdup is negligible takes what the block holds, never
// more: with r the rate at which its withdrawal passes the block's amount A0 on, the block keeps A0 /
// (1 + r DT) after a step of DT and the producer takes the rest.
TEST_F(TracerStep, AProducerTakesNoMoreThanANegligibleBlockHolds) {
  grid(2, 1, 1);
  auto& T = TRACERS;
  T.ITYPET(1) = 1, T.IUNIT(1) = 1;
  for (int p = 1; p <= 3; ++p) T.FFL(p) = T.FFH(p) = 1.0;
  POLYMER.IFPLYT = 1, POLYMER.NPOLYT = 1, POLYMER.EPRPLY = 1e-12;
  pressure_producer_in_block_2();
  RUNCONTROL.DT = 0.25, RUNCONTROL.stable_bound = 1.0;
  upstream_from_fluxes();
  const double A0 = 2.0;
  T.TRTOT(2, 1) = A0;
  tracer_phase_concentrations(RUNCONTROL.DT);
  TRACER_STEP();
  // 0.6 ft3 of water a day over the water the polymer sees, 1e-12 x 0.6 ft3
  const double r = 0.6 / (1e-12 * 0.6), held = A0 / (1.0 + r * 0.25);
  EXPECT_NEAR(T.TRTOT(2, 1), held, 1e-9 * held);
  EXPECT_NEAR(T.TRCUMP(1), A0 - held, 1e-15 * A0);
  EXPECT_EQ(T.TRTOT(1, 1), 0.0);
}

// The stop beyond the bound: a step whose explicitly updated blocks need more substeps than the bound
// names the block, the tracer, the step, the time, the throughput and the step that fits, and what in
// the deck to change: diffusion of D = 4321 ft2/day at porosity 0.2 between two blocks at rest passes
// each block's amount on D phi = 864.2 times a day, 1728.4 times in a step of 2 days; four blocks whose
// polymer holdup is negligible, their water circling 1 -> 2 -> 4 -> 3 -> 1 on a 2 x 2 grid, cannot be
// put in flow order and go back to the explicit update, at q / (EPRPLY Sw) = 5e11 a day.
TEST_F(TracerStep, AStepBeyondTheBoundStopsNamingWhatToChange) {
  struct Case {
    const char* name;
    void (*set)();
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"diffusion",
       [] {
         grid(2, 1, 1);
         DISPERSION.MDISP = 1, AQUEOUS.IFOSW = 1, TRACERS.DIFFT(1, 1) = 4321.0;
         BLOCKSTATE.PORP(1) = BLOCKSTATE.PORP(2) = 0.2;
       },
       {" PROGRAM STOPPED AT TIME STEP 5, TIME 10: THE TRACER TRANSPORT OF THE STEP NEEDS 1729 SUBSTEPS, "
        "MORE "
        "THAN 1000",
        " BLOCK 1 (I,J,K) = (1,1,1), TRACER 1 (SALT): ITS FLOWS PASS ITS AMOUNT ON 864.200 TIMES A DAY IN A "
        "STEP "
        "OF 2 DAYS",
        " A STEP OF AT MOST 1.15714 DAYS CARRIES IT: LOWER DTMAX OF THE SEGMENT, OR DIFFT AND THE "
        "DISPERSIVITIES"}},
      {"a loop of negligible holdup",
       [] {
         grid(2, 2, 1);
         auto& B = BLOCKSTATE;
         B.PVEL2(1, 1) = 0.3, B.PVEL3(2, 1) = 0.3, B.PVEL2(3, 1) = -0.3, B.PVEL3(1, 1) = -0.3;
         POLYMER.IFPLYT = 1, POLYMER.NPOLYT = 1, POLYMER.EPRPLY = 1e-12;
       },
       {" PROGRAM STOPPED AT TIME STEP 5, TIME 10: THE TRACER TRANSPORT OF THE STEP NEEDS 1000000000000 "
        "SUBSTEPS, MORE THAN 1000",
        " BLOCK 1 (I,J,K) = (1,1,1), TRACER 1 (SALT): ITS FLOWS PASS ITS AMOUNT ON 500000000000 TIMES A DAY "
        "IN "
        "A STEP OF 2 DAYS",
        " A STEP OF AT MOST 0.200000E-08 DAYS CARRIES IT: LOWER DTMAX OF THE SEGMENT, OR RAISE EPRPLY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    auto& T = TRACERS;
    T.NAMET(1) = "SALT    ";
    T.ITYPET(1) = 1, T.IUNIT(1) = 1;
    for (int p = 1; p <= 3; ++p) T.FFL(p) = T.FFH(p) = 1.0;
    upstream_from_fluxes();
    auto& RC = RUNCONTROL;
    RC.NSTEP = 4, RC.TIME = 10.0, RC.DT = 2.0, RC.MDT = 1, RC.stable_bound = 1.0;
    open_unit(ECHO_UNIT, "TEST.ECH");
    std::vector<std::string> echo;
    try {
      TRACER_STEP();
      ADD_FAILURE() << "no stop";
    } catch (const RunStopped& s) {
      EXPECT_NE(s.exit_code, 0);
      flush_all_units();
      echo = test::read_lines(dir.path / "TEST.ECH");
    }
    ASSERT_GE(echo.size(), 3u);
    const std::vector<std::string> tail(echo.end() - 3, echo.end());
    EXPECT_EQ(tail, c.lines);
    DISPERSION.MDISP = 0, POLYMER.IFPLYT = 0;
  }
}

// A whole step, repeated, on a 3 x 2 x 2 grid of unequal block sizes with injection, production,
// decay, adsorption, capacitance and dispersion with cross terms: the tracer is neither made nor lost,
// so net production + in place + decayed - initial stays 0 to round-off of the injected amount.
TEST_F(TracerStep, WholeStepBalance) {
  grid(3, 2, 2, 3);
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  auto& W = WELLS;
  auto& D = DISPERSION;
  T.NCTR = 2;
  const double dy[2] = {1.0, 2.5}, dz[2] = {0.5, 1.5};
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 2; ++k)
      for (int j = 1; j <= 2; ++j) {
        const int n = G.IBLK(i, j, k);
        G.DXB(n) = 1.0 + 0.5 * i, G.DYB(n) = dy[j - 1], G.DZB(n) = dz[k - 1];
        B.VT(n) = 0.2 * G.DXB(n) * G.DYB(n) * G.DZB(n);
      }
  D.MDISP = 1;
  AQUEOUS.IFOSW = 1;
  RUNCONTROL.DT = 0.25;
  for (int n = 1; n <= G.NB; ++n) {
    B.PORP(n) = 0.2;
    B.NPHBLK(n) = 2;
    B.PVEL3(n, 1) = 0.2 + 0.01 * n, B.PVEL2(n, 1) = 0.05 * ((n % 3) - 1), B.PVEL1(n, 1) = -0.03;
    B.PVEL3(n, 2) = 0.1, B.PVEL2(n, 2) = -0.02, B.PVEL1(n, 2) = 0.01 * (n % 2);
    B.RELPRM(n, 1) = 0.3, B.RELPRM(n, 2) = 0.2, B.VISCPH(n, 1) = 0.5, B.VISCPH(n, 2) = 2.0;
    for (int p = 1; p <= 2; ++p) {
      D.DSP11(n, p) = 0.02, D.DSP22(n, p) = 0.01, D.DSP33(n, p) = 0.015;
      D.DSP12(n, p) = D.DSP13(n, p) = D.DSP21(n, p) = 0.003;
      D.DSP23(n, p) = D.DSP31(n, p) = D.DSP32(n, p) = -0.002;
    }
    T.TRTOT(n, 1) = 0.01 * n, T.TRTOT(n, 2) = 0.02;
  }
  upstream_from_fluxes();
  for (int t = 1; t <= 2; ++t) {
    T.ITYPET(t) = 1, T.IUNIT(t) = t, T.RKT(t) = 0.4, T.DIFFT(1, t) = 0.3, T.DIFFT(2, t) = 0.1;
  }
  T.RLAMDA(1) = 0.05;
  T.A1ADT(2) = 0.3, T.IADIRV(2) = 0;
  T.ICAPFL(1) = 1, T.FFL(1) = 0.6, T.FFH(1) = 0.9, T.FFDIF(1) = 0.3, T.FFL(2) = T.FFH(2) = 1.0;
  T.RMTCT(1, 1) = 0.01;
  W.NW = 2;
  W.IWTYPE(1) = 2, W.IDIR(1) = 4, W.NWCOMPL(1) = 2, W.LX(1) = W.LY(1) = 1;
  W.IWCBLK(1, 1) = 1, W.IWCBLK(2, 1) = 3, W.WI(1, 1) = 1.0, W.WI(1, 2) = 2.0;
  T.TRWELL(1, 1) = 0.02, T.TRWELL(1, 2) = 0.05;
  W.IWTYPE(2) = -1, W.IDIR(2) = 3, W.LX(2) = 3, W.LY(2) = 2, W.LZFIRST(2) = 1, W.LZLAST(2) = 2;
  W.IWCBLK(1, 2) = G.IBLK(3, 2, 1), W.IWCBLK(2, 2) = G.IBLK(3, 2, 2);
  for (int l = 1; l <= 2; ++l)
    W.phase_withdrawal(2, l, 1) = -0.2 * 18.0, W.phase_withdrawal(2, l, 2) = -0.05 * 100.0;
  // Consistent starting concentrations and the initial amounts.
  tracer_phase_concentrations(RUNCONTROL.DT);
  for (int t = 1; t <= 2; ++t) {
    double s = 0.0;
    for (int n = 1; n <= G.NB; ++n) s += T.TRTOT(n, t);
    T.TRORIG(t) = s;
  }
  for (int step = 1; step <= 20; ++step) {
    TRACER_STEP();
    for (int n = 1; n <= G.NB; ++n)
      for (int t = 1; t <= 2; ++t) ASSERT_GT(T.TRTOT(n, t), 1e-8) << "the clamp must not act here";
  }
  for (int t = 1; t <= 2; ++t) {
    SCOPED_TRACE(t);
    EXPECT_GT(T.TRCUMI(t), 0.0);
    EXPECT_GT(T.TRCUMP(t), 0.0);
    const double error = T.TRNETP(t) + T.TRINPL(t) + T.TRDECAY(t) - T.TRORIG(t);
    EXPECT_LE(std::abs(error), 1e-12 * T.TRCUMI(t));
  }
  EXPECT_GT(T.TRDECAY(1), 0.0);
  double adsorbed = 0.0;
  for (int n = 1; n <= G.NB; ++n) adsorbed += T.TRADS(n, 2);
  EXPECT_GT(adsorbed, 0.0);
}

// A slug moving along 40 blocks in water past immobile residual oil, at a water Courant number of 1/2
// and of 3.6 a step: the first spatial moment of the first-order scheme moves exactly with the mobile
// fraction, so a partitioning tracer lags the conservative one by the retardation 1 + K So/Sw (K per
// unit volume, IUNIT 2) or 1 + K rho_o So/(rho_w Sw) (K by mass, IUNIT 1), and a linearly adsorbing
// tracer by 1 + A1ADT. A step of 3.6 goes in four substeps (one explicit update would pass each block
// 3.6 times over and swing below zero and above the slug); in both, no concentration leaves the range
// of the slug's and the amount is kept without the clamp.
TEST(TracerMoments, RetardationOfPartitioningAndAdsorbingTracers) {
  struct Case {
    const char* name;
    double courant;
    int steps, substepped;
  };
  const Case cases[] = {{"Courant number 1/2", 0.5, 30, 0}, {"Courant number 3.6", 3.6, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::ChangeDir cd{dir.path};
    test::allocate_run({.NXM = 40, .NYM = 1, .NZM = 1, .NCMT = 4});
    test::set_grid(1, 40, 1, 1);
    NEIGHBOURS_CART();
    COMPONENTS.NP = 3;
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    auto& T = TRACERS;
    T.NCTR = 4;
    const double Sw = 0.6, So = 0.4, rw = 62.4, ro = 50.0, q = 0.3;
    RUNCONTROL.DT = c.courant * Sw / q;  // in blocks of 1 ft3
    for (int n = 1; n <= 40; ++n) {
      G.TX(n) = 1.0, G.DXB(n) = G.DYB(n) = G.DZB(n) = 1.0;
      B.VT(n) = 1.0;
      B.IPHASE(n, 1) = B.IPHASE(n, 2) = 1;
      B.SAT(n, 1) = Sw, B.SAT(n, 2) = So, B.DENMAS(n, 1) = rw, B.DENMAS(n, 2) = ro;
      B.PVEL3(n, 1) = q;
      B.IUPW(n, 1, 3) = B.IUPW(n, 2, 3) = n < 40 ? n : 0;
    }
    for (int t = 1; t <= 4; ++t) {
      T.ITYPET(t) = 1, T.IUNIT(t) = t == 3 ? 1 : 2;
      for (int p = 1; p <= 3; ++p) T.FFL(p) = T.FFH(p) = 1.0;
      for (int n = 3; n <= 5; ++n) T.TRTOT(n, t) = 1.0;
    }
    T.RKT(2) = T.RKT(3) = 0.5;
    T.A1ADT(4) = 0.5;
    tracer_phase_concentrations(RUNCONTROL.DT);
    // The adsorbing tracer starts in equilibrium with the rock.
    tracer_adsorption();
    tracer_phase_concentrations(RUNCONTROL.DT);
    double slug[4];
    for (int t = 1; t <= 4; ++t) slug[t - 1] = T.TRCONC2(4, 1, t);
    auto mean = [&](int t) {
      double m0 = 0.0, m1 = 0.0;
      for (int n = 1; n <= 40; ++n) {
        const double a = T.TRTOT(n, t) + T.TRADS(n, t);
        m0 += a, m1 += n * a;
      }
      return m1 / m0;
    };
    for (int step = 1; step <= c.steps; ++step) {
      TRACER_STEP();
      for (int t = 1; t <= 4; ++t) {
        double held = 0.0;
        for (int n = 1; n <= 40; ++n) {
          ASSERT_GE(T.TRTOT(n, t), 0.0) << "tracer " << t << " block " << n;
          ASSERT_LE(T.TRCONC2(n, 1, t), slug[t - 1] * (1.0 + 1e-14)) << "tracer " << t << " block " << n;
          held += T.TRTOT(n, t) + T.TRADS(n, t);
        }
        ASSERT_NEAR(held, 3.0, 1e-13) << "tracer " << t;
      }
    }
    EXPECT_EQ(RUNCONTROL.tracer_substepped_steps, c.substepped);
    EXPECT_LT(T.TRTOT(40, 1), 1e-6);  // the slug has not reached the end
    const double moved = mean(1) - 4.0;
    EXPECT_NEAR(moved, c.courant * c.steps, 1e-6);  // a binomial tail of 1e-9 reaches the closed end
    EXPECT_NEAR(moved / (mean(2) - 4.0), 1.0 + 0.5 * So / Sw, 1e-9);
    EXPECT_NEAR(moved / (mean(3) - 4.0), 1.0 + 0.5 * ro * So / (rw * Sw), 1e-9);
    EXPECT_NEAR(moved / (mean(4) - 4.0), 1.5, 1e-9);
    test::fresh_process();
  }
}

}  // namespace
}  // namespace mrx
