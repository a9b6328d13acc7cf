/*
 * Sizes the relative-permeability, well, balance and output arrays from SIZES and gives their
 * scalars, those of ROCKFLUID and the run title their start values. The work is in two stages.
 * alloc_rockfluid_well_output_groups takes what the limits alone determine, including the per-well
 * index arrays of the completion pressure history. alloc_completion_history runs later, once the
 * wells are known, and packs the recorded completion ranges into one array with a row per recorded
 * completion. In the first stage, scalars are zeroed as lists and those with another start value
 * are set after that.
 */
#include "core/sp.hpp"
#include "data/alloc.hpp"
#include "data/alloc_check.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

/// Sets every scalar named to zero.
template <class... T>
void zero_scalars(T&... s) {
  ((s = T{}), ...);
}

/// The tolerance of the hysteresis reversal test until the deck sets another: 0.001 in single precision.
constexpr double sattolhyst_start = 0.001;

// Most arrays here are per block, and the trailing extents of 2 and 3 are fixed by the models, not
// by SIZES. A model that needs a further slot needs a change here and in its index loops, not a
// larger limit.
void alloc_relperm() {
  const SizesGroup& S = SIZES;
  auto& R = RELPERM;
  const int NBM = S.NBM, NPM = S.NPM;

  // Corey-type input sets, then the unstructured-grid work vectors.
  for (Array<double, 1>* a :
       {&R.S1RW,    &R.S2RW1,   &R.S2RW2,   &R.S3RW,    &R.S4RW1,  &R.S4RW2, &R.S1RC, &R.S2RC1,
        &R.S2RC2,   &R.S3RC,    &R.S4RC1,   &R.S4RC2,   &R.P1RW,   &R.P2RW,  &R.P3RW, &R.P4RW,
        &R.P1RC,    &R.P2RC,    &R.P3RC,    &R.P4RC,    &R.E1W,    &R.E2W1,  &R.E2W2, &R.E3W,
        &R.E4W1,    &R.E4W2,    &R.E1C,     &R.E2C1,    &R.E2C2,   &R.E3C,   &R.E4C1, &R.E4C2,
        &R.RPWORK1, &R.RPWORK2, &R.RPWORK3, &R.RPWORK4, &R.RPWORK5})
    a->allocate(NBM);
  // Working values of the models.
  R.SRESID.allocate(NBM, NPM, 2);
  // With NPM = 3, an array of this shape takes six values a block.
  R.SNORM.allocate(NBM, NPM, 2);
  R.RPEND.allocate(NBM, NPM, 2);
  R.RPEXP.allocate(NBM, NPM, 2);
  R.TRAPNUM.allocate(NBM, NPM);
  R.CAPNUM.allocate(NBM, NPM, 2);
  R.KRPAIR.allocate(NBM, NPM, 2);
  R.IPAIRPH.allocate(NBM, NPM);
  for (Array<double, 2>* a : {&R.grad_dist, &R.grad_face, &R.grad_cell}) a->allocate(NBM, 3);
  R.LBCCOEF.allocate(5);

  // Hysteresis path state.
  R.IHYSTPH.allocate(3);
  R.SC.allocate(3);
  R.HYSTA.allocate(3);
  R.HYSTB.allocate(3);
  R.CLAND.allocate(NBM, 3);
  R.SATTURN.allocate(NBM, NPM);
  R.IHYSTDIR.allocate(NBM, 3);
  R.HYSTLABEL.allocate(NBM);
  for (Array<double, 1>* a : {&R.SFREE, &R.SGTURN, &R.SWTURN, &R.SGTRAP, &R.SGTRAP0, &R.CLANDSCAN, &R.LSFACT,
                              &R.KRGREV, &R.KRGSTART, &R.KRGLAST, &R.SGTURNW, &R.SGTURNW0})
    a->allocate(NBM);
  for (Array<double, 2>* a :
       {&R.QVSREV, &R.QVSEXT, &R.QVSOTH, &R.QVSRBASE, &R.QVSREFF, &R.QVTRAPD, &R.QVTRAPF, &R.KRREV})
    a->allocate(NBM, 3);

  // Three-phase model parameter sets.
  for (Array<double, 3>* a : {&R.SRW2P, &R.SRC2P, &R.PRW2P, &R.PRC2P, &R.C1W2P, &R.C1C2P, &R.C2W2P, &R.C2C2P})
    a->allocate(NBM, 3, 3);
  for (Array<double, 3>* a : {&R.SRWT2P, &R.PRWT2P, &R.C1WT2P, &R.C2WT2P}) a->allocate(NBM, 3, 3);
  for (Array<double, 2>* a :
       {&R.PRW3P, &R.PRC3P, &R.CW3P, &R.C1C3P, &R.C2W3P, &R.C2C3P, &R.BSR, &R.SR3P, &R.TRAPWC})
    a->allocate(NBM, 3);
  R.IPR3PD.allocate(3);
  R.IC13PD.allocate(3);
  R.IC23PD.allocate(3);
  R.TRAPW.allocate(3);

  // Start values: a path starts increasing, with no reversal written.
  R.IHYSTDIR.fill(-1);
  R.HYSTLABEL.fill(FixedString<20>());

  // The lists mix integers and reals; zero_scalars takes each by reference and assigns the zero of
  // its own type. A scalar added to RELPERM is not reset here until it joins one of the lists.
  zero_scalars(R.IPERM, R.ICPRES, R.ICAP, R.IVISC, R.IVISC_COEF, R.IHYST, R.IHYSTCODE, R.ILAND, R.IPR3P,
               R.IC13P, R.IC23P, R.ISR2P, R.ISR3P, R.IRPMROW);
  zero_scalars(R.T11, R.T12, R.T211, R.T221, R.T212, R.T222, R.T31, R.T32, R.T411, R.T421, R.T412, R.T422,
               R.T2, R.TAU2, R.CPC, R.EPC, R.RIFTWO, R.RIFTWG, R.RIFTWL);
  zero_scalars(R.SWMIN, R.SWRG, R.SORW, R.SORG, R.SOR, R.SGRMAX, R.CWO1, R.CWO4, R.CWO5, R.CWG1, R.CWG2,
               R.CWG3, R.COW1, R.COW2, R.COW4, R.COW6, R.COO1, R.COG1, R.CCG1, R.CCG2, R.EKW, R.EKOCW,
               R.EKGCW, R.BJER3);
  zero_scalars(R.SATTOLHYST, R.HYSTWET2, R.PR12P3P, R.E12P3P, R.C112P3P, R.C212P3P, R.RPSCR1, R.RPSCR2,
               R.RPSCR3, R.RPSCR4, R.RPSCR5, R.SGMAXLS, R.SNORMD);
  // This and the five assignments below have to follow the zero_scalars calls, which name the same
  // scalars and would otherwise wipe out the start values.
  R.IRPMROW = 1;
  // The single-precision number nearest 0.001 is about 0.00100000005, so a test against this
  // tolerance can differ in the last digits from one against a double 0.001.
  R.SATTOLHYST = sp(sattolhyst_start);
  R.PR12P3P = 1.0;
  R.C112P3P = 1.0;
  R.C212P3P = 1.0;
  R.E12P3P = 1.0;
}

