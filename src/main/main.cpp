// The main program: start-up, the loop over recurrent-data segments, the time-step loop and the end of
// the run, each a fixed list of calls guarded by the deck's option codes.
#include "main/main.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.hpp"
#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/alloc_check.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/ho_weights.hpp"
#include "data/porvol.hpp"
#include "data/print_array3d.hpp"
#include "data/readdim.hpp"
#include "data/state_text.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "geomech/geomech.hpp"
#include "grids/grids.hpp"
#include "input/input.hpp"
#include "main/run_control.hpp"
#include "output/output.hpp"
#include "phase/phase.hpp"
#include "pressure/pressure.hpp"
#include "processes/processes.hpp"
#include "rockfluid/rockfluid.hpp"
#include "solvers/solvers.hpp"
#include "transport/completion_blocks.hpp"
#include "transport/transport.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

/// An iterative pressure solve that has not converged after ITMAX iterations is carried on, within the
/// same attempt of its step, to this many times ITMAX iterations in all.
constexpr int CARRY_ON_ITMAX_FACTOR = 10;

/// Relative permeabilities and capillary pressures by the model code (start-up and every step).
void relative_permeabilities(const MainLocalState& L) {
  relative_permeability_model(L.CARTFLAG);
}

/// Phase viscosities by the viscosity model code (start-up and every step).
void viscosities() {
  const int IVISC = RELPERM.IVISC;
  if (IVISC == 1) VISC_LBC();
  if (IVISC == 2) VISC_MIX_LINEAR();
  if (IVISC == 3) VISC_CONST();
  if (IVISC == 5) VISC_CSP();
}

/// 1-3. Size limits of the deck, then every shared array, once the machine is known to hold them;
/// returns the grid type of the dimension section.
int allocate_from_the_limits() {
  // Stop texts go on the echo file as well from the moment it is open.
  set_stop_echo_unit(ECHO_UNIT);
  GEOMECH.POROEON = 0;
  READDIM();
  check_storage_fits();
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  ALLOC_NODE_GRID();
  return GRID.IGEOM;
}

/// 4. Mesh of the non-Cartesian grid types.
void read_mesh(MainLocalState& L) {
  auto& G = GRID;
  if (G.IGEOM == 20) READ_UG20_MESH();
  if (G.IGEOM == 30) READ_UG30_MESH();
  if (G.IGEOM == 50) {
    READ_CP_MESH();
    CP_GEOMETRY();
  }
  L.CARTFLAG = !(G.IGEOM == 20 || G.IGEOM == 30);
}

/// 5-8. Solver clocks, the version tag, the result files.
void open_run_files() {
  auto& RC = RUNCONTROL;
  auto& T = TIMERS;
  T.SOLVETIME = 0.0;
  T.SOLVESTART = 0.0;
  T.SOLVEEND = 0.0;
  RC.BANNER = "-v2013_12";
  open_result_files();
  SIZES.IUAUX = 300;
}

/// 9-13. Components, equation of state and process options; output control.
void read_fluid_and_output_control(MainLocalState& L) {
  auto& RC = RUNCONTROL;
  L.CPUSTART = cpu_time_sp();
  READHC();
  RC.KIFLAG = 2;
  if (EOSOPTS.KI == 2) {
    EOSOPTS.KI = 0;
    L.KIAUTO = true;
  }
  INIT_IDMAT();
  READOUT();
}

/// 14. Reservoir section, by the grid type of the dimension section, and the work arrays its
/// options size.
void read_reservoir(int IGEOM_DIM) {
  auto& G = GRID;
  if (G.IGEOM == 20 || G.IGEOM == 30) {
    READRS_UG();
  } else if (G.IGEOM == 50) {
    READRS_CP();
  } else if (SIZES.IRDVAR == 1) {
    READRS();
  } else {
    READRS_BLOCKORD();
  }
  // Options of the static sections that only make sense together.
  check_static_options(IGEOM_DIM);
  // The workspace of the iterative pressure solve, by the method and ORTHOMIN's directions just read.
  alloc_iter_workspace();
  alloc_disp_flux_g20();
  alloc_completion_history();
}

/// 15. Connectivity, by the grid type just read.
void build_connectivity() {
  auto& G = GRID;
  if (G.IGEOM == 50) {
    if (SOLVER.IPRESS == 1) CSR_SETUP_G50();
  } else if (G.IGEOM == 20 || G.IGEOM == 30) {
    UG_BUILD_CV();
    UG_CV_NBR_INDEX();
    if (G.IGEOM == 20) UG20_GEOMETRY();
    if (G.IGEOM == 30) UG30_GEOMETRY();
    UG_SETUP_CONNECTIONS();
  } else {
    NEIGHBOURS_CART();
  }
}

/// 16-19. Initial state, initial tracers, poroelastic section, restart file.
void read_initial_state() {
  auto& RC = RUNCONTROL;
  if (RC.ISTART > 0) {
    if (SIZES.IRDVAR == 1)
      READIC();
    else
      READIC_BLOCKORD();
  }
  if (TRACERS.IFLAGT == 1 && RC.ISTART > 0) {
    if (SIZES.IRDVAR == 1)
      READTRINIT();
    else
      READTRINIT_ALT();
  }
  {
    const float t0 = cpu_time_sp();
    if (SIZES.IRDVAR == 1)
      READPOROE();
    else
      READPOROE_ALT();
    add_cpu_time(13, 14, t0);
  }
  if (RC.ISTART == 2) READ_RESTART();
}

/// 20-21. The restart point; print rows at or before it count as printed.
void mark_restart_point() {
  if (RUNCONTROL.ISTART == 2) skip_print_rows_before_restart();
}

/// 22-23. Report headers.
void write_headers() {
  PRINT_CON_HEADER();
  write_report_headers();
}

