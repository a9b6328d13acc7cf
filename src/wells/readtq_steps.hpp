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
[[noreturn]] void readtq_refuse(std::string_view name, int value, std::string_view allowed, const std::string& where);
/// Refuses value unless it lies in lo..hi.
void readtq_require_range(std::string_view name, int value, int lo, int hi, const std::string& where);

/// The READTQ error block for a well of type code 3 or -3, then the stop at the record just read.
[[noreturn]] void readtq_refuse_constant_volume();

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