void alloc_wells() {
  const SizesGroup& S = SIZES;
  auto& W = WELLS;
  const int NWM = S.NWM, NLAYM = S.NLAYM, NPM = S.NPM, NCM = S.NCM, NCM1 = S.NCM1, NBM = S.NBM;
  const int NPS = stream_phase_slots(S);  // surface phases of the well streams: water, oil, gas

  // Location and well index.
  W.RW.allocate(NWM);
  for (Array<int, 1>* a : {&W.LX, &W.LY, &W.IDIR, &W.LZFIRST, &W.LZLAST, &W.IWFIRST, &W.IWLAST, &W.IWPOS,
                           &W.JWFIRST, &W.JWLAST, &W.JWPOS, &W.KWFIRST, &W.KWLAST, &W.KWPOS})
    a->allocate(NWM);
  // The well is the second index here but the first in WI, REQW and HWCL, so the subscripts cannot
  // be copied from one to the other.
  W.IWCBLK.allocate(NLAYM, NWM);
  W.WI.allocate(NWM, NLAYM);
  W.REQW.allocate(NWM, NLAYM);
  W.HWCL.allocate(NWM, NLAYM);
  // Segment controls.
  W.IWTYPE0.allocate(NWM);
  W.IWTYPE.allocate(NWM);
  W.ISWITCH.allocate(NWM);
  for (Array<double, 1>* a : {&W.QT, &W.H2OFRAC, &W.PBH, &W.RHOINJ}) a->allocate(NWM);
  // Surface rates take the stream slots NPS, while the injected densities and phase fractions
  // below take NPM; the two extents can differ.
  W.QPSPEC.allocate(NWM, NPS);
  W.ZINJ.allocate(NWM, NCM);
  W.DENINJ.allocate(NWM, NPM);
  W.PHFINJ.allocate(NWM, NPM);
  // Per-step results.
  for (Array<double, 1>* a : {&W.QTW, &W.H2OFW, &W.GORW, &W.WORW, &W.QWTOT}) a->allocate(NWM);
  W.QWCOMP.allocate(NWM, NCM1);
  W.WCOMPF.allocate(NWM, NLAYM, NCM1);
  for (Array<double, 2>* a : {&W.QWCL, &W.PWCL, &W.PWCLEQ, &W.QVCL}) a->allocate(NWM, NLAYM);
  W.QWPH.allocate(NWM, NPS);
  W.QVCLPH.allocate(NWM, NLAYM, NPM);
  W.QVPH.allocate(NWM, NPM);
  W.WCOMPFAQ.allocate(NWM, NLAYM, NCM);
  W.dwcompf_dp.allocate(NWM, NLAYM, NCM1);
  W.answer_share.allocate(NWM, NLAYM);
  W.producer_phase.allocate(NWM, NLAYM, NPM);
  W.phase_withdrawal.allocate(NWM, NLAYM, NPM);

  // Completion tables and per-well rate records.
  W.NWCOMPL.allocate(NWM);
  // The completion tables are sized for a well completed in as many blocks as the grid may have.
  // Each takes NWM x NBM entries, so with NWM = 2 and NBM = 300 that is 600.
  W.IWC.allocate(NWM, NBM);
  W.JWC.allocate(NWM, NBM);
  W.KWC.allocate(NWM, NBM);
  W.PIMULT.allocate(NWM, NBM);
  // Completions of the wells of the unstructured grids, by control volume.
  UGRID.IWCV.allocate(NWM, NLAYM);
  W.ANG.allocate(NWM);
  W.RATESC.allocate(NWM);
  W.WELLFLAG.allocate(NWM);
  W.QWOILADJ.allocate(NWM, NPS);

  // With NW at zero, alloc_completion_history finds no wells, so it must wait until the wells are
  // read.
  zero_scalars(W.NW, W.IWMODEL, W.GORLIM, W.WORLIM, W.ZINIT1);
}

