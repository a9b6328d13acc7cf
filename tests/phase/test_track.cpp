// Phase tracking between time levels: where each branch puts the phases of one block, the history it
// records, its warning on "TEST.ECH", and the floor of the tracked component.
//
// Three components; the tracked component is the first unless stated, the "last component" of the
// slot rules the third. Densities rho = PRES (sum x CMW) / (RT Z) use dyadic values (PRES = 1000,
// RT = 512, CMW = 32, 64, 128), so that a density equal to DMSLIM is exactly equal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "phase/phase.hpp"
#include "pressure/deriv_fixture.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

struct Phase {
  double amount = 0.0, z = 0.0;
  double x[3] = {0.0, 0.0, 0.0};
};

struct Case {
  const char* name;
  int NP, NPHBLK, NPHOLD;
  double xex[3];   // XEX of slots 2, 3, 4 at the previous level
  Phase phase[3];  // slots 2, 3, 4 as the flash left them
  double DMSLIM;
  int from[3];  // the slot (2, 3, 4) whose phase each of slots 2, 3, 4 holds after; 0 none
  bool warned;
  int ITRK = 1;
};

/// rho of a phase of the table: PRES mw / (RT z) with PRES = 1000, RT = 512.
double rho(const Phase& p) {
  return 1000.0 * (32.0 * p.x[0] + 64.0 * p.x[1] + 128.0 * p.x[2]) / (512.0 * p.z);
}

struct Track : test::DeckTest {
  void load(const Case& c) {
    test::allocate_limits(1, 4, 3);
    open_unit(2, "TEST.ECH", Status::Unknown);
    auto& C = COMPONENTS;
    C.NP = c.NP;
    C.NC = 3;
    C.CMW(1) = 32.0;
    C.CMW(2) = 64.0;
    C.CMW(3) = 128.0;
    GRID.NB = 1;
    ROCKFLUID.RT = 512.0;
    EOSOPTS.ITRK = c.ITRK;
    EOSOPTS.DMSLIM = c.DMSLIM;
    auto& B = BLOCKSTATE;
    B.PRES(1) = 1000.0;
    B.NPHBLK(1) = c.NPHBLK;
    FLASHCTL.NPHBLKO(1) = c.NPHOLD;
    for (int i = 1; i <= 3; ++i) B.OMFR(1, i) = 1.0 / 3.0;
    for (int j = 2; j <= 4; ++j) {
      const Phase& p = c.phase[j - 2];
      FLASHCTL.XEX(1, j) = c.xex[j - 2];
      B.PHMFR(1, j) = p.amount;
      B.ZFACT(1, j) = p.z;
      for (int i = 1; i <= 3; ++i) B.XPH(1, j, i) = p.x[i - 1];
    }
  }
};

