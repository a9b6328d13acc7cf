// Henry's-law constants and their table, and the phase-1 properties of an aqueous phase with dissolved
// components. Reference values are steam-table and measured solubility data, or worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "fluid/fluid.hpp"
#include "fluid/henry.hpp"
#include "pressure/deriv_fixture.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

void water_constants() {
  set_constants();
}

TEST(HenryWater, SaturatedWaterMatchesSteamTables) {
  water_constants();
  // Steam tables: 25 C (77 F) 3.169 kPa, 18.07 cm3/mol; 100 C (212 F) 101.42 kPa, 18.80 cm3/mol.
  struct Row {
    double F, psat_atm, v_litre;
  };
  for (const Row& r : {Row{77.0, 3.169 / 101.325, 0.01807}, Row{212.0, 101.42 / 101.325, 0.01880}}) {
    const WaterAtTemperature W = water_at_temperature(r.F);
    EXPECT_NEAR(W.PSAT / r.psat_atm, 1.0, 0.02) << r.F;
    EXPECT_NEAR(W.VW / r.v_litre, 1.0, 0.001) << r.F;
  }
  // At 90 F or below the fugacity coefficient of saturated water is exactly 1.
  const WaterAtTemperature W = water_at_temperature(77.0);
  EXPECT_EQ(W.FW, W.PSAT);
  EXPECT_LT(water_at_temperature(212.0).FW, water_at_temperature(212.0).PSAT);
}

TEST(HenryWater, ConstantsAgreeWithMeasuredSolubilities) {
  water_constants();
  const WaterAtTemperature W = water_at_temperature(77.0);
  // Mole-fraction Henry constants of gases in water at 25 C, atm (compilations of measured data):
  // CO2 1.65e3, N2 8.65e4, H2S 5.5e2, CH4 4.1e4. The correlations of CO2 and of the hydrocarbons
  // are fitted over reservoir temperatures and lie about 20% low at 25 C; N2 and H2S lie within 8%.
  struct Row {
    const char* name;
    double TC, PC, MW, H, tol;
  };
  for (const Row& r :
       {Row{"CO2", 547.38, 1070.0, 44.01, 1.65e3, 0.25}, Row{"N2", 227.16, 491.6, 28.01, 8.65e4, 0.08},
        Row{"H2S", 671.76, 1296.3, 34.08, 5.5e2, 0.08}, Row{"C1", 343.01, 667.0, 16.04, 4.1e4, 0.25}}) {
    const HenryConstant H = henry_constant(r.TC, r.PC, r.MW, 0.0, W);
    EXPECT_NEAR(H.H0 / r.H, 1.0, r.tol) << r.name;
    EXPECT_EQ(H.G, 1.0) << r.name;
  }
  // Partial molar volume of CO2 at infinite dilution at 25 C is about 34 cm3/mol.
  EXPECT_NEAR(henry_constant(547.38, 1070.0, 44.01, 0.0, W).V8, 0.034, 0.003);
}

