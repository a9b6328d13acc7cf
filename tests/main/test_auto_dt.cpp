// The automatic step-size limits on a small grid and the TEST.DET line; porosity and pore volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/porvol.hpp"
#include "main/main.hpp"
#include "main/run_control.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

struct AutoDt : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    test::fresh_process();
    // Two blocks, three phases, two hydrocarbon components and water, one tracer slot.
    GRID.NB = 2;
    COMPONENTS.NP = 3;
    COMPONENTS.NC = 2;
    COMPONENTS.NC1 = 3;
    auto& B = BLOCKSTATE;
    B.DSAT.allocate(2, 3);
    B.SAT.allocate(2, 3);
    B.DPRES.allocate(2);
    B.PRES.allocate(2);
    B.VT.allocate(2);
    B.PV.allocate(2);
    B.TNK.allocate(2, 3);
    B.DTNK.allocate(2, 3);
    B.BWORK1.allocate(2);
    B.BWORK2.allocate(2);
    B.BWORK3.allocate(2);
    B.BWORK4.allocate(2);
    B.vol_out.allocate(2);
    TRACERS.TRTOT.allocate(2, 1);
    TRACERS.DTRTOT.allocate(2, 1);
    for (int i = 1; i <= 2; ++i) {
      B.PRES(i) = 1000.0;
      B.PV(i) = 100.0;
      B.VT(i) = 100.0;
    }
    auto& RC = RUNCONTROL;
    RC.DT = 2.0;
    RC.DTMAX = 50.0;
    RC.DTMIN = 0.01;
    RC.DSLIM = 0.1;
    RC.DPLIM = 0.05;
    RC.DVLIM = 0.02;
    RC.DMFACT = 0.25;
    open_unit(20, "TEST.DET");
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(AutoDt, QuietStepProposesDTMAX) {
  // Changes below every threshold: a saturation change under 1e-4 (single precision), a relative
  // pressure change under 1e-4, a volume error under 1e-10, amounts or rates at 1e-10 and below.
  auto& B = BLOCKSTATE;
  B.DSAT(1, 2) = 9.9e-5;
  B.DPRES(2) = 0.099;
  B.VT(1) = 100.0 + 5e-9;
  B.TNK(1, 1) = 1e-10;
  B.DTNK(1, 1) = -5.0;
  // An amount the floor holds at 1e-10, a little above it by the rounding of TNK + DT DTNK, with the
  // floor's rate (the whole amount of the last step): not moles of its own.
  B.TNK(2, 1) = 1.0000178e-10;
  B.DTNK(2, 1) = -10921.8;
  B.TNK(2, 2) = 10.0;
  B.DTNK(2, 2) = 1e-10;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 50.0);
}