void alloc_balance() {
  const SizesGroup& S = SIZES;
  auto& B = BALANCE;
  for (Array<double, 1>* a : {&B.CUMORIG, &B.CUMINPL, &B.CUMINJ, &B.CUMPRO, &B.CUMNETP}) a->allocate(S.NCM1);
  B.CUMPPH.allocate(stream_phase_slots(S));
  for (Array<double, 1>* a : {&B.floor_rate, &B.floor_moles, &B.clip_moles}) a->allocate(S.NCM1);
  zero_scalars(B.PVINIT, B.OOIP, B.OGIP, B.CUMOILADJ);
}

// Only scalars are set, so this adds nothing to a storage count, yet the resets take effect during
// a counting pass as well.
void alloc_rockfluid() {
  auto& RF = ROCKFLUID;
  zero_scalars(RF.TEMPF, RF.TEMPR, RF.TEMPK, RF.RT, RF.RTINV, RF.RT2, RF.RT2INV, RF.TFSTD, RF.TSTDR, RF.PSTD,
               RF.CW, RF.PW, RF.DENSWS, RF.MW, RF.VISCW, RF.VISCG, RF.VISCO, RF.DENG, RF.DENO);
}

void alloc_outputctl() {
  const SizesGroup& S = SIZES;
  auto& O = OUTPUTCTL;
  const int NHSM = S.NHSM, NCM = S.NCM, NWM = S.NWM, NCMT = S.NCMT;

  // Print-time tables and the monitor table.
  O.TPR.allocate(S.NPRM);
  // These run parallel to TPR, one entry for each print time; the NPFM and NCTM tables below are
  // built the same way.
  for (Array<int, 1>* a : {&O.MPRP, &O.MPRSAT, &O.MPRIND, &O.MPROMFR, &O.MPRPMFR, &O.MPRPRO, &O.MPRATES})
    a->allocate(S.NPRM);
  O.TPF.allocate(S.NPFM);
  for (Array<int, 1>* a : {&O.MPFSAT, &O.MPFOMFR, &O.MPFPMFR, &O.MPFPROP}) a->allocate(S.NPFM);
  O.TCT.allocate(S.NCTM);
  for (Array<int, 1>* a : {&O.MCTP, &O.MCTSAT, &O.MCTOMFR, &O.MCTPMFR, &O.MCTPRO}) a->allocate(S.NCTM);
  O.IPRPERMG.allocate(S.NPRPERMM);
  O.IPRPERMPH.allocate(S.NPRPERMM);

  // History tables.
  O.HTIME.allocate(4, NHSM);
  // The history row is the last index throughout these tables, so the values of one row lie under
  // one final subscript and NHSM limits the number of rows.
  for (Array<double, 2>* a : {&O.HCUMINJ, &O.HCUMPRO, &O.HCREC, &O.HCINJR, &O.HEFFL}) a->allocate(NCM, NHSM);
  for (Array<double, 1>* a : {&O.HWCUMINJ, &O.HWCUMPRO, &O.HOILREC, &O.HGOR, &O.HWOR, &O.HPAVG})
    a->allocate(NHSM);
  O.HCUMPPH.allocate(stream_phase_slots(S), NHSM);
  O.HRATEPH.allocate(stream_phase_slots(S), NHSM);
  // The completion pressures take their slots once the wells are read (alloc_completion_history).
  for (Array<int, 1>* a : {&O.HPWCL.base, &O.HPWCL.first, &O.HPWCL.last}) a->allocate(NWM);
  O.HTRCUMI.allocate(NCMT, NHSM);
  O.HTRCUMP.allocate(NCMT, NHSM);
  O.HTRSPARE.allocate(NCMT, NHSM);
  for (Array<double, 3>* a : {&O.HTRCONC1, &O.HTRCONC2, &O.HTRCONC3}) a->allocate(NWM, NCMT, NHSM);
  O.CREF.allocate(NCM);
  O.HWRATEPH.allocate(NWM, stream_phase_slots(S), NHSM);

  // IRESTYP and IS3INIT were set by READDIM and stay; every cursor starts on the first row.
  zero_scalars(O.IPV, O.NPR, O.NXTPR, O.NPF, O.NXTPF, O.NCT, O.NXTCT, O.NPRPERM, O.NHIST, O.NHSSKIP,
               O.hist_refused);
  // The three cursors are also in the zero list above, so these assignments have to stay below it.
  // Table rows count from 1, and a cursor left at zero would point before the first.
  O.NXTPR = 1;
  O.NXTPF = 1;
  O.NXTCT = 1;
}

