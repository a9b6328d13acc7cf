/*
 * Turns an input value outside its range into an error block on the echo file and a stop. The
 * array checks hand the first offender to refuse_deck_value, which formats it through
 * refused_value_text and ends in stop_at, so they return only when the values pass. Places come
 * from last_read_place, so a check must run before the next record is read.
 */
#include "data/deck_check.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/unit_numbers.hpp"

namespace mrx {

namespace {

/// The text without its leading and trailing blanks.
std::string trimmed_text(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? s : s.substr(a, b - a + 1);
}

/// Significant digits of value_text, and the most a double needs to read back as itself.
constexpr int VALUE_TEXT_DIGITS = 6;
constexpr int MAX_REFUSED_DIGITS = 17;

std::string indexed(std::string_view item, std::size_t i) {
  return std::string(item) + "(" + std::to_string(i) + ")";
}

/// The value written to d significant digits, read back.
double rounded_to(double v, int d) {
  // The e format counts digits after the point, hence d - 1; 17 digits need at most 24 characters
  // and the terminator.
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", d - 1, v);
  return std::strtod(text, nullptr);
}

}  // namespace

std::string refused_value_text(double v, const ValueRange* r) {
  // Six digits suffice when the rounded value still lies outside the range; NaN and infinities
  // cannot gain from more digits.
  if (r == nullptr || !std::isfinite(v) || !in_range(rounded_to(v, VALUE_TEXT_DIGITS), *r))
    return value_text(v);
  // For 50000.00005 the loop passes 7, 8 and 9 digits and ends at 10; 17 needs no test because it
  // restores any double.
  int d = VALUE_TEXT_DIGITS + 1;
  while (d < MAX_REFUSED_DIGITS && rounded_to(v, d) != v) ++d;
  // The width d + 8 leaves room for sign, point and exponent, as in G14.6.
  return trimmed_text(format_text("G" + std::to_string(d + 8) + "." + std::to_string(d), v));
}

void refuse_deck_value(std::string_view routine, std::string_view item, double value,
                       std::string_view allowed, const InputPlace& where, const ValueRange* range) {
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT, " PROGRAM STOPPED IN SUBROUTINE " + std::string(routine) +
                            " DUE TO AN IMPOSSIBLE VALUE OF " + std::string(item));
  write_line(ECHO_UNIT, " " + std::string(item) + " = " + refused_value_text(value, range) +
                            "   (ALLOWED: " + std::string(allowed) + ")");
  stop_at(where);
}

void check_read_values(std::string_view routine, std::string_view item, std::span<const double> v,
                       const ValueRange& r, long first) {
  // The name counts from 1 within v, the place from 0 within the record: first = 2 and i = 1 give
  // item(2) at record value 3.
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!in_range(v[i], r))
      refuse_deck_value(routine, indexed(item, i + 1), v[i], r.text, last_read_place(first + long(i)), &r);
}

// The text in of is appended directly, so it must bring its own leading blank.
void check_mole_fractions(std::string_view routine, std::string_view item, std::span<const double> z,
                          long first, std::string_view of) {
  double sum = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (!in_range(z[i], FRACTION))
      refuse_deck_value(routine, indexed(item, i + 1) + std::string(of), z[i], FRACTION.text,
                        last_read_place(first + long(i)), &FRACTION);
    sum += z[i];
  }
  if (std::abs(sum - 1.0) <= MOLE_FRACTION_SUM_TOLERANCE) return;
  // The place of the fractions: from the first to the last.
  InputPlace where = last_read_place(first);
  where.last_line = last_read_place(first + long(z.size()) - 1).last_line;
  refuse_deck_value(routine, "THE SUM OF " + std::string(item) + std::string(of), sum, "1 WITHIN 1E-6",
                    where);
}

// The 1e15 bound keeps the cast within long long; NaN and infinities fail it and take the G
// format.
std::string value_text(double v) {
  // A whole number is shown as one: an index, a count, a time in whole days.
  if (std::abs(v) < 1e15 && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  return trimmed_text(format_text("G14.6", v));
}

std::string block_item(std::string_view item, int I, int J, int K) {
  return std::string(item) + " OF BLOCK (" + std::to_string(I) + "," + std::to_string(J) + "," +
         std::to_string(K) + ")";
}

std::string well_item(std::string_view item, int w) {
  return std::string(item) + " OF WELL " + std::to_string(w);
}

void warn_deck_value(std::string_view text) {
  const std::string line = " *** WARNING: " + std::string(text);
  write_line(ECHO_UNIT, line);
  write_line(CONSOLE, line);
}

void require_data_file(std::string_view file, std::string_view asked_by, int form) {
  // With an error code exists does not throw; a lookup that fails counts as a missing file.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::path(file), ec)) return;
  stop_for_item(asked_by, " *** INPUT ERROR: FILE " + std::string(file) + ": FILE DOES NOT EXIST (" +
                              std::string(asked_by) + " = " + std::to_string(form) + " ASKS FOR IT)");
}

}  // namespace mrx
