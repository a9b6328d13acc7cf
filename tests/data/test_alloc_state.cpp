/*
 * Checks what alloc_state_groups leaves in the global component, grid, block state, solver,
 * dispersion, run control and timer groups. The fixture calls test::fresh_process around each test
 * because the groups are shared by the whole process. A test then stores the limits and the sizes
 * derived from them in SIZES, calls the allocator, and compares extents, start values or scalars.
 * Limits of zero and below are covered too, where the result must be an empty array and not an
 * error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// Returns the extents in dimension order, counted from 1, so rank, size and order are compared at
// once.
template <class T, int R>
std::vector<long> extents(const Array<T, R>& a) {
  std::vector<long> e;
  for (int d = 1; d <= R; ++d) e.push_back(a.extent(d));
  return e;
}

// True for an empty array as well, so a caller that needs elements has to check the size
// separately. T is deduced from both arguments, so the value must have the exact element type:
// 0.0f for STATS, 0.0 for PRES; a plain 0 for either would not compile.
template <class T, int R>
bool all_equal(const Array<T, R>& a, const T& v) {
  for (const T& x : a)
    if (!(x == v)) return false;
  return true;
}

/// Limits chosen all different, so that an array sized by the wrong limit shows.
void set_small_limits() {
  SizesGroup& S = SIZES;
  S.NXM = 2;
  S.NYM = 3;
  S.NZM = 4;
  S.NPM = 3;
  S.NCM = 5;
  S.MAXNZM = 7;
  // The derived sizes are entered by hand and must be changed together with the limits above: 2 *
  // 3 * 4 = 24, 3 * 4 * 5 = 60, 24 * 2 = 48 and 5 + 1 = 6.
  S.NBM = 24;    // NXM NYM NZM
  S.NNODM = 60;  // (NXM+1)(NYM+1)(NZM+1)
  S.NBPM1 = 48;  // NBM (NPM-1)
  S.NCM1 = 6;    // NCM+1
}

struct AllocState : ::testing::Test {
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(AllocState, ExtentsFollowTheLimits) {
  set_small_limits();
  alloc_state_groups();
  using E = std::vector<long>;
  struct Case {
    const char* name;
    E got, expect;
  };
  // Node arrays such as POR and PORP have 60 entries, block arrays such as PV and CF 24, and DZDN
  // and DZDP 48, so an array given the wrong kind of size is easy to tell.
  const Case CASES[] = {
      {"PHNAME", extents(COMPONENTS.PHNAME), E{4}},
      {"CNAME", extents(COMPONENTS.CNAME), E{6, 2}},
      {"PCRIT", extents(COMPONENTS.PCRIT), E{5}},
      {"TNKTOL", extents(COMPONENTS.TNKTOL), E{6}},
      {"AIJDSTD", extents(COMPONENTS.AIJDSTD), E{5, 5}},
      {"ASUMD", extents(BLOCKSTATE.ASUMD), E{24, 3, 5}},
      {"INBR", extents(GRID.INBR), E{24, 6}},
      {"IBLK", extents(GRID.IBLK), E{2, 3, 4}},
      {"DX", extents(GRID.DX), E{2}},
      {"DY", extents(GRID.DY), E{3}},
      {"DZ", extents(GRID.DZ), E{4}},
      {"POR", extents(GRID.POR), E{60}},
      {"PERMZ", extents(GRID.PERMZ), E{60}},
      {"PERMZY", extents(GRID.PERMZY), E{24}},
      {"CF", extents(GRID.CF), E{24}},
      {"TX", extents(GRID.TX), E{24}},
      {"IXPRES", extents(BLOCKSTATE.IXPRES), E{24, 3, 5}},
      {"IUPW", extents(BLOCKSTATE.IUPW), E{24, 3, 3}},
      {"PCAP", extents(BLOCKSTATE.PCAP), E{24, 3}},
      {"PORP", extents(BLOCKSTATE.PORP), E{60}},
      {"PV", extents(BLOCKSTATE.PV), E{24}},
      {"OMFR", extents(BLOCKSTATE.OMFR), E{24, 5}},
      {"TNK", extents(BLOCKSTATE.TNK), E{24, 6}},
      {"XUPZ", extents(BLOCKSTATE.XUPZ), E{24, 3, 6}},
      {"PVEL1", extents(BLOCKSTATE.PVEL1), E{24, 3}},
      {"VBAR", extents(BLOCKSTATE.VBAR), E{24, 6}},
      {"DZDN", extents(BLOCKSTATE.DZDN), E{48, 5}},
      {"DLNPHIDN3", extents(BLOCKSTATE.DLNPHIDN3), E{24, 5, 5}},
      {"DZDP", extents(BLOCKSTATE.DZDP), E{48}},
      {"DLNPHIDP", extents(BLOCKSTATE.DLNPHIDP), E{48, 5}},
      {"PCOEF", extents(SOLVER.PCOEF), E{24, 7}},
      {"IDIAGOFF", extents(SOLVER.IDIAGOFF), E{7}},
      {"DIFFM", extents(DISPERSION.DIFFM), E{3, 6}},
      {"ALPHAT", extents(DISPERSION.ALPHAT), E{3}},
      {"PRTFLG", extents(RUNCONTROL.PRTFLG), E{7}},
      {"TIMER", extents(TIMERS.TIMER), E{15}},
      {"TIMERNAME", extents(TIMERS.TIMERNAME), E{15}},
      {"STATS", extents(TIMERS.STATS), E{51}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expect);
  }
  EXPECT_EQ(TIMERS.NTIMER, 15);
  // The reservoir reader allocates the transmissibility multipliers itself.
  EXPECT_FALSE(GRID.TMULT1.allocated());
  // Their storage must still be missing here, not merely empty.
  EXPECT_FALSE(GRID.TMULT3.allocated());
}

TEST_F(AllocState, StartValues) {
  set_small_limits();
  alloc_state_groups();
  EXPECT_TRUE(all_equal(BLOCKSTATE.IFLASH, 1));
  // all_equal would also pass on an array without elements; the size shows that each of the 24
  // blocks really got its 1.
  EXPECT_EQ(BLOCKSTATE.IFLASH.size(), 24u);
  // The neighbours of IFLASH in the block state, and a sample of every kind of member.
  EXPECT_TRUE(all_equal(BLOCKSTATE.NPHBLK, 0));
  EXPECT_TRUE(all_equal(BLOCKSTATE.IPHIND, 0));
  EXPECT_TRUE(all_equal(BLOCKSTATE.IPHASE, 0));
  EXPECT_TRUE(all_equal(BLOCKSTATE.IXPRES, 0));
  EXPECT_TRUE(all_equal(BLOCKSTATE.PRES, 0.0));
  EXPECT_TRUE(all_equal(BLOCKSTATE.XUPX, 0.0));
  EXPECT_TRUE(all_equal(BLOCKSTATE.DLNPHIDN1, 0.0));
  EXPECT_TRUE(all_equal(GRID.IBLK, 0));
  EXPECT_TRUE(all_equal(GRID.POR, 0.0));
  EXPECT_TRUE(all_equal(SOLVER.PCOEF, 0.0));
  EXPECT_TRUE(all_equal(SOLVER.IDIAGOFF, 0));
  EXPECT_TRUE(all_equal(RUNCONTROL.PRTFLG, 0));
  EXPECT_TRUE(all_equal(TIMERS.TIMER, 0.0));
  EXPECT_TRUE(all_equal(TIMERS.STATS, 0.0f));
  EXPECT_TRUE(all_equal(COMPONENTS.PHNAME, FixedString<14>("")));
  EXPECT_TRUE(all_equal(COMPONENTS.CNAME, FixedString<4>("")));
  // The last element, at both upper bounds, comes back as four blanks: an empty text is padded to
  // its full length.
  EXPECT_EQ(COMPONENTS.CNAME(6, 2).str(), "    ");

  // Timer names as stored: cut or padded to 20 characters.
  const char* const NAMES[15] = {
      "TOTAL TIME          ", "TOTAL INITIALIZATION", "TOTAL LINEAR SOLVER ", "TOTAL WELL MANAGEMEN",
      "COMPUTE TIME STEP   ", "JACOBIAN AND RESIDUA", "COMPUTE DERIVATIVES ", "PHYSICAL PROPERTIES ",
      "PHASE COMPOSITION CA", "OUTPUT FILE PRINT   ", "MONITOR PRINTING    ", "PHYSICAL PROPERTIES ",
      "                    ", "                    ", "                    ",
  };
  // TIMERNAME counts from 1 and NAMES from 0. Slots 13 to 15 have no name but must still hold 20
  // blanks.
  for (int j = 1; j <= 15; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(TIMERS.TIMERNAME(j).str(), NAMES[j - 1]);
  }
}

// Scalars left from before the allocation start at zero; the grid type read with the sizes stays.
TEST_F(AllocState, ScalarsStartAtZeroExceptTheGridType) {
  set_small_limits();
  // Every scalar gets a nonzero value first, as a zero found afterwards would otherwise prove
  // nothing.
  GRID.IGEOM = 31;
  GRID.NB = 24;
  GRID.NYNZ = 12;
  GRID.TAU = 2.0;
  GRID.PF = 14.7;
  COMPONENTS.NC = 5;
  EOSOPTS.IVECFL = 1;
  EOSOPTS.TOLFLA = 1e-6;
  SOLVER.IPRESS = 3;
  SOLVER.SRELPR = 1e-16;
  alloc_state_groups();
  EXPECT_EQ(GRID.IGEOM, 31);
  EXPECT_EQ(GRID.NB, 0);
  EXPECT_EQ(GRID.NYNZ, 0);
  EXPECT_EQ(GRID.TAU, 0.0);
  EXPECT_EQ(GRID.PF, 0.0);
  EXPECT_EQ(COMPONENTS.NC, 0);
  EXPECT_EQ(EOSOPTS.IVECFL, 0);
  EXPECT_EQ(EOSOPTS.TOLFLA, 0.0);
  EXPECT_EQ(SOLVER.IPRESS, 0);
  EXPECT_EQ(SOLVER.SRELPR, 0.0);
  // The allocator reads the limits but must not clear them along with the other scalars.
  EXPECT_EQ(SIZES.NBM, 24);
}

// A limit of zero, or a derived size below 1, gives an empty array and no error.
TEST_F(AllocState, ExtentBelowOneGivesAnEmptyArray) {
  SizesGroup& S = SIZES;
  S.NXM = 0;
  S.NYM = 2;
  S.NZM = 2;
  S.NPM = 1;
  S.NCM = 0;
  // A negative limit must count as zero: PCOEF, sized 4 by -3, has to end up with 0 elements.
  S.MAXNZM = -3;
  // Set apart from the product 0 * 2 * 2, so that the block arrays keep 4 entries and only the
  // other limits make arrays empty.
  S.NBM = 4;
  S.NNODM = 9;
  S.NBPM1 = 0;  // one phase: no hydrocarbon slot
  S.NCM1 = 1;
  alloc_state_groups();
  EXPECT_EQ(GRID.IBLK.size(), 0u);
  EXPECT_EQ(GRID.DX.size(), 0u);
  // An empty array still records its other extents; only the one taken from NXM is 0.
  EXPECT_EQ(extents(GRID.IBLK), (std::vector<long>{0, 2, 2}));
  EXPECT_EQ(COMPONENTS.PCRIT.size(), 0u);
  EXPECT_EQ(COMPONENTS.CIJ.size(), 0u);
  EXPECT_EQ(BLOCKSTATE.DZDP.size(), 0u);
  EXPECT_EQ(BLOCKSTATE.DZDN.size(), 0u);
  EXPECT_EQ(SOLVER.PCOEF.size(), 0u);
  EXPECT_EQ(BLOCKSTATE.XPH.size(), 0u);
  // Arrays not sized by the empty limits keep their extents.
  EXPECT_EQ(extents(COMPONENTS.CNAME), (std::vector<long>{1, 2}));
  // NCM1 is 1 even with no components, so TNK keeps one column for each of the 4 blocks.
  EXPECT_EQ(extents(BLOCKSTATE.TNK), (std::vector<long>{4, 1}));
  EXPECT_TRUE(all_equal(BLOCKSTATE.IFLASH, 1));
  EXPECT_EQ(TIMERS.TIMERNAME.size(), 15u);
}

}  // namespace
}  // namespace mrx
