#include <string_view>

#include "data/alloc.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

/// Number of timer slots.
constexpr int TIMER_SLOTS = 15;
/// Run statistics slots.
constexpr int STATS_SLOTS = 51;

/// Full names of the timer slots; each is stored cut or padded to 20 characters, so some slots show
/// a shortened name and slots 13 to 15 (the geomechanics times) are blank.
constexpr std::string_view TIMER_NAMES[TIMER_SLOTS] = {
    "TOTAL TIME",
    "TOTAL INITIALIZATION TIME",
    "TOTAL LINEAR SOLVER TIME",
    "TOTAL WELL MANAGEMENT TIME",
    "COMPUTE TIME STEP",
    "JACOBIAN AND RESIDUAL",
    "COMPUTE DERIVATIVES",
    "PHYSICAL PROPERTIES BEFORE SOLVER",
    "PHASE COMPOSITION CALCULATION",
    "OUTPUT FILE PRINT",
    "MONITOR PRINTING",
    "PHYSICAL PROPERTIES AFTER SOLVER",
    "",
    "",
    "",
};

void alloc_components() {
  const auto& S = SIZES;
  auto& C = COMPONENTS;
  C.PHNAME.allocate(4);
  C.CNAME.allocate(S.NCM1, 2);
  C.PCRIT.allocate(S.NCM);
  C.TCRIT.allocate(S.NCM);
  C.VCRIT.allocate(S.NCM);
  C.CMW.allocate(S.NCM);
  C.ACEN.allocate(S.NCM);
  C.PARACH.allocate(S.NCM);
  C.VSHIFT.allocate(S.NCM);
  C.OMEGAA.allocate(S.NCM);
  C.OMEGAB.allocate(S.NCM);
  C.BEOS.allocate(S.NCM);
  C.CSHIFT.allocate(S.NCM);
  C.XIVIS.allocate(S.NCM);
  C.VISLP.allocate(S.NCM);
  C.TNKTOL.allocate(S.NCM1);
  C.CIJ.allocate(S.NCM, S.NCM);
  C.DIJ.allocate(S.NCM, S.NCM);
  C.AIJ.allocate(S.NCM, S.NCM);
  C.AIJSTD.allocate(S.NCM, S.NCM);
  C.AIJD.allocate(S.NCM, S.NCM);
  C.AIJDSTD.allocate(S.NCM, S.NCM);
}

// The rock arrays POR, PERMX, PERMY, PERMZ (and PORP of the block state) take the corner limit NNODM;
// the mesh set-up of grid types 20 and 30 re-sizes them later. TMULT1 to TMULT3 are allocated by the
// reservoir reader.
void alloc_grid() {
  const auto& S = SIZES;
  auto& G = GRID;
  G.INBR.allocate(S.NBM, 6);
  G.IBLK.allocate(S.NXM, S.NYM, S.NZM);
  G.DX.allocate(S.NXM);
  G.DY.allocate(S.NYM);
  G.DZ.allocate(S.NZM);
  G.DXB.allocate(S.NBM);
  G.DYB.allocate(S.NBM);
  G.DZB.allocate(S.NBM);
  G.DEPTH.allocate(S.NBM);
  G.POR.allocate(S.NNODM);
  G.PERMX.allocate(S.NNODM);
  G.PERMY.allocate(S.NNODM);
  G.PERMZ.allocate(S.NNODM);
  G.PERMXY.allocate(S.NBM);
  G.PERMXZ.allocate(S.NBM);
  G.PERMYX.allocate(S.NBM);
  G.PERMYZ.allocate(S.NBM);
  G.PERMZX.allocate(S.NBM);
  G.PERMZY.allocate(S.NBM);
  G.VB.allocate(S.NBM);
  G.CF.allocate(S.NBM);
}

void alloc_block_state() {
  const auto& S = SIZES;
  auto& B = BLOCKSTATE;
  // Mixing sums of the hydrocarbon phases.
  B.AMIX.allocate(S.NBM, S.NPM);
  B.BMIX.allocate(S.NBM, S.NPM);
  B.CMIX.allocate(S.NBM, S.NPM);
  B.AAM.allocate(S.NBM, S.NPM);
  B.BBM.allocate(S.NBM, S.NPM);
  B.CCM.allocate(S.NBM, S.NPM);
  B.ASUM.allocate(S.NBM, S.NPM, S.NCM);
  B.ASUMD.allocate(S.NBM, S.NPM, S.NCM);
  // Phase state.
  B.NPHBLK.allocate(S.NBM);
  B.IFLASH.allocate(S.NBM);
  B.IPHIND.allocate(S.NBM);
  B.IPHASE.allocate(S.NBM, S.NPM);
  B.IZPRES.allocate(S.NBM, S.NCM);
  B.IXPRES.allocate(S.NBM, S.NPM, S.NCM);
  B.SAT.allocate(S.NBM, S.NPM);
  B.DSAT.allocate(S.NBM, S.NPM);
  B.DENM.allocate(S.NBM, S.NPM);
  B.DENMAS.allocate(S.NBM, S.NPM);
  B.VISCPH.allocate(S.NBM, S.NPM);
  B.RELPRM.allocate(S.NBM, S.NPM);
  B.IFTPH.allocate(S.NBM, S.NPM);
  B.PCAP.allocate(S.NBM, S.NPM);
  B.IUPW.allocate(S.NBM, S.NPM, 3);
  B.face_at_rest.allocate(S.NBM, S.NPM, 3);
  // Pressure and pore volume.
  B.PRES.allocate(S.NBM);
  B.DPRES.allocate(S.NBM);
  B.PORP.allocate(S.NNODM);
  B.PV.allocate(S.NBM);
  // Compositions, phase amounts and component moles.
  B.OMFR.allocate(S.NBM, S.NCM);
  // The flash writes three slots of a block whose injected stream it splits, whatever NPM.
  B.XPH.allocate(S.NBM, stream_phase_slots(S), S.NCM);
  B.PHMFR.allocate(S.NBM, stream_phase_slots(S));
  B.ZFACT.allocate(S.NBM, stream_phase_slots(S));
  B.BMOLES.allocate(S.NBM);
  B.PMOLES.allocate(S.NBM, S.NPM);
  B.TNK.allocate(S.NBM, S.NCM1);
  B.DTNK.allocate(S.NBM, S.NCM1);
  B.VT.allocate(S.NBM);
}

