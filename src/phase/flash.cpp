// FLASH and FLASH_INIT_ALL: hydrocarbon phase equilibrium of grid blocks at their pressure and the
// reservoir temperature, written into the block state (NPHBLK, PHMFR, XPH, ZFACT).
//
// Per block: the components present are compacted into the flash workspace, then one road is taken:
// a one-phase evaluation without a test; the K-value road or the previous-composition estimates; or
// a stability test of the feed, a two-phase split, a stability test of the two-phase state and a
// three-phase split. Slot 1 (aqueous) is never touched.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_report.hpp"
#include "phase/flash_steps.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double PRESENT = 1e-10;  // a component or phase amount at or above (phase: above) this is kept

/// The workspace slot whose evaluation the Henry copy of the block being flashed takes: the feed's
/// slot of a one-phase result, a phase of a split, 0 when the block kept its previous result.
int henry_slot = 0;

/// Slots jfirst .. NP of block n emptied: amount, Z factor and composition.
void clear_slots(int n, int jfirst) {
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  const int NC = COMPONENTS.NC;
  for (int j = jfirst; j <= NP; ++j) {
    B.PHMFR(n, j) = 0.0;
    B.ZFACT(n, j) = 0.0;
    for (int i = 1; i <= NC; ++i) B.XPH(n, j, i) = 0.0;
  }
}

/// Block n as one hydrocarbon phase in slot j of the feed composition with compressibility factor z.
void write_one_phase(int n, int j, double z) {
  auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC;
  B.NPHBLK(n) = 2;
  B.PHMFR(n, j) = 1.0;
  B.ZFACT(n, j) = z;
  for (int i = 1; i <= NC; ++i) B.XPH(n, j, i) = B.OMFR(n, i);
}

/// FUGACITY of the feed in slot 2.
void evaluate_feed(int ISTD) {
  auto& F = FLASHCTL;
  F.JPFIRST = F.JPLAST = 2;
  for (int l = 1; l <= F.NCFL; ++l) F.XFL(2, l) = F.ZFEED(l);
  int istd = ISTD;
  FUGACITY(istd);
  henry_slot = 2;
}

/// The feed evaluated in slot 2 and written as the block's one phase.
void evaluate_one_phase(int n, int ISTD) {
  auto& F = FLASHCTL;
  evaluate_feed(ISTD);
  clear_slots(n, 2);
  write_one_phase(n, 2, F.ZFL(2));
}

/// A split of block n ended by an error flag of 2 or more: the block keeps its previous result. A block
/// without one, which holds no hydrocarbon phase (at the initial flash), takes the feed as one phase, as
/// after a failed Rachford-Rice solution: no block goes on without a phase, whose properties would have
/// no composition to be formed from.
bool keep_previous_result(int n, int ISTD) {
  const auto& B = BLOCKSTATE;
  double held = 0.0;
  for (int j = 2; j <= COMPONENTS.NP; ++j) held += B.PHMFR(n, j);
  if (!(held > 0.0)) evaluate_one_phase(n, ISTD);
  return true;
}

/// The stable one-phase result of a stability test: the slots with an amount.
void write_stable_one_phase(int n) {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  const int NC = COMPONENTS.NC;
  clear_slots(n, F.JPFIRST);
  for (int j = F.JPFIRST; j <= NP; ++j) {
    if (!(F.BETAFL(j) > PRESENT)) continue;
    for (int i = 1; i <= NC; ++i) B.XPH(n, j, i) = B.OMFR(n, i);
    B.ZFACT(n, j) = F.ZFL(j);
    B.PHMFR(n, j) = F.BETAFL(j);
  }
  B.NPHBLK(n) = 2;
}

/// One phase of the feed after a failed split, with the Z factor the kernels left in slot JPFIRST.
void write_failed_split(int n) {
  auto& F = FLASHCTL;
  clear_slots(n, F.JPFIRST);
  write_one_phase(n, F.JPFIRST, F.ZFL(F.JPFIRST));
  henry_slot = F.JPFIRST;
}

