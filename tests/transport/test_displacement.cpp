// A one-dimensional single-phase displacement: one oleic phase of two components with identical
// properties flows at a constant rate q along a row of equal blocks; component 1 is injected into the
// first block, the resident component 2 leaves the last. With first-order upstream face compositions
// and the explicit update, the mole fraction of component 1 follows
//   x(i, n+1) = (1 - C) x(i, n) + C x(i-1, n),  x(0) = 1,  C = q DT / PV,
// whose solution from x = 0 is the binomial tail x(i, n) = P(Binomial(n, C) >= i). The sum of x over
// the blocks is n C, the distance the front has moved in blocks (v t / dx).
#include <cmath>
#include <vector>

#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

constexpr int N = 60;
constexpr int STEPS = 40;
constexpr double PV = 100.0;  // [ft3]
constexpr double Q = 50.0;    // [ft3/day]
constexpr double XI = 0.5;    // [lb-mole/ft3]
constexpr double MU = 2.0;    // [cp]
constexpr double T = 10.0;    // [ft3 cp/(day psi)]

/// P(Binomial(n, c) >= i).
double binomial_tail(int n, double c, int i) {
  double sum = 0.0;
  for (int j = i; j <= n; ++j)
    sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0)) * std::pow(c, j) *
           std::pow(1.0 - c, n - j);
  return sum;
}

struct Displacement : test::TransportTest {
  /// A row of n blocks of pore volume pv holding one oleic phase of two components at the steady
  /// pressures of the flow Q, water at rest, an injector of Q XI lb-mole/day of component 1 into block 1
  /// and a producer (rates set by the caller) in block n; steps of dt days.
  void row(int n, double pv, double dt) {
    grid(n, 1, 1, 2, 2);
    auto& B = BLOCKSTATE;
    RUNCONTROL.DT = dt;
    for (int i = 1; i <= n; ++i) {
      GRID.TX(i) = i < n ? T : 0.0;
      GRID.VB(i) = 5.0 * pv;
      // The steady pressures of the flow q: q MU / T per face.
      B.PRES(i) = 2000.0 - (i - 1) * Q * MU / T;
      B.DENM(i, 2) = XI;
      B.VISCPH(i, 2) = MU;
      B.VISCPH(i, 1) = 1.0;
      B.RELPRM(i, 2) = 1.0;
      B.SAT(i, 2) = 1.0;
      B.TNK(i, 3) = 1.0;  // water, at rest
    }
    auto& W = WELLS;
    W.NW = 2;
    for (int w = 1; w <= 2; ++w) {
      W.IDIR(w) = 3;
      W.LZFIRST(w) = W.LZLAST(w) = 1;
    }
    W.IWCBLK(1, 1) = 1;
    W.IWCBLK(1, 2) = n;
    W.WCOMPF(1, 1, 1) = Q * XI;
  }
};

TEST_F(Displacement, FirstOrderUpstreamMatchesTheBinomialSolution) {
  for (double DT : {1.0, 1.6}) {
    const double C = Q * DT / PV;
    SCOPED_TRACE("Courant number " + std::to_string(C));
    row(N, PV, DT);
    auto& B = BLOCKSTATE;
    auto& W = WELLS;
    for (int i = 1; i <= N; ++i) {
      B.TNK(i, 2) = XI * PV;
      B.XPH(i, 2, 2) = 1.0;
    }

    double injected = 0.0, produced = 0.0;
    for (int n = 0; n < STEPS; ++n) {
      face_stage();
      // The producer takes q of the last block's fluid.
      for (int k = 1; k <= 2; ++k) W.WCOMPF(2, 1, k) = -Q * XI * B.XPH(N, 2, k);
      POT_DIFF_CART();
      PHASE_FLUX_CART();
      COMP_FLUX_CART();
      ZCOMP();
      injected += DT * W.WCOMPF(1, 1, 1);
      produced -= DT * W.WCOMPF(2, 1, 1);
      for (int i = 1; i <= N; ++i) {
        const double total = B.TNK(i, 1) + B.TNK(i, 2);
        for (int k = 1; k <= 2; ++k) B.XPH(i, 2, k) = B.TNK(i, k) / total;
      }
    }
    double moved = 0.0, in_place = 0.0;
    for (int i = 1; i <= N; ++i) {
      EXPECT_NEAR(B.XPH(i, 2, 1), binomial_tail(STEPS, C, i), 1e-9) << "block " << i;
      EXPECT_NEAR(B.OMFR(i, 1), B.XPH(i, 2, 1), 1e-8) << "block " << i;
      moved += B.XPH(i, 2, 1);
      in_place += B.TNK(i, 1);
      EXPECT_EQ(B.TNK(i, 3), 1.0);  // no flux of water in an absent aqueous phase
    }
    EXPECT_NEAR(moved, STEPS * C, 1e-8);
    EXPECT_NEAR(in_place, injected - produced + BALANCE.floor_moles(1), 1e-10 * injected);
  }
}

// A trace of component 2, 5e-11 of every block (5e-9 lb-mole of its 100), is swept out by component 1.
// Each step the block's one phase takes the overall composition, as the flash writes a one-phase
// block. A unit of fluid in block j at the start is in block j + B after n steps, B ~ Binomial(n, C), so
// the trace fraction is x(i, n) = z0 P(B <= i - 1): the moles of the trace follow from the fluxes alone,
// and none are made. Were the update to raise the trace's fraction (to 1e-8, say), the phase would
// carry 200 times the moles the block holds out of it, and the floor of the amounts would make them.
TEST_F(Displacement, ATraceLeavesWithTheMolesItHas) {
  constexpr int ROW = 3, TRACE_STEPS = 8;
  constexpr double TRACE_PV = 200.0, DT = 1.0, C = Q * DT / TRACE_PV, H = XI * TRACE_PV, Z0 = 5e-11;
  row(ROW, TRACE_PV, DT);
  auto& B = BLOCKSTATE;
  auto& W = WELLS;
  for (int i = 1; i <= ROW; ++i) {
    B.TNK(i, 1) = H * (1.0 - Z0);
    B.TNK(i, 2) = H * Z0;
  }
  const double initial = ROW * H * Z0;
  ZCOMP();  // the overall compositions of the start, over a step without flow
  double produced = 0.0;
  for (int n = 1; n <= TRACE_STEPS; ++n) {
    for (int i = 1; i <= ROW; ++i)
      for (int k = 1; k <= 2; ++k) B.XPH(i, 2, k) = B.OMFR(i, k);
    face_stage();
    for (int k = 1; k <= 2; ++k) W.WCOMPF(2, 1, k) = -Q * XI * B.XPH(ROW, 2, k);
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    ZCOMP();
    produced -= DT * W.WCOMPF(2, 1, 2);
  }
  double in_place = 0.0;
  for (int i = 1; i <= ROW; ++i) {
    const double expect = H * Z0 * (1.0 - binomial_tail(TRACE_STEPS, C, i));
    EXPECT_NEAR(B.TNK(i, 2), expect, 1e-9 * expect) << "block " << i;
    EXPECT_NEAR(B.OMFR(i, 2), expect / H, 1e-9 * expect / H) << "block " << i;
    in_place += B.TNK(i, 2);
  }
  EXPECT_EQ(BALANCE.floor_moles(2), 0.0);
  EXPECT_NEAR(in_place + produced, initial, 1e-12 * initial);
}

}  // namespace
}  // namespace mrx
