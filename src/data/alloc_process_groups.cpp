/*
 * Sizes the arrays of the dispersion, flash-control, tracer, foam and aqueous groups, and the face
 * and coordinate arrays of the grid group, from the limits in SIZES, and resets the scalars that
 * go with them. alloc_process_groups runs four helpers that pass nothing to each other and write
 * straight into the global groups. Allocation leaves the arrays at zero, so only the few with
 * another start value are filled afterwards. The groups are not replaced as a whole, so a scalar
 * is reset only where a helper names it.
 */
#include "data/alloc.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

/// Dispersion work arrays, face factors and block coordinates.
void alloc_dispersion_and_face_arrays() {
  const SizesGroup& S = SIZES;
  DispersionGroup& D = DISPERSION;
  // Zero also keeps alloc_disp_flux_g20 from allocating, as it returns while MDISP is not
  // positive; the value for the run has to be set after this point.
  D.MDISP = 0;
  D.DISPFLX.allocate(S.NBM, S.NCM1);
  D.DFLUXX.allocate(S.NBM);
  D.DFLUXY.allocate(S.NBM);
  D.DFLUXZ.allocate(S.NBM);
  Array<double, 2>* const phase_arrays[] = {&D.DVELX, &D.DVELY, &D.DVELZ, &D.DSP11, &D.DSP12, &D.DSP13,
                                            &D.DSP21, &D.DSP22, &D.DSP23, &D.DSP31, &D.DSP32, &D.DSP33};
  // The twelve arrays share one shape, block by phase; with NPM = 3 they take 36 values a block
  // together.
  for (Array<double, 2>* a : phase_arrays) a->allocate(S.NBM, S.NPM);

  // These arrays live in GRID, which alloc_state_groups overwrites with an empty group. That call
  // has to come first, or the storage taken here is lost with the assignment.
  GridGroup& G = GRID;
  Array<double, 1>* const block_arrays[] = {&G.FACEG1, &G.FACEG2, &G.FACEG3, &G.FACEG4, &G.FACEG5,
                                            &G.FACEG6, &G.XGP,    &G.YGP,    &G.ZGP};
  for (Array<double, 1>* a : block_arrays) a->allocate(S.NBM);
}

