#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/units.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr double TSTDR = 520.0;  // 60 F
constexpr double PSTD = 14.7;

const std::vector<test::Comp> COMPS = {test::C1, test::NC4, test::NC10};
const std::vector<Vec> KIJ = {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}};

/// The fluid at standard conditions, its tables in AIJSTD; well 1 flashes stream z.
test::PrFluidK load_stream(const Vec& z) {
  const test::PrFluidK res(COMPS, KIJ, 619.67);
  const test::PrFluidK std_t(COMPS, KIJ, TSTDR);
  test::load_fluid(res, 1, 3);
  test::load_standard_conditions(std_t, PSTD, TSTDR);
  EOSOPTS.RTFL = CONSTANTS.RGAS2 * TSTDR;
  WELLS.IWCUR = 1;
  for (int k = 1; k <= 3; ++k) WELLS.ZWFEED(1, k) = z[k - 1];
  return std_t;
}

Vec surface(int j) {
  Vec x;
  for (int k = 1; k <= 3; ++k) x.push_back(WELLS.XWELL(1, j, k));
  return x;
}

/// MW PSTD / (RGAS2 TSTDR Z) of composition x.
double density(const Vec& x, double z) {
  double mw = 0.0;
  for (int k = 0; k < 3; ++k) mw += x[k] * COMPS[k].mw;
  return mw * PSTD / (CONSTANTS.RGAS2 * TSTDR * z);
}

TEST(Flashs, LightStreamIsOneSurfaceGas) {
  // Methane with n-butane: above the butane's vapour pressure at 60 F, one gas phase.
  const Vec z{0.95, 0.05, 0.0};
  const test::PrFluidK f = load_stream(z);
  FLASHS();
  const auto& W = WELLS;
  const auto& D = TRACERS.DENMASW;
  double zg = 0.0;
  f.ln_phi(z, PSTD, &zg);
  EXPECT_EQ(W.PHMFRW(1, 3), 1.0);
  EXPECT_EQ(W.PHMFRW(1, 2), 0.0);
  EXPECT_NEAR(W.ZFACTW(1, 3), zg, 1e-9);
  EXPECT_EQ(surface(3), z);
  EXPECT_EQ(surface(2), (Vec{0, 0, 0}));
  EXPECT_EQ(D(1, 2), 0.0);
  EXPECT_NEAR(D(1, 3), density(z, zg), 1e-9);
  EXPECT_LT(D(1, 3), 1.0);
}

TEST(Flashs, HeavyStreamSplitsIntoSurfaceOilAndGas) {
  const Vec z{0.3, 0.2, 0.5};
  const test::PrFluidK f = load_stream(z);
  const test::Split ref = test::reference_split(f, z, PSTD, test::wilson(f, PSTD));
  for (int call = 1; call <= 2; ++call) {
    // The second call starts from the ratios of the first result.
    SCOPED_TRACE("call " + std::to_string(call));
    FLASHS();
    const auto& W = WELLS;
    const auto& D = TRACERS.DENMASW;
    EXPECT_NEAR(W.PHMFRW(1, 3), ref.V, 1e-7);
    EXPECT_NEAR(W.PHMFRW(1, 2) + W.PHMFRW(1, 3), 1.0, 1e-12);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(W.XWELL(1, 2, k + 1), ref.x[k], 1e-7) << k;
      EXPECT_NEAR(W.XWELL(1, 3, k + 1), ref.y[k], 1e-7) << k;
    }
    double zo = 0.0, zg = 0.0;
    f.ln_phi(ref.x, PSTD, &zo);
    f.ln_phi(ref.y, PSTD, &zg);
    EXPECT_NEAR(W.ZFACTW(1, 2), zo, 1e-7);
    EXPECT_NEAR(W.ZFACTW(1, 3), zg, 1e-7);
    // The oil slot holds the denser phase.
    EXPECT_NEAR(D(1, 2), density(surface(2), W.ZFACTW(1, 2)), 1e-9);
    EXPECT_NEAR(D(1, 3), density(surface(3), W.ZFACTW(1, 3)), 1e-9);
    EXPECT_GT(D(1, 2), 40.0);
    EXPECT_LT(D(1, 3), 1.0);
  }
}

TEST(Flashs, OneComponentAndUnconvergedStreams) {
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  close_all_units();
  open_unit(17, "TEST.MES");
  // n-decane alone: one phase without a test, a liquid by its density.
  const test::PrFluidK f = load_stream({0.0, 0.0, 1.0});
  FLASHS();
  double zl = 0.0;
  f.ln_phi({0.0, 0.0, 1.0}, PSTD, &zl);
  EXPECT_EQ(WELLS.PHMFRW(1, 2), 1.0);
  EXPECT_NEAR(WELLS.ZFACTW(1, 2), zl, 1e-9);
  EXPECT_EQ(TRACERS.DENMASW(1, 3), 0.0);

  // A split that cannot converge in two substitutions: reported, and the stream is the feed in one
  // surface phase rather than the previous stream's result.
  const Vec z{0.3, 0.2, 0.5};
  load_stream(z);
  EOSOPTS.IPEM = 0;
  EOSOPTS.MAXFLA = 2;
  EOSOPTS.TOLFLA = 1e-14;
  RUNCONTROL.TIME = 3.0;
  WELLS.PHMFRW(1, 3) = 0.7;  // a previous result of the row
  FLASHS();
  close_all_units();
  double zf = 0.0;
  f.ln_phi(z, PSTD, &zf);
  EXPECT_EQ(WELLS.PHMFRW(1, 2), 1.0);
  EXPECT_EQ(WELLS.PHMFRW(1, 3), 0.0);
  EXPECT_EQ(surface(2), z);
  EXPECT_NEAR(WELLS.ZFACTW(1, 2), zf, 1e-9);
  const std::vector<std::string> expect = {
      "",
      " ***** ERROR *****",
      " FLASH CALCULATION DOES NOT CONVERGE (SUBROUTINE FLASHS)",
      " TIME:  0.300000000000E+01",
      " WELL NO:    1",
      " PRESSURE:  0.147000000000E+02 (PSI)",
      " TEMPERATURE:  0.600000000000E+02 (F)",
      " OVERALL COMPOSITION:",
      "   0.300000000000E+00  0.200000000000E+00  0.500000000000E+00",
      " CURRENT PHASE COMPOSITION VALUES:",
      " PHASE NO.:  2",
      "   0.300000000000E+00  0.200000000000E+00  0.500000000000E+00",
      " PHASE NO.:  3",
      "   0.000000000000E+00  0.000000000000E+00  0.000000000000E+00",
  };
  EXPECT_EQ(test::read_lines(dir / "TEST.MES"), expect);
}

}  // namespace
}  // namespace mrx
