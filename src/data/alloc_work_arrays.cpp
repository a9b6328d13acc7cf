/*
 * Takes the workspace of the flash, property, process, well-stream and solver calculations, in two
 * ways. ALLOC_WORK_ARRAYS sizes the bulk of it from the limits in SIZES through three helpers.
 * alloc_iter_workspace and alloc_disp_flux_g20 size the rest from choices and counts of the actual
 * run, so they belong after the input that sets these. The three entry points allocate inside
 * run_allocator under one routine name, which is the name a failure reports.
 */
#include "data/alloc.hpp"
#include "data/alloc_check.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

/// The flash, stability and PVT-laboratory workspace of FLASHCTL.
void alloc_flash_workspace() {
  const SizesGroup& S = SIZES;
  FlashCtlGroup& F = FLASHCTL;
  // NPS covers the water, oil and gas of a surface stream even when NPM is smaller, and NPCS is
  // the matching extent of the Newton system. Sizing this workspace by NPM instead would leave a
  // stream flash short of slots.
  const int NPS = stream_phase_slots(S), NPCS = stream_newton_extent(S);
  // One-block flash workspace.
  F.ZFL.allocate(NPS);
  F.ZFLEOS.allocate(NPS);
  F.ZFEED.allocate(S.NCM);
  F.ICFL.allocate(S.NCM);
  F.XFL.allocate(NPS, S.NCM);
  F.BETAFL.allocate(NPS);
  F.PCFL.allocate(S.NCM);
  F.TCFL.allocate(S.NCM);
  F.ACENFL.allocate(S.NCM);
  F.CMWFL.allocate(S.NCM);
  F.BFL.allocate(S.NCM);
  F.CSHFL.allocate(S.NCM);
  F.AIJFL.allocate(S.NCM, S.NCM);
  F.AIJSFL.allocate(S.NCM, S.NCM);
  F.AIJDFL.allocate(S.NCM, S.NCM);
  F.AIJDSFL.allocate(S.NCM, S.NCM);
  F.LNPHIFL.allocate(NPS, S.NCM);
  // With NPS = 3 and NCM = 6 this takes 3 x 6 x 6 = 108 values, and DLNPHITR the same; the flash
  // workspace has no block index and serves one block at a time.
  F.DLNPHIFL.allocate(NPS, S.NCM, S.NCM);
  F.DLNPHITR.allocate(NPS, S.NCM, S.NCM);
  F.KFL.allocate(NPS, S.NCM);
  // The matrix is square in NPCS, and the vectors DELXFL, PHAWK1, ls_start, ls_dir, pf_grad,
  // mc_piv and mc_corr have the same extent, so they have to change together.
  F.HESSFL.allocate(NPCS, NPCS);
  F.DELXFL.allocate(NPCS);
  F.PHAWK1.allocate(NPCS);
  F.STMWK1.allocate(S.NCM);
  F.STMWK2.allocate(S.NCM);
  F.STMWK3.allocate(S.NCM, S.NCM);
  F.STMWK4.allocate(S.NCM, S.NCM);
  F.STMWK5.allocate(S.NCM);
  F.STMWK6.allocate(S.NCM);
  // Scratch of the flash kernels.
  F.ls_start.allocate(NPCS);
  F.ls_dir.allocate(NPCS);
  F.ls_sumx.allocate(S.NCM);
  F.ls_sumd.allocate(S.NCM);
  F.ls_ntot.allocate(NPS);
  F.ls_t.allocate(S.NCM);
  F.ls_dref.allocate(S.NCM);
  F.ls_doth.allocate(S.NCM);
  F.ls_a.allocate(S.NCM);
  F.ls_b.allocate(S.NCM);
  F.rr_m.allocate(NPS, S.NCM);
  F.rr_t.allocate(S.NCM);
  F.rr_beta.allocate(NPS);
  F.rr_g.allocate(NPS);
  F.rr_h.allocate(NPS);
  F.rr_step.allocate(NPS);
  F.rr_sum.allocate(NPS);
  F.pf_res.allocate(NPS, S.NCM);
  F.pf_kkeep.allocate(NPS, S.NCM);
  F.pf_beta0.allocate(NPS);
  F.pf_beta1.allocate(NPS);
  F.pf_grad.allocate(NPCS);
  F.mc_col.allocate(NPCS, NPCS);
  F.mc_piv.allocate(NPCS);
  F.mc_corr.allocate(NPCS);
  F.ss_k.allocate(S.NCM);
  F.ss_low.allocate(S.NCM);
  F.st_k.allocate(S.NCM);
  F.st_y0.allocate(S.NCM);
  // The first extent is NPM here, not the NPS of the other phase-by-component arrays around it.
  F.st_trials.allocate(S.NPM, S.NCM);
  F.st_dx.allocate(S.NCM);
  F.st_g.allocate(S.NCM);
  F.st_r.allocate(S.NCM);
  F.st_save.allocate(S.NCM);
  F.st_dy.allocate(S.NCM);
  F.st_dr.allocate(S.NCM);
  F.st_qo.allocate(S.NCM);
  F.st_qr.allocate(S.NCM);
  F.fg_psi.allocate(NPS, S.NCM);
  F.fg_beta.allocate(NPS, S.NCM);
  F.fg_amix.allocate(NPS);
  F.fg_bmix.allocate(NPS);
  F.fg_log.allocate(NPS);
  F.st_w1.allocate(S.NCM);
  F.st_w2.allocate(S.NCM);
  F.st_piv.allocate(S.NCM);
  F.st_l.allocate(S.NCM, S.NCM);
  F.fl_row.allocate(S.NCM);
  F.fl_kprev.allocate(NPS, S.NCM);
  F.fl_x2sv.allocate(S.NCM);
  F.fl_x3sv.allocate(S.NCM);
  // Phase-count history.
  F.NPHBLKO.allocate(S.NBM);
  // PVT-laboratory workspace.
  F.LABAI.allocate(S.NCM);
  F.LABBI.allocate(S.NCM);
  F.LABC1I.allocate(S.NCM);
  F.LABC2I.allocate(S.NCM);
  F.LABZCI.allocate(S.NCM);
  F.LABDAI.allocate(S.NCM);
  F.LABW1.allocate(S.NCM);
  F.LABW2.allocate(S.NCM);
  F.LABW3.allocate(S.NCM);
  F.KIJLAB.allocate(S.NCM, S.NCM);
  F.OMLAB.allocate(S.NCM);
  F.MWLAB.allocate(S.NCM);
  F.TCLAB.allocate(S.NCM);
  F.PCLAB.allocate(S.NCM);
  F.TBOIL.allocate(S.NCM);
  F.FNI.allocate(S.NCM);
  F.ZLAB.allocate(S.NCM);
  // PSTAGE has its own limit NDIM_A30B, apart from the NDIM_A30 rows of KIEOS and KIEQU, so one
  // loop bound does not serve both.
  F.PSTAGE.allocate(S.NDIM_A30B);
  F.KIEOS.allocate(S.NDIM_A30, S.NCM);
  F.KIEQU.allocate(S.NDIM_A30, S.NCM);
}

