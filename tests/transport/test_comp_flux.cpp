// COMP_FLUX_CART after a solve that moved the pressures: every face term against a reference built
// face by face from the cell indices, with the upstream blocks of the old pressures and the fluxes of
// the new; conservation over a closed grid; the well and dispersive terms.
#include <cmath>
#include <string>
#include <vector>

#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

struct CompFlux : test::TransportTest {
  /// DTNK built face by face from the cell indices: the upstream block of the old pressures gives the
  /// face mobility; the block the new flux leaves gives the density and the composition where the
  /// face was at rest (an old potential difference of exactly 0, whose tie names the plus neighbour),
  /// else the upstream block too; a phase the leaving block does not hold moves nothing. The checks:
  /// DTNK against it and the sum over the blocks; returns the number of faces whose flow reversed.
  int expect_reference(const std::vector<double>& old_pres) {
    auto& B = BLOCKSTATE;
    const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
    std::vector<double> dtnk((NB + 1) * (NC1 + 1), 0.0), scale(NC1 + 1, 0.0);
    auto at = [&](int n, int k) -> double& { return dtnk[n * (NC1 + 1) + k]; };
    const Array<double, 2>* DPOT[4] = {nullptr, &B.DPOTY, &B.DPOTZ, &B.DPOTX};
    const Array<double, 1>* T[4] = {nullptr, &GRID.TY, &GRID.TZ, &GRID.TX};
    int reversed = 0;
    for (int d = 1; d <= 3; ++d) {
      for (int n = 1; n <= NB; ++n) {
        const int m = test::plus_neighbour(n, d);
        if (m == 0) continue;
        for (int p = 1; p <= NP; ++p) {
          const double before = (old_pres[m] - old_pres[n]) + (*DPOT[d])(n, p);
          const double after = (B.PRES(m) - B.PRES(n)) + (*DPOT[d])(n, p);
          const int t = before < 0.0 ? n : m;
          if ((before < 0.0) != (after < 0.0)) ++reversed;
          const double mob = B.RELPRM(t, p) / B.VISCPH(t, p);
          const double flux = -mob * after;  // from n into m
          const int u = before == 0.0 && flux > 0.0 ? n : t;
          if (u != t && !(B.IPHASE(u, p) & 1)) continue;
          const double volume = (*T[d])(n)*flux * B.DENM(u, p);  // lb-mole/day of the phase
          for (int k = 1; k <= NC1; ++k) {
            double F;
            if (p == 1 && k == NC1)
              F = volume;
            else if (p >= 2 && k <= NC)
              F = volume * B.XPH(u, p, k);
            else
              continue;
            at(m, k) += F;
            at(n, k) -= F;
            scale[k] += std::fabs(F);
          }
        }
      }
    }
    for (int k = 1; k <= NC1; ++k) {
      SCOPED_TRACE("component " + std::to_string(k));
      double sum = 0.0;
      for (int n = 1; n <= NB; ++n) {
        EXPECT_NEAR(B.DTNK(n, k), at(n, k), 1e-14 * (1.0 + scale[k])) << "block " << n;
        sum += B.DTNK(n, k);
      }
      EXPECT_NEAR(sum, 0.0, 1e-14 * (1.0 + scale[k]));
      if (NP == 1 && k <= NC) {
        EXPECT_EQ(scale[k], 0.0);
      }
    }
    return reversed;
  }
};

