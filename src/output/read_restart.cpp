// READ_RESTART: one stored state from the restart file TEST.RES (a copy of a store file), read record
// for record in the store layout, each value from the columns in which the store writer put it, and
// echoed to TEST.ECH as it was read. The file is input that cannot be trusted: a damaged file stops
// the run with the section and the item, a value that cannot be (a negative pressure, a saturation
// outside 0 to 1 or saturations of a block that do not sum to 1, a negative time) with the value and its
// line, a store of another deck (another count of blocks, phases, components, tracers or wells) with
// both counts, a store whose phases hold another temperature than the deck's with both temperatures,
// and a store of this program's layout that ends before its end-of-state record as cut short; all
// before the first step.
// The phase counts of the previous time level, which the phase tracking of the next step compares
// with, are rebuilt from the stored ones.
//
// The carried sections that follow are read when present, each into its members at once, and kept, so
// that the start-up can put back those that a later start-up step rebuilds fresh (the hysteresis path
// after its set-up, the foam factors and step changes after the start-up properties, the wells and the
// step size once the store's segment of the recurrent data has been read again). A store without them
// (written before they were carried) restarts as before, with one note naming the state that starts
// fresh; a damaged or truncated carried section stops the run as the other sections do. A store of
// the older layout with carried sections but no layout record must run to the last of them. A store of
// an older layout is read in its own meaning, its values whose meaning has changed since mapped to
// today's (older_layouts.hpp), with one note naming its layout and how it was read, or refused naming
// its layout, the value and why where the store does not tell what that value means today; a layout
// record of a number this program does not know is refused naming it.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "fluid/molar_density.hpp"
#include "output/older_layouts.hpp"
#include "output/output.hpp"
#include "output/store_state.hpp"

namespace mrx {

namespace {

/// The values of one carried section as the restart file held them, in walk order.
struct HeldSection {
  bool present = false;
  std::vector<double> reals;
  std::vector<int> ints;
};

constexpr std::size_t CARRIED_COUNT = std::size(CARRIED_HEADINGS);

/// The carried sections of the last restart file read, and the segment position still to put back.
struct HeldState {
  std::array<HeldSection, CARRIED_COUNT> sections;
  bool read = false;             ///< a restart file was read
  double clock = 0.0;            ///< the restart point: TIME (PVINJ with IPV = 1) of the store
  bool segment_pending = false;  ///< the step size and the steps of the store's segment are still to put back
  int ISEG = 0;                  ///< the segment of the store
  int NSEGSTEP = 0;              ///< steps the store's segment had taken
  double DT = 0.0;               ///< the last step size
  OlderLayoutReading older;      ///< how the store's layout is read
};
HeldState held;

HeldSection& held_section(std::string_view heading) {
  for (std::size_t i = 0; i < CARRIED_COUNT; ++i)
    if (heading == CARRIED_HEADINGS[i]) return held.sections[i];
  return held.sections[0];
}

/// A carried heading, the end of a stored state or the first label of the next: a line at which a
/// missing carried section leaves the reader.
bool section_start(std::string_view text) {
  if (text == TIME_HEADING || text == END_HEADING) return true;
  for (const char* h : CARRIED_HEADINGS)
    if (text == h) return true;
  return false;
}

/// The text without its trailing blanks.
std::string_view trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(" \t");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

/// The text of a label line: after its first column, without trailing blanks.
std::string_view label_text(std::string_view line) {
  return line.size() <= 1 ? std::string_view() : trimmed(line.substr(1));
}

/// The line is the label line the store writer writes for `label`: a blank, then the label (trailing
/// blanks aside: "TRACER CONC.: " is written with one).
bool is_label_line(std::string_view line, std::string_view label) {
  return !line.empty() && line[0] == ' ' && label_text(line) == trimmed(label);
}

/// Characters of a label line the reader keeps (15A4 after the first column).
constexpr std::size_t LABEL_CHARS = 60;

/// What a field of a value line held. NoPoint: a real without a decimal point, which formatted input
/// would read with the layout's digits after an implied point ("1" in a field of 14 decimals is 1E-14);
/// the store writer puts a point in every real, so such a field was edited by hand.
enum class Field { Ok, Blank, NotNumber, NotFinite, NoPoint };

/// The longest field of the layouts, blanks removed.
constexpr std::size_t MAX_FIELD = 32;

/// The characters of a field without its blanks (formatted input ignores blanks); false when they
/// do not fit a field of the store layouts.
bool squeeze(std::string_view f, char* out, std::size_t& n) {
  n = 0;
  for (char c : f) {
    if (c == ' ' || c == '\t') continue;
    if (n == MAX_FIELD) return false;
    out[n++] = c;
  }
  return true;
}

/// The words by which formatted output writes the non-finite reals: NaN, Inf, Infinity (any case, any
/// sign).
bool non_finite_word(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  std::string w;
  for (char c : s) w += char(std::toupper(static_cast<unsigned char>(c)));
  return w == "NAN" || w == "INF" || w == "INFINITY";
}

/// A real in the form of formatted input with `decimals` digits after an implied point: an optional
/// sign, digits with or without a point, and an optional exponent (E, D or Q with an optional sign,
/// or a sign alone: the form of a three-digit exponent, 0.12345678901234-100). Digits without a point
/// give NoPoint when `decimals` > 0, x holding the value the implied point gives.
Field read_real(std::string_view field, int decimals, double& x) {
  char s[MAX_FIELD];
  std::size_t m = 0;
  if (!squeeze(field, s, m)) return Field::NotNumber;
  if (m == 0) return Field::Blank;
  if (non_finite_word(std::string_view(s, m))) return Field::NotFinite;
  char t[MAX_FIELD + 24];
  std::size_t n = 0, i = 0;
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') t[n++] = '-';
    ++i;
  }
  bool point = false, digit = false;
  for (; i < m; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    t[n++] = c;
  }
  if (!digit) return Field::NotNumber;
  long exponent = 0;
  if (i < m) {
    const char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q')
      ++i;
    else if (c != '+' && c != '-')
      return Field::NotNumber;
    const char* b = s + i;
    if (b < s + m && *b == '+') ++b;  // from_chars takes a minus sign only
    const auto [end, ec] = std::from_chars(b, s + m, exponent);
    if (ec != std::errc() || end != s + m) return Field::NotNumber;
  }
  if (!point) exponent -= decimals;
  t[n++] = 'e';
  n = std::size_t(std::to_chars(t + n, t + sizeof t, exponent).ptr - t);
  const auto [end, ec] = std::from_chars(t, t + n, x);
  if (ec == std::errc::result_out_of_range) return Field::NotFinite;
  if (ec != std::errc() || end != t + n) return Field::NotNumber;
  if (!std::isfinite(x)) return Field::NotFinite;
  return point || decimals == 0 ? Field::Ok : Field::NoPoint;
}

/// An integer field: an optional sign and digits.
Field read_integer(std::string_view field, int& v) {
  char s[MAX_FIELD];
  std::size_t m = 0;
  if (!squeeze(field, s, m)) return Field::NotNumber;
  if (m == 0) return Field::Blank;
  const char* b = s;
  if (*b == '+') ++b;
  const auto [end, ec] = std::from_chars(b, s + m, v);
  return ec == std::errc() && end == s + m ? Field::Ok : Field::NotNumber;
}

/// A line of values: one or more words, each a number (a non-finite one included). A label line holds
/// a word that is not a number, or nothing.
bool numbers_line(std::string_view line) {
  // The common case first: digits, blanks, signs, points and exponent letters alone.
  bool digit = false, other = false;
  for (char c : line) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (std::string_view(" \t+-.EeDdQq").find(c) == std::string_view::npos)
      other = true;
  }
  if (!other) return digit;
  bool any = false;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    double x = 0.0;
    if (read_real(line.substr(i, j - i), 0, x) == Field::NotNumber) return false;
    any = true;
    i = j;
  }
  return any;
}