TEST_F(Track, EveryBranchPlacesThePhases) {
  const Phase oil{0.6, 0.25, {0.25, 0.25, 0.5}};    // rho 1000 * 88 / 128 = 687.5
  const Phase gas{0.4, 1.0, {0.75, 0.125, 0.125}};  // rho 1000 * 40 / 512 = 78.125
  const Phase one{1.0, 0.5, {0.25, 0.5, 0.25}};     // rho 1000 * 72 / 256 = 281.25
  const Phase none{};
  // Three phases with the same tracked (here the last) component, distinguishable by the first two.
  const Phase a3{0.3, 0.25, {0.5, 0.25, 0.25}}, b3{0.3, 0.75, {0.25, 0.5, 0.25}},
      c3{0.4, 0.25, {0.125, 0.625, 0.25}};
  // A lone second phase whose density is DMSLIM: 1000 * 64 / (512 * 0.5) = 250.
  const Phase at_lim{0.3, 0.5, {0.5, 0.0, 0.375}};
  const Case cases[] = {
      // Branch A: one hydrocarbon phase now.
      {"one phase, remembered in slot 3, least difference to slot 2: warned, to slot 3",
       3,
       2,
       2,
       {0.0, 0.2, 0.0},
       {{1.0, 0.5, {0.01, 0.5, 0.49}}, none, none},
       0.0,
       {0, 2, 0},
       true},
      {"one phase after two, equal differences: slot 2, no warning",
       3,
       2,
       3,
       {0.3, 0.3, 0.0},
       {one, none, none},
       0.0,
       {2, 0, 0},
       false},
      {"one phase, no history above 1e-12: least difference, no warning",
       3,
       2,
       2,
       {1e-12, 0.0, 0.0},
       {{1.0, 0.5, {2e-13, 0.5, 0.5}}, none, none},
       0.0,
       {0, 2, 0},
       false},
      // Branch B: NP = 3, two phases now.
      {"NP 3, one phase before, equal last-component fractions: swapped",
       3,
       3,
       2,
       {0.25, 0.0, 0.0},
       {{0.5, 0.3, {0.25, 0.25, 0.5}}, {0.5, 0.8, {0.5, 0.0, 0.5}}, none},
       0.0,
       {3, 2, 0},
       false},
      {"NP 3, two phases at both levels, equal sums: kept",
       3,
       3,
       3,
       {0.5, 0.5, 0.0},
       {gas, oil, none},
       0.0,
       {2, 3, 0},
       false},
      {"NP 3, two phases at both levels, crossed sum smaller: swapped",
       3,
       3,
       3,
       {0.25, 0.75, 0.0},
       {gas, oil, none},
       0.0,
       {3, 2, 0},
       false},
      // Branch C: NP = 4.
      {"NP 4, three phases at both levels, all differences equal: the last assignment",
       4,
       4,
       4,
       {0.5, 0.5, 0.5},
       {a3, b3, c3},
       100.0,
       {4, 3, 2},
       false,
       3},
      {"NP 4, three phases appear: heaviest oleic, lighter of the others gas",
       4,
       4,
       2,
       {0.25, 0.0, 0.0},
       {gas, oil, one},
       100.0,
       {3, 2, 4},
       false},
      {"NP 4, two phases before and now, lone second phase at DMSLIM stays in slot 3",
       4,
       3,
       3,
       {0.25, 0.5, 0.0},
       {oil, at_lim, none},
       250.0,
       {2, 3, 0},
       false},
      {"NP 4, two phases before and now, lone second phase above DMSLIM to slot 4",
       4,
       3,
       3,
       {0.25, 0.5, 0.0},
       {oil, at_lim, none},
       249.0,
       {2, 0, 3},
       false},
      {"NP 4, two phases before and now, lone phase in slot 4 at DMSLIM stays",
       4,
       3,
       3,
       {0.25, 0.0, 0.5},
       {oil, at_lim, none},
       250.0,
       {2, 0, 3},
       false},
      // One phase before, in slot 4; the assignment puts the new phase in slot 2, where a density equal
      // to DMSLIM does not keep it: it goes to slot 3.
      {"NP 4, one phase before in slot 4, new phase at DMSLIM: to slot 3",
       4,
       3,
       2,
       {0.0, 0.0, 0.5},
       {{0.6, 0.25, {0.5, 0.25, 0.25}}, at_lim, none},
       250.0,
       {0, 3, 2},
       false},
      {"NP 4, one phase before in slot 4, new phase above DMSLIM: stays in slot 2",
       4,
       3,
       2,
       {0.0, 0.0, 0.5},
       {{0.6, 0.25, {0.5, 0.25, 0.25}}, at_lim, none},
       249.0,
       {3, 0, 2},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    load(c);
    TRACK();
    const auto& B = BLOCKSTATE;
    const int T = c.ITRK;
    for (int j = 2; j <= 4; ++j) {
      SCOPED_TRACE("slot " + std::to_string(j));
      const int from = c.from[j - 2];
      if (from == 0) {
        EXPECT_EQ(B.PHMFR(1, j), 0.0);
        EXPECT_EQ(FLASHCTL.XEX(1, j), 0.0);
        continue;
      }
      const Phase& p = c.phase[from - 2];
      EXPECT_EQ(B.PHMFR(1, j), c.NPHBLK == 2 ? 1.0 : p.amount);
      EXPECT_EQ(B.ZFACT(1, j), p.z);
      for (int i = 1; i <= 3; ++i) EXPECT_EQ(B.XPH(1, j, i), p.x[i - 1]) << i;
      EXPECT_EQ(FLASHCTL.XEX(1, j), p.x[T - 1]);
    }
    EXPECT_EQ(FLASHCTL.NPHBLKO(1), c.NPHBLK);
    EXPECT_EQ(B.NPHBLK(1), c.NPHBLK);
    const auto lines = echo();
    bool warned = false;
    for (const auto& l : lines) warned = warned || l == " ***** WARNING *****";
    EXPECT_EQ(warned, c.warned);
  }
  // The densities the table relies on.
  EXPECT_EQ(rho(at_lim), 250.0);
  EXPECT_LT(rho(b3), rho(a3));
  EXPECT_LT(rho(gas), rho(one));
}

TEST_F(Track, TheWarningOfAPhaseSwitch) {
  // The first case of the table: block 1 remembered one phase in slot 3 (0.2) and now holds one with
  // 0.01 of the tracked component, nearer to slot 2's 0.
  const Case c{"", 3, 2, 2, {0.0, 0.2, 0.0}, {{1.0, 0.5, {0.01, 0.5, 0.49}}, {}, {}}, 0.0, {0, 2, 0}, true};
  load(c);
  TRACK();
  test::expect_tail(
      echo(), {"", " ***** WARNING *****", " PHASE WAS NOT TRACKED BY PERSCHKE ALGORITHM",
               " WHICH MINIMIZES THE COMPOSITION DIFFERENCE", " DUE TO PHASE SWITCHING.",
               " THIS IS CHECKED ONLY WHEN IT WAS SINGLE HC-PHASE",
               " AT THE N-TH TIME AND THE (N+1)-TH TIME.", " THIS MESSAGE IS PRINTED FROM SUBROUTINE TRACK.",
               " GRID BLOCK NO.     1", " PERSCHKE ALGORITHM SAYS IT IS PHASE  2",
               " IT IS CHANGED TO PHASE  3", " TRACKED COMPONENT, XEX(IN,J), J = 2, NP, ",
               " AT THE N-TH TIME", "     0.0000000000E+00    0.2000000000E+00",
               " TRACKED COMPONENT COMPOSITION AT THE (N+1)-TH TIME", "     0.1000000000E-01"});
}

TEST_F(Track, TheTrackedComponentIsFlooredOnce) {
  // A tracked overall mole fraction of 1e-13 becomes 1e-8, the others divided by 0.99999999, once
  // even though every tracked difference is also below 1e-12; one of 0.3 with no difference at all
  // is left as it is.
  struct Floor {
    double tracked, expect;
    int divisions;
  };
  for (const Floor& q : {Floor{1e-13, 1e-8, 1}, Floor{0.3, 0.3, 0}}) {
    SCOPED_TRACE(q.tracked);
    restart();
    const Phase p{1.0, 0.5, {q.tracked, 0.5, 0.5 - q.tracked}};
    const Case c{"", 3, 2, 2, {q.tracked, 0.0, 0.0}, {p, {}, {}}, 0.0, {2, 0, 0}, false};
    load(c);
    auto& OMFR = BLOCKSTATE.OMFR;
    OMFR(1, 1) = q.tracked;
    OMFR(1, 2) = 0.5;
    OMFR(1, 3) = 0.25;
    TRACK();
    EXPECT_EQ(OMFR(1, 1), q.expect);
    EXPECT_EQ(OMFR(1, 2), q.divisions == 1 ? 0.5 / 0.99999999 : 0.5);
    EXPECT_EQ(OMFR(1, 3), q.divisions == 1 ? 0.25 / 0.99999999 : 0.25);
  }
}

}  // namespace
}  // namespace mrx
