// The shortcuts of the block flash that start from equilibrium ratios known in advance.
// The K-value road (KI = 1): the K-value equation fitted by the PVT laboratory at start-up decides
// between one and two phases directly, with no stability test and no split iteration.
// The previous-composition estimates (IEST = 1): the block's phase compositions of the previous time
// level give equilibrium ratios for a trial split. A block that held two phases has its previous
// phases tried against the tangent plane of its new feed: one below it by the verdict of the
// minimisation test proves the feed unstable, and the split on the previous ratios is handed to
// PHAFLA as its start, in place of the stability test and SPLIT_INIT; otherwise the test decides, with
// the previous phases among its trials, so that the phase count does not depend on the block's
// previous state. A three-phase trial split with a lower Gibbs energy than the two-phase split is
// handed to PHAFLA likewise.
#include <cmath>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_steps.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {

namespace {

constexpr double PRESENT = 1e-10;  // a previous phase amount above this counts

void fugacity(int ISTD) {
  int istd = ISTD;
  FUGACITY(istd);
}

/// x(j1, i)/x(j2, i) of the block's previous phases for every compacted component into row r of
/// `out`; false when a previous composition is not positive (a component new to the block).
template <class Out>
bool previous_ratios(int n, int j1, int j2, Out& out, int r) {
  const auto& F = FLASHCTL;
  const auto& X = BLOCKSTATE.XPH;
  for (int l = 1; l <= F.NCFL; ++l) {
    const int i = F.ICFL(l);
    if (!(X(n, j1, i) > 0.0) || !(X(n, j2, i) > 0.0)) return false;
    out(r, l) = X(n, j1, i) / X(n, j2, i);
  }
  return true;
}

/// The previous phases j1 and j2 of block n, renormalised over the compacted components, as trial
/// phases of the feed: kept in st_trials for the stability test, and true when one of them lies below
/// the feed's tangent plane by the verdict. Leaves the workspace as restore_feed does.
bool previous_phases_unstable(int n, int j1, int j2, int ISTD) {
  auto& F = FLASHCTL;
  const auto& X = BLOCKSTATE.XPH;
  const int N = F.NCFL;
  auto& d = F.STMWK5;
  F.JPLAST = 2;
  fugacity(ISTD);
  for (int l = 1; l <= N; ++l) d(l) = std::log(F.ZFEED(l)) + F.LNPHIFL(2, l);
  F.st_ntrials = 0;
  for (int j : {j1, j2}) {
    double sum = 0.0;
    for (int l = 1; l <= N; ++l) sum += X(n, j, F.ICFL(l));
    ++F.st_ntrials;
    for (int l = 1; l <= N; ++l) F.st_trials(F.st_ntrials, l) = X(n, j, F.ICFL(l)) / sum;
  }
  for (int k = 1; k <= 2; ++k)
    for (int l = 1; l <= N; ++l) F.XFL(k + 1, l) = F.st_trials(k, l);
  F.JPLAST = 3;
  fugacity(ISTD);
  bool below = false;
  for (int j = 2; j <= 3; ++j) {
    double f = 0.0;
    for (int l = 1; l <= N; ++l) f += F.XFL(j, l) * (std::log(F.XFL(j, l)) + F.LNPHIFL(j, l) - d(l));
    below = below || below_verdict(f);
  }
  restore_feed();
  return below;
}

}  // namespace

EstimateOutcome flash_estimate_two_phase(int n, int ISTD, int NPREV) {
  auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  F.IESTPD = 0;
  F.JPLAST = NP;
  if (NPREV == 3) {
    // The ratios of the previous three phases wait for the two-phase split.
    F.IESTPD = previous_ratios(n, 2, 3, F.fl_kprev, 3) && previous_ratios(n, 2, NP, F.fl_kprev, NP) ? 1 : 0;
    return EstimateOutcome::Test;
  }
  if (NPREV != 2) return EstimateOutcome::Test;

  int j1 = 0, j2 = 0;
  for (int j = 2; j <= NP && j1 == 0; ++j)
    if (B.PHMFR(n, j) > PRESENT) j1 = j;
  if (j1 == 0) j1 = 2;
  for (int j = j1 + 1; j <= NP && j2 == 0; ++j)
    if (B.PHMFR(n, j) > PRESENT) j2 = j;
  if (j2 == 0) j2 = NP;
  if (!previous_ratios(n, j1, j2, F.KFL, 3)) return EstimateOutcome::Test;

  // The previous phases, over the components the block holds now, as trial phases of the feed: one
  // below the feed's tangent plane by the verdict proves the feed unstable, and the previous
  // equilibrium ratios then start the split; otherwise the stability test decides, with them as
  // further trials.
  const bool unstable = previous_phases_unstable(n, j1, j2, ISTD);
  double S1 = 0.0, S2 = 0.0;
  for (int l = 1; l <= F.NCFL; ++l) {
    S1 += F.ZFEED(l) * F.KFL(3, l);
    S2 += F.ZFEED(l) / F.KFL(3, l);
  }
  if (!unstable || !(S1 > 1.0 && S2 > 1.0)) return EstimateOutcome::Test;
  F.JPLAST = F.JPFIRST + 1;
  F.BETAFL(3) = B.PHMFR(n, j2);
  F.NPFL = 2;
  RR_MULTI(ISTD);
  if (F.IERRFL == 0) {
    F.IESTGV = 1;
    return EstimateOutcome::Split;
  }
  restore_feed();
  return EstimateOutcome::Test;
}

