#pragma once
// OUTPUTCTL: output control, print-time tables and the history store.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

/// The completion pressures of the history: record n of completion l of well w, in one table that holds
/// only the completions the deck's wells have (recorded_completions), so its size follows the wells, not
/// the block count. The slots of well w are base(w) + first .. base(w) + last.
struct CompletionHistory {
  Array<double, 2> values;  ///< PWCLEQ [psia], (completion slots, NHSM)
  Array<int, 1> base;       ///< slot of well w's completion l less l, (NWM)
  Array<int, 1> first;      ///< first recorded completion of well w, (NWM)
  Array<int, 1> last;       ///< last recorded completion of well w, (NWM)

  double& operator()(int w, int l, int n) { return values(slot(w, l), n); }
  const double& operator()(int w, int l, int n) const { return values(slot(w, l), n); }
  int slot(int w, int l) const {
#ifdef MRX_BOUNDS_CHECK
    if (l < first(w) || l > last(w)) array_index_fault(2, l, last(w));
#endif
    return base(w) + l;
  }
};

struct OutputCtlGroup {
  // Post-processor choice (set by READDIM).
  int IRESTYP =
      0;  ///< 2 = write the S3GRAPH files, any other value none; a positive deck value becomes 2 (READDIM)
  int IS3INIT = 0;  ///< S3GRAPH table writer: 0 before its first call, 1 while it writes the catalogue, 2
                    ///< after (READDIM, S3_WRITE_TABLE)

  // Print-time tables and output control.
  // Print times are days (IPV 0) or pore volumes injected (IPV 1). READOUT fills the counts and rows once;
  // MAIN walks each table with a cursor that only moves forward. A row flag is on at 1 (some: positive).
  int IPV = 0;              ///< unit of the print times and of TM: 0 days, 1 pore volumes injected, READOUT
  int NPR = 0;              ///< TABLE rows in use, 0..NPRM, READOUT
  int NXTPR = 0;            ///< next TABLE row to print (start 1); done when NXTPR > NPR, MAIN
  int NPF = 0;              ///< PROFILE rows in use, 0..NPFM, READOUT
  int NXTPF = 0;            ///< next PROFILE row to print (start 1), MAIN
  int NCT = 0;              ///< CONTOUR rows in use, 0..NCTM, READOUT
  int NXTCT = 0;            ///< next CONTOUR row to print (start 1), MAIN
  int NPRPERM = 0;          ///< rows of the relative-permeability monitor table, 0..NPRPERMM, READOUT
  int NHIST = 0;            ///< history records stored so far, HIST_RECORD
  int hist_refused = 0;     ///< history records refused because all NHSM slots were taken, HIST_RECORD
  int his_written = 0;      ///< history records TEST.HIS held when PRINT_HISTORY last wrote it, PRINT_HISTORY
  int s3his_written = 0;    ///< history records TEST.S3HIS holds after its catalogue, S3_WRITE_HISTORY
  int NHSSKIP = 0;          ///< history frequency in steps within a segment, READOUT
  Array<double, 1> TPR;     ///< TABLE times [days or pore volumes], (NPRM), READOUT
  Array<int, 1> MPRP;       ///< TABLE flag: pressures, (NPRM), READOUT
  Array<int, 1> MPRSAT;     ///< TABLE flag: saturations, (NPRM), READOUT
  Array<int, 1> MPRIND;     ///< TABLE flag: phase-state codes, (NPRM), READOUT
  Array<int, 1> MPROMFR;    ///< TABLE flag: overall compositions, tracer adsorption, (NPRM), READOUT
  Array<int, 1> MPRPMFR;    ///< TABLE flag: phase compositions, tracer concentrations, (NPRM), READOUT
  Array<int, 1> MPRPRO;     ///< TABLE flag: phase properties, polymer reduction, (NPRM), READOUT
  Array<int, 1> MPRATES;    ///< TABLE flag: well rates and well data, (NPRM), READOUT
  Array<double, 1> TPF;     ///< PROFILE times [days or pore volumes], (NPFM), READOUT
  Array<int, 1> MPFSAT;     ///< PROFILE flag: pressure and saturations, (NPFM), READOUT
  Array<int, 1> MPFOMFR;    ///< PROFILE flag: overall compositions, (NPFM), READOUT
  Array<int, 1> MPFPMFR;    ///< PROFILE flag: phase compositions, tracer concentrations, (NPFM), READOUT
  Array<int, 1> MPFPROP;    ///< PROFILE flag: phase and rock-fluid properties, (NPFM), READOUT
  Array<double, 1> TCT;     ///< CONTOUR times [days or pore volumes], (NCTM), READOUT
  Array<int, 1> MCTP;       ///< CONTOUR flag: pressure, (NCTM), READOUT
  Array<int, 1> MCTSAT;     ///< CONTOUR flag: saturations, (NCTM), READOUT
  Array<int, 1> MCTOMFR;    ///< CONTOUR flag: overall compositions, CO2, adsorption, (NCTM), READOUT
  Array<int, 1> MCTPMFR;    ///< CONTOUR flag: phase compositions, tracer concentrations, (NCTM), READOUT
  Array<int, 1> MCTPRO;     ///< CONTOUR flag: phase properties, polymer reduction, (NCTM), READOUT
  Array<int, 1> IPRPERMG;   ///< monitor table row: block number, (NPRPERMM), READOUT
  Array<int, 1> IPRPERMPH;  ///< monitor table row: phase number, (NPRPERMM), READOUT