/// The per-block scratch vectors of BLOCKSTATE and the packed derivative arrays of FLASHCTL.
void alloc_scratch_and_packed_arrays() {
  const SizesGroup& S = SIZES;
  BlockStateGroup& B = BLOCKSTATE;
  B.BWORK1.allocate(S.NBM);
  B.BWORK2.allocate(S.NBM);
  B.BWORK3.allocate(S.NBM);
  B.BWORK4.allocate(S.NBM);
  // BWORKRP and BWORK5 take the extent NBB, unlike the other BWORK vectors, which take NBM; they
  // are not interchangeable as scratch.
  B.BWORKRP.allocate(S.NBB);
  B.BWORK5.allocate(S.NBB);
  B.PWORK1.allocate(S.NBM, S.NPM);
  B.PWORK2.allocate(S.NBM, S.NPM);
  // Two phase indices give a full phase-by-phase table in each block: nine values a block when NPM
  // = 3.
  B.kr_slope.allocate(S.NBM, S.NPM, S.NPM);
  B.kr_probe_up.allocate(S.NBM, S.NPM, S.NPM);
  B.slope_width.allocate(S.NBM, S.NPM, 2);
  B.probe_sat.allocate(S.NBM, S.NPM);
  B.probe_relprm.allocate(S.NBM, S.NPM);
  B.probe_pcap.allocate(S.NBM, S.NPM);
  B.probe_ref.allocate(S.NBM);
  B.vol_out.allocate(S.NBM);
  B.dsat_dp.allocate(S.NBM, S.NPM);
  B.dkr_dp.allocate(S.NBM, S.NPM);
  B.answer_blocks.allocate(S.NBM);
  B.answer_entry.allocate(S.NBM);
  B.dkr_probe.allocate(S.NBM, S.NPM, 2);
  B.dkr_width.allocate(S.NBM, 2);
  B.dkr_dir.allocate(S.NBM, S.NPM);
  B.answer_stream.allocate(S.NBM, S.NPM);
  B.answer_stream_total.allocate(S.NBM);

  FlashCtlGroup& F = FLASHCTL;
  // From here to DVWORK1 the first extent is NBPM1 rather than the block limit, with VWORK1 as the
  // one exception. A vector indexed by slot cannot be replaced by one indexed by block.
  F.IBSLOT.allocate(S.NBPM1);
  F.IPSLOT.allocate(S.NBPM1);
  F.ISLOTL.allocate(S.NBPM1);
  Array<double, 1>* const slot_vectors[] = {&F.SWORK1,  &F.SWORK2,  &F.SWORK3,  &F.SWORK4,  &F.SWORK5,
                                            &F.SWORK6,  &F.SWORK7,  &F.SWORK8,  &F.SWORK9,  &F.SWORK10,
                                            &F.SWORK11, &F.SWORK12, &F.SWORK13, &F.SWORK14, &F.SWORK15,
                                            &F.SWORK16, &F.SWORK17, &F.SWORK18, &F.SWORK19, &F.SWORK20,
                                            &F.SWORK21, &F.SWORK22, &F.SWORK23, &F.SWORK24, &F.SWORK25};
  for (Array<double, 1>* v : slot_vectors) v->allocate(S.NBPM1);
  F.SCWORK1.allocate(S.NBPM1, S.NCM);
  F.SCWORK2.allocate(S.NBPM1, S.NCM1);
  F.SCWORK3.allocate(S.NBPM1, S.NCM1);
  F.SCWORK4.allocate(S.NBPM1, S.NCM);
  F.SCWORK5.allocate(S.NBPM1, S.NCM);
  F.SCWORK6.allocate(S.NBPM1, S.NCM);
  F.VWORK1.allocate(S.NBM);
  F.DVWORK1.allocate(S.NBPM1, S.NCM);
  // Per-block derivative storage.
  F.DHESSV.allocate(S.NBM, S.NC2M, S.NC2M);
  F.DRHSV.allocate(S.NBM, S.NC2M);
  F.DVBLK1.allocate(S.NBM, S.NCM);
  // DHESSV and DHESSB each take NC2M squared values a block, so their storage grows with the
  // square of that limit; doubling NC2M makes them four times as large.
  F.DHESSB.allocate(S.NBM, S.NC2M, S.NC2M);
  F.DRHSB.allocate(S.NBM, S.NC2M);
  F.DCHOLE.allocate(S.NBM, S.NC2M);
  F.DBWORK1.allocate(S.NBM, S.NCM, S.NCM);
  F.DBWORK2.allocate(S.NBM, S.NCM, S.NCM);
  F.DBWORK3.allocate(S.NBM, S.NCM);
  F.DBWORK4.allocate(S.NBM, S.NCM);
  // A single component-by-component table for all blocks, so it has no block index.
  F.IDNC.allocate(S.NCM, S.NCM);
  F.SOLSV.allocate(S.NBM, S.NC2M);
  F.ISGNPH.allocate(S.NBM);
  // Hand-over from the mole update to the non-iterative phase update.
  F.PMOLESO.allocate(S.NBM, S.NPM);
  F.DTNKSV.allocate(S.NBM, S.NCM1);
  F.TNKNEW.allocate(S.NBM, S.NCM1);
}

