// RATES_UG20 and RATES_UG30: the inflow of pressure wells and the needed pressures of rate wells
// written out by phase, one completion against the block-grid routine, the control switches and
// shut-in as tables on both grid types, the all-wells-shut end, the wellbore heads down a completion
// list, and wells whose completions cannot flow.
#include <cmath>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "wells/mesh_rates_fixture.hpp"

namespace mrx {
namespace {

using test::OIL;
using test::PhaseState;

constexpr PhaseState WATER{0.5, 0.5, 3.4, 62.4, 0.5};  // lambda 1, molar mobility 3.4
constexpr int GRIDS[] = {20, 30};
constexpr int NC1 = 4;

struct MeshRates : test::MeshRatesRun {};

std::string grid_name(int IGEOM) {
  return "grid type " + std::to_string(IGEOM);
}

TEST_F(MeshRates, PressureWellsFlowByEachPhasesDrawdownAndRateWellsNeedTheirPressure) {
  // One control volume of oil (kr 1, 1 cp, 0.5 lb-mole/ft3) and water (kr 0.5, 0.5 cp, 3.4) at 3000
  // psia, the water 20 psi below (PCAP -20), WI 2. Each present phase flows at WI kr/mu times its
  // drawdown P + Pc - PWCL (a producer) or PWCL - P - Pc (an injector), where that is positive.
  const double P = 3000.0, WI = 2.0;
  const PhaseState phases[] = {WATER, OIL};
  const double Pc[] = {-20.0, 0.0};
  const auto volume = [&](int p, double PWCL, int sense) {  // ft3/day of phase p (1 water, 2 oil)
    const PhaseState s = phases[p - 1];
    return WI * s.kr / s.visc * std::max(0.0, sense * (P + Pc[p - 1] - PWCL));
  };
  for (int IGEOM : GRIDS) {
    SCOPED_TRACE(grid_name(IGEOM));
    const double tol = IGEOM == 20 ? 1e-5 : 1e-10;
    for (double PWCL : {2970.0, 2990.0, 3010.0}) {
      SCOPED_TRACE("pressure wells at " + std::to_string(PWCL));
      const auto prepare = [&] {
        mesh_setup(IGEOM, 1);
        phase(1, 1, WATER);
        BLOCKSTATE.PCAP(1, 1) = -20.0;
        mesh_well(1, {1}, WI);
      };
      const auto& W = WELLS;
      prepare();
      water_injector(1, 1e9, PWCL, 0, 2);  // water of 4 lb-mole/ft3
      mesh_stage(1);
      const double injected = volume(1, PWCL, -1) + volume(2, PWCL, -1);
      EXPECT_NEAR(W.QWTOT(1), injected, tol);
      EXPECT_NEAR(W.QVCL(1, 1), injected, tol);
      EXPECT_NEAR(W.QTW(1), 4.0 * injected, tol);
      EXPECT_NEAR(W.WCOMPF(1, 1, NC1), 4.0 * injected, tol);
      EXPECT_EQ(W.IWTYPE(1), 2);

      prepare();
      control(1, -2, PWCL);
      mesh_stage(1);
      const double water = -3.4 * volume(1, PWCL, 1), oil = -0.5 * volume(2, PWCL, 1);
      EXPECT_NEAR(W.WCOMPF(1, 1, NC1), water, tol);
      for (int k = 1; k <= 3; ++k) EXPECT_NEAR(W.WCOMPF(1, 1, k), oil * test::OIL_X[k - 1], tol);
      EXPECT_NEAR(W.QWCL(1, 1), water + oil, tol);
      EXPECT_NEAR(W.QTW(1), water + oil, tol);
      EXPECT_NEAR(W.H2OFW(1), water + oil != 0.0 ? water / (water + oil) : 0.0, 1e-6);
    }
    {
      SCOPED_TRACE("molar-rate producer of -30 lb-mole/day over molar mobility 0.5 + 3.4");
      mesh_setup(IGEOM, 1);
      phase(1, 1, WATER);
      mesh_well(1, {1}, WI);
      molar_producer(1, -30.0, 0.0);
      mesh_step();
      const auto& W = WELLS;
      EXPECT_NEAR(W.PWCLEQ(1, 1), P - 30.0 / (WI * 3.9), 1e-4);
      EXPECT_NEAR(W.WCOMPF(1, 1, NC1), -30.0 * 3.4 / 3.9, 1e-5);
      for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(W.WCOMPF(1, 1, k), -30.0 * 0.5 / 3.9 * test::OIL_X[k - 1], 1e-5);
      EXPECT_NEAR(W.H2OFW(1), 3.4 / 3.9, 1e-6);
    }
    {
      SCOPED_TRACE("water injector of 50 lb-mole/day: 12.5 ft3/day over WI lambda 2 x 2");
      mesh_setup(IGEOM, 1);
      phase(1, 1, WATER);
      mesh_well(1, {1}, WI);
      water_injector(1, 50.0, 1e9);
      mesh_step();
      EXPECT_NEAR(WELLS.QVCL(1, 1), 12.5, 1e-5);
      EXPECT_NEAR(WELLS.QWTOT(1), 12.5, 1e-5);
      EXPECT_NEAR(WELLS.PWCLEQ(1, 1), P + 12.5 / 4.0, 1e-4);
    }
  }
}

TEST_F(MeshRates, OneCompletionMatchesTheBlockGridRoutine) {
  // A one-block vertical well on the block grid and the same completion on either mesh, with a block
  // of water, oil and gas of unrounded properties. Grid type 30 rounds nothing and differs from RATES
  // by round-off; grid type 20 holds its sums and shares in 4 bytes.
  const auto prepare = [&](int IGEOM) {
    if (IGEOM == 31) {
      setup(1, 1, 1, 1);
      axis_well(1, 3, 1, 1, 1, 1, 3.3);
    } else {
      mesh_setup(IGEOM, 1);
      mesh_well(1, {1}, 3.3);
    }
    phase(1, 1, {0.21, 0.47, 3.38, 62.1, 0.3});
    phase(1, 2, {0.37, 0.83, 0.41, 44.7, 0.5});
    phase(1, 3, {0.13, 0.021, 0.093, 7.9, 0.2});
    BLOCKSTATE.PCAP(1, 1) = -3.7;
    BLOCKSTATE.PCAP(1, 3) = 2.9;
  };
  struct Control {
    const char* name;
    int code;
  };
  const Control CONTROLS[] = {{"molar-rate injector", 1},
                              {"pressure injector", 2},
                              {"molar-rate producer", -1},
                              {"pressure producer", -2},
                              {"oil-rate producer", -4}};
  for (const Control& ctl : CONTROLS) {
    SCOPED_TRACE(ctl.name);
    std::vector<double> ref;
    for (int IGEOM : {31, 30, 20}) {
      SCOPED_TRACE(grid_name(IGEOM));
      prepare(IGEOM);
      auto& W = WELLS;
      if (ctl.code == 1) water_injector(1, 73.1, 1e9);
      if (ctl.code == 2) water_injector(1, 1e9, 3077.7, 0, 2);
      if (ctl.code == -1) molar_producer(1, -61.3, 0.0);
      if (ctl.code == -2) control(1, -2, 2911.3);
      if (ctl.code == -4) oil_producer(1, -17.9, 0.0);
      if (ctl.code > 0) {
        W.H2OFRAC(1) = W.H2OFW(1) = 0.6;
        W.ZINJ(1, 1) = 1.0;
        W.PHFINJ(1, 3) = 1.0, W.DENINJ(1, 3) = 0.17;
      }
      if (IGEOM == 31)
        step();
      else
        mesh_step();
      std::vector<double> got = {W.QWCL(1, 1), W.QTW(1),     W.PWCLEQ(1, 1), W.PWCL(1, 1), W.H2OFW(1),
                                 W.QWPH(1, 1), W.QWPH(1, 2), W.QWPH(1, 3),   W.GORW(1),    W.WORW(1)};
      for (int k = 1; k <= NC1; ++k) got.push_back(W.WCOMPF(1, 1, k));
      EXPECT_EQ(W.IWTYPE(1), ctl.code);
      if (IGEOM == 31) {
        ref = got;
        EXPECT_NE(W.QWCL(1, 1), 0.0);
        continue;
      }
      // Grid type 20: single precision, and the surface values (5 to 9) of a stream whose rates come
      // from 4-byte sums within the tolerance of the surface flash.
      for (std::size_t i = 0; i < got.size(); ++i) {
        const double rel = IGEOM == 30 ? 1e-12 : i >= 5 && i <= 9 ? 1e-4 : 2e-6;
        EXPECT_NEAR(got[i], ref[i], rel * std::max(1.0, std::abs(ref[i]))) << "value " << i;
      }
    }
  }
  {
    SCOPED_TRACE("the one completion of a water injector takes the whole rate");
    // Water alone, kr 0.37 over 0.83 cp, WI 3.3: lambda, WI lambda and 1/(WI lambda) in single
    // precision would give a share f = (1/(lambda WI)) WI lambda one unit in the last place below 1,
    // and the completion would take less than the rate the cumulative totals book.
    const auto f4 = [](double x) { return double(float(x)); };
    const double lambda = f4(0.37 / 0.83), T = f4(lambda * 3.3);
    const double f = f4(double(1.0f / float(T)) * 3.3 * lambda);
    ASSERT_NE(f, 1.0);
    for (int IGEOM : GRIDS) {
      mesh_setup(IGEOM, 1);
      only_oil(1, {0.0, 1.0, 0.5, 45.0, 0.0});
      phase(1, 1, {0.37, 0.83, 3.4, 62.4, 1.0});
      mesh_well(1, {1}, 3.3);
      water_injector(1, 100.0, 1e9);
      mesh_stage(0);
      if (IGEOM == 20)
        EXPECT_EQ(WELLS.QWCL(1, 1), 100.0);
      else
        EXPECT_NEAR(WELLS.QWCL(1, 1), 100.0, 1e-12);
    }
  }
}

TEST_F(MeshRates, ControlSwitchesFollowTheStateTable) {
  // One control volume of oil (L = 1/cp, M = 0.5) at 3000 psia, WI 2. A first step without the switch
  // gives each rate well its needed pressure; PBH is then put just below, at or just above it. The
  // injector switches when it needs more than PBH, the molar-rate producer when PBH lies above its
  // need, the oil-rate producer when PBH is not below it.
  for (int IGEOM : GRIDS) {
    for (int code : {1, -1, -4}) {
      for (double above : {-1e-6, 0.0, 1e-6}) {
        SCOPED_TRACE(grid_name(IGEOM) + ", code " + std::to_string(code) + ", PBH above the need by " +
                     std::to_string(above));
        mesh_setup(IGEOM, 1);
        mesh_well(1, {1});
        if (code == 1) water_injector(1, 40.0, 1e9);
        if (code == -1) molar_producer(1, -40.0, 0.0);
        if (code == -4) oil_producer(1, -20.0, 0.0);
        mesh_step();
        auto& W = WELLS;
        ASSERT_NE(W.PWCLEQ(1, 1), 3000.0);
        W.PBH(1) = W.PWCLEQ(1, 1) + above;
        W.ISWITCH(1) = 1;
        mesh_stage(1);
        const bool switches = code == 1 ? above < 0.0 : code == -1 ? above > 0.0 : above >= 0.0;
        EXPECT_EQ(W.IWTYPE(1), switches ? (code > 0 ? 2 : -2) : code);
        if (switches) {
          EXPECT_EQ(W.PWCL(1, 1), W.PBH(1));
          EXPECT_EQ(W.PWCLEQ(1, 1), W.PBH(1));
        }
      }
    }
  }
  // Switches back: a pressure injector at 3100 takes 2 x 100 ft3/day of water, 800 lb-mole/day; a
  // pressure producer at 2900 makes -2 x 100 x 0.5 = -100 lb-mole/day.
  struct Back {
    const char* name;
    int code, code0;
    double QT, QTW;  // the target, and QTW as the last step left it
    int ISTAGE;      // 0: stage 0 alone; 1: stage 1 alone
    int expect;
  };
  const Back BACK[] = {
      {"2 back to 1: takes more than QT", 2, 1, 500, 0, 1, 1},
      {"2 back to 4", 2, 4, 500, 0, 1, 4},
      {"2 back to 3", 2, 3, 500, 0, 1, 3},
      {"2 stays under QT", 2, 1, 1000, 0, 1, 2},
      {"2 stays at stage 0", 2, 1, 500, 900, 0, 2},
      {"-2 back to -1 at stage 1: makes more than QT", -2, -1, -50, 0, 1, -1},
      {"-2 stays making less than QT", -2, -1, -150, 0, 1, -2},
      {"-2 back to -1 at stage 0 on the last step's rate", -2, -1, -150, -500, 0, -1},
      {"-2 stays at stage 0 on a last step's rate under QT", -2, -1, -150, -100, 0, -2},
      {"-2 of an oil-rate segment never goes back", -2, -4, -50, -500, 1, -2},
  };
  for (int IGEOM : GRIDS) {
    for (const Back& c : BACK) {
      SCOPED_TRACE(grid_name(IGEOM) + ": " + c.name);
      mesh_setup(IGEOM, 1);
      mesh_well(1, {1});
      if (c.code == 2)
        water_injector(1, c.QT, 3100.0, 0, 2);
      else
        molar_producer(1, c.QT, 2900.0);
      auto& W = WELLS;
      W.IWTYPE(1) = c.code;
      W.IWTYPE0(1) = c.code0;
      W.QTW(1) = c.QTW;
      mesh_stage(c.ISTAGE);
      EXPECT_EQ(W.IWTYPE(1), c.expect);
      if (c.ISTAGE == 1) {
        // The rates of the call are those at pressure control.
        EXPECT_NEAR(W.QWCL(1, 1), c.code == 2 ? 800.0 : -100.0, 1e-9);
        if (c.expect == -1) {
          EXPECT_EQ(W.QTW(1), c.QT);
        }
      }
    }
    {
      SCOPED_TRACE(grid_name(IGEOM) + ": code 3 injects as code 1");
      mesh_setup(IGEOM, 1);
      mesh_well(1, {1});
      water_injector(1, 40.0, 1e9, 0, 3);
      mesh_step();
      EXPECT_NEAR(WELLS.QWCL(1, 1), 40.0, 1e-5);
      EXPECT_NEAR(WELLS.PWCLEQ(1, 1), 3005.0, 1e-4);  // 10 ft3/day over WI lambda 2
    }
  }
}

TEST_F(MeshRates, ProducersAreShutBeyondTheirLimitsOrWithoutOil) {
  // An oil-rate producer is tested at stage 1 with the surface values of its stage 0.
  struct Case {
    const char* name;
    double GORLIM, WORLIM, oil, GORW, WORW;
    bool shut;
  };
  const Case CASES[] = {
      {"GOR at the limit", 0.5, 0.0, -100.0, 0.5, 3.0, false},
      {"GOR above the limit", 0.5, 0.0, -100.0, 0.5000001, 3.0, true},
      {"WOR at the limit", 0.0, 2.0, -100.0, 9.0, 2.0, false},
      {"WOR above the limit", 0.0, 2.0, -100.0, 9.0, 2.01, true},
      {"no oil under an active limit", 9.0, 0.0, 0.0, 0.0, 0.0, true},
      {"no oil and limits off", 0.0, 0.0, 0.0, 99.0, 99.0, false},
  };
  for (int IGEOM : GRIDS) {
    for (const Case& c : CASES) {
      SCOPED_TRACE(grid_name(IGEOM) + ": " + c.name);
      mesh_setup(IGEOM, 2);
      mesh_well(1, IGEOM == 20 ? std::vector<int>{1} : std::vector<int>{1, 2});
      oil_producer(1, -100.0, 0.0);
      auto& W = WELLS;
      W.GORLIM = c.GORLIM;
      W.WORLIM = c.WORLIM;
      W.QWPH(1, 1) = -10.0, W.QWPH(1, 2) = c.oil, W.QWPH(1, 3) = -5000.0;
      W.GORW(1) = c.GORW;
      W.WORW(1) = c.WORW;
      W.QTW(1) = W.QWCOMP(1, 1) = -7.0;
      for (int l = 1; l <= W.LZLAST(1); ++l) W.QWCL(1, l) = W.WCOMPF(1, l, 1) = W.WCOMPF(1, l, NC1) = -7.0;
      mesh_stage(1);
      EXPECT_EQ(W.IWTYPE(1), c.shut ? 0 : -4);
      if (c.shut) {
        for (double v : {W.QTW(1), W.GORW(1), W.WORW(1), W.H2OFW(1), W.QWPH(1, 1), W.QWPH(1, 2), W.QWPH(1, 3),
                         W.QWCOMP(1, 1)})
          EXPECT_EQ(v, 0.0);
        for (int l = 1; l <= W.LZLAST(1); ++l) {
          EXPECT_EQ(W.QWCL(1, l), 0.0);
          EXPECT_EQ(W.WCOMPF(1, l, 1), 0.0);
          EXPECT_EQ(W.WCOMPF(1, l, NC1), 0.0);
        }
      }
    }
  }
}

TEST_F(MeshRates, AllWellsShutEndsTheRunOnlyWhenTheSegmentsProducersAreShut) {
  struct Case {
    const char* name;
    double GORLIM, WORLIM;
    std::vector<int> types, types0;  // IWTYPE and IWTYPE0 of the wells
    bool no_completions;             // grid type 30: well 1 has none
    int expect;
  };
  const Case CASES[] = {
      {"limits off, every producer shut", 0.0, 0.0, {0, 0}, {-1, -2}, false, 0},
      {"GOR limit, every producer shut", 0.5, 0.0, {0, 1}, {-1, 1}, false, 1},
      {"WOR limit, every producer shut", 0.0, 2.0, {0, 0}, {-4, -2}, false, 1},
      {"GOR limit, a producer still open", 0.5, 0.0, {0, -2}, {-1, -2}, false, 0},
      {"GOR limit, injectors only", 0.5, 0.0, {1, 2}, {1, 2}, false, 0},
      {"GOR limit, an open producer without completions", 0.5, 0.0, {-1, 0}, {-1, -1}, true, 0},
  };
  for (int IGEOM : GRIDS) {
    for (const Case& c : CASES) {
      if (c.no_completions && IGEOM == 20) continue;
      SCOPED_TRACE(grid_name(IGEOM) + ": " + c.name);
      mesh_setup(IGEOM, 1, 2);
      auto& W = WELLS;
      W.GORLIM = c.GORLIM;
      W.WORLIM = c.WORLIM;
      for (int w = 1; w <= 2; ++w) {
        mesh_well(w, {1});
        if (c.types[w - 1] > 0) water_injector(w, 10.0, 1e9, 0, c.types[w - 1]);
        if (c.types[w - 1] < 0) molar_producer(w, -10.0, 0.0);
        W.IWTYPE(w) = c.types[w - 1];
        W.IWTYPE0(w) = c.types0[w - 1];
      }
      if (c.no_completions) {
        W.LZLAST(1) = 0;
        W.QWCL(1, 1) = W.QTW(1) = W.QWCOMP(1, 1) = W.PWCLEQ(1, 1) = -3.0;
      }
      open_unit(2, "TEST.ECH", Status::Replace);
      testing::internal::CaptureStdout();
      const int shut = mesh_stage(0);
      flush_all_units();
      const std::string console = testing::internal::GetCapturedStdout();
      close_unit(2);
      EXPECT_EQ(shut, c.expect);
      if (c.expect == 1) {
        EXPECT_EQ(console,
                  "\n ***** MESSAGE *****\n STOP AT SUBROUTINE RATES BECAUSE ALL WELLS REACH WOR AND/OR GOR "
                  "LIMITS\n");
        EXPECT_EQ(test::read_lines(dir / "TEST.ECH"),
                  (std::vector<std::string>{
                      "", " ***** MESSAGE *****",
                      " STOP AT SUBROUTINE RATES BECAUSE ALL WELLS REACH WOR AND/OR GOR LIMITS"}));
      } else {
        EXPECT_EQ(console, "");
        EXPECT_TRUE(test::read_lines(dir / "TEST.ECH").empty());
      }
      EXPECT_EQ(W.IWCUR, 3);
      if (c.no_completions) {
        // Skipped whole: its code and values are those from before the call.
        EXPECT_EQ(W.IWTYPE(1), -1);
        for (double v : {W.QWCL(1, 1), W.QTW(1), W.QWCOMP(1, 1), W.PWCLEQ(1, 1)}) EXPECT_EQ(v, -3.0);
      }
    }
  }
}

TEST_F(MeshRates, HeadsRunDownTheCompletionListFromTheFirst) {
  // c = 1/288 psi per ft per lbm/ft3: the head between completions l and l+1 is (rho_l HWCL_l +
  // rho_l+1 HWCL_l+1) / 288, always added, whichever way the list runs.
  struct Case {
    const char* name;
    int code;
    std::vector<double> hwcl;
    std::vector<double> expect;  // PWCL of the completions above PWCL(1) = 3000
  };
  const Case CASES[] = {
      {"producer, 50 lbm/ft3 over 10 and 10 ft", -2, {10.0, 10.0}, {0.0, 1000.0 / 288.0}},
      {"injector, 62.4 lbm/ft3 over 10 and 10 ft", 2, {10.0, 10.0}, {0.0, 1248.0 / 288.0}},
      {"producer at one depth", -2, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
      {"injector at one depth", 2, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
      {"producer over 5, 10 and 5 ft", -2, {5.0, 10.0, 5.0}, {0.0, 750.0 / 288.0, 1500.0 / 288.0}},
      {"one completion", -2, {10.0}, {0.0}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const int N = int(c.hwcl.size());
    mesh_setup(30, N);
    std::vector<int> blocks;
    for (int n = 1; n <= N; ++n) {
      blocks.push_back(n);
      only_oil(n, {1.0, 1.0, 0.5, 50.0, 1.0});
    }
    mesh_well(1, blocks, 2.0, c.hwcl);
    if (c.code == 2)
      water_injector(1, 0.0, 3000.0, 0, 2);
    else
      control(1, -2, 3000.0);
    mesh_stage(0);
    for (int l = 1; l <= N; ++l) {
      EXPECT_NEAR(WELLS.PWCL(1, l) - 3000.0, c.expect[l - 1], 1e-6) << "completion " << l;
      EXPECT_EQ(WELLS.PWCLEQ(1, l), WELLS.PWCL(1, l));
    }
  }
  for (int code : {-2, 2}) {
    SCOPED_TRACE("grid type 20: no head; a pressure producer's completion pressure follows PWCL at stage 0");
    mesh_setup(20, 1);
    mesh_well(1, {1});
    if (code == 2)
      water_injector(1, 0.0, 3000.0, 0, 2);
    else
      control(1, -2, 3000.0);
    WELLS.PWCLEQ(1, 1) = 2999.0;
    mesh_stage(0);
    EXPECT_EQ(WELLS.PWCL(1, 1), 3000.0);
    EXPECT_EQ(WELLS.PWCLEQ(1, 1), code == -2 ? 3000.0 : 2999.0);
  }
}

TEST_F(MeshRates, ASwitchAtALaterCompletionPutsTheFirstAtPBH) {
  // Completions of WI 2 in control volumes of oil (L 1, M 0.5); HWCL 10 ft each.
  auto& W = WELLS;
  {
    SCOPED_TRACE("injector: only completion 2 (3010 psia) needs more than PBH");
    // 200 lb-mole/day of water split evenly: 25 ft3/day each, 12.5 psi over 3000 and 3010.
    mesh_setup(30, 2);
    BLOCKSTATE.PRES(2) = 3010.0;
    mesh_well(1, {1, 2}, 2.0, {10.0, 10.0});
    water_injector(1, 200.0, 3015.0, 1);
    W.PWCL(1, 1) = W.PWCLEQ(1, 1) = 1234.0;
    mesh_stage(0);
    EXPECT_EQ(W.IWTYPE(1), 2);
    EXPECT_EQ(W.PWCL(1, 1), 3015.0);
    EXPECT_EQ(W.PWCLEQ(1, 1), 3015.0);
    // The head of the injected water from completion 1, in the same call.
    EXPECT_NEAR(W.PWCL(1, 2), 3015.0 + 20.0 * 62.4 / 288.0, 1e-6);
    EXPECT_NEAR(W.QWCL(1, 1), 100.0, 1e-12);
  }
  {
    SCOPED_TRACE("molar-rate producer: only completion 3 (2950 psia) needs less than PBH");
    // -400 lb-mole/day split evenly: each completion needs 100 psi below its control volume.
    mesh_setup(30, 4);
    BLOCKSTATE.PRES(3) = 2950.0;
    mesh_well(1, {1, 2, 3, 4}, 2.0, {10.0, 10.0, 10.0, 10.0});
    molar_producer(1, -400.0, 2875.0);
    W.PWCL(1, 1) = W.PWCLEQ(1, 1) = 1234.0;
    mesh_stage(0);
    W.ISWITCH(1) = 1;
    mesh_stage(1);
    EXPECT_EQ(W.IWTYPE(1), -2);
    EXPECT_EQ(W.PWCL(1, 1), 2875.0);
    EXPECT_EQ(W.PWCLEQ(1, 1), 2875.0);
    const double needs[] = {2900.0, 2850.0, 2900.0};
    for (int l = 2; l <= 4; ++l) EXPECT_NEAR(W.PWCLEQ(1, l), needs[l - 2], 1e-9) << "completion " << l;
  }
  {
    SCOPED_TRACE("oil-rate producer switching at completion 2 leaves completion 3 as it was");
    mesh_setup(30, 3);
    BLOCKSTATE.PRES(2) = 2990.0;
    mesh_well(1, {1, 2, 3}, 2.0, {10.0, 10.0, 10.0});
    oil_producer(1, -30.0, 0.0);
    mesh_step();
    const double need1 = W.PWCLEQ(1, 1), need2 = W.PWCLEQ(1, 2);
    ASSERT_LT(need2, need1);
    W.PBH(1) = 0.5 * (need1 + need2);
    W.ISWITCH(1) = 1;
    W.PWCL(1, 3) = W.PWCLEQ(1, 3) = 1234.0;
    mesh_stage(1);
    EXPECT_EQ(W.IWTYPE(1), -2);
    EXPECT_EQ(W.PWCL(1, 1), W.PBH(1));
    EXPECT_EQ(W.PWCL(1, 2), need2);
    EXPECT_EQ(W.PWCLEQ(1, 2), need2);
    EXPECT_EQ(W.PWCL(1, 3), 1234.0);
    EXPECT_EQ(W.PWCLEQ(1, 3), 1234.0);
  }
}

TEST_F(MeshRates, CompletionsThatCannotFlowGiveNoRateAndNoNaN) {
  // Completion 2 (grid type 30), or the only one, in a control volume whose phases are all immobile;
  // an oil-rate producer without a target; a stream without stock-tank gas (decane alone).
  enum State { Immobile, NoTarget, NoGas };
  for (int IGEOM : GRIDS) {
    for (State state : {Immobile, NoTarget, NoGas}) {
      for (int code : {1, 2, -1, -2, -4}) {
        if (state != Immobile && code != -4) continue;
        SCOPED_TRACE(grid_name(IGEOM) + ", state " + std::to_string(state) + ", code " +
                     std::to_string(code));
        const int N = IGEOM == 20 ? 1 : 2;
        mesh_setup(IGEOM, N);
        std::vector<int> blocks = {1, 2};
        blocks.resize(N);
        mesh_well(1, blocks, 2.0, std::vector<double>(N, 10.0));
        if (state == Immobile) only_oil(N, {0.0, 1.0, 0.5, 45.0, 1.0});
        if (state == NoGas)
          for (int n = 1; n <= N; ++n)
            for (int k = 1; k <= 3; ++k) BLOCKSTATE.XPH(n, 2, k) = k == 3 ? 1.0 : 0.0;
        if (code == 1) water_injector(1, 100.0, 3500.0, 1);
        if (code == 2) water_injector(1, 1e9, 3100.0, 0, 2);
        if (code == -1) molar_producer(1, -100.0, 2500.0, 1);
        if (code == -2) control(1, -2, 2900.0);
        if (code == -4) oil_producer(1, state == NoTarget ? 0.0 : -20.0, 2500.0, 1);
        WELLS.GORLIM = 100.0;
        mesh_step();
        const auto& W = WELLS;
        std::vector<double> all = {W.QTW(1), W.H2OFW(1), W.QWTOT(1), W.GORW(1), W.WORW(1)};
        for (int p = 1; p <= 3; ++p) all.push_back(W.QWPH(1, p));
        for (int k = 1; k <= NC1; ++k) all.push_back(W.QWCOMP(1, k));
        for (int l = 1; l <= N; ++l) {
          for (double v : {W.QWCL(1, l), W.PWCL(1, l), W.PWCLEQ(1, l), W.QVCL(1, l)}) all.push_back(v);
          for (int k = 1; k <= NC1; ++k) all.push_back(W.WCOMPF(1, l, k));
        }
        for (double v : all) EXPECT_TRUE(std::isfinite(v)) << v;
        if (state == Immobile) {
          EXPECT_EQ(W.QWCL(1, N), 0.0);
          if (code != 2 && code != -2) {
            EXPECT_EQ(W.PWCLEQ(1, N), 3000.0);  // its block pressure
          }
        }
        if (state == NoTarget) {
          EXPECT_EQ(W.QTW(1), 0.0);
          EXPECT_EQ(W.IWTYPE(1), 0);  // no oil under the active limit
        }
        if (state == NoGas) {
          EXPECT_EQ(W.GORW(1), 0.0);
          EXPECT_NEAR(W.QWPH(1, 2), -20.0, 1e-12);
        }
      }
    }
  }
}

}  // namespace
}  // namespace mrx