// Interblock flow terms, x, y, z triples in that order; the transmissibilities belong to GRID.
void alloc_flow_terms() {
  const auto& S = SIZES;
  auto& B = BLOCKSTATE;
  auto& G = GRID;
  B.TFACEX.allocate(S.NBM, S.NPM);
  B.TFACEY.allocate(S.NBM, S.NPM);
  B.TFACEZ.allocate(S.NBM, S.NPM);
  G.TX.allocate(S.NBM);
  G.TY.allocate(S.NBM);
  G.TZ.allocate(S.NBM);
  B.DPOTX.allocate(S.NBM, S.NPM);
  B.DPOTY.allocate(S.NBM, S.NPM);
  B.DPOTZ.allocate(S.NBM, S.NPM);
  B.DPHIX.allocate(S.NBM, S.NPM);
  B.DPHIY.allocate(S.NBM, S.NPM);
  B.DPHIZ.allocate(S.NBM, S.NPM);
  B.XUPX.allocate(S.NBM, S.NPM, S.NCM1);
  B.XUPY.allocate(S.NBM, S.NPM, S.NCM1);
  B.XUPZ.allocate(S.NBM, S.NPM, S.NCM1);
  B.FACEVX.allocate(S.NBM, S.NPM);
  B.FACEVY.allocate(S.NBM, S.NPM);
  B.FACEVZ.allocate(S.NBM, S.NPM);
  B.PVEL3.allocate(S.NBM, S.NPM);
  B.PVEL2.allocate(S.NBM, S.NPM);
  B.PVEL1.allocate(S.NBM, S.NPM);
}

void alloc_volume_derivatives() {
  const auto& S = SIZES;
  auto& B = BLOCKSTATE;
  B.VBAR.allocate(S.NBM, S.NCM1);
  B.DZDN.allocate(S.NBPM1, S.NCM);
  B.DLNPHIDN1.allocate(S.NBM, S.NCM, S.NCM);
  B.DLNPHIDN2.allocate(S.NBM, S.NCM, S.NCM);
  B.DLNPHIDN3.allocate(S.NBM, S.NCM, S.NCM);
  B.DVTDP.allocate(S.NBM);
  B.DZDP.allocate(S.NBPM1);
  B.DLNPHIDP.allocate(S.NBPM1, S.NCM);
}

void alloc_solver_and_dispersion() {
  const auto& S = SIZES;
  SOLVER.PCOEF.allocate(S.NBM, S.MAXNZM);
  SOLVER.PRHS.allocate(S.NBM);
  SOLVER.IDIAGOFF.allocate(7);
  DISPERSION.DIFFM.allocate(S.NPM, S.NCM1);
  DISPERSION.ALPHAL.allocate(S.NPM);
  DISPERSION.ALPHAT.allocate(S.NPM);
}

void alloc_run_records_and_timers() {
  RUNCONTROL.PRTFLG.allocate(7);
  TIMERS.TIMER.allocate(TIMERS.NTIMER);
  TIMERS.TIMERNAME.allocate(TIMERS.NTIMER);
  TIMERS.STATS.allocate(STATS_SLOTS);
}

}  // namespace

void alloc_state_groups() {
  // The scalars of the component, equation-of-state, grid and pressure-system groups start at zero;
  // the grid type that READDIM may have set stays. No array of these groups exists yet.
  const int igeom = GRID.IGEOM;
  COMPONENTS = ComponentsGroup{};
  EOSOPTS = EosOptsGroup{};
  GRID = GridGroup{};
  GRID.IGEOM = igeom;
  SOLVER = SolverGroup{};

  // The timer table is sized by NTIMER, so it is set before anything is allocated.
  TIMERS.NTIMER = TIMER_SLOTS;

  alloc_components();
  alloc_grid();
  alloc_block_state();
  alloc_flow_terms();
  alloc_volume_derivatives();
  alloc_solver_and_dispersion();
  alloc_run_records_and_timers();

  // Start values: every array above reads zero (texts blank) from its allocation, except these.
  BLOCKSTATE.IFLASH.fill(1);
  // Over the storage taken: none while the storage is only being counted.
  for (long j = 1; j <= TIMERS.TIMERNAME.extent(1); ++j) TIMERS.TIMERNAME(j) = TIMER_NAMES[j - 1];
}

}  // namespace mrx
