// HYSTINIT: the Land constants by model code and their refusals (exact error blocks), the phase-state
// codes, and the first path state of every hysteresis digit, with the gas drainage value at the
// initial gas saturation by model code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

/// Four blocks: code 123 (0.3, 0.4, 0.3), code 13 (0.6, 0, 0.4), code 12 (0.08, 0.92, 0) with water
/// below S1C, and code 23 (0, 0.5, 0.5). Residuals 0.2, 0.3 (oil against water), 0.1, 0.05; gas end
/// point 0.7 and exponent 2.5; S1C 0.1, S2C 0.05, S3C 0.02.
struct Hystinit : test::RockFluidTest {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    grid(4, 1, 1, 3);
    auto& R = RELPERM;
    R.S1RW.fill(0.2);
    R.S2RW1.fill(0.3);
    R.S2RW2.fill(0.1);
    R.S3RW.fill(0.05);
    R.P3RW.fill(0.7);
    R.E3W.fill(2.5);
    R.SC(1) = 0.1;
    R.SC(2) = 0.05;
    R.SC(3) = 0.02;
    R.IHYST = 1;
    saturations(1, {0.3, 0.4, 0.3});
    saturations(2, {0.6, 0.0, 0.4});
    saturations(3, {0.08, 0.92, 0.0});
    saturations(4, {0.0, 0.5, 0.5});
    open_unit(2, "TEST.ECH");
  }
  void digits(int w, int o, int g) {
    RELPERM.IHYSTPH(1) = w;
    RELPERM.IHYSTPH(2) = o;
    RELPERM.IHYSTPH(3) = g;
  }
  /// The echo file's lines after a stop of HYSTINIT (none when it returns).
  std::vector<std::string> refused() {
    try {
      HYSTINIT();
    } catch (const RunStopped& s) {
      EXPECT_NE(s.exit_code, 0);
      flush_all_units();
      return test::read_lines(dir / "TEST.ECH");
    }
    return {};
  }
};

TEST_F(Hystinit, LandConstantsByModelCode) {
  auto& R = RELPERM;
  struct Case {
    const char* name;
    int IPERM, w, o, g, ILAND;
    double water, oil, gas;  // CLAND(i, 1..3) of every block; 7 where nothing is set
  };
  // Corey-type sets: water 1/0.2 - 1/(1 - 0.05 - 0.02), oil 1/max(0.3, 0.1) - 1/(1 - 0.1 - 0.02),
  // gas 1/0.05 - 1/(1 - 0.1 - 0.05). QVKR3P sets (below): water 1/max(0.15, 0.25), oil
  // 1/max(0.3, 0.2), gas 1/max(0.05, 0.08), with the same critical terms. Jerauld: 1/0.25 - 1.
  const double cw = 1 / 0.93, co = 1 / 0.88, cg = 1 / 0.85;
  const Case CASES[] = {
      {"model 2, every phase", 2, 1, 1, 3, 0, 5 - cw, 1 / 0.3 - co, 20 - cg},
      {"model 4, gas only", 4, 0, 0, 3, 0, 7, 7, 20 - cg},
      {"model 7, every phase", 7, 4, 4, 4, 0, 4 - cw, 1 / 0.3 - co, 12.5 - cg},
      {"model 6, the gas whatever the digits", 6, 0, 0, 0, 0, 7, 7, 3},
      {"read constants stand", 3, 1, 1, 1, 1, 7, 7, 7},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    R.CLAND.fill(7.0);
    R.IPERM = c.IPERM;
    R.ILAND = c.ILAND;
    digits(c.w, c.o, c.g);
    R.SGRMAX = 0.25;
    for (int i = 1; i <= 4; ++i) {
      R.SRW2P(i, 1, 2) = 0.15;
      R.SRW2P(i, 1, 3) = 0.25;
      R.SRW2P(i, 2, 1) = 0.3;
      R.SRW2P(i, 2, 3) = 0.2;
      R.SRW2P(i, 3, 1) = 0.05;
      R.SRW2P(i, 3, 2) = 0.08;
    }
    HYSTINIT();
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(R.CLAND(i, 1), c.water, 1e-14);
      EXPECT_NEAR(R.CLAND(i, 2), c.oil, 1e-14);
      EXPECT_NEAR(R.CLAND(i, 3), c.gas, 1e-14);
    }
  }
}

