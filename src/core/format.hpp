#pragma once
// Formatted writing: one interpreter for the edit descriptors of the echo and report files, and the
// list-directed layout of WRITE(u,*), both laid out exactly as the Fortran run-time library of gfortran
// lays them out.
//
// A format text is written as the system writes it: items separated by blanks or commas, with or
// without outer parentheses, e.g. write_fmt(2, "/ 9X 'NC' / 9X I2", NC). Items:
//   'text' or "text"   the label as it stands ('' or "" inside stands for one quote)
//   /  n/              end of the current record (n times)
//   nX                 n blanks (a position move: the record only grows when something follows)
//   Tn                 to column n of the record (later output overwrites what is there); a T next
//                      to another X or T moves as the standard says, where gfortran's run-time library
//                      goes its own way (no format of the system has such a pair)
//   Iw  Iw.m           integer right-aligned in w columns (at least m digits)
//   Fw.d               fixed point, d decimals; the 0 before the point is dropped when the field is full
//   Ew.d  Ew.dEe       0.ddddE+xx (0.dddd+xxx for a three-digit exponent without Ee)
//   ESw.d  ESw.dEe     d.ddddE+xx
//   Gw.d               Fw-4 with d significant digits and 4 blanks when 0.1 <= |x| < 10**d after
//                      rounding, otherwise Ew.d (an integer, logical or text takes Iw, Lw, Aw)
//   Aw  A              text in w columns (cut on the right, or blanks on the left), or at its length
//   Lw                 T or F right-aligned in w columns
//   n( ... )           the enclosed items n times, nested to any depth; n on a descriptor repeats it
// Every write starts a new record. Values are matched to value items left to right; output stops before
// the first value item left without a value. When values remain at the end of the format, a new record
// starts and the format goes on from its last top-level group, repeat count included (from its first
// item when it has no group). A value that does not fit its field is written as w asterisks, except an
// integer in the text of a message, which is written in full in as many columns as it needs: a write
// whose format has a label that opens (after blanks and asterisks) with ERROR, WARNING or MESSAGE,
// every line written on a unit while an error block is open there (stop_watch::in_error_block), and
// every line of the echo file of the run (stop_echo_unit), which people read value by value.
//
// Values: int, long, long long, double, float (written as the float value), bool (for L), texts
// (const char*, string literals, std::string, std::string_view, FixedString<N>), and runs of them:
// std::span, a whole Array<T,R> in storage order, items(ptr, n) or items(array, n) for the first n.
// A double wrapped by fitted() (one value or a run) is written by an F item as any other where the F
// field holds it, and in an E field of the same width where the F field would hold asterisks (below).
// A value of the wrong kind for its item (a real for I, an integer for F) is a coding fault and throws
// std::invalid_argument, as does a malformed format text.
//
// Each format text is parsed once and kept, keyed by its text; later writes use the parsed form.
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

/// The first n values stored from p on (none when n < 1).
template <class T>
struct Items {
  const T* p;
  int n;
};
template <class T>
Items<T> items(const T* p, int n) {
  return {p, n < 0 ? 0 : n};
}
template <class T, int R>
Items<T> items(const Array<T, R>& a, int n) {
#ifdef MRX_BOUNDS_CHECK
  if (n > 0 && static_cast<std::size_t>(n) > a.size()) array_index_fault(1, n, static_cast<long>(a.size()));
#endif
  return {a.data(), n < 0 ? 0 : n};
}

/// Reals that an Fw.d item writes in its F field when they fit there, and otherwise in the same w
/// columns as Ew.(w-6): 0.ddd...E+xx with as many digits as w leaves beside the point, the sign and an
/// exponent of two or three digits, so that every finite value shows (the 0 before the point dropped
/// for a negative value, as Fortran drops it in a full field). A field of fewer than 7 columns, too
/// narrow for any E form, is widened to the F form's own length instead (the columns after it move by
/// as much). A field that follows text of its record without a blank between (the value before it in
/// a row such as 10F10.4, or a label) starts with a blank and takes the E form in its other w - 1
/// columns (E(w-1).(w-7), widened below 8 columns), so that no two values run together. A value that
/// fits prints as a plain double would; for every other item the reals are plain doubles. For the echo
/// of values whose accepted range is wider than the field that the layout gives them.
struct FittedReals {
  const double* p;
  std::size_t n;
};
/// One value: kept in the wrapper, which lives until the write that takes it returns.
struct FittedReal {
  double x;
};
inline FittedReal fitted(double x) {
  return {x};
}
inline FittedReals fitted(Items<double> v) {
  return {v.p, static_cast<std::size_t>(v.n)};
}
template <int R>
FittedReals fitted(const Array<double, R>& a) {
  return {a.data(), a.size()};
}
inline FittedReals fitted(std::span<const double> v) {
  return {v.data(), v.size()};
}

