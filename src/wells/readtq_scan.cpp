// The start-up scan of the recurrent well data: before the first segment is applied, the whole section
// is read once from where the deck stands, on a reader of its own, for its form and its values. Every
// record must parse, every segment must be complete, and the end record (TM = 0) must be there; the
// times must move forward and the step controls, bottom-hole pressures, control switches, injection
// targets, gas-rate caps and injected compositions must be possible, and every injector must have a
// stream whose rates can be formed. So a deck whose third
// segment is cut off, or whose gas injection ends before it starts or has no stream, stops before the
// first step instead of after the first segments have been computed. The scan stores nothing: READTQ
// still reads and applies each segment when the main program reaches it.
#include <cmath>
#include <limits>
#include <string>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "wells/readtq_steps.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

/// The end criterion that ends a segment by its time (INUG = 1 reads others).
constexpr int TIME_CRITERION = 0;

std::string of_well(std::string_view record, int w) {
  return std::string(record) + " OF WELL " + std::to_string(w);
}

std::string segment_text(int seg) {
  return " OF SEGMENT " + std::to_string(seg);
}

/// The control switch of a rate or pressure well: 0 keeps the control of the record, 1 lets the rate
/// routines switch it (and, for a capped injector, apply its gas-rate cap).
constexpr ValueRange SWITCH_OFF_OR_ON{0.0, 1.0, false, false, "0 OR 1"};

/// The largest magnitude of a well rate, rate target or gas-rate cap, in the item's own units: 1e9
/// lb-moles/d, STB/d or MSCF/d. The largest wells flow some 1e5 STB/d of liquid or 1e6 MSCF/d of gas;
/// a rate beyond the bound is a slip of the exponent, and its moles over a step would overflow the
/// block amounts. Injection is positive, production negative (0 is a shut-in rate).
constexpr double LARGEST_WELL_RATE = 1e9;
constexpr ValueRange INJECTED_MOLES{0.0, LARGEST_WELL_RATE, false, false, "0 TO 1E+09 LB-MOLES/D"};
constexpr ValueRange INJECTED_WATER{0.0, LARGEST_WELL_RATE, false, false, "0 TO 1E+09 STB/D"};
constexpr ValueRange INJECTED_GAS{0.0, LARGEST_WELL_RATE, false, false, "0 TO 1E+09 MSCF/D"};
constexpr ValueRange PRODUCED_MOLES{-LARGEST_WELL_RATE, 0.0, false, false,
                                    "-1E+09 TO 0 LB-MOLES/D (PRODUCTION IS NEGATIVE)"};
constexpr ValueRange PRODUCED_OIL{-LARGEST_WELL_RATE, 0.0, false, false,
                                  "-1E+09 TO 0 STB/D (PRODUCTION IS NEGATIVE)"};

/// The step sizes of the automatic step control [days]: the echo of the segment writes DTMAX and DTMIN
/// in F9.5 fields, which hold at most 999.99999 (nearly three years a step, beyond any segment's need).
constexpr double LARGEST_STEP_SIZE = 999.99999;
constexpr ValueRange STEP_LIMIT{0.0, LARGEST_STEP_SIZE, true, false, "ABOVE 0 AND AT MOST 999.99999 DAYS"};
/// A DTMIN of 0 sets no floor under the automatic steps; with fixed steps neither size is used, but
/// both are echoed.
constexpr ValueRange STEP_FLOOR{0.0, LARGEST_STEP_SIZE, false, false, "0 TO 999.99999 DAYS"};

/// Where the scan stands: the segment it reads, the line of that segment's record (0 until read) and
/// that of the segment before.
struct SegmentPlace {
  int seg = 0;
  int line = 0;
  int previous_line = 0;
};

/// Before a record of the scan: the line that a fault of its reader adds (an end of the file, or a word
/// where a number should stand) names the record looked for and where its segment starts, so that a
/// section cut short (its end record, TM = 0, missing) says what was being read.
void expect_record(ListReader& r, const SegmentPlace& at, const std::string& record) {
  const std::string seg = std::to_string(at.seg);
  std::string hint = "RECURRENT DATA: READING " + record + " OF SEGMENT " + seg;
  if (at.line > 0)
    hint +=
        ", WHOSE SEGMENT RECORD IS LINE " + std::to_string(at.line) + " (THE DATA END WITH A RECORD TM = 0)";
  else if (at.seg > 1)
    hint += " OR THE END RECORD (TM = 0); THE LAST SEGMENT READ, SEGMENT " + std::to_string(at.seg - 1) +
            ", HAS ITS SEGMENT RECORD AT LINE " + std::to_string(at.previous_line);
  r.set_fault_hint(std::move(hint));
}