TEST_F(AutoDt, EachCriterionLimitsTheStep) {
  struct Case {
    const char* name;
    void (*set)();
    double expect;
  };
  const Case cases[] = {
      // DT DSLIM / DSMAX = 2 x 0.1 / 0.05
      {"saturation", [] { BLOCKSTATE.DSAT(2, 3) = -0.05; }, 4.0},
      // the threshold is 1e-4 in single precision (9.9999997e-5): a change just under 1e-4 limits
      {"saturation just under 1e-4",
       [] { BLOCKSTATE.DSAT(1, 1) = 9.9999999e-5, RUNCONTROL.DSLIM = 9.9999999e-5; }, 2.0},
      // DT DPLIM / (DPRES / PRES) = 2 x 0.05 / 0.01
      {"pressure", [] { BLOCKSTATE.DPRES(1) = -10.0; }, 10.0},
      // DT DVLIM / |VT - PV| / PV = 2 x 0.02 / 0.01
      {"volume balance", [] { BLOCKSTATE.VT(2) = 99.0; }, 4.0},
      // DMFACT TNK / |DTNK| = 0.25 x 5 / 10, water column included
      {"component moles", [] { BLOCKSTATE.TNK(1, 3) = 5.0, BLOCKSTATE.DTNK(1, 3) = -10.0; }, 0.125},
      // never below DTMIN
      {"floor DTMIN", [] { BLOCKSTATE.TNK(1, 1) = 1e-3, BLOCKSTATE.DTNK(1, 1) = -100.0; }, 0.01},
      // DTMIN above DTMAX: the proposal keeps to DTMAX, the bound of every automatic step
      {"DTMIN above DTMAX", [] { RUNCONTROL.DTMIN = 60.0; }, 50.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.set();
    AUTO_DT();
    EXPECT_DOUBLE_EQ(RUNCONTROL.DTSUGG, c.expect);
  }
}

TEST_F(AutoDt, PhaseSplitThatFlipsDoesNotHoldTheSaturationLimit) {
  // Block 1's hydrocarbon, oil at 0.42, splits into oil at 0.28 and gas at 0.14 or joins again over a
  // step of 2 days. With nothing flowing, or less than the flow can bring (twice the volume the block
  // passed, 2 vol_out DT / PV of its 100 ft3), that is a jump of the split that no step removes: a flip,
  // left out of the saturation limit. A phase the flow brings or takes away (a gas front passing the
  // block), a phase that appears or vanishes by less than DSLIM (0.1), and the water of a block whose
  // split flipped count as any change: with nothing flowing the step is then DT DSLIM / DSMAX.
  struct Case {
    const char* name;
    double so, dso, sg, dsg, dsw, out;
    bool flip;
    double step;  // the step proposed when nothing flows (0: the block flows)
  };
  const Case cases[] = {
      {"gas appears by 0.14", 0.28, -0.14, 0.14, 0.14, 0.0, 0.0, true, 50.0},
      {"gas vanishes by 0.14", 0.42, 0.14, 0.0, -0.14, 0.0, 0.0, true, 50.0},
      {"gas appears by 0.05", 0.37, -0.05, 0.05, 0.05, 0.0, 0.0, false, 2.0 * 0.1 / 0.05},
      {"water of a flipped block", 0.28, -0.14, 0.14, 0.14, 0.05, 0.0, true, 2.0 * 0.1 / 0.05},
      // The block passes 10 ft3/day: 0.2 of its pore volume in the step, twice that 0.4.
      {"a gas front brings 0.14", 0.28, -0.14, 0.14, 0.14, 0.0, 10.0, false, 0.0},
      {"the flow takes the gas away", 0.42, 0.14, 0.0, -0.14, 0.0, 10.0, false, 0.0},
      // 5 ft3/day: 0.1 of its pore volume in the step, below the change of 0.14, twice that above.
      {"a gas front of more than the volume passed", 0.28, -0.14, 0.14, 0.14, 0.0, 5.0, false, 0.0},
      // 2.5 ft3/day: twice the volume passed, 0.1, is less than the change.
      {"gas appears by more than twice the volume passed", 0.28, -0.14, 0.14, 0.14, 0.0, 2.5, true, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& B = BLOCKSTATE;
    B.SAT(1, 1) = 0.58;
    B.SAT(1, 2) = c.so;
    B.DSAT(1, 2) = c.dso;
    B.SAT(1, 3) = c.sg;
    B.DSAT(1, 3) = c.dsg;
    B.DSAT(1, 1) = c.dsw;
    B.vol_out(1) = c.out;
    phase_split_flips(B.BWORK3, B.BWORK2);
    EXPECT_EQ(B.BWORK3(1), c.flip ? 1.0 : 0.0);
    EXPECT_EQ(B.BWORK2(1), std::max(std::fabs(c.dso), std::fabs(c.dsg)));
    EXPECT_EQ(B.BWORK3(2), 0.0);
    if (c.out > 0.0) continue;  // the stability limit of the flow joins the step
    AUTO_DT();
    EXPECT_DOUBLE_EQ(RUNCONTROL.DTSUGG, c.step);
  }
}

// The exhaustion limits take only amounts that are running out and that matter: for the component
// moles at least 1e-6 of the block's moles (water included), for a tracer at least 1e-6 of its largest
// amount in any block. Block 2 holds 100 lb-moles (90 of water); DTMAX 50, DMFACT 0.25.
TEST_F(AutoDt, ExhaustionCountsOnlyAmountsRunningOutThatMatter) {
  struct Case {
    const char* name;
    double amount, rate, expect;
  };
  const Case components[] = {
      // DMFACT x 5 / 10
      {"real amount running out", 5.0, -10.0, 0.125},
      {"the same amount growing", 5.0, 10.0, 50.0},
      // 0.25 x 1e-9 / 1e-7 would hold the step at DTMIN
      {"trace of 1e-9 lb-moles running out", 1e-9, -1e-7, 50.0},
      // the share of 1e-6 of the block's 100 lb-moles (water counted): twice it limits, half does not
      {"twice the share of the block", 2e-4, -1e-3, 0.05},
      {"half the share of the block", 5e-5, -1e-3, 50.0},
  };
  for (const auto& c : components) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& B = BLOCKSTATE;
    B.TNK(2, 2) = 10.0 - c.amount;
    B.TNK(2, 3) = 90.0;
    B.TNK(2, 1) = c.amount;
    B.DTNK(2, 1) = c.rate;
    AUTO_DT();
    EXPECT_DOUBLE_EQ(RUNCONTROL.DTSUGG, c.expect);
  }
  // A tracer of 1000 units in block 1: in block 2, an amount of 5e-4 running out does not matter, an
  // amount of 2e-3 does (0.25 x 2e-3 / 1e-3), and a growing one never limits.
  const Case tracers[] = {{"tracer trace running out", 5e-4, -1e-3, 50.0},
                          {"tracer amount running out", 2e-3, -1e-3, 0.5},
                          {"tracer amount growing", 2e-3, 1e-3, 50.0}};
  for (const auto& c : tracers) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& T = TRACERS;
    T.IFLAGT = 1;
    T.NCTR = 1;
    T.TRTOT(1, 1) = 1000.0;
    T.TRTOT(2, 1) = c.amount;
    T.DTRTOT(2, 1) = c.rate;
    AUTO_DT();
    EXPECT_DOUBLE_EQ(RUNCONTROL.DTSUGG, c.expect);
  }
}

