// Higher-order face values: the face-value rule on single stencils with hand-worked numbers, and the
// composition and relative-permeability routines on lines of four blocks in each direction.
#include <cmath>
#include <string>

#include "transport/face_values.hpp"
#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

constexpr double SIXTH = 1.0 / 6.0;  // interpolation weight on a uniform grid entered one size per block
constexpr double TOL = 1e-14;

TEST(FaceValueRule, WorkedStencils) {
  struct Case {
    const char* name;
    int IUPSTW;
    double cU, cC, cD, expected;
  };
  // Uniform grid, forward flow. Two-point: cC + (cC - cU)/2. Third order, smooth: (2 cD + 5 cC - cU)/6.
  // l = 8/9: e = (sqrt(l (1-l)^3) - l^2)/(1 - 2l) = (64 - 2 sqrt 2)/63, v = 0.1 + 0.45 e.
  // l = -1/4: e = (1/6 + 1 - 4/6)(-1/4) = -1/8, v = 0.5 - 0.2/8 = 19/40.
  // l = 10/9: e = (2/6 - 3/6)(1 - 10/9) + 10/9 = 61/54, v = 0.1 + 0.45 e = 73/120, cut to cC = 0.6.
  // TVD r = (0.6 - 0.1)/(0.55 - 0.6) = -10: limiter 0, the upstream value.
  const Case CASES[] = {
      {"two-point", 2, 0.2, 0.4, 0.7, 0.5},
      {"two-point clamped", 2, 0.2, 0.4, 0.45, 0.45},
      {"third order, linear", 3, 0.2, 0.4, 0.6, 0.5},
      {"TVD, linear", 4, 0.2, 0.4, 0.6, 0.5},
      {"third order, l = 8/9", 3, 0.1, 0.5, 0.55, 0.1 + (64.0 - 2.0 * std::sqrt(2.0)) / 140.0},
      {"third order, l = -1/4", 3, 0.5, 0.45, 0.7, 19.0 / 40.0},
      {"third order, l = 10/9", 3, 0.1, 0.6, 0.55, 0.6},
      {"TVD, local maximum", 4, 0.1, 0.6, 0.55, 0.6},
      {"option above 4", 7, 0.1, 0.3, 0.9, 0.3},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const double G = c.IUPSTW == 4 ? 2.0 : SIXTH;
    const double v = c.IUPSTW == 2 ? two_point_value(c.cU, c.cC, G)
                                   : high_order_value(c.IUPSTW, c.cC, c.cU, c.cC, c.cD, G, G);
    EXPECT_NEAR(clamp_face(v, c.cC, c.cD), c.expected, TOL);
  }
  // The unclamped third-order value at l = 10/9 lies above the block values.
  EXPECT_NEAR(high_order_value(3, 0.6, 0.1, 0.6, 0.55, SIXTH, SIXTH), 73.0 / 120.0, TOL);
  // Unequal sizes, d(U) = 30, d(C) = 10: the extrapolation weight 3 G_U is 10/40.
  EXPECT_NEAR(two_point_value(0.2, 0.4, 10.0 / 40.0 / 3.0), 0.45, TOL);
}

/// A line of four blocks along direction d (1 y, 2 z, 3 x); blocks are numbered 1..4 along it.
struct FaceValues : test::TransportTest {
  int d = 3;
  void line(int dir, int blocks = 4) {
    d = dir;
    grid(dir == 3 ? blocks : 1, dir == 1 ? blocks : 1, dir == 2 ? blocks : 1, 3, 2);
    auto& G = GRID;
    for (auto* w : {&G.FACEG1, &G.FACEG2, &G.FACEG3, &G.FACEG4, &G.FACEG5, &G.FACEG6}) w->fill(SIXTH);
    auto& B = BLOCKSTATE;
    B.SAT.fill(0.5);
    B.NPHBLK.fill(3);
    B.RELPRM.fill(0.3);
    B.OMFR.fill(0.25);
    B.IUPW.fill(0);
    for (int p = 1; p <= 3; ++p)
      for (int n = 1; n < blocks; ++n) B.IUPW(n, p, d) = n;  // forward flow on every face
  }
  /// Values of component k of phase 2 along the line.
  static void comp(int k, std::initializer_list<double> x) {
    int n = 1;
    for (double v : x) BLOCKSTATE.XPH(n++, 2, k) = v;
  }
  static void kr(int p, std::initializer_list<double> x) {
    int n = 1;
    for (double v : x) BLOCKSTATE.RELPRM(n++, p) = v;
  }
  double xup(int n, int k) const { return face_direction(d).xup(n, 2, k); }
  double facev(int n, int p) const { return face_direction(d).facev(n, p); }
};

