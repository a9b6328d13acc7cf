// The phase withdrawals of the producers after the solve and the tracer they carry: one block of water
// (kr 0.5, 0.5 cp, 3.4 lb-mole/ft3) and oil (kr 0.4, 0.5 cp, 0.5 lb-mole/ft3 of the composition OIL_X)
// whose kr answer the block pressure at fixed moles (dkr_dp -1e-4 and 2e-4 1/psi), a producer taking
// that answer in its well term, and a water tracer partitioning into the oil at K = 2 by mass. Each
// phase withdraws the molar rate its component rates carry times its molecular weight; the tracer
// leaves with each phase at the block's concentration in that phase, so the produced water and oil
// streams carry exactly those concentrations, and the tracer balance closes.
#include <cmath>
#include <string>

#include "pressure/pressure.hpp"
#include "processes/processes.hpp"
#include "wells/rates_fixture.hpp"

namespace mrx {
namespace {

constexpr double KR[] = {0.5, 0.4}, MU[] = {0.5, 0.5}, XI[] = {3.4, 0.5}, RHO[] = {62.4, 45.0};
constexpr double SAT[] = {0.3, 0.7};
constexpr double DKR[] = {-1e-4, 2e-4};  // [1/psi]
constexpr double P0 = 3000.0, DP = -40.0;
constexpr double K_PARTITION = 2.0;
constexpr double C_WATER = 1e-4;  // the block's tracer per lbm of water; its oil holds K times that

struct PhaseWithdrawals : test::RatesRun {
  void prepare() {
    setup(1, 1, 1, 1);
    phase(1, 1, {KR[0], MU[0], XI[0], RHO[0], SAT[0]});
    phase(1, 2, {KR[1], MU[1], XI[1], RHO[1], SAT[1]});
    absent(1, 3);
    auto& B = BLOCKSTATE;
    for (int p = 1; p <= 2; ++p) B.dkr_dp(1, p) = DKR[p - 1];
    for (int k = 1; k <= 4; ++k) B.VBAR(1, k) = k == 4 ? 0.3 : 1.0 + 0.5 * k;  // ft3/lb-mole
    B.PRES(1) = P0;
    B.VT(1) = 2.0e4;
    axis_well(1, 3, 1, 1, 1, 1);  // WI 2
  }
  /// The solve moves the block by dP.
  static void solve(double dP = DP) {
    BLOCKSTATE.PRES(1) += dP;
    BLOCKSTATE.DPRES(1) = dP;
  }
};

/// Molecular weights of the water and of the oil OIL_X [lbm/lb-mole].
double molecular_weight(int p) {
  if (p == 1) return ROCKFLUID.MW;
  double m = 0.0;
  for (int k = 1; k <= 3; ++k) m += test::OIL_X[k - 1] * COMPONENTS.CMW(k);
  return m;
}

TEST_F(PhaseWithdrawals, ProducedTracerLeavesAtTheBlocksPhaseConcentrations) {
  // The molar mobilities kr xi / mu of water and oil and their answers to the block pressure.
  double m[2], dm[2];
  for (int p = 0; p < 2; ++p) m[p] = KR[p] * XI[p] / MU[p], dm[p] = DKR[p] * XI[p] / MU[p];
  const double M = m[0] + m[1], dM = dm[0] + dm[1];
  const double J = 2.0, PW = 2000.0, d0 = P0 - PW, d = d0 + DP;
  struct Case {
    const char* name;
    int code;
    bool answers;
    double molar[2];  ///< each phase's molar rate by hand [lb-mole/day]; 0 where not worked here
  };
  const Case cases[] = {
      // J (kr d + dkr DP d0) xi / mu: the linear term of the pressure equation at the new pressure
      {"pressure producer whose term answers",
       -2,
       true,
       {-J * (KR[0] * d + DKR[0] * DP * d0) * XI[0] / MU[0],
        -J * (KR[1] * d + DKR[1] * DP * d0) * XI[1] / MU[1]}},
      {"pressure producer without an answer",
       -2,
       false,
       {-J * KR[0] * d * XI[0] / MU[0], -J * KR[1] * d * XI[1] / MU[1]}},
      // QT m_p / M and its answer QT (dm_p M - m_p dM) / M^2 DP
      {"molar-rate producer",
       -1,
       true,
       {-100.0 * (m[0] / M + (dm[0] * M - m[0] * dM) / (M * M) * DP),
        -100.0 * (m[1] / M + (dm[1] * M - m[1] * dM) / (M * M) * DP)}},
      // its one hydrocarbon phase takes its rate whatever the answer, and the water's answer would lower
      // the volume it withdraws as the pressure rises: its well term leaves the answer out
      {"oil-rate producer", -4, false, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare();
    auto& W = WELLS;
    auto& B = BLOCKSTATE;
    if (!c.answers && c.code == -2) B.dkr_dp(1, 1) = B.dkr_dp(1, 2) = 0.0;
    if (c.code == -2) control(1, -2, PW);
    if (c.code == -1) molar_producer(1, -100.0, 0.0);
    if (c.code == -4) oil_producer(1, -20.0, 0.0);
    stage(0);
    // The pressure equation's well term, which takes the answer.
    if (c.code == -2) {
      const bool taken[] = {false, true, true, false};
      double D = 0.0;
      const double v[2] = {B.VBAR(1, 4), 0.3 * 1.5 + 0.2 * 2.0 + 0.5 * 2.5};
      for (int p = 0; p < 2; ++p) D += v[p] * XI[p] * KR[p] / MU[p];
      pressure_producer_answer(1, 1, 1, taken, false, 1.0, D);
    } else {
      rate_producer_answer(1, 1, 1, 1.0);
    }
    ASSERT_EQ(W.answer_share(1, 1), c.answers ? 1.0 : 0.0);
    solve();
    stage(1);
    ASSERT_EQ(W.IWTYPE(1), c.code);
    for (int p = 1; p <= 2; ++p) {
      const double mass = c.molar[p - 1] * molecular_weight(p);
      if (mass != 0.0) {
        EXPECT_NEAR(W.phase_withdrawal(1, 1, p), mass, 1e-12 * std::abs(mass)) << "phase " << p;
      }
    }

    // The block's tracer, TRTOT = VT (Sw rho_w C_w + So rho_o K C_w), and one step of it.
    auto& T = TRACERS;
    auto& RC = RUNCONTROL;
    T.NCTR = 1, T.ITYPET(1) = 1, T.IUNIT(1) = 1, T.RKT(1) = K_PARTITION;
    for (int p = 1; p <= 3; ++p) T.FFL(p) = T.FFH(p) = 1.0;
    T.TRCONC2(1, 1, 1) = C_WATER, T.TRCONC2(1, 2, 1) = K_PARTITION * C_WATER;
    const double A = B.VT(1) * (SAT[0] * RHO[0] + SAT[1] * RHO[1] * K_PARTITION) * C_WATER;
    T.TRTOT(1, 1) = T.TRORIG(1) = A;
    RC.DT = 0.1, RC.stable_bound = 1.0;
    TRACER_STEP();
    // The streams the component rates carry: the water its moles of 18 lbm, the oil its components.
    const double water = W.WCOMPF(1, 1, 4) * ROCKFLUID.MW;
    double oil = 0.0;
    for (int k = 1; k <= 3; ++k) oil += W.WCOMPF(1, 1, k) * COMPONENTS.CMW(k);
    ASSERT_LT(water, 0.0);
    ASSERT_LT(oil, 0.0);
    EXPECT_NEAR(T.TRPROD1(1, 1) / water, C_WATER, 1e-12 * C_WATER);
    EXPECT_NEAR(T.TRPROD2(1, 1) / oil, K_PARTITION * C_WATER, 1e-12 * C_WATER);
    EXPECT_NEAR(T.TRWELL(1, 1), T.TRPROD1(1, 1) + T.TRPROD2(1, 1), 1e-15 * A);
    EXPECT_NEAR(T.TRNETP(1) + T.TRINPL(1) - T.TRORIG(1), 0.0, 1e-13 * A);
  }
}

// A molar-rate producer whose block falls by 2,400 psi: the oil's share of the rate, 100 m_o / M, would
// gain 100 (dm_o M - m_o dM) / M^2 dP of the opposite sign and more, so the answer followed in full would
// inject oil. The completion follows the part theta of the change at which the oil withdraws nothing:
// its oil and hydrocarbon components are 0, its water takes the whole rate, and the well keeps its rate.
TEST_F(PhaseWithdrawals, RateProducerWhoseAnswerWouldInjectFollowsItAsFarAsAPhaseWithdrawsNothing) {
  constexpr double FALL = -2400.0;
  double m[2], dm[2];
  for (int p = 0; p < 2; ++p) m[p] = KR[p] * XI[p] / MU[p], dm[p] = DKR[p] * XI[p] / MU[p];
  const double M = m[0] + m[1], dM = dm[0] + dm[1];
  const double a[2] = {(dm[0] * M - m[0] * dM) / (M * M), (dm[1] * M - m[1] * dM) / (M * M)};  // [1/psi]
  ASSERT_GT(a[1] * FALL + m[1] / M, -1.0);  // the oil's full answer changes its sign
  ASSERT_LT(a[1] * FALL + m[1] / M, 0.0);
  const double theta = -(m[1] / M) / (a[1] * FALL);
  prepare();
  auto& W = WELLS;
  molar_producer(1, -100.0, 0.0);
  stage(0);
  rate_producer_answer(1, 1, 1, 1.0);
  ASSERT_EQ(W.answer_share(1, 1), 1.0);
  solve(FALL);
  stage(1);
  ASSERT_EQ(W.IWTYPE(1), -1);
  const double water = -100.0 * (m[0] / M + theta * a[0] * FALL);
  EXPECT_NEAR(water, -100.0, 1e-12);
  EXPECT_NEAR(W.phase_withdrawal(1, 1, 1), water * ROCKFLUID.MW, 1e-10);
  EXPECT_NEAR(W.phase_withdrawal(1, 1, 2), 0.0, 1e-10);
  EXPECT_LE(W.phase_withdrawal(1, 1, 2), 0.0);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(W.WCOMPF(1, 1, k), 0.0, 1e-12) << "component " << k;
  EXPECT_NEAR(W.WCOMPF(1, 1, 4), water, 1e-12);
  EXPECT_NEAR(W.QWCL(1, 1), -100.0, 1e-12);
}

}  // namespace
}  // namespace mrx
