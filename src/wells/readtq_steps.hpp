#pragma once
// The steps of READTQ that work on an injector's stream, and its error block; the water-tracer rate
// the rate routines share.
#include <string>
#include <string_view>

namespace mrx {

/// One well record of a segment as READTQ reads it: the well, its type code, the number of composition
/// lines and the hydrocarbon molar rate QH of the record [lb-mole/day] (the hydrocarbon part of QT for
/// type 1, the converted gas rate for type 4, 0 otherwise).
struct WellRecord {
  int w = 0;
  int code = 0;
  int NCOMP = 0;
  double QH = 0.0;
};

/// The READTQ error block for an item whose value lies outside `allowed`, found in `where` (for
/// example "THE TYPE RECORD OF WELL 2"), then the stop.
[[noreturn]] void readtq_refuse(std::string_view name, int value, std::string_view allowed,
                                const std::string& where);
/// Refuses value unless it lies in lo..hi.
void readtq_require_range(std::string_view name, int value, int lo, int hi, const std::string& where);

/// The READTQ error block for a well of type code 3 or -3, then the stop at the record just read.
[[noreturn]] void readtq_refuse_constant_volume();

/// Refuses an injector whose type record (just read, `where` names it) gives a stream without water
/// (H2OFRAC = 0) and without hydrocarbon composition lines (NCOMP = 0): it would inject nothing.
void readtq_require_stream(int NCOMP, double H2OFRAC, const std::string& where);

/// The stream of a surface-rate injector (type 4) from its water rate QW [STB/day] and gas rate QG
/// [MSCF/day]: the hydrocarbon molar rate QH, the water molar rate, their sum QT [lb-mole/day] and the
/// water fraction of QT (0 for a stream without any rate).
struct SurfaceRateStream {
  double QH, water, QT, H2OFRAC;
};
SurfaceRateStream surface_rate_stream(double QW, double QG);

/// Refuses tracer t, of the tracer line just read, in the stream of a rate injector when its rate cannot
/// be formed: a gas tracer in meq/ml (IUNIT 3).
void require_rate_tracer_unit(int t);

/// Whether the first step of a segment that starts at `start` [days] with step DT would end past the
/// next print time still to come, the first TABLE, PROFILE or CONTOUR time after `start`: the first
/// step of a segment is not cut to the print times. False when the print times count pore volumes
/// (IPV = 1), which a step in days cannot be compared with.
bool first_step_passes_print_time(double start, double DT);

/// First completion of well w: 1 for a completion table (IDIR 4), else LZFIRST.
int first_completion(int w);

/// Injection rate of a water tracer of unit code `unit` (1 to 3) at concentration Ct in the water
/// rate Qw [lb-mole/day]: ppm by mass (1), or per litre of the water at standard pressure (2; 1000
/// times that for 3).
double water_tracer_rate(double Qw, double Ct, int unit);

/// Injection rate TRWELL(w, t) of tracer t of a rate injector from its concentration TRINJC(w, t).
void injected_tracer_rate(const WellRecord& r, int t);

/// Phase split, phase molar densities DENINJ, phase fractions PHFINJ and mass density RHOINJ of the
/// stream of injector r at the conditions of its first completion block, which is left as found.
void injected_stream_properties(const WellRecord& r);

}  // namespace mrx