TEST(HenryWater, RecognitionSalinityAndHeavyComponents) {
  water_constants();
  const WaterAtTemperature W = water_at_temperature(77.0);
  const HenryConstant co2 = henry_constant(547.38, 1070.0, 44.01, 0.0, W);
  // CO2 critical data with molar mass 47 is a hydrocarbon: the same constant as any molar-mass-47
  // hydrocarbon, whatever its critical data.
  const HenryConstant fake = henry_constant(547.38, 1070.0, 47.0, 0.0, W);
  EXPECT_EQ(fake.H0, henry_constant(700.0, 600.0, 47.0, 0.0, W).H0);
  EXPECT_GT(std::fabs(fake.H0 / co2.H0 - 1.0), 0.5);
  // Salinity 1e5 ppm at 298.15 K: s = -1.71e-5 * 1e5 * 0.101858 = -0.174178, g = 10^s = 0.669610 (by hand).
  const HenryConstant brine = henry_constant(547.38, 1070.0, 44.01, 1e5, W);
  EXPECT_NEAR(brine.G, 0.669610, 2e-6);
  EXPECT_EQ(brine.H0, co2.H0);
  const HenryConstant n2 = henry_constant(227.16, 491.6, 28.01, 1e5, W);
  EXPECT_EQ(n2.G, 1.0);
  // From molar mass 145 a component is insoluble.
  EXPECT_EQ(henry_constant(1200.0, 250.0, 145.0, 0.0, W).H0, 1e12);
  EXPECT_EQ(henry_constant(1300.0, 200.0, 150.0, 0.0, W).H0, 1e12);
  EXPECT_LT(henry_constant(1200.0, 250.0, 144.9, 0.0, W).H0, 1e12);
  // Above 700 K the vapour-pressure correlation is held at 700 K, so the vapour pressure stops rising.
  // (Only reachable by this helper: the table routine refuses temperatures at water's critical point.)
  EXPECT_EQ(water_at_temperature(900.0).PSAT, water_at_temperature(1000.0).PSAT);
}

struct HenryTable : test::DeckTest {
  void load(int NC) {
    test::allocate_limits(4, 3, 3);
    water_constants();
    open_unit(2, "TEST.ECH", Status::Unknown);
    COMPONENTS.NC = NC;
    ROCKFLUID.TEMPF = 77.0;
  }
  void component(int I, const char* a, const char* b, double TC, double PC, double MW) {
    auto& C = COMPONENTS;
    C.CNAME(I, 1) = a;
    C.CNAME(I, 2) = b;
    C.TCRIT(I) = TC;
    C.PCRIT(I) = PC;
    C.CMW(I) = MW;
  }
};

TEST_F(HenryTable, PrintsTheTableAndKeepsTheConstants) {
  load(3);
  AQUEOUS.SLNTY = 1e5;
  component(1, "CO2 ", "    ", 547.38, 1070.0, 44.01);
  component(2, "C1  ", "    ", 343.01, 667.0, 16.04);
  component(3, "C20+", "    ", 1400.0, 160.0, 282.0);
  HENRY_PRINT();
  const auto lines = echo();
  test::expect_block(
      lines, {"", " Gas Solubility in water from Henrys law", "", "   Fuga(i) = x(i) * H(i,w)", "", "  where",
              "  Fuga(i) - fugacity of component i in water", "  x(i)    - mol frac. of component i in water",
              "  H(i,w)  - Henrys constant for component i", "", "   Ln[H(i)/H(i,0)] = v8(i) * (P-P0)/(RT)",
              "", "  where", "  H(i,0)  - Henrys constant at low pressure, P0",
              "  V8(i)   - partial molar volume of component i", "          at water at infinite dilution",
              "", "    NAME      TC(R)    PC(psi)      MW        V8(m3/g-mol)    H(i,0)(atm)", ""});
  ASSERT_GE(lines.size(), 3u);
  const std::vector<std::string> rows(lines.end() - 3, lines.end());
  // Fixed columns: name 8, 3X, F8.2, 4X, F7.2, 3X, F7.2, then 3X G15.6, 2X G15.6 (40 + 18 + 17).
  EXPECT_EQ(rows[0].substr(0, 40), "CO2          547.38    1070.00     44.01");
  EXPECT_EQ(rows[2].substr(0, 40), "C20+        1400.00     160.00    282.00");
  EXPECT_EQ(rows[2].substr(58), "     0.100000E+13");
  for (const auto& r : rows) ASSERT_EQ(r.size(), 75u) << r;
  double v8[3], h[3];
  for (int i = 0; i < 3; ++i) ASSERT_EQ(std::sscanf(rows[i].c_str() + 40, "%lf %lf", &v8[i], &h[i]), 2);
  // The printed CO2 constant is the fresh-water one (checked against measured data above); the kept
  // one is divided by the salinity factor (g = 0.669610, worked by hand for 1e5 ppm at 298.15 K).
  EXPECT_NEAR(h[0] / henry_constant(547.38, 1070.0, 44.01, 0.0, water_at_temperature(77.0)).H0, 1.0, 1e-5);
  EXPECT_NEAR(AQUEOUS.HENRY0(1) * 0.669610 / h[0], 1.0, 1e-5);
  EXPECT_NEAR(AQUEOUS.HENRY0(2) / h[1], 1.0, 1e-5);
  EXPECT_EQ(AQUEOUS.HENRY0(3), 1e12);
  // The pressure factor is exp(V8 / RT), RT = 0.0820597 * 298.15 litre atm/mole.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(std::log(AQUEOUS.HENRYPF(i + 1)) * 0.0820597 * 298.15 / v8[i], 1.0, 1e-5) << i;
}