TEST_F(FaceValues, TwoPointCompositionsInEveryDirection) {
  const char* names[] = {"", "y", "z", "x"};
  for (int dir = 1; dir <= 3; ++dir) {
    SCOPED_TRACE(names[dir]);
    line(dir);
    comp(1, {0.2, 0.4, 0.7, 0.8});
    comp(2, {0.3, 0.3, 0.3, 0.3});
    FACE_UPSTREAM_CART();
    FACE_COMP_2PT();
    // Block 1 has no block behind it: the first-order 0.2 and 0.3, normalised by 0.5.
    EXPECT_NEAR(xup(1, 1), 0.4, TOL);
    EXPECT_NEAR(xup(1, 2), 0.6, TOL);
    // Block 2: 0.4 + 0.1 = 0.5 and 0.3, normalised by 0.8.
    EXPECT_NEAR(xup(2, 1), 0.625, TOL);
    EXPECT_NEAR(xup(2, 2), 0.375, TOL);
    // Block 3: 0.7 + 0.15 cut to the downstream 0.8, with 0.3: normalised by 1.1.
    EXPECT_NEAR(xup(3, 1), 0.8 / 1.1, TOL);
    EXPECT_NEAR(xup(3, 2), 0.3 / 1.1, TOL);
  }
}

TEST_F(FaceValues, TwoPointStandInsAndGates) {
  struct Case {
    const char* name;
    void (*set)();
    double x1, x2;  // face composition of block 2 before normalisation
  };
  const Case CASES[] = {
      {"base", [] {}, 0.5, 0.3},
      // The upstream block holds a single hydrocarbon phase: the overall composition of block 1
      // (0.25) stands in although block 1 holds the phase: 0.4 + 0.075, and 0.3 + 0.025 cut to 0.3.
      {"upstream short of a phase", [] { BLOCKSTATE.NPHBLK(2) = 2; }, 0.475, 0.3},
      {"far upstream without the phase", [] { BLOCKSTATE.SAT(1, 2) = 0.5 * 1e-10; }, 0.475, 0.3},
      // The downstream block lacks the phase: its overall 0.25 bounds the face.
      {"downstream without the phase", [] { BLOCKSTATE.SAT(3, 2) = 0.0; }, 0.4, 0.3},
      // A saturation of exactly EPS10 is not presence: the first-order values stay.
      {"upstream saturation at the threshold", [] { BLOCKSTATE.SAT(2, 2) = 1e-10; }, 0.4, 0.3},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    line(3);
    comp(1, {0.2, 0.4, 0.7, 0.8});
    comp(2, {0.3, 0.3, 0.3, 0.3});
    c.set();
    FACE_UPSTREAM_CART();
    FACE_COMP_2PT();
    const double s = c.x1 + c.x2;
    EXPECT_NEAR(xup(2, 1), c.x1 / s, TOL);
    EXPECT_NEAR(xup(2, 2), c.x2 / s, TOL);
  }
}