/// 24-26. Equation-of-state constants, transmissibilities and pore volumes, well indices, checked.
void grid_terms(MainLocalState& L) {
  auto& G = GRID;
  AIBI();
  if (RELPERM.IVISC == 1) VISC_STIEL_THODOS();
  if (G.IGEOM != 20) HO_WEIGHTS();
  TRANS_SETUP();
  if (L.CARTFLAG) {
    if (G.IGEOM == 50)
      WELL_INDEX_CP();
    else
      WELL_INDEX_CART();
  } else {
    if (G.IGEOM == 30) WELL_INDEX_UG30();
    if (G.IGEOM == 20) WELL_INDEX_UG20();
  }
  // Measures, pore volumes and coefficients out of a reservoir's range stop the run here.
  check_set_up_values();
}

/// 27-29. Initial flash of a new run, first saturations, poroelastic initialisation.
void initial_phase_state() {
  auto& RC = RUNCONTROL;
  if (RC.ISTART == 1) {
    FLASH_INIT_ALL();
    DENS();
  }
  SATINIT();
  if (GEOMECH.POROEON == 1) {
    const float t0 = cpu_time_sp();
    PE_ELASTIC_CONST();
    PE_INIT();
    add_cpu_time(13, 14, t0);
  }
}

/// 31-37. Balances, solubility, amounts in place, fluid volumes, tracer amounts, dissolved oil.
void initial_amounts() {
  auto& RC = RUNCONTROL;
  INIT_BALANCE();
  if (AQUEOUS.ISOLU == 1) {
    HENRY_PRINT();
    HENRY_SOLUB();
  }
  if (RC.ISTART == 1) INIT_OIP();
  if (AQUEOUS.ISOLU == 1) PRINT_OOIP();
  FLUID_VOLUME();
  if (TRACERS.IFLAGT == 1 && TRACERS.NTRINIT > 0 && RC.ISTART == 1) TRACER_INIT_AMOUNTS();
  if (RC.ISTART == 1 && AQUEOUS.IFOSW == 1) OSW_INIT();
}

/// 38-41. Phase properties of the initial state.
void initial_phase_properties(MainLocalState& L) {
  auto& RC = RUNCONTROL;
  EOS_MIX_SUMS();
  viscosities();
  if (POLYMER.IFPLYT == 1) {
    // A restart keeps the permeability reduction of its store, the largest the run's steps reached:
    // the start-up forms one from the tracer concentrations after the last step's tracer update, which
    // only the next step's polymer evaluation meets.
    auto& RKPOLY = POLYMER.RKPOLY;
    std::vector<double> stored;
    if (RC.ISTART == 2) stored.assign(RKPOLY.data(), RKPOLY.data() + RKPOLY.size());
    POLYMER_PROPS();
    if (RC.ISTART == 2) std::copy(stored.begin(), stored.end(), RKPOLY.data());
  }
  // A restart goes on with the phase-1 viscosity of the step that wrote the store: water mixed with
  // the gas viscosity just formed.
  if (AQUEOUS.ISOLU == 1 && RC.ISTART == 2) AQ_VISC_MIX();
  // The aqueous viscosity that polymer gave the store's last step (before its tracer update) and the
  // porosity its steps added up, in place of those just formed from the stored state.
  if (RC.ISTART == 2) restart_after_start_up_viscosities();
  if (L.CARTFLAG && RELPERM.IHYST != 0) {
    HYSTINIT();
    if (RC.ISTART == 2) restart_after_hysteresis_set_up();
  }
  relative_permeabilities(L);
}

/// 42-44. Banners, element terms of the three-dimensional element grid, the foam of the initial state
/// or the foam viscosity after a restart, and the carried state the start-up has rebuilt.
void last_start_up_terms() {
  auto& RC = RUNCONTROL;
  auto& G = GRID;
  write_trp_sol_banners();
  if (G.IGEOM == 30) {
    UG_ELEM_DENSITY();
    UPSTREAM_G30();
    UG30_ELEM_MOBILITY();
  }
  // The foam of the initial state of a new run; a restart takes its foam from the store.
  if (RC.ISTART == 1) start_up_foam();
  if (FOAM.IFOAM == 1 && RC.ISTART == 2) FOAM_VISC_RESTART();
  // The state the store carried that the start-up has just rebuilt fresh.
  if (RC.ISTART == 2) restart_after_start_up();
}

void start_up(MainLocalState& L) {
  auto& RC = RUNCONTROL;
  auto& T = TIMERS;
  // 1-3. Size limits and shared arrays.
  const int IGEOM_DIM = allocate_from_the_limits();
  // 5-8. Clocks, version tag, result files: opened before the mesh, so that a fault of the mesh file
  // writes its error block in TEST.ECH as every other fault of the input does.
  open_run_files();
  // 4. Mesh of the non-Cartesian grid types.
  read_mesh(L);
  // 9-13. Fluid, process options and output control.
  read_fluid_and_output_control(L);
  // 14. Reservoir section.
  read_reservoir(IGEOM_DIM);
  // 15. Connectivity.
  build_connectivity();
  // 16-19. Initial state, tracers, poroelastic section, restart file.
  read_initial_state();
  // 20-21. The restart point.
  mark_restart_point();
  // 22-23. Report headers.
  write_headers();
  // 24-26. Grid terms and well indices.
  grid_terms(L);
  // 27-29. Initial phase state.
  initial_phase_state();
  // 30. Headers of the per-step files.
  write_step_file_headers();
  // 31-37. Amounts in place.
  initial_amounts();
  // 38-41. Phase properties of the initial state.
  initial_phase_properties(L);
  // 42-44. The last start-up terms.
  last_start_up_terms();
  // An iterative pressure solve that does not converge in ITMAX iterations is carried on within its step.
  SOLVER.carry_on_factor = CARRY_ON_ITMAX_FACTOR;
  // 45-46. Header of the recurrent data, start-up time. The whole recurrent section is read once for
  // its form and values before the first segment is applied.
  copy_recurrent_header();
  scan_recurrent_data();
  RC.ISEG = 0;
  T.TIMER(2) = double(cpu_time_sp() - L.CPUSTART);
}