TEST_F(HenryTable, RefusesAReservoirAboveTheCriticalPointOfWater) {
  load(1);
  component(1, "C1  ", "    ", 343.01, 667.0, 16.04);
  set_stop_echo_unit(2);
  // 705 F is 647.04 K, below 647.3 K; 706 F is 647.59 K.
  ROCKFLUID.TEMPF = 705.0;
  HENRY_PRINT();
  EXPECT_TRUE(std::isfinite(AQUEOUS.HENRY0(1)));
  ROCKFLUID.TEMPF = 706.0;
  EXPECT_THROW(HENRY_PRINT(), RunStopped);
  test::expect_tail(echo(),
                    {"", " ***** ERROR *****", " GAS SOLUBILITY IN WATER (ISOLU = 1) NEEDS A RESERVOIR",
                     " TEMPERATURE BELOW THE CRITICAL TEMPERATURE OF WATER, 647.3 K",
                     " RESERVOIR TEMPERATURE:     706.00 F =     647.59 K"});
}

// Phase-1 properties ------------------------------------------------------------------------------

struct AqueousMix : test::DeckTest {
  // Block 1 water + gas, 2 water + oil, 3 water only; one dissolved component of molar mass 44.
  void load(int ISOLU) {
    test::allocate_limits(3, 3, 1);
    GRID.NB = 3;
    COMPONENTS.NC = 1;
    COMPONENTS.NP = 3;
    COMPONENTS.CMW(1) = 44.0;
    ROCKFLUID.MW = 18.0;
    ROCKFLUID.VISCW = 0.5;
    AQUEOUS.ISOLU = ISOLU;
    auto& S = BLOCKSTATE;
    const int gas[3] = {1, 0, 0}, oil[3] = {0, 1, 0};
    for (int i = 1; i <= 3; ++i) {
      S.IPHASE(i, 1) = 1;
      S.IPHASE(i, 2) = oil[i - 1];
      S.IPHASE(i, 3) = gas[i - 1];
      S.DENM(i, 1) = 3.47;
      S.DENMAS(i, 1) = 3.47 * 18.0;
      S.DENM(i, 2) = oil[i - 1] ? 2.0 : 0.0;
      S.DENM(i, 3) = gas[i - 1] ? 0.5 : 0.0;
      S.VISCPH(i, 3) = gas[i - 1] ? 0.02 : 0.0;
      AQUEOUS.XWAQ(i) = 0.98;
      S.XPH(i, 1, 1) = 0.02;
    }
  }
};

TEST_F(AqueousMix, DensitiesMixWhereGasIsPresentWithDissolvedGas) {
  load(1);
  AQ_PROP_MIX();
  const auto& S = BLOCKSTATE;
  // 1 / (0.98/3.47 + 0.02/0.5) = 3.1015374; mass (0.98*18 + 0.02*44) * 3.1015374 = 57.440472.
  EXPECT_NEAR(S.DENM(1, 1), 3.1015374, 1e-7);
  EXPECT_NEAR(S.DENMAS(1, 1), 57.440472, 1e-6);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(S.DENM(i, 1), 3.47) << i;
    EXPECT_EQ(S.DENMAS(i, 1), 3.47 * 18.0) << i;
  }
}

