// PHASE_LISTS on a mixed block state: the lists, the slot order, the packed values, the clean-up of
// the compositions, the clearing of the phase-mole derivatives and the blocks whose flags and phase
// count disagree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deriv_fixture.hpp"
#include "pressure/pressure.hpp"

namespace mrx {
namespace {

constexpr int NB = 7, NP = 4, NC = 3;

/// A value particular to block n, phase p and item t, so that a packed value shows where it came from.
double tag(int n, int p, int t) {
  return 100.0 * n + 10.0 * p + t;
}

/// Block n with the phases `phases` present (IPHASE), NPHBLK as given, compositions (0.5, 0.3, 0.2)
/// with every component present, and tagged equation-of-state values.
void block(int n, std::vector<int> phases, int nphblk) {
  auto& B = BLOCKSTATE;
  B.NPHBLK(n) = nphblk;
  B.PRES(n) = 1000.0 + n;
  const double x[NC] = {0.5, 0.3, 0.2};
  for (int k = 1; k <= NC; ++k) {
    B.OMFR(n, k) = x[k - 1];
    B.IZPRES(n, k) = 1;
  }
  for (int p : phases) {
    B.IPHASE(n, p) = 1;
    if (p == 1) continue;
    B.AAM(n, p) = tag(n, p, 1);
    B.BBM(n, p) = tag(n, p, 2);
    B.ZFACT(n, p) = tag(n, p, 3);
    B.CCM(n, p) = 0.25;
    B.PMOLES(n, p) = tag(n, p, 4);
    B.AMIX(n, p) = tag(n, p, 5);
    B.BMIX(n, p) = tag(n, p, 6);
    B.CMIX(n, p) = tag(n, p, 7);
    B.DENM(n, p) = tag(n, p, 8);
    for (int k = 1; k <= NC; ++k) {
      B.XPH(n, p, k) = x[k - 1];
      B.IXPRES(n, p, k) = 1;
      B.ASUM(n, p, k) = tag(n, p, 0) + 0.1 * k;
      B.ASUMD(n, p, k) = tag(n, p, 0) + 0.2 * k;
    }
  }
}

struct PhaseLists : ::testing::Test {
  void SetUp() override {
    test::allocate_limits(NB, NP, NC);
    COMPONENTS.NP = NP;
    COMPONENTS.NC = NC;
    GRID.NB = NB;
    block(1, {1, 3}, 2);        // gas only, with water
    block(2, {2, 4}, 3);        // oil and second liquid, no water
    block(3, {1, 2, 3, 4}, 4);  // three hydrocarbon phases
    block(4, {1}, 1);           // water only
    block(5, {1, 2}, 2);        // oil with a trace component
    block(6, {2}, 3);           // flags one hydrocarbon phase, NPHBLK two
    block(7, {1, 2, 3}, 3);     // oil and gas
    auto& B = BLOCKSTATE;
    // Block 5: component 3 absent from the oil and the block, its fraction 0.
    B.IXPRES(5, 2, 3) = 0;
    B.IZPRES(5, 3) = 0;
    B.XPH(5, 2, 3) = 0.0;
    B.OMFR(5, 3) = 0.0;
    // Block 4 has no hydrocarbon phase: a flag of an absent component there must change nothing.
    B.IZPRES(4, 2) = 0;
  }
};

TEST_F(PhaseLists, ListsSlotsAndPackedValues) {
  PHASE_LISTS();
  const auto& F = FLASHCTL;
  auto list = [](const Array<int, 1>& L, int n) {
    std::vector<int> v;
    for (int b = 1; b <= n; ++b) v.push_back(L(b));
    return v;
  };
  EXPECT_EQ(list(F.LBL1, F.NBL1), (std::vector<int>{1, 3, 4, 5, 7}));
  EXPECT_EQ(list(F.LBL2, F.NBL2), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(list(F.LBL3, F.NBL3), (std::vector<int>{2, 7}));
  EXPECT_EQ(list(F.LBL4, F.NBL4), (std::vector<int>{3}));
  EXPECT_EQ(F.phase_count_mismatches, 1);  // block 6, listed by its one flagged phase
  ASSERT_EQ(F.NPHSLT, 3 + 2 * 2 + 3);
  EXPECT_EQ(list(LSLBLK, F.NPHSLT), (std::vector<int>{1, 5, 6, 2, 2, 7, 7, 3, 3, 3}));
  EXPECT_EQ(list(LSLPH, F.NPHSLT), (std::vector<int>{3, 2, 2, 2, 4, 2, 3, 2, 3, 4}));

  for (int s = 1; s <= F.NPHSLT; ++s) {
    SCOPED_TRACE("slot " + std::to_string(s));
    const int n = LSLBLK(s), p = LSLPH(s);
    EXPECT_EQ(VAAM(s), tag(n, p, 1));
    EXPECT_EQ(VBBM(s), tag(n, p, 2));
    EXPECT_EQ(VZFACT(s), tag(n, p, 3));
    EXPECT_EQ(VZEOS(s), tag(n, p, 3) + 0.25);
    EXPECT_EQ(VPMOLES(s), tag(n, p, 4));
    EXPECT_EQ(VAMIX(s), tag(n, p, 5));
    EXPECT_EQ(VBMIX(s), tag(n, p, 6));
    EXPECT_EQ(VCMIX(s), tag(n, p, 7));
    EXPECT_EQ(VDENM(s), tag(n, p, 8));
    EXPECT_EQ(VPRES(s), 1000.0 + n);
    for (int k = 1; k <= NC; ++k) {
      EXPECT_EQ(VASUM(s, k), tag(n, p, 0) + 0.1 * k);
      EXPECT_EQ(VASUMD(s, k), tag(n, p, 0) + 0.2 * k);
      EXPECT_EQ(VXPH(s, k), BLOCKSTATE.XPH(n, p, k));
    }
  }
}

TEST_F(PhaseLists, AbsentComponentsTakeEps10AndCompositionsSumToOne) {
  PHASE_LISTS();
  const auto& B = BLOCKSTATE;
  const double s = 0.5 + 0.3 + 1e-10;
  const double expected[NC] = {0.5 / s, 0.3 / s, 1e-10 / s};
  for (int k = 1; k <= NC; ++k) {
    EXPECT_DOUBLE_EQ(B.XPH(5, 2, k), expected[k - 1]);
    EXPECT_DOUBLE_EQ(B.OMFR(5, k), expected[k - 1]);
    EXPECT_EQ(VXPH(2, k), B.XPH(5, 2, k));  // slot 2 packs the cleaned oil of block 5
    // Complete compositions summing to one are left as they were; block 4 is not listed.
    EXPECT_DOUBLE_EQ(B.XPH(3, 4, k), B.XPH(7, 2, k));
    EXPECT_DOUBLE_EQ(B.OMFR(4, k), B.OMFR(1, k));
  }
  EXPECT_DOUBLE_EQ(B.XPH(3, 4, 1), 0.5);
  EXPECT_EQ(B.OMFR(4, 2), 0.3);
}

TEST_F(PhaseLists, OnlyTheLinearisedUpdateClearsTheOnePhaseDerivatives) {
  for (int ki : {0, 2}) {
    SCOPED_TRACE("KI " + std::to_string(ki));
    for (Array<double, 3>* a : {&DNDNA, &DNDNB}) a->fill(7.0);
    for (Array<double, 2>* a : {&DNDPA, &DNDPB}) a->fill(7.0);
    EOSOPTS.KI = ki;
    PHASE_LISTS();
    for (int n = 1; n <= NB; ++n) {
      // Blocks 1, 5 and 6 have one hydrocarbon phase.
      const double want = ki == 2 && (n == 1 || n == 5 || n == 6) ? 0.0 : 7.0;
      for (int k = 1; k <= NC; ++k) {
        EXPECT_EQ(DNDPA(n, k), want) << n;
        EXPECT_EQ(DNDPB(n, k), want) << n;
        for (int m = 1; m <= NC; ++m) {
          EXPECT_EQ(DNDNA(n, k, m), want) << n;
          EXPECT_EQ(DNDNB(n, k, m), want) << n;
        }
      }
    }
  }
}

TEST_F(PhaseLists, NoHydrocarbonPhaseAndNoSecondLiquid) {
  // Without a second liquid (NP = 3) the three-phase list is not built: its count is 0 even with
  // a stale count from before.
  COMPONENTS.NP = 3;
  BLOCKSTATE.IPHASE(2, 4) = 0;
  BLOCKSTATE.NPHBLK(2) = 2;
  BLOCKSTATE.IPHASE(3, 4) = 0;
  BLOCKSTATE.NPHBLK(3) = 3;
  FLASHCTL.NBL4 = 5;
  PHASE_LISTS();
  EXPECT_EQ(FLASHCTL.NBL4, 0);
  EXPECT_EQ(FLASHCTL.NBL3, 2);
  EXPECT_EQ(FLASHCTL.NPHSLT, 4 + 2 * 2);

  // No hydrocarbon phase anywhere: no slot, no composition changed; the water list stays.
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NB; ++n) {
    for (int p = 2; p <= NP; ++p) B.IPHASE(n, p) = 0;
    B.NPHBLK(n) = 1;
  }
  B.OMFR(5, 3) = 0.0;
  B.XPH(5, 2, 3) = 0.0;
  FLASHCTL.phase_count_mismatches = 0;
  PHASE_LISTS();
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.NBL2 + F.NBL3 + F.NBL4, 0);
  EXPECT_EQ(F.NPHSLT, 0);
  EXPECT_EQ(F.NBL1, 5);
  EXPECT_EQ(B.OMFR(5, 3), 0.0);
  EXPECT_EQ(B.XPH(5, 2, 3), 0.0);
  EXPECT_EQ(F.phase_count_mismatches, 0);
}

}  // namespace
}  // namespace mrx