// The step-size choice counts a step that the tracers' exhaustion limit set (TRACER-LIMITED STEPS):
// below the other limits, the growth to twice the last step (2 days here, so 4) and DTMAX (50).
TEST_F(AutoDt, StepsTheTracerExhaustionLimitHeldAreCounted) {
  struct Case {
    const char* name;
    double amount, rate, moles_rate;  ///< tracer amount and rate in block 2, block 1's rate of component 1
    double expect_dt;
    int counted;
  };
  const Case cases[] = {
      // 0.25 x 2e-3 / 1e-3
      {"tracer running out", 2e-3, -1e-3, 0.0, 0.5, 1},
      // 0.25 x 5 / 10 from the moles
      {"component moles below it", 2e-3, -1e-3, -10.0, 0.125, 0},
      {"tracer growing", 2e-3, 1e-3, 0.0, 4.0, 0},
      // 0.25 x 2e-2 / 1e-3 = 5 is above the growth to 4
      {"growth below it", 2e-2, -1e-3, 0.0, 4.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BALANCE.CUMINJ.allocate(3);
    OUTPUTCTL.NXTPR = OUTPUTCTL.NXTPF = OUTPUTCTL.NXTCT = 1;  // no print rows
    auto& RC = RUNCONTROL;
    RC.MDT = 1, RC.TIME = 0.0, RC.TM = 100.0;
    auto& T = TRACERS;
    T.IFLAGT = 1, T.NCTR = 1;
    T.TRTOT(1, 1) = 1000.0;
    T.TRTOT(2, 1) = c.amount, T.DTRTOT(2, 1) = c.rate;
    BLOCKSTATE.TNK(1, 1) = 5.0, BLOCKSTATE.DTNK(1, 1) = c.moles_rate;
    MainLocalState L;
    L.NEWSEG = false;
    ASSERT_TRUE(step_size_and_clock(L));
    EXPECT_DOUBLE_EQ(RC.DT, c.expect_dt);
    EXPECT_EQ(RC.tracer_limited_steps, c.counted);
  }
}

// Nothing flows: no stability limit, and the model is not probed.
TEST_F(AutoDt, NoFlowSetsNoStabilityLimit) {
  EXPECT_GE(stable_step(), 1e30);
}

// The stability limit of the explicit step, stable_bound PV / (vol_out rho(J)), on one block of the
// Corey model (IPERM 1): 10 ft3/day leave its 100 ft3 pore volume; water 0.5 cp, oil 2 cp, gas 0.02 cp.
struct StabilityLimit : test::RockFluidTest {
  void SetUp() override {
    grid(1, 1, 1, 3);
    RELPERM.IPERM = 1;
    BLOCKSTATE.PV(1) = 100.0;
    BLOCKSTATE.vol_out(1) = 10.0;
    BLOCKSTATE.VISCPH(1, 1) = MU[0];
    BLOCKSTATE.VISCPH(1, 2) = MU[1];
    BLOCKSTATE.VISCPH(1, 3) = MU[2];
  }
  static constexpr double MU[3] = {0.5, 2.0, 0.02};
  /// The block at saturations s with the model's relative permeabilities of that state, as a step
  /// leaves it.
  static void at(std::initializer_list<double> s) {
    saturations(1, s);
    relative_permeability_model(GRID.IGEOM != 20 && GRID.IGEOM != 30);
  }
  /// Water (residual swr, end point 0.3, exponent nw) against oil (residual 0.2, end point 0.9, exponent
  /// 2) on the Corey model, the block at water saturation sw, its water present even at sw = 0.
  static void water_against_oil(double swr, double sw, double nw) {
    auto& R = RELPERM;
    R.S1RW.fill(swr);
    R.S2RW1.fill(0.2);
    R.P1RW.fill(0.3);
    R.P2RW.fill(0.9);
    R.E1W.fill(nw);
    R.E2W1.fill(2.0);
    at({sw, 1.0 - sw, 0.0});
    BLOCKSTATE.IPHASE(1, 1) = FLAG_TRUE;
    RELPERM_COREY();
  }
  /// The spectral radius of the block's fractional-flow Jacobian from the slopes that `slopes` takes.
  static double radius(void (*slopes)()) {
    slopes();
    return fractional_flow_slope(1);
  }
  /// dF/dS of the fractional flow F = lw / (lw + lh) of water against one other phase h on Corey
  /// curves over the mobile range 1 - Swr - Shr: lw = kw s^nw / muw, lh = kh (1 - s)^nh / muh,
  /// s = (Sw - Swr) / range, in closed form.
  static double corey_pair_slope(double Sw, double Swr, double Shr, double kw, double kh, double nw,
                                 double nh, double muw, double muh) {
    const double range = 1.0 - Swr - Shr, s = (Sw - Swr) / range;
    const double lw = kw * std::pow(s, nw) / muw, lh = kh * std::pow(1.0 - s, nh) / muh;
    const double dlw = nw == 1.0 ? kw / muw / range : kw * nw * std::pow(s, nw - 1.0) / muw / range;
    const double dlh = -kh * nh * std::pow(1.0 - s, nh - 1.0) / muh / range;
    return std::fabs((dlw * lh - lw * dlh) / ((lw + lh) * (lw + lh)));
  }
  /// The spectral radius of a two-by-two matrix.
  static double spectral_radius(const double J[2][2]) {
    const double tr = J[0][0] + J[1][1], det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
    const double disc = tr * tr - 4.0 * det;
    if (disc < 0.0) return std::sqrt(det);
    return std::max(std::fabs(tr + std::sqrt(disc)), std::fabs(tr - std::sqrt(disc))) / 2.0;
  }
};

// Two phases: the slope of the Buckley-Leverett fractional flow in closed form. Water and oil on the
// mobile range 1 - Swc - Sor = 0.6 (Swc = Sor = 0.2), end points 0.3 and 0.9, exponents 2:
// fw = lw / (lw + lo), lw = 0.3 s^2 / 0.5, lo = 0.9 (1 - s)^2 / 2, s = (Sw - 0.2) / 0.6, so
// dfw/dSw = (lw' lo - lw lo') / (lw + lo)^2 with lw' = 1.2 s / 0.6, lo' = -0.9 (1 - s) / 0.6.
TEST_F(StabilityLimit, TwoPhaseCoreyPairFollowsTheClosedForm) {
  struct Case {
    const char* name;
    double sw, bound;
  };
  const Case cases[] = {{"middle of the mobile range", 0.5, 1.0},
                        {"near the shock", 0.45, 1.0},
                        {"high water saturation", 0.75, 1.0},
                        {"low water saturation", 0.25, 1.0},
                        {"bound of one half", 0.5, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& R = RELPERM;
    R.S1RW.fill(0.2);
    R.S2RW1.fill(0.2);
    R.P1RW.fill(0.3);
    R.P2RW.fill(0.9);
    R.E1W.fill(2.0);
    R.E2W1.fill(2.0);
    at({c.sw, 1.0 - c.sw, 0.0});
    const double s = (c.sw - 0.2) / 0.6;
    const double lw = 0.3 * s * s / 0.5, lo = 0.9 * (1 - s) * (1 - s) / 2.0;
    const double dlw = 1.2 * s / 0.6, dlo = -0.9 * (1 - s) / 0.6;
    const double slope = (dlw * lo - lw * dlo) / ((lw + lo) * (lw + lo));
    RUNCONTROL.stable_bound = c.bound;
    const double expect = c.bound * 100.0 / (10.0 * slope);
    EXPECT_NEAR(stable_step(), expect, 1e-6 * expect);
  }
}

// Three phases (code 123) against a central difference of the block's own fractional flows in closed
// form: water on 1 - Swr - Sorw, gas on 1 - Swr - Sorg - Sgr, the oil's two curves weighted by the
// mobile water and gas (as the closed-form tests of the model write them); the reference phase is the
// oil, the independent saturations water and gas. The case So = 0.2 lies below the oil's residual to
// water (0.3): nothing flows on the oil's curve against water, the oil flows on its curve against gas.
// At Sw = 0.311, So = 0.616 the Jacobian's eigenvalues are complex (tr^2 J < 4 det J, by about 1 %):
// the limit takes their modulus sqrt(det J).
TEST_F(StabilityLimit, ThreePhaseBlockFollowsTheJacobianOfItsFractionalFlows) {
  struct Case {
    const char* name;
    double sorw, sw, so;
    bool elliptic;
  };
  const Case cases[] = {{"all three mobile", 0.25, 0.3, 0.4, false},
                        {"oil below its residual to water", 0.3, 0.45, 0.2, false},
                        {"little gas", 0.25, 0.35, 0.55, false},
                        {"complex eigenvalues", 0.3, 0.311, 0.616, true}};
  constexpr double SWR = 0.2, SORG = 0.1, SGR = 0.05;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    low_number_set();
    RELPERM.S2RW1.fill(c.sorw);
    // kr of the three phases at (Sw, Sg), So = 1 - Sw - Sg.
    // Every residual is held to its phase's saturation: below 0.3 the oil's residual to water is the
    // oil saturation, and the water's mobile range 1 - Swr - So follows the oil.
    const auto kr = [&](double Sw, double Sg, double k[3]) {
      const double So = 1.0 - Sw - Sg;
      const double swr = std::min(Sw, SWR), sorw = std::min(So, c.sorw), sorg = std::min(So, SORG);
      const double sgr = std::min(Sg, SGR);
      const auto curve = [](double kr0, double S, double Sr, double range, double n) {
        return S > Sr ? corey(kr0, std::min(S, Sr + range), Sr, range, n) : 0.0;
      };
      k[0] = curve(0.4, Sw, swr, 1.0 - swr - sorw, 2.0);
      k[2] = curve(0.7, Sg, sgr, 1.0 - swr - sorg - sgr, 2.5);
      const double k1 = curve(0.9, So, sorw, 1.0 - swr - sorw, 3.0);
      const double k2 = curve(0.9, So, sorg, 1.0 - swr - sorg - sgr, 1.5);
      const double a = Sw - swr, b = Sg - sgr;
      k[1] = (k1 * a + k2 * b) / (a + b);
    };
    // Fractional flows of water and gas.
    const auto F = [&](double Sw, double Sg, double f[2]) {
      double k[3];
      kr(Sw, Sg, k);
      const double L[3] = {k[0] / MU[0], k[1] / MU[1], k[2] / MU[2]};
      const double total = L[0] + L[1] + L[2];
      f[0] = L[0] / total;
      f[1] = L[2] / total;
    };
    const double sg = 1.0 - c.sw - c.so, h = 1e-6;
    double J[2][2];
    for (int b = 0; b < 2; ++b) {
      double up[2], down[2];
      F(c.sw + (b == 0 ? h : 0.0), sg + (b == 1 ? h : 0.0), up);
      F(c.sw - (b == 0 ? h : 0.0), sg - (b == 1 ? h : 0.0), down);
      for (int a = 0; a < 2; ++a) J[a][b] = (up[a] - down[a]) / (2 * h);
    }
    const double rho = spectral_radius(J);
    ASSERT_TRUE(std::isfinite(rho) && rho > 0.0);
    const double tr = J[0][0] + J[1][1], det = J[0][0] * J[1][1] - J[0][1] * J[1][0];
    ASSERT_EQ(tr * tr < 4.0 * det, c.elliptic);
    at({c.sw, c.so, sg});
    const double before[3] = {BLOCKSTATE.RELPRM(1, 1), BLOCKSTATE.RELPRM(1, 2), BLOCKSTATE.RELPRM(1, 3)};
    const double expect = 100.0 / (10.0 * rho);
    EXPECT_NEAR(stable_step(), expect, 1e-5 * expect);
    // The probes leave the block's saturations and relative permeabilities as they found them.
    EXPECT_EQ(BLOCKSTATE.SAT(1, 1), c.sw);
    EXPECT_EQ(BLOCKSTATE.SAT(1, 2), c.so);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(BLOCKSTATE.RELPRM(1, p), before[p - 1]) << "phase " << p;
  }
}

// The slopes in closed form against the probes of the model itself, entry by entry and in the limit,
// on blocks of every form: model 1 with two and three phases, model 2 without hysteresis (Stone II
// oil), model 2 of the element grids (Stone II on the Corey curves of the middle phase). Inside the
// mobile ranges the central differences of the probes agree with the closed form to their truncation
// error. A model with a hysteresis digit has no closed form: its slopes are the probes' own, to the bit,
// here on a Carlson scanning curve whose slope the primary curve does not give.
TEST_F(StabilityLimit, ClosedFormSlopesAgreeWithTheProbes) {
  struct Case {
    const char* name;
    int iperm, igeom;
    double sw, so, sg;
    bool carlson;
  };
  const Case cases[] = {{"model 1, water and oil", 1, 31, 0.45, 0.55, 0.0, false},
                        {"model 1, water and gas", 1, 31, 0.5, 0.0, 0.5, false},
                        {"model 1, three phases", 1, 31, 0.3, 0.4, 0.3, false},
                        {"model 1, oil below its residual to water", 1, 31, 0.45, 0.2, 0.35, false},
                        {"model 1 on the element grid, three phases", 1, 20, 0.35, 0.4, 0.25, false},
                        {"Stone II, water and oil", 2, 31, 0.45, 0.55, 0.0, false},
                        {"Stone II, water and gas", 2, 31, 0.4, 0.0, 0.6, false},
                        {"Stone II, three phases", 2, 31, 0.3, 0.4, 0.3, false},
                        {"Stone II, little gas", 2, 31, 0.35, 0.55, 0.1, false},
                        {"Stone II on the element grid, three phases", 2, 20, 0.3, 0.45, 0.25, false},
                        {"Stone II, Carlson water on a scanning curve", 2, 31, 0.4, 0.6, 0.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    low_number_set();
    RELPERM.IPERM = c.iperm;
    GRID.IGEOM = c.igeom;
    if (c.carlson) {
      auto& R = RELPERM;
      R.IHYST = 1;
      R.IHYSTPH(1) = 1;
      R.SATTOLHYST = 1e-3;
      R.SC(1) = 0.1;
      R.CLAND(1, 1) = 2.0;
      R.SATTURN(1, 1) = 0.6;  // the water fell from 0.6
    }
    at({c.sw, c.so, c.sg});
    const double probed = radius(relperm_probe_slopes);
    double kr[3][3];
    for (int p = 1; p <= 3; ++p)
      for (int q = 1; q <= 3; ++q) kr[p - 1][q - 1] = BLOCKSTATE.kr_slope(1, p, q);
    const double closed = radius(relperm_slopes);
    ASSERT_GT(probed, 0.0);
    const double tol = c.carlson ? 0.0 : 1e-5;
    EXPECT_NEAR(closed, probed, tol * probed);
    for (int p = 1; p <= 3; ++p)
      for (int q = 1; q <= 3; ++q)
        EXPECT_NEAR(BLOCKSTATE.kr_slope(1, p, q), kr[p - 1][q - 1], tol * (1.0 + std::fabs(kr[p - 1][q - 1])))
            << "dkr" << p << "/dS" << q;
  }
}

// A block within a probe step of the end of its mobile range, against the one-sided slope of its
// closed-form fractional flow (water 0.5 cp and oil 2 cp, end points 0.3 and 0.9): at Sw = 0 on a
// linear water curve (no water residual, oil residual 0.2), where only the step into the range can be
// probed and gives the slope exactly (the oil fills the block, so its relative permeability is 1, not
// its end point); and 5e-6 below 1 - Sor on square curves (residuals 0.2), where a probe up would pass
// the end: the closed form takes the slope inside the range.
TEST_F(StabilityLimit, BlockAtTheEndOfItsMobileRangeTakesTheOneSidedSlope) {
  struct Case {
    const char* name;
    double swr, sw, nw, kro;
    bool probes_too;
  };
  const Case cases[] = {{"no water", 0.0, 0.0, 1.0, 1.0, true},
                        {"oil at its residual", 0.2, 0.8 - 5e-6, 2.0, 0.9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    water_against_oil(c.swr, c.sw, c.nw);
    const double expect = corey_pair_slope(c.sw, c.swr, 0.2, 0.3, c.kro, c.nw, 2.0, MU[0], MU[1]);
    ASSERT_GT(expect, 0.0);
    EXPECT_NEAR(radius(relperm_slopes), expect, 1e-6 * expect);
    if (c.probes_too) {
      EXPECT_NEAR(radius(relperm_probe_slopes), expect, 1e-4 * expect);
    }
  }
}

// A block whose reference phase holds less than a probe step (oil 5e-6 beside water on square curves
// without residuals, end points 0.3 and 0.9): only the probe of water down can be taken, and each
// phase's slope is its one-sided difference below, kr(Sw) - kr(Sw - h) over h.
TEST_F(StabilityLimit, BlockWhoseReferenceHoldsLessThanAStepTakesTheDifferenceBelow) {
  auto& R = RELPERM;
  R.S1RW.fill(0.0);
  R.S2RW1.fill(0.0);
  R.P1RW.fill(0.3);
  R.P2RW.fill(0.9);
  R.E1W.fill(2.0);
  R.E2W1.fill(2.0);
  const double so = 5e-6, sw = 1.0 - so, h = 1e-5;
  at({sw, so, 0.0});
  RELPERM_COREY();
  relperm_probe_slopes();
  const double water = 0.3 * (sw * sw - (sw - h) * (sw - h)) / h;
  const double oil = 0.9 * (so * so - (so + h) * (so + h)) / h;
  EXPECT_NEAR(BLOCKSTATE.kr_slope(1, 1, 1), water, 1e-6 * water);
  EXPECT_NEAR(BLOCKSTATE.kr_slope(1, 2, 1), oil, 1e-6 * std::fabs(oil));
}

// A water curve of exponent 0.5 (end point 0.3) beside oil on a square curve (end point 0.9, residual
// 0.2), the block's water at the lower end of its curve: at a residual of 0.2, and with no residual and
// no water. The slope of a root there is unbounded; the limit takes the secant of the curve over one
// probe step h = 1e-5 of saturation into the range, kr(Swr + h) / h = 0.3 (h / range)^0.5 / h, range
// 1 - Swr - 0.2, the slope the probes take where only the step into the range can be probed. So the
// block sets a limit: the water's fractional flow is 0 there and its slope that of the water mobility
// over the oil's (the oil at its end point, or filling the block: 1).
TEST_F(StabilityLimit, RootCurveAtItsLowerEndSetsALimit) {
  struct Case {
    const char* name;
    double swr, kro;
    bool probes_too;
  };
  const Case cases[] = {{"water at its residual", 0.2, 0.9, false}, {"no water", 0.0, 1.0, true}};
  const double h = 1e-5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    water_against_oil(c.swr, c.swr, 0.5);
    ASSERT_EQ(BLOCKSTATE.RELPRM(1, 1), 0.0);
    const double range = 1.0 - c.swr - 0.2;
    const double dkrw = 0.3 * std::sqrt(h / range) / h;
    const double slope = dkrw / MU[0] / (c.kro / MU[1]);
    EXPECT_NEAR(radius(relperm_slopes), slope, 1e-9 * slope);
    EXPECT_NEAR(BLOCKSTATE.kr_slope(1, 1, 1), dkrw, 1e-9 * dkrw);
    EXPECT_NEAR(stable_step(), 100.0 / (10.0 * slope), 1e-9 * 100.0 / (10.0 * slope));
    if (c.probes_too) {
      EXPECT_NEAR(radius(relperm_probe_slopes), slope, 1e-9 * slope);
    }
  }
}

// The four-phase states of model 2 (the second liquid in slot 4: water with it, code 14; with oil, 124;
// with gas, 134) have no closed form: the limit takes the probes' slopes. Code 14 is a Corey pair of
// water (residual 0.2, end point 0.4, exponent 2) and the second liquid (0.12, 0.6, 1.8, 0.8 cp) on the
// range 1 - 0.2 - 0.12: the slope of its fractional flow in closed form, against which the probes' central
// difference agrees to its truncation error.
TEST_F(StabilityLimit, FourPhaseStatesOfStoneIIAreProbed) {
  struct Case {
    int code;
    double s[4];
  };
  const Case cases[] = {
      {14, {0.55, 0.0, 0.0, 0.45}}, {124, {0.3, 0.4, 0.0, 0.3}}, {134, {0.3, 0.0, 0.35, 0.35}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    grid(1, 1, 1, 4);
    low_number_set();
    RELPERM.IPERM = 2;
    auto& B = BLOCKSTATE;
    B.PV(1) = 100.0;
    B.vol_out(1) = 10.0;
    for (int p = 1; p <= 3; ++p) B.VISCPH(1, p) = MU[p - 1];
    B.VISCPH(1, 4) = 0.8;
    at({c.s[0], c.s[1], c.s[2], c.s[3]});
    ASSERT_EQ(B.IPHIND(1), c.code);
    const double probed = radius(relperm_probe_slopes);
    ASSERT_GT(probed, 0.0);
    EXPECT_NEAR(radius(relperm_slopes), probed, 1e-12 * probed);
    EXPECT_NEAR(stable_step(), 100.0 / (10.0 * probed), 1e-9 * 100.0 / (10.0 * probed));
    if (c.code == 14) {
      const double expect = corey_pair_slope(0.55, 0.2, 0.12, 0.4, 0.6, 2.0, 1.8, MU[0], 0.8);
      EXPECT_NEAR(probed, expect, 1e-6 * expect);
    }
  }
}

// Foam that divides the gas relative permeability by 4 after the model (the mobility-reduction model,
// IFOAM = 2) on a water-gas block of model 1 (Sw = 0.6, Sg = 0.4, residuals 0.2 and 0.05, end points
// 0.4 and 0.7, exponents 2 and 2.5): the limit is that of the fractional flow with the reduced gas
// mobility, in closed form, not that of the model's own curves.
TEST_F(StabilityLimit, FoamScaledGasMobilityScalesItsSlope) {
  low_number_set();
  FOAM.IFOAM = 2;
  at({0.6, 0.0, 0.4});
  BLOCKSTATE.RELPRM(1, 3) /= 4.0;
  const double expect = corey_pair_slope(0.6, 0.2, 0.05, 0.4, 0.7 / 4.0, 2.0, 2.5, MU[0], MU[2]);
  EXPECT_NEAR(stable_step(), 100.0 / (10.0 * expect), 1e-5 * 100.0 / (10.0 * expect));
}

// The probes put the model's path state back after every probe: each probe of a Stone II block whose
// water lies on a Carlson scanning curve just below its turn (Sw = 0.5, turn 0.5 + 1e-3 + 5e-6: a probe
// up reaches the primary curve and moves the turn, a probe down stays on the scanning curve) gives what
// the model gives from the block's own path state, evaluated here on a block set up afresh for each
// probe; so the slopes do not depend on the order of the probes. The probe up jumps from the scanning
// curve to the primary one, a difference that grows as the probe step shrinks: the slope is that of
// the curve the block is on, the difference below.
TEST_F(StabilityLimit, EveryProbeStartsFromTheBlocksOwnPath) {
  const auto set_up = [&] {
    SetUp();
    low_number_set();
    auto& R = RELPERM;
    R.IPERM = 2;
    R.IHYST = 1;
    R.IHYSTPH(1) = 1;
    R.SATTOLHYST = 1e-3;
    R.SC(1) = 0.1;
    R.CLAND(1, 1) = 2.0;
    R.SATTURN(1, 1) = 0.5 + 1e-3 + 5e-6;
    at({0.5, 0.5, 0.0});
  };
  double kr[2][3];  // water and oil, a step of water up and down, and the block's own value
  for (int side = 0; side < 3; ++side) {
    set_up();
    const double d = side == 0 ? 1e-5 : side == 1 ? -1e-5 : 0.0;
    at({0.5 + d, 0.5 - d, 0.0});
    for (int p = 1; p <= 2; ++p) kr[p - 1][side] = BLOCKSTATE.RELPRM(1, p);
  }
  set_up();
  relperm_probe_slopes();
  for (int p = 1; p <= 2; ++p) {
    const double above = (kr[p - 1][0] - kr[p - 1][2]) / 1e-5, below = (kr[p - 1][2] - kr[p - 1][1]) / 1e-5;
    // The water's value jumps at the turn, the oil's curve has no turn.
    if (p == 1) {
      ASSERT_GT(std::fabs(above), 10.0 * std::fabs(below));
    }
    const double expect = p == 1 ? below : (kr[p - 1][0] - kr[p - 1][1]) / 2e-5;
    EXPECT_NEAR(BLOCKSTATE.kr_slope(1, p, 1), expect, 1e-9 * std::fabs(expect)) << "phase " << p;
  }
  // The turn is where the block's path left it.
  EXPECT_EQ(RELPERM.SATTURN(1, 1), 0.5 + 1e-3 + 5e-6);
}

// The composition waves of one block, the phase state set directly: water 0.5 cp, oil 1 cp, gas
// 0.02 cp; oil 0.5 and gas 0.1 lb-mole/ft3, two components.
struct CompositionWave : test::RockFluidTest {
  void SetUp() override {
    grid(2, 1, 1, 3);
    GRID.INBR(1, 6) = 2;
    GRID.INBR(2, 5) = 1;
    auto& B = BLOCKSTATE;
    const double mu[3] = {0.5, 1.0, 0.02}, den[3] = {3.4, 0.5, 0.1};
    for (int i = 1; i <= 2; ++i)
      for (int p = 1; p <= 3; ++p) {
        B.VISCPH(i, p) = mu[p - 1];
        B.DENM(i, p) = den[p - 1];
      }
  }
  /// Block i with the saturations s and relative permeabilities kr (a phase is present where its
  /// saturation is positive), oil of the composition x, gas of the composition y.
  static void block(int i, std::initializer_list<double> s, std::initializer_list<double> kr,
                    const double x[2], const double y[2]) {
    saturations(i, s);
    int p = 1;
    for (double k : kr) BLOCKSTATE.RELPRM(i, p++) = k;
    for (int k = 1; k <= 2; ++k) {
      BLOCKSTATE.XPH(i, 2, k) = x[k - 1];
      BLOCKSTATE.XPH(i, 3, k) = y[k - 1];
    }
  }
};

// Sum over the phases of F_p c_pk against S_p c_pk, the fastest component: with one flowing
// hydrocarbon phase F_o / S_o whatever the composition; with oil (kr 0.2) and gas (kr 0.3) the light
// component, mostly in the gas, is the fastest; an absent phase's leftovers take no part.
TEST_F(CompositionWave, SpeedIsTheShareOfFlowOverTheShareOfVolume) {
  const double x[2] = {0.3, 0.7}, y[2] = {0.9, 0.1};
  // Water at its residual (kr 0) beside oil of kr 0.6: F_o = 1.
  block(1, {0.25, 0.75, 0.0}, {0.0, 0.6, 0.0}, x, y);
  EXPECT_DOUBLE_EQ(composition_wave_speed(1), 1.0 / 0.75);
  // Water flowing too (kr 0.1): F_o = 0.6 / (0.2 + 0.6).
  block(1, {0.25, 0.75, 0.0}, {0.1, 0.6, 0.0}, x, y);
  EXPECT_DOUBLE_EQ(composition_wave_speed(1), 0.75 / 0.75);
  // Oil and gas: L_o = 0.2, L_g = 15, so F_o = 0.2 / 15.2 and F_g = 15 / 15.2; the light component
  // carries (0.2 x 0.5 x 0.3 + 15 x 0.1 x 0.9) / 15.2 = 1.38 / 15.2 against the 0.5 x 0.5 x 0.3 +
  // 0.3 x 0.1 x 0.9 = 0.102 held; the heavy one 0.22 / 15.2 against 0.178.
  block(1, {0.2, 0.5, 0.3}, {0.0, 0.2, 0.3}, x, y);
  EXPECT_NEAR(composition_wave_speed(1), 1.38 / 15.2 / 0.102, 1e-14);
  // Nothing mobile: no wave.
  block(1, {0.2, 0.5, 0.3}, {0.0, 0.0, 0.0}, x, y);
  EXPECT_EQ(composition_wave_speed(1), 0.0);
}

// The stability limit takes the composition waves at a composition front only: block 1 passes 10
// ft3/day of its 100 ft3 with oil alone flowing (water at its residual of the Corey model, where the
// water's fractional flow does not move). With its neighbour's composition 1e-3 away the step is the
// oil's throughput, So PV / Q = 8 days; with the same composition, or one 5e-7 away (under the front's
// 1e-6), nothing holds it near that.
TEST_F(CompositionWave, LimitHoldsAtACompositionFrontOnly) {
  struct Case {
    const char* name;
    double contrast;
    bool front;
  };
  const Case cases[] = {
      {"front", 1e-3, true}, {"same composition", 0.0, false}, {"below the front", 5e-7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    low_number_set();
    RELPERM.IPERM = 1;
    auto& B = BLOCKSTATE;
    B.PV(1) = B.PV(2) = 100.0;
    B.vol_out(1) = 10.0;
    for (int i = 1; i <= 2; ++i) {
      saturations(i, {0.2, 0.8, 0.0});
      B.XPH(i, 2, 1) = 0.4;
      B.XPH(i, 2, 2) = 0.6;
    }
    RELPERM_COREY();
    ASSERT_EQ(B.RELPRM(1, 1), 0.0);
    B.OMFR(1, 1) = 0.4;
    B.OMFR(1, 2) = 0.6;
    B.OMFR(2, 1) = 0.4 + c.contrast;
    B.OMFR(2, 2) = 0.6 - c.contrast;
    const double limit = stable_step();
    if (c.front)
      EXPECT_NEAR(limit, 8.0, 1e-12);
    else
      EXPECT_GT(limit, 1e3);
  }
}

TEST_F(AutoDt, BlocksWithoutPressureOrPoreVolumeAreSkipped) {
  auto& B = BLOCKSTATE;
  B.PRES(1) = 0.0;
  B.DPRES(1) = 5.0;
  B.PV(2) = 0.0;
  B.VT(2) = 3.0;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 50.0);
  EXPECT_TRUE(std::isfinite(RUNCONTROL.DTSUGG));
}

TEST_F(AutoDt, TracersJoinOnlyWithTheTracerOption) {
  TRACERS.NCTR = 1;
  TRACERS.TRTOT(2, 1) = 2.0;
  TRACERS.DTRTOT(2, 1) = -4.0;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 50.0);
  TRACERS.IFLAGT = 1;
  AUTO_DT();
  EXPECT_DOUBLE_EQ(RUNCONTROL.DTSUGG, 0.25 * 2.0 / 4.0);
  // Another option value: the tracer limit is not formed and enters the minimum as 0.
  TRACERS.IFLAGT = 2;
  AUTO_DT();
  EXPECT_EQ(RUNCONTROL.DTSUGG, 0.01);
}

TEST_F(AutoDt, DetailLineHasSevenOrEightFields) {
  auto& RC = RUNCONTROL;
  RC.TIME = 2.0;
  RC.PVINJ = 0.5;
  RC.DTMIN = 1e-4;
  BLOCKSTATE.DSAT(1, 1) = 0.16;     // DTSAT 1.25
  BLOCKSTATE.DPRES(2) = 25.0;       // DTPRES 4
  BLOCKSTATE.VT(1) = 100.0 + 4e-9;  // relative error 4e-11, below 1e-10: DTVOL = DTMAX
  BLOCKSTATE.TNK(2, 1) = 4.0e-3;
  BLOCKSTATE.DTNK(2, 1) = -1.0;  // DTMOLE 1e-3
  AUTO_DT();
  TRACERS.IFLAGT = 1;
  TRACERS.NCTR = 1;
  TRACERS.TRTOT(1, 1) = 49.382712;
  TRACERS.DTRTOT(1, 1) = -1.0;  // DTMOLT 12.345678
  AUTO_DT();
  flush_all_units();
  const auto lines = test::read_lines(dir / "TEST.DET");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "   0.2000E+01   0.5000E+00   0.1000E-02   0.1250E+01   0.4000E+01   0.5000E+02   0.1000E-02");
  EXPECT_EQ(lines[1],
            "   0.2000E+01   0.5000E+00   0.1000E-02   0.1250E+01   0.4000E+01   0.5000E+02   0.1000E-02"
            "   0.1235E+02");
}

// Stone II with the Carlson rule on water and oil and the Larsen-Skauge rule on the gas: the probes step
// the saturations up and down, and a rising gas takes the highest saturation it meets as its turning
// point; the probes leave the path, the relative permeabilities and the capillary pressures as they
// found them, so that the next call of the model gives what it gave before.
TEST_F(StabilityLimit, ProbesHoldTheHysteresisPathWhereItStands) {
  low_number_set();
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  R.IPERM = 2;
  R.IHYST = 1;
  R.IHYSTPH(1) = R.IHYSTPH(2) = 1;
  R.IHYSTPH(3) = 3;
  R.IHYSTDIR(1, 3) = FLAG_TRUE;  // the gas rising on its drainage curve
  R.LSFACT(1) = 1.0;
  saturations(1, {0.3, 0.4, 0.3});
  RELPERM_STONE2_HYST();
  double turn[3], kr[3];
  for (int p = 1; p <= 3; ++p) {
    turn[p - 1] = R.SATTURN(1, p);
    kr[p - 1] = B.RELPRM(1, p);
  }
  const double gas_turn = R.SATTURN(1, 3), gas_last = R.KRGLAST(1);
  ASSERT_EQ(gas_turn, 0.3);
  const double limit = stable_step();
  EXPECT_TRUE(std::isfinite(limit) && limit > 0.0 && limit < 1e30);
  EXPECT_EQ(R.SATTURN(1, 3), gas_turn);
  EXPECT_EQ(R.KRGLAST(1), gas_last);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(R.SATTURN(1, p), turn[p - 1]);
    EXPECT_EQ(B.RELPRM(1, p), kr[p - 1]);
  }
  RELPERM_STONE2_HYST();
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.RELPRM(1, p), kr[p - 1]) << "phase " << p;
}