/// Phase lists, phase-tracking history and vector-flash workspace, with the FLASHCTL scalars that
/// ALLOC_ARRAYS resets.
void alloc_phase_lists() {
  const SizesGroup& S = SIZES;
  FlashCtlGroup& F = FLASHCTL;
  // The four lists are as long as the block limit, so a single list can take all blocks at once.
  F.LBL1.allocate(S.NBM);
  F.LBL2.allocate(S.NBM);
  F.LBL3.allocate(S.NBM);
  F.LBL4.allocate(S.NBM);
  F.XEX.allocate(S.NBM, S.NPM);
  // A middle extent of 2 gives each block two slots ahead of the component index. With NCM = 6,
  // XPACK and LNPHIP take 12 values a block each, while DLNPHIP, square in the components, takes
  // 36.
  F.XPACK.allocate(S.NBM, 2, S.NCM);
  F.AMIXP.allocate(S.NBM);
  F.BMIXP.allocate(S.NBM);
  F.CMIXP.allocate(S.NBM);
  F.AAMP.allocate(S.NBM);
  F.BBMP.allocate(S.NBM);
  F.CCMP.allocate(S.NBM);
  F.ASUMP.allocate(S.NBM, S.NCM);
  F.ZPACK.allocate(S.NBM, 2);
  F.Z0PACK.allocate(S.NBM, 2);
  F.LNPHIP.allocate(S.NBM, 2, S.NCM);
  F.DLNPHIP.allocate(S.NBM, S.NCM, S.NCM);
  F.PHFRP.allocate(S.NBM, 2);
  F.VFDONE.allocate(S.NBM);
  F.MCRHS.allocate(S.NBM, S.NC2M);
  F.MCMOD.allocate(S.NBM);
  F.MCSPD.allocate(S.NBM);
  for (Array<double, 1>* v : {&F.mcb_beta, &F.mcb_xi, &F.mcb_delta, &F.mcb_theta, &F.mcb_pivot, &F.mcb_sum})
    v->allocate(S.NBM);
  F.spd_diag.allocate(S.NBM, S.NC2M);
  // One component vector, not one per block, as are tu_m1 and tu_m2 below.
  F.tp_e.allocate(S.NCM);
  F.VFSPARE.allocate(S.NBM, S.NCM);
  F.vf_moles.allocate(S.NBM, S.NCM);
  F.vf_iter.allocate(S.NBM);
  F.vf_emod.allocate(S.NBM);
  F.vf_gnorm.allocate(S.NBM);
  F.vf_step.allocate(S.NBM, 4);
  F.vf_slots.allocate(S.NBM, 2);
  F.vf_beta0.allocate(S.NBM, 2);
  F.vf_z0.allocate(S.NBM, 2);
  F.vf_x0.allocate(S.NBM, 2, S.NCM);
  F.tu_m1.allocate(S.NCM);
  F.tu_m2.allocate(S.NCM);

  // FLASHCTL keeps its old contents on a repeated call, so the scalars need these explicit resets.
  F.IHINDF = 0;
  F.JTRIAL = 0;
  F.IESTPD = 0;
  F.NXMIN = 0;
  F.IERRFL = 0;
  F.IFLMODE = 0;
  F.NBL1 = 0;
  F.NBL2 = 0;
  F.NBL3 = 0;
  F.NBL4 = 0;
  F.NPHSLT = 0;
  F.IHINDB = 0;
  // Statistics counters.
  int* const counters[] = {&F.NITFLA,    &F.NITFLM, &F.NITIND, &F.NITLS,     &F.NITPD,     &F.NITS0,
                           &F.NITS1,     &F.NITSPS, &F.NITSPN, &F.N2PHNOCNV, &F.N3PHNOCNV, &F.NPHDSNOCNV,
                           &F.NNEGPCMP,  &F.NIT3FL, &F.NIT3PD, &F.NITSPS2,   &F.NITSPN2,   &F.NIT3FLA,
                           &F.numsa,     &F.numfl,  &F.numfl3, &F.numbt,     &F.numsa2,    &F.N3PD,
                           &F.numlineNT, &F.numegm, &F.numimx, &F.numeln,    &F.iNtn};
  // The reset goes through the pointer list, so a counter added to the group keeps its old value
  // on a repeated call until it is listed here too.
  for (int* c : counters) *c = 0;
  double* const timings[] = {&F.TFL2, &F.TFL3,   &F.TST1,  &F.TST2, &F.SASST,
                             &F.FSST, &F.SASST2, &F.FSST2, &F.PD3T};
  for (double* t : timings) *t = 0.0;
}

