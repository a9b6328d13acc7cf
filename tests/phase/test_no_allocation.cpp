#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "flash_fixture.hpp"
#include "phase/phase.hpp"

// Heap allocations made while counting is on (the replaceable global operator new of this program).
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

// The replacements pair malloc with free; the compiler's pairing check does not see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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

}  // namespace
}  // namespace mrx
