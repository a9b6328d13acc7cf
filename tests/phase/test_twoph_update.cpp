// The two-phase list kernels of KI = 2: the split carried over the step from the phase-mole
// derivatives of the derivative step and the mole update's hand-over, which the tests fill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "phase/list_fixture.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using test::Vec;

struct TwophUpdate : ::testing::Test {
  test::PrFluidK f = test::list_fluid();
  test::Split s;
  void SetUp() override {
    test::load_list_fluid(f, 6, 4);
    s = test::reference_split(f, test::EXAMPLE_FEED, 1500.0, test::wilson(f, 1500.0));
  }
  void TearDown() override { test::fresh_process(); }

  /// Block n of NT lb-moles of feed z holding phase x (amount 1 - V) in slot a and phase y (amount V)
  /// in slot b, before the step: the mole update's hand-over with no change of the moles, and no
  /// derivatives.
  void start(int n, int a, int b, const Vec& z, const Vec& x, const Vec& y, double V, double NT) {
    auto& B = BLOCKSTATE;
    auto& F = FLASHCTL;
    test::put_feed(n, z);
    test::put_slot(f, n, a, 1500.0, x, 1.0 - V);
    test::put_slot(f, n, b, 1500.0, y, V);
    B.NPHBLK(n) = 3;
    F.VFDONE(n) = -1.0;
    F.PMOLESO(n, a) = (1.0 - V) * NT;
    F.PMOLESO(n, b) = V * NT;
    for (int i = 1; i <= 6; ++i) {
      F.TNKNEW(n, i) = NT * z[i - 1];
      F.DTNKSV(n, i) = 0.0;
      F.DBWORK4(n, i) = 0.0;
      for (int j = 1; j <= 6; ++j) F.DBWORK2(n, i, j) = 0.0;
    }
    B.DPRES(n) = 0.0;
  }
  void list(const std::vector<int>& blocks) {
    FLASHCTL.NBL3 = int(blocks.size());
    for (int k = 1; k <= FLASHCTL.NBL3; ++k) FLASHCTL.LBL3(k) = blocks[k - 1];
  }
  /// Everything of the hydrocarbon slots of block n.
  static Vec state(int n) {
    const auto& B = BLOCKSTATE;
    Vec v;
    for (int p = 2; p <= 4; ++p) {
      v.push_back(B.PHMFR(n, p));
      v.push_back(B.ZFACT(n, p));
      for (int i = 1; i <= 6; ++i) v.push_back(B.XPH(n, p, i));
    }
    return v;
  }
};

TEST_F(TwophUpdate, ThePressureChangeMovesMolesIntoTheSecondPhase) {
  // dn2_i/dP DPRES is added to the second phase: slot 3 for the pairs (2,3) and (3,4), slot 4 for
  // (2,4); the reference phase takes the rest of the block's moles.
  struct Case {
    const char* name;
    int a, b;    // present slots
    int s1, s2;  // the reference and the second phase
  };
  const Case cases[] = {
      {"slots 2 and 3", 2, 3, 2, 3}, {"slots 2 and 4", 2, 4, 2, 4}, {"slots 3 and 4", 3, 4, 4, 3}};
  const double NT = 10.0, DP = -40.0;
  const Vec c = {-1e-3, -2e-4, -5e-5, 1e-5, 2e-5, 1e-5};  // lb-mole/psi
  for (int k = 0; k < 3; ++k) {
    const int n = k + 1;
    const Case& q = cases[k];
    // Phase S2 holds the gas.
    start(n, q.s1, q.s2, test::EXAMPLE_FEED, s.x, s.y, s.V, NT);
    BLOCKSTATE.DPRES(n) = DP;
    BLOCKSTATE.PRES(n) = 1500.0 + DP;
    for (int i = 1; i <= 6; ++i) FLASHCTL.DBWORK4(n, i) = c[i - 1];
  }
  list({1, 2, 3});
  TWOPH_UPDATE_LIST(0);
  const auto& B = BLOCKSTATE;
  for (int k = 0; k < 3; ++k) {
    const int n = k + 1;
    const Case& q = cases[k];
    SCOPED_TRACE(q.name);
    EXPECT_EQ(FLASHCTL.IPSLOT(2 * n - 1), q.a);
    EXPECT_EQ(FLASHCTL.IPSLOT(2 * n), q.b);
    Vec m1(6), m2(6);
    double T1 = 0, T2 = 0;
    for (int i = 0; i < 6; ++i) {
      m2[i] = s.y[i] * s.V * NT + c[i] * DP;
      m1[i] = NT * test::EXAMPLE_FEED[i] - m2[i];
      T1 += m1[i];
      T2 += m2[i];
    }
    EXPECT_EQ(FLASHCTL.VFDONE(n), 1.0);
    EXPECT_NEAR(B.PHMFR(n, q.s2), T2 / (T1 + T2), 1e-14);
    EXPECT_EQ(B.PHMFR(n, q.s1) + B.PHMFR(n, q.s2), 1.0);
    Vec x1(6), x2(6);
    for (int i = 0; i < 6; ++i) {
      x1[i] = m1[i] / T1;
      x2[i] = m2[i] / T2;
      EXPECT_NEAR(B.XPH(n, q.s1, i + 1), x1[i], 1e-14) << i;
      EXPECT_NEAR(B.XPH(n, q.s2, i + 1), x2[i], 1e-14) << i;
    }
    // The Z factors at the new pressure.
    double z1 = 0, z2 = 0;
    f.ln_phi(x1, 1500.0 + DP, &z1);
    f.ln_phi(x2, 1500.0 + DP, &z2);
    EXPECT_NEAR(B.ZFACT(n, q.s1), z1, 1e-9);
    EXPECT_NEAR(B.ZFACT(n, q.s2), z2, 1e-9);
  }
}