struct PoreVolume : ::testing::Test {
  void SetUp() override {
    test::fresh_process();
    GRID.NB = 2;
    GRID.PF = 1000.0;
    GRID.POR.allocate(2);
    GRID.CF.allocate(2);
    GRID.VB.allocate(2);
    BLOCKSTATE.PRES.allocate(2);
    BLOCKSTATE.DPRES.allocate(2);
    BLOCKSTATE.PORP.allocate(2);
    BLOCKSTATE.PV.allocate(2);
    for (int i = 1; i <= 2; ++i) {
      GRID.POR(i) = 0.2;
      GRID.VB(i) = 1000.0;
      BLOCKSTATE.PORP(i) = 0.25;
      BLOCKSTATE.PV(i) = -1.0;
    }
    GRID.CF(1) = 1e-5;  // block 2 incompressible
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(PoreVolume, LinearLawWithAndWithoutCompressibility) {
  BLOCKSTATE.PRES(1) = 3000.0;
  BLOCKSTATE.PRES(2) = 3000.0;
  PORVOL_UPDATE();
  // (1e-5 x 2000 + 1) x 0.2 = 0.204
  EXPECT_DOUBLE_EQ(BLOCKSTATE.PORP(1), 0.204);
  EXPECT_DOUBLE_EQ(BLOCKSTATE.PV(1), 204.0);
  // CF = 0: both kept as they were.
  EXPECT_EQ(BLOCKSTATE.PORP(2), 0.25);
  EXPECT_EQ(BLOCKSTATE.PV(2), -1.0);
}

TEST_F(PoreVolume, IncrementsReproduceTheLinearLaw) {
  // From PORP at P0 = 1500 (0.2 x (1 + 1e-5 x 500) = 0.201), two steps of +700 and -200 psi reach
  // the law's value at 2000 psi: 0.2 x (1 + 1e-5 x 1000) = 0.202.
  BLOCKSTATE.PORP(1) = 0.201;
  for (double dp : {700.0, -200.0}) {
    BLOCKSTATE.DPRES(1) = dp;
    BLOCKSTATE.DPRES(2) = dp;
    PORVOL_INCR();
  }
  EXPECT_NEAR(BLOCKSTATE.PORP(1), 0.202, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.PV(1), 202.0, 1e-12);
  // CF = 0: porosity kept, pore volume recomputed from it.
  EXPECT_EQ(BLOCKSTATE.PORP(2), 0.25);
  EXPECT_EQ(BLOCKSTATE.PV(2), 250.0);
}

TEST_F(PoreVolume, NoBlocksNothingChanges) {
  GRID.NB = 0;
  PORVOL_UPDATE();
  PORVOL_INCR();
  EXPECT_EQ(BLOCKSTATE.PV(1), -1.0);
  EXPECT_EQ(BLOCKSTATE.PORP(1), 0.25);
}

}  // namespace
}  // namespace mrx
