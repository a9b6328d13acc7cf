// Capillary numbers (ICAP = 1) and trapping numbers (ICAP = 2) of IFT_CAPNUM_CART on Cartesian grids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

using CapNum = test::RockFluidTest;

// The system's constants as it holds them (single precision): log10 2.23e-8, the floor of a block at
// rest, 2.23e-8, 2.23e-12, 1e-8 and 1/144.
constexpr double LOG10_FACTOR = 7.651695251464844;
constexpr double LOG10_AT_REST = -12.651695251464844;
constexpr double NT = 2.2300000068753434e-08;
constexpr double NT_AT_REST = 2.2300000387942553e-12;
constexpr double SIGMA_FLOOR = 9.99999993922529e-09;
constexpr double BUOYANCY = 0.0069444444961845875;

/// Potential differences of phase p for the uniform gradient (ax, ay, az) psi/ft: across every face
/// with a + neighbour the gradient times the distance between the two centres, 0 on the last plane.
void uniform_gradient(int p, double ax, double ay, double az) {
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = j + (k - 1) * G.NY + (i - 1) * G.NYNZ;
        if (j < G.NY) B.DPHIY(n, p) = ay * (G.DYB(n) + G.DYB(n + 1)) / 2;
        if (k < G.NZ) B.DPHIZ(n, p) = az * (G.DZB(n) + G.DZB(n + G.NY)) / 2;
        if (i < G.NX) B.DPHIX(n, p) = ax * (G.DXB(n) + G.DXB(n + G.NYNZ)) / 2;
      }
}

/// The capillary-number magnitude of the closed form: log10(2.23e-8 |k grad Phi|), with the system's
/// single-precision logarithm of 2.23e-8 and its floor at rest.
double log_magnitude(double S) {
  return S > 1e-10 ? 0.5 * std::log10(S) - LOG10_FACTOR : LOG10_AT_REST;
}

TEST_F(CapNum, UniformGradientInThreeDimensions) {
  // 3 x 2 x 2 blocks, x sizes 100, 200, 100 ft, y 50 ft, z 10 and 20 ft; every block its own
  // permeabilities. A uniform gradient gives every block, inside or on a boundary, |a k| per direction.
  grid(3, 2, 2, 3);
  auto& G = GRID;
  for (int n = 1; n <= G.NB; ++n) {
    const int i = (n - 1) / G.NYNZ + 1, k = (n - 1) % G.NYNZ / G.NY + 1;
    G.DXB(n) = i == 2 ? 200.0 : 100.0;
    G.DYB(n) = 50.0;
    G.DZB(n) = k == 1 ? 10.0 : 20.0;
    G.PERMX(n) = 100.0 + n;
    G.PERMY(n) = 50.0 + n;
    G.PERMZ(n) = 10.0 + n;
    saturations(n, {0.3, 0.7, 0.0});
    state(n, 12);
  }
  RELPERM.ICAP = 1;
  RELPERM.RIFTWO = 30.0;
  const double a[3][3] = {{0.02, -0.01, 0.05}, {-0.03, 0.004, 0.0}, {0.01, 0.01, 0.01}};
  for (int p = 1; p <= 3; ++p) uniform_gradient(p, a[p - 1][0], a[p - 1][1], a[p - 1][2]);
  IFT_CAPNUM_CART();
  for (int n = 1; n <= G.NB; ++n)
    for (int p = 1; p <= 3; ++p) {
      SCOPED_TRACE("block " + std::to_string(n) + ", phase " + std::to_string(p));
      const double X = a[p - 1][0] * G.PERMX(n), Y = a[p - 1][1] * G.PERMY(n), Z = a[p - 1][2] * G.PERMZ(n);
      const double S = X * X + Y * Y + Z * Z;
      EXPECT_NEAR(RELPERM.TRAPNUM(n, p), log_magnitude(S), 1e-12);
      EXPECT_NEAR(RELPERM.TRAPNUM(n, p), std::log10(2.23e-8 * std::sqrt(S)), 2e-7);
    }
  for (int n = 1; n <= G.NB; ++n) {
    EXPECT_NEAR(RELPERM.CAPNUM(n, 1, 1), RELPERM.TRAPNUM(n, 1) - std::log10(30.0), 1e-14);
    EXPECT_NEAR(RELPERM.CAPNUM(n, 2, 1), RELPERM.TRAPNUM(n, 2) - std::log10(30.0), 1e-14);
    EXPECT_EQ(RELPERM.CAPNUM(n, 3, 1), 0.0);  // absent gas
    EXPECT_EQ(RELPERM.CAPNUM(n, 2, 2), 0.0);
  }
}

