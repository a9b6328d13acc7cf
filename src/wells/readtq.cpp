// READTQ: one segment of the recurrent well data per call, read from the deck, echoed, and stored as
// the well controls and step controls of the segment.
//
// A segment: the segment record (TM, DT, NWELLS, GORLIM, WORLIM), with INUG = 1 the end criterion, the
// step controls, then NWELLS well records. A record with TM <= 0 or DT <= 0 ends the recurrent data and
// nothing after it is read. A well record resets the well, reads the record of its type code and, for an
// injector, its composition lines, its tracer lines (IFLAGT >= 1) and the properties of its stream. A
// well that a segment does not list keeps everything it had. Every group is three comment lines and a
// record; the composition and tracer lines follow one another without comment lines.
//
// Refused with an error block naming the record and the value: a well number outside 1..NW, a type code
// outside -4..4 (and 3 or -3, which have their message), a component outside 1..NC or NCOMP outside
// 0..NC, a tracer outside 1..NCTR or NCOMPT outside 0..NCTR, IESOCF outside 0..2, IHCLIM outside 1..NC
// with IESOCF = 1, an injector whose stream has neither water nor hydrocarbon, and an injector without
// a first completion block. The gas slot of the surface flash and of an injected stream is there
// whatever NPM: the well streams and the flash keep three phase slots.
//
// The echo writes each record in the columns of its heading. A value that the record accepts but whose
// fixed-point field cannot hold it (a gas rate of 1E+06 MSCF/D in F9.3, a producer's 10000 psia in
// F9.4, an unchecked step control or tracer concentration) is written in the E form of the same width.
#include <string>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "wells/readtq_steps.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

const double FT3_PER_STB = sp(5.615);         // water, stock-tank barrels to cubic feet
const double MOLES_PER_MSCF = sp(2.6357408);  // gas, thousand standard cubic feet to lb-moles

constexpr std::string_view SEGMENT_ECHO =
    "/ 9X 'TM(D)' 5X 'DT(D)' 1X 'NWELLS' 1X 'GORLIM(MSCF/STB)' 1X 'WORLIM(STB/STB)' "
    "/ 1X F11.4 F9.4 7X I3 2X E15.6 1X E15.6";
constexpr std::string_view END_CRITERION_ECHO =
    "12X 'IESOCF' 8X 'IHCLIM' 2X 'HCLIM (LB-MOLES)' 2X 'H2OLIM (STB)' / 1X I2 1X I2 2(1X E12.5)";
constexpr std::string_view STEP_CONTROL_ECHO =
    "/ 6X 'DTMAX(D)' 2X 'DTMIN(D)' 2X 'DSLIM' 5X 'DPLIM' 5X 'DVLIM' 4X 'DMFACT' / 1X 6(1X F9.5)";
constexpr std::string_view TYPE1_ECHO =
    "3X 'WELL NO.' 2X 'INJECTOR' 1X 'QT(MOL/D)' 1X 'H2O FRAC.' 5X 'NCOMP' 3X 'ISWITCH' 6X 'PBHC(PSI)' 1X "
    "/ 8X I3 8X I2 1X E10.3 1X F9.4 8X I2 9X I1 6X F9.3";
constexpr std::string_view TYPE2_ECHO =
    "3X 'WELL NO.' 2X 'INJECTOR' 1X 'PBH(PSIA)' 1X 'H2O FRAC.' 4X 'NCOMP' 4X 'ISWITCH' 4X 'RATESC' "
    "/ 8X I3 8X I2 1X F9.3 1X F9.4 7X I3 9X I1 1X F9.3";
constexpr std::string_view TYPE2_ANGLE_ECHO =
    "3X 'WELL NO.' 2X 'INJECTOR' 1X 'PBH(PSIA)' 1X 'H2O FRAC.' 4X 'NCOMP' 1X 'ANG(RAD)' "
    "/ 8X I3 8X I2 1X F9.3 1X F9.4 7X I3 1X E15.6";