TEST_F(Hystinit, ResidualsNotAboveTheirCriticalSaturationStopTheRun) {
  auto& R = RELPERM;
  const std::string HEAD = " ***** ERROR *****", DUE = " PROGRAM STOPPED IN SUBROUTINE HYSTINIT DUE TO ";
  struct Case {
    const char* name;
    int IPERM, w, o, g;
    int block;  // block whose residual is set to `value` (0: none)
    double* (*slot)(int block);
    double value;
    std::vector<std::string> tail;
  };
  const auto water = [](int i) { return &RELPERM.S1RW(i); };
  const auto oil2 = [](int i) { return &RELPERM.S2RW2(i); };
  const Case CASES[] = {
      {"water residual equal to S1C in block 3",
       2,
       1,
       0,
       0,
       3,
       water,
       0.1,
       {HEAD, DUE + "IMPROPER WATER RESIDUAL DEFINITION", "         0.10000"}},
      {"only the oil residual against gas is checked",
       3,
       0,
       1,
       0,
       2,
       oil2,
       0.04,
       {HEAD, DUE + "IMPROPER OIL RESIDUAL DEFINITION", "         0.04000"}},
      {"Jerauld without a maximum trapped gas, no digit",
       6,
       0,
       0,
       0,
       0,
       water,
       0.0,
       {HEAD, DUE + "IMPROPER MAX GAS RESIDUAL DEFINITION", "         0.00000"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    SetUp();
    R.IPERM = c.IPERM;
    R.SGRMAX = 0.0;
    digits(c.w, c.o, c.g);
    if (c.block > 0) *c.slot(c.block) = c.value;
    const auto lines = refused();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), c.tail);
  }
  // The stop comes at the first failing block: blocks 1 and 2 of the first case have their constants.
  SetUp();
  R.IPERM = 2;
  digits(1, 0, 0);
  R.S1RW(3) = 0.1;
  refused();
  EXPECT_NEAR(R.CLAND(2, 1), 5 - 1 / 0.93, 1e-14);
  EXPECT_EQ(R.CLAND(3, 1), 0.0);
  // Critical saturations of the other two phases that leave no range: no Land constant exists.
  SetUp();
  R.IPERM = 2;
  digits(1, 0, 0);
  R.SC(2) = 0.6;
  R.SC(3) = 0.4;
  const auto lines = refused();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - 3, lines.end()),
      (std::vector<std::string>{HEAD, DUE + "IMPROPER CRITICAL SATURATION DEFINITION", "         1.00000"}));
}

TEST_F(Hystinit, PathStateSeedsOfTheLarsenSkaugeDigits) {
  auto& R = RELPERM;
  R.IPERM = 3;
  R.ILAND = 1;
  R.HYSTA(3) = 2.0;
  digits(3, 1, 3);
  HYSTINIT();
  const auto& SAT = BLOCKSTATE.SAT;
  const int codes[] = {123, 13, 12, 23};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    EXPECT_EQ(BLOCKSTATE.IPHIND(i), codes[i - 1]);
    // The water rule's previous saturations (water in the water column of SATTURN), the gas rule's
    // turning gas (the gas column) and the water there.
    EXPECT_EQ(R.SGTURN(i), SAT(i, 3));
    EXPECT_EQ(R.SGTURNW(i), SAT(i, 3));
    EXPECT_EQ(R.SGTURNW0(i), SAT(i, 3));
    EXPECT_EQ(R.SATTURN(i, 1), SAT(i, 1));
    EXPECT_EQ(R.SATTURN(i, 3), SAT(i, 3));
    EXPECT_EQ(R.SWTURN(i), SAT(i, 1));
    // Untouched: the oil's Carlson turning saturation, the trapped gas, the flags and labels.
    EXPECT_EQ(R.SATTURN(i, 2), 0.0);
    EXPECT_EQ(R.SGTRAP(i), 0.0);
    EXPECT_EQ(R.IHYSTDIR(i, 3), -1);
    EXPECT_EQ(R.HYSTLABEL(i).str(), std::string(20, ' '));
  }
  EXPECT_EQ(R.SGMAXLS, 1.0 - 0.1 - 0.05);
}

