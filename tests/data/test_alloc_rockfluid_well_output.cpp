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
  int NBM, NPM, NCM, NWM, NLAYM, NHSM, NCMT, NPRM, NPFM, NCTM, NPRPERMM;
};
const Limits DISTINCT = {"distinct limits", 11, 4, 5, 2, 8, 9, 10, 12, 13, 14, 15};
const Limits ZERO = {"zero limits", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

void allocate_with(const Limits& L) {
  test::fresh_process();
  SIZES.NBM = L.NBM;
  SIZES.NPM = L.NPM;
  SIZES.NCM = L.NCM;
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
    const long NPS = std::max(NPM, 3L);  // surface phases of the well streams: never fewer than three
    struct Case {
      const char* name;
      std::vector<long> got, expect;
    };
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
        {"QWOILADJ", extents(WELLS.QWOILADJ), {NWM, NPS}},
        {"CUMORIG", extents(BALANCE.CUMORIG), {NCM1}},
        {"CUMPPH", extents(BALANCE.CUMPPH), {NPS}},
        {"TPR", extents(OUTPUTCTL.TPR), {L.NPRM}},
        {"MPRATES", extents(OUTPUTCTL.MPRATES), {L.NPRM}},
        {"MPFPROP", extents(OUTPUTCTL.MPFPROP), {L.NPFM}},
        {"MCTPRO", extents(OUTPUTCTL.MCTPRO), {L.NCTM}},
        {"IPRPERMPH", extents(OUTPUTCTL.IPRPERMPH), {L.NPRPERMM}},
        {"HTIME", extents(OUTPUTCTL.HTIME), {4, NHSM}},
        {"HEFFL", extents(OUTPUTCTL.HEFFL), {NCM, NHSM}},
        {"HCUMPPH", extents(OUTPUTCTL.HCUMPPH), {NPS, NHSM}},
        {"HPWCL", extents(OUTPUTCTL.HPWCL), {NWM, NLAYM, NHSM}},
        {"HTRCUMP", extents(OUTPUTCTL.HTRCUMP), {NCMT, NHSM}},
        {"HTRCONC3", extents(OUTPUTCTL.HTRCONC3), {NWM, NCMT, NHSM}},
        {"CREF", extents(OUTPUTCTL.CREF), {NCM}},
        {"HWRATEPH", extents(OUTPUTCTL.HWRATEPH), {NWM, NPS, NHSM}},
    };
    for (const Case& c : CASES) EXPECT_EQ(c.got, c.expect) << c.name;
  }
}

TEST(AllocRockFluidWellOutput, NonZeroStartValuesOverTheWholeExtent) {
  for (const Limits& L : {DISTINCT, ZERO}) {
    SCOPED_TRACE(L.name);
    allocate_with(L);
    // Every block and all three phase slots, not only those a deck will use.
    ASSERT_EQ(RELPERM.IHYSTDIR.size(), std::size_t(L.NBM) * 3);
    for (int v : RELPERM.IHYSTDIR) EXPECT_EQ(v, -1);
    for (const auto& label : RELPERM.HYSTLABEL) EXPECT_EQ(label.view(), std::string(20, ' '));

    struct Case {
      const char* name;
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
    EXPECT_NE(RELPERM.SATTOLHYST, 0.001);
  }
}

TEST(AllocRockFluidWellOutput, ResetsScalarBlocksButKeepsTheDimensionReaderValues) {
  test::fresh_process();
  RELPERM.IPERM = 4;
  RELPERM.SATTOLHYST = 0.5;
  RELPERM.PR12P3P = 0.3;
  WELLS.NW = 3;
  BALANCE.PVINIT = 2.0;
  ROCKFLUID.TEMPF = 100.0;
  OUTPUTCTL.NPR = 2;
  OUTPUTCTL.NXTPR = 7;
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

}  // namespace
}  // namespace mrx