/// The phases of slots JPFIRST .. NP with an amount above 1e-10, moved down into consecutive slots
/// from slot 2 in their order.
void write_packed(int n) {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  clear_slots(n, F.JPFIRST);
  int k = 0;
  for (int j = F.JPFIRST; j <= NP; ++j) {
    if (!(F.BETAFL(j) > PRESENT)) continue;
    if (k == 0) henry_slot = j;
    ++k;
    for (int l = 1; l <= F.NCFL; ++l) B.XPH(n, k + 1, F.ICFL(l)) = F.XFL(j, l);
    B.ZFACT(n, k + 1) = F.ZFL(j);
    B.PHMFR(n, k + 1) = F.BETAFL(j);
  }
  B.NPHBLK(n) = k + 1;
}

/// The report of a block whose flash did not converge.
void write_report(int n, int ISTD) {
  const auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  const int NC = COMPONENTS.NC;
  if (ISTD == 0 || ISTD == 1) {
    write_fmt(MES_UNIT, "/ 1X '***** ERROR *****'");
    write_fmt(MES_UNIT, "1X 'FLASH CALCULATION DOES NOT CONVERGE' 1X '(SUBROUTINE FLASH)'");
    write_fmt(MES_UNIT, "1X 'TIME:' E20.12", RUNCONTROL.TIME);
    write_fmt(MES_UNIT, "1X 'BLOCK INDEX:' I5", n);
    write_fmt(MES_UNIT, "1X 'PRESSURE:' E20.12 ' (PSI)'", EOSOPTS.PFL);
    write_fmt(MES_UNIT, "1X 'TEMPERATURE:' E20.12 ' (F)'", ISTD == 0 ? ROCKFLUID.TEMPF : ROCKFLUID.TFSTD);
  }
  write_fmt(MES_UNIT, "1X 'OVERALL COMPOSITION:'");
  write_composition(MES_UNIT, NC, [&](int i) { return B.OMFR(n, i); });
  write_fmt(MES_UNIT, "1X 'CURRENT PHASE COMPOSITION VALUES:'");
  for (int j = 2; j <= NP; ++j) {
    write_fmt(MES_UNIT, "1X 'PHASE NO.:' I3", j);
    write_composition(MES_UNIT, NC, [&](int i) { return F.XFL(j, i); });
  }
}

/// Compacts the components of block n present at 1e-10 or more into the flash workspace: ZFEED, the
/// component data and tables, IZFLASH.
void compact_block(int n) {
  auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;
  auto& IZFL = AQUEOUS.IZFLASH;
  const int NC = COMPONENTS.NC;
  for (int i = 1; i <= NC; ++i) {
    F.ZFEED(i) = F.PCFL(i) = F.TCFL(i) = F.ACENFL(i) = F.BFL(i) = F.CSHFL(i) = 0.0;
    F.ICFL(i) = 0;
  }
  for (int m = 1; m <= NC; ++m)
    for (int l = 1; l <= NC; ++l) F.AIJFL(l, m) = F.AIJSFL(l, m) = F.AIJDFL(l, m) = F.AIJDSFL(l, m) = 0.0;
  int l = 0;
  for (int i = 1; i <= NC; ++i) {
    if (B.OMFR(n, i) >= PRESENT) {
      IZFL(i) = 1;
      ++l;
      keep_component(l, i);
      F.ZFEED(l) = B.OMFR(n, i);
    } else {
      IZFL(i) = 0;
    }
  }
  F.NCFL = l;
  compact_tables();
}

}  // namespace

void restore_feed() {
  auto& F = FLASHCTL;
  const int NP = COMPONENTS.NP;
  for (int j = 2; j <= NP; ++j) {
    for (int l = 1; l <= F.NCFL; ++l) F.XFL(j, l) = F.ZFEED(l);
    F.BETAFL(j) = 0.0;
  }
  F.IERRFL = 0;
  F.IRRFAIL = 0;
  F.IESTGV = 0;
  F.NPFL = 1;
  F.JPFIRST = 2;
  F.JPLAST = NP;
}

void keep_component(int l, int i) {
  auto& F = FLASHCTL;
  const auto& C = COMPONENTS;
  F.ICFL(l) = i;
  F.PCFL(l) = C.PCRIT(i);
  F.TCFL(l) = C.TCRIT(i);
  F.ACENFL(l) = C.ACEN(i);
  F.BFL(l) = C.BEOS(i);
  F.CSHFL(l) = C.CSHIFT(i);
}