/// The words of a line of values.
long words_of(std::string_view line) {
  long n = 0;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] != ' ' && line[i] != '\t' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) ++n;
  return n;
}

/// The reader's side of the walk over the stored state.
class RestartReader {
 public:
  explicit RestartReader(ListReader& R) : R_(R) {}

  void label(std::string_view text, const StoredExtent& extent = {}) {
    const std::string previous = section_;
    section_ = text;
    if (!next_line()) early_end("ITS LABEL LINE");
    if (!previous.empty() && numbers_line(line_)) {
      // Values where the label is due: the section before holds more of them than the deck gives it.
      section_ = previous;
      more_values(0);
    }
    if (!is_label_line(line_, text)) other_label(text);
    extent_ = extent;
    group_values_ = 0;
    section_lines_.clear();
    std::string label = line_.size() > 1 ? line_.substr(1, LABEL_CHARS) : std::string();
    label.resize(LABEL_CHARS, ' ');
    write_fmt(ECHO_UNIT, "(1X, A)", label);
  }

  void values(const StoreLayout& L, std::initializer_list<StoredRun> runs) {
    values(L, std::span<const StoredRun>(runs.begin(), runs.size()));
  }

  void values(const StoreLayout& layout, std::span<const StoredRun> runs) {
    const StoreLayout& L = stored_layout(layout);
    int n = 0;
    for (const StoredRun& r : runs) n += r.n;
    const bool integer = L.integer;
    reals_.resize(std::size_t(n));
    ints_.resize(std::size_t(n));
    // Value v of the record is item `at` of run `run`.
    auto run_of = [&](int v, int& at) -> const StoredRun& {
      for (const StoredRun& r : runs) {
        if (v < r.n) {
          at = v;
          return r;
        }
        v -= r.n;
      }
      at = 0;
      return runs[0];
    };
    const int lines = store_lines(L, n);
    // The run of value v and its item in that run, kept in step with v.
    std::size_t ri = 0;
    int at = 0;
    for (int line = 0, v = 0; line < lines; ++line) {
      if (!next_line()) {
        if (v >= n) early_end("ITS VALUE LINE");
        int item = 0;
        const StoredRun& r = run_of(v, item);
        early_end("ITEM " + stored_item_name(r, item));
      }
      // A label where values are due ends a section of fewer values than the deck gives it.
      if (!numbers_line(line_)) fewer_values();
      const std::string_view text(line_);
      const int v0 = v;
      for (int f = 0; f < L.per_line && v < n; ++f, ++v) {
        // A line shorter than the layout reads as if padded with blanks.
        const std::size_t col = std::size_t(L.first_column + f * L.stride);
        const std::string_view field =
            col < text.size() ? text.substr(col, std::size_t(L.width)) : std::string_view();
        const Field got = integer ? read_integer(field, ints_[std::size_t(v)])
                                  : read_real(field, L.decimals, reals_[std::size_t(v)]);
        while (at >= runs[ri].n) {
          at = 0;
          ++ri;
        }
        const StoredRun& r = runs[ri];
        if (got != Field::Ok) {
          // Blanks to the end of the line and a label after it: the section holds fewer values.
          if (got == Field::Blank && blank_from(col) && !(peek_line() && numbers_line(*peeked_)))
            fewer_values();
          field_fault(got, stored_item_name(r, at), int(col), L.width, field, integer,
                      reals_[std::size_t(v)]);
        }
        if (r.allowed != nullptr) {
          const double x = integer ? double(ints_[std::size_t(v)]) : reals_[std::size_t(v)];
          if (!in_range(x, *r.allowed))
            refuse_deck_value("READ_RESTART", stored_item_name(r, at) + " IN SECTION \"" + section_ + "\"", x,
                              r.allowed->text, place_, r.allowed);
        }
        ++group_values_;
        section_lines_.push_back(place_.first_line);
        ++at;
      }
      // The last line of the record holds nothing after its last value.
      const std::size_t end = std::size_t(L.first_column + (v - v0) * L.stride);
      if (line + 1 == lines && !blank_from(end)) more_values(end);
    }
    // Where each run of block values lies, for the checks made after later records.
    int start = 0;
    for (const StoredRun& r : runs) {
      if (r.of_blocks && r.real != nullptr && n > 0)
        block_runs_.push_back(
            {r, section_, section_lines_.at(section_lines_.size() - std::size_t(n)), start, L.per_line});
      start += r.n;
    }
    std::size_t v = 0;
    for (const StoredRun& r : runs)
      for (int i = 0; i < r.n; ++i, ++v) {
        if (integer)
          r.integer[r.offset(i)] = ints_[v];
        else
          r.real[r.offset(i)] = reals_[v];
      }
    if (capture_ != nullptr) {
      if (integer)
        capture_->ints.insert(capture_->ints.end(), ints_.begin(), ints_.end());
      else
        capture_->reals.insert(capture_->reals.end(), reals_.begin(), reals_.end());
    }
    if (integer)
      write_fmt(ECHO_UNIT, L.format, std::span<const int>(ints_));
    else
      write_fmt(ECHO_UNIT, L.format, std::span<const double>(reals_));
  }