  // History tables.
  // Record k = 1..NHIST is the last index; HIST_RECORD writes one column per record.
  Array<double, 2> HTIME;     ///< TIME, DT [days], PVINJ, DTPV [pore volumes], (4,NHSM), HIST_RECORD
  Array<double, 2> HCUMINJ;   ///< CUMINJ of each hydrocarbon component [lb-mole], (NCM,NHSM), HIST_RECORD
  Array<double, 1> HWCUMINJ;  ///< water injected [STB], (NHSM), HIST_RECORD
  Array<double, 2> HCUMPRO;   ///< CUMPRO of each hydrocarbon component [lb-mole], (NCM,NHSM), HIST_RECORD
  Array<double, 1> HWCUMPRO;  ///< water produced [STB], (NHSM), HIST_RECORD
  Array<double, 2> HCREC;     ///< recovery of each hydrocarbon component [-], (NCM,NHSM), HIST_RECORD
  Array<double, 2> HCINJR;    ///< injection rate of each component [SCF/day], (NCM,NHSM), HIST_RECORD
  Array<double, 1> HOILREC;   ///< oil recovery -CUMPPH(2)/OOIP [-], (NHSM), HIST_RECORD
  Array<double, 1> HGOR;      ///< positive well GORs over the producer count [MSCF/STB], (NHSM), HIST_RECORD
  Array<double, 1> HWOR;      ///< positive well WORs over the producer count [STB/STB], (NHSM), HIST_RECORD
  Array<double, 1> HPAVG;     ///< pore-volume-weighted average pressure [psia], (NHSM), HIST_RECORD
  Array<double, 2> HCUMPPH;   ///< CUMPPH(1..3) [STB, STB, SCF], (NPM,NHSM), HIST_RECORD
  Array<double, 2> HRATEPH;   ///< sum of producer QWPH [STB/day, STB/day, SCF/day], (NPM,NHSM), HIST_RECORD
  Array<double, 2> HEFFL;     ///< effluent fraction over reference concentration [-], (NCM,NHSM), HIST_RECORD
  CompletionHistory HPWCL;    ///< PWCLEQ of each recorded completion [psia], (well, completion, NHSM), sized
                              ///< after the reservoir section by alloc_completion_history, HIST_RECORD
  Array<double, 2> HTRCUMI;   ///< cumulative tracer injected [tracer amount], (NCMT,NHSM), HIST_RECORD
  Array<double, 2> HTRCUMP;   ///< cumulative tracer produced [tracer amount], (NCMT,NHSM), HIST_RECORD
  Array<double, 2>
      HTRSPARE;  ///< spare tracer history table, allocated and zeroed, never written or read, (NCMT,NHSM)
  Array<double, 3> HTRCONC1;  ///< tracer concentration in produced water, (NWM,NCMT,NHSM), HIST_RECORD
  Array<double, 3> HTRCONC2;  ///< tracer concentration in produced oil, (NWM,NCMT,NHSM), HIST_RECORD
  Array<double, 3> HTRCONC3;  ///< tracer concentration in produced gas, (NWM,NCMT,NHSM), HIST_RECORD
  Array<double, 1> CREF;      ///< reciprocal reference concentration of each component, (NCM), READOUT

  // Per-producer rate history.
  Array<double, 3> HWRATEPH;  ///< producer surface rates per record, (NWM,NPM,NHSM), HIST_RECORD
};

extern OutputCtlGroup OUTPUTCTL;

}  // namespace mrx