TEST_F(FaceValues, BackwardFlowTakesTheStencilFromThePlusSide) {
  line(3);
  BLOCKSTATE.IUPW(2, 2, 3) = 3;  // face 2-3 flows toward block 2: C = 3, D = 2, U = 4
  comp(1, {0.2, 0.4, 0.7, 0.8});
  comp(2, {0.6, 0.6, 0.3, 0.2});
  FACE_UPSTREAM_CART();
  FACE_COMP_2PT();
  // 0.7 + (0.7 - 0.8)/2 = 0.65 in [0.4, 0.7]; 0.3 + (0.3 - 0.2)/2 = 0.35 in [0.3, 0.6]: sum 1.
  EXPECT_NEAR(xup(2, 1), 0.65, TOL);
  EXPECT_NEAR(xup(2, 2), 0.35, TOL);
}

TEST_F(FaceValues, SmallFaceFractionsAreCutAfterNormalising) {
  line(3);
  comp(1, {0.2, 0.4, 0.7, 0.8});
  comp(2, {3e-11, 3e-11, 3e-11, 3e-11});
  FACE_UPSTREAM_CART();
  FACE_COMP_2PT();
  // 3e-11 / (0.5 + 3e-11) is 6e-11, below 1e-10: cut, and the face sums to just under 1.
  EXPECT_EQ(xup(2, 2), 0.0);
  EXPECT_NEAR(xup(2, 1), 0.5 / (0.5 + 3e-11), TOL);
  EXPECT_LT(xup(2, 1), 1.0);
}

TEST_F(FaceValues, TwoBlocksAreOnlyNormalised) {
  line(3, 2);
  comp(1, {0.2, 0.4});
  comp(2, {0.3, 0.3});
  kr(1, {0.2, 0.4});
  FACE_UPSTREAM_CART();
  FACE_COMP_2PT();
  FACE_KR_2PT();
  EXPECT_NEAR(xup(1, 1), 0.4, TOL);
  EXPECT_NEAR(xup(1, 2), 0.6, TOL);
  EXPECT_EQ(facev(1, 1), 0.2);
}

TEST_F(FaceValues, TwoPointRelativePermeabilities) {
  line(2);
  kr(1, {0.2, 0.4, 0.7, 0.8});
  kr(2, {0.2, 0.4, 0.45, 0.8});
  kr(3, {0.2, 0.4, 0.7, 0.8});
  BLOCKSTATE.SAT(1, 3) = 0.0;  // the far-upstream block of face 2 lacks phase 3
  BLOCKSTATE.SAT(3, 1) = 0.0;  // a downstream block without the phase bounds the face all the same
  FACE_UPSTREAM_CART();
  FACE_KR_2PT();
  EXPECT_NEAR(facev(2, 1), 0.5, TOL);
  EXPECT_NEAR(facev(2, 2), 0.45, TOL);
  EXPECT_EQ(facev(2, 3), 0.4);
  EXPECT_EQ(facev(1, 1), 0.2);         // no block behind block 1
  EXPECT_NEAR(facev(3, 1), 0.8, TOL);  // 0.7 + 0.15 cut to 0.8
}

TEST_F(FaceValues, HigherOrderCompositionsAndTheirGates) {
  struct Case {
    const char* name;
    int IUPSTW;
    double xd;        // component 1 of block 3
    double expected;  // face value of component 1 on face 2 before normalisation
  };
  const double v3 = 0.1 + (64.0 - 2.0 * std::sqrt(2.0)) / 140.0;  // l = 8/9, see the rule table
  const Case CASES[] = {
      {"third order", 3, 0.55, v3},
      // r = 0.4 / 0.05 = 8: limiter min(2, 16, 10/3) = 2, the downstream value.
      {"TVD, steep upstream gradient", 4, 0.55, 0.55},
      {"downstream at the threshold", 3, 1e-10, 0.5},
      {"option 7", 7, 0.55, 0.5},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    line(1);
    RUNCONTROL.IUPSTW = c.IUPSTW;
    if (c.IUPSTW == 4)
      for (auto* w : {&GRID.FACEG1, &GRID.FACEG2, &GRID.FACEG3, &GRID.FACEG4, &GRID.FACEG5, &GRID.FACEG6})
        w->fill(2.0);
    comp(1, {0.1, 0.5, c.xd, 0.6});
    comp(2, {0.2, 0.2, 0.2, 0.2});
    FACE_UPSTREAM_CART();
    FACE_COMP_HO();
    // Component 2 is uniform, so its face value is 0.2 under every rule.
    const double s = c.expected + 0.2;
    EXPECT_NEAR(xup(2, 1), c.expected / s, 1e-13);
    EXPECT_NEAR(xup(2, 2), 0.2 / s, 1e-13);
  }
}