/// The process, well-stream, print and solver arrays.
void alloc_process_work_arrays() {
  const SizesGroup& S = SIZES;
  // Oil dissolution and gas solubility in water.
  AqueousGroup& A = AQUEOUS;
  A.SRFT.allocate(S.NOSWTM);
  A.ROSWT.allocate(S.NOSWTM, S.NCM);
  A.ROSWTD.allocate(S.NOSWTM, S.NCM);
  A.RATEM.allocate(S.NCM);
  A.AQEQ.allocate(S.NBM, S.NCM);
  A.AQWK1.allocate(S.NBM, S.NCM);
  A.AQXW.allocate(S.NBM);
  A.XAQ.allocate(S.NBM, S.NCM1);
  A.XWAQ.allocate(S.NBM);
  A.ifo_line.allocate(S.NCM);
  A.AQDISP.allocate(S.NBM, S.NCM1);
  A.TNKW.allocate(S.NBM, S.NCM1);
  A.DTNKW.allocate(S.NBM, S.NCM1);
  A.QWAQ.allocate(S.NWM, S.NCM1);
  IFTSURF.sf_away.allocate(S.NBM);
  IFTSURF.sf_list.allocate(S.NBM);
  // Polymer, tracer adsorption and dispersion.
  POLYMER.RKPOLY.allocate(S.NBM);
  POLYMER.RKPOLY.fill(1.0);  // no reduction before the first evaluation of a new run
  POLYMER.SALEFF.allocate(S.NBM);
  POLYMER.IPSKIP.allocate(S.NBM);
  TracersGroup& T = TRACERS;
  // The tracer group is filled by two allocators: the adsorption arrays come from here, the others
  // from alloc_tracers.
  T.A1ADT.allocate(S.NCMT);
  T.A2ADT.allocate(S.NCMT);
  T.BADT.allocate(S.NCMT);
  T.IADIRV.allocate(S.NCMT);
  T.TRADS.allocate(S.NBM, S.NCMT);
  T.TRADSAL.allocate(S.NBM, S.NCMT);
  DISPERSION.DISPEL.allocate(S.NBM, S.NPM);
  DISPERSION.DISPET.allocate(S.NBM, S.NPM);
  // Foam.
  FoamGroup& FM = FOAM;
  FM.IFOAMTRK.allocate(S.NBM);
  FM.IFOAMPRV.allocate(S.NBM);
  FM.TQUA.allocate(S.INQUA);
  // TCON and TVEL have one column for each TQUA entry, so the points of these two axes may differ
  // from column to column. TRES holds a value for each combination: with INVEL = 4, INCON = 3 and
  // INQUA = 2 that is 24.
  FM.TCON.allocate(S.INCON, S.INQUA);
  FM.TVEL.allocate(S.INVEL, S.INQUA);
  FM.TRES.allocate(S.INVEL, S.INCON, S.INQUA);
  FM.FOAMWK1.allocate(S.NBM);
  FM.RMOBFOAM.allocate(S.NBM);
  FM.VISFOAM.allocate(S.NBM);
  FM.UGFOAM.allocate(S.NBM);
  FM.FOAMTX.allocate(S.NBM);
  FM.FOAMWK2.allocate(S.NBM);
  FM.gas_visc_base.allocate(S.NBM);
  FM.table_factor.allocate(S.NBM);
  // Well streams at surface conditions.
  WellsGroup& W = WELLS;
  W.ZWFEED.allocate(S.NWM, S.NCM);
  // Surface phases of the well streams: water, oil and gas whatever NPM.
  W.XWELL.allocate(S.NWM, stream_phase_slots(S), S.NCM);
  W.PHMFRW.allocate(S.NWM, stream_phase_slots(S));
  W.ZFACTW.allocate(S.NWM, stream_phase_slots(S));
  // The second extent is one more than the component limit, so each phase row has a place beyond
  // its NCM components.
  W.held_split.allocate(stream_phase_slots(S), S.NCM + 1);
  // Reports, history and the iterative pressure solver.
  SolverGroup& SV = SOLVER;
  // SOLVER is replaced by an empty group in alloc_state_groups, so this helper has to run after it
  // or the arrays below are lost.
  SV.PRTBUF.allocate(S.NBM, S.NPM);
  SV.PRTBUFP.allocate(S.NPM);
  SV.HOILRECA.allocate(S.NHSM);
  SV.ZCWORK.allocate(S.NBM, S.NCM);
  SV.OPTMP.allocate(S.NBM);
  // The same shape as the matrix SOLVER.PCOEF, so it can hold a full set of matrix coefficients.
  SV.PCWORK.allocate(S.NBM, S.MAXNZM);
  SV.PCSPLIT.allocate(S.NBM, 4);
  SV.SOLW.allocate(S.NBM);
  SV.RHSW.allocate(S.NBM);
  SV.IPARM.allocate(6);
  SV.RPARM.allocate(4);
  SV.ckconv_history.allocate(S.NDIM_A20);
}