constexpr std::string_view TYPE4_ECHO =
    "3X 'WELL NO.' 2X 'INJECTOR' 1X 'WATER RATE(STB/D)' 1X 'GAS RATE(MSCF/D)' 5X 'NCOMP' 3X 'ISWITCH' 6X "
    "'PBHC(PSI)' 6X 'RATESC' / 8X I3 8X I2 1X E10.3 6X F10.3 16X I2 9X I1 1X F9.3 7X F9.3";
constexpr std::string_view TYPE_M1_ECHO =
    "3X 'WELL NO.' 2X 'PRODUCER' 1X 'QT(MOL/D)' 3X 'ISWITCH' 1X 'PBH(PSIA)' / 8X I3 8X I2 1X E10.3 9X I1 1X "
    "F9.4";
constexpr std::string_view TYPE_M2_ECHO = "3X 'WELL NO.' 2X 'PRODUCER' 1X 'PBH(PSIA)' / 8X I3 8X I2 1X F9.3";
constexpr std::string_view TYPE_M2_ANGLE_ECHO =
    "3X 'WELL NO.' 2X 'PRODUCER' 1X 'PBH(PSIA)' 1X 'ANG(RAD)' / 8X I3 8X I2 1X F9.3 1X F9.3";
constexpr std::string_view TYPE_M4_ECHO =
    "3X 'WELL NO.' 2X 'PRODUCER' 1X 'OIL RATE(STB/D)' 1X 'ISWITCH' 1X 'MIN. PBH(PSI)' "
    "/ 8X I3 8X I2 1X E15.5 9X I1 1X F13.4";

std::string of_well(std::string_view record, int w) {
  return std::string(record) + " OF WELL " + std::to_string(w);
}

std::string of_segment(std::string_view record) {
  return std::string(record) + " OF SEGMENT " + std::to_string(RUNCONTROL.ISEG);
}

/// The reports of the state at the end of the previous segment (INUG = 1); at the end record the last
/// history report of the run. The store holds the size of the last step taken, `last_dt`, which the
/// segment record just read has replaced: a restart from it goes on with the steps of that segment.
void report_previous_segment(bool last, double last_dt) {
  const auto& O = OUTPUTCTL;
  if (O.NPF > 0) PRINT_PROFILE();
  if (O.NCT > 0) PRINT_CONTOUR();
  if (O.NPR > 0 && (SIZES.IRDVAR == 0 || SIZES.IRDVAR == 1)) PRINT_TABLE();
  if (last)
    PRINT_HISTORY();
  else
    print_history_when_doubled();
  if (RUNCONTROL.ISTORE == 1) {
    auto& RC = RUNCONTROL;
    const double segment_dt = RC.DT;
    RC.DT = last_dt;
    WRITE_STORE();
    RC.DT = segment_dt;
  }
}

/// The segment's first step may not pass the next print time still to come. On a restart, the run that
/// wrote the store took the first step of a segment that the restart passes over or goes on with from
/// the store's step position: the restart's next step there is the one the continuous run takes after
/// the store, sized as any later step of a segment.
void check_print_times() {
  if (restart_segment_begun()) return;
  if (!first_step_passes_print_time(RUNCONTROL.TIME, RUNCONTROL.DT)) return;
  write_fmt(ECHO_UNIT, "/ 1X '***** ERROR *****' / 1X ' TABLE TIMES ARE BEYOND SIMULATION TIMES'");
  // The segment record was read last: its DT passes the next print time.
  stop_at(last_read_place(1));
}