TEST_F(AqueousMix, DensitiesMixWithTheOilWithoutDissolvedGas) {
  load(0);
  auto& S = BLOCKSTATE;
  AQUEOUS.XWAQ(3) = 1.0;  // water only, nothing dissolved
  S.XPH(3, 1, 1) = 0.0;
  AQ_PROP_MIX();
  // Oil slot density 2.0: 1 / (0.98/3.47 + 0.02/2.0) = 3.4197300; mass 18.52 * 3.4197300 = 63.333399.
  EXPECT_NEAR(S.DENM(2, 1), 3.4197300, 1e-7);
  EXPECT_NEAR(S.DENMAS(2, 1), 63.333399, 1e-6);
  // Without an oil phase (slot density 0) the pure-water properties stand: no 0/0.
  for (int i : {1, 3}) {
    EXPECT_EQ(S.DENM(i, 1), 3.47) << i;
    EXPECT_EQ(S.DENMAS(i, 1), 3.47 * 18.0) << i;
  }
}

TEST_F(AqueousMix, ViscosityMixesWithTheGasWherePresent) {
  load(1);
  AQ_VISC_MIX();
  const auto& S = BLOCKSTATE;
  EXPECT_NEAR(S.VISCPH(1, 1), 0.98 * 0.5 + 0.02 * 0.02, 1e-15);
  EXPECT_EQ(S.VISCPH(2, 1), 0.5);  // oil, no gas: the water viscosity
  EXPECT_EQ(S.VISCPH(3, 1), 0.5);
}

// Initial aqueous state ---------------------------------------------------------------------------

// A 2x2x1 grid: block 1 (cell 1,1) oil and gas, 2 (2,1) oil only with no CO2 in its feed, 3 (1,2)
// water only, 4 (2,2) gas only. Components CO2, C1 and a heavy end of molar mass 150. The Henry
// constants and fugacity coefficients are set by hand, so each block's aqueous fractions are the
// closed form x_k = exp(lnphi_k) P y_k / (H0_k PF_k^P) with P in atm.
struct InitialAqueous : test::DeckTest {
  static constexpr int NB = 4, NC = 3;
  const double H0[NC] = {1.6e3, 4.0e4, 1e12}, PF[NC] = {1.0005, 1.0012, 1.002};
  const double PSIA[NB] = {2000.0, 1500.0, 1800.0, 2500.0}, NW[NB] = {50.0, 60.0, 70.0, 80.0};
  const double LNPHI[NC] = {-0.3, 0.05, -2.0};
  const double Y[NC] = {0.2, 0.7, 0.1};  // hydrocarbon composition of the phase Henry's law reads
  void SetUp() override {
    test::DeckTest::SetUp();
    test::allocate_limits(NB, 3, NC);
    open_unit(2, "TEST.ECH", Status::Unknown);
    set_stop_echo_unit(2);
    auto& G = GRID;
    G.NB = NB, G.NX = 2, G.NY = 2, G.NZ = 1;
    G.IBLK.allocate(2, 2, 1);
    G.IBLK(1, 1, 1) = 1, G.IBLK(2, 1, 1) = 2, G.IBLK(1, 2, 1) = 3, G.IBLK(2, 2, 1) = 4;
    auto& C = COMPONENTS;
    C.NC = NC, C.NC1 = NC + 1, C.NP = 3;
    const double mw[NC] = {44.01, 16.04, 150.0};
    ROCKFLUID.MW = 18.015;
    ROCKFLUID.VISCW = 0.5;
    RUNCONTROL.ISTART = 1;
    AQUEOUS.ISOLU = 1;
    auto& A = AQUEOUS;
    auto& S = BLOCKSTATE;
    const int oil[NB] = {1, 1, 0, 0}, gas[NB] = {1, 0, 0, 1};
    for (int k = 1; k <= NC; ++k) {
      C.CMW(k) = mw[k - 1];
      A.HENRY0(k) = H0[k - 1];
      A.HENRYPF(k) = PF[k - 1];
      BALANCE.CUMORIG(k) = 1000.0 * k;
    }
    BALANCE.CUMORIG(NC + 1) = 280.0;
    for (int i = 1; i <= NB; ++i) {
      GRID.VB(i) = 100.0 * i;
      S.PRES(i) = PSIA[i - 1];
      S.IPHASE(i, 1) = 1, S.IPHASE(i, 2) = oil[i - 1], S.IPHASE(i, 3) = gas[i - 1];
      S.DENM(i, 1) = 3.4;
      S.DENM(i, 2) = oil[i - 1] ? 2.0 : 0.0;
      S.DENM(i, 3) = gas[i - 1] ? 0.6 : 0.0;
      S.PMOLES(i, 1) = NW[i - 1];
      S.TNK(i, NC + 1) = NW[i - 1];
      for (int k = 1; k <= NC; ++k) {
        S.OMFR(i, k) = Y[k - 1];
        // The flash leaves ln(f / P) = ln phi + ln y of its phase; the slots' compositions play no part
        // (a relabelling may have moved them), so the gas slot holds something else.
        S.XPH(i, 3, k) = gas[i - 1] ? 0.5 : 0.0;
        S.XPH(i, 2, k) = 0.25;
        A.LNPHIHC(i, 2, k) = LNPHI[k - 1] + std::log(Y[k - 1]);
        S.XPH(i, 1, k) = 0.3;  // stale values the start-up replaces
      }
    }
    S.OMFR(2, 1) = 0.0;  // no CO2 in block 2
  }
  double expected_x(int i, int k) const {
    const double P = PSIA[i - 1] / sp(14.696);
    return std::exp(LNPHI[k - 1]) * P * Y[k - 1] / (H0[k - 1] * std::pow(PF[k - 1], P));
  }
};

