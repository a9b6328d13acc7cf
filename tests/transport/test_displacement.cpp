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
  for (int j = i; j <= n; ++j) sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0)) *
                                      std::pow(c, j) * std::pow(1.0 - c, n - j);
  return sum;
}

struct Displacement : test::TransportTest {};

TEST_F(Displacement, FirstOrderUpstreamMatchesTheBinomialSolution) {
  for (double DT : {1.0, 1.6}) {
    const double C = Q * DT / PV;
    SCOPED_TRACE("Courant number " + std::to_string(C));
    grid(N, 1, 1, 2, 2);
    auto& B = BLOCKSTATE;
    RUNCONTROL.DT = DT;
    for (int i = 1; i <= N; ++i) {
      GRID.TX(i) = i < N ? T : 0.0;
      GRID.VB(i) = 5.0 * PV;
      // The steady pressures of the flow q: q MU / T per face.
      B.PRES(i) = 2000.0 - (i - 1) * Q * MU / T;
      B.DENM(i, 2) = XI;
      B.VISCPH(i, 2) = MU;
      B.VISCPH(i, 1) = 1.0;
      B.RELPRM(i, 2) = 1.0;
      B.SAT(i, 2) = 1.0;
      B.TNK(i, 2) = XI * PV;
      B.TNK(i, 3) = 1.0;  // water, at rest
      B.XPH(i, 2, 2) = 1.0;
    }
    auto& W = WELLS;
    W.NW = 2;
    for (int w = 1; w <= 2; ++w) {
      W.IDIR(w) = 3;
      W.LZFIRST(w) = W.LZLAST(w) = 1;
    }
    W.IWCBLK(1, 1) = 1;
    W.IWCBLK(1, 2) = N;
    W.WCOMPF(1, 1, 1) = Q * XI;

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

}  // namespace
}  // namespace mrx