void read_end_criterion(ListReader& deck) {
  auto& RC = RUNCONTROL;
  deck.skip_comments();
  deck.read("IESOCF IHCLIM HCLIM H2OLIM", RC.IESOCF, RC.IHCLIM, RC.HCLIM, RC.H2OLIM);
  write_fmt(ECHO_UNIT, END_CRITERION_ECHO, RC.IESOCF, RC.IHCLIM, RC.HCLIM, RC.H2OLIM);
  const std::string where = of_segment("THE END-CRITERION RECORD");
  readtq_require_range("IESOCF", RC.IESOCF, 0, 2, where);
  if (RC.IESOCF == 1) readtq_require_range("IHCLIM", RC.IHCLIM, 1, COMPONENTS.NC, where);
}

void read_step_controls(ListReader& deck) {
  auto& RC = RUNCONTROL;
  deck.skip_comments();
  deck.read("DTMAX DTMIN DSLIM DPLIM DVLIM DMFACT", RC.DTMAX, RC.DTMIN, RC.DSLIM, RC.DPLIM, RC.DVLIM,
            RC.DMFACT);
  write_fmt(ECHO_UNIT, STEP_CONTROL_ECHO, fitted(RC.DTMAX), fitted(RC.DTMIN), fitted(RC.DSLIM),
            fitted(RC.DPLIM), fitted(RC.DVLIM), fitted(RC.DMFACT));
}

/// Clears the controls, rates and injected-stream properties of well w, its completion rates with
/// them: the transport adds WCOMPF of every well whatever its state and the rate routines skip a shut
/// well, so a well a segment shuts would otherwise go on injecting or producing the rates of its last
/// step while the totals book nothing.
void reset_well(int w) {
  auto& W = WELLS;
  const int NP = COMPONENTS.NP;
  W.QWTOT(w) = 0.0;
  W.RHOINJ(w) = 0.0;
  W.PBH(w) = 0.0;
  W.QT(w) = 0.0;
  W.QTW(w) = 0.0;
  W.H2OFRAC(w) = 0.0;
  W.H2OFW(w) = 0.0;
  for (int p = 1; p <= NP; ++p) {
    W.QPSPEC(w, p) = 0.0;
    W.QWPH(w, p) = 0.0;
    W.PHFINJ(w, p) = 0.0;
    W.DENINJ(w, p) = 0.0;
    W.QVPH(w, p) = 0.0;
  }
  for (int k = 1; k <= COMPONENTS.NC; ++k) W.ZINJ(w, k) = 0.0;
  for (int k = 1; k <= COMPONENTS.NC1; ++k) W.QWCOMP(w, k) = 0.0;
  const int NL = int(W.QWCL.extent(2));
  for (int l = 1; l <= NL; ++l) {
    W.QWCL(w, l) = 0.0;
    for (int k = 1; k <= COMPONENTS.NC1; ++k) W.WCOMPF(w, l, k) = 0.0;
  }
}

/// The bottom-hole pressure of a pressure-controlled well is its first completion's pressure.
void set_first_completion_pressure(int w) {
  auto& W = WELLS;
  const int l1 = first_completion(w);
  W.PWCL(w, l1) = W.PBH(w);
  W.PWCLEQ(w, l1) = W.PBH(w);
}