  /// The n columns of A just read under the current label sum to 1 in every block, to
  /// SATURATION_SUM_TOLERANCE; a block whose values do not is refused at their lines.
  void sums_to_one(const Array<double, 2>& A, int n, std::string_view name) {
    // More values before the next label are a count of another deck, which says more than the sums.
    if (peek_line() && numbers_line(*peeked_)) {
      next_line();
      more_values(0);
    }
    summed_lines_ = section_lines_;
    const int NB = GRID.NB;
    for (int i = 1; i <= NB; ++i) {
      double sum = 0.0;
      for (int c = 1; c <= n; ++c) sum += A(i, c);
      if (std::abs(sum - 1.0) <= SATURATION_SUM_TOLERANCE) continue;
      InputPlace where = place_;
      where.first_line = section_lines_.at(std::size_t(i - 1));
      where.last_line = section_lines_.at(std::size_t((n - 1) * NB + i - 1));
      refuse_deck_value("READ_RESTART",
                        "THE SUM OF " + std::string(name) + "(" + std::to_string(i) + ",1 TO " +
                            std::to_string(n) + ") IN SECTION \"" + section_ + "\"",
                        sum, "1 WITHIN 1E-6", where);
    }
  }

  /// No phase that the molar densities D just read show absent from a block (below EPS10, as the
  /// saturations clear such a phase) has a saturation in the columns S checked to sum to one: the
  /// start-up of a restart would take it as present, with no density to go with it.
  void absent_phases_unsaturated(const Array<double, 2>& S, const Array<double, 2>& D, int n) {
    const int NB = GRID.NB;
    const double EPS10 = CONSTANTS.EPS10;
    for (int p = 1; p <= n; ++p)
      for (int i = 1; i <= NB; ++i) {
        if (S(i, p) == 0.0 || !(D(i, p) < EPS10)) continue;
        const std::size_t at = std::size_t((p - 1) * NB + i - 1);
        InputPlace where = place_;
        where.first_line = where.last_line = summed_lines_.at(at);
        const std::string block = "(" + std::to_string(i) + "," + std::to_string(p) + ")";
        refuse_deck_value("READ_RESTART", "SAT" + block + " IN SECTION \"PHASE SATURATIONS\"", S(i, p),
                          "0 IN A BLOCK WITHOUT THE PHASE: DENM" + block + " = " + value_text(D(i, p)) +
                              " IN SECTION \"" + section_ + "\", LINE " +
                              std::to_string(section_lines_.at(at)),
                          where);
      }
  }

  /// The n columns of moles N read (in this record or an earlier one) are none below
  /// -NEGATIVE_MOLES_SHARE times the moles B of their block.
  void moles_not_below_share(const Array<double, 2>& N, int n, const Array<double, 1>& B) {
    const int NB = GRID.NB;
    for (int k = 1; k <= n; ++k)
      for (int i = 1; i <= NB; ++i) {
        const double least = -NEGATIVE_MOLES_SHARE * B(i);
        if (!(N(i, k) < least)) continue;
        InputPlace where = place_;
        std::string item = "(" + std::to_string(i) + "," + std::to_string(k) + ")", section = section_;
        int at = 0;
        if (const BlockRunRead* r = block_run_of(&N(i, k), at)) {
          where.first_line = where.last_line = r->first_line + (r->first_value + at) / r->per_line;
          item = stored_item_name(r->run, at);
          section = r->section;
        }
        refuse_deck_value("READ_RESTART", item + " IN SECTION \"" + section + "\"", N(i, k),
                          std::string("-") + NEGATIVE_MOLES_SHARE_TEXT + " X BMOLES(" + std::to_string(i) +
                              ") = " + value_text(least) + " OR ABOVE",
                          where);
      }
  }