namespace format_detail {

enum class ValueType : unsigned char {
  Int,
  Long,
  LongLong,
  Double,
  Float,
  Bool,
  CStr,
  String,
  StringView,
  Chars,
  Fitted
};

/// A run of n values of one type stored from p on. Chars: texts of `width` characters laid end to end.
struct ValueRun {
  const void* p;
  std::size_t n;
  ValueType type;
  std::size_t width;
};

template <class T>
struct is_fixed_string : std::false_type {};
template <int N>
struct is_fixed_string<FixedString<N>> : std::true_type {};

template <class T>
constexpr bool is_value_type =
    std::is_same_v<T, int> || std::is_same_v<T, long> || std::is_same_v<T, long long> ||
    std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
    std::is_same_v<T, const char*> || std::is_same_v<T, char*> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::string_view> || is_fixed_string<T>::value;

/// The run of n values of type T stored from p on.
template <class T>
ValueRun run_of(const T* p, std::size_t n) {
  static_assert(
      is_value_type<T>,
      "write_fmt/write_list take int, long, long long, double, float, bool, texts, or runs of them");
  if constexpr (std::is_same_v<T, int>)
    return {p, n, ValueType::Int, 0};
  else if constexpr (std::is_same_v<T, long>)
    return {p, n, ValueType::Long, 0};
  else if constexpr (std::is_same_v<T, long long>)
    return {p, n, ValueType::LongLong, 0};
  else if constexpr (std::is_same_v<T, double>)
    return {p, n, ValueType::Double, 0};
  else if constexpr (std::is_same_v<T, float>)
    return {p, n, ValueType::Float, 0};
  else if constexpr (std::is_same_v<T, bool>)
    return {p, n, ValueType::Bool, 0};
  else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
    return {p, n, ValueType::CStr, 0};
  else if constexpr (std::is_same_v<T, std::string>)
    return {p, n, ValueType::String, 0};
  else if constexpr (std::is_same_v<T, std::string_view>)
    return {p, n, ValueType::StringView, 0};
  else {
    static_assert(sizeof(T) == static_cast<std::size_t>(T::length()),
                  "FixedString holds its characters only");
    return {p, n, ValueType::Chars, static_cast<std::size_t>(T::length())};
  }
}

template <class T>
ValueRun run(const T& v) {
  return run_of(&v, 1);
}
template <std::size_t N>
ValueRun run(const char (&s)[N]) {
  return {s, 1, ValueType::Chars, std::strlen(s)};
}
template <class T, std::size_t E>
ValueRun run(const std::span<T, E>& s) {
  return run_of(static_cast<const std::remove_cv_t<T>*>(s.data()), s.size());
}
template <class T, int R>
ValueRun run(const Array<T, R>& a) {
  return run_of(a.data(), a.size());
}
template <class T>
ValueRun run(const Items<T>& v) {
  return run_of(v.p, static_cast<std::size_t>(v.n));
}
inline ValueRun run(const FittedReal& v) {
  return {&v.x, 1, ValueType::Fitted, 0};
}
inline ValueRun run(const FittedReals& v) {
  return {v.p, v.n, ValueType::Fitted, 0};
}

void write_fmt_runs(int unit, std::string_view fmt, const ValueRun* runs, std::size_t nruns);
std::string format_text_runs(std::string_view fmt, const ValueRun* runs, std::size_t nruns);
void write_list_runs(int unit, const ValueRun* runs, std::size_t nruns);
std::string list_text_runs(const ValueRun* runs, std::size_t nruns);

}  // namespace format_detail

/// Writes the records that the format gives for the values to the unit, one write_line per record.
template <class... A>
void write_fmt(int unit, std::string_view fmt, const A&... args) {
  const format_detail::ValueRun runs[sizeof...(A) + 1] = {format_detail::run(args)..., {nullptr, 0, {}, 0}};
  format_detail::write_fmt_runs(unit, fmt, runs, sizeof...(A));
}

/// The records that write_fmt would write, joined by '\n' (no '\n' after the last).
template <class... A>
std::string format_text(std::string_view fmt, const A&... args) {
  const format_detail::ValueRun runs[sizeof...(A) + 1] = {format_detail::run(args)..., {nullptr, 0, {}, 0}};
  return format_detail::format_text_runs(fmt, runs, sizeof...(A));
}

/// List-directed output (WRITE(u,*)): one record holding the values in gfortran's layout.
template <class... A>
void write_list(int unit, const A&... args) {
  const format_detail::ValueRun runs[sizeof...(A) + 1] = {format_detail::run(args)..., {nullptr, 0, {}, 0}};
  format_detail::write_list_runs(unit, runs, sizeof...(A));
}

/// The record that write_list would write.
template <class... A>
std::string list_text(const A&... args) {
  const format_detail::ValueRun runs[sizeof...(A) + 1] = {format_detail::run(args)..., {nullptr, 0, {}, 0}};
  return format_detail::list_text_runs(runs, sizeof...(A));
}

/// How many format texts have been parsed so far (each distinct text once, at its first write).
std::size_t format_parse_count();

/// A finite real that its field cannot hold, met by a write while an overflow watch is set.
struct FieldOverflow {
  int unit;                ///< the unit written (-1 for format_text)
  std::size_t value;       ///< 1-based place of the value among the values of the write
  double x;                ///< the value
  std::string_view field;  ///< its edit descriptor, e.g. "F10.2"
};

/// While a watch is set, a finite real that comes out as asterisks in a write calls `overflow` before
/// the record that holds it is written, the records before it in the same write being written already;
/// the watcher ends the run there (it throws) or returns to let the asterisks stand. Integers, texts and
/// the non-finite values (written as NaN or Infinity) do not call it.
struct OverflowWatch {
  void (*overflow)(const OverflowWatch& self, const FieldOverflow& f) = nullptr;
};

/// Sets the watch of the writes that follow (nullptr: none) and returns the one it replaces.
const OverflowWatch* set_overflow_watch(const OverflowWatch* watch);

}  // namespace mrx