TEST_F(CapNum, FaceGradientsAlongALine) {
  // 10 ft blocks, 100 md: a potential difference d gives a face gradient d / 10 psi/ft.
  struct Case {
    const char* name;
    std::vector<double> dphi;  ///< potential differences of the faces 1..NX-1
    std::vector<double> grad;  ///< cell gradients of the blocks, psi/ft
  };
  const Case CASES[] = {
      {"a rise then an equal fall: absolute values before the mean", {1.0, -1.0}, {0.1, 0.1, 0.1}},
      {"an interior face without a neighbour still takes the two-face mean", {1.0, 0.0}, {0.1, 0.05, 0.0}},
      {"two blocks use their common face in full", {2.0}, {0.2, 0.2}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const int NX = int(c.grad.size());
    grid(NX, 1, 1, 3);
    RELPERM.ICAP = 1;
    RELPERM.RIFTWO = 30.0;
    for (int n = 1; n <= NX; ++n) state(n, 12);
    for (int n = 1; n < NX; ++n) BLOCKSTATE.DPHIX(n, 1) = c.dphi[n - 1];
    IFT_CAPNUM_CART();
    for (int n = 1; n <= NX; ++n) {
      const double X = c.grad[n - 1] * 100.0;
      EXPECT_NEAR(RELPERM.TRAPNUM(n, 1), log_magnitude(X * X), 1e-12) << "block " << n;
    }
  }
}

TEST_F(CapNum, BlockAtRestAndTheTensionFloor) {
  struct Case {
    double sigma;
    double log_term;  ///< -log10 sigma, 8 at or below 1e-10
    int ICPRES;
    double pcap;  ///< PCAP after the call: cleared unless ICPRES >= 2
  };
  const Case CASES[] = {
      {30.0, -std::log10(30.0), 2, 7.0}, {1e-9, 9.0, 1, 0.0}, {1e-11, 8.0, 0, 0.0}, {0.0, 8.0, 0, 0.0}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("sigma " + std::to_string(c.sigma));
    grid(1, 1, 1, 3);
    RELPERM.ICAP = 1;
    RELPERM.ICPRES = c.ICPRES;
    RELPERM.RIFTWO = c.sigma;
    BLOCKSTATE.PCAP.fill(7.0);
    state(1, 12);
    IFT_CAPNUM_CART();
    EXPECT_EQ(RELPERM.TRAPNUM(1, 1), LOG10_AT_REST);
    EXPECT_DOUBLE_EQ(RELPERM.CAPNUM(1, 1, 1), LOG10_AT_REST + c.log_term);
    EXPECT_EQ(BLOCKSTATE.PCAP(1, 1), c.pcap);
  }
}

TEST_F(CapNum, TensionSlotOfEveryCapillaryNumber) {
  // The slot t of IFTPH whose tension enters CAPNUM(p, s), 0 where no rule writes it.
  struct Case {
    int code;
    int t[4][2];  ///< by phase, then interface slot
  };
  const Case CASES[] = {{123, {{1, 0}, {1, 2}, {3, 0}, {0, 0}}}, {124, {{1, 0}, {1, 2}, {0, 0}, {4, 0}}},
                        {134, {{1, 0}, {0, 0}, {3, 0}, {1, 4}}}, {1234, {{1, 0}, {1, 2}, {3, 0}, {0, 0}}},
                        {14, {{1, 0}, {0, 0}, {0, 0}, {4, 0}}},  {23, {{1, 0}, {1, 0}, {3, 0}, {0, 0}}},
                        {2, {{1, 0}, {1, 0}, {0, 0}, {0, 0}}}};
  const int NX = int(std::size(CASES));
  grid(NX, 1, 1, 4);
  RELPERM.ICAP = 1;
  RELPERM.RIFTWO = 30.0;
  RELPERM.RIFTWG = 50.0;
  RELPERM.RIFTWL = 40.0;
  // Distinct tensions in the slots no rule of these states writes, and parachor tensions.
  BLOCKSTATE.IFTPH.fill(99.0);
  COMPONENTS.PARACH(1) = 77.0;
  for (int n = 1; n <= NX; ++n)
    for (int p = 2; p <= 4; ++p) {
      BLOCKSTATE.DENM(n, p) = 0.1 * p;
      BLOCKSTATE.XPH(n, p, 1) = 1.0;
    }
  // A different gradient for every phase, the same in every block.
  for (int p = 1; p <= 4; ++p) uniform_gradient(p, 0.1 * p, 0.0, 0.0);
  for (int n = 1; n <= NX; ++n) state(n, CASES[n - 1].code);
  IFT_CAPNUM_CART();
  for (int n = 1; n <= NX; ++n)
    for (int p = 1; p <= 4; ++p)
      for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE("code " + std::to_string(CASES[n - 1].code) + ", phase " + std::to_string(p) +
                     ", slot " + std::to_string(s));
        const int t = CASES[n - 1].t[p - 1][s - 1];
        const double sigma = t > 0 ? BLOCKSTATE.IFTPH(n, t) : 0.0;
        const double expect = t > 0 ? RELPERM.TRAPNUM(n, p) - std::log10(sigma) : 0.0;
        EXPECT_NEAR(RELPERM.CAPNUM(n, p, s), expect, 1e-13);
      }
  // The magnitudes differ by phase, so a phase read for another shows above.
  EXPECT_NEAR(RELPERM.TRAPNUM(1, 2), log_magnitude(std::pow(0.2 * 100.0, 2)), 1e-12);
}