/// Potentials, upstream directions and face terms before the pressure equation (timer 8 on the
/// Cartesian path only).
void face_terms(const MainLocalState& L) {
  const int IGEOM = GRID.IGEOM;
  const int IUPSTW = RUNCONTROL.IUPSTW;
  const int MDISP = DISPERSION.MDISP;
  const int IFOSW = AQUEOUS.IFOSW;
  const int ISOLU = AQUEOUS.ISOLU;
  const float t0 = cpu_time_sp();
  // Potential differences.
  if (L.CARTFLAG) {
    if (IGEOM == 50) {
      POT_DIFF_G50X();
    } else {
      if (RELPERM.ICPRES > 0 || IGEOM == 13 || IGEOM > 21) DPOT_CART();
      POT_DIFF_CART();
    }
  }
  // Upstream directions and face values by grid type.
  if (IGEOM == 20) {
    if (IUPSTW == 1) {
      UPSTREAM_G20();
      UG20_ELEM_MOBILITY();
    }
    if (MDISP > 0 && IUPSTW != 7) DARCY_VEL_G20();
  } else if (IGEOM == 30) {
    UG_ELEM_DENSITY();
    if (IUPSTW == 1) {
      UPSTREAM_G30();
      UG30_ELEM_MOBILITY();
    }
  } else if (IGEOM == 50) {
    UPSTREAM_G50();
    FACE_UPSTREAM_CART();
  } else {
    UPSTREAM_CLEAR();
    FACE_UPSTREAM_CART();
    if (IUPSTW == 2) {
      FACE_COMP_2PT();
      FACE_KR_2PT();
    }
    if (IUPSTW > 2) FACE_COMP_HO();
    // Dissolved oil components, then dissolved gas components.
    for (int dissolved : {IFOSW, ISOLU}) {
      if (dissolved != 1) continue;
      FACE_AQ_INIT();
      if (IUPSTW == 2) FACE_AQ_2PT();
      if (IUPSTW > 2) FACE_AQ_HO();
    }
  }
  // Mobilities, fluxes and dispersion.
  if (L.CARTFLAG) {
    if (IGEOM == 50) {
      FACE_MOB_CART();
    } else {
      if (IUPSTW > 2) FACE_KR_HO();
      FACE_MOB_CART();
      FLUX_COEF_CART();
      PHASE_FLUX_CART();
      if (MDISP > 0) DISPERSION_CART();
      if (IFOSW == 1 && MDISP > 0) DISPERSION_AQ();
      if (ISOLU == 1 && MDISP > 0) DISPERSION_AQ();
      add_cpu_time(8, t0);
    }
  } else {
    if (IGEOM == 20 && MDISP > 0) DISPERSION_G20();
  }
}

/// Well rates of the stage by grid type; true when every producer is shut and the run ends.
bool well_rates(int ISTAGE) {
  const float t0 = cpu_time_sp();
  const int IGEOM = GRID.IGEOM;
  int& WELLSHUT = RUNCONTROL.WELLSHUT;
  if (IGEOM == 20) {
    RATES_UG20(ISTAGE, WELLSHUT);
  } else if (IGEOM == 30) {
    RATES_UG30(ISTAGE, WELLSHUT);
  } else {
    if (AQUEOUS.ISOLU == 0) RATES(ISTAGE, WELLSHUT);
    if (AQUEOUS.ISOLU == 1) HENRATES(ISTAGE, WELLSHUT);
  }
  add_cpu_time(4, t0);
  return WELLSHUT == 1;
}

/// Porosity, pore volume and the explicit component balance after the solve.
void component_transport() {
  const int IGEOM = GRID.IGEOM;
  if (IGEOM == 20) {
    PORVOL_MESH();
    COMP_UPDATE_G20();
    if (AQUEOUS.IFOSW == 1) AQ_FLUX_UNSTR();
  } else if (IGEOM == 30) {
    PORVOL_MESH();
    COMP_UPDATE_G30();
  } else if (IGEOM == 50) {
    PORVOL_INCR();
    POT_DIFF_G50();
    COMP_FLUX_G50();
  } else {
    if (GEOMECH.POROEON == 1)
      PORVOL_INCR();
    else
      PORVOL_UPDATE();
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    if (AQUEOUS.IFOSW == 1) AQ_FLUX_CART();
  }
  if (AQUEOUS.ISOLU == 1) COMP_FLUX_CART_AQ();
  ZCOMP();
  // The volume each block passed, for the stability limit of the next step.
  explicit_outflow();
}

/// The note of a step taken again at half its size after an attempt of it failed: the start of the
/// step, the new size, the cause.
constexpr const char* STEP_HALVED =
    "1X 'STEP AT ' F12.4 ' DAYS HALVED TO ' E12.4 ' DAYS AND TAKEN AGAIN: ' A";