  /// The n totals T(first..first+n-1) just read (components in place, the sums of their blocks' moles)
  /// are none below -NEGATIVE_MOLES_SHARE times the sum of the moles B of every block.
  void totals_not_below_share(const Array<double, 1>& T, int first, int n, std::string_view name,
                              const Array<double, 1>& B) {
    double moles = 0.0;
    for (int i = 1; i <= GRID.NB; ++i) moles += B(i);
    const double least = -NEGATIVE_MOLES_SHARE * moles;
    for (int j = 0; j < n; ++j) {
      if (!(T(first + j) < least)) continue;
      InputPlace where = place_;
      where.first_line = where.last_line = section_lines_.at(std::size_t(j));
      refuse_deck_value(
          "READ_RESTART",
          std::string(name) + "(" + std::to_string(first + j) + ") IN SECTION \"" + section_ + "\"",
          T(first + j),
          std::string("-") + NEGATIVE_MOLES_SHARE_TEXT + " X THE SUM OF BMOLES = " + value_text(least) +
              " OR ABOVE",
          where);
    }
  }

  /// The median of v (reordered), a value that is not a number counted above every number.
  static double median(std::vector<double>& v) {
    const auto mid = v.begin() + long(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end(), [](double a, double b) {
      return std::isnan(a) ? false : std::isnan(b) ? true : a < b;
    });
    return *mid;
  }

  /// The head of the error block of a store whose phases hold another `what` than the deck's
  /// (TEMPERATURE, FLUID), in the section just read; returns the place of its values.
  InputPlace other_phases_head(std::string_view what) {
    InputPlace where = place_;
    where.first_line = section_lines_.front();
    where.last_line = section_lines_.back();
    write_line(ECHO_UNIT, " ***** ERROR *****");
    write_line(ECHO_UNIT, " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO");
    write_line(ECHO_UNIT, " A RESTART FILE " + R_.name() + " OF ANOTHER " + std::string(what) +
                              ", SECTION \"" + section_ + "\":");
    return where;
  }

  /// The hydrocarbon phases the block holds (phase molar fraction PHMFR above EPS10) whose molar density
  /// DENM the densities form from the equation of state, DENM = PRES / (ZFACT R T) (plus the aquifer
  /// option's additive density), were stored at the deck's temperature T, to
  /// STORED_TEMPERATURE_TOLERANCE: the steps after a restart form the phase behaviour at the deck's
  /// temperature from the stored pressures, compositions and phase splits. A store of another temperature
  /// (its phases give one temperature, the median of them, that is not the deck's) is refused naming both
  /// temperatures; otherwise the first phase whose values give another temperature (a pressure, density or
  /// compressibility factor edited) is refused at its compressibility factor, with the value the deck's
  /// temperature gives.
  void phases_at_deck_temperature(const Array<double, 1>& PRES, const Array<double, 2>& ZFACT,
                                  const Array<double, 2>& DENM, const Array<double, 2>& PHMFR, int NP) {
    const int NB = GRID.NB;
    const auto& RF = ROCKFLUID;
    const double RGAS = CONSTANTS.RGAS;
    // The aquifer option's additive density of each phase, and the molar density the equation of state
    // gave phase p of block i: the stored DENM less that.
    Array<double, 2> added;
    added.allocate(NB, NP);
    if (additive_molar_density())
      for (int p = 2; p <= NP; ++p) add_additive_molar_density(p, added);
    const auto eos_density = [&](int i, int p) { return DENM(i, p) - added(i, p); };
    const auto from_eos = [&](int i, int p) { return eos_molar_density_taken(p, PHMFR(i, p)); };
    // R T of each phase: the deck's R T in the ratio of the density the law gives at the deck's
    // temperature to the stored one.
    const auto stored_rt_of = [&](int i, int p) {
      return RF.RT * eos_molar_density(PRES(i), RF.RTINV, ZFACT(i, p)) / eos_density(i, p);
    };
    std::vector<double> rt;
    for (int p = 2; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i)
        if (from_eos(i, p)) rt.push_back(stored_rt_of(i, p));
    if (rt.empty()) return;
    const double stored_rt = median(rt), deck_rt = RF.RT;
    const auto same = [&](double x) {
      return std::abs(x - deck_rt) <= STORED_TEMPERATURE_TOLERANCE * deck_rt;
    };
    if (!same(stored_rt)) {
      const auto fahrenheit = [](double t) {
        const std::string s = format_text("F14.4", t);
        return s.substr(s.find_first_not_of(' '));
      };
      const InputPlace where = other_phases_head("TEMPERATURE");
      write_line(ECHO_UNIT, " ITS PHASES WERE STORED AT " +
                                fahrenheit(stored_rt / RGAS - (RF.TEMPR - RF.TEMPF)) +
                                " F (PRES = ZFACT X DENM X RGAS X (TEMPF + 460) IN ITS BLOCKS),");
      write_line(ECHO_UNIT, " THE DECK TEMPF = " + fahrenheit(RF.TEMPF) +
                                " F: A RESTART NEEDS A STORE FILE OF THE SAME DECK");
      stop_at(where);
    }
    for (int p = 2; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) {
        if (!from_eos(i, p)) continue;
        if (same(stored_rt_of(i, p))) continue;
        // The compressibility factor with which the law gives the stored density at the deck's
        // temperature: the law's density is inverse to it, so it is the law's density at 1 over the
        // stored one.
        const double z = eos_molar_density(PRES(i), RF.RTINV, 1.0) / eos_density(i, p);
        InputPlace where = place_;
        where.first_line = where.last_line = section_lines_.at(std::size_t((p - 2) * NB + i - 1));
        const std::string block = "(" + std::to_string(i) + "," + std::to_string(p) + ")";
        refuse_deck_value("READ_RESTART", "ZFACT" + block + " IN SECTION \"" + section_ + "\"", ZFACT(i, p),
                          "PRES(" + std::to_string(i) + ") / (DENM" + block +
                              " X RGAS X (TEMPF + 460)) = " + value_text(z) + " OF THE STORED PHASE",
                          where);
      }
    phases_of_deck_fluid(PRES, ZFACT, NP, from_eos);
  }

