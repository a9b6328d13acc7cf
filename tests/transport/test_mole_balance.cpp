// Mole balance over many steps of the whole Cartesian road on a three-dimensional grid with gravity:
// three phases, six components, fixed phase properties, a rate injector on a cell list and a rate
// producer on a layer range that strips a scarce component, so that the floor of the amounts acts.
// For every component, in place = initial + injected - produced + the moles the floor added. With
// gas solubility and dispersion on a closed grid of unequal cross-sections, the free and dissolved
// moles of every component are conserved to round-off.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/porvol.hpp"
#include "solvers/solvers.hpp"
#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

struct MoleBalance : test::TransportTest {};

TEST_F(MoleBalance, InPlaceEqualsInitialPlusNetInjectionPlusFloor) {
  constexpr int NC = 6, NP = 3, NC1 = NC + 1, STEPS = 40;
  grid(3, 3, 2, NP, NC);
  fill_state();
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  const int NB = G.NB;
  G.IGEOM = 31;  // three-dimensional, with the capillary-gravity parts
  SOLVER.IPRESS = 2;
  SOLVER.IBW = 2 * G.NYNZ + 1;
  G.PF = 3000.0;
  for (int n = 1; n <= NB; ++n) {
    const test::Cell c = test::cell_of(n);
    G.DEPTH(n) = 5000.0 + 20.0 * c.k + 3.0 * c.i;
    G.VB(n) = 2000.0 * (1.0 + 0.1 * c.j);
    G.POR(n) = 0.2;
    G.CF(n) = 4e-6;
    B.PV(n) = G.POR(n) * G.VB(n);
    B.VT(n) = B.PV(n);
    B.DVTDP(n) = -1e-3 * B.PV(n) * 1e-3;
    for (int p = 1; p <= NP; ++p) {
      B.SAT(n, p) = p == 1 ? 0.3 : 0.35;
      B.DENMAS(n, p) = p == 1 ? 62.0 : p == 2 ? 45.0 : 12.0;
      // Normalised phase compositions.
      double s = 0.0;
      for (int k = 1; k <= NC; ++k) s += B.XPH(n, p, k);
      for (int k = 1; k <= NC; ++k) B.XPH(n, p, k) /= s;
    }
    for (int k = 1; k <= NC; ++k) {
      B.TNK(n, k) = k == NC ? 1e-3 : 20.0 * v(n, k, 3);
      B.VBAR(n, k) = 1.0 / (2.0 + v(n, k, 4));
    }
    B.TNK(n, NC1) = 300.0;
    B.VBAR(n, NC1) = 1.0 / 3.4;
  }
  auto& W = WELLS;
  W.NW = 2;
  // Injector: water and component 1 into the cells (1,1,1) and (1,2,2).
  W.IWTYPE(1) = 1;
  W.IDIR(1) = 4;
  W.NWCOMPL(1) = 2;
  W.IWC(1, 1) = 1, W.JWC(1, 1) = 1, W.KWC(1, 1) = 1;
  W.IWC(1, 2) = 1, W.JWC(1, 2) = 2, W.KWC(1, 2) = 2;
  for (int q = 1; q <= 2; ++q) {
    W.WCOMPF(1, q, 1) = 1.5;
    W.WCOMPF(1, q, NC1) = 4.0;
  }
  // Producer: two completions in the last column, every component, the scarce one faster than it is
  // there.
  const int last = NB, below = NB - G.NY;
  W.IWTYPE(2) = -1;
  W.IDIR(2) = 3;
  W.LZFIRST(2) = 1;
  W.LZLAST(2) = 2;
  W.IWCBLK(1, 2) = below;
  W.IWCBLK(2, 2) = last;
  for (int q = 1; q <= 2; ++q)
    for (int k = 1; k <= NC1; ++k) W.WCOMPF(2, q, k) = k == NC ? -0.05 : -0.4;
  for (int w = 1; w <= 2; ++w) W.LX(w) = W.LY(w) = 1;

  std::vector<double> initial(NC1 + 1, 0.0), net(NC1 + 1, 0.0);
  for (int k = 1; k <= NC1; ++k)
    for (int n = 1; n <= NB; ++n) initial[k] += B.TNK(n, k);
  RUNCONTROL.DT = 1.5;
  for (int s = 0; s < STEPS; ++s) {
    DPOT_CART();
    face_stage();
    PRES_EQ_CART();
    PRES_SOLVE_CART();
    PORVOL_UPDATE();
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    ZCOMP();
    for (int k = 1; k <= NC1; ++k)
      for (int w = 1; w <= 2; ++w)
        for (int q = 1; q <= 2; ++q) net[k] += RUNCONTROL.DT * W.WCOMPF(w, q, k);
  }

  EXPECT_GT(BALANCE.floor_moles(NC), 0.0);  // the producer emptied the scarce component
  for (int k = 1; k <= NC1; ++k) {
    SCOPED_TRACE("component " + std::to_string(k));
    double in_place = 0.0;
    for (int n = 1; n <= NB; ++n) in_place += B.TNK(n, k);
    const double expect = initial[k] + net[k] + BALANCE.floor_moles(k) + BALANCE.clip_moles(k);
    EXPECT_NEAR(in_place, expect, 1e-12 * initial[k]);
  }
}