bool flash_estimate_three_phase(int n, int ISTD) {
  auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  const int j0 = F.JPFIRST;
  const double g2 = F.BETAFL(j0) * slot_gibbs(j0) + F.BETAFL(F.JPLAST) * slot_gibbs(F.JPLAST);
  const double beta_first = F.BETAFL(j0), beta3 = F.BETAFL(3);
  for (int l = 1; l <= F.NCFL; ++l) {
    F.fl_x2sv(l) = F.XFL(j0, l);
    F.fl_x3sv(l) = F.XFL(3, l);
  }
  F.JPLAST = NP;
  for (int l = 1; l <= F.NCFL; ++l) {
    F.KFL(3, l) = F.fl_kprev(3, l);
    F.KFL(NP, l) = F.fl_kprev(NP, l);
  }
  F.NPFL = 3;
  F.BETAFL(3) = B.PHMFR(n, 3);
  F.BETAFL(NP) = B.PHMFR(n, NP);
  RR_PD();
  F.NPFL = 2;

  bool accept = true;
  for (int j = j0; j <= F.JPLAST; ++j)
    if (F.BETAFL(j) < 0.0 || F.BETAFL(j) > 1.0) accept = false;
  if (accept) {
    fugacity(ISTD);
    double g3 = 0.0;
    for (int j = j0; j <= F.JPLAST; ++j) g3 += F.BETAFL(j) * slot_gibbs(j);
    accept = g3 < g2;
  }
  if (accept) {
    F.IESTGV = 1;
    F.NPFL = 3;
    return true;
  }
  // Back to the two-phase split, the spare slot emptied as before the estimate.
  for (int l = 1; l <= F.NCFL; ++l) {
    F.XFL(j0, l) = F.fl_x2sv(l);
    F.XFL(3, l) = F.fl_x3sv(l);
    F.XFL(NP, l) = F.ZFEED(l);
  }
  F.BETAFL(j0) = beta_first;
  F.BETAFL(3) = beta3;
  F.BETAFL(NP) = 0.0;
  F.JPLAST = 3;
  return false;
}

bool flash_kvalue_road(int n, int ISTD) {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const auto& FNI = F.FNI;
  const double P = EOSOPTS.PFL / sp(14.696);  // atm
  double S1 = 0.0, S2 = 0.0;
  for (int l = 1; l <= F.NCFL; ++l) {
    const double K = lab_kvalue(P, FNI(F.ICFL(l)));
    F.KFL(3, l) = 1.0 / K;
    S1 += F.ZFEED(l) * K;
    S2 += F.ZFEED(l) / K;
  }
  if (!(S1 > 1.0 && S2 > 1.0)) return false;

  // Two phases: the gas amount starts at 0.5 for a block that held one phase, else at its previous one.
  double beta = 0.0;
  if (B.NPHBLK(n) - 1 == 1) {
    beta = 0.5;
    B.PHMFR(n, 3) = 0.5;
  } else {
    beta = B.PHMFR(n, 3);
  }
  F.BETAFL(3) = beta;
  F.NPFL = 2;
  F.JPLAST = 3;
  RR_MULTI(ISTD);
  // No split found: the block stays one phase.
  if (F.IERRFL >= 1) return false;
  fugacity(ISTD);
  // From here on the run is a three-phase run (aqueous, oleic, gas).
  COMPONENTS.NP = 3;
  return true;
}

}  // namespace mrx
