// Allocation of the flash, derivative, process, tracer, dispersion and corner-point groups: extents
// from the limits, start values, the zeroed scalar stretches and the provisional node lattice.
#include <gtest/gtest.h>

#include <vector>

#include "data/alloc.hpp"
#include "data/cp_lattice.hpp"
#include "data/groups.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// Puts the extents of all R dimensions in one vector, reading them with the 1-based index of
// Array. One comparison then covers the rank and every extent: a 4 by 5 array gives {4, 5}, which
// differs from {5, 4} and from {4, 5, 5}.
template <class T, int R>
std::vector<long> extents(const Array<T, R>& a) {
  std::vector<long> e;
  for (int d = 1; d <= R; ++d) e.push_back(a.extent(d));
  return e;
}

// Small limits, all distinct where one array could take the wrong one, with the derived sizes as
// the dimension reader computes them.
constexpr int nxm = 3, nym = 2, nzm = 2, nbm = 12, npm = 4, ncm = 5, ncm1 = 6, nc2m = 10, npcm = 15,
              nbpm1 = 36, ncmt = 2, nwm = 3, nlaym = 7, nhsm = 9, maxnzm = 7, inqua = 2, incon = 3, invel = 4,
              noswtm = 8, a30 = 30;

// Writes the limits straight into SIZES, so no deck is read. It must run before allocate_all; a
// test that wants another limit changes it between the two calls, as the zero-limit test does with
// INQUA.
void set_small_limits() {
  test::fresh_process();
  SizesGroup& S = SIZES;
  S.NXM = nxm;
  S.NYM = nym;
  S.NZM = nzm;
  S.NBM = nbm;
  S.NPM = npm;
  S.NCM = ncm;
  S.NCMT = ncmt;
  S.NWM = nwm;
  S.NLAYM = nlaym;
  S.NHSM = nhsm;
  S.MAXNZM = maxnzm;
  S.INQUA = inqua;
  S.INCON = incon;
  S.INVEL = invel;
  S.NOSWTM = noswtm;
  S.NNODM = (nxm + 1) * (nym + 1) * (nzm + 1);
  // These products have to agree with the literal constants above that the expected extents use:
  // 12 * 3 = 36 is nbpm1, 2 * 5 = 10 is nc2m, 5 + 1 = 6 is ncm1 and 3 * 5 = 15 is npcm. Changing
  // nbm, npm or ncm means changing those constants by hand as well.
  S.NBPM1 = nbm * (npm - 1);
  S.NBCM = 1;
  S.NBB = nbm;
  S.NC2M = 2 * ncm;
  S.NCM1 = ncm + 1;
  S.NPCM = (npm - 1) * ncm;
  S.NDIM_A30 = a30;
  S.NDIM_A30B = a30;
}

// Nothing but these three allocators runs between the values a test plants and its checks, so what
// the checks find is their work.
void allocate_all() {
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  ALLOC_NODE_GRID();
}