TEST_F(InitialAqueous, DissolvesByHenrysLawPerBlock) {
  HENRY_SOLUB();
  const auto& A = AQUEOUS;
  const auto& S = BLOCKSTATE;
  double dissolved[NC] = {0, 0, 0};
  for (int i : {1, 2, 4}) {
    const double P = PSIA[i - 1] / sp(14.696);
    double sum = 0.0;
    for (int k = 1; k <= NC; ++k) {
      EXPECT_NEAR(A.HENRYC(i, k) / (H0[k - 1] * std::pow(PF[k - 1], P)), 1.0, 1e-14) << i << k;
      // Henry's law f = x H: CO2 absent from block 2's feed does not dissolve there; the heavy end never.
      const double x = (i == 2 && k == 1) || k == 3 ? 0.0 : expected_x(i, k);
      EXPECT_NEAR(S.XPH(i, 1, k), x, 1e-15) << i << k;
    }
    for (int k = 1; k <= NC; ++k) sum += S.XPH(i, 1, k);
    EXPECT_NEAR(A.XWAQ(i), 1.0 - sum, 1e-15) << i;
    EXPECT_EQ(A.AQXW(i), A.XWAQ(i)) << i;
    const double x = A.XWAQ(i), nw = NW[i - 1];
    EXPECT_NEAR(A.AQDISS(i), (1.0 - x) * nw / x, 1e-12) << i;
    EXPECT_NEAR(S.PMOLES(i, 1), nw / x, 1e-12) << i;
    EXPECT_EQ(A.TNKW(i, NC + 1), nw);
    EXPECT_NEAR(A.AQCONC(i, NC + 1), nw / GRID.VB(i), 1e-15);
    for (int k = 1; k <= NC; ++k) {
      EXPECT_NEAR(A.TNKW(i, k), S.XPH(i, 1, k) * nw / x, 1e-12) << i << k;
      EXPECT_NEAR(A.AQCONC(i, k), A.TNKW(i, k) / GRID.VB(i), 1e-15);
      dissolved[k - 1] += A.TNKW(i, k);
    }
  }
  EXPECT_GT(dissolved[0], 0.0);
  // The water-only block: pure water, nothing dissolved, its own phase-1 density.
  EXPECT_EQ(A.XWAQ(3), 1.0);
  EXPECT_EQ(A.AQDISS(3), 0.0);
  EXPECT_EQ(A.TNKW(3, NC + 1), NW[2]);
  EXPECT_EQ(S.DENM(3, 1), 3.4);
  for (int k = 1; k <= NC; ++k) EXPECT_EQ(S.XPH(3, 1, k), 0.0) << k;
  // The oil-only block keeps its pure-water density; the gas blocks mix (checked in AqueousMix).
  EXPECT_EQ(S.DENM(2, 1), 3.4);
  EXPECT_LT(S.DENM(1, 1), 3.4);
  // The balance totals grow by exactly the dissolved moles; the water total is unchanged.
  for (int k = 1; k <= NC; ++k) {
    EXPECT_NEAR(BALANCE.CUMORIG(k), 1000.0 * k + dissolved[k - 1], 1e-9) << k;
    EXPECT_EQ(BALANCE.CUMINPL(k), BALANCE.CUMORIG(k));
    EXPECT_EQ(COMPONENTS.TNKTOL(k), BALANCE.CUMORIG(k) * (sp(0.001) / NB));
  }
  EXPECT_EQ(BALANCE.CUMORIG(NC + 1), 280.0);
}