TEST_F(TwophUpdate, ANonPositiveAmountLeavesTheBlockToTheFlash) {
  // One component of one carried-forward phase at zero or below: the block is not written. The
  // normalisation kernel accepts the zero amounts and refuses the negative ones.
  struct Case {
    const char* name;
    int component;
    double dn;  // added to the second phase's moles of the component
    bool zero;  // the amount is exactly zero (accepted by NORM_PHASE_COMP)
  };
  const double NT = 8.0;
  const Case cases[] = {{"second phase empty of C1", 1, 0.0, true},
                        {"second phase short of n-C10", 6, -1.0, false},
                        {"first phase empty of C2", 2, 0.0, true},
                        {"first phase short of C3", 3, 1.0, false}};
  for (int k = 0; k < 4; ++k) {
    const int n = k + 1;
    start(n, 2, 3, test::EXAMPLE_FEED, s.x, s.y, s.V, NT);
    auto& F = FLASHCTL;
    const int i = cases[k].component;
    const double m2 = BLOCKSTATE.XPH(n, 3, i) * F.PMOLESO(n, 3);
    switch (k) {
      case 0:  // n2 = 0
        BLOCKSTATE.XPH(n, 3, i) = 0.0;
        break;
      case 1:  // n2 = -1 through the pressure change
        F.DBWORK4(n, i) = 1.0;
        BLOCKSTATE.DPRES(n) = -m2 - 1.0;
        break;
      case 2:  // n1 = 0
        F.TNKNEW(n, i) = m2;
        break;
      default:  // n1 = -1
        F.DBWORK4(n, i) = 1.0;
        BLOCKSTATE.DPRES(n) = F.TNKNEW(n, i) - m2 + 1.0;
    }
  }
  std::vector<Vec> before;
  for (int n = 1; n <= 4; ++n) before.push_back(state(n));
  list({1, 2, 3, 4});
  TWOPH_UPDATE_LIST(0);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(cases[n - 1].name);
    EXPECT_EQ(state(n), before[n - 1]);
    EXPECT_EQ(FLASHCTL.VFDONE(n), -1.0);
  }
  NORM_PHASE_COMP();
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(cases[n - 1].name);
    if (cases[n - 1].zero) {
      EXPECT_NE(state(n), before[n - 1]);
    } else {
      EXPECT_EQ(state(n), before[n - 1]);
    }
    EXPECT_EQ(FLASHCTL.VFDONE(n), -1.0);
  }
}