TEST_F(CompFlux, FaceTermsUseTheOldUpstreamAndTheNewFluxAndConserveMoles) {
  struct Case {
    const char* name;
    int nx, ny, nz, NP, NC;
  };
  const Case CASES[] = {{"3-D, three phases", 3, 2, 2, 3, 3},
                        {"3-D, four phases", 2, 3, 2, 4, 2},
                        {"1-D along y", 1, 6, 1, 3, 2},
                        {"1-D along x, NP = 1", 5, 1, 1, 1, 2},
                        {"one block", 1, 1, 1, 3, 2}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(c.nx, c.ny, c.nz, c.NP, c.NC);
    fill_state();
    auto& B = BLOCKSTATE;
    const int NB = GRID.NB;
    DISPERSION.MDISP = 0;
    WELLS.NW = 0;

    face_stage();
    // The solve reverses the pressure differences; the capillary-gravity parts stay.
    std::vector<double> old_pres(NB + 1);
    for (int n = 1; n <= NB; ++n) {
      old_pres[n] = B.PRES(n);
      B.PRES(n) = 6000.0 - B.PRES(n);
    }
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    const int reversed = expect_reference(old_pres);
    if (NB > 1) {
      EXPECT_GT(reversed, 0);
    }
  }
}

TEST_F(CompFlux, FacesAtRestCarryTheBlockTheFlowLeaves) {
  // A reservoir at rest: equal pressures and no capillary-gravity parts, so every face is a tie and
  // its upstream table names the plus neighbour. The solve then moves the pressures both ways: where
  // the flow leaves block n, the moles of n must leave with n's density and composition (the
  // neighbour's would take out of n what it does not hold). Block 2 holds no gas: none leaves it.
  struct Case {
    const char* name;
    int nx, ny, nz;
  };
  const Case CASES[] = {{"3-D", 3, 2, 2}, {"1-D along y", 1, 6, 1}, {"1-D along x", 5, 1, 1}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(c.nx, c.ny, c.nz, 3, 2);
    fill_state();
    auto& B = BLOCKSTATE;
    const int NB = GRID.NB;
    DISPERSION.MDISP = 0;
    WELLS.NW = 0;
    std::vector<double> old_pres(NB + 1, 3000.0);
    for (int n = 1; n <= NB; ++n) {
      B.PRES(n) = 3000.0;
      for (int p = 1; p <= 3; ++p) {
        B.DPOTX(n, p) = B.DPOTY(n, p) = B.DPOTZ(n, p) = 0.0;
        B.IPHASE(n, p) = n == 2 && p == 3 ? 0 : 1;
      }
    }
    face_stage();
    for (int n = 1; n <= NB; ++n) B.PRES(n) = 3000.0 + 7.0 * ((5 * n) % 11);
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    expect_reference(old_pres);
  }
}

// No flow between the blocks (equal potentials): DTNK holds the well rates, completion by completion,
// and with dispersion the dispersive rates of the hydrocarbon components only.
TEST_F(CompFlux, WellsAndDispersion) {
  for (int MDISP : {0, 2}) {
    SCOPED_TRACE("MDISP " + std::to_string(MDISP));
    grid(2, 1, 2, 3, 2);  // blocks: cell (i,1,k) is k + 2 (i-1)
    fill_state();
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= 4; ++n) {
      B.PRES(n) = 2500.0;
      for (int p = 1; p <= 3; ++p) B.DPOTX(n, p) = B.DPOTZ(n, p) = 0.0;
    }
    auto& W = WELLS;
    W.NW = 2;
    // Well 1: a cell list, cells (2,1,1) and (2,1,2), blocks 3 and 4.
    W.IDIR(1) = 4;
    W.NWCOMPL(1) = 2;
    W.IWC(1, 1) = 2, W.JWC(1, 1) = 1, W.KWC(1, 1) = 1;
    W.IWC(1, 2) = 2, W.JWC(1, 2) = 1, W.KWC(1, 2) = 2;
    // Well 2: completions 2 and 3 of a layer range, both in block 1; completion 1 is not in the range.
    W.IDIR(2) = 3;
    W.LZFIRST(2) = 2;
    W.LZLAST(2) = 3;
    W.IWCBLK(1, 2) = 4;
    W.IWCBLK(2, 2) = 1;
    W.IWCBLK(3, 2) = 1;
    for (int k = 1; k <= 3; ++k) {
      W.WCOMPF(1, 1, k) = 10.0 * k;
      W.WCOMPF(1, 2, k) = 1.0 * k;
      W.WCOMPF(2, 1, k) = 1000.0;
      W.WCOMPF(2, 2, k) = -0.5 * k;
      W.WCOMPF(2, 3, k) = -0.25 * k;
    }
    DISPERSION.MDISP = MDISP;
    for (int n = 1; n <= 4; ++n)
      for (int k = 1; k <= 3; ++k) DISPERSION.DISPFLX(n, k) = 0.01 * n + 0.001 * k;

    face_stage();
    COMP_FLUX_CART();
    for (int k = 1; k <= 3; ++k) {
      const double well[5] = {0.0, -0.75 * k, 0.0, 10.0 * k, 1.0 * k};
      for (int n = 1; n <= 4; ++n) {
        const double disp = MDISP > 0 && k <= 2 ? DISPERSION.DISPFLX(n, k) : 0.0;
        EXPECT_DOUBLE_EQ(B.DTNK(n, k), well[n] + disp) << "block " << n << " component " << k;
      }
    }
  }
}

