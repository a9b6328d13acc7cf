// The split of a block's hydrocarbon at another pressure than its own, for the stability limit of the
// explicit step, which needs how fast the phase split of a near-critical block answers to pressure.
#include "data/groups.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double PRESENT = 1e-10;  // a phase amount above this counts

/// The flash statistics a probe must not count.
struct FlashCounts {
  int NITFLA, NITFLM, NITIND, NITLS, NITPD, NPHDSNOCNV, NNEGPCMP, kernel_fallbacks;
  static FlashCounts of(const FlashCtlGroup& F) {
    return {F.NITFLA, F.NITFLM, F.NITIND, F.NITLS, F.NITPD, F.NPHDSNOCNV, F.NNEGPCMP, F.kernel_fallbacks};
  }
  void put_back(FlashCtlGroup& F) const {
    F.NITFLA = NITFLA;
    F.NITFLM = NITFLM;
    F.NITIND = NITIND;
    F.NITLS = NITLS;
    F.NITPD = NITPD;
    F.NPHDSNOCNV = NPHDSNOCNV;
    F.NNEGPCMP = NNEGPCMP;
    F.kernel_fallbacks = kernel_fallbacks;
  }
};

}  // namespace

bool split_at_pressure(int n, double P) {
  auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;
  compact_block(n);
  restore_feed();
  for (int j = 2; j <= 3; ++j) {
    for (int l = 1; l <= F.NCFL; ++l) {
      F.XFL(j, l) = B.XPH(n, j, F.ICFL(l));
      if (!(F.XFL(j, l) > 0.0)) return false;
    }
    F.BETAFL(j) = B.PHMFR(n, j);
  }
  const double PFL = EOSOPTS.PFL;
  const FlashCounts counts = FlashCounts::of(F);
  EOSOPTS.PFL = P;
  F.JPFIRST = 2;
  F.JPLAST = 3;
  F.NPFL = 2;
  F.IRRFAIL = 0;
  F.IESTGV = 1;
  F.IERRFL = 0;
  F.quiet_kernels = 1;
  split_phases(0, 2);
  F.quiet_kernels = 0;
  counts.put_back(F);
  EOSOPTS.PFL = PFL;
  const bool two = F.IERRFL == 0 && F.NPFL == 2 && F.BETAFL(2) > PRESENT && F.BETAFL(3) > PRESENT;
  F.IERRFL = 0;
  return two;
}

}  // namespace mrx