/// The record of the type code: reads it, echoes it and sets the controls that follow from it.
void read_type_record(ListReader& deck, WellRecord& r) {
  auto& W = WELLS;
  const int w = r.w;
  const int NC1 = COMPONENTS.NC1;
  const bool angle = GRID.INUG == 1;
  if (r.code == 0) return;
  deck.skip_comments();
  switch (r.code) {
    case 1:
      deck.read("QT H2OFRAC NCOMP ISWITCH PBH", W.QT(w), W.H2OFRAC(w), r.NCOMP, W.ISWITCH(w), W.PBH(w));
      write_fmt(ECHO_UNIT, TYPE1_ECHO, w, r.code, W.QT(w), W.H2OFRAC(w), r.NCOMP, W.ISWITCH(w), W.PBH(w));
      W.QTW(w) = W.QT(w);
      W.H2OFW(w) = W.H2OFRAC(w);
      W.QWCOMP(w, NC1) = W.H2OFRAC(w) * W.QT(w);
      r.QH = W.QT(w) - W.H2OFRAC(w) * W.QT(w);
      break;
    case 2:
      if (angle) {
        deck.read("PBH H2OFRAC NCOMP ANG", W.PBH(w), W.H2OFRAC(w), r.NCOMP, W.ANG(w));
        write_fmt(ECHO_UNIT, TYPE2_ANGLE_ECHO, w, r.code, W.PBH(w), W.H2OFRAC(w), r.NCOMP, W.ANG(w));
      } else {
        deck.read("PBH H2OFRAC NCOMP ISWITCH RATESC", W.PBH(w), W.H2OFRAC(w), r.NCOMP, W.ISWITCH(w),
                  W.RATESC(w));
        write_fmt(ECHO_UNIT, TYPE2_ECHO, w, r.code, W.PBH(w), W.H2OFRAC(w), r.NCOMP, W.ISWITCH(w),
                  fitted(W.RATESC(w)));
      }
      set_first_completion_pressure(w);
      W.H2OFW(w) = W.H2OFRAC(w);
      break;
    case 4: {
      deck.read("QPSPEC(1) QPSPEC(3) NCOMP ISWITCH PBH RATESC", W.QPSPEC(w, 1), W.QPSPEC(w, 3), r.NCOMP,
                W.ISWITCH(w), W.PBH(w), W.RATESC(w));
      write_fmt(ECHO_UNIT, TYPE4_ECHO, w, r.code, W.QPSPEC(w, 1), fitted(W.QPSPEC(w, 3)), r.NCOMP,
                W.ISWITCH(w), W.PBH(w), fitted(W.RATESC(w)));
      W.QWPH(w, 1) = W.QPSPEC(w, 1);
      W.QWPH(w, 3) = W.QPSPEC(w, 3);
      const SurfaceRateStream s = surface_rate_stream(W.QPSPEC(w, 1), W.QPSPEC(w, 3));
      r.QH = s.QH;
      W.QWCOMP(w, NC1) = s.water;
      W.QT(w) = s.QT;
      W.QTW(w) = W.QT(w);
      W.H2OFRAC(w) = s.H2OFRAC;
      W.H2OFW(w) = W.H2OFRAC(w);
      break;
    }
    case -1:
      deck.read("QT ISWITCH PBH", W.QT(w), W.ISWITCH(w), W.PBH(w));
      write_fmt(ECHO_UNIT, TYPE_M1_ECHO, w, r.code, W.QT(w), W.ISWITCH(w), fitted(W.PBH(w)));
      W.QTW(w) = W.QT(w);
      break;
    case -2:
      if (angle) {
        deck.read("PBH ANG", W.PBH(w), W.ANG(w));
        write_fmt(ECHO_UNIT, TYPE_M2_ANGLE_ECHO, w, r.code, W.PBH(w), fitted(W.ANG(w)));
      } else {
        deck.read("PBH", W.PBH(w));
        write_fmt(ECHO_UNIT, TYPE_M2_ECHO, w, r.code, W.PBH(w));
      }
      set_first_completion_pressure(w);
      break;
    case -4:
      deck.read("QPSPEC(2) ISWITCH PBH", W.QPSPEC(w, 2), W.ISWITCH(w), W.PBH(w));
      write_fmt(ECHO_UNIT, TYPE_M4_ECHO, w, r.code, W.QPSPEC(w, 2), W.ISWITCH(w), W.PBH(w));
      W.QWPH(w, 2) = W.QPSPEC(w, 2);
      W.QTW(w) = 0.0;
      W.H2OFW(w) = 0.0;
      break;
  }
}

/// The checks of an injector's type record: the composition count and a stream to inject.
void check_injector(const WellRecord& r) {
  const std::string where = of_well("THE TYPE RECORD", r.w);
  readtq_require_range("NCOMP", r.NCOMP, 0, COMPONENTS.NC, where);
  readtq_require_stream(r.NCOMP, WELLS.H2OFRAC(r.w), where);
}

