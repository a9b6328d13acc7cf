// The injected stream of an injector record: its phase split, phase molar densities and mass density at
// the first completion block, checked against an independent Peng-Robinson flash, and the block left
// exactly as it was.
#include <cmath>
#include <string>
#include <vector>

#include "wells/readtq_fixture.hpp"

namespace mrx {
namespace {

using test::comments;
using test::rg;
using test::segment;
using test::Vec;

/// Everything of block b that the flash of the stream may touch, and the model's phase count.
struct BlockState {
  std::vector<double> reals;
  std::vector<int> ints;
  bool operator==(const BlockState&) const = default;
};

BlockState state_of(int b) {
  const auto& B = BLOCKSTATE;
  BlockState s;
  s.reals.push_back(B.PRES(b));
  for (int k = 1; k <= 3; ++k) s.reals.push_back(B.OMFR(b, k));
  for (int p = 1; p <= SIZES.NPM; ++p) {
    s.reals.push_back(B.PHMFR(b, p));
    s.reals.push_back(B.ZFACT(b, p));
    for (int k = 1; k <= 3; ++k) s.reals.push_back(B.XPH(b, p, k));
  }
  for (int r = 1; r <= 2; ++r)
    for (int k = 1; k <= 3; ++k) s.reals.push_back(AQUEOUS.LNPHIHC(b, r, k));
  s.reals.push_back(EOSOPTS.RTFL);
  s.ints = {B.IFLASH(b), B.NPHBLK(b), COMPONENTS.NP};
  return s;
}

/// Molecular weight of a composition of the fixture's components.
double mw(const Vec& x) {
  return x[0] * test::C1.mw + x[1] * test::NC4.mw + x[2] * test::NC10.mw;
}

struct InjectedStream : test::ReadtqRun {};

TEST_F(InjectedStream, TwoPhaseStreamAtTheFirstCompletionBlock) {
  // 0.5 C1, 0.2 NC4, 0.3 NC10 splits into a liquid and a gas at 1500 psia and 160 F; the stream is 30%
  // water by moles.
  const test::PrFluidK f = test::c1_c4_c10(test::T160F_R);
  const Vec z{0.5, 0.2, 0.3};
  const double P = 1500.0, H = 0.3;
  const test::Split s = test::reference_split(f, z, P, test::wilson(f, P));
  double Zl = 0.0, Zv = 0.0;
  f.ln_phi(s.x, P, &Zl);
  f.ln_phi(s.y, P, &Zv);
  const double RT = test::R_PSIA * test::T160F_R;
  const double rho_l = P / (Zl * RT), rho_v = P / (Zv * RT);  // lb-moles/ft3
  const double rho_w = ((P - 14.7) * 3e-6 + 1.0) * 3.467;
  ASSERT_GT(s.V, 0.05);
  ASSERT_LT(s.V, 0.95);
  struct Case {
    const char* name;
    int NPM, NP, ISOLU;
  };
  const Case CASES[] = {
      {"three phases", 3, 3, 0},
      {"three phases with gas solubility (the Henry copy of the block kept)", 3, 3, 1},
      {"four phases", 4, 4, 0},
      {"two phases: the split's second slot kept apart", 3, 2, 0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup({2, 2, 2, 3, c.NPM, 3, 1}, c.NP);
    AQUEOUS.ISOLU = c.ISOLU;
    BLOCKSTATE.PRES(1) = P;
    const BlockState before = state_of(1);
    ASSERT_EQ(run(segment("10.0 1.0 1 0.0 0.0") + rg("1 1") + rg("100.0 0.3 3 1 5000.0") + comments() +
                  "1 0.5\n2 0.2\n3 0.3\n"),
              0);
    EXPECT_TRUE(state_of(1) == before);
    EXPECT_EQ(EOSOPTS.IBFL, 1);
    const auto& W = WELLS;
    EXPECT_DOUBLE_EQ(W.DENINJ(1, 1), rho_w);
    EXPECT_EQ(W.PHFINJ(1, 1), 0.0);
    // The flash may place the liquid in either slot; the denser is the liquid.
    const int slots = c.NP == 2 ? 2 : 3;
    double vH = 0.0, mH = 0.0;
    for (int p = 2; p <= slots; ++p) {
      const bool liquid = std::abs(W.DENINJ(1, p) - rho_l) < std::abs(W.DENINJ(1, p) - rho_v);
      const double rho = liquid ? rho_l : rho_v;
      const double beta = liquid ? 1.0 - s.V : s.V;
      EXPECT_NEAR(W.DENINJ(1, p), rho, 1e-7 * rho) << p;
      EXPECT_NEAR(W.PHFINJ(1, p), beta, 1e-7) << p;
      vH += beta / rho;
      mH += beta * mw(liquid ? s.x : s.y);
    }
    if (c.NP == 2) {
      // Only slot 2 of the split reaches the stream.
      EXPECT_EQ(W.DENINJ(1, 3), 0.0);
      EXPECT_EQ(W.PHFINJ(1, 3), 0.0);
    } else {
      EXPECT_NEAR(W.PHFINJ(1, 2) + W.PHFINJ(1, 3), 1.0, 1e-12);
    }
    const double rho_mass = (18.0 * H + (1 - H) * mH) / ((1 - H) * vH + H / rho_w);
    EXPECT_NEAR(W.RHOINJ(1), rho_mass, 1e-7 * rho_mass);
  }
}

TEST_F(InjectedStream, PressureInjectorFlashedAtItsBottomHolePressure) {
  // At 5000 psia the same hydrocarbon is one liquid phase (no trial phase below its tangent plane).
  const test::PrFluidK f = test::c1_c4_c10(test::T160F_R);
  const Vec z{0.5, 0.2, 0.3};
  const double PBH = 5000.0;
  ASSERT_GT(f.min_tpd(z, PBH, 100), -1e-9);
  double Z = 0.0;
  f.ln_phi(z, PBH, &Z);
  const double rho = PBH / (Z * test::R_PSIA * test::T160F_R);
  const double rho_w = ((PBH - 14.7) * 3e-6 + 1.0) * 3.467;
  setup();
  const BlockState before = state_of(1);
  ASSERT_EQ(run(segment("10.0 1.0 1 0.0 0.0") + rg("1 2") + rg("5000.0 0.5 3 1 0.0") + comments() +
                "1 0.5\n2 0.2\n3 0.3\n"),
            0);
  EXPECT_TRUE(state_of(1) == before);
  const auto& W = WELLS;
  const int p = W.PHFINJ(1, 2) > 0.5 ? 2 : 3;
  EXPECT_EQ(W.PHFINJ(1, p), 1.0);
  EXPECT_NEAR(W.DENINJ(1, p), rho, 1e-7 * rho);
  EXPECT_EQ(W.PHFINJ(1, 5 - p), 0.0);
  EXPECT_EQ(W.DENINJ(1, 5 - p), 0.0);
  EXPECT_DOUBLE_EQ(W.DENINJ(1, 1), rho_w);
  const double rho_mass = (18.0 * 0.5 + 0.5 * mw(z)) / (0.5 / rho + 0.5 / rho_w);
  EXPECT_NEAR(W.RHOINJ(1), rho_mass, 1e-7 * rho_mass);
  // No tracer rate and no component rate for a pressure injector.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(W.QWCOMP(1, k), 0.0);
}

TEST_F(InjectedStream, WaterWithCompositionLinesWeighsAsWater) {
  setup();
  // The completion-table well: its first row is cell (2,1,1), block 5 (2000 psia).
  ASSERT_EQ(
      run(segment("10.0 1.0 1 0.0 0.0") + rg("3 1") + rg("80.0 1.0 1 1 5000.0") + comments() + "1 1.0\n"), 0);
  const double rho_w = ((2000.0 - 14.7) * 3e-6 + 1.0) * 3.467;
  EXPECT_DOUBLE_EQ(WELLS.DENINJ(3, 1), rho_w);
  EXPECT_DOUBLE_EQ(WELLS.RHOINJ(3), 18.0 * rho_w);
  // The flash still ran: the gas of the stream has its density.
  EXPECT_GT(WELLS.DENINJ(3, 2) + WELLS.DENINJ(3, 3), 0.0);
}

}  // namespace
}  // namespace mrx