/// Times a failed step is halved and redone before its failure stops the run.
constexpr int MAX_STEP_HALVINGS = 4;
/// The state a step changes before and in its component update: pressures, porosity and pore
/// volumes, moles, overall mole fractions, the moles the floor and the aqueous clip added, the well
/// controls and the surface split of each well's stream (the start of the next surface flash); with
/// oil dissolution or gas solubility also the aqueous moles, concentrations and compositions that the
/// mole update advances.
template <class Copy>
void step_start_state(Copy&& copy) {
  auto& RC = RUNCONTROL;
  auto& B = BLOCKSTATE;
  copy(B.PRES, RC.start_pres);
  copy(B.PORP, RC.start_porp);
  copy(B.PV, RC.start_pv);
  copy(B.TNK, RC.start_tnk);
  copy(B.OMFR, RC.start_omfr);
  copy(BALANCE.floor_moles, RC.start_floor);
  copy(BALANCE.clip_moles, RC.start_clip);
  copy(WELLS.IWTYPE, RC.start_iwtype);
  copy(WELLS.XWELL, RC.start_xwell);
  copy(WELLS.PHMFRW, RC.start_phmfrw);
  copy(WELLS.ZFACTW, RC.start_zfactw);
  auto& A = AQUEOUS;
  if (A.IFOSW != 1 && A.ISOLU != 1) return;
  copy(A.TNKW, RC.start_tnkw);
  copy(A.AQCONC, RC.start_aqconc);
  copy(A.XAQOLD, RC.start_xaqold);
  copy(A.XWAQ, RC.start_xwaq);
  copy(A.AQDISS, RC.start_aqdiss);
  copy(A.AQWMOL, RC.start_aqwmol);
  copy(B.XPH, RC.start_xph);
}

/// The whole of an array into another of the same shape.
template <class A>
void copy_array(const A& from, A& to) {
  std::copy_n(from.data(), from.size(), to.data());
}

/// An array shaped as another: the state arrays of the mesh grids are sized by the mesh reader (by
/// control volume or by element), after the work arrays.
template <class T, int R>
void allocate_like(const Array<T, R>& from, Array<T, R>& to) {
  [&]<std::size_t... d>(std::index_sequence<d...>) {
    to.allocate(from.extent(int(d) + 1)...);
  }
  (std::make_index_sequence<R>{});
}

}  // namespace

StepStartScalars save_step_start() {
  // The copies are made at the first step, when every state array has its final shape.
  if (!RUNCONTROL.start_pres.allocated())
    run_allocator("MAIN",
                  [] { step_start_state([](auto& state, auto& saved) { allocate_like(state, saved); }); });
  step_start_state([](auto& state, auto& saved) { copy_array(state, saved); });
  const auto& RC = RUNCONTROL;
  return {RC.HALVE, RC.KIFLAG, EOSOPTS.KI, EOSOPTS.IVECFL, RC.TIME, RC.DT};
}

void restore_step_start(const StepStartScalars& v) {
  step_start_state([](auto& state, auto& saved) { copy_array(saved, state); });
  auto& RC = RUNCONTROL;
  RC.HALVE = v.HALVE;
  RC.KIFLAG = v.KIFLAG;
  EOSOPTS.KI = v.KI;
  EOSOPTS.IVECFL = v.IVECFL;
  RC.TIME = v.TIME;
  RC.DT = v.DT;
}