void alloc_run_records() {
  RUNCONTROL.TITLE = FixedString<70>();  // blank until READHC reads it
}

}  // namespace

// The helpers do not read each other's results, so their order is free. The storage of
// OUTPUTCTL.HPWCL.values is not taken here.
void alloc_rockfluid_well_output_groups() {
  alloc_relperm();
  alloc_wells();
  alloc_balance();
  alloc_rockfluid();
  alloc_outputctl();
  alloc_run_records();
}

// Needs WELLS.NW, the data behind recorded_completions and the base, first and last arrays from
// alloc_outputctl, and NW may not exceed NWM. A failed allocation is reported under the name
// ALLOC_ARRAYS. The lambda captures nothing because run_allocator takes a plain function pointer.
void alloc_completion_history() {
  run_allocator("ALLOC_ARRAYS", [] {
    auto& H = OUTPUTCTL.HPWCL;
    int slots = 0;
    for (int w = 1; w <= WELLS.NW; ++w) {
      const CompletionRange r = recorded_completions(w);
      H.first(w) = r.first;
      H.last(w) = r.last;
      // The base is chosen so that base(w) + c is the row of completion c. If well 1 records 3 to
      // 5 and well 2 records 2 to 3, the bases are -2 and 2: well 1 gets rows 1 to 3 and well 2
      // rows 4 and 5.
      H.base(w) = slots - r.first + 1;
      // An empty range, with last below first, takes no rows, and the next well continues at the
      // same place. Without the test a range such as 1 to -1 would lower the count and make wells
      // overlap.
      if (r.last >= r.first) slots += r.last - r.first + 1;
    }
    // The size is known only after the loop. With no recorded completions the first extent is
    // zero.
    H.values.allocate(slots, SIZES.NHSM);
  });
}

}  // namespace mrx