TEST_F(CapNum, TrappingNumbersFollowThePartnerPhase) {
  // 10 ft blocks, 100 md, uniform gradients a1, a2, a3 of the three phases. Blocks 1 and 2 hold water
  // and oil (partners of each other), block 3 oil and gas (code 23: no partners, no hydrocarbon-pair
  // tension after the clear of ICAP = 2).
  grid(3, 1, 1, 3);
  low_number_set();
  RELPERM.ICAP = 2;
  RELPERM.RIFTWO = 30.0;
  RELPERM.CAPNUM.fill(5.0);
  const double a1 = 0.02, a2 = 0.05, a3 = 0.07;
  uniform_gradient(1, a1, 0, 0);
  uniform_gradient(2, a2, 0, 0);
  uniform_gradient(3, a3, 0, 0);
  saturations(1, {0.3, 0.7, 0.0});
  saturations(2, {0.3, 0.7, 0.0});
  saturations(3, {0.0, 0.6, 0.4});
  RELPERM_COREY();
  const auto& T = RELPERM.TRAPNUM;
  // Water everywhere, oil of the water-oil blocks: the other one's gradient over sigma = 30. Block 3
  // takes its face from block 2, whose partners decide.
  for (int n = 1; n <= 3; ++n) EXPECT_NEAR(T(n, 1), NT * a2 * 100.0 / 30.0, 1e-20) << n;
  for (int n = 1; n <= 2; ++n) EXPECT_NEAR(T(n, 2), NT * a1 * 100.0 / 30.0, 1e-20) << n;
  // Block 3: present oil and gas without tensions divide by 1e-8.
  EXPECT_NEAR(T(3, 2), NT * a1 * 100.0 / SIGMA_FLOOR, 1e-12);
  EXPECT_NEAR(T(3, 3), NT_AT_REST / SIGMA_FLOOR, 1e-16);
  EXPECT_NEAR(T(3, 3), 2.23e-4, 1e-10);
  // Absent gas keeps its undivided floor.
  for (int n = 1; n <= 2; ++n) EXPECT_EQ(T(n, 3), NT_AT_REST) << n;
  // Trapping numbers leave the capillary numbers and the low-number parameters as they are.
  EXPECT_EQ(RELPERM.CAPNUM(1, 1, 1), 5.0);
  EXPECT_EQ(RELPERM.RPEND(1, 1, 1), 0.4);
  EXPECT_EQ(RELPERM.RPEXP(1, 2, 1), 3.0);
  EXPECT_EQ(RELPERM.SRESID(1, 2, 1), 0.25);
}

TEST_F(CapNum, BuoyancyOfThePartnerAgainstThePhase) {
  // Water 62.4 and oil 45 lbm/ft3, kz 10 md. In a two-block column both blocks take their one face in
  // full, C = g kz, then Z = C + kz (rho_partner - rho_phase) / 144; a flat grid has no buoyancy.
  struct Case {
    const char* name;
    int NX, NZ;
    double g;  ///< vertical gradient of both phases, psi/ft
  };
  const Case CASES[] = {{"column, 0.5 psi/ft", 1, 2, 0.5},
                        {"column, 0.05 psi/ft: Z of water below 0", 1, 2, 0.05},
                        {"one layer", 2, 1, 0.0}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(c.NX, 1, c.NZ, 3);
    RELPERM.ICAP = 2;
    RELPERM.RIFTWO = 30.0;
    GRID.PERMZ.fill(10.0);
    for (int n = 1; n <= GRID.NB; ++n) {
      state(n, 12);
      BLOCKSTATE.DENMAS(n, 1) = 62.4;
      BLOCKSTATE.DENMAS(n, 2) = 45.0;
    }
    for (int p = 1; p <= 2; ++p) uniform_gradient(p, 0, 0, c.g);
    IFT_CAPNUM_CART();
    for (int n = 1; n <= GRID.NB; ++n) {
      if (c.NZ == 1) {
        EXPECT_EQ(RELPERM.TRAPNUM(n, 1), NT_AT_REST / 30.0);
        continue;
      }
      const double Zw = c.g * 10.0 + 10.0 * (45.0 - 62.4) * BUOYANCY;
      const double Zo = c.g * 10.0 + 10.0 * (62.4 - 45.0) * BUOYANCY;
      EXPECT_NEAR(RELPERM.TRAPNUM(n, 1), NT * std::abs(Zw) / 30.0, 1e-20) << n;
      EXPECT_NEAR(RELPERM.TRAPNUM(n, 2), NT * std::abs(Zo) / 30.0, 1e-20) << n;
      EXPECT_NEAR(RELPERM.TRAPNUM(n, 1), 2.23e-8 * std::abs(c.g - 17.4 / 144.0) * 10.0 / 30.0, 1e-15);
    }
  }
}