TEST_F(CompFlux, AqueousWellTermsOfTheTwoTwins) {
  // No flow; four wells on a line of four blocks. Well 1 produces water (total -80) through block 1
  // (W = -100, XWAQ 0.9, XPH 0.1 and 0) and block 2 (W = +20, XWAQ 0.8, XPH 0.15 and 0.05); well 2
  // injects 50 into block 3; well 3 has a total of 0 and puts 7 into block 4; well 4 produces 10
  // from block 4, where XWAQ = 0. Gas solubility: water W, dissolved W XPH / XWAQ on top. Oil
  // dissolution: water W XWAQ, dissolved W XPH, both also in QWAQ.
  grid(4, 1, 1, 3, 2, 4);
  fill_state();
  face_stage();
  auto& B = BLOCKSTATE;
  auto& A = AQUEOUS;
  auto& W = WELLS;
  for (auto* v : {&B.PVEL1, &B.PVEL2, &B.PVEL3}) v->fill(0.0);
  const double xwaq[5] = {0, 0.9, 0.8, 0.7, 0.0};
  const double x1[5] = {0, 0.1, 0.15, 0.2, 0.3}, x2[5] = {0, 0.0, 0.05, 0.1, 0.2};
  for (int n = 1; n <= 4; ++n) {
    A.XWAQ(n) = xwaq[n];
    B.XPH(n, 1, 1) = x1[n];
    B.XPH(n, 1, 2) = x2[n];
  }
  W.NW = 4;
  const int blocks[5][3] = {{}, {2, 1, 2}, {1, 3, 0}, {1, 4, 0}, {1, 4, 0}};  // count, blocks
  const double rates[5][2] = {{}, {-100.0, 20.0}, {50.0}, {7.0}, {-10.0}};
  const double totals[5] = {0, -80.0, 50.0, 0.0, -10.0};
  for (int w = 1; w <= 4; ++w) {
    W.IDIR(w) = 3;
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = blocks[w][0];
    for (int q = 1; q <= blocks[w][0]; ++q) {
      W.IWCBLK(q, w) = blocks[w][q];
      W.WCOMPF(w, q, 3) = rates[w][q - 1];
    }
    W.QWCOMP(w, 1) = -3.0 * w;
    W.QWCOMP(w, 2) = -2.0 * w;
    W.QWCOMP(w, 3) = totals[w];
  }
  struct Case {
    const char* name;
    void (*routine)();
    double dtnkw[5][3];  // blocks 1..4, components 1, 2 and water
    double qwaq[5][3];   // wells 1..4
    int skipped;
  };
  const Case CASES[] = {
      {"gas solubility",
       COMP_FLUX_CART_AQ,
       {{}, {-10.0 / 0.9, 0.0, -100.0}, {3.75, 1.25, 20.0}, {0.0, 0.0, 50.0}, {0.0, 0.0, -3.0}},
       {{}, {-3.0, -2.0, -80.0}, {-6.0, -4.0, 0.0}, {-9.0, -6.0, 0.0}, {-12.0, -8.0, -10.0}},
       1},
      {"oil dissolution",
       AQ_FLUX_CART,
       {{}, {-10.0, 0.0, -90.0}, {3.0, 1.0, 16.0}, {0.0, 0.0, 50.0}, {-3.0, -2.0, 7.0}},
       {{}, {-10.0, -1.0, -74.0}, {-6.0, -4.0, 0.0}, {-9.0, -6.0, 0.0}, {-15.0, -10.0, 0.0}},
       0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    for (int MDISP : {0, 1}) {
      SCOPED_TRACE("MDISP " + std::to_string(MDISP));
      DISPERSION.MDISP = MDISP;
      for (int n = 1; n <= 4; ++n)
        for (int k = 1; k <= 3; ++k) A.AQDISP(n, k) = 0.5 * n + 0.25 * k;
      A.DTNKW.fill(99.0);  // an earlier balance of the step is replaced
      A.nonpositive_xwaq_completions = 0;
      c.routine();
      for (int n = 1; n <= 4; ++n)
        for (int k = 1; k <= 3; ++k)
          EXPECT_NEAR(A.DTNKW(n, k), c.dtnkw[n][k - 1] + (MDISP > 0 ? A.AQDISP(n, k) : 0.0), 1e-12)
              << "block " << n << " component " << k;
      for (int w = 1; w <= 4; ++w)
        for (int k = 1; k <= 3; ++k)
          EXPECT_NEAR(A.QWAQ(w, k), c.qwaq[w][k - 1], 1e-12) << "well " << w << " " << k;
      EXPECT_EQ(A.nonpositive_xwaq_completions, c.skipped);
    }
  }
}

TEST_F(CompFlux, GasSolubilityTakesTheDissolvedMolesOfProducedWaterOnceFromTheAqueousStore) {
  // No flow; block 1 of two along x. The well-rate routine gives a producing completion the
  // hydrocarbon-phase rates H = (-30, -20) and an aqueous rate of -100 lb-mole/d holding XWAQ 0.9
  // water and 0.06, 0.04 dissolved: WCOMPF = H + (-6, -4) and -90 of water, which the well's
  // production books. TNK holds the hydrocarbon phases, TNKW the aqueous phase: the hydrocarbon
  // store must lose H alone, the aqueous store the dissolved -6 and -4, together the booked rate.
  // Block 2 is a completion whose aqueous phase has no water (XWAQ 0): its dissolved moles stay in
  // the rate of the hydrocarbon store, so they still leave once.
  grid(2, 1, 1, 3, 2);
  fill_state();
  face_stage();
  auto& B = BLOCKSTATE;
  auto& A = AQUEOUS;
  auto& W = WELLS;
  for (auto* v : {&B.PVEL1, &B.PVEL2, &B.PVEL3}) v->fill(0.0);
  DISPERSION.MDISP = 0;
  A.XWAQ(1) = 0.9, B.XPH(1, 1, 1) = 0.06, B.XPH(1, 1, 2) = 0.04;
  A.XWAQ(2) = 0.0, B.XPH(2, 1, 1) = 0.7, B.XPH(2, 1, 2) = 0.3;
  W.NW = 1;
  W.IDIR(1) = 3;
  W.LZFIRST(1) = 1;
  W.LZLAST(1) = 2;
  W.IWCBLK(1, 1) = 1;
  W.IWCBLK(2, 1) = 2;
  const double wcompf[3][3] = {{}, {-36.0, -24.0, -90.0}, {-7.0, -3.0, 0.0}};  // completions 1, 2
  for (int q = 1; q <= 2; ++q)
    for (int k = 1; k <= 3; ++k) W.WCOMPF(1, q, k) = wcompf[q][k - 1];
  for (int k = 1; k <= 3; ++k) W.QWCOMP(1, k) = wcompf[1][k - 1] + wcompf[2][k - 1];
  A.nonpositive_xwaq_completions = 0;

  COMP_FLUX_CART();
  COMP_FLUX_CART_AQ();
  const double hydrocarbon[3][2] = {{}, {-30.0, -20.0}, {-7.0, -3.0}};
  const double aqueous[3][2] = {{}, {-6.0, -4.0}, {0.0, 0.0}};
  for (int n = 1; n <= 2; ++n)
    for (int k = 1; k <= 2; ++k) {
      SCOPED_TRACE("block " + std::to_string(n) + " component " + std::to_string(k));
      EXPECT_NEAR(B.DTNK(n, k), hydrocarbon[n][k - 1], 1e-12);
      EXPECT_NEAR(A.DTNKW(n, k), aqueous[n][k - 1], 1e-12);
      EXPECT_NEAR(B.DTNK(n, k) + A.DTNKW(n, k), W.WCOMPF(1, n, k), 1e-12);
    }
  EXPECT_NEAR(A.DTNKW(1, 3), -90.0, 1e-12);
  EXPECT_EQ(A.nonpositive_xwaq_completions, 1);
}

TEST_F(CompFlux, AqueousFaceTermsConserveAndAgreeBetweenTheTwins) {
  // No wells: the twins give the same DTNKW, every face term cancels over the grid, and with
  // dispersion the conservative aqueous dispersive rates keep the sums at zero. On two blocks along x
  // the one face term is TX DENM(upstream, 1) XUPX(1, 1, k) PVEL3(1, 1).
  struct Case {
    const char* name;
    int nx, ny, nz;
  };
  const Case CASES[] = {{"3-D", 3, 2, 2}, {"two blocks along x", 2, 1, 1}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(c.nx, c.ny, c.nz, 3, 2);
    fill_state();
    auto& B = BLOCKSTATE;
    auto& A = AQUEOUS;
    const int NB = GRID.NB;
    for (int n = 1; n <= SIZES.NBM; ++n) {
      A.XWAQ(n) = 0.9 - 0.02 * (n % 5);
      B.PORP(n) = 0.25;
      B.SAT(n, 1) = 0.4;
      GRID.DXB(n) = 10.0 + n;
      GRID.DYB(n) = 12.0 + (n % 3);
      GRID.DZB(n) = 4.0 + (n % 2);
    }
    B.IPHASE.fill(1);
    WELLS.NW = 0;
    DISPERSION.MDISP = 1;
    DISPERSION.ALPHAL(1) = 1.5;
    DISPERSION.ALPHAT(1) = 0.2;
    face_stage();
    FACE_AQ_INIT();
    DISPERSION_AQ();
    for (int n = 1; n <= NB; ++n) B.PRES(n) = 6000.0 - B.PRES(n);
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART_AQ();
    Array<double, 2> first;
    first.allocate(NB, 3);
    for (int k = 1; k <= 3; ++k) {
      double sum = 0.0, size = 0.0;
      for (int n = 1; n <= NB; ++n) {
        first(n, k) = A.DTNKW(n, k);
        sum += A.DTNKW(n, k);
        size += std::abs(A.DTNKW(n, k));
      }
      EXPECT_GT(size, 0.0);
      EXPECT_NEAR(sum, 0.0, 1e-13 * size) << "component " << k;
    }
    AQ_FLUX_CART();
    for (int k = 1; k <= 3; ++k)
      for (int n = 1; n <= NB; ++n) EXPECT_EQ(A.DTNKW(n, k), first(n, k));
    if (NB == 2) {
      DISPERSION.MDISP = 0;
      COMP_FLUX_CART_AQ();
      const int u = B.IUPW(1, 1, 3);
      for (int k = 1; k <= 3; ++k) {
        const double face = GRID.TX(1) * B.DENM(u, 1) * B.XUPX(1, 1, k) * B.PVEL3(1, 1);
        EXPECT_NE(face, 0.0);
        EXPECT_NEAR(A.DTNKW(1, k), -face, 1e-13);
        EXPECT_NEAR(A.DTNKW(2, k), face, 1e-13);
      }
    }
  }
}

}  // namespace
}  // namespace mrx
