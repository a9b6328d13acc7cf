/*
 * Checks what alloc_rockfluid_well_output_groups leaves in the global groups: the extents of the
 * arrays, their start values, and which scalars are reset or kept. The allocator takes no
 * arguments and works from the limits in SIZES, so these have to be stored before the call. The
 * extent and start-value tests run over a distinct and an all-zero set of limits. The
 * completion-pressure history gets its values in a second step, alloc_completion_history, which
 * must follow the filling of the well arrays because its first extent is the number of completions
 * they describe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// Limits chosen all different from one another and from the fixed extents 2, 3 and 7, so that an array
// sized by the wrong limit, or with its extents swapped, shows.
struct Limits {
  const char* name;
  // NCM1 is not listed because allocate_with derives it as NCM + 1.
  int NBM, NPM, NCM, NWM, NLAYM, NHSM, NCMT, NPRM, NPFM, NCTM, NPRPERMM;
};
// NCM1 becomes 6 here, a value no other limit has, so CUMORIG sized by NCM would show as 5 instead
// of 6.
const Limits DISTINCT = {"distinct limits", 11, 4, 5, 2, 8, 9, 10, 12, 13, 14, 15};
// NCM1 is still 1 with these limits, so CUMORIG keeps one element and QWCOMP becomes 0 x 1, while
// fixed extents such as the 3 of IHYSTPH stay.
const Limits ZERO = {"zero limits", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

void allocate_with(const Limits& L) {
  test::fresh_process();
  SIZES.NBM = L.NBM;
  SIZES.NPM = L.NPM;
  SIZES.NCM = L.NCM;
  // NCM1 is a separate member of SIZES, so it has to be set together with NCM or the two would
  // disagree.
  SIZES.NCM1 = L.NCM + 1;
  SIZES.NWM = L.NWM;
  SIZES.NLAYM = L.NLAYM;
  SIZES.NHSM = L.NHSM;
  SIZES.NCMT = L.NCMT;
  SIZES.NPRM = L.NPRM;
  SIZES.NPFM = L.NPFM;
  SIZES.NCTM = L.NCTM;
  SIZES.NPRPERMM = L.NPRPERMM;
  alloc_rockfluid_well_output_groups();
}

// Lists the extents in dimension order, so that one vector comparison catches a wrong rank, a
// wrong size and swapped dimensions alike. Dimensions count from 1.
template <class T, int R>
std::vector<long> extents(const Array<T, R>& a) {
  std::vector<long> e;
  for (int d = 1; d <= R; ++d) e.push_back(a.extent(d));
  return e;
}

TEST(AllocRockFluidWellOutput, ExtentsFollowTheLimits) {
  for (const Limits& L : {DISTINCT, ZERO}) {
    SCOPED_TRACE(L.name);
    allocate_with(L);
    const long NBM = L.NBM, NPM = L.NPM, NCM = L.NCM, NCM1 = L.NCM + 1, NWM = L.NWM, NLAYM = L.NLAYM,
               NHSM = L.NHSM, NCMT = L.NCMT;
    struct Case {
      const char* name;
      // A braced {NBM} in the table is a vector of one element, the extent itself, not NBM zeros.
      std::vector<long> got, expect;
    };
    // The table is built inside the loop, after allocate_with, because got is a copy of the
    // extents taken at that moment. IWCBLK and WI hold the same two limits in opposite order: 8 x
    // 2 against 2 x 8 with the distinct limits.
    const Case CASES[] = {
        {"S4RW1 (allocated whatever NPM)", extents(RELPERM.S4RW1), {NBM}},
        {"RPWORK5", extents(RELPERM.RPWORK5), {NBM}},
        {"SRESID", extents(RELPERM.SRESID), {NBM, NPM, 2}},
        {"TRAPNUM", extents(RELPERM.TRAPNUM), {NBM, NPM}},
        {"KRPAIR", extents(RELPERM.KRPAIR), {NBM, NPM, 2}},
        {"IPAIRPH", extents(RELPERM.IPAIRPH), {NBM, NPM}},
        {"grad_cell (one column per direction)", extents(RELPERM.grad_cell), {NBM, 3}},
        {"IHYSTPH", extents(RELPERM.IHYSTPH), {3}},
        {"CLAND", extents(RELPERM.CLAND), {NBM, 3}},
        {"SATTURN", extents(RELPERM.SATTURN), {NBM, NPM}},
        {"IHYSTDIR", extents(RELPERM.IHYSTDIR), {NBM, 3}},
        {"HYSTLABEL", extents(RELPERM.HYSTLABEL), {NBM}},
        {"KRREV", extents(RELPERM.KRREV), {NBM, 3}},
        {"SRW2P", extents(RELPERM.SRW2P), {NBM, 3, 3}},
        {"C2C2P", extents(RELPERM.C2C2P), {NBM, 3, 3}},
        {"BSR", extents(RELPERM.BSR), {NBM, 3}},
        {"IC23PD", extents(RELPERM.IC23PD), {3}},
        {"TRAPW", extents(RELPERM.TRAPW), {3}},
        {"TRAPWC", extents(RELPERM.TRAPWC), {NBM, 3}},
        {"IWCBLK (completion first)", extents(WELLS.IWCBLK), {NLAYM, NWM}},
        {"WI", extents(WELLS.WI), {NWM, NLAYM}},
        {"HWCL", extents(WELLS.HWCL), {NWM, NLAYM}},
        {"ZINJ", extents(WELLS.ZINJ), {NWM, NCM}},
        {"QWCOMP", extents(WELLS.QWCOMP), {NWM, NCM1}},
        {"WCOMPF", extents(WELLS.WCOMPF), {NWM, NLAYM, NCM1}},
        {"QVCLPH", extents(WELLS.QVCLPH), {NWM, NLAYM, NPM}},
        {"QVPH", extents(WELLS.QVPH), {NWM, NPM}},
        {"WCOMPFAQ", extents(WELLS.WCOMPFAQ), {NWM, NLAYM, NCM}},
        {"IWC", extents(WELLS.IWC), {NWM, NBM}},
        {"PIMULT", extents(WELLS.PIMULT), {NWM, NBM}},
        {"QWOILADJ", extents(WELLS.QWOILADJ), {NWM, NPM}},
        {"CUMORIG", extents(BALANCE.CUMORIG), {NCM1}},
        {"CUMPPH", extents(BALANCE.CUMPPH), {NPM}},
        {"TPR", extents(OUTPUTCTL.TPR), {L.NPRM}},
        {"MPRATES", extents(OUTPUTCTL.MPRATES), {L.NPRM}},
        {"MPFPROP", extents(OUTPUTCTL.MPFPROP), {L.NPFM}},
        {"MCTPRO", extents(OUTPUTCTL.MCTPRO), {L.NCTM}},
        {"IPRPERMPH", extents(OUTPUTCTL.IPRPERMPH), {L.NPRPERMM}},
        {"HTIME", extents(OUTPUTCTL.HTIME), {4, NHSM}},
        {"HEFFL", extents(OUTPUTCTL.HEFFL), {NCM, NHSM}},
        {"HCUMPPH", extents(OUTPUTCTL.HCUMPPH), {NPM, NHSM}},
        {"HPWCL well slots", extents(OUTPUTCTL.HPWCL.base), {NWM}},
        {"HPWCL values, none before the wells are read", extents(OUTPUTCTL.HPWCL.values), {0, 0}},
        {"HTRCUMP", extents(OUTPUTCTL.HTRCUMP), {NCMT, NHSM}},
        {"HTRCONC3", extents(OUTPUTCTL.HTRCONC3), {NWM, NCMT, NHSM}},
        {"CREF", extents(OUTPUTCTL.CREF), {NCM}},
        {"HWRATEPH", extents(OUTPUTCTL.HWRATEPH), {NWM, NPM, NHSM}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong array by
    // name.
    for (const Case& c : CASES) EXPECT_EQ(c.got, c.expect) << c.name;
  }
}

TEST(AllocRockFluidWellOutput, NonZeroStartValuesOverTheWholeExtent) {
  for (const Limits& L : {DISTINCT, ZERO}) {
    SCOPED_TRACE(L.name);
    allocate_with(L);
    // Every block and all three phase slots, not only those a deck will use.
    ASSERT_EQ(RELPERM.IHYSTDIR.size(), std::size_t(L.NBM) * 3);
    // With the zero limits both arrays are empty and these loops check nothing; the size assertion
    // before them covers that case. With the distinct limits there are 11 * 3 = 33 values.
    for (int v : RELPERM.IHYSTDIR) EXPECT_EQ(v, -1);
    for (const auto& label : RELPERM.HYSTLABEL) EXPECT_EQ(label.view(), std::string(20, ' '));

    struct Case {
      const char* name;
      // Integer members are widened to double so that one table serves both kinds; values this
      // small convert exactly.
      double got, expect;
    };
    const Case CASES[] = {
        {"NXTPR", double(OUTPUTCTL.NXTPR), 1.0},
        {"NXTPF", double(OUTPUTCTL.NXTPF), 1.0},
        {"NXTCT", double(OUTPUTCTL.NXTCT), 1.0},
        {"IRPMROW", double(RELPERM.IRPMROW), 1.0},
        {"SATTOLHYST (0.001 in single precision)", RELPERM.SATTOLHYST, 0.0010000000474974513},
        {"PR12P3P", RELPERM.PR12P3P, 1.0},
        {"C112P3P", RELPERM.C112P3P, 1.0},
        {"C212P3P", RELPERM.C212P3P, 1.0},
        {"E12P3P", RELPERM.E12P3P, 1.0},
        {"NPR", double(OUTPUTCTL.NPR), 0.0},
        {"NHIST", double(OUTPUTCTL.NHIST), 0.0},
        {"HYSTWET2", RELPERM.HYSTWET2, 0.0},
    };
    for (const Case& c : CASES) EXPECT_EQ(c.got, c.expect) << c.name;
    // 0.001 stored as a float and widened differs from the double 0.001 in the eighth significant
    // digit or so. This fails if the start value is ever written as a double literal.
    EXPECT_NE(RELPERM.SATTOLHYST, 0.001);
  }
}

TEST(AllocRockFluidWellOutput, ResetsScalarBlocksButKeepsTheDimensionReaderValues) {
  test::fresh_process();
  // Leftover values from an earlier use, each different from the value expected after the
  // allocation, so a member that is not reset shows.
  RELPERM.IPERM = 4;
  RELPERM.SATTOLHYST = 0.5;
  RELPERM.PR12P3P = 0.3;
  WELLS.NW = 3;
  BALANCE.PVINIT = 2.0;
  ROCKFLUID.TEMPF = 100.0;
  OUTPUTCTL.NPR = 2;
  OUTPUTCTL.NXTPR = 7;
  // These two must come through the allocation unchanged, unlike NPR and NXTPR in the same group;
  // clearing the whole group would lose them.
  OUTPUTCTL.IRESTYP = 2;
  OUTPUTCTL.IS3INIT = 1;
  RUNCONTROL.TITLE = "OLD TITLE";
  alloc_rockfluid_well_output_groups();
  EXPECT_EQ(RELPERM.IPERM, 0);
  EXPECT_EQ(RELPERM.SATTOLHYST, 0.0010000000474974513);
  EXPECT_EQ(RELPERM.PR12P3P, 1.0);
  EXPECT_EQ(WELLS.NW, 0);
  EXPECT_EQ(BALANCE.PVINIT, 0.0);
  EXPECT_EQ(ROCKFLUID.TEMPF, 0.0);
  EXPECT_EQ(OUTPUTCTL.NPR, 0);
  EXPECT_EQ(OUTPUTCTL.NXTPR, 1);
  EXPECT_EQ(OUTPUTCTL.IRESTYP, 2);
  EXPECT_EQ(OUTPUTCTL.IS3INIT, 1);
  EXPECT_EQ(RUNCONTROL.TITLE.view(), std::string(70, ' '));
}

// The completion-pressure history holds the completions the wells have, whatever the block count: a
// well along z completed in layers 3..5, a well of a four-entry completion table, a well with an empty
// range and a one-layer well take 3 + 4 + 0 + 1 slots, each (well, completion) its own.
TEST(AllocRockFluidWellOutput, CompletionHistoryHoldsOneSlotPerCompletionOfTheWells) {
  Limits L = DISTINCT;
  L.NWM = 4;
  L.NLAYM = 1000;  // a block-count limit: none of it is taken
  allocate_with(L);
  auto& W = WELLS;
  W.NW = 4;
  // alloc_completion_history needs these four filled, so they get one entry per well first.
  for (Array<int, 1>* a : {&W.IDIR, &W.LZFIRST, &W.LZLAST, &W.NWCOMPL}) a->allocate(4);
  // Read by column, one well each. Wells 1, 3 and 4 count LAST - FIRST + 1: 5 - 3 + 1 = 3, 4 - 5 +
  // 1 = 0 and 2 - 2 + 1 = 1. Well 2, with direction 4, takes its 4 from LISTED and has no layer
  // range.
  const int IDIR[] = {3, 4, 3, 1}, FIRST[] = {3, 0, 5, 2}, LAST[] = {5, 0, 4, 2}, LISTED[] = {0, 4, 0, 0};
  for (int w = 1; w <= 4; ++w) {
    W.IDIR(w) = IDIR[w - 1];
    W.LZFIRST(w) = FIRST[w - 1];
    W.LZLAST(w) = LAST[w - 1];
    W.NWCOMPL(w) = LISTED[w - 1];
  }
  alloc_completion_history();
  auto& H = OUTPUTCTL.HPWCL;
  // Eight completions by NHSM = 9 records, not 4 wells times 1000 layers.
  EXPECT_EQ(extents(H.values), (std::vector<long>{8, L.NHSM}));
  // Well 1 is addressed by its layer numbers 3 to 5, not by 1 to 3, while well 2 uses its table
  // positions 1 to 4. Well 3 has no completion and does not appear.
  const std::pair<int, int> recorded[] = {{1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {4, 2}};
  // Every write gets its own number, since l stays below 10 and 10 w + l below 1000: record 2,
  // well 1, layer 4 gives 2014.
  for (int n = 1; n <= L.NHSM; ++n)
    for (const auto& [w, l] : recorded) H(w, l, n) = 1000.0 * n + 10.0 * w + l;
  std::vector<double> seen(H.values.begin(), H.values.end());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two completions share a slot";
  // Reading back only after all writes are done matters: a later write into a shared slot would
  // have replaced the earlier value.
  for (int n = 1; n <= L.NHSM; ++n)
    for (const auto& [w, l] : recorded) EXPECT_EQ(H(w, l, n), 1000.0 * n + 10.0 * w + l);
}

}  // namespace
}  // namespace mrx