TEST_F(CapNum, RadialRingTakesThePressureDropToTheWell) {
  // Radial grid 3 x 1 x 2: ring blocks 1 (layer 1) and 2 (layer 2), 20 ft wide, 100 md; a gradient of
  // 0.01 psi/ft of both phases gives the ring 1 md psi/ft one-sided. Block pressures 3000 and 3010.
  struct Well {
    int LX, LZFIRST, LZLAST;
    double pwf[2];
  };
  struct Case {
    const char* name;
    int INUG;
    double TIME;
    Well w1, w2;
    double X1, X2;  ///< ring components, md psi/ft
  };
  const Well OFF_AXIS = {2, 1, 2, {2000.0, 2000.0}};
  const Case CASES[] = {
      {"layer 1 completed: |3000 - 2900| / 10 ft", 1, 5.0, {1, 1, 1, {2900.0, 0.0}}, OFF_AXIS, 1000.0, 1.0},
      {"at the start of the run", 1, 0.0, {1, 1, 1, {2900.0, 0.0}}, OFF_AXIS, 1.0, 1.0},
      {"a later well decides", 1, 5.0, {1, 1, 1, {2900.0, 0.0}}, {1, 1, 2, {2950.0, 3000.0}}, 500.0, 100.0},
      {"not a radial grid", 0, 5.0, {1, 1, 1, {2900.0, 0.0}}, OFF_AXIS, 1.0, 1.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(3, 1, 2, 3);
    auto& G = GRID;
    G.IGEOM = 12;
    G.INUG = c.INUG;
    G.DXB.fill(20.0);
    RUNCONTROL.TIME = c.TIME;
    RELPERM.ICAP = 2;
    RELPERM.RIFTWO = 30.0;
    for (int n = 1; n <= G.NB; ++n) state(n, 12);
    BLOCKSTATE.PRES(1) = 3000.0;
    BLOCKSTATE.PRES(2) = 3010.0;
    for (int p = 1; p <= 2; ++p) uniform_gradient(p, 0.01, 0, 0);
    auto& W = WELLS;
    W.NW = 2;
    int w = 0;
    for (const Well& x : {c.w1, c.w2}) {
      ++w;
      W.IDIR(w) = 3;
      W.LX(w) = x.LX;
      W.LY(w) = 1;
      W.LZFIRST(w) = x.LZFIRST;
      W.LZLAST(w) = x.LZLAST;
      W.PWCLEQ(w, 1) = x.pwf[0];
      W.PWCLEQ(w, 2) = x.pwf[1];
    }
    IFT_CAPNUM_CART();
    for (int p = 1; p <= 2; ++p) {
      EXPECT_NEAR(RELPERM.TRAPNUM(1, p), NT * c.X1 / 30.0, 1e-18) << p;
      EXPECT_NEAR(RELPERM.TRAPNUM(2, p), NT * c.X2 / 30.0, 1e-18) << p;
    }
  }
}

TEST_F(CapNum, CapillaryNumbersMoveTheResidualsOfTheCall) {
  // A block at rest with sigma = 30: CAPNUM(2,1) = -12.651695251464844 - log10 30 sets the water
  // residual Sr1 = 0.1 + (0.3 - 0.1) 0.1 (CAPNUM + 14.5); with ICAP = 2 the W value stays.
  for (int ICAP : {1, 2}) {
    SCOPED_TRACE("ICAP " + std::to_string(ICAP));
    grid(1, 1, 1, 3);
    low_number_set();
    auto& R = RELPERM;
    R.ICAP = ICAP;
    R.RIFTWO = 30.0;
    R.S1RW.fill(0.3);
    R.S1RC.fill(0.1);
    R.T11 = 0.1;
    R.T12 = 14.5;
    saturations(1, {0.5, 0.5, 0.0});
    RELPERM_COREY();
    const double capnum = LOG10_AT_REST - std::log10(30.0);
    EXPECT_NEAR(R.SRESID(1, 1, 1), ICAP == 1 ? 0.1 + 0.2 * 0.1 * (capnum + 14.5) : 0.3, 1e-14);
  }
}

}  // namespace
}  // namespace mrx