/// Line l of a run of numbered lines of well w (composition or tracer lines): a number in 1..n, named
/// `item` in the messages, and a value.
void read_numbered_line(ListReader& deck, std::string_view item, std::string_view names, int n,
                        std::string_view line, int l, int w, int& number, double& value) {
  deck.read(names, number, value);
  readtq_require_range(item, number, 1, n, of_well(std::string(line) + " " + std::to_string(l), w));
}

/// The NCOMP composition lines of an injector.
void read_composition(ListReader& deck, const WellRecord& r) {
  auto& W = WELLS;
  const auto& C = COMPONENTS;
  deck.skip_comments();
  write_fmt(ECHO_UNIT, "2X 'COMP. NO.' 1X 'COMP. NAME' 1X 'MOLE FRAC'");
  for (int l = 1; l <= r.NCOMP; ++l) {
    int k = 0;
    double z = 0.0;
    read_numbered_line(deck, "COMPONENT", "COMPONENT ZINJ", C.NC, "COMPOSITION LINE", l, r.w, k, z);
    write_fmt(ECHO_UNIT, "9X I2 3X 2A4 1X F9.5", k, C.CNAME(k, 1), C.CNAME(k, 2), z);
    W.ZINJ(r.w, k) = z;
    if (r.code == 1 || r.code == 4) W.QWCOMP(r.w, k) = z * r.QH;
  }
}

/// The tracer concentrations of an injector's stream and, for a rate injector, the tracer rates.
void read_tracers(ListReader& deck, const WellRecord& r) {
  auto& T = TRACERS;
  deck.skip_comments();
  deck.read("NCOMPT", T.NCOMPT);
  write_fmt(ECHO_UNIT, "4X 'NCOMPT' / 9X I2", T.NCOMPT);
  readtq_require_range("NCOMPT", T.NCOMPT, 0, T.NCTR, of_well("THE TRACER COUNT", r.w));
  if (T.NCOMPT <= 0) return;
  deck.skip_comments();
  write_fmt(ECHO_UNIT, "1X 'TRACER NO.' 1X 'TRACER NAME' 5X 'CONCENTRATION'");
  for (int l = 1; l <= T.NCOMPT; ++l) {
    int t = 0;
    double conc = 0.0;
    read_numbered_line(deck, "TRACER", "TRACER TRINJC", T.NCTR, "TRACER LINE", l, r.w, t, conc);
    write_fmt(ECHO_UNIT, "9X I2 4X A8 3X F15.5", t, T.NAMET(t), fitted(conc));
    T.TRINJC(r.w, t) = conc;
    if (r.code == 1 || r.code == 4) injected_tracer_rate(r, t);
  }
}

/// One well record: the code record, the reset, the type record and the lines of an injector.
void read_well_record(ListReader& deck) {
  auto& W = WELLS;
  WellRecord r;
  deck.skip_comments();
  deck.read("WELL IWTYPE", r.w, r.code);
  const std::string where = of_segment("A WELL RECORD");
  readtq_require_range("WELL NO.", r.w, 1, W.NW, where);
  W.IWTYPE(r.w) = r.code;
  W.IWTYPE0(r.w) = r.code;
  readtq_require_range("IWTYPE", r.code, -4, 4, of_well("THE WELL RECORD", r.w));
  if (r.code == 3 || r.code == -3) readtq_refuse_constant_volume();
  reset_well(r.w);
  read_type_record(deck, r);
  const bool injector = r.code > 0;
  if (injector) check_injector(r);
  if (injector && r.NCOMP >= 1) read_composition(deck, r);
  if (TRACERS.IFLAGT >= 1) {
    for (int t = 1; t <= TRACERS.NCTR; ++t) {
      TRACERS.TRINJC(r.w, t) = 0.0;
      TRACERS.TRWELL(r.w, t) = 0.0;
    }
    if (injector) read_tracers(deck, r);
  }
  if (injector) injected_stream_properties(r);
}

}  // namespace