void compact_tables() {
  auto& F = FLASHCTL;
  const auto& C = COMPONENTS;
  const int l = F.NCFL;
  for (int m = 1; m <= l; ++m) {
    const int im = F.ICFL(m);
    for (int k = 1; k <= l; ++k) {
      const int ik = F.ICFL(k);
      F.AIJFL(k, m) = C.AIJ(ik, im);
      F.AIJSFL(k, m) = C.AIJSTD(ik, im);
      F.AIJDFL(k, m) = C.AIJD(ik, im);
      F.AIJDSFL(k, m) = C.AIJDSTD(ik, im);
    }
  }
}

void flash_workspace_all_components() {
  const int NC = COMPONENTS.NC;
  for (int i = 1; i <= NC; ++i) keep_component(i, i);
  FLASHCTL.NCFL = NC;
  compact_tables();
}

void flash_stability_failed(int n, int ISTD, int stage) {
  auto& F = FLASHCTL;
  if (stage == 1)
    ++F.N2PHNOCNV;
  else
    ++F.N3PHNOCNV;
  write_report(n, ISTD);
  if (stage == 1) {
    evaluate_one_phase(n, ISTD);
  } else {
    F.BETAFL(COMPONENTS.NP) = 0.0;
    F.JPFIRST = 2;
    F.JPLAST = 3;
    write_packed(n);
  }
}