namespace {

/// The first block whose pressure is not finite, 0 for none.
int first_non_finite_pressure() {
  for (int I = 1, NB = GRID.NB; I <= NB; ++I)
    if (!std::isfinite(BLOCKSTATE.PRES(I))) return I;
  return 0;
}

/// The first block whose pressure lies outside the range of a block pressure that every reader of the
/// program accepts (BLOCK_PRESSURE), 0 for none.
int first_pressure_out_of_range() {
  for (int I = 1, NB = GRID.NB; I <= NB; ++I)
    if (!block_pressure_in_range(BLOCKSTATE.PRES(I))) return I;
  return 0;
}

/// The control of well w as the stop on a block pressure names it: its type and its target.
std::string well_control_text(int w) {
  const auto& W = WELLS;
  const int t = W.IWTYPE(w);
  std::string text = "WELL " + std::to_string(w) + " (TYPE " + std::to_string(t);
  if (t == 2 || t == -2) text += ", PBH " + value_text(W.PBH(w)) + " PSIA";
  if (t == 1 || t == -1 || t == 3 || t == 4) text += ", QT " + value_text(W.QT(w)) + " LB-MOLE/D";
  if (t == -4) text += ", OIL RATE " + value_text(W.QPSPEC(w, 2)) + " STB/D";
  return text + ")";
}

/// Whether well w is held at its rate for the step without a switch to its bottom-hole pressure: a rate
/// control (molar, surface or oil rate) and ISWITCH not 1.
bool held_at_rate_without_switch(int w) {
  const auto& W = WELLS;
  const int t = W.IWTYPE(w);
  const bool rate = t == 1 || t == 3 || t == 4 || t == -1 || t == -4;
  return rate && W.ISWITCH(w) != 1;
}

/// The lines after the stop on a block pressure out of range: the block, its pressure and the range,
/// then each well completed in the block with its control, and each well held at its rate without a
/// switch wherever it is completed, the likeliest causes of a pressure that the wells' own bottom-hole
/// pressures do not bound (a rate no block can give or take drives the blocks between it and the
/// other wells out of range, not only its own); and where the block's fluid grew with pressure at the
/// start of the step (DVTDP above 0, which no fluid does), the equation-of-state data that formed it.
std::string pressure_out_of_range_detail(int I, bool fluid_grows) {
  const auto& W = WELLS;
  std::string text = " " + block_text(I) +
                     ": PRESSURE = " + refused_value_text(BLOCKSTATE.PRES(I), &BLOCK_PRESSURE) +
                     "   (ALLOWED: " + std::string(BLOCK_PRESSURE.text) + ")";
  for (int w = 1; w <= W.NW; ++w) {
    bool completed = false;
    for_each_completion(w, [&](int, int b) { completed = completed || b == I; });
    if (completed) text += "\n " + well_control_text(w) + " IS COMPLETED IN THIS BLOCK";
  }
  for (int w = 1; w <= W.NW; ++w)
    if (held_at_rate_without_switch(w))
      text += "\n " + well_control_text(w) + " IS HELD AT ITS RATE WITHOUT A SWITCH (ISWITCH " +
              std::to_string(W.ISWITCH(w)) + ")";
  if (fluid_grows)
    text +=
        "\n THE FLUID OF THE BLOCK GREW WITH PRESSURE AT THE START OF THE STEP (DVTDP = " +
        value_text(BLOCKSTATE.DVTDP(I)) +
        " FT3/PSI): THE EQUATION OF STATE FORMS IT FROM THE COMPONENTS' CRITICAL DATA, OMEGAA OMEGAB AND CIJ";
  return text;
}

/// An iterative pressure solve of a step that ended without convergence, carried on as far as it went.
struct UnconvergedSolve {
  double DT;
  int method, iterations, ier;
  double relres;
};

/// The pressure solves of the attempts of one step that ended unconverged, one at most per attempt; a
/// fixed room, so that a step allocates nothing.
struct StepSolves {
  static constexpr int ROOM = MAX_STEP_HALVINGS + 1;
  UnconvergedSolve solve[ROOM] = {};
  int count = 0;
  void add(const UnconvergedSolve& s) {
    if (count < ROOM) solve[count++] = s;
  }
};

/// The attempts of one step: its start, to take it again from, and what the failed ones left.
struct StepAttempts {
  StepStartScalars start;
  double T0 = 0.0;        ///< the time the step starts at [days]
  double DT_TRIED = 0.0;  ///< the size the current attempt takes [days]
  int halvings = 0;       ///< attempts that failed and were taken again at half their size
  StepSolves solves;      ///< their unconverged pressure solves
  std::string cause;      ///< why the last attempt failed
};

/// Whether a failed attempt of the step is taken again: under automatic step control, at half its size,
/// at most MAX_STEP_HALVINGS times and not below DTMIN.
bool may_halve(const StepAttempts& A) {
  const auto& RC = RUNCONTROL;
  return RC.MDT == 1 && A.halvings < MAX_STEP_HALVINGS && 0.5 * A.DT_TRIED >= smallest_step(RC);
}

const char* solve_outcome(int ier) {
  if (ier == 1) return "AT ITMAX";
  if (ier == -3) return "GONE TO SLEEP";
  return "BROKEN DOWN";
}

/// The lines that name why a step could not be carried: its unconverged pressure solves with their
/// residuals and what to change in the deck, or the halvings that did not carry it.
std::vector<std::string> step_failure_cause(const StepAttempts& A) {
  const auto& S = SOLVER;
  const auto& RC = RUNCONTROL;
  const StepSolves& solves = A.solves;
  std::vector<std::string> lines;
  if (solves.count > 0) {
    lines.push_back(" THE PRESSURE SOLVES OF THIS STEP THAT DID NOT CONVERGE:");
    lines.push_back("     DT(DAYS)  METHOD  IPREC  ITERATIONS  RELATIVE RESIDUAL  OUTCOME");
    for (int k = 0; k < solves.count; ++k) {
      const UnconvergedSolve& u = solves.solve[k];
      lines.push_back(format_text("1X E12.4 4X A4 I7 I12 E19.6 2X A", u.DT, iter_method_name(u.method),
                                  S.IPREC, u.iterations, u.relres, solve_outcome(u.ier)));
    }
    lines.push_back(" THE STEP NEEDS A CONVERGED PRESSURE SOLVE: RAISE ITMAX (NOW " +
                    std::to_string(S.ITMAX) + ") OR CHOOSE ANOTHER PRECONDITIONER IPREC (NOW " +
                    std::to_string(S.IPREC) + ")");
    if (RC.MDT != 1)
      lines.push_back(
          " A FAILED STEP IS TAKEN AGAIN AT HALF ITS SIZE ONLY UNDER AUTOMATIC STEP CONTROL (MDT = 1, NOW " +
          std::to_string(RC.MDT) + ")");
  }
  if (A.halvings > 0)
    lines.push_back(" THE STEP WAS HALVED " + std::to_string(A.halvings) + " TIMES, TO " + value_text(RC.DT) +
                    " DAYS (DTMIN " + value_text(RC.DTMIN) + "), WITHOUT CARRYING IT");
  return lines;
}

/// After the error block of a stop within an attempt: the cause lines, on the console and "TEST.ECH".
void write_failure_cause(const StepAttempts& A) {
  if (A.halvings == 0 && A.solves.count == 0) return;
  for (const std::string& line : step_failure_cause(A)) {
    write_line(CONSOLE, line);
    write_line(ECHO_UNIT, line);
  }
}

/// The stop of a step whose attempt failed and cannot be taken again: the error block with what failed
/// (and the lines of `detail`, when given), then the cause lines; with `item`, the place of the deck item
/// that is the likely cause.
[[noreturn]] void stop_failed_step(const StepAttempts& A, const std::string& what, const std::string& detail,
                                   const char* item = nullptr) {
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT, " PROGRAM STOPPED AT TIME STEP " + std::to_string(RUNCONTROL.NSTEP + 1) + ", TIME " +
                            value_text(RUNCONTROL.TIME) + ": " + what);
  for (std::size_t at = 0; at < detail.size();) {
    const std::size_t end = std::min(detail.find('\n', at), detail.size());
    write_line(ECHO_UNIT, detail.substr(at, end - at));
    at = end + 1;
  }
  for (const std::string& line : step_failure_cause(A)) write_line(ECHO_UNIT, line);
  if (item != nullptr) stop_for_item(item);
  stop_run();
}

/// 6. The pressure equation of the grid type.
void pressure_equation() {
  const float t0 = cpu_time_sp();
  const int IGEOM = GRID.IGEOM;
  if (AQUEOUS.ISOLU == 0) {
    if (IGEOM == 20)
      PRES_EQ_UG20();
    else if (IGEOM == 30)
      PRES_EQ_UG30();
    else if (IGEOM == 50)
      PRES_EQ_CP50();
    else
      PRES_EQ_CART();
  }
  if (AQUEOUS.ISOLU == 1) PRES_EQ_CART_SOL();
  add_cpu_time(6, t0);
}

