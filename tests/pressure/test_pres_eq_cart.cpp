// PRES_EQ_CART and PRES_EQ_CART_SOL: accumulation, interblock, well and dispersion terms.
#include <cmath>
#include <string>

#include "pressure/pres_eq_fixture.hpp"

namespace mrx {
namespace {

struct PresEqCart : test::PresEqTest {};

/// Block 2 at 1020 psia, its kr answering the pressure by 2e-3, -1e-3, 4e-4 per psi.
void pressure_producer_answers() {
  BLOCKSTATE.PRES(2) = 1020.0;
  const double dkr[3] = {2e-3, -1e-3, 4e-4};
  for (int p = 1; p <= 3; ++p) BLOCKSTATE.dkr_dp(2, p) = dkr[p - 1];
}

TEST_F(PresEqCart, SingleBlockHoldsTheAccumulationAlone) {
  grid(11, 1, 1, 1);
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  G.CF(1) = 4e-6;
  G.VB(1) = 1e5;
  G.POR(1) = 0.25;
  B.DVTDP(1) = 0.5;
  B.VT(1) = 24000.0;
  B.PV(1) = 25000.0;
  B.PRES(1) = 3000.0;
  for (int j = 1; j <= 7; ++j) SOLVER.PCOEF(1, j) = 99.0;  // last step's system
  PRES_EQ_CART();
  // A = CF VB POR - DVTDP = 0.1 - 0.5; PRHS = VT - PV + A PRES.
  const double A = 4e-6 * 1e5 * 0.25 - 0.5;
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(SOLVER.PCOEF(1, j), j == 4 ? A : 0.0) << "column " << j;
  EXPECT_DOUBLE_EQ(SOLVER.PRHS(1), 24000.0 - 25000.0 + A * 3000.0);
}

TEST_F(PresEqCart, RowsCoupleOnlyExistingNeighboursAndSumToTheAccumulation) {
  struct Case {
    int igeom, nx, ny, nz;
  };
  const Case CASES[] = {{11, 1, 3, 1}, {12, 3, 1, 1}, {13, 1, 1, 3}, {21, 3, 3, 1},
                        {22, 1, 3, 3}, {23, 3, 1, 3}, {31, 3, 3, 2}, {31, 2, 3, 3}};
  // The INBR column of the neighbour of each PCOEF column (x-, z-, y-, centre, y+, z+, x+).
  const int INBR_OF[8] = {0, 5, 3, 1, 0, 2, 4, 6};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.igeom) + ", " + std::to_string(c.nx) + " x " +
                 std::to_string(c.ny) + " x " + std::to_string(c.nz));
    grid(c.igeom, c.nx, c.ny, c.nz);
    fill_state();  // face data at every block, those of the + boundaries included
    AQUEOUS.IFOSW = 1;
    PRES_EQ_CART();
    const auto& G = GRID;
    for (int i = 1; i <= G.NB; ++i) {
      double sum = 0.0;
      for (int j = 1; j <= 7; ++j) {
        sum += SOLVER.PCOEF(i, j);
        if (j == 4) continue;
        if (G.INBR(i, INBR_OF[j]) == 0) {
          EXPECT_EQ(SOLVER.PCOEF(i, j), 0.0) << "block " << i << " column " << j;
        } else {
          EXPECT_LT(SOLVER.PCOEF(i, j), 0.0) << "block " << i << " column " << j;
        }
      }
      const double A = G.CF(i) * G.VB(i) * G.POR(i) - BLOCKSTATE.DVTDP(i);
      EXPECT_NEAR(sum, A, 1e-12 * (std::fabs(SOLVER.PCOEF(i, 4)) + 1.0)) << "block " << i;
    }
  }
}