namespace {

/// The stability test chosen by ISTAM of the state in the workspace; false when it failed (the block
/// is then written by flash_stability_failed).
bool stability_test(int n, int ISTD, int stage) {
  auto& F = FLASHCTL;
  F.IERRFL = 0;
  if (EOSOPTS.ISTAM == 1) {
    STMIN(ISTD);
    if (F.IERRFL > 0) {
      flash_stability_failed(n, ISTD, stage);
      return false;
    }
  } else {
    STAB_SS(ISTD);
  }
  return true;
}

/// The first slot of the split after an unstable verdict of the test of stage 1 (the feed) or 2 (a
/// two-phase state) whose evaluation the workspace lacks, SPLIT_INIT having set up the split. The
/// minimisation test's verdict follows an evaluation of its trial (slot 2 of the feed's test, slot NP
/// beside the two phases it tested, which were evaluated with it); the substitution test leaves its
/// trial at the composition of its last update, not evaluated.
int split_fresh_slot(int stage) {
  const int NP = COMPONENTS.NP;
  const bool minimisation = EOSOPTS.ISTAM == 1;
  if (stage == 1) return minimisation ? 3 : 2;
  return minimisation ? NP + 1 : NP;
}

/// Flashes block n; false only for a block the list stage has settled (not evaluated here). A block
/// whose split ended with an error flag of 2 or more keeps its previous result (keep_previous_result),
/// but the workspace holds its own evaluations.
bool flash_block(int n, int ISTD) {
  auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  henry_slot = 0;
  if (EOSOPTS.IVECFL == 1 && B.IFLASH(n) == 0) return false;
  EOSOPTS.PFL = B.PRES(n);
  const int nprev = B.NPHBLK(n) - 1;
  compact_block(n);
  for (int j = 2; j <= NP; ++j) {
    for (int l = 1; l <= F.NCFL; ++l) F.XFL(j, l) = F.ZFEED(l);
    F.BETAFL(j) = 0.0;
  }
  // One phase without a test; with a single hydrocarbon slot (NP < 3) there is nothing to split.
  const bool one_phase = F.IFLMODE == 0 && (COMPONENTS.NCDIST == 1 || F.NCFL == 1 || B.IFLASH(n) == 0);
  if (one_phase || NP < 3) {
    evaluate_one_phase(n, ISTD);
    return true;
  }

  F.JPFIRST = 2;
  F.NPFL = 1;
  F.IRRFAIL = 0;
  F.IESTGV = 0;
  bool from_estimate = false;
  if (ISTD == 0 && EOSOPTS.KI == 1) {
    if (flash_kvalue_road(n, ISTD))
      write_packed(n);
    else
      evaluate_one_phase(n, ISTD);
    return true;
  } else if (EOSOPTS.IEST == 1) {
    from_estimate = flash_estimate_two_phase(n, ISTD, nprev) == EstimateOutcome::Split;
  } else {
    F.JPLAST = NP;
  }

  // The two-phase split: from the previous equilibrium ratios when the block's previous phases proved
  // its feed unstable, otherwise from the stability test of the feed. A split from the previous ratios
  // that falls back to one phase leaves the decision to the test.
  if (from_estimate) {
    split_phases(ISTD, 2);
    if (F.IERRFL == 1) {
      restore_feed();
      from_estimate = false;
    }
  }
  if (!from_estimate) {
    if (!stability_test(n, ISTD, 1)) return true;
    if (F.NPFL == 1) {
      write_stable_one_phase(n);
      // The test's last evaluation was a trial phase; the Henry copy takes the feed's ln phi.
      if (AQUEOUS.ISOLU == 1) evaluate_feed(ISTD);
      return true;
    }
    SPLIT_INIT(ISTD);
    split_phases(ISTD, split_fresh_slot(1));
  }
  if (F.IERRFL == 1) {
    write_failed_split(n);
    return true;
  }
  if (F.IERRFL >= 2) return keep_previous_result(n, ISTD);
  if (NP == 3 || F.NPFL < 0) {
    write_packed(n);
    if (F.NPFL < 0) {
      ++F.N2PHNOCNV;
      write_report(n, ISTD);
    }
    return true;
  }

  // Stability of the two-phase state and the three-phase split.
  F.IESTGV = 0;
  bool three_from_estimate = false;
  if (EOSOPTS.IEST == 1 && F.IESTPD == 1) three_from_estimate = flash_estimate_three_phase(n, ISTD);
  int fresh = F.JPLAST + 1;
  if (!three_from_estimate) {
    if (!stability_test(n, ISTD, 2)) return true;
    if (F.NPFL == 2) {
      F.JPFIRST = 2;
      F.JPLAST = 3;
      write_packed(n);
      return true;
    }
    SPLIT_INIT(ISTD);
    fresh = split_fresh_slot(2);
  }
  split_phases(ISTD, fresh);
  if (F.IERRFL == 1) {
    write_failed_split(n);
    return true;
  }
  if (F.IERRFL >= 2) return keep_previous_result(n, ISTD);
  write_packed(n);
  if (F.NPFL < 0) {
    ++F.N3PHNOCNV;
    write_report(n, ISTD);
  }
  return true;
}

/// ln(f / P) = ln phi + ln x of every component present, from one phase of the block's last evaluation
/// with that phase's own composition, so that the value does not depend on the slot the phase is later
/// given (PHASE_BY_DENSITY, TRACK) nor, at equilibrium, on which phase it is; 1.0 for an absent
/// component. A block that kept its previous result keeps its previous values.
void henry_copy(int n) {
  const auto& F = FLASHCTL;
  auto& H = AQUEOUS.LNPHIHC;
  const int NC = COMPONENTS.NC;
  const int j = henry_slot;
  if (j == 0) return;
  for (int i = 1; i <= NC; ++i) {
    H(n, 1, i) = 1.0;
    H(n, 2, i) = 1.0;
  }
  for (int l = 1; l <= F.NCFL; ++l) H(n, 2, F.ICFL(l)) = F.LNPHIFL(j, l) + std::log(F.XFL(j, l));
}

}  // namespace

void FLASH(int ISTD) {
  const int IBFL = EOSOPTS.IBFL;
  const int first = IBFL > 0 ? IBFL : 1;
  const int last = IBFL > 0 ? IBFL : GRID.NB;
  const bool henry = AQUEOUS.ISOLU == 1;
  auto& F = FLASHCTL;
  for (int n = first; n <= last; ++n) {
    // The previous phases of a block are trial phases of its own test only.
    F.st_ntrials = 0;
    const bool evaluated = flash_block(n, ISTD);
    F.st_ntrials = 0;
    if (henry && evaluated) henry_copy(n);
  }
}

void FLASH_INIT_ALL() {
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  for (int n = 1; n <= NB; ++n) {
    B.IFLASH(n) = 1;
    B.NPHBLK(n) = 2;
  }
  EOSOPTS.IBFL = -1;
  FLASHCTL.IFLMODE = 0;
  FLASH(0);
  PHASE_BY_DENSITY();
}

}  // namespace mrx