  /// The stored hydrocarbon phases (those `of_eos` takes) were formed by the deck's equation of state:
  /// each phase's ZFACT solves the deck's cubic for the phase's stored composition XPH and its block's
  /// pressure at the deck's temperature, to STORED_TEMPERATURE_TOLERANCE (the relative residual of the
  /// cubic). The steps after a restart form the phases from the deck's fluid records, so a store of
  /// another fluid (another critical temperature of a component) is refused naming those records. The
  /// median residual decides: a block whose split failed in its last step keeps the phases of the step
  /// before, formed at another pressure. With oil dissolution the oil's stored composition is not the one
  /// its ZFACT was formed from (the dissolution moves oil components into the water after the densities
  /// of the step), so the oil phase takes no part there.
  template <class OfEos>
  void phases_of_deck_fluid(const Array<double, 1>& PRES, const Array<double, 2>& ZFACT, int NP,
                            const OfEos& of_eos) {
    const int NB = GRID.NB, NC = COMPONENTS.NC;
    const auto& XPH = BLOCKSTATE.XPH;
    eos_constants_without_report();
    std::vector<double> x(static_cast<std::size_t>(NC));
    std::vector<double> residual;
    for (int p = 2; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) {
        if (p == 2 && AQUEOUS.IFOSW == 1) continue;
        if (!of_eos(i, p)) continue;
        for (int k = 1; k <= NC; ++k) x[std::size_t(k - 1)] = XPH(i, p, k);
        residual.push_back(eos_z_residual(p, x.data(), PRES(i), ROCKFLUID.RT, ZFACT(i, p)));
      }
    if (residual.empty()) return;
    if (median(residual) <= STORED_TEMPERATURE_TOLERANCE) return;
    const InputPlace where = other_phases_head("FLUID");
    write_line(ECHO_UNIT,
               " ITS PHASES' ZFACT DO NOT SOLVE THE CUBIC EQUATION OF STATE THAT THE DECK'S FLUID RECORDS");
    const char* records[] = {CRITICAL_DATA_ITEM, OMEGA_ITEM, "CIJ", EOSOPTS.IEOS == 3 ? "DIJ" : nullptr};
    for (const char* item : records)
      if (item != nullptr)
        if (const InputPlace* at = remembered_place(item))
          write_line(ECHO_UNIT, "   " + std::string(item) + ": " + place_text(*at));
    write_line(ECHO_UNIT,
               " FORM AT THEIR STORED PRES AND XPH: A RESTART NEEDS A STORE FILE OF THE SAME DECK");
    stop_at(where);
  }

  /// The layout record: a store of this program holds it after the sections every store holds; a store
  /// of an older layout does not.
  void layout_record() {
    marked_ = peek_line() && is_label_line(*peeked_, LAYOUT_HEADING);
    if (!marked_) return;
    label(LAYOUT_HEADING);
    // The layouts with a layout record that this program reads; any other number (a store of a later
    // program, or a damaged record) is refused naming it.
    static const std::string layouts = std::to_string(FIRST_MARKED_LAYOUT) + " TO " +
                                       std::to_string(STORE_LAYOUT) + " (THIS PROGRAM WRITES LAYOUT " +
                                       std::to_string(STORE_LAYOUT) + ")";
    static const ValueRange known{double(FIRST_MARKED_LAYOUT), double(STORE_LAYOUT), false, false, layouts};
    values(COUNT_LINE, {integer(layout_, "LAYOUT", &known)});
  }

  /// The layout of the store read: its layout record's number, else 2 with carried sections, 1 without.
  int layout() const { return marked_ ? layout_ : any_carried_ ? 2 : 1; }

  /// The end-of-state record, which a store of this program writes last: a file that ends before it was
  /// cut short. A store of the older layout that holds carried sections runs to the history records, the
  /// last section it wrote. What follows the state is checked (after_state).
  void end_record() {
    if (!marked_) {
      if (any_carried_ && !held_section(HISTORY_HEADING).present) {
        section_ = HISTORY_HEADING;
        cut_short();
      }
      after_state();
      return;
    }
    section_ = END_HEADING;
    if (!peek_line()) cut_short();
    label(END_HEADING);
    after_state();
  }

  /// A carried section: read when its heading is the next line, else missing (the file ends, or the
  /// next line starts a stored state, another carried section or the end of the state); any other line
  /// is a damaged file.
  template <class Body>
  void carried(CarriedStage, const char* heading, Body&& body) {
    section_ = heading;
    HeldSection& h = held_section(heading);
    h = HeldSection();
    if (!peek_line()) {
      if (cut_at_ == nullptr) cut_at_ = heading;
      missing_.push_back(heading);
      return;
    }
    const std::string_view text = label_text(*peeked_);
    if (!is_label_line(*peeked_, heading)) {
      // An older layout has no end-of-state record: a store with one but without the layout record was
      // damaged (an end record moved before the layout record would drop the whole carried state).
      if (!marked_ && is_label_line(*peeked_, END_HEADING)) {
        next_line();
        section_ = END_HEADING;
        write_block({"LINE " + std::to_string(place_.first_line) +
                     " ENDS THE STORED STATE, WHICH HOLDS NO LAYOUT RECORD \"" + LAYOUT_HEADING +
                     "\" BEFORE IT"});
        stop_at(place_);
      }
      if (!section_start(text)) {
        next_line();
        write_block({"LINE " + std::to_string(place_.first_line) + " IS NOT THE HEADING OF THE SECTION: \"" +
                     escape_unprintable(std::string(text)) + "\""});
        stop_at(place_);
      }
      missing_.push_back(heading);
      return;
    }
    label(heading);
    any_carried_ = true;
    h.present = true;
    capture_ = &h;
    body();
    capture_ = nullptr;
  }