// Two blocks along one direction; the face between them is stored at block 1. DT = 2, NC = 2.
// Row 1 (+ side) and row 2 (- side) weigh the same face flow with their own VBAR:
//   VBAR(1,k) = 0.1 0.2 0.5, VBAR(2,k) = 0.3 0.4 0.6 (k = 3 water),
//   T(1,p) = 10 20 30 40, X(1,1,k) = 0.1 0.2 0.7, X(1,2,k) = 0.6 0.4, X(1,3,k) = 0.9 0.1,
//   X(1,4,k) = 0.5 0.5, D(1,p) = 1 2 3 4.
// Water alone, row 1: c = 2 (0.5 10) = 10 (aqueous), 2.4 and 5.4 (k = 1, oleic and gas), 3.2 and 1.2
// (k = 2): sum 22.2; sum c D = 10 + 5.6 2 + 6.6 3 = 41. Row 2: 12, 7.2, 16.2, 6.4, 2.4: sum 44.2;
// sum c D = 12 + 13.6 2 + 18.6 3 = 95. With the dissolved components the aqueous terms become
// 0.2 + 0.8 + 7 = 8 (row 1) and 0.6 + 1.6 + 8.4 = 10.6 (row 2). The second hydrocarbon liquid adds
// 4 + 8 = 12 (c D 48) to row 1 and 12 + 16 = 28 (c D 112) to row 2.
TEST_F(PresEqCart, FaceTermsOfAPairByHand) {
  struct Direction {
    const char* name;
    int igeom, nx, ny, nz, plus_column, minus_column;
    Array<double, 2>& T;
    Array<double, 3>& X;
    Array<double, 2>& D;
  };
  auto& B = BLOCKSTATE;
  const Direction DIRECTIONS[] = {{"y", 11, 1, 2, 1, 5, 3, B.TFACEY, B.XUPY, B.DPOTY},
                                  {"z", 13, 1, 1, 2, 6, 2, B.TFACEZ, B.XUPZ, B.DPOTZ},
                                  {"x", 12, 2, 1, 1, 7, 1, B.TFACEX, B.XUPX, B.DPOTX}};
  struct Case {
    const char* name;
    int IFOSW, NP;
    double c1, cd1, c2, cd2;
  };
  const Case CASES[] = {{"water alone", 0, 3, 22.2, 41.0, 44.2, 95.0},
                        {"dissolved oil", 1, 3, 20.2, 39.0, 42.8, 93.6},
                        {"four phases", 0, 4, 34.2, 89.0, 72.2, 207.0}};
  for (const Direction& d : DIRECTIONS) {
    for (const Case& c : CASES) {
      SCOPED_TRACE(std::string(d.name) + ", " + c.name);
      grid(d.igeom, d.nx, d.ny, d.nz, c.NP);
      AQUEOUS.IFOSW = c.IFOSW;
      for (int i = 1; i <= 2; ++i) B.DVTDP(i) = -1.0;  // A = 1, PRHS starts at 0
      const double vbar[2][3] = {{0.1, 0.2, 0.5}, {0.3, 0.4, 0.6}};
      for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) B.VBAR(i, k) = vbar[i - 1][k - 1];
      const double x[4][3] = {{0.1, 0.2, 0.7}, {0.6, 0.4, 0}, {0.9, 0.1, 0}, {0.5, 0.5, 0}};
      for (int p = 1; p <= 4; ++p) {
        d.T(1, p) = 10.0 * p;
        d.D(1, p) = p;
        for (int k = 1; k <= 3; ++k) d.X(1, p, k) = x[p - 1][k - 1];
        d.T(2, p) = 1e6;  // block 2 has no + face: nothing here may be read
        d.D(2, p) = 1e6;
      }
      PRES_EQ_CART();
      const auto& P = SOLVER.PCOEF;
      EXPECT_NEAR(P(1, d.plus_column), -c.c1, 1e-12);
      EXPECT_NEAR(P(1, 4), 1.0 + c.c1, 1e-12);
      EXPECT_NEAR(P(2, d.minus_column), -c.c2, 1e-12);
      EXPECT_NEAR(P(2, 4), 1.0 + c.c2, 1e-12);
      // D > 0: the + neighbour has the higher potential; fluid leaves block 2 for block 1.
      EXPECT_NEAR(SOLVER.PRHS(1), c.cd1, 1e-12);
      EXPECT_NEAR(SOLVER.PRHS(2), -c.cd2, 1e-12);
    }
  }
}