/// Reads the type record of code `code` for the form only, checking the bottom-hole pressure, the water
/// fraction, the rate targets and an injector's gas-rate cap (an injector's none below 0: a negative
/// target would produce from it; a producer's none above 0) and the control switch; returns NCOMP of an
/// injector (0 for a producer).
int scan_type_record(ListReader& r, const SegmentPlace& at, int w, int code, bool angle) {
  int NCOMP = 0, ISWITCH = 0;
  double QT = 0.0, H2OFRAC = 0.0, PBH = 0.0, RATESC = 0.0, ANG = 0.0, QW = 0.0, QG = 0.0;
  // Value indices in the record of the bottom-hole pressure, the switch and the cap (-1: not read).
  long pbh_at = 0, switch_at = -1, cap_at = -1;
  const std::string of = " OF WELL " + std::to_string(w);
  expect_record(r, at, of_well("THE TYPE RECORD", w));
  r.skip_comments();
  switch (code) {
    case 1:
      r.read("QT H2OFRAC NCOMP ISWITCH PBH", QT, H2OFRAC, NCOMP, ISWITCH, PBH);
      check_read_value("READTQ", "QT" + of, QT, INJECTED_MOLES, 0);
      pbh_at = 4, switch_at = 3;
      break;
    case 2:
      if (angle) {
        r.read("PBH H2OFRAC NCOMP ANG", PBH, H2OFRAC, NCOMP, ANG);
      } else {
        r.read("PBH H2OFRAC NCOMP ISWITCH RATESC", PBH, H2OFRAC, NCOMP, ISWITCH, RATESC);
        switch_at = 3, cap_at = 4;
      }
      break;
    case 4:
      r.read("QPSPEC(1) QPSPEC(3) NCOMP ISWITCH PBH RATESC", QW, QG, NCOMP, ISWITCH, PBH, RATESC);
      check_read_value("READTQ", "QPSPEC(1)" + of, QW, INJECTED_WATER, 0);
      check_read_value("READTQ", "QPSPEC(3)" + of, QG, INJECTED_GAS, 1);
      pbh_at = 4, switch_at = 3, cap_at = 5;
      break;
    case -1:
      r.read("QT ISWITCH PBH", QT, ISWITCH, PBH);
      check_read_value("READTQ", "QT" + of, QT, PRODUCED_MOLES, 0);
      pbh_at = 2, switch_at = 1;
      break;
    case -2:
      if (angle)
        r.read("PBH ANG", PBH, ANG);
      else
        r.read("PBH", PBH);
      break;
    case -4:
      r.read("QPSPEC(2) ISWITCH PBH", QT, ISWITCH, PBH);
      check_read_value("READTQ", "QPSPEC(2)" + of, QT, PRODUCED_OIL, 0);
      pbh_at = 2, switch_at = 1;
      break;
    default:
      break;
  }
  if (switch_at >= 0) check_read_value("READTQ", "ISWITCH" + of, ISWITCH, SWITCH_OFF_OR_ON, switch_at);
  check_read_value("READTQ", "PBH" + of, PBH, WELL_PRESSURE, pbh_at);
  // A cap of 0 is no cap.
  if (cap_at >= 0) check_read_value("READTQ", "RATESC" + of, RATESC, INJECTED_GAS, cap_at);
  if (code == 1 || code == 2) check_read_value("READTQ", "H2OFRAC" + of, H2OFRAC, FRACTION, 1);
  if (code <= 0) return 0;
  const std::string where = of_well("THE TYPE RECORD", w);
  readtq_require_range("NCOMP", NCOMP, 0, COMPONENTS.NC, where);
  if (code == 4) H2OFRAC = surface_rate_stream(QW, QG).H2OFRAC;
  readtq_require_stream(NCOMP, H2OFRAC, where);
  return NCOMP;
}