  /// One count of the records that follow, which the run allows from lo to hi; a count of the deck
  /// (`what` given, lo = hi) that the file holds otherwise is that of another deck.
  void count(int& v, int lo, int hi, std::string_view name, const char* what = nullptr) {
    int got = v;
    values(CARRIED_COUNTS, {StoredRun{nullptr, &got, 1, name}});
    if (got >= lo && got <= hi) {
      v = got;
      return;
    }
    if (what != nullptr && lo == hi) other_deck(got, what, name, lo);
    const std::string allowed =
        lo == hi ? std::to_string(lo) : std::to_string(lo) + " TO " + std::to_string(hi);
    write_block({"LINE " + std::to_string(place_.first_line) + ", ITEM " + std::string(name) + " = " +
                 std::to_string(got) + ": THE RUN ALLOWS " + allowed});
    stop_at(place_);
  }

  /// The carried sections the file did not hold.
  const std::vector<const char*>& missing() const { return missing_; }

  /// Stops on a store of an older layout that cannot be read in its own meaning: the error block names
  /// the file, its layout and this program's, the section and line of the value that shows it, and why.
  [[noreturn]] void refuse_older_layout(const OlderLayoutReading& reading) {
    int at = 0;
    const BlockRunRead* r = block_run_of(reading.refusal.value, at);
    const std::string section = r != nullptr ? ", SECTION \"" + r->section + "\"" : "";
    write_line(ECHO_UNIT, " ***** ERROR *****");
    write_line(ECHO_UNIT, " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO");
    write_line(ECHO_UNIT, " A RESTART FILE " + R_.name() + " OF LAYOUT " + std::to_string(reading.layout) +
                              ", WHICH THIS PROGRAM (LAYOUT " + std::to_string(STORE_LAYOUT) +
                              ") CANNOT READ IN ITS OWN MEANING" + section + ":");
    for (const std::string& l : reading.refusal.lines) write_line(ECHO_UNIT, " " + l);
    if (r == nullptr) stop_run();
    InputPlace where = place_;
    where.first_line = where.last_line = r->first_line + (r->first_value + at) / r->per_line;
    stop_at(where);
  }

  void component_count(int& NC) {
    int count = NC;
    values(COUNT_LINE, {StoredRun{nullptr, &count, 1, "NC"}});
    if (count != NC) other_deck(count, "COMPONENTS", "NC", NC);
  }

 private:
  /// The next line of the file into line_ and its place into place_; false at the end of the file.
  bool next_line() {
    if (peeked_) {
      line_ = std::move(*peeked_);
      place_ = peeked_place_;
      peeked_.reset();
      return true;
    }
    if (R_.at_end()) return false;
    line_ = R_.read_raw_line();
    place_ = R_.record_place();
    return true;
  }

  /// Reads the next line ahead, kept for next_line; false at the end of the file.
  bool peek_line() {
    if (peeked_) return true;
    if (R_.at_end()) return false;
    peeked_ = R_.read_raw_line();
    peeked_place_ = R_.record_place();
    return true;
  }

  /// A run of block values read, its section and where its values lie: value i of the run is value
  /// first_value + i of a record whose first value stands on first_line, per_line values a line.
  struct BlockRunRead {
    StoredRun run;
    std::string section;
    int first_line = 0;
    int first_value = 0;
    int per_line = 1;
  };

  /// The run of block values read last that holds the value at p, and the value's index in it in `at`;
  /// nullptr when no run read holds it.
  const BlockRunRead* block_run_of(const double* p, int& at) const {
    const std::less<const double*> before;
    for (auto r = block_runs_.rbegin(); r != block_runs_.rend(); ++r) {
      const double* b = r->run.real;
      if (before(p, b) || !before(p, b + r->run.n)) continue;
      at = int(p - b);
      return &*r;
    }
    return nullptr;
  }

  /// Nothing but blanks from column `col` (0-based) of the current line on.
  bool blank_from(std::size_t col) const {
    return col >= line_.size() || line_.find_first_not_of(" \t", col) == std::string::npos;
  }

  /// The current line is a label where the values of the current section go on: a section whose size
  /// follows a count of the deck is that of another deck; otherwise the field fault that follows names
  /// the value.
  void fewer_values() {
    if (extent_.what == nullptr || group_values_ % extent_.per != 0) return;
    other_deck(int(group_values_ / extent_.per), extent_.what, extent_.name, extent_.count);
  }

  /// The current line holds values from column `from` on (0 for the whole line) beyond those of the
  /// section: with the lines of values after it, the file's count of a section that follows a count of
  /// the deck; otherwise a damaged file.
  [[noreturn]] void more_values(std::size_t from) {
    const InputPlace where = place_;
    long extra = words_of(std::string_view(line_).substr(std::min(from, line_.size())));
    while (peek_line() && numbers_line(*peeked_)) {
      next_line();
      extra += words_of(line_);
    }
    const long total = group_values_ + extra;
    if (extent_.what != nullptr && total % extent_.per == 0)
      other_deck(int(total / extent_.per), extent_.what, extent_.name, extent_.count, where);
    write_block({"THE SECTION HOLDS MORE VALUES THAN THE DECK GIVES IT: " + std::to_string(extra) + " MORE"});
    stop_at(where);
  }

  /// A count that the file holds otherwise than the deck.
  [[noreturn]] void other_deck(int got, std::string_view what, std::string_view name, int deck) {
    other_deck(got, what, name, deck, place_);
  }
  [[noreturn]] void other_deck(int got, std::string_view what, std::string_view name, int deck,
                               const InputPlace& where) {
    write_line(ECHO_UNIT, " ***** ERROR *****");
    write_line(ECHO_UNIT, " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO");
    write_line(ECHO_UNIT, " A RESTART FILE " + R_.name() + " OF ANOTHER DECK, SECTION \"" + section_ + "\":");
    write_line(ECHO_UNIT, " THE FILE HOLDS " + std::to_string(got) + " " + std::string(what) + ", THE DECK " +
                              std::string(name) + " = " + std::to_string(deck) +
                              ": A RESTART NEEDS A STORE FILE OF THE SAME DECK");
    stop_at(where);
  }