TEST_F(Hystinit, EveryModelStartsTheLarsenSkaugeGasOnItsPrimaryDrainage) {
  // Every block starts on its primary drainage curve, in every model that takes the Larsen-Skauge gas:
  // the curve in effect unreduced (factor 1 whatever the initial water, 0.3 and 0.6 above S1C here)
  // and from no earlier turn (KRGREV = KRGSTART = 0), so that the model gives kd at the initial gas.
  // The set-up still carries the blocks' denominators in SNORMD: the last block with one (block 3,
  // code 12: 1 - 0.2 - 0.3; QVKR3P 1 - 0.3) carries past block 4 (code 23).
  auto& R = RELPERM;
  R.ILAND = 1;
  R.HYSTA(3) = 2.0;
  digits(0, 0, 3);
  for (int i = 1; i <= 4; ++i) R.SRW2P(i, 2, 1) = 0.3;
  for (const int IPERM : {2, 3, 4, 7}) {
    SCOPED_TRACE("IPERM " + std::to_string(IPERM));
    R.IPERM = IPERM;
    R.SNORMD = 0.0;
    for (int i = 1; i <= 4; ++i) R.LSFACT(i) = R.KRGREV(i) = R.KRGSTART(i) = -1.0;
    HYSTINIT();
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE("block " + std::to_string(i));
      EXPECT_EQ(R.LSFACT(i), 1.0);
      EXPECT_EQ(R.KRGREV(i), 0.0);
      EXPECT_EQ(R.KRGSTART(i), 0.0);
    }
    EXPECT_NEAR(R.SNORMD, IPERM == 7 ? 0.7 : 0.5, 1e-15);
  }
}

TEST_F(Hystinit, QvhystGasStartsFromTheQvkr3pCurveAtTheInitialGas) {
  // The QVHYST gas (digit 4) seeds its last value with the QVKR3P gas curve at the initial gas: block 1
  // (code 123) over 1 - 0.3 - 0.05 (no water residual of the sets' own), x = 0.25/0.65; block 2 (code
  // 13) over 0.95, x = 7/19; blocks 3 and 4 have no mobile gas. Curve 0.8 (1 + 1) x^2 / (1 + x^4) (n
  // 2, C 1), and without a shape coefficient the power law 0.8 x^2.
  auto& R = RELPERM;
  R.ILAND = 1;
  R.IPERM = 7;
  digits(0, 0, 4);
  for (int i = 1; i <= 4; ++i) {
    R.SRW2P(i, 2, 1) = 0.3;
    R.SRW2P(i, 3, 1) = 0.05;
    R.PRW2P(i, 3, 2) = 0.8;
    R.C1W2P(i, 3, 2) = 2.0;
    R.C2W2P(i, 3, 2) = 1.0;
  }
  const auto qv = [](double x) { return 0.8 * 2 * x * x / (1 + std::pow(x, 4)); };
  HYSTINIT();
  const double kr[4] = {qv(0.25 / 0.65), qv(7.0 / 19), 0.0, 0.0};
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(R.KRREV(i, 3), kr[i - 1], 1e-15) << "block " << i;
  for (int i = 1; i <= 4; ++i) R.C2W2P(i, 3, 2) = 0.0;
  HYSTINIT();
  EXPECT_NEAR(R.KRREV(2, 3), 0.8 * std::pow(7.0 / 19, 2), 1e-15);
}

TEST_F(Hystinit, QvhystAndJerauldCarlsonSeeds) {
  auto& R = RELPERM;
  R.ILAND = 1;
  R.HYSTA(1) = 1.0;
  R.HYSTA(2) = 2.0;
  R.HYSTA(3) = 0.5;
  for (int i = 1; i <= 4; ++i) {
    R.SRW2P(i, 3, 1) = 0.05;
    R.PRW2P(i, 3, 2) = 0.8;
    R.C1W2P(i, 3, 2) = 2.0;
  }
  R.IPERM = 7;
  digits(4, 4, 4);
  HYSTINIT();
  const auto& SAT = BLOCKSTATE.SAT;
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    for (int p = 1; p <= 3; ++p) {
      const int o = p == 3 ? 1 : p + 1;  // the companion: oil of water, gas of oil, water of gas
      EXPECT_EQ(R.QVSEXT(i, p), SAT(i, p));
      EXPECT_EQ(R.QVSREV(i, p), SAT(i, p));
      EXPECT_EQ(R.QVSOTH(i, p), SAT(i, o));
      const double f = SAT(i, o) > R.SC(o) ? std::pow(R.SC(o) / SAT(i, o), R.HYSTA(p)) : 1.0;
      EXPECT_NEAR(R.QVTRAPF(i, p), f, 1e-15);
    }
  }
  // Companions at or below their critical saturation: factor 1 (block 3 has no gas, block 4 no water).
  EXPECT_EQ(R.QVTRAPF(3, 2), 1.0);
  EXPECT_EQ(R.QVTRAPF(4, 3), 1.0);
  EXPECT_NEAR(R.QVTRAPF(1, 1), 0.05 / 0.4, 1e-15);
  // Jerauld with Carlson gas: the gas turning saturation starts at the gas saturation.
  R.IPERM = 6;
  R.SGRMAX = 0.3;
  digits(0, 0, 1);
  HYSTINIT();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(R.SATTURN(i, 3), SAT(i, 3));
}

}  // namespace
}  // namespace mrx