// The expected extents are written with the test's own constants instead of being read back from
// SIZES, so an array that takes the wrong limit fails wherever the two limits differ in value.
TEST(WorkAllocation, ExtentsFollowTheLimits) {
  set_small_limits();
  allocate_all();
  struct Case {
    const char* name;
    std::vector<long> got;
    std::vector<long> want;
  };
  const FlashCtlGroup& F = FLASHCTL;
  // The extents are measured while this table is being built, so the allocation has to be done
  // before it.
  const std::vector<Case> cases = {
      {"XFL", extents(F.XFL), {npm, ncm}},
      {"DLNPHIFL", extents(F.DLNPHIFL), {npm, ncm, ncm}},
      {"HESSFL", extents(F.HESSFL), {npcm, npcm}},
      {"DELXFL", extents(F.DELXFL), {npcm}},
      {"NPHBLKO", extents(F.NPHBLKO), {nbm}},
      {"PSTAGE", extents(F.PSTAGE), {a30}},
      {"KIEQU", extents(F.KIEQU), {a30, ncm}},
      {"IBSLOT", extents(F.IBSLOT), {nbpm1}},
      {"SWORK25", extents(F.SWORK25), {nbpm1}},
      {"SCWORK1", extents(F.SCWORK1), {nbpm1, ncm}},
      {"SCWORK2", extents(F.SCWORK2), {nbpm1, ncm1}},
      {"DVWORK1", extents(F.DVWORK1), {nbpm1, ncm}},
      {"VWORK1", extents(F.VWORK1), {nbm}},
      {"DHESSB", extents(F.DHESSB), {nbm, nc2m, nc2m}},
      {"DRHSV", extents(F.DRHSV), {nbm, nc2m}},
      {"DBWORK2", extents(F.DBWORK2), {nbm, ncm, ncm}},
      {"IDNC", extents(F.IDNC), {ncm, ncm}},
      {"TNKNEW", extents(F.TNKNEW), {nbm, ncm1}},
      {"LBL4", extents(F.LBL4), {nbm}},
      {"XEX", extents(F.XEX), {nbm, npm}},
      {"XPACK", extents(F.XPACK), {nbm, 2, ncm}},
      {"ZPACK", extents(F.ZPACK), {nbm, 2}},
      {"DLNPHIP", extents(F.DLNPHIP), {nbm, ncm, ncm}},
      {"MCRHS", extents(F.MCRHS), {nbm, nc2m}},
      {"BWORKRP", extents(BLOCKSTATE.BWORKRP), {nbm}},
      {"PWORK2", extents(BLOCKSTATE.PWORK2), {nbm, npm}},
      {"NAMET", extents(TRACERS.NAMET), {ncmt}},
      {"DIFFT", extents(TRACERS.DIFFT), {npm, ncmt}},
      {"FFDIF", extents(TRACERS.FFDIF), {npm}},
      {"TRCONC2", extents(TRACERS.TRCONC2), {nbm, npm, ncmt}},
      {"TRCPL3", extents(TRACERS.TRCPL3), {nwm, nlaym, ncmt}},
      {"DENMASW", extents(TRACERS.DENMASW), {nwm, npm}},
      {"TRBALERR", extents(TRACERS.TRBALERR), {ncmt}},
      {"TRADSAL", extents(TRACERS.TRADSAL), {nbm, ncmt}},
      {"RFACT", extents(FOAM.RFACT), {nbm}},
      {"TCON", extents(FOAM.TCON), {incon, inqua}},
      {"TVEL", extents(FOAM.TVEL), {invel, inqua}},
      {"TRES", extents(FOAM.TRES), {invel, incon, inqua}},
      {"RKPOLY", extents(POLYMER.RKPOLY), {nbm}},
      {"LNPHIHC", extents(AQUEOUS.LNPHIHC), {nbm, 2, ncm}},
      {"TNKWOLD", extents(AQUEOUS.TNKWOLD), {nbm, ncm1}},
      {"ROSWTD", extents(AQUEOUS.ROSWTD), {noswtm, ncm}},
      {"QWAQ", extents(AQUEOUS.QWAQ), {nwm, ncm1}},
      {"sf_list", extents(IFTSURF.sf_list), {nbm}},
      {"DISPFLX", extents(DISPERSION.DISPFLX), {nbm, ncm1}},
      {"DSP32", extents(DISPERSION.DSP32), {nbm, npm}},
      {"DISPET", extents(DISPERSION.DISPET), {nbm, npm}},
      {"FACEG6", extents(GRID.FACEG6), {nbm}},
      {"ZGP", extents(GRID.ZGP), {nbm}},
      {"XWELL", extents(WELLS.XWELL), {nwm, npm, ncm}},
      {"ZWFEED", extents(WELLS.ZWFEED), {nwm, ncm}},
      {"PCWORK", extents(SOLVER.PCWORK), {nbm, maxnzm}},
      {"HOILRECA", extents(SOLVER.HOILRECA), {nhsm}},
      {"PRTBUFP", extents(SOLVER.PRTBUFP), {npm}},
  };
  for (const Case& c : cases) {
    // All rows share one comparison, so the trace is what puts the array's name in a failure
    // message.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(WorkAllocation, StartValues) {
  set_small_limits();
  allocate_all();
  for (int t = 1; t <= ncmt; ++t) {
    // The comparison covers the leading blanks too: a start value that was trimmed or
    // left-justified would fail.
    EXPECT_EQ(TRACERS.NAMET(t).view(), "  TRATER");
    EXPECT_EQ(TRACERS.TRUNITC(t).view(), "   RUNIT");
    EXPECT_EQ(TRACERS.TRUNITQ(t).view(), "        ");
  }
  // RFACT starts at one and FOAMRF at zero. The loop visits all 12 blocks, so a fill that stops
  // short or spills from one array into the other is seen.
  for (int n = 1; n <= nbm; ++n) {
    EXPECT_EQ(FOAM.RFACT(n), 1.0);
    EXPECT_EQ(FOAM.FOAMRF(n), 0.0);
  }
  // The zero of the texts' neighbours and of a packed array shows the fills stayed in their arrays.
  EXPECT_EQ(TRACERS.ITYPET(ncmt), 0);
  // The element with the highest subscripts, (12, 10, 10), is the last one a fill of the whole
  // array has to reach.
  EXPECT_EQ(FLASHCTL.DHESSB(nbm, nc2m, nc2m), 0.0);
}

TEST(WorkAllocation, ZeroLimitGivesEmptyArraysAndTheRestStands) {
  set_small_limits();
  // INQUA is an extent of each of the four arrays expected to be empty, so one zero empties the
  // whole product: TRES becomes 4 * 3 * 0 = 0 elements. FOAMTX is sized by the blocks and keeps
  // its 12.
  SIZES.INQUA = 0;
  allocate_all();
  EXPECT_EQ(FOAM.TQUA.size(), 0u);
  EXPECT_EQ(FOAM.TCON.size(), 0u);
  EXPECT_EQ(FOAM.TVEL.size(), 0u);
  EXPECT_EQ(FOAM.TRES.size(), 0u);
  EXPECT_EQ(FOAM.FOAMTX.size(), std::size_t(nbm));
}

TEST(WorkAllocation, ScalarStretchesAreZeroed) {
  // The values planted next are all nonzero, since a zero already in place would prove nothing,
  // and they are set before the allocation so that the allocators have to clear them.
  set_small_limits();
  // Values left from before the allocation: the allocators set the list and statistics counters,
  // the process switches and the solver settings back to zero.
  FLASHCTL.NBL3 = 5;
  FLASHCTL.NITFLA = 7;
  FLASHCTL.iNtn = 1;
  TRACERS.IFLAGT = 1;
  DISPERSION.MDISP = 1;
  FOAM.IFOAM = 2;
  IFTSURF.NSURFT = 1;
  SOLVER.ITMAX = 50;
  SOLVER.OMEGA = 1.2;
  allocate_all();
  EXPECT_EQ(FLASHCTL.NBL3, 0);
  EXPECT_EQ(FLASHCTL.NITFLA, 0);
  EXPECT_EQ(FLASHCTL.iNtn, 0);
  EXPECT_EQ(TRACERS.IFLAGT, 0);
  EXPECT_EQ(DISPERSION.MDISP, 0);
  EXPECT_EQ(FOAM.IFOAM, 0);
  EXPECT_EQ(IFTSURF.NSURFT, 0);
  EXPECT_EQ(SOLVER.ITMAX, 0);
  EXPECT_EQ(SOLVER.OMEGA, 0.0);
}

TEST(NodeGrid, ProvisionalLatticeFromTheLimitsAndRecountWithoutReallocation) {
  set_small_limits();
  allocate_all();
  EXPECT_EQ(GRID.NX, nxm);
  EXPECT_EQ(GRID.NY, nym);
  EXPECT_EQ(GRID.NZ, nzm);
  const CpGridGroup& C = CPGRID;
  // Nodes exceed cells by one along each axis: 3, 2, 2 cells give 4, 3, 3 nodes, hence 4 * 3 = 12
  // nodes in a layer and 12 * 3 = 36 in all. The cells give 3 * 2 = 6 in a layer and 12 in all.
  EXPECT_EQ(C.NX1CP, 4);
  EXPECT_EQ(C.NY1CP, 3);
  EXPECT_EQ(C.NZ1CP, 3);
  EXPECT_EQ(C.NXY1CP, 12);
  EXPECT_EQ(C.NNODCP, 36);
  EXPECT_EQ(C.NXYCP, 6);
  EXPECT_EQ(C.NCELLCP, 12);
  EXPECT_EQ(extents(C.XCP), std::vector<long>{36});
  EXPECT_EQ(extents(C.CPGZ9), std::vector<long>{12});
  EXPECT_EQ(extents(C.INBRCP), (std::vector<long>{12, 6}));
  EXPECT_EQ(extents(C.CPXT6), std::vector<long>{nbm});
  EXPECT_EQ(extents(C.CPDPZ), (std::vector<long>{nbm, npm}));

  // A mesh smaller than the limits: the counts follow it, the storage keeps the size of the limits.
  set_cp_lattice_counts(2, 1, 2);
  EXPECT_EQ(C.NNODCP, 3 * 2 * 3);
  EXPECT_EQ(C.NCELLCP, 4);
  EXPECT_EQ(C.NXY1CP, 6);
  EXPECT_EQ(C.NXYCP, 2);
  // A setter that allocated again would leave 18 and 4 here, the counts of the smaller mesh.
  EXPECT_EQ(extents(C.XCP), std::vector<long>{36});
  EXPECT_EQ(extents(C.CPVOL), std::vector<long>{12});
}

TEST(NodeGrid, NodesAndCellsAreNumberedXFastest) {
  test::fresh_process();
  GRID.NX = 3;
  set_cp_lattice_counts(3, 2, 2);
  // Walking k, then j, then i innermost must meet the numbers 1, 2, 3, ... in order.
  int expect = 0;
  // With four nodes in a row and twelve in a layer, node (1, 2, 1) must be 5 and node (1, 1, 2)
  // must be 13. The assertion stops the test at the first wrong number.
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) ASSERT_EQ(cp_node_number(i, j, k), ++expect) << i << j << k;
  // The last number equals the node count, so the numbering fills 1 to 36 without a gap or a
  // repeat.
  EXPECT_EQ(expect, CPGRID.NNODCP);
  expect = 0;
  // Cells run one short of the nodes along each axis, so cell (1, 2, 1) is 4 and cell (1, 1, 2) is
  // 7.
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) ASSERT_EQ(cp_cell_number(i, j, k), ++expect) << i << j << k;
  EXPECT_EQ(expect, CPGRID.NCELLCP);
}

}  // namespace
}  // namespace mrx