/// The iterative pressure solve just taken, when it ended unconverged (after carrying on): noted among
/// the solves of the step. Returns whether it did.
bool note_unconverged_solve(StepAttempts& A) {
  const auto& S = SOLVER;
  if (S.last_method == 0 || !(S.last_ier == 1 || S.last_ier == -2 || S.last_ier == -3)) return false;
  A.solves.add({A.DT_TRIED, S.last_method, S.last_iterations, S.last_ier, S.last_relres});
  return true;
}

/// Runs a stage of an attempt with its checks armed to fail the attempt when it may be taken again
/// (`redo`); false when one of them did. A stop within the stage writes the cause lines of the step after
/// its own report, among them the stage's pressure solve when it ended unconverged (`solve`).
template <class Stage>
bool armed_stage(StepAttempts& A, bool redo, bool solve, Stage&& stage) {
  auto& RC = RUNCONTROL;
  RC.step_redo_armed = redo;
  try {
    stage();
  } catch (const StepFailed&) {
    RC.step_redo_armed = false;
    return false;
  } catch (const RunStopped&) {
    RC.step_redo_armed = false;
    if (solve) note_unconverged_solve(A);
    write_failure_cause(A);
    throw;
  }
  RC.step_redo_armed = false;
  return true;
}

/// 7. The linear solve of an attempt. False when the attempt failed: its pressures came out non-finite
/// or its iterative solve did not converge; a failure that cannot be taken again (`redo` false) stops
/// the run with the solves of the step.
bool linear_solve(StepAttempts& A, bool redo) {
  auto& T = TIMERS;
  const int IGEOM = GRID.IGEOM;
  const float t0 = cpu_time_sp();
  T.SOLVESTART = cpu_time();
  SOLVER.last_method = 0;
  bool finite = armed_stage(A, redo, true, [IGEOM] {
    if (IGEOM == 20 || IGEOM == 30)
      PRES_SOLVE_UG();
    else if (IGEOM == 50 && SOLVER.IPRESS == 1)
      PRES_SOLVE_G50();
    else
      PRES_SOLVE_CART();
  });
  T.SOLVEEND = cpu_time();
  T.SOLVETIME += T.SOLVEEND - T.SOLVESTART;
  add_cpu_time(3, t0);
  const bool unconverged = note_unconverged_solve(A);
  if (finite) finite = first_non_finite_pressure() == 0;
  if (!finite) {
    if (!redo) {
      const int I = first_non_finite_pressure();
      stop_failed_step(A, "THE PRESSURE SOLVE GAVE A NON-FINITE PRESSURE",
                       " BLOCK " + std::to_string(I) + ": PRESSURE = " + value_text(BLOCKSTATE.PRES(I)));
    }
    A.cause = "A NON-FINITE PRESSURE";
    return false;
  }
  if (const int I = first_pressure_out_of_range(); I != 0) {
    if (!redo) {
      const bool fluid_grows = BLOCKSTATE.DVTDP(I) > 0.0;
      stop_failed_step(A, "THE PRESSURE SOLVE GAVE A BLOCK PRESSURE OUTSIDE THE RANGE OF A RESERVOIR",
                       pressure_out_of_range_detail(I, fluid_grows),
                       fluid_grows ? CRITICAL_DATA_ITEM : nullptr);
    }
    A.cause = "A BLOCK PRESSURE OUTSIDE THE RANGE OF A RESERVOIR";
    return false;
  }
  if (unconverged) {
    if (!redo) stop_failed_step(A, "THE PRESSURE SOLVE DID NOT CONVERGE", "");
    A.cause =
        "ITS PRESSURE SOLVE DID NOT CONVERGE IN " + std::to_string(SOLVER.last_iterations) + " ITERATIONS";
    return false;
  }
  return true;
}

/// Solves of one attempt's pressure equation at the most: the first, and one for each judgement of the
/// producers' phases at the new pressure that changed a record (the first may take or leave out a phase,
/// later ones only leave one out, so the records settle; two solves suffice where the added withdrawal
/// keeps the block above its completion pressure).
constexpr int MAX_PRESSURE_SOLVES = 4;

/// 6-7. The pressure equation of an attempt and its linear solve. Where the new pressures admit a
/// pressure producer's phases otherwise than the equation took them (judge_producer_phases), the equation
/// is formed again from the start of the step with the phases so judged and solved again: a producer's
/// phase flows wherever the step's new pressure stands above its completion pressure, and never into
/// the block. The well rates of stage 0 stand. False when a solve failed (linear_solve).
bool pressure_solves(StepAttempts& A, bool redo) {
  for (int solve = 1;; ++solve) {
    pressure_equation();
    if (!linear_solve(A, redo)) return false;
    if (solve == MAX_PRESSURE_SOLVES || !judge_producer_phases(solve == 1)) return true;
    copy_array(RUNCONTROL.start_pres, BLOCKSTATE.PRES);
  }
}

/// 9. Porosity and component transport of an attempt. False when the component update failed and the
/// attempt is taken again (`redo`); otherwise its failed check stops the run with its report, followed
/// by the cause lines of the step.
bool porosity_and_transport(StepAttempts& A, bool redo) {
  const float t0 = cpu_time_sp();
  const bool done = armed_stage(A, redo, false, [] { component_transport(); });
  add_cpu_time(12, t0);
  if (!done) A.cause = "THE COMPONENT UPDATE FAILED";
  return done;
}

