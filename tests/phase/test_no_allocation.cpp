#include <gtest/gtest.h>

#include <vector>

#include "flash_fixture.hpp"
#include "phase/phase.hpp"
#include "support/allocation_counter.hpp"

namespace mrx {
namespace {


TEST(FlashKernels, SplitOfABlockAllocatesNothing) {
  // The road of a block that splits: stability test (with its Newton finish), split initialisation,
  // substitution with Rachford-Rice, Newton stage with the factorisation and the line search, then
  // the stability test of the two-phase state and a three-phase estimate.
  const test::PrFluid fluid({test::CO2, test::NC4, test::NC10}, test::T160F);
  test::load_sample(fluid, {0.5, 0.2, 0.3}, 500);
  EosOptsGroup& O = EOSOPTS;
  O.ISTAM = -1;
  O.TOLSAS = 1e-10;
  O.TOLSUM = 1e-3;
  O.SWIPSA = 1e-2;
  O.MAXSAS = 200;
  O.TOLFLA = 1e-10;
  O.MAXFLA = 500;
  O.TOLPD = 1e-13;
  O.MAXPD = 50;
  O.IPEM = 1;
  O.SWIPCC = 1e-1;
  O.TOLFLM = 1e-12;
  O.MAXFLM = 50;
  auto& F = FLASHCTL;
  F.NPFL = 1;
  counting = true;
  STAB_SS(0);
  SPLIT_INIT(0);
  PHAFLA(0);
  STAB_SS(0);
  for (int i = 1; i <= 3; ++i) F.KFL(4, i) = 0.5 * F.KFL(3, i);
  F.JPLAST = 4;
  F.BETAFL(4) = 0.1;
  RR_PD();
  counting = false;
  EXPECT_GT(F.NITFLM, 0);  // the Newton stages and the line search did run
  EXPECT_GT(F.NITLS, 0);
  EXPECT_GT(F.NITSPN, 0);
  EXPECT_EQ(allocations, 0);
}

TEST(FlashKernels, BlockFlashAndSurfaceFlashAllocateNothing) {
  // FLASH with the minimisation test on an unstable and a stable block (the trial phases, both
  // Newton stages, the split), then FLASHS of a stream that splits at standard conditions.
  const test::PrFluid fluid({test::CO2, test::NC4, test::NC10}, test::T160F);
  test::load_sample(fluid, {0.5, 0.2, 0.3}, 500);
  const int NB = 2, NC = 3, NP = 4;
  auto& C = COMPONENTS;
  auto& F = FLASHCTL;
  C.NC = NC;
  C.NCDIST = NC;
  for (Array<double, 1>* v : {&C.PCRIT, &C.TCRIT, &C.ACEN, &C.CMW, &C.BEOS, &C.CSHIFT}) v->allocate(NC);
  for (Array<double, 2>* v : {&C.AIJ, &C.AIJSTD, &C.AIJD, &C.AIJDSTD}) v->allocate(NC, NC);
  for (int i = 1; i <= NC; ++i) {
    C.PCRIT(i) = F.PCFL(i);
    C.TCRIT(i) = F.TCFL(i);
    C.ACEN(i) = F.ACENFL(i);
    C.BEOS(i) = F.BFL(i);
    C.CMW(i) = 50.0 * i;
    for (int j = 1; j <= NC; ++j) C.AIJ(i, j) = C.AIJSTD(i, j) = F.AIJFL(i, j);
  }
  GRID.NB = NB;
  auto& B = BLOCKSTATE;
  B.PRES.allocate(NB);
  B.NPHBLK.allocate(NB);
  B.IFLASH.allocate(NB);
  B.OMFR.allocate(NB, NC);
  B.XPH.allocate(NB, NP, NC);
  B.PHMFR.allocate(NB, NP);
  B.ZFACT.allocate(NB, NP);
  AQUEOUS.IZFLASH.allocate(NC);
  const double z[NC] = {0.5, 0.2, 0.3};
  for (int n = 1; n <= NB; ++n) {
    B.PRES(n) = n == 1 ? 500.0 : 6000.0;
    B.IFLASH(n) = 1;
    B.NPHBLK(n) = 2;
    for (int i = 1; i <= NC; ++i) B.OMFR(n, i) = z[i - 1];
  }
  auto& W = WELLS;
  W.IWCUR = 1;
  W.ZWFEED.allocate(1, NC);
  W.XWELL.allocate(1, NP, NC);
  W.PHMFRW.allocate(1, NP);
  W.ZFACTW.allocate(1, NP);
  TRACERS.DENMASW.allocate(1, NP);
  for (int i = 1; i <= NC; ++i) W.ZWFEED(1, i) = z[i - 1];
  CONSTANTS.RGAS2 = 10.732;
  ROCKFLUID.PSTD = 14.7;
  ROCKFLUID.TSTDR = test::T160F;
  EosOptsGroup& O = EOSOPTS;
  O.ISTAM = 1;
  O.TOLSAM = 1e-10;
  O.MAXSAM = 50;
  O.TOLFLA = 1e-10;
  O.MAXFLA = 500;
  O.TOLPD = 1e-13;
  O.MAXPD = 50;
  O.IPEM = 1;
  O.SWIPCC = 1e-1;
  O.TOLFLM = 1e-12;
  O.MAXFLM = 50;
  counting = true;
  FLASH(0);
  FLASHS();
  counting = false;
  EXPECT_EQ(B.NPHBLK(1), 3);
  EXPECT_EQ(B.NPHBLK(2), 2);
  EXPECT_GT(F.NITS1, 0);  // the "G1" stage of the stable block ran
  EXPECT_GT(W.PHMFRW(1, 3), 0.0);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace mrx
