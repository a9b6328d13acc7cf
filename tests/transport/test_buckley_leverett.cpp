// Buckley-Leverett displacement: water injected at a constant rate into one end of a horizontal row of
// blocks full of a one-component oil, produced at a fixed pressure at the other end. Both phases are
// incompressible and immiscible, with Corey curves kr = S^2 of their own saturation and constant
// viscosities. The step is the whole Cartesian road: the face stage, the pressure assembly and the
// direct solve, the completion rates of the producer at the new pressure, the component balance and
// the mole update; the property update of the phase step is a fake written here.
//
// Against the closed form: fractional flow f(S) = (S^2/muw) / (S^2/muw + (1-S)^2/muo); the shock
// saturation Sf of the Welge tangent from S = 0, f(Sf) = Sf f'(Sf); the front at q t f'(Sf) / (phi A)
// and behind it the saturation S(x) with f'(S) = x phi A / (q t).
#include <cmath>
#include <vector>

#include "solvers/solvers.hpp"
#include "transport/buckley_leverett_closed_form.hpp"
#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

using namespace test::bl;

struct BuckleyLeverett : test::TransportTest {
  int N = 0;
  std::vector<double> initial, injected;

  void setup(int n) {
    N = n;
    grid(N, 1, 1, 2, 1);
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    RUNCONTROL.ISTART = 1;
    RUNCONTROL.DT = DT;
    SOLVER.IPRESS = 1;
    for (int i = 1; i <= N; ++i) {
      G.DXB(i) = LENGTH / N;
      G.DYB(i) = WIDTH;
      G.DZB(i) = HEIGHT;
      G.PERMX(i) = PERM;
      G.POR(i) = PHI;
      B.PRES(i) = 2000.0;
    }
    TRANS_SETUP();
    for (int i = 1; i <= N; ++i) fill_with_oil(i);
    properties();
    auto& W = WELLS;
    W.NW = 2;
    const int type[2] = {1, -2}, block[2] = {1, N};
    for (int w = 1; w <= 2; ++w) {
      W.IWTYPE(w) = type[w - 1];
      W.IDIR(w) = 3;
      W.LX(w) = W.LY(w) = W.LZFIRST(w) = W.LZLAST(w) = 1;
      W.IWCBLK(1, w) = block[w - 1];
    }
    W.WCOMPF(1, 1, 2) = Q * XIW;
    W.WI(2, 1) = WI;
    W.PWCLEQ(2, 1) = PWF;
    initial = totals();
    injected.assign(3, 0.0);
  }

  /// The completion rates of the producer at the new pressure, by the inflow of the pressure equation.
  static void producer_rates() {
    const auto& B = BLOCKSTATE;
    const int b = GRID.NB;
    const double dp = PWF - B.PRES(b);
    auto& WCOMPF = WELLS.WCOMPF;
    WCOMPF(2, 1, 2) = B.SAT(b, 1) > CONSTANTS.EPS10 ? WI * B.RELPRM(b, 1) / MUW * XIW * dp : 0.0;
    WCOMPF(2, 1, 1) = B.SAT(b, 2) > CONSTANTS.EPS10 ? WI * B.RELPRM(b, 2) / MUO * XIO * dp : 0.0;
  }

  void step() {
    face_stage();
    PRES_EQ_CART();
    PRES_SOLVE_CART();
    producer_rates();
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    ZCOMP();
    for (int k = 1; k <= 2; ++k)
      for (int w = 1; w <= 2; ++w) injected[k] += RUNCONTROL.DT * WELLS.WCOMPF(w, 1, k);
    properties();
  }
};

TEST_F(BuckleyLeverett, FrontAndSaturationsConvergeToTheWelgeSolution) {
  const double Sf = shock_saturation();
  const double xf = Q * DAYS * frac_flow_deriv(Sf) / (PHI * WIDTH * HEIGHT);
  // The closed form itself: with kr = S^2 and no residuals the tangent touches at Sf = sqrt(M / (1 + M)),
  // M = muw/muo, and the front lies inside the row.
  ASSERT_NEAR(Sf, std::sqrt((MUW / MUO) / (1.0 + MUW / MUO)), 1e-6);
  ASSERT_GT(xf, 0.3 * LENGTH);
  ASSERT_LT(xf, 0.9 * LENGTH);

  double previous_error = 1.0;
  for (int n : {50, 100, 200}) {
    SCOPED_TRACE(std::to_string(n) + " blocks");
    setup(n);
    const int steps = int(DAYS / DT + 0.5);
    for (int s = 0; s < steps; ++s) step();
    const auto& SAT = BLOCKSTATE.SAT;
    const double dx = LENGTH / n;

    // L1 error of the profile, cell centres against the closed form.
    double error = 0.0;
    for (int i = 1; i <= n; ++i)
      error += std::fabs(SAT(i, 1) - exact_saturation((i - 0.5) * dx, DAYS, Sf)) * dx;
    error /= LENGTH;
    EXPECT_LT(error, previous_error);
    previous_error = error;

    // The front: where the saturation falls through Sf/2, between cell centres.
    double front = 0.0;
    for (int i = 1; i < n; ++i) {
      if (SAT(i, 1) >= 0.5 * Sf && SAT(i + 1, 1) < 0.5 * Sf) {
        const double a = SAT(i, 1) - 0.5 * Sf, b = 0.5 * Sf - SAT(i + 1, 1);
        front = (i - 0.5 + a / (a + b)) * dx;
      }
    }
    // First-order upstream smears the shock and the rarefaction over a few blocks: the errors are of
    // the order of a block and fall with it.
    EXPECT_NEAR(front, xf, 2.0 * dx);
    // Behind the front: the rarefaction at 40 and 80 per cent of the front distance.
    for (double at : {0.4, 0.8}) {
      const int i = int(at * xf / dx) + 1;
      EXPECT_NEAR(SAT(i, 1), exact_saturation((i - 0.5) * dx, DAYS, Sf), 2.5e-3 * dx) << "at " << at;
    }

    // Moles: in place = initial + injected - produced + what the floor added, to round-off.
    const auto now = totals();
    for (int k = 1; k <= 2; ++k) {
      const double expect = initial[k] + injected[k] + BALANCE.floor_moles(k) + BALANCE.clip_moles(k);
      EXPECT_NEAR(now[k], expect, 1e-12 * initial[1]) << "component " << k;
    }
  }
}

}  // namespace
}  // namespace mrx