TEST_F(InitialAqueous, RestartKeepsTheAqueousState) {
  RUNCONTROL.ISTART = 2;
  auto& A = AQUEOUS;
  for (int i = 1; i <= NB; ++i) {
    A.XWAQ(i) = 0.9;
    A.TNKW(i, 1) = 5.0;
    A.AQDISS(i) = 5.5;
  }
  HENRY_SOLUB();
  for (int i = 1; i <= NB; ++i) {
    EXPECT_EQ(A.XWAQ(i), 0.9);
    EXPECT_EQ(A.TNKW(i, 1), 5.0);
    EXPECT_EQ(A.AQDISS(i), 5.5);
    EXPECT_EQ(BLOCKSTATE.XPH(i, 1, 1), 0.3);
    // The stored phase-1 density is the step's and is not mixed again.
    EXPECT_EQ(BLOCKSTATE.DENM(i, 1), 3.4);
  }
  EXPECT_EQ(BALANCE.CUMORIG(1), 1000.0);
  EXPECT_EQ(BALANCE.CUMINPL(1), 0.0);
  const double P = PSIA[0] / sp(14.696);
  EXPECT_NEAR(A.HENRYC(1, 2) / (H0[1] * std::pow(PF[1], P)), 1.0, 1e-14);
}

TEST_F(InitialAqueous, StopsWhenNoWaterWouldBeLeft) {
  // A C1 fugacity of e^12 P in block 4 makes its aqueous fraction exceed 1.
  AQUEOUS.LNPHIHC(4, 2, 2) = 12.0;
  EXPECT_THROW(HENRY_SOLUB(), RunStopped);
  const auto lines = echo();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(
      lines[lines.size() - 2],
      " GAS SOLUBILITY IN WATER: THE AQUEOUS MOLE FRACTIONS OF BLOCK      4 (I,J,K) = (   2,   2,   1)");
  EXPECT_EQ(lines[lines.size() - 3], " ***** ERROR *****");
  double sum = 0.0;
  ASSERT_EQ(std::sscanf(lines.back().c_str(), " SUM TO %lf", &sum), 1);
  EXPECT_NEAR(
      sum,
      std::exp(12.0) * 2500.0 / sp(14.696) / (4.0e4 * std::pow(1.0012, 2500.0 / sp(14.696))) +
          std::exp(-0.3) * 2500.0 / sp(14.696) * 0.2 / (1.6e3 * std::pow(1.0005, 2500.0 / sp(14.696))),
      1e-5 * sum);
}

}  // namespace
}  // namespace mrx