TEST_F(FaceValues, HigherOrderRelativePermeabilitiesAreCut) {
  line(2);
  RUNCONTROL.IUPSTW = 3;
  kr(1, {0.1, 0.5, 0.55, 0.6});
  kr(2, {0.2, 0.4, 0.6, 0.8});
  kr(3, {0.3, 5e-11, 0.3, 0.3});  // upstream value below EPS10: first order, then cut to 0
  FACE_UPSTREAM_CART();
  FACE_KR_HO();
  EXPECT_NEAR(facev(2, 1), 0.1 + (64.0 - 2.0 * std::sqrt(2.0)) / 140.0, 1e-13);
  EXPECT_NEAR(facev(2, 2), 0.5, TOL);
  EXPECT_EQ(facev(2, 3), 0.0);
  EXPECT_EQ(facev(1, 3), 0.3);
}

/// The aqueous block values along the line: component 1, component 2 and water.
void aqueous(std::initializer_list<double> x1, std::initializer_list<double> x2,
             std::initializer_list<double> w) {
  auto& B = BLOCKSTATE;
  int n = 1;
  for (double v : x1) B.XPH(n++, 1, 1) = v;
  n = 1;
  for (double v : x2) B.XPH(n++, 1, 2) = v;
  n = 1;
  for (double v : w) AQUEOUS.XWAQ(n++) = v;
}

TEST_F(FaceValues, AqueousTwoPointWaterByDirection) {
  // Block 4 without the aqueous phase. Face 2: 0.4 + (0.4 - 0.2)/2 = 0.5, 0.1, water 0.45, sum 1.05.
  // Face 3: 0.85 cut to 0.8, 0.1, water 0.55 bounded by 0 on y faces (cut to the upstream 0.5) and by
  // XWAQ(4) = 0.6 on x and z faces of forward flow. Face 1 has no block behind it: first order.
  const char* names[] = {"", "y", "z", "x"};
  for (int dir = 1; dir <= 3; ++dir) {
    SCOPED_TRACE(names[dir]);
    line(dir);
    COMPONENTS.NC1 = 3;
    aqueous({0.2, 0.4, 0.7, 0.8}, {0.1, 0.1, 0.1, 0.1}, {0.3, 0.4, 0.5, 0.6});
    BLOCKSTATE.SAT(4, 1) = 0.0;
    const auto& xup = face_direction(d).xup;
    for (int pass = 1; pass <= 2; ++pass) {  // a second pass starts afresh and reproduces the first
      FACE_AQ_INIT();
      FACE_AQ_2PT();
      const double w3 = dir == 1 ? 0.5 : 0.55;
      const double expected[4][3] = {{0, 0, 0},
                                     {0.2 / 0.6, 0.1 / 0.6, 0.3 / 0.6},
                                     {0.5 / 1.05, 0.1 / 1.05, 0.45 / 1.05},
                                     {0.8 / (0.9 + w3), 0.1 / (0.9 + w3), w3 / (0.9 + w3)}};
      for (int n = 1; n <= 3; ++n)
        for (int k = 1; k <= 3; ++k) EXPECT_NEAR(xup(n, 1, k), expected[n][k - 1], TOL) << n << " " << k;
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(xup(4, 1, k), 0.0);
    }
  }
}