TEST_F(PresEqCart, WaterAloneIgnoresTheAqueousFaceCompositions) {
  grid(31, 2, 2, 2);
  fill_state();
  PRES_EQ_CART();
  const System before = system();
  for (auto* X : {&BLOCKSTATE.XUPX, &BLOCKSTATE.XUPY, &BLOCKSTATE.XUPZ})
    for (int i = 1; i <= GRID.NB; ++i)
      for (int k = 1; k <= 3; ++k) (*X)(i, 1, k) = 0.5;
  PRES_EQ_CART();
  EXPECT_EQ(system(), before);
}

// One completion in block 2 of a two-block row (no face flow: A = 1, PRHS = 0 before the wells).
// DT = 2, WI = 4, PWCLEQ = 1000; block 2: VBAR = 0.2 0.4 0.5, SAT = 0.5 0.3 0.2, RELPRM = 0.5 0.25
// 0.1, DENM = 3 0.5 0.2, VISCPH = 0.5 1 0.02, PCAP = -10 0 5, XPH(2,2,k) = 0.4 0.6, XPH(2,3,k) = 0.9
// 0.1, XPH(2,1,k) = 0.15 0.05, XWAQ = 0.8; block 2 at 1010 psia for a producer (the water at the
// completion pressure, admitted with no drawdown), at 0 for the other wells.
// Producer: aqueous a = 2 0.5 3 / 0.5 = 6, d = 3 (R 3030); oleic d = 0.02, 0.06 (R x 1000), gas d =
// 0.36, 0.08 (R x 995): D = 3.52, R = 3547.8; at 1009 psia the water lies below the completion
// pressure and takes no part: D = 0.52, R = 517.8. Dissolved form: d = 6 (0.8 0.5 + 0.15 0.2 + 0.05 0.4)
// = 2.7. Injector: v = 0.5/2 + 0.5 0.4/0.5 + 0.5 0.6/0.25 = 1.85, lambda = 1 + 0.25 + 5 = 6.25,
// Lambda = 1010 + 250 + 4975 = 6235, Vinj = 0.25 + 0.5 (0.7 0.2 + 0.3 0.4) = 0.38, s = 0.76/1.85.
// Answers to the block pressure P0: a rate producer's rates WCOMPF + dwcompf_dp (P - P0) add G = -DT sum
// VBAR dwcompf_dp to the diagonal and G P0 to the right-hand side, none where G < 0. With dwcompf_dp =
// 0.01 -0.02 -0.03: G = -2 (0.002 - 0.008 - 0.015) = 0.042, at P0 = 1010 G P0 = 42.42; with the signs
// turned G = -0.042 and no answer. A pressure producer at 1020 psia (drawdowns 10, 20, 25) whose kr
// answer by dkr_dp = 2e-3 -1e-3 4e-4 adds dD = sum DT v xi dkr / mu d0 (v the volume the phase carries per
// mole): water 2 0.5 3 2e-3 / 0.5 10 = 0.12, oil (v 0.32) -0.0064, gas (v 0.22) 0.044: dD = 0.1576 and
// dD P0 = 160.752. Dissolved form: the water's v = 0.8 0.5 + 0.15 0.2 + 0.05 0.4 = 0.45, its term
// 0.108, dD = 0.1456, dD P0 = 148.512.
// The phases as the new pressure of a solve judged them (WELLS.producer_phase): at 1009 psia the water
// that the solve took above the completion pressure is taken (D 3.52, R 3547.8) and with the kr answers
// takes none of its own, as it had no drawdown at the start of the step: oil (drawdown 9) -0.00288, gas
// (14) 0.02464, dD = 0.02176, dD P0 = 21.95584; the gas that the solve left out gives D 3.08, R 3110.
TEST_F(PresEqCart, WellTerms) {
  struct Case {
    const char* name;
    int type;
    double coef, rhs;  // added to PCOEF(2,4) and PRHS(2)
    void (*change)() = nullptr;
  };
  const double s = 0.76 / 1.85;
  const double F = 4.0 * (3.14159 / 2) * 100.0 / (2.0 * 50.0 * std::log(0.5 * 100.0 / 0.25 + 1.0));
  const Case CASES[] = {
      {"rate injector", 1, 0.0, 2.0 * 2.5},
      {"surface-rate injector", 4, 0.0, 2.0 * 2.5},
      {"rate producer", -1, 0.0, -2.0 * 2.5,
       [] {
         for (int k = 1; k <= 3; ++k) WELLS.WCOMPF(1, 1, k) = -k;
       }},
      {"oil-rate producer, zero rate", -4, 0.0, 0.0,
       [] {
         for (int k = 1; k <= 3; ++k) WELLS.WCOMPF(1, 1, k) = 0.0;
       }},
      {"rate producer whose withdrawal rises with its block pressure", -1, 0.042, -5.0 + 42.42,
       [] {
         BLOCKSTATE.PRES(2) = 1010.0;
         const double answer[3] = {0.01, -0.02, -0.03};
         for (int k = 1; k <= 3; ++k) WELLS.WCOMPF(1, 1, k) = -k, WELLS.dwcompf_dp(1, 1, k) = answer[k - 1];
       }},
      {"oil-rate producer whose withdrawal falls as its block pressure rises", -4, 0.0, -5.0,
       [] {
         BLOCKSTATE.PRES(2) = 1010.0;
         const double answer[3] = {-0.01, 0.02, 0.03};
         for (int k = 1; k <= 3; ++k) WELLS.WCOMPF(1, 1, k) = -k, WELLS.dwcompf_dp(1, 1, k) = answer[k - 1];
       }},
      {"pressure producer", -2, 4 * 3.52, 4 * 3547.8},
      {"pressure producer whose kr answers its block pressure", -2, 4 * (3.52 + 0.1576),
       4 * (3547.8 + 160.752), [] { pressure_producer_answers(); }},
      {"pressure producer, the water the solve took above the completion pressure", -2, 4 * 3.52, 4 * 3547.8,
       [] {
         BLOCKSTATE.PRES(2) = 1009.0;
         WELLS.producer_phase(1, 1, 1) = 1;
       }},
      {"pressure producer whose kr answers its block pressure, the water joining", -2, 4 * (3.52 + 0.02176),
       4 * (3547.8 + 21.95584),
       [] {
         pressure_producer_answers();
         BLOCKSTATE.PRES(2) = 1009.0;
         WELLS.producer_phase(1, 1, 1) = 1;
       }},
      {"pressure producer, the gas the solve left out", -2, 4 * 3.08, 4 * 3110.0,
       [] { WELLS.producer_phase(1, 1, 3) = -1; }},
      {"pressure producer with dissolved oil whose kr answers its block pressure", -2, 4 * (3.22 + 0.1456),
       4 * (2.7 * 1010 + 80 + 437.8 + 148.512),
       [] {
         pressure_producer_answers();
         AQUEOUS.IFOSW = 1;
       }},
      {"pressure producer, water below the completion pressure", -2, 4 * 0.52, 4 * 517.8,
       [] { BLOCKSTATE.PRES(2) = 1009.0; }},
      {"pressure producer with dissolved oil", -2, 4 * 3.22, 4 * (2.7 * 1010 + 80 + 437.8),
       [] { AQUEOUS.IFOSW = 1; }},
      {"pressure producer, gas at exactly 1e-10", -2, 4 * 3.08, 4 * 3110.0,
       [] { BLOCKSTATE.SAT(2, 3) = 1e-10; }},
      {"pressure producer, variable width", -2, F * 3.52, F * 3547.8,
       [] {
         GRID.INUG = 1;
         WELLS.ANG(1) = 3.14159 / 2;
       }},
      {"pressure injector", 2, s * 4 * 6.25, s * 4 * 6235},
      {"pure-water pressure injector", 2, 2 * 4 * 6.25, 2 * 4 * 6235, [] { WELLS.H2OFW(1) = 1.0; }},
      {"pressure injector, no phase in the block", 2, 0.0, 0.0,
       [] {
         for (int p = 1; p <= 3; ++p) BLOCKSTATE.SAT(2, p) = 1e-10;
       }},
      {"pressure producer, no phase in the block", -2, 0.0, 0.0,
       [] {
         for (int p = 1; p <= 3; ++p) BLOCKSTATE.SAT(2, p) = 0.0;
       }},
      {"completion list through the cell map", 1, 0.0, 2.0 * 2.5,
       [] {
         auto& W = WELLS;
         W.IDIR(1) = 4;
         W.NWCOMPL(1) = 1;
         W.IWC(1, 1) = 2;
         W.JWC(1, 1) = 1;
         W.KWC(1, 1) = 1;
         W.IWCBLK(1, 1) = 1;  // not read for a completion list
       }},
      {"completion list without completions", 1, 0.0, 0.0,
       [] {
         WELLS.IDIR(1) = 4;
         WELLS.NWCOMPL(1) = 0;
       }},
      {"shut", 0, 0.0, 0.0},
      {"unknown control type", 5, 0.0, 0.0},
      {"no areal location", 1, 0.0, 0.0, [] { WELLS.LX(1) = 0; }},
      {"last completion before the first", -2, 0.0, 0.0,
       [] {
         WELLS.LZFIRST(1) = 2;
         WELLS.LZLAST(1) = 1;
       }},
      {"first completion 0", 2, 0.0, 0.0, [] { WELLS.LZFIRST(1) = 0; }},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(12, 2, 1, 1);
    auto& B = BLOCKSTATE;
    auto& W = WELLS;
    const double vbar[3] = {0.2, 0.4, 0.5}, sat[3] = {0.5, 0.3, 0.2}, kr[3] = {0.5, 0.25, 0.1},
                 xi[3] = {3, 0.5, 0.2}, mu[3] = {0.5, 1.0, 0.02}, pc[3] = {-10, 0, 5};
    for (int i = 1; i <= 2; ++i) B.DVTDP(i) = -1.0;
    GRID.DXB(2) = 100.0;
    GRID.DYB(2) = 50.0;
    for (int k = 1; k <= 3; ++k) B.VBAR(2, k) = vbar[k - 1];
    for (int p = 1; p <= 3; ++p) {
      B.SAT(2, p) = sat[p - 1];
      B.RELPRM(2, p) = kr[p - 1];
      B.DENM(2, p) = xi[p - 1];
      B.VISCPH(2, p) = mu[p - 1];
      B.PCAP(2, p) = pc[p - 1];
    }
    B.XPH(2, 1, 1) = 0.15;
    B.XPH(2, 1, 2) = 0.05;
    B.XPH(2, 2, 1) = 0.4;
    B.XPH(2, 2, 2) = 0.6;
    B.XPH(2, 3, 1) = 0.9;
    B.XPH(2, 3, 2) = 0.1;
    AQUEOUS.XWAQ(2) = 0.8;
    B.PRES(2) = c.type == -2 ? 1010.0 : 0.0;
    W.NW = 1;
    W.IWTYPE(1) = c.type;
    W.IDIR(1) = 1;
    W.LX(1) = W.LY(1) = 1;
    W.LZFIRST(1) = W.LZLAST(1) = 1;
    W.IWCBLK(1, 1) = 2;
    W.WI(1, 1) = 4.0;
    W.RW(1) = 0.25;
    W.PWCLEQ(1, 1) = 1000.0;
    for (int k = 1; k <= 3; ++k) W.WCOMPF(1, 1, k) = k;  // 0.2 + 0.8 + 1.5 = 2.5 ft3/day
    W.H2OFW(1) = 0.5;
    W.DENINJ(1, 1) = 2.0;
    W.DENINJ(1, 2) = 0.5;
    W.DENINJ(1, 3) = 0.25;
    W.PHFINJ(1, 2) = 0.4;
    W.PHFINJ(1, 3) = 0.6;
    W.ZINJ(1, 1) = 0.7;
    W.ZINJ(1, 2) = 0.3;
    if (c.change) c.change();
    PRES_EQ_CART();
    EXPECT_NEAR(SOLVER.PCOEF(2, 4) - 1.0, c.coef, 1e-10 * (1.0 + std::fabs(c.coef)));
    EXPECT_NEAR(SOLVER.PRHS(2) - B.PRES(2), c.rhs, 1e-10 * (1.0 + std::fabs(c.rhs)));  // A PRES = PRES
    EXPECT_EQ(SOLVER.PCOEF(1, 4), 1.0);
    EXPECT_EQ(SOLVER.PRHS(1), 0.0);
  }
}