/// Tracer data with the placeholder texts of the tracer names and concentration units.
void alloc_tracers() {
  const SizesGroup& S = SIZES;
  TracersGroup& T = TRACERS;
  T.IFLAGT = 0;
  T.NCTR = 0;
  T.NCOMPT = 0;
  T.NTRINIT = 0;

  T.NAMET.allocate(S.NCMT);
  T.ITYPET.allocate(S.NCMT);
  T.IUNIT.allocate(S.NCMT);
  T.TRUNITC.allocate(S.NCMT);
  T.TRUNITQ.allocate(S.NCMT);
  T.IPGT.allocate(S.NCMT);
  T.RKT.allocate(S.NCMT);
  T.BI.allocate(S.NCMT);
  T.RLAMDA.allocate(S.NCMT);
  T.ICAPFL.allocate(S.NCMT);
  T.DIFFT.allocate(S.NPM, S.NCMT);
  T.RMTCT.allocate(S.NPM, S.NCMT);
  T.FFL.allocate(S.NPM);
  T.FFH.allocate(S.NPM);
  T.FFDIF.allocate(S.NPM);

  T.TRTOT.allocate(S.NBM, S.NCMT);
  T.DTRTOT.allocate(S.NBM, S.NCMT);
  T.TRCONC2.allocate(S.NBM, S.NPM, S.NCMT);
  T.TRCONC.allocate(S.NBM, S.NPM, S.NCMT);
  T.TRSPARE.allocate(S.NBM);

  T.TRINJC.allocate(S.NWM, S.NCMT);
  T.TRWELL.allocate(S.NWM, S.NCMT);
  Array<double, 3>* const completion_rates[] = {&T.TRCPL, &T.TRCPL1, &T.TRCPL2, &T.TRCPL3};
  for (Array<double, 3>* a : completion_rates) a->allocate(S.NWM, S.NLAYM, S.NCMT);
  T.TRPROD1.allocate(S.NWM, S.NCMT);
  T.TRPROD2.allocate(S.NWM, S.NCMT);
  T.TRPROD3.allocate(S.NWM, S.NCMT);
  // The surface streams have water, oil and gas slots whatever NPM is, so the phase extent comes
  // from stream_phase_slots.
  T.DENMASW.allocate(S.NWM, stream_phase_slots(S));

  Array<double, 1>* const totals[] = {&T.TRORIG, &T.TRINPL,  &T.TRCUMI,  &T.TRCUMP,
                                      &T.TRNETP, &T.TRDECAY, &T.TRBALERR};
  for (Array<double, 1>* a : totals) a->allocate(S.NCMT);

  Array<double, 3>* const faces[] = {&T.TRFACEX, &T.TRFACEY, &T.TRFACEZ};
  for (Array<double, 3>* a : faces) a->allocate(S.NBM, S.NPM, S.NCMT);
  T.phase_out.allocate(S.NBM, S.NPM);
  T.tracer_phase_out.allocate(S.NBM, S.NPM);
  T.rate_sum.allocate(S.NBM, S.NCMT);
  T.well_rate_sum.allocate(S.NWM, S.NCMT, 4);
  T.TRVOL.allocate(S.NBM, S.NCMT);
  T.through.allocate(S.NBM, S.NCMT);
  T.through_rate.allocate(S.NBM, S.NCMT);
  T.through_order.allocate(S.NBM, S.NCMT);
  T.through_count.allocate(S.NCMT);
  T.through_pending.allocate(S.NBM);
  T.through_in.allocate(S.NBM, S.NCMT);
  T.through_kept.allocate(S.NBM, S.NCMT);
  T.VELSHR.allocate(S.NBM, S.NPM);
  T.SATFLOW.allocate(S.NBM, S.NPM);

  // Both texts are exactly eight characters with their leading blanks, so they fill the
  // FixedString<8> without padding. The fills have to follow the allocations, which leave texts
  // blank.
  T.NAMET.fill(FixedString<8>("  TRATER"));
  T.TRUNITC.fill(FixedString<8>("   RUNIT"));
}

/// Foam, polymer and aqueous-phase arrays and the option scalars that ALLOC_ARRAYS resets.
void alloc_foam_polymer_aqueous() {
  const SizesGroup& S = SIZES;
  FoamGroup& FM = FOAM;
  FM.IFOAM = 0;
  FM.NFOAMT = 0;
  FM.FOAMV3.allocate(S.NBM);
  FM.QUA.allocate(S.NBM);
  FM.FOAMV31.allocate(S.NBM);
  FM.FOAMRF.allocate(S.NBM);
  FM.RFACT.allocate(S.NBM);
  FM.RFACT.fill(1.0);  // no reduction of the gas mobility until a foam model sets it

  POLYMER.IFPLYT = 0;
  POLYMER.NPOLYT = 0;
  POLYMER.EPRPLY = 0.0;
  IFTSURF.NSURFT = 0;

  AqueousGroup& A = AQUEOUS;
  A.ISOLU = 0;
  A.IFOSW = 0;
  A.IAQUIF = 0;
  A.SLNTY = 0.0;
  A.HENRY0.allocate(S.NCM);
  A.HENRYPF.allocate(S.NCM);
  A.HENRYC.allocate(S.NBM, S.NCM);
  A.LNPHIHC.allocate(S.NBM, 2, S.NCM);
  A.IZFLASH.allocate(S.NCM);
  A.AQDISS.allocate(S.NBM);
  A.AQWMOL.allocate(S.NBM);
  // TNKOLD, TNKWOLD and AQCONC run to NCM1 in the second index but XAQOLD only to NCM, so a loop
  // over the first three cannot be extended to it unchanged.
  A.TNKOLD.allocate(S.NBM, S.NCM1);
  A.TNKWOLD.allocate(S.NBM, S.NCM1);
  A.AQCONC.allocate(S.NBM, S.NCM1);
  A.XAQOLD.allocate(S.NBM, S.NCM);
}

}  // namespace

// The four calls can change places without changing a start value; their order decides only which
// allocation is tried first.
void alloc_process_groups() {
  alloc_dispersion_and_face_arrays();
  alloc_phase_lists();
  alloc_tracers();
  alloc_foam_polymer_aqueous();
}

}  // namespace mrx