  /// The current line, where the label line of the current section is due, holds another text: sections
  /// swapped or left out, or a label edited.
  [[noreturn]] void other_label(std::string_view label) {
    const std::string_view shown = !line_.empty() && line_[0] == ' ' ? label_text(line_) : trimmed(line_);
    write_block({"LINE " + std::to_string(place_.first_line) + " HOLDS THE LABEL \"" +
                 escape_unprintable(std::string(shown)) + "\" WHERE THE STORE WRITES THE LABEL \"" +
                 std::string(trimmed(label)) + "\""});
    stop_at(place_);
  }

  /// After the stored state the file ends, or holds the later states of a store that keeps every state
  /// (INUG = 1), each beginning with its time record; in this program's layout each of them ends with its
  /// end-of-state record, and so does the file. Any other line is refused: nothing after a state is read.
  void after_state() {
    if (!peek_line()) return;
    bool state_start = true;  // the line is due to begin a later state
    bool ended = true;        // the last line read ends a state
    while (next_line()) {
      if (state_start && !is_label_line(line_, TIME_HEADING)) {
        write_block({"LINE " + std::to_string(place_.first_line) + " FOLLOWS THE END OF A STORED STATE: \"" +
                     escape_unprintable(std::string(trimmed(line_))) +
                     "\"; ONLY THE NEXT STORED STATE, BEGINNING WITH ITS TIME RECORD, MAY FOLLOW IT"});
        stop_at(place_);
      }
      if (!marked_) return;  // the states of an older layout have no end record to walk by
      ended = is_label_line(line_, END_HEADING);
      state_start = ended;
    }
    if (!ended) {
      section_ = END_HEADING;
      write_block({"THE FILE ENDS AFTER LINE " + std::to_string(R_.line()) +
                   " WITHIN A LATER STORED STATE, BEFORE ITS END: THE STORE FILE WAS CUT SHORT"});
      stop_run();
    }
  }

  /// The file ends before the carried section or the end-of-state record that is due.
  [[noreturn]] void cut_short() {
    if (cut_at_ != nullptr) section_ = cut_at_;
    write_block({"THE FILE ENDS AFTER LINE " + std::to_string(R_.line()) +
                 ", BEFORE ITS HEADING: THE STORE FILE WAS CUT SHORT"});
    stop_run();
  }

  /// The file ends before `what` of the current section.
  [[noreturn]] void early_end(const std::string& what) {
    if (R_.line() == 0)
      write_block(
          {"THE FILE IS EMPTY: A RESTART (ISTART = 2) READS A STORE FILE TEST.STO COPIED TO " + R_.name()});
    else
      write_block({"THE FILE ENDS AFTER LINE " + std::to_string(R_.line()) + ", BEFORE " + what});
    stop_run();
  }

  /// A field that holds no value of the layout; `x` is the value a real field without a point gives.
  [[noreturn]] void field_fault(Field got, const std::string& item, int col, int width,
                                std::string_view field, bool integer, double x) {
    const std::string where = "LINE " + std::to_string(place_.first_line) + ", COLUMNS " +
                              std::to_string(col + 1) + " TO " + std::to_string(col + width) + ", ITEM " +
                              item;
    std::string padded(field);
    padded.resize(std::size_t(width), ' ');
    const std::string shown = escape_unprintable(padded);
    const std::string what =
        got == Field::Blank       ? "THE FIELD IS BLANK"
        : got == Field::NotFinite ? "THE FIELD \"" + shown + "\" IS NOT A FINITE NUMBER"
        : got == Field::NoPoint
            ? "THE FIELD \"" + shown +
                  "\" HOLDS NO DECIMAL POINT, WHICH THE STORE WRITES IN EVERY REAL (WITH AN "
                  "IMPLIED ONE IT WOULD READ AS " +
                  value_text(x) + ")"
        : integer ? "THE FIELD \"" + shown + "\" IS NOT AN INTEGER"
                  : "THE FIELD \"" + shown + "\" IS NOT A NUMBER";
    write_block({where, what});
    stop_at(place_);
  }

  /// The error block of a damaged file: the banner, the routine, the file and section, then `lines`.
  void write_block(std::initializer_list<std::string> lines) {
    write_line(ECHO_UNIT, " ***** ERROR *****");
    write_line(ECHO_UNIT, " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO");
    write_line(ECHO_UNIT, " A DAMAGED RESTART FILE " + R_.name() + ", SECTION \"" + section_ + "\":");
    for (const std::string& l : lines) write_line(ECHO_UNIT, " " + l);
  }

  ListReader& R_;
  std::string section_;  ///< the writer's label of the section being read
  std::string line_;
  InputPlace place_;  ///< where line_ stands
  std::vector<double> reals_;
  std::vector<int> ints_;
  std::optional<std::string> peeked_;  ///< a line read ahead to look for a carried heading
  InputPlace peeked_place_;
  HeldSection* capture_ = nullptr;  ///< the carried section whose values are kept
  std::vector<const char*> missing_;
  StoredExtent extent_;                   ///< the deck count the values under the current label follow
  long group_values_ = 0;                 ///< values read under the current label
  std::vector<int> section_lines_;        ///< the line of each value read under the current label
  std::vector<int> summed_lines_;         ///< the lines of the values last checked to sum to one
  std::vector<BlockRunRead> block_runs_;  ///< every run of block values read, in file order
  bool marked_ = false;                   ///< the file holds the layout record
  int layout_ = 0;                        ///< the number of the layout record
  bool any_carried_ = false;              ///< the file holds a carried section
  const char* cut_at_ = nullptr;          ///< the first carried section before which the file ends
};

