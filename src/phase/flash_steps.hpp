#pragma once
// The shortcuts of the block flash that work from equilibrium ratios known in advance: the K-value
// road (KI = 1) and the previous-composition estimates (IEST = 1). Each runs inside FLASH on block n
// after the compaction and the full-flash set-up (JPFIRST = 2, NPFL = 1, IRRFAIL = 0, IESTGV = 0).

namespace mrx {

/// K-value road: equilibrium ratios of the K-value equation decide between one and two phases, with no
/// stability test. True with the Rachford-Rice split in slots 2 (liquid) and 3 (gas), evaluated, and
/// NP = 3: FLASH writes it packed. False for one phase (or a Rachford-Rice failure): FLASH writes the
/// feed as one phase.
bool flash_kvalue_road(int n, int ISTD);

/// What the two-phase estimate leaves FLASH to do with the block.
enum class EstimateOutcome {
  Split,  ///< IESTGV = 1, NPFL = 2: the feed is unstable and the split starts from the estimate, whose
          ///< compositions are not evaluated
  Test,   ///< NPFL = 1, JPLAST = NP: the stability test of the feed follows (with the previous phases
          ///< of a two-phase block as further trials in st_trials)
};

/// Two-phase estimate from the block's previous compositions (NPREV hydrocarbon phases before): a
/// block that held two phases has its previous phases tried against the feed's tangent plane, and
/// one of them below it by the verdict of the minimisation test starts the split from the previous
/// equilibrium ratios; sets IESTPD for the three-phase estimate.
EstimateOutcome flash_estimate_two_phase(int n, int ISTD, int NPREV);

/// Three-phase estimate after a converged two-phase split of a block that held three phases before:
/// true with IESTGV = 1, NPFL = 3 (the split starts from it), false with the two-phase solution
/// restored (the stability test of the two-phase state follows).
bool flash_estimate_three_phase(int n, int ISTD);

/// The end of a block whose minimisation stability test failed in its line search (stage 1: the
/// test of the feed, stage 2: the test of a converged two-phase split): the block is counted
/// (N2PHNOCNV or N3PHNOCNV) and reported on "TEST.MES", and written as the feed in one phase
/// (stage 1) or as the two-phase split (stage 2).
void flash_stability_failed(int n, int ISTD, int stage);

}  // namespace mrx