TEST_F(TwophUpdate, EqualPhasesGiveOnePhaseInSlotTwo) {
  // Both carried phases of the overall composition z (dyadic, so every quotient is exact): every
  // K-value is 1, so sum z K = sum z / K = 1 exactly, and the block becomes one phase of z in slot 2,
  // from the pair (3, 4), with slots 3 and 4 emptied.
  const Vec z = {0.5, 0.125, 0.125, 0.0625, 0.0625, 0.125};
  start(1, 4, 3, z, z, z, 0.25, 4.0);
  list({1});
  TWOPH_UPDATE_LIST(0);
  const auto& B = BLOCKSTATE;
  EXPECT_EQ(FLASHCTL.VFDONE(1), 1.0);
  EXPECT_EQ(B.PHMFR(1, 2), 1.0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(B.XPH(1, 2, i), z[i - 1]);
  double zz = 0.0;
  f.ln_phi(z, 1500.0, &zz);
  EXPECT_NEAR(B.ZFACT(1, 2), zz, 1e-9);
  for (int p = 3; p <= 4; ++p) {
    EXPECT_EQ(B.PHMFR(1, p), 0.0);
    EXPECT_EQ(B.ZFACT(1, p), 0.0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(B.XPH(1, p, i), 0.0);
  }
}

TEST_F(TwophUpdate, TheCarriedSplitIsFirstOrderAccurate) {
  // The sensitivities of the second phase's moles to the block's moles and pressure by central
  // differences of the reference flash; a step of h times a fixed change of moles and pressure. The
  // carried split differs from a fresh flash at the end of the step by O(h^2).
  const Vec z = test::EXAMPLE_FEED;
  const double NT = 1.0, P0 = 1500.0;
  auto gas_moles = [&](const Vec& N, double P) {
    double tot = 0.0;
    for (double v : N) tot += v;
    Vec zn(6);
    for (int i = 0; i < 6; ++i) zn[i] = N[i] / tot;
    const test::Split r = test::reference_split(f, zn, P, test::wilson(f, P));
    Vec m(6);
    for (int i = 0; i < 6; ++i) m[i] = r.V * tot * r.y[i];
    return m;
  };
  Vec N0(6);
  for (int i = 0; i < 6; ++i) N0[i] = NT * z[i];
  std::vector<Vec> dndn(6, Vec(6));
  Vec dndp(6);
  for (int j = 0; j < 6; ++j) {
    Vec up(N0), dn(N0);
    const double d = 1e-4 * N0[j];
    up[j] += d;
    dn[j] -= d;
    const Vec mu = gas_moles(up, P0), md = gas_moles(dn, P0);
    for (int i = 0; i < 6; ++i) dndn[i][j] = (mu[i] - md[i]) / (2 * d);
  }
  {
    const Vec mu = gas_moles(N0, P0 + 0.1), md = gas_moles(N0, P0 - 0.1);
    for (int i = 0; i < 6; ++i) dndp[i] = (mu[i] - md[i]) / 0.2;
  }
  const Vec rate = {0.08, 0.01, 0.0, -0.01, -0.01, -0.03};  // lb-mole/day
  const double DT = 1.0, dP = -150.0;
  double err[2];
  const double hs[2] = {0.2, 0.1};
  for (int r = 0; r < 2; ++r) {
    const double h = hs[r];
    auto& B = BLOCKSTATE;
    auto& F = FLASHCTL;
    Vec N(6);
    double tot = 0.0;
    for (int i = 0; i < 6; ++i) {
      N[i] = N0[i] + h * DT * rate[i];
      tot += N[i];
    }
    // The block as the mole update and the solve leave it.
    start(1, 2, 3, z, s.x, s.y, s.V, NT);
    for (int i = 1; i <= 6; ++i) {
      for (int j = 1; j <= 6; ++j) F.DBWORK2(1, i, j) = dndn[i - 1][j - 1];
      F.DBWORK4(1, i) = dndp[i - 1];
      F.TNKNEW(1, i) = N[i - 1];
      F.DTNKSV(1, i) = h * rate[i - 1];
      B.OMFR(1, i) = N[i - 1] / tot;
    }
    F.DTZC = DT;
    B.DPRES(1) = h * dP;
    B.PRES(1) = P0 + h * dP;
    list({1});
    TWOPH_UPDATE_LIST(0);
    Vec zn(6);
    for (int i = 0; i < 6; ++i) zn[i] = N[i] / tot;
    const test::Split fresh = test::reference_split(f, zn, B.PRES(1), test::wilson(f, B.PRES(1)));
    double e = std::abs(B.PHMFR(1, 3) - fresh.V);
    for (int i = 1; i <= 6; ++i) {
      e = std::max(e, std::abs(B.XPH(1, 2, i) - fresh.x[i - 1]));
      e = std::max(e, std::abs(B.XPH(1, 3, i) - fresh.y[i - 1]));
    }
    err[r] = e;
  }
  EXPECT_LT(err[0], 1e-2);
  EXPECT_GT(err[0], 0.0);
  // Halving the step divides a second-order error by about 4.
  EXPECT_NEAR(err[0] / err[1], 4.0, 0.6);
}

}  // namespace
}  // namespace mrx