/// The composition lines of an injector: components in range, fractions in 0..1 summing to 1.
void scan_composition(ListReader& r, const SegmentPlace& at, int w, int NCOMP) {
  const std::string of = " OF WELL " + std::to_string(w);
  double sum = 0.0;
  InputPlace lines;
  for (int l = 1; l <= NCOMP; ++l) {
    int k = 0;
    double z = 0.0;
    expect_record(r, at, of_well("COMPOSITION LINE " + std::to_string(l), w));
    if (l == 1) r.skip_comments();
    r.read("COMPONENT ZINJ", k, z);
    readtq_require_range("COMPONENT", k, 1, COMPONENTS.NC,
                         of_well("COMPOSITION LINE " + std::to_string(l), w));
    check_read_value("READTQ", "ZINJ(" + std::to_string(k) + ")" + of, z, FRACTION, 1);
    sum += z;
    const InputPlace here = r.record_place();
    if (l == 1) lines = here;
    lines.last_line = here.last_line;
  }
  if (std::abs(sum - 1.0) > MOLE_FRACTION_SUM_TOLERANCE)
    refuse_deck_value("READTQ", "THE SUM OF ZINJ" + of, sum, "1 WITHIN 1E-6", lines);
}

/// The tracer lines of an injector; a rate injector (type 1 or 4) must be able to form each tracer's rate.
void scan_tracers(ListReader& r, const SegmentPlace& at, int w, int code) {
  const int NCTR = TRACERS.NCTR;
  int NCOMPT = 0;
  expect_record(r, at, of_well("THE TRACER COUNT", w));
  r.skip_comments();
  r.read("NCOMPT", NCOMPT);
  readtq_require_range("NCOMPT", NCOMPT, 0, NCTR, of_well("THE TRACER COUNT", w));
  if (NCOMPT <= 0) return;
  for (int l = 1; l <= NCOMPT; ++l) {
    int t = 0;
    double conc = 0.0;
    expect_record(r, at, of_well("TRACER LINE " + std::to_string(l), w));
    if (l == 1) r.skip_comments();
    r.read("TRACER TRINJC", t, conc);
    readtq_require_range("TRACER", t, 1, NCTR, of_well("TRACER LINE " + std::to_string(l), w));
    if (code == 1 || code == 4) require_rate_tracer_unit(t);
  }
}

/// Well record l of segment at.seg.
void scan_well_record(ListReader& r, const SegmentPlace& at, int l) {
  const int seg = at.seg;
  int w = 0, code = 0;
  expect_record(r, at, "WELL RECORD " + std::to_string(l));
  r.skip_comments();
  r.read("WELL IWTYPE", w, code);
  readtq_require_range("WELL NO.", w, 1, WELLS.NW, "A WELL RECORD" + segment_text(seg));
  readtq_require_range("IWTYPE", code, -4, 4, of_well("THE WELL RECORD", w));
  // Codes 3 and -3 have no record to read.
  if (code == 3 || code == -3) readtq_refuse_constant_volume();
  if (code == 0) return;
  const int NCOMP = scan_type_record(r, at, w, code, GRID.INUG == 1);
  if (code > 0 && NCOMP >= 1) scan_composition(r, at, w, NCOMP);
  if (code > 0 && TRACERS.IFLAGT >= 1) scan_tracers(r, at, w, code);
}

/// The first of times(1..count) after `start`; +infinity for none. The rows are in increasing order.
double next_row_after(double start, int count, const Array<double, 1>& times) {
  for (int i = 1; i <= count; ++i)
    if (times(i) > start) return times(i);
  return std::numeric_limits<double>::infinity();
}

}  // namespace

bool first_step_passes_print_time(double start, double DT) {
  const auto& O = OUTPUTCTL;
  if (O.IPV != 0) return false;
  const double end = start + DT;
  return end > next_row_after(start, O.NPR, O.TPR) || end > next_row_after(start, O.NPF, O.TPF) ||
         end > next_row_after(start, O.NCT, O.TCT);
}

