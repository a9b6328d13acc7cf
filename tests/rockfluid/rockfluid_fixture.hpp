#pragma once
// Blocks of a small Cartesian grid with every shared array allocated, for the rock-fluid routines:
// phase states by their codes or by saturations, and the deck's parameter sets.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "data/alloc.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

struct RockFluidTest : ::testing::Test {
  void SetUp() override { fresh_process(); }
  void TearDown() override { fresh_process(); }

  /// An NX x NY x NZ grid (grid type 31) with NP phase slots and NC components; every array allocated
  /// by these limits, the block counts and strides of the grid set.
  static void grid(int NX, int NY, int NZ, int NP, int NC = 2) {
    fresh_process();
    auto& S = SIZES;
    S.NXM = NX;
    S.NYM = NY;
    S.NZM = NZ;
    S.NPM = NP;
    S.NCM = NC;
    S.NCM1 = NC + 1;
    S.NCMT = 1;
    S.NWM = 2;
    S.NBM = NX * NY * NZ;
    S.NBCM = 1;
    S.NBB = S.NBM;
    S.NLAYM = S.NBM;
    S.NNODM = (NX + 1) * (NY + 1) * (NZ + 1);
    S.NBPM1 = S.NBM * (NP - 1);
    S.NC2M = 2 * NC;
    S.NPCM = (NP - 1) * NC;
    S.NPRPERMM = 1;
    ALLOC_ARRAYS();
    ALLOC_WORK_ARRAYS();
    CONSTANTS.EPS10 = 1e-10;
    CONSTANTS.EPS8 = 1e-8;
    auto& G = GRID;
    G.IGEOM = 31;
    G.NX = NX;
    G.NY = NY;
    G.NZ = NZ;
    G.NB = S.NBM;
    G.NYNZ = NY * NZ;
    G.NB1 = G.NB - 1;
    G.NBNY = G.NB - NY;
    G.NBNYNZ = G.NB - G.NYNZ;
    for (Array<double, 1>* a : {&G.DXB, &G.DYB, &G.DZB}) a->fill(10.0);
    for (Array<double, 1>* a : {&G.PERMX, &G.PERMY, &G.PERMZ}) a->fill(100.0);
    COMPONENTS.NP = NP;
    COMPONENTS.NC = NC;
    COMPONENTS.PARACH.allocate(NC);
  }

  /// The worked sets of the three-phase tests in every block: residuals 0.2 (water), 0.3 (oil against
  /// water), 0.1 (oil against gas), 0.05 (gas); end points 0.4, 0.8, 0.7; exponents 2, 2, 2, 2.5.
  static void worked_sets() {
    auto& R = RELPERM;
    R.S1RW.fill(0.2);
    R.S2RW1.fill(0.3);
    R.S2RW2.fill(0.1);
    R.S3RW.fill(0.05);
    R.P1RW.fill(0.4);
    R.P2RW.fill(0.8);
    R.P3RW.fill(0.7);
    R.E1W.fill(2.0);
    R.E2W1.fill(2.0);
    R.E2W2.fill(2.0);
    R.E3W.fill(2.5);
  }

  /// Block n holds the saturations s, phase by phase; a phase is present where its saturation is
  /// positive.
  static void saturations(int n, std::initializer_list<double> s) {
    int p = 1;
    for (double v : s) {
      BLOCKSTATE.SAT(n, p) = v;
      BLOCKSTATE.IPHASE(n, p) = v > 0.0 ? FLAG_TRUE : FLAG_FALSE;
      ++p;
    }
  }

  /// Block n in the phase state `code`: its presence flags and IPHIND.
  static void state(int n, int code) {
    for (int p = 1; p <= COMPONENTS.NP; ++p) BLOCKSTATE.IPHASE(n, p) = FLAG_FALSE;
    BLOCKSTATE.IPHIND(n) = code;
    for (int c = code; c > 0; c /= 10) BLOCKSTATE.IPHASE(n, c % 10) = FLAG_TRUE;
  }

  /// The low-number set used by the curve tests, the same in every block; each phase and slot has
  /// its own values so that a slot read for another shows.
  static void low_number_set() {
    auto& R = RELPERM;
    R.S1RW.fill(0.2);
    R.S2RW1.fill(0.25);
    R.S2RW2.fill(0.1);
    R.S3RW.fill(0.05);
    R.S4RW1.fill(0.12);
    R.S4RW2.fill(0.08);
    R.P1RW.fill(0.4);
    R.P2RW.fill(0.9);
    R.P3RW.fill(0.7);
    R.P4RW.fill(0.6);
    R.E1W.fill(2.0);
    R.E2W1.fill(3.0);
    R.E2W2.fill(1.5);
    R.E3W.fill(2.5);
    R.E4W1.fill(1.8);
    R.E4W2.fill(2.2);
  }

  /// A Jerauld parameter set (IPERM = 6) that the static checks accept, the one worked in the tests of
  /// the model: SWMIN 0.2, SWRG 0.25, SORW 0.3, SORG 0.1, SOR 0.2, SGRMAX 0.25; CWO1, CWO4, CWO5, CWG1,
  /// CWG2, CWG3 = 2, 2, 1, 2, 1, 3; COW1, COW2, COW4, COW6, COO1, COG1 = 2, 1, 1, 1, 1, 1; CCG1, CCG2 =
  /// 2, 1; EKW, EKOCW, EKGCW = 0.5, 0.9, 0.8.
  static void jerauld_set() {
    auto& R = RELPERM;
    R.IPERM = 6;
    R.SWMIN = 0.2;
    R.SWRG = 0.25;
    R.SORW = 0.3;
    R.SORG = 0.1;
    R.SOR = 0.2;
    R.SGRMAX = 0.25;
    R.CWO1 = R.CWO4 = R.CWG1 = R.COW1 = R.CCG1 = 2.0;
    R.CWO5 = R.CWG2 = R.COW2 = R.COW4 = R.COW6 = R.COO1 = R.COG1 = R.CCG2 = 1.0;
    R.CWG3 = 3.0;
    R.EKW = 0.5;
    R.EKOCW = 0.9;
    R.EKGCW = 0.8;
  }

  /// The Corey curve kr0 ((S - Sr) / range)^n.
  static double corey(double kr0, double S, double Sr, double range, double n) {
    return kr0 * std::pow((S - Sr) / range, n);
  }
};

}  // namespace mrx::test