TEST_F(PresEqCart, ProducerPhasesJudgedAtTheNewPressureOfTheSolve) {
  // A pressure producer's completion in block 2 at 1000 psia after a solve that left the block at 1005
  // psia: the water (PCAP -10) stands below the completion pressure, the oil (0) and the gas (5) above.
  // The first judgement takes what stands at or above and leaves out what stands below; a later one only
  // leaves out a taken phase below, so that the phases settle; a phase the equation did not judge (absent
  // from the block, record 0) stays unjudged.
  struct Case {
    const char* name;
    bool first;
    int before[3], after[3];
    bool changed;
    int type = -2;
  };
  const Case CASES[] = {
      {"first: the water left out, the oil taken", true, {1, -1, 1}, {-1, 1, 1}, true},
      {"first: as the equation took them", true, {-1, 1, 1}, {-1, 1, 1}, false},
      {"later: the oil above is not taken again", false, {-1, -1, 1}, {-1, -1, 1}, false},
      {"later: the taken water below is left out", false, {1, 1, 1}, {-1, 1, 1}, true},
      {"a phase the equation did not judge", true, {0, 0, 1}, {0, 0, 1}, false},
      {"a rate producer has no phases to judge", true, {1, 1, -1}, {1, 1, -1}, false, -1},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(12, 2, 1, 1);
    auto& W = WELLS;
    W.NW = 1;
    W.IWTYPE(1) = c.type;
    W.IDIR(1) = 3;
    W.LZFIRST(1) = W.LZLAST(1) = 1;
    W.IWCBLK(1, 1) = 2;
    W.PWCLEQ(1, 1) = 1000.0;
    BLOCKSTATE.PRES(2) = 1005.0;
    const double pc[3] = {-10, 0, 5};
    for (int p = 1; p <= 3; ++p)
      BLOCKSTATE.PCAP(2, p) = pc[p - 1], W.producer_phase(1, 1, p) = c.before[p - 1];
    EXPECT_EQ(judge_producer_phases(c.first), c.changed);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(W.producer_phase(1, 1, p), c.after[p - 1]) << "phase " << p;
  }
}

