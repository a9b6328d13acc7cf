#pragma once
// The range check of a value read from the deck or a data file. A value that cannot be physically
// (a negative porosity, a residual saturation of 2, a zero well radius) stops the run before any step
// with the reader's error block on the echo file, copied to the console:
//     ***** ERROR *****
//     PROGRAM STOPPED IN SUBROUTINE <routine> DUE TO AN IMPOSSIBLE VALUE OF <item>
//     <item> = <value>   (ALLOWED: <range>)
//     *** VALUE IN ERROR: FILE <file>, LINE <n>
// The place comes from the list-directed reader that read the value (last_read_place), so no routine
// writes a line number itself. Values that are odd but possible are not refused here.
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "core/listread.hpp"
#include "core/stop.hpp"

namespace mrx {

/// What a value may be: lo..hi, each end open or closed, and how a message says it.
struct ValueRange {
  double lo;
  double hi;
  bool lo_open;
  bool hi_open;
  std::string_view text;  ///< "0 TO 1", "ABOVE 0", ...
};

constexpr double NO_BOUND = std::numeric_limits<double>::infinity();

/// A fraction of a whole: porosity, saturations, mole fractions, end-point relative permeabilities.
inline constexpr ValueRange FRACTION{0.0, 1.0, false, false, "0 TO 1"};
/// Zero or more: permeability, compressibility, salinity, pressures.
inline constexpr ValueRange NON_NEGATIVE{0.0, NO_BOUND, false, false, "0 OR ABOVE"};
/// Above zero: radii, densities, viscosities, molecular weights, critical properties, moduli, steps.
inline constexpr ValueRange POSITIVE{0.0, NO_BOUND, true, false, "ABOVE 0"};
/// An option switched off (0) or on (1), where no other code has a meaning.
inline constexpr ValueRange OFF_OR_ON{0.0, 1.0, false, false, "0 OR 1"};
/// Poisson's ratio of a stable isotropic solid.
inline constexpr ValueRange POISSON_RATIO{-1.0, 0.5, true, true, "ABOVE -1 AND BELOW 0.5"};
/// A grid index or count that must be 1 or more.
inline constexpr ValueRange FIRST_INDEX{1.0, NO_BOUND, false, false, "1 OR ABOVE"};
/// Sum of mole fractions: 1 within this tolerance.
constexpr double MOLE_FRACTION_SUM_TOLERANCE = 1e-6;
// The pressure and time ranges below are each that of one quantity wherever the program meets it: the
// deck's readers refuse a value outside, the restart reader refuses a stored value outside, and a run
// does not go on from a state outside (so that every store it writes restarts).

/// The largest pressure [psia] of a well or a block: no reservoir or well reaches 50000 psia (the deepest
/// and hottest reservoirs some 30000).
constexpr double LARGEST_PRESSURE = 50000.0;
/// A bottom-hole pressure, the target of a pressure well and the limit of a rate well; an average
/// pressure of the history records.
inline constexpr ValueRange WELL_PRESSURE{0.0, LARGEST_PRESSURE, false, false, "0 TO 50000 PSIA"};
/// The flowing pressure of a completion, as the run forms it and the store keeps it. A pressure well's
/// completions lie its bottom-hole pressure plus the head of the wellbore above them (up to 50000 PSIA
/// and that head), and those of a rate well at the pressure its rate needs (the step of a switch
/// included), which no range of the deck bounds; the run goes on from either. So it is bounded only as
/// the store bounds its amounts and rates, at 1E+150.
constexpr double LARGEST_COMPLETION_PRESSURE = 1e150;
inline constexpr ValueRange COMPLETION_PRESSURE{-LARGEST_COMPLETION_PRESSURE, LARGEST_COMPLETION_PRESSURE,
                                                false, false, "-1E+150 TO 1E+150 PSIA"};
/// The pressure of a block, which the equation of state divides by: the initial pressures of the deck
/// (READIC), the block pressures and the geomechanics reference pressures of a store (READ_RESTART),
/// and the pressure of every block after a step.
inline constexpr ValueRange BLOCK_PRESSURE{0.0, LARGEST_PRESSURE, true, false,
                                           "ABOVE 0 AND AT MOST 50000 PSIA"};
/// The time of a run [days]: the start time of the deck (READIC) and the time of a store, not negative,
/// and within single precision, in which the run compares it with the segment ends and reports it.
inline constexpr ValueRange TIME_RANGE{0.0, double(std::numeric_limits<float>::max()), false, false,
                                       "0 TO 3.4E+38 (A SINGLE-PRECISION REAL)"};
/// The name under which the reader of the components remembers the place of their critical data, the
/// record from which the equation of state forms every phase property.
inline constexpr const char* CRITICAL_DATA_ITEM = "PCRIT TCRIT VCRIT CMW ACEN PARACH VSHIFT";
/// The names under which it remembers the other records of the equation of state: the Omega
/// coefficients and the two tables of binary coefficients ("CIJ", "DIJ").
inline constexpr const char* OMEGA_ITEM = "OMEGAA OMEGAB";
/// Temperatures in degrees Fahrenheit that lie above absolute zero.
inline constexpr ValueRange ABOVE_ABSOLUTE_ZERO_F{-459.67, NO_BOUND, true, false,
                                                  "ABOVE -459.67 (ABSOLUTE ZERO)"};

/// lo <(=) v <(=) hi; a value that is not a number lies in no range.
inline bool in_range(double v, const ValueRange& r) {
  if (std::isnan(v)) return false;
  const bool above = r.lo_open ? v > r.lo : v >= r.lo;
  const bool below = r.hi_open ? v < r.hi : v <= r.hi;
  return above && below;
}

/// Whether block pressure p [psia] lies in BLOCK_PRESSURE, the range in which the deck gives initial
/// pressures and the restart reader takes stored ones (a NaN lies outside): a step that leaves a block
/// outside it has made a state whose store would not restart, and the run must not go on from it. For the
/// message of such a stop, BLOCK_PRESSURE.text says the range.
inline bool block_pressure_in_range(double p) {
  return in_range(p, BLOCK_PRESSURE);
}

/// Writes the error block of an impossible value on the echo file and stops at `where`; the value is
/// shown as refused_value_text shows it against `range` (when given, the range `allowed` describes).
[[noreturn]] void refuse_deck_value(std::string_view routine, std::string_view item, double value,
                                    std::string_view allowed, const InputPlace& where,
                                    const ValueRange* range = nullptr);

/// The value of `item` at `where` must lie in r.
inline void check_deck_value(std::string_view routine, std::string_view item, double value,
                             const ValueRange& r, const InputPlace& where) {
  if (!in_range(value, r)) refuse_deck_value(routine, item, value, r.text, where, &r);
}

/// Value k (0-based) of the record the last reader read must lie in r.
inline void check_read_value(std::string_view routine, std::string_view item, double value,
                             const ValueRange& r, long k = 0) {
  if (!in_range(value, r)) refuse_deck_value(routine, item, value, r.text, last_read_place(k), &r);
}

/// The values v of one record just read, from value `first` of the record on, must lie in r; the first
/// one that does not is refused as item(i), its 1-based position in v.
void check_read_values(std::string_view routine, std::string_view item, std::span<const double> v,
                       const ValueRange& r, long first = 0);

/// Mole fractions z read in one record (value `first` on): none negative or above 1, their sum 1 within
/// MOLE_FRACTION_SUM_TOLERANCE. Messages name item(i) followed by `of` ("ZINJ(2) OF WELL 1").
void check_mole_fractions(std::string_view routine, std::string_view item, std::span<const double> z,
                          long first = 0, std::string_view of = {});

/// The name of the value of a block in messages: "POR OF BLOCK (2,1,3)", 1-based cell indices.
std::string block_item(std::string_view item, int I, int J, int K);

/// The name of a value of a well in messages: "RW OF WELL 2", "THE LOCATION OF WELL 2".
std::string well_item(std::string_view item, int w);

/// A value as messages show it: a whole number as an integer ("365", "0"), any other in G14.6
/// without its blanks ("-0.200000", "0.500000E-05").
std::string value_text(double v);

/// A value refused against the range r as its error block shows it: value_text, unless its six digits
/// round it into r (a value a little beyond a bound, shown as the bound); then in G format with the
/// fewest digits, up to 17, that read back as the value ("50000.00005" for 50000.00005 against 0 to
/// 50000, not "50000.0"). Without a range, value_text.
std::string refused_value_text(double v, const ValueRange* r);

/// Stops the run when the data file `file`, which the deck's item `asked_by` of value `form` asks for,
/// does not exist, naming the item and its line (when the reader remembered it):
///    *** INPUT ERROR: FILE POR: FILE DOES NOT EXIST (KPOR = 3 ASKS FOR IT)
///    *** CAUSED BY KPOR: FILE INPUT.DAT, LINE 57
void require_data_file(std::string_view file, std::string_view asked_by, int form);

/// A warning line about a value that is kept: written on the echo file and the console.
void warn_deck_value(std::string_view text);

}  // namespace mrx
