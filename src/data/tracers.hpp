#pragma once
// TRACERS: tracer definitions, partitioning, adsorption, concentrations and balances.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct TracersGroup {
  // Tracer data.
  int IFLAGT = 0;  ///< tracer option: 1 on, any other value off, set by READHC
  int NCTR = 0;    ///< number of tracers (1..NCMT when on), set by READHC
  int NCOMPT =
      0;  ///< number of tracers whose injected concentration the current segment gives, set by READTQ
  int NTRINIT = 0;  ///< number of tracers initially present in the reservoir, set by READTRINIT
  int NTRCAT1 =
      0;  ///< tracer carrying the monovalent cation concentration of the effective salinity, set by READHC
  int NTRCAT2 = 0;      ///< tracer carrying the divalent cation concentration, set by READHC
  double BETASE = 0.0;  ///< weight of the divalent cation in the effective salinity, set by READHC
  double CSE1 = 0.0;    ///< effective-salinity parameter of the adsorption, set by READHC
  // Per-tracer definitions. The texts are two 4-character words side by side.
  Array<FixedString<8>, 1> NAMET;  ///< tracer name, start value "  TR" "ATER", (NCMT), set by READHC
  Array<int, 1> ITYPET;  ///< phase that carries the tracer: 1 water, 2 oil, other gas, (NCMT), set by READHC
  Array<int, 1> IUNIT;   ///< unit system 1, 2 or 3, (NCMT), set by READHC
  Array<FixedString<8>, 1>
      TRUNITC;  ///< concentration unit text from IUNIT, start value "   R" "UNIT", (NCMT), set by READHC
  Array<FixedString<8>, 1> TRUNITQ;  ///< amount unit text from IUNIT, (NCMT), set by READHC
  Array<int, 1> IPGT;                ///< partitioning switch ("IPGT"), (NCMT), set by READHC
  Array<double, 1> RKT;              ///< first partitioning parameter ("RKT"), (NCMT), set by READHC
  Array<double, 1> BI;               ///< second partitioning parameter ("BI"), (NCMT), set by READHC
  Array<double, 1> RLAMDA;  ///< first-order decay constant, 0 or less no decay [1/day], (NCMT), set by READHC
  Array<int, 1> ICAPFL;     ///< capacitance (flowing/stagnant fraction) option, (NCMT), set by READHC
  Array<double, 2>
      DIFFT;  ///< molecular diffusivity of the tracer in each phase [ft2/day], (NPM, NCMT), set by READHC
  Array<double, 2> RMTCT;  ///< mass-transfer coefficient between flowing and stagnant fractions, (NPM, NCMT),
                           ///< set by READHC
  Array<double, 1> FFL;    ///< lower flowing fraction of each phase [-], (NPM), set by READHC
  Array<double, 1> FFH;    ///< upper flowing fraction of each phase [-], (NPM), set by READHC
  Array<double, 1> FFDIF;  ///< FFH - FFL of each phase [-], (NPM), set by READHC
  // Per-block arrays.
  Array<double, 2> TRTOT;  ///< amount of each tracer in each block [TRUNITQ] (initial concentration until the
                           ///< initial-amount set-up), (NBM, NCMT), set by READTRINIT, TRACER_INIT_AMOUNTS,
                           ///< TRACER_STEP, READ_RESTART
  Array<double, 2>
      DTRTOT;  ///< rate of change of TRTOT over the step [TRUNITQ/day], (NBM, NCMT), set by TRACER_STEP
  Array<double, 3> TRCONC2;  ///< internal concentration of each tracer in each phase [amount/lbm], (NBM, NPM,
                             ///< NCMT), set by TRACER_INIT_AMOUNTS, TRACER_STEP, READ_RESTART
  Array<double, 3> TRCONC;   ///< reported concentration, print buffer [TRUNITC], (NBM, NPM, NCMT), set by
                             ///< PRINT_TABLE, PRINT_PROFILE, PRINT_CONTOUR, S3_WRITE_TABLE
  Array<double, 1> TRSPARE;  ///< allocated and zeroed, never used, (NBM)
  // Per-well arrays (w well, l completion, t tracer).
  Array<double, 2> TRINJC;   ///< injected concentration of the segment [TRUNITC], (NWM, NCMT), set by READTQ
  Array<double, 2> TRWELL;   ///< net tracer rate of the well, positive for injection [TRUNITQ/day], (NWM,
                             ///< NCMT), set by READTQ, RATES, TRACER_STEP
  Array<double, 3> TRCPL;    ///< tracer rate of each completion, added to DTRTOT of its block [TRUNITQ/day],
                             ///< (NWM, NLAYM, NCMT), set by TRACER_STEP
  Array<double, 3> TRCPL1;   ///< tracer production of the completion in phase 1 [TRUNITQ/day], (NWM, NLAYM,
                             ///< NCMT), set by TRACER_STEP
  Array<double, 3> TRCPL2;   ///< tracer production of the completion in phase 2 [TRUNITQ/day], (NWM, NLAYM,
                             ///< NCMT), set by TRACER_STEP
  Array<double, 3> TRCPL3;   ///< tracer production of the completion in phase 3 [TRUNITQ/day], (NWM, NLAYM,
                             ///< NCMT), set by TRACER_STEP
  Array<double, 2> TRPROD1;  ///< tracer production rate of the well in phase 1 [TRUNITQ/day], (NWM, NCMT),
                             ///< set by TRACER_STEP
  Array<double, 2> TRPROD2;  ///< tracer production rate of the well in phase 2 [TRUNITQ/day], (NWM, NCMT),
                             ///< set by TRACER_STEP
  Array<double, 2> TRPROD3;  ///< tracer production rate of the well in phase 3 [TRUNITQ/day], (NWM, NCMT),
                             ///< set by TRACER_STEP
  Array<double, 2> DENMASW;  ///< surface mass density of each phase of the well's produced stream [lbm/ft3],
                             ///< (NWM, NPM), set by FLASHS, PRINT_TABLE, HIST_RECORD
  // Per-tracer totals [TRUNITQ].
  Array<double, 1> TRORIG;  ///< amount initially in place, (NCMT), set by TRACER_INIT_AMOUNTS, READ_RESTART
  Array<double, 1> TRINPL;  ///< amount currently in place, (NCMT), set by TRACER_STEP, READ_RESTART
  Array<double, 1> TRCUMI;  ///< cumulative amount injected, (NCMT), set by TRACER_STEP, READ_RESTART
  Array<double, 1>
      TRCUMP;  ///< cumulative amount produced (positive), (NCMT), set by TRACER_STEP, READ_RESTART
  Array<double, 1>
      TRNETP;  ///< net amount produced (production minus injection), (NCMT), set by TRACER_STEP, READ_RESTART
  Array<double, 1> TRDECAY;   ///< cumulative amount lost to decay, (NCMT), set by TRACER_STEP
  Array<double, 1> TRBALERR;  ///< material-balance error of the last TABLE time, (NCMT), set by MAIN

  // Adsorption arrays.
  Array<double, 1> A1ADT;    ///< first adsorption coefficient of each tracer, (NCMT), set by READHC
  Array<double, 1> A2ADT;    ///< second adsorption coefficient of each tracer, (NCMT), set by READHC
  Array<double, 1> BADT;     ///< third adsorption coefficient of each tracer, (NCMT), set by READHC
  Array<int, 1> IADIRV;      ///< adsorption reversibility flag of each tracer, (NCMT), set by READHC
  Array<double, 2> TRADS;    ///< adsorbed amount of each tracer per block [TRUNITQ], (NBM, NCMT), set by
                             ///< TRACER_STEP, READ_RESTART
  Array<double, 2> TRADSAL;  ///< salinity-dependent adsorption coefficient per block and tracer, (NBM, NCMT),
                             ///< set by TRACER_STEP, READ_RESTART

  // Workspace of TRACER_STEP, carrying nothing between calls (cleared over the counts in use at entry).
  Array<double, 3> TRFACEX;  ///< tracer concentration at the +x face of each block [amount/lbm], (NBM, NPM,
                             ///< NCMT), set by TRACER_STEP
  Array<double, 3> TRFACEY;  ///< tracer concentration at the +y face of each block [amount/lbm], (NBM, NPM,
                             ///< NCMT), set by TRACER_STEP
  Array<double, 3> TRFACEZ;  ///< tracer concentration at the +z face of each block [amount/lbm], (NBM, NPM,
                             ///< NCMT), set by TRACER_STEP
  Array<double, 2>
      TRVOL;  ///< mobile tracer amount per unit fluid volume [amount/ft3], (NBM, NCMT), set by TRACER_STEP
  Array<double, 2> VELSHR;     ///< share of each phase in the summed face-flux magnitudes of the block [-],
                               ///< (NBM, NPM), set by TRACER_STEP
  Array<double, 2> SATFLOW;    ///< flowing part of each phase saturation [-], (NBM, NPM), set by TRACER_STEP
  Array<double, 2> phase_out;  ///< mass of each phase leaving the block per day over the step's flows,
                               ///< through its faces and into producing completions [lbm/day], (NBM, NPM),
                               ///< set by TRACER_STEP
  Array<double, 2> tracer_phase_out;  ///< phase_out plus the dispersive conductance of the faces for the
                                      ///< tracer being weighed [lbm/day], (NBM, NPM), set by TRACER_STEP
  // The blocks that carry a tracer through within the step (what they hold and receive leaves with
  // their outflow at their end-of-step concentration), in the order of the step's flows, and the
  // workspace that orders them and gathers what enters them.
  Array<int, 2> through;  ///< 1 where block b carries tracer t through in the step, else 0, (NBM, NCMT),
                          ///< set by TRACER_STEP
  Array<double, 2> through_rate;  ///< rate at which block b passes on its own amount of tracer t over its
                                  ///< phases' mass out through its faces and into producers, times the
                                  ///< tracer's concentration per unit of the amount [1/day], (NBM, NCMT),
                                  ///< set by TRACER_STEP
  Array<int, 2> through_order;    ///< the blocks carrying tracer t through, each after every such block
                                  ///< its flows come from, (NBM, NCMT), set by TRACER_STEP
  Array<int, 1> through_count;    ///< number of entries of through_order of each tracer, (NCMT), set by
                                  ///< TRACER_STEP
  Array<int, 1> through_pending;  ///< flows from unordered blocks into each block while ordering, (NBM),
                                  ///< set by TRACER_STEP
  Array<double, 2> through_in;    ///< tracer entering such a block from injectors in the substep
                                  ///< [TRUNITQ/day], (NBM, NCMT), set by TRACER_STEP
  Array<double, 2> through_kept;  ///< amount such a block keeps after the substep [TRUNITQ], (NBM, NCMT),
                                  ///< set by TRACER_STEP
  // Sums over the substeps of a step carried in substeps, from which the step's rates are its means.
  Array<double, 2> rate_sum;       ///< DTRTOT summed [TRUNITQ/day], (NBM, NCMT), set by TRACER_STEP
  Array<double, 3> well_rate_sum;  ///< TRWELL, TRPROD1, TRPROD2, TRPROD3 summed [TRUNITQ/day], (NWM, NCMT,
                                   ///< 4), set by TRACER_STEP
};

extern TracersGroup TRACERS;

}  // namespace mrx