TEST_F(PresEqCart, DispersionTerms) {
  struct Case {
    const char* name;
    int MDISP, IFOSW;
    double rhs;
  };
  // DT = 2, VBAR = 0.2 0.4 0.5, DISPFLX = 1 2 100 (the water column is not used), AQDISP = 3 -1 2:
  // 2 (0.2 + 0.8) = 2; with dissolved oil also 2 (0.6 - 0.4 + 1.0) = 2.4.
  const Case CASES[] = {{"no dispersion", 0, 1, 0.0},
                        {"hydrocarbon components", 1, 0, 2.0},
                        {"and the aqueous components", 2, 1, 4.4}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(11, 1, 1, 1);
    BLOCKSTATE.DVTDP(1) = -1.0;
    DISPERSION.MDISP = c.MDISP;
    AQUEOUS.IFOSW = c.IFOSW;
    const double vbar[3] = {0.2, 0.4, 0.5}, flx[3] = {1, 2, 100}, aq[3] = {3, -1, 2};
    for (int k = 1; k <= 3; ++k) {
      BLOCKSTATE.VBAR(1, k) = vbar[k - 1];
      DISPERSION.DISPFLX(1, k) = flx[k - 1];
      AQUEOUS.AQDISP(1, k) = aq[k - 1];
    }
    PRES_EQ_CART();
    EXPECT_NEAR(SOLVER.PRHS(1), c.rhs, 1e-12);
  }
}