/// The walk over the carried sections of one stage, each value taken from the section as it was read.
class HeldApplier {
 public:
  explicit HeldApplier(CarriedStage stage) : stage_(stage) {}

  void label(std::string_view, const StoredExtent& = {}) {}

  void values(const StoreLayout& L, std::initializer_list<StoredRun> runs) {
    values(L, std::span<const StoredRun>(runs.begin(), runs.size()));
  }

  void values(const StoreLayout& L, std::span<const StoredRun> runs) {
    for (const StoredRun& r : runs)
      for (int i = 0; i < r.n; ++i) {
        if (L.integer)
          r.integer[r.offset(i)] = section_->ints.at(ints_++);
        else
          r.real[r.offset(i)] = section_->reals.at(reals_++);
      }
  }

  void count(int& v, int, int, std::string_view, const char* = nullptr) { v = section_->ints.at(ints_++); }

  template <class Body>
  void carried(CarriedStage stage, const char* heading, Body&& body) {
    if (stage != stage_) return;
    HeldSection& h = held_section(heading);
    if (!h.present) return;
    section_ = &h;
    reals_ = ints_ = 0;
    body();
    section_ = nullptr;
  }

 private:
  CarriedStage stage_;
  HeldSection* section_ = nullptr;
  std::size_t reals_ = 0, ints_ = 0;
};

/// The carried sections of `stage` back in place, their values of an older layout in today's meaning.
void apply_held(CarriedStage stage) {
  HeldApplier a(stage);
  walk_carried_state(a);
  map_older_layout(held.older, stage);
}

bool section_held(std::string_view heading) {
  return held_section(heading).present;
}

/// The note of a store of an older layout: once, on TEST.MES and the console, its layout and how each
/// value whose meaning has changed since is read.
void note_older_layout(const OlderLayoutReading& reading, const std::string& file) {
  if (reading.note.empty()) return;
  const std::string layout = std::to_string(reading.layout);
  const std::string record = reading.layout < FIRST_MARKED_LAYOUT ? " (WITHOUT A LAYOUT RECORD)" : "";
  for (int unit : {MES_UNIT, CONSOLE}) {
    write_line(unit, " ***** NOTE *****");
    write_line(unit, " THE RESTART FILE " + file + " IS A STORE OF LAYOUT " + layout + record +
                         "; THIS PROGRAM WRITES LAYOUT " + std::to_string(STORE_LAYOUT) +
                         ". IT IS READ IN ITS OWN MEANING:");
    for (const std::string& line : reading.note) write_line(unit, "   " + line);
  }
}

/// The note of a store without some carried sections: once, on TEST.MES and the console.
void note_missing(const std::vector<const char*>& missing, const std::string& file) {
  if (missing.empty()) return;
  for (int unit : {MES_UNIT, CONSOLE}) {
    write_line(unit, " ***** NOTE *****");
    write_line(unit,
               " THE RESTART FILE " + file + " HOLDS NO SECTION OF THE FOLLOWING STATE, WHICH STARTS FRESH:");
    for (const char* h : missing) write_line(unit, "   " + std::string(h));
  }
}

}  // namespace

void READ_RESTART() {
  held = HeldState();
  ListReader& file = reader(RES_UNIT);
  RestartReader r(file);
  walk_store(r);
  held.older = read_older_layout(r.layout(), section_held);
  if (!held.older.refusal.lines.empty()) r.refuse_older_layout(held.older);
  note_older_layout(held.older, file.name());
  note_missing(r.missing(), file.name());
  // The step size and the steps of the store's segment go back once that segment is read again.
  auto& RC = RUNCONTROL;
  held.read = true;
  held.clock = OUTPUTCTL.IPV == 0 ? RC.TIME : RC.PVINJ;
  if (held_section(STEP_HEADING).present) {
    held.segment_pending = true;
    held.ISEG = RC.ISEG;
    held.NSEGSTEP = RC.NSEGSTEP;
    held.DT = RC.DT;
  }
  // The tracking of the stored step ended by copying every block's phase count NPHBLK to NPHBLKO; a
  // restart left at 0 would take a block already two-phase as just split and may swap its phases.
  const auto& NPHBLK = BLOCKSTATE.NPHBLK;
  auto& NPHBLKO = FLASHCTL.NPHBLKO;
  for (int n = 1; n <= GRID.NB; ++n) NPHBLKO(n) = NPHBLK(n);
}

void restart_after_start_up_viscosities() {
  apply_held(CarriedStage::AfterStartUpViscosities);
}

void restart_after_hysteresis_set_up() {
  apply_held(CarriedStage::AfterHysteresisSetUp);
}

void restart_after_start_up() {
  apply_held(CarriedStage::AfterStartUpProperties);
}

void restart_after_segment_read() {
  if (!held.segment_pending || RUNCONTROL.ISEG != held.ISEG) return;
  apply_held(CarriedStage::SegmentReadAgain);
}

bool restart_passes_over_segment() {
  return RUNCONTROL.ISTART == 2 && held.read && segment_time_reached(held.clock, RUNCONTROL.TM);
}

bool restart_segment_begun() {
  if (restart_passes_over_segment()) return true;
  return held.segment_pending && RUNCONTROL.ISEG == held.ISEG && held.NSEGSTEP > 0;
}

bool restart_segment_position(int& steps) {
  if (!held.segment_pending || RUNCONTROL.ISEG != held.ISEG) return false;
  held.segment_pending = false;
  if (held.NSEGSTEP <= 0) return false;
  steps = held.NSEGSTEP;
  RUNCONTROL.DT = held.DT;
  return true;
}

}  // namespace mrx
