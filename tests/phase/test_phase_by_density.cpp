/*
 * Runs PHASE_BY_DENSITY on a single block and checks in which of slots 2 to 4 each hydrocarbon
 * phase ends up. A table gives the slots before and after the call; the loader rebuilds the global
 * groups from one row, and the test compares amounts, Z factors, compositions and XEX with the
 * expected side. Since everything passes through shared globals, each row has to be loaded afresh
 * before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

/// One hydrocarbon slot of a two-component block: amount, Z factor and the fraction x1 of the first
/// component (the second, the heavy end, is 1 - x1); x1 < 0 marks an empty composition.
struct Slot {
  double ph, z, x1;
};
// The -1 matters: x1 = 0 would mean a phase made purely of the heavy component.
constexpr Slot EMPTY{0, 0, -1};

struct Case {
  const char* name;
  // With a single phase and NP 3, IOIL 1 keeps it in slot 2 while IOIL 0 moves it to slot 3.
  int NP, IOIL;
  // A density equal to the limit counts as liquid: x1 = 0.5 and Z = 0.5 give 20 / 0.5 = 40, which
  // goes to slot 4 at limit 40 but to slot 3 at 40.5.
  double DMSLIM;
  // One more than the number of hydrocarbon phases, so 1 means none even if slot 2 still holds
  // numbers.
  int nphblk;
  Slot in[3];  // slots 2, 3, 4
  // Where one of two phases leaves a slot empty, the expected amount and composition are zero but
  // the old Z factor remains, as in {0, 0.25, -1}.
  Slot out[3];
  // Equals x1 of the phase that ends in the slot, and 0 for a slot without one; entries beyond NP
  // are not compared.
  double xex[3];  // XEX of slots 2, 3, 4 (the tracked component is the first)
};

// PRES = RT and CMW = (10, 30): the mass density of a slot is (30 - 20 x1) / Z.
const Case CASES[] = {
    {"NP 3, IOIL 0: the one phase is the gas",
     3,
     0,
     5,
     2,
     {{1, 0.8, 0.9}, EMPTY, EMPTY},
     {{0, 0, -1}, {1, 0.8, 0.9}, EMPTY},
     {0, 0.9, 0}},
    {"NP 3, IOIL 1: the one phase is oleic",
     3,
     1,
     5,
     2,
     {{1, 0.8, 0.9}, EMPTY, EMPTY},
     {{1, 0.8, 0.9}, EMPTY, EMPTY},
     {0.9, 0, 0}},
    {"NP 4, IOIL 0: density 40 at the limit 40 is a liquid",
     4,
     0,
     40,
     2,
     {{1, 0.5, 0.5}, EMPTY, EMPTY},
     {EMPTY, EMPTY, {1, 0.5, 0.5}},
     {0, 0, 0.5}},
    {"NP 4, IOIL 0: density 40 below the limit 40.5 is a gas",
     4,
     0,
     40.5,
     2,
     {{1, 0.5, 0.5}, EMPTY, EMPTY},
     {EMPTY, {1, 0.5, 0.5}, EMPTY},
     {0, 0.5, 0}},
    {"NP 2: the one phase stays in the only slot",
     2,
     0,
     5,
     2,
     {{1, 0.8, 0.9}, EMPTY, EMPTY},
     {{1, 0.8, 0.9}, EMPTY, EMPTY},
     {0.9, 0, 0}},
    {"NP 3: equal heavy fractions are not exchanged",
     3,
     0,
     5,
     3,
     {{0.6, 0.3, 0.4}, {0.4, 0.9, 0.4}, EMPTY},
     {{0.6, 0.3, 0.4}, {0.4, 0.9, 0.4}, EMPTY},
     {0.4, 0.4, 0}},
    {"NP 3: the heavier phase goes to the oleic slot",
     3,
     1,
     5,
     3,
     {{0.6, 0.9, 0.8}, {0.4, 0.3, 0.2}, EMPTY},
     {{0.4, 0.3, 0.2}, {0.6, 0.9, 0.8}, EMPTY},
     {0.2, 0.8, 0}},
    {"NP 4, IOIL 1: two liquids of equal heavy fraction",
     4,
     1,
     10,
     3,
     {{0.6, 0.3, 0.4}, {0.4, 0.25, 0.4}, EMPTY},
     {{0.4, 0.25, 0.4}, {0, 0.25, -1}, {0.6, 0.3, 0.4}},
     {0.4, 0, 0.4}},
    {"NP 4, IOIL 1: two liquids, the heavier in slot 2",
     4,
     1,
     10,
     3,
     {{0.6, 0.3, 0.2}, {0.4, 0.25, 0.5}, EMPTY},
     {{0.6, 0.3, 0.2}, {0, 0.25, -1}, {0.4, 0.25, 0.5}},
     {0.2, 0, 0.5}},
    {"NP 4, IOIL 1: a gas and a liquid",
     4,
     1,
     20,
     3,
     {{0.6, 0.9, 0.9}, {0.4, 0.3, 0.2}, EMPTY},
     {{0.4, 0.3, 0.2}, {0.6, 0.9, 0.9}, EMPTY},
     {0.2, 0.9, 0}},
    {"NP 4, IOIL 0: equal densities",
     4,
     0,
     20,
     3,
     {{0.6, 0.5, 0.5}, {0.4, 0.25, 1.0}, EMPTY},
     {{0, 0.5, -1}, {0.6, 0.5, 0.5}, {0.4, 0.25, 1.0}},
     {0, 0.5, 1.0}},
    {"NP 4, IOIL 0: the denser phase in slot 2",
     4,
     0,
     20,
     3,
     {{0.6, 0.3, 0.2}, {0.4, 0.9, 0.9}, EMPTY},
     {{0, 0.3, -1}, {0.4, 0.9, 0.9}, {0.6, 0.3, 0.2}},
     {0, 0.9, 0.2}},
    {"three phases: a shared largest heavy fraction goes to the lower slot",
     4,
     0,
     20,
     4,
     {{0.2, 0.9, 0.8}, {0.5, 0.3, 0.5}, {0.3, 0.4, 0.5}},
     {{0.5, 0.3, 0.5}, {0.2, 0.9, 0.8}, {0.3, 0.4, 0.5}},
     {0.5, 0.8, 0.5}},
    {"three phases: the denser of the other two goes to slot 4",
     4,
     1,
     20,
     4,
     {{0.5, 0.3, 0.3}, {0.3, 0.35, 0.6}, {0.2, 0.9, 0.9}},
     {{0.5, 0.3, 0.3}, {0.2, 0.9, 0.9}, {0.3, 0.35, 0.6}},
     {0.3, 0.9, 0.6}},
    {"no hydrocarbon phase",
     4,
     0,
     20,
     1,
     {{0.3, 0.5, 0.5}, EMPTY, EMPTY},
     {{0.3, 0.5, 0.5}, EMPTY, EMPTY},
     {0, 0, 0}},
};

// The reset comes first so that no row inherits arrays or options from the one before.
void load(const Case& c) {
  reset_all_groups();
  GRID.NB = 1;
  COMPONENTS.NP = c.NP;
  COMPONENTS.NC = 2;
  COMPONENTS.CMW.allocate(2);
  COMPONENTS.CMW(1) = 10;
  COMPONENTS.CMW(2) = 30;
  ROCKFLUID.RT = 6000;
  EOSOPTS.IOIL = c.IOIL;
  EOSOPTS.ITRK = 1;
  EOSOPTS.DMSLIM = c.DMSLIM;
  auto& B = BLOCKSTATE;
  B.PRES.allocate(1);
  B.PRES(1) = 6000;
  B.NPHBLK.allocate(1);
  B.NPHBLK(1) = c.nphblk;
  // Four slots are allocated even when NP is 2 or 3, because the loops here and in the test index
  // slots 2 to 4 regardless.
  B.PHMFR.allocate(1, 4);
  B.ZFACT.allocate(1, 4);
  B.XPH.allocate(1, 4, 2);
  FLASHCTL.XEX.allocate(1, 4);
  // 7 cannot be a mole fraction, so an entry the routine fails to overwrite shows up in the
  // comparison.
  FLASHCTL.XEX.fill(7.0);  // a stale history
  FLASHCTL.NPHBLKO.allocate(1);
  for (int j = 2; j <= 4; ++j) {
    const Slot& s = c.in[j - 2];
    B.PHMFR(1, j) = s.ph;
    B.ZFACT(1, j) = s.z;
    // Without the test on the marker, an empty slot would be loaded with fractions -1 and 2.
    B.XPH(1, j, 1) = s.x1 < 0 ? 0 : s.x1;
    B.XPH(1, j, 2) = s.x1 < 0 ? 0 : 1 - s.x1;
  }
}

TEST(PhaseByDensity, SlotRules) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    load(c);
    PHASE_BY_DENSITY();
    const auto& B = BLOCKSTATE;
    // Phases are only moved between slots, so the count must come back unchanged and also be
    // recorded in NPHBLKO.
    EXPECT_EQ(B.NPHBLK(1), c.nphblk);
    EXPECT_EQ(FLASHCTL.NPHBLKO(1), c.nphblk);
    EXPECT_EQ(FLASHCTL.XEX(1, 1), 0.0);
    for (int j = 2; j <= 4; ++j) {
      SCOPED_TRACE("slot " + std::to_string(j));
      const Slot& s = c.out[j - 2];
      EXPECT_DOUBLE_EQ(B.PHMFR(1, j), s.ph);
      EXPECT_DOUBLE_EQ(B.ZFACT(1, j), s.z);
      EXPECT_DOUBLE_EQ(B.XPH(1, j, 1), s.x1 < 0 ? 0 : s.x1);
      EXPECT_DOUBLE_EQ(B.XPH(1, j, 2), s.x1 < 0 ? 0 : 1 - s.x1);
      if (j <= c.NP) {
        EXPECT_DOUBLE_EQ(FLASHCTL.XEX(1, j), c.xex[j - 2]);
      }
    }
  }
}

}  // namespace
}  // namespace mrx