void readtq_refuse_constant_volume() {
  write_fmt(ECHO_UNIT,
            "1X '****** ERROR ******' / 1X 'CANNOT SPECIFY CONSTANT RESERVOIR VOLUME ' "
            "'FOR AN INJECTOR OR PRODUCER.' / 1X 'PROGRAM ABORTED AT SUBROUTINE READTQ'");
  stop_at_last_read();
}

void readtq_require_stream(int NCOMP, double H2OFRAC, const std::string& where) {
  if (NCOMP != 0 || H2OFRAC != 0.0) return;
  write_fmt(
      ECHO_UNIT,
      "1X '****** ERROR ******' / 1X 'AN INJECTED STREAM WITHOUT WATER AND WITHOUT HYDROCARBON "
      "COMPONENTS IN ' A / 1X 'H2OFRAC =' F9.4 3X 'NCOMP =' I6 / 1X 'PROGRAM ABORTED AT SUBROUTINE READTQ'",
      where, H2OFRAC, NCOMP);
  stop_at_last_read();
}

SurfaceRateStream surface_rate_stream(double QW, double QG) {
  SurfaceRateStream s;
  s.QH = QG * MOLES_PER_MSCF;
  s.water = ROCKFLUID.DENSWS * FT3_PER_STB * QW;
  s.QT = s.QH + s.water;
  // No rate at all: a stream without water.
  s.H2OFRAC = s.QT != 0.0 ? s.water / s.QT : 0.0;
  return s;
}

void readtq_refuse(std::string_view name, int value, std::string_view allowed, const std::string& where) {
  write_fmt(
      ECHO_UNIT,
      "1X '****** ERROR ******' / 1X 'IMPROPER VALUE OF ' A ' IN ' A / 1X A ' =' I6 3X '(ALLOWED: ' A ')' "
      "/ 1X 'PROGRAM ABORTED AT SUBROUTINE READTQ'",
      name, where, name, value, allowed);
  stop_at_last_read();
}

void readtq_require_range(std::string_view name, int value, int lo, int hi, const std::string& where) {
  if (value >= lo && value <= hi) return;
  const std::string allowed = lo == hi       ? std::to_string(lo)
                              : lo + 1 == hi ? std::to_string(lo) + " OR " + std::to_string(hi)
                                             : std::to_string(lo) + " TO " + std::to_string(hi);
  readtq_refuse(name, value, allowed, where);
}

int first_completion(int w) {
  return WELLS.IDIR(w) == 4 ? 1 : WELLS.LZFIRST(w);
}

void READTQ() {
  ListReader& deck = reader(DECK_UNIT);
  auto& RC = RUNCONTROL;
  auto& W = WELLS;

  // The segment record.
  int NWELLS = 0;
  const double last_dt = RC.DT;
  deck.skip_comments();
  deck.read("TM DT NWELLS GORLIM WORLIM", RC.TM, RC.DT, NWELLS, W.GORLIM, W.WORLIM);
  write_fmt(ECHO_UNIT, SEGMENT_ECHO, fitted(RC.TM), fitted(RC.DT), NWELLS, W.GORLIM, W.WORLIM);

  // From the second segment on, the variable-width grids report the state the previous one reached
  // (a store taken here belongs to that segment, whose number it carries).
  if (RC.ISEG >= 1 && GRID.INUG == 1) report_previous_segment(RC.TM <= 0.0 || RC.DT <= 0.0, last_dt);
  RC.ISEG += 1;
  RC.IESOCF = 0;

  // The end of the recurrent data.
  if (RC.TM <= 0.0 || RC.DT <= 0.0) return;

  check_print_times();
  if (GRID.INUG == 1) read_end_criterion(deck);
  read_step_controls(deck);
  for (int l = 1; l <= NWELLS; ++l) read_well_record(deck);
}

}  // namespace mrx