TEST_F(MoleBalance, GasSolubilityAndDispersionConserveFreeAndDissolvedMoles) {
  // Fixed phase properties, pressures that differ by block and move between the stage before the
  // solve and the one after it (so that faces can change direction), two-point face values, both
  // dispersion routines. No wells: every component's total of TNK and TNKW stays where it started.
  constexpr int NC = 3, NP = 3, NC1 = NC + 1, STEPS = 30;
  grid(3, 3, 2, NP, NC);
  fill_state();
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& A = AQUEOUS;
  auto& D = DISPERSION;
  const int NB = G.NB;
  A.ISOLU = 1;
  RUNCONTROL.IUPSTW = 2;
  D.MDISP = 1;
  for (int p = 1; p <= NP; ++p) {
    D.ALPHAL(p) = 2.0 + p;
    D.ALPHAT(p) = 0.3 * p;
    for (int k = 1; k <= NC; ++k) D.DIFFM(p, k) = 0.05 * k;
  }
  for (auto* w : {&G.FACEG1, &G.FACEG2, &G.FACEG3, &G.FACEG4, &G.FACEG5, &G.FACEG6}) w->fill(1.0 / 6.0);
  for (int n = 1; n <= NB; ++n) {
    const test::Cell c = test::cell_of(n);
    G.DXB(n) = 20.0 + 5.0 * c.i;
    G.DYB(n) = 15.0 + 7.0 * c.j;  // unequal cross-sections: each face must take one area
    G.DZB(n) = 8.0 + 3.0 * c.k;
    G.VB(n) = G.DXB(n) * G.DYB(n) * G.DZB(n);
    B.PORP(n) = 0.2 + 0.01 * c.j;
    for (int p = 1; p <= NP; ++p) {
      B.SAT(n, p) = p == 1 ? 0.4 : 0.3;
      B.IPHASE(n, p) = 1;
      double s = 0.0;
      for (int k = 1; k <= NC; ++k) s += B.XPH(n, p, k);
      for (int k = 1; k <= NC; ++k) B.XPH(n, p, k) /= s;
    }
    for (int k = 1; k <= NC; ++k) {
      B.TNK(n, k) = 5000.0 * v(n, k, 3);
      A.TNKW(n, k) = 50.0 * v(n, k, 5);
    }
    A.TNKW(n, NC1) = 8000.0;
    B.TNK(n, NC1) = A.TNKW(n, NC1);
    double aq = 0.0;
    for (int k = 1; k <= NC1; ++k) aq += A.TNKW(n, k);
    for (int k = 1; k <= NC; ++k) B.XPH(n, 1, k) = A.TNKW(n, k) / aq;
    A.XWAQ(n) = A.TNKW(n, NC1) / aq;
  }
  auto total = [&](int k) {
    double t = 0.0;
    for (int n = 1; n <= NB; ++n) t += A.TNKW(n, k) + (k <= NC ? B.TNK(n, k) : 0.0);
    return t;
  };
  std::vector<double> initial(NC1 + 1);
  for (int k = 1; k <= NC1; ++k) initial[k] = total(k);
  RUNCONTROL.DT = 0.05;
  double moved = 0.0;  // the largest rate of a component into a block, to show that moles moved
  for (int s = 0; s < STEPS; ++s) {
    for (int n = 1; n <= NB; ++n) B.PRES(n) = 3000.0 + 7.0 * ((5 * n + s) % 11);
    face_stage();
    FACE_COMP_2PT();
    FACE_AQ_INIT();
    FACE_AQ_2PT();
    DISPERSION_CART();
    DISPERSION_AQ();
    for (int n = 1; n <= NB; ++n) B.PRES(n) += 3.0 * ((3 * n + s) % 5) - 6.0;  // the "solve"
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    COMP_FLUX_CART_AQ();
    for (int k = 1; k <= NC1; ++k)
      for (int n = 1; n <= NB; ++n) moved = std::max(moved, std::abs(A.DTNKW(n, k)));
    ZCOMP();
  }
  EXPECT_GT(moved, 1.0);
  for (int k = 1; k <= NC1; ++k) {
    SCOPED_TRACE("component " + std::to_string(k));
    EXPECT_EQ(BALANCE.floor_moles(k), 0.0);
    EXPECT_EQ(BALANCE.clip_moles(k), 0.0);
    EXPECT_NEAR(total(k), initial[k], 1e-12 * initial[k]);
  }
}

}  // namespace
}  // namespace mrx