/// Phase properties after the flash.
void phase_properties(const MainLocalState& L) {
  const int ISOLU = AQUEOUS.ISOLU;
  const int IFOSW = AQUEOUS.IFOSW;
  DENS();
  if (ISOLU == 1) {
    SATURATIONS();
    HENRY_REFLASH();
    DENS();
  }
  if (IFOSW == 1) AQ_PROP_MIX();
  SATURATIONS();
  WELL_CUM_TOTALS();
  if (IFOSW == 1) {
    OSLBW();
    // Time and the first-phase mole fractions of block 1, seven values to a line.
    auto& x1 = AQUEOUS.ifo_line;
    const int NC = COMPONENTS.NC;
    for (int k = 1; k <= NC; ++k) x1(k) = BLOCKSTATE.XPH(1, 1, k);
    write_fmt(IFO_UNIT, "(1X,7E14.6)", RUNCONTROL.TIME, items(x1, NC));
  }
  FLUID_VOLUME();
  EOS_MIX_SUMS();
  viscosities();
  if (POLYMER.IFPLYT == 1) POLYMER_PROPS();
  if (ISOLU == 1) AQ_VISC_MIX();
  relative_permeabilities(L);
  if (FOAM.IFOAM == 1) FOAM_TABLE_MODEL();
  if (FOAM.IFOAM == 2) FOAM_MRF_MODEL();
  if (FOAM.IFOAM == 3) FOAM_POPBAL();
  if (TRACERS.IFLAGT == 1) TRACER_STEP();
  RUNCONTROL.NSTEP += 1;
  RUNCONTROL.NSEGSTEP += 1;
}

enum class StepEnd { NextStep, NextSegment, EndOfRun };

/// The outcome of one attempt of stages 3-9 of a step.
enum class Attempt { Done, Failed, EndOfRun };

/// Stages 3-9 of a step, once, at the size DT. A failure that can be taken again (may_halve) makes the
/// attempt fail without a report; one that cannot stops the run.
Attempt attempt_step(MainLocalState& L, StepAttempts& A) {
  A.DT_TRIED = RUNCONTROL.DT;
  const bool redo = may_halve(A);

  // 3. Volume derivatives, and the answer of the relative permeabilities the well terms read to the
  //    pressure along the saturation change they give, in the producers' completion blocks.
  const float t0 = cpu_time_sp();
  list_answer_blocks();
  EOS_Z_DERIV();
  EOS_LNPHI_DERIV();
  DERCVT();
  relperm_pressure_slopes();
  add_cpu_time(7, t0);

  // 4. Potentials, upstream directions and face terms.
  face_terms(L);

  // 5. Well rates before the pressure equation.
  if (well_rates(0)) return Attempt::EndOfRun;

  // 6-7. Pressure equation and its linear solve: finite pressures of a converged solve, the pressure
  //      producers' phases judged again at them.
  if (!pressure_solves(A, redo)) return Attempt::Failed;

  // 8. Well rates after the solve.
  if (well_rates(1)) return Attempt::EndOfRun;

  // 9. Porosity and component transport.
  if (!porosity_and_transport(A, redo)) return Attempt::Failed;
  return Attempt::Done;
}

/// After a failed attempt: the start state of the step back, and the step taken again from its start
/// at half the size the attempt took.
void halve_failed_step(StepAttempts& A) {
  auto& RC = RUNCONTROL;
  restore_step_start(A.start);
  RC.DT = 0.5 * A.DT_TRIED;
  RC.TIME = A.T0 + RC.DT;
  A.halvings += 1;
  RC.halved_steps += 1;
  write_fmt(ECHO_UNIT, STEP_HALVED, fitted(A.T0), RC.DT, A.cause);
  write_fmt(CONSOLE, STEP_HALVED, fitted(A.T0), RC.DT, A.cause);
}

/// Stages 3-9 of the step that starts at T0, attempt after attempt until one succeeds.
Attempt step_attempts(MainLocalState& L, double T0) {
  StepAttempts A;
  A.start = save_step_start();
  A.T0 = T0;
  for (;;) {
    const Attempt taken = attempt_step(L, A);
    if (taken != Attempt::Failed) return taken;
    halve_failed_step(A);
  }
}

/// One time step; what follows it.
StepEnd time_step(MainLocalState& L) {
  auto& RC = RUNCONTROL;
  const int IGEOM = GRID.IGEOM;

  // 1. Flash-method switch, step size and clock.
  float t0 = cpu_time_sp();
  flash_method_switch(L.KIAUTO);
  const double T0 = RC.TIME;
  const bool take_step = step_size_and_clock(L);
  add_cpu_time(5, t0);
  if (!take_step) return StepEnd::NextSegment;

  // 2. Block lists, then the halving requested by the previous step's derivatives.
  t0 = cpu_time_sp();
  PHASE_LISTS();
  if (RC.HALVE == 1 && RC.MDT == 1) {
    halve_step();
    add_cpu_time(8, t0);
  }

  // 3-9. Volume derivatives, face terms, well rates, the pressure equation and its solve, well rates,
  //      porosity and component transport. An attempt whose pressure solve does not converge, whose
  //      pressures come out non-finite or whose component update fails is taken again from the start
  //      of the step at half its size.
  if (step_attempts(L, T0) == Attempt::EndOfRun) return StepEnd::EndOfRun;

  // 10. Geomechanics.
  if (GEOMECH.POROEON == 1) {
    t0 = cpu_time_sp();
    PE_STEP();
    add_cpu_time(13, t0);
  }

  // 11. Phase equilibrium.
  t0 = cpu_time_sp();
  if (IGEOM == 20 || IGEOM == 30)
    PHASE_STEP_UNSTR();
  else
    PHASE_STEP_CART();
  add_cpu_time(9, t0);

  // 12. Phase properties.
  t0 = cpu_time_sp();
  phase_properties(L);
  add_cpu_time(12, t0);

  // A state gone non-finite stops the run before any report shows it.
  check_state_finite();

  // 13. Statistics lines.
  t0 = cpu_time_sp();
  write_step_statistics();
  add_cpu_time(10, t0);

  // 14. Pore volumes injected, print-time reports, history and store records.
  t0 = cpu_time_sp();
  pore_volumes_injected();
  print_time_reports();
  history_and_store(L);
  add_cpu_time(10, t0);

  // 15. Next step or next segment.
  const bool again = step_again(L);
  L.NEWSEG = false;
  return again ? StepEnd::NextStep : StepEnd::NextSegment;
}