/// Workspace entries the iterative method of IPRESS needs on NBM blocks: 5 NBM for BCG, 6 NBM for BCGS,
/// 2 (NBM + NS1 (NBM + 1)) for ORTHOMIN; none for the other methods.
long iter_workspace_need() {
  // Held as long so that the products below are formed in long, not in int.
  const long NBM = SIZES.NBM;
  switch (SOLVER.IPRESS) {
    case 3:
      return 5 * NBM;
    case 4:
      return 6 * NBM;
    case 5:
      // With NBM = 300 and NS1 = 5 this is 2 (300 + 5 x 301) = 3610 entries, against 1500 for BCG
      // and 1800 for BCGS. NS1 is widened before the multiplication for the same reason as NBM.
      return 2 * (NBM + long(SOLVER.NS1) * (NBM + 1));
    default:
      return 0;
  }
}

}  // namespace

// IPRESS and NS1 have to be final before this call, since the size is worked out from them once.
// ALLOC_WORK_ARRAYS does not call it, so a change of method afterwards needs another call.
void alloc_iter_workspace() {
  run_allocator("ALLOC_WORK_ARRAYS", [] {
    SOLVER.WKSP.allocate(iter_workspace_need());
    // The test reads the size WKSP has just been given, so this line has to stay second. A method
    // without workspace gets a zero-length kept_iterate; with NBM = 300 the three iterative
    // methods get 300 entries.
    SOLVER.kept_iterate.allocate(SOLVER.WKSP.size() > 0 ? SIZES.NBM : 0);
  });
}

// Does nothing unless the grid type is 20 and dispersion is switched on; ELDFLX is then left as it
// was, so code that uses it has to keep to the same condition.
void alloc_disp_flux_g20() {
  if (GRID.IGEOM != 20 || DISPERSION.MDISP <= 0) return;
  // The extents are the counts of the run, not limits, so NC, NP and NOE must be final. NC = 6, NP
  // = 3 and NOE = 1000 give 6 x 3 x 4 x 4 x 1000 = 288000 values.
  run_allocator("ALLOC_WORK_ARRAYS",
                [] { DISPERSION.ELDFLX.allocate(COMPONENTS.NC, COMPONENTS.NP, 4, 4, UGRID.NOE); });
}

void ALLOC_WORK_ARRAYS() {
  // Every array is allocated from the limits and zero-filled by its allocation.
  run_allocator("ALLOC_WORK_ARRAYS", [] {
    // The three helpers depend only on SIZES, so they can also run in a pass that merely counts
    // storage.
    alloc_flash_workspace();
    alloc_scratch_and_packed_arrays();
    alloc_process_work_arrays();
  });
}

}  // namespace mrx