void scan_recurrent_data() {
  const auto& RC = RUNCONTROL;
  const ListReader& deck = reader(DECK_UNIT);
  ListReader r(deck.name(), deck.name());
  r.skip_lines(deck.line());

  // The clock a segment starts from: the initial time (pore volumes injected with IPV = 1) of a new run,
  // then the end of the previous segment. A restart passes over the segments that end before its
  // time, so there only the order of the segments is checked.
  double start =
      RC.ISTART == 2 ? -std::numeric_limits<double>::infinity() : (OUTPUTCTL.IPV == 0 ? RC.TIME : RC.PVINJ);
  SegmentPlace at;
  for (int seg = 1;; ++seg) {
    double TM = 0.0, DT = 0.0, GORLIM = 0.0, WORLIM = 0.0;
    int NWELLS = 0;
    at = {seg, 0, at.line};
    expect_record(r, at, "THE SEGMENT RECORD TM DT NWELLS GORLIM WORLIM");
    r.skip_comments();
    r.read("TM DT NWELLS GORLIM WORLIM", TM, DT, NWELLS, GORLIM, WORLIM);
    const std::string of = segment_text(seg);
    // TM = 0 is the end record; nothing after it is read.
    if (TM == 0.0) return;
    check_read_value("READTQ", "TM" + of, TM,
                     {0.0, NO_BOUND, true, false, "ABOVE 0, OR 0 FOR THE END RECORD"});
    check_read_value("READTQ", "DT" + of, DT, POSITIVE, 1);
    const InputPlace segment_place = r.record_place();
    at.line = segment_place.first_line;

    int IESOCF = TIME_CRITERION;
    if (GRID.INUG == 1) {
      int IHCLIM = 0;
      double HCLIM = 0.0, H2OLIM = 0.0;
      expect_record(r, at, "THE END-CRITERION RECORD IESOCF IHCLIM HCLIM H2OLIM");
      r.skip_comments();
      r.read("IESOCF IHCLIM HCLIM H2OLIM", IESOCF, IHCLIM, HCLIM, H2OLIM);
      const std::string where = "THE END-CRITERION RECORD" + of;
      readtq_require_range("IESOCF", IESOCF, 0, 2, where);
      if (IESOCF == 1) readtq_require_range("IHCLIM", IHCLIM, 1, COMPONENTS.NC, where);
    }
    // The first step of the segment may not pass the next print time (READTQ stops there too); a
    // segment whose start is unknown (after one that ends by an injected amount, or on a restart) is
    // checked when READTQ reaches it.
    if (std::isfinite(start) && first_step_passes_print_time(start, DT)) {
      write_fmt(ECHO_UNIT, "/ 1X '***** ERROR *****' / 1X ' TABLE TIMES ARE BEYOND SIMULATION TIMES'");
      stop_at(segment_place);
    }
    // A segment that ends by its time must end after it starts, by more than the tolerance of the
    // segment-end test (within it the segment would end the run before its first step); one that ends
    // by an injected amount leaves the start of the next unknown.
    if (IESOCF == TIME_CRITERION) {
      if (!(TM > start + SEGMENT_END_TOLERANCE)) {
        const std::string allowed =
            seg == 1 ? "ABOVE THE INITIAL TIME " + value_text(start)
                     : "ABOVE TM OF SEGMENT " + std::to_string(seg - 1) + " = " + value_text(start);
        refuse_deck_value("READTQ", "TM" + of, TM, allowed, segment_place);
      }
      start = TM;
    } else {
      start = -std::numeric_limits<double>::infinity();
    }

    double DTMAX = 0.0, DTMIN = 0.0, DSLIM = 0.0, DPLIM = 0.0, DVLIM = 0.0, DMFACT = 0.0;
    expect_record(r, at, "THE STEP CONTROLS DTMAX DTMIN DSLIM DPLIM DVLIM DMFACT");
    r.skip_comments();
    r.read("DTMAX DTMIN DSLIM DPLIM DVLIM DMFACT", DTMAX, DTMIN, DSLIM, DPLIM, DVLIM, DMFACT);
    // The automatic step control works between DTMIN and DTMAX; fixed steps use neither.
    check_read_value("READTQ", "DTMAX" + of, DTMAX, RC.MDT == 1 ? STEP_LIMIT : STEP_FLOOR, 0);
    check_read_value("READTQ", "DTMIN" + of, DTMIN, STEP_FLOOR, 1);
    if (RC.MDT == 1) {
      if (DTMIN > DTMAX) {
        warn_deck_value("DTMIN = " + value_text(DTMIN) + " ABOVE DTMAX = " + value_text(DTMAX) + of + " (" +
                        place_text(r.record_place()) + "): THE STEPS ARE DTMAX");
      }
    }
    for (int l = 1; l <= NWELLS; ++l) scan_well_record(r, at, l);
  }
}

}  // namespace mrx