TEST_F(PresEqCart, DissolvedGasAssemblyIsTheOilDissolutionForm) {
  grid(31, 3, 2, 2);
  fill_state();
  pressure_wells();
  DISPERSION.MDISP = 1;
  AQUEOUS.IFOSW = 1;
  PRES_EQ_CART();
  const System oil = system();
  PRES_EQ_CART_SOL();
  EXPECT_EQ(system(), oil);
  AQUEOUS.IFOSW = 0;
  PRES_EQ_CART_SOL();
  EXPECT_EQ(system(), oil);

  // With pure water in the aqueous phase everywhere both forms describe the same system.
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= SIZES.NBM; ++i) {
    AQUEOUS.XWAQ(i) = 1.0;
    for (int k = 1; k <= 2; ++k) B.XPH(i, 1, k) = 0.0;
    for (int k = 1; k <= 3; ++k) {
      AQUEOUS.AQDISP(i, k) = 0.0;
      for (auto* X : {&B.XUPX, &B.XUPY, &B.XUPZ}) (*X)(i, 1, k) = k == 3 ? 1.0 : 0.0;
    }
  }
  PRES_EQ_CART_SOL();
  const System gas = system();
  PRES_EQ_CART();
  const System water = system();
  ASSERT_EQ(gas.coef.size(), water.coef.size());
  for (std::size_t n = 0; n < gas.coef.size(); ++n)
    EXPECT_NEAR(gas.coef[n], water.coef[n], 1e-12 * (1.0 + std::fabs(water.coef[n]))) << n;
  for (std::size_t n = 0; n < gas.rhs.size(); ++n)
    EXPECT_NEAR(gas.rhs[n], water.rhs[n], 1e-12 * (1.0 + std::fabs(water.rhs[n]))) << n;
}

TEST_F(PresEqCart, PressureInjectorWithoutStreamVolumeStops) {
  grid(12, 2, 1, 1);
  fill_state();
  pressure_wells();
  RUNCONTROL.NSTEP = 4;
  RUNCONTROL.TIME = 12.5;
  auto& W = WELLS;
  W.H2OFW(2) = 0.0;  // no water, and no hydrocarbon phase of the flash above 1e-10
  W.PHFINJ(2, 2) = 0.0;
  W.PHFINJ(2, 3) = 1e-10;
  open_unit(2, "TEST.ECH");
  const int status = run_with_stop_handler([] { PRES_EQ_CART(); });
  EXPECT_NE(status, 0);
  const std::vector<std::string> expect = {
      " ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE PRES_EQ_CART DUE TO",
      " A PRESSURE INJECTOR WHOSE INJECTED STREAM HAS NO POSITIVE MOLAR VOLUME",
      "       WELL       STEP    TIME(DAYS)  VOLUME(FT3/LB-MOLE)",
      "          2          5  0.125000E+02         0.000000E+00"};
  EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), expect);
}

}  // namespace
}  // namespace mrx