TEST_F(FaceValues, AqueousTwoPointWaterOfBackwardFlowByDirection) {
  // Face 2-3 flows toward block 2, which holds no aqueous phase: C = 3, D = 2, U = 4. Water
  // 0.5 + (0.5 - 0.9)/2 = 0.3: on y and z faces the downstream value is 0, so 0.3 stands; on x faces it
  // is XWAQ(2) = 0.4, so 0.3 is clamped to 0.4. Component 1: 0.7 + (0.7 - 0.8)/2 = 0.65 within
  // [0.4, 0.7]; component 2 is 0.1 throughout. Faces 1 and 3 have no usable block behind them.
  const char* names[] = {"", "y", "z", "x"};
  for (int dir = 1; dir <= 3; ++dir) {
    SCOPED_TRACE(names[dir]);
    line(dir);
    COMPONENTS.NC1 = 3;
    aqueous({0.2, 0.4, 0.7, 0.8}, {0.1, 0.1, 0.1, 0.1}, {0.3, 0.4, 0.5, 0.9});
    BLOCKSTATE.SAT(2, 1) = 0.0;
    BLOCKSTATE.IUPW(2, 1, d) = 3;
    FACE_AQ_INIT();
    FACE_AQ_2PT();
    const auto& xup = face_direction(d).xup;
    const double w2 = dir == 3 ? 0.4 : 0.3, sum2 = 0.75 + w2;
    const double expected[4][3] = {{0, 0, 0},
                                   {0.2 / 0.6, 0.1 / 0.6, 0.3 / 0.6},
                                   {0.65 / sum2, 0.1 / sum2, w2 / sum2},
                                   {0.7 / 1.3, 0.1 / 1.3, 0.5 / 1.3}};
    for (int n = 1; n <= 3; ++n)
      for (int k = 1; k <= 3; ++k) EXPECT_NEAR(xup(n, 1, k), expected[n][k - 1], TOL) << n << " " << k;
  }
}

TEST_F(FaceValues, AqueousHigherOrderGatesAndFirstOrder) {
  // Linear profiles: the third-order value is the linear interpolation, 0.5 and water 0.45 at face 2.
  // Component 2 is 3e-11 in block 2: faces 2 and 3 keep its first-order value, which at face 2 the
  // normalisation by 0.95 + 3e-11 leaves below 1e-10, so it is cut to 0. With IUPSTW 1 only the upstream
  // values stand: not normalised and not cut.
  line(3);
  COMPONENTS.NC1 = 3;
  aqueous({0.2, 0.4, 0.6, 0.8}, {0.1, 3e-11, 0.1, 0.1}, {0.3, 0.4, 0.5, 0.6});
  const auto& xup = face_direction(3).xup;
  FACE_AQ_INIT();
  EXPECT_EQ(xup(2, 1, 1), 0.4);
  EXPECT_EQ(xup(2, 1, 2), 3e-11);
  EXPECT_EQ(xup(2, 1, 3), 0.4);
  for (int IUPSTW : {3, 4}) {
    SCOPED_TRACE(IUPSTW);
    RUNCONTROL.IUPSTW = IUPSTW;
    if (IUPSTW == 4)  // the TVD weights of a uniform grid: the limiter reproduces a linear profile
      for (auto* w : {&GRID.FACEG1, &GRID.FACEG2, &GRID.FACEG3, &GRID.FACEG4, &GRID.FACEG5, &GRID.FACEG6})
        w->fill(2.0);
    FACE_AQ_INIT();
    FACE_AQ_HO();
    const double sum2 = 0.95 + 3e-11;  // the small value counts in the sum before it is cut
    EXPECT_NEAR(xup(2, 1, 1), 0.5 / sum2, TOL);
    EXPECT_EQ(xup(2, 1, 2), 0.0);
    EXPECT_NEAR(xup(2, 1, 3), 0.45 / sum2, TOL);
    // Face 3: 0.7, the first-order 0.1, water 0.55.
    EXPECT_NEAR(xup(3, 1, 1), 0.7 / 1.35, TOL);
    EXPECT_NEAR(xup(3, 1, 2), 0.1 / 1.35, TOL);
    EXPECT_NEAR(xup(3, 1, 3), 0.55 / 1.35, TOL);
  }
}

}  // namespace
}  // namespace mrx