/// The loop over recurrent-data segments; returns when the run ends.
void segment_loop(MainLocalState& L) {
  auto& RC = RUNCONTROL;
  for (;;) {
    // Next segment of the recurrent data; on a restart, the segments that end at or before the
    // restart point are read and passed over (an end record stops the skip).
    const float t0 = cpu_time_sp();
    READTQ();
    const bool resuming = RC.ISTART == 2 && !L.RESKIPDONE;
    if (resuming) {
      // The wells of the store go back when its segment has been read again, before a later segment's
      // records change them.
      restart_after_segment_read();
      while (RC.TM > 0.0 && RC.DT > 0.0 && restart_passes_over_segment()) {
        READTQ();
        restart_after_segment_read();
      }
      L.RESKIPDONE = true;
    }
    if (OUTPUTCTL.IRESTYP == 2 && RC.TIME == 0.0) S3_WRITE_HEADER();
    add_cpu_time(4, t0);

    // End tests.
    if (const int end = segment_end_test(); end != 0) {
      write_list(CONSOLE, "*** END OF SIMULATION " + std::to_string(end) + " ***");
      return;
    }

    // The steps of the segment.
    L.HCINJEST = 0.0f;
    L.WINJEST = 0.0f;
    L.NSTCNT = 0;
    L.NHSCNT = 0;
    L.NEWSEG = true;
    RC.NSEGSTEP = 0;
    // A store taken part-way through this segment: its steps count on, from the last step size.
    if (int steps = 0; resuming && restart_segment_position(steps)) {
      if (RC.ISTORE == 1) L.NSTCNT = steps;
      if (OUTPUTCTL.NHSSKIP >= 2) L.NHSCNT = steps;
      L.NEWSEG = false;
      RC.NSEGSTEP = steps;
    }
    StepEnd next = StepEnd::NextStep;
    while (next == StepEnd::NextStep) next = time_step(L);
    if (next == StepEnd::EndOfRun) return;
  }
}

void end_of_run(MainLocalState& L) {
  L.OUTSTART = cpu_time_sp();
  // Iterative pressure solves of the run that ended without convergence, when there were any.
  write_iter_failure_counts();
  // Final history, post-processor history, final foam factors.
  if (GRID.INUG == 0) {
    PRINT_HISTORY();
    if (OUTPUTCTL.IRESTYP == 2) S3_WRITE_HISTORY();
  } else if (OUTPUTCTL.his_written != OUTPUTCTL.NHIST) {
    // A run of segments by end criterion wrote its report at its end record; one that ended before it
    // (every producer shut) has records taken since the last write.
    PRINT_HISTORY();
  }
  if (FOAM.IFOAM > 0) {
    write_list(SOL_UNIT, "");
    write_list(SOL_UNIT, "FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)");
    PRINT_ARRAY3D(SOL_UNIT, FOAM.FOAMRF);
  }
  add_cpu_time(10, L.OUTSTART);
  // Statistics, CPU report, total time, timer table.
  write_cpu_report();
  TIMERS.TIMER(1) = double(cpu_time_sp() - L.CPUSTART);
  write_timer_table();
}

/// After a fatal stop once this run has taken steps (steps_taken of them): the history report and the
/// other files of the end of a run, so that the run keeps what it computed up to the stop, then a line
/// on the console and the echo file that sends the reader back to the error. A second fault while they are
/// written ends this writing only: the stop that ended the run stays the one it reports, and its text is
/// written again after the second one's.
void end_of_run_after_stop(MainLocalState& L, const RunStopped& stop, int steps_taken) {
  bool second_fault = false;
  try {
    end_of_run(L);
  } catch (...) {
    second_fault = true;
  }
  try {
    const std::string steps = std::to_string(steps_taken) + " TIME STEPS";
    std::vector<std::string> lines;
    if (!second_fault) {
      lines.push_back(" *** RUN STOPPED BY THE ERROR ABOVE AFTER " + steps +
                      "; THE HISTORY AND END-OF-RUN REPORTS ARE WRITTEN");
    } else {
      lines.push_back(
          " *** A SECOND FAULT STOPPED THE WRITING OF THE END-OF-RUN REPORTS: THEY ARE INCOMPLETE");
      if (stop.message.empty()) {
        lines.push_back(" *** THE RUN STOPPED AFTER " + steps + " ON THE FIRST ERROR ABOVE");
      } else {
        lines.push_back(" *** THE RUN STOPPED AFTER " + steps + " ON:");
        for (std::size_t at = 0; at <= stop.message.size();) {
          const std::size_t end = std::min(stop.message.find('\n', at), stop.message.size());
          lines.push_back(stop.message.substr(at, end - at));
          at = end + 1;
        }
      }
    }
    for (const std::string& line : lines) {
      write_line(CONSOLE, line);
      if (unit_is_open(ECHO_UNIT)) write_line(ECHO_UNIT, line);
    }
    flush_all_units();
  } catch (...) {
  }
}

}  // namespace

void MAIN() {
  // One run at a time in a directory; no result file of an earlier run is left behind.
  const RunDirectoryLock lock;
  remove_old_result_files();
  MainLocalState L;
  start_up(L);
  // The steps this run takes are counted from here.
  RUNCONTROL.run_first_step = RUNCONTROL.NSTEP;
  RUNCONTROL.run_start_time = RUNCONTROL.TIME;
  try {
    segment_loop(L);
  } catch (const RunStopped& stop) {
    const int steps_taken = RUNCONTROL.NSTEP - RUNCONTROL.run_first_step;
    if (stop.exit_code != 0 && steps_taken > 0) end_of_run_after_stop(L, stop, steps_taken);
    throw;
  }
  end_of_run(L);
}

}  // namespace mrx
