#include "core/listread.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>

#include "core/stop.hpp"
#include "core/units.hpp"

namespace mrx {

namespace {

constexpr std::size_t BUFFER_BYTES = 1 << 16;

/// The reader that read the last record (none before the first, or once it is gone).
const ListReader* last_reader = nullptr;
/// The reader of the deck, which keeps the item names of its records for the messages.
const ListReader* deck_reader = nullptr;
constexpr std::string_view DECK_FILE = "INPUT.DAT";
/// The readers of the deck alive, in the order they were made; the last is deck_reader.
std::vector<const ListReader*>& deck_readers() {
  static std::vector<const ListReader*> readers;
  return readers;
}

/// The lines (file, line number) warned about for numbers left unread, so that a line read twice is
/// warned about once.
std::set<std::pair<std::string, int>>& warned_lines() {
  static std::set<std::pair<std::string, int>> lines;
  return lines;
}
/// Warning lines found before the echo file was open, for the echo file once it is.
std::vector<std::string>& waiting_warnings() {
  static std::vector<std::string> lines;
  return lines;
}

/// The echo file of the run when it is open (0 otherwise).
int open_echo_unit() {
  const int echo = stop_echo_unit();
  return echo != 0 && echo != CONSOLE && unit_is_open(echo) ? echo : 0;
}

/// Writes the warning lines waiting for the echo file, once it is open.
void write_waiting_warnings() {
  std::vector<std::string>& waiting = waiting_warnings();
  if (waiting.empty()) return;
  const int echo = open_echo_unit();
  if (echo == 0) return;
  for (const std::string& line : waiting) write_line(echo, line);
  waiting.clear();
}

/// A value as a message shows it: non-printable bytes escaped, long values cut.
std::string shown_value(std::string_view v) {
  if (v.size() <= MAX_FOUND_CHARS) return escape_unprintable(v);
  return escape_unprintable(v.substr(0, MAX_FOUND_CHARS)) + "...";
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
/// A character that ends an undelimited value.
bool ends_value(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '/';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

/// A list-directed separator between values on one line.
bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == ',';
}

/// A comma at `pos` of `line` with a digit on each side: a decimal or a thousands comma as often as a
/// separator.
bool digit_comma(std::string_view line, std::size_t pos) {
  return pos > 0 && pos + 1 < line.size() && line[pos] == ',' && is_digit(line[pos - 1]) &&
         is_digit(line[pos + 1]);
}

/// The text around position `pos` of `line` up to the blanks, tabs or slashes on either side: "5,000.0".
std::string_view word_around(std::string_view line, std::size_t pos) {
  const auto stops = [](char c) { return is_blank(c) || c == '/'; };
  std::size_t first = pos, end = pos;
  while (first > 0 && !stops(line[first - 1])) --first;
  while (end < line.size() && !stops(line[end])) ++end;
  return line.substr(first, end - first);
}

/// [+-]digits, nothing else, within the 32-bit range.
bool parse_int(std::string_view s, int& v) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || !(is_digit(s[0]) || s[0] == '-')) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

/// The forms of a real: [+-] digits [. digits] [(E|D) [+-] digits], with at least one mantissa digit.
/// `d_exp` tells whether the exponent letter is D or d.
bool real_form(std::string_view s, bool& d_exp) {
  std::size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && is_digit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  d_exp = false;
  if (i < n) {
    const char e = s[i];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    d_exp = e == 'D' || e == 'd';
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == n || !is_digit(s[i])) return false;
    while (i < n && is_digit(s[i])) ++i;
  }
  return i == n;
}

/// A number as a record could take it: an integer or a real, alone or repeated (r*v).
bool number_form(std::string_view s) {
  const std::size_t star = s.find('*');
  if (star != std::string_view::npos) {
    const std::string_view r = s.substr(0, star);
    if (r.empty() || !std::all_of(r.begin(), r.end(), is_digit)) return false;
    s.remove_prefix(star + 1);
  }
  bool d_exp = false;
  return real_form(s, d_exp);
}

/// From `pos` of `line` on: the first and the end of the run of numbers that stands there, up to the
/// first word that is no number, a quoted text or a slash; first == end when none.
std::pair<std::size_t, std::size_t> numbers_after(std::string_view line, std::size_t pos) {
  std::size_t first = std::string_view::npos, end = pos;
  while (pos < line.size()) {
    while (pos < line.size() && is_separator(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] == '/') break;
    const std::size_t start = pos;
    while (pos < line.size() && !ends_value(line[pos])) ++pos;
    if (!number_form(line.substr(start, pos - start))) break;
    if (first == std::string_view::npos) first = start;
    end = pos;
  }
  if (first == std::string_view::npos) return {end, end};
  return {first, end};
}

}  // namespace

void forget_read_warnings() {
  warned_lines().clear();
  waiting_warnings().clear();
}

void ListReader::keep_value(std::size_t item, int position, int copies, bool null, std::string_view text) {
  KeptValue& v = kept_[std::size_t(kept_count_ % long(MAX_KEPT_SHOWN))];
  v.item = item;
  v.position = position;
  v.copies = copies;
  v.null = null;
  // One character beyond what a message shows, so that the cut shows.
  if (!null) v.text.assign(text.substr(0, std::min(text.size(), MAX_FOUND_CHARS + 1)));
  ++kept_count_;
}

ListReader::ListReader(const std::string& path, std::string name) : name_(std::move(name)) {
  f_ = std::fopen(path.c_str(), "rb");
  if (!f_) {
    const bool missing = errno == ENOENT;
    stop_run(" *** INPUT ERROR: FILE " + name_ +
             (missing ? ": FILE DOES NOT EXIST" : ": FILE CANNOT BE READ"));
  }
  // A directory opens, and then reads as an empty file.
  struct stat st {};
  if (::fstat(::fileno(f_), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f_);
    f_ = nullptr;
    stop_run(" *** INPUT ERROR: FILE " + name_ + ": FILE IS A DIRECTORY");
  }
  std::setvbuf(f_, nullptr, _IOFBF, BUFFER_BYTES);
  if (name_ == DECK_FILE) {
    keeps_names_ = true;
    // A second reader of the deck (the start-up scan of the recurrent data) stands in for the first
    // while it lives.
    deck_readers().push_back(this);
    deck_reader = this;
  }
}

ListReader::~ListReader() {
  if (last_reader == this) last_reader = nullptr;
  if (keeps_names_) {
    auto& live = deck_readers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    deck_reader = live.empty() ? nullptr : live.back();
  }
  if (f_) std::fclose(f_);
  std::free(raw_);
}

InputPlace ListReader::record_place() const {
  return {name_, record_first_, record_last_};
}

InputPlace ListReader::value_place(long k) const {
  int line = record_first_;
  if (!value_lines_.empty()) {
    // The last line whose first value is at or before k.
    const auto it = std::upper_bound(value_lines_.begin(), value_lines_.end(), k,
                                     [](long v, const std::pair<long, int>& e) { return v < e.first; });
    line = it == value_lines_.begin() ? value_lines_.front().second : std::prev(it)->second;
  }
  return {name_, line, line};
}

void ListReader::one_line_record() {
  record_first_ = record_last_ = line_;
  value_lines_.assign(1, {0, line_});
  last_reader = this;
}

void ListReader::note_value_line(long k) {
  if (value_lines_.empty() || value_lines_.back().second != line_) value_lines_.emplace_back(k, line_);
}

InputPlace last_read_place(long k) {
  if (!last_reader) return {};
  return k < 0 ? last_reader->record_place() : last_reader->value_place(k);
}

std::string ListReader::record_names_at(const InputPlace& where) const {
  if (!keeps_names_ || where.file != name_) return {};
  // The records lie in the order of their lines: the last one that starts on or before the place.
  const auto it = std::upper_bound(named_records_.begin(), named_records_.end(), where.first_line,
                                   [](int line, const NamedRecord& r) { return line < r.first_line; });
  if (it == named_records_.begin()) return {};
  // A place over several records (the fractions of a stream, one a record) is named by its first.
  const NamedRecord& r = *std::prev(it);
  return where.first_line <= r.last_line ? r.names : std::string();
}

std::string deck_record_read_at(const InputPlace& where) {
  return deck_reader ? deck_reader->record_names_at(where) : std::string();
}

void stop_at_last_read(std::string_view text) {
  if (!last_reader) stop_run(text);
  stop_at(last_reader->record_place(), text);
}

void ListReader::fail(std::string_view what, std::string_view record_names) const {
  std::string text =
      " *** INPUT ERROR: FILE " + name_ + ", LINE " + std::to_string(line_) + ": " + std::string(what);
  // The hint is for a list that ended early: the end of the file, or a word (a comment line) where a
  // number should stand.
  const std::size_t found = what.find("FOUND '");
  const bool word = found != std::string_view::npos && found + 7 < what.size() &&
                    ((what[found + 7] >= 'A' && what[found + 7] <= 'Z') ||
                     (what[found + 7] >= 'a' && what[found + 7] <= 'z'));
  if (!fault_hint_.empty() && (word || what.starts_with("END OF FILE")))
    text += "\n *** " + fault_hint_;
  else if (!record_names.empty() && keeps_names_)
    text += "\n" + short_record_hint(record_names);
  stop_run(text);
}

std::string ListReader::short_record_hint(std::string_view names) const {
  // The line of the record's first value; none taken: the line at fault.
  const int first = value_lines_.empty() ? line_ : value_lines_.front().second;
  if (first >= line_) return record_hint(names, line_);
  const std::string a = std::to_string(first);
  const std::string lines =
      first + 1 == line_ ? "LINE " + a : "LINES " + a + " TO " + std::to_string(line_ - 1);
  return " *** READ AS THE RECORD " + std::string(names) + " FROM LINE " + a + ": IF LINE " +
         std::to_string(line_) + " HOLDS A COMMENT OR ANOTHER RECORD, " + lines +
         " MAY BE MISSING NUMBERS, OR A LINE ABOVE LINE " + a + " MAY BE MISSING OR EXTRA (SEE docs/deck.md)";
}

bool ListReader::next_line(std::string& out) {
  const ssize_t got = ::getline(&raw_, &raw_cap_, f_);
  if (got < 0) return false;
  std::size_t n = std::size_t(got);
  if (n > 0 && raw_[n - 1] == '\n') --n;
  if (n > 0 && raw_[n - 1] == '\r') --n;
  out.assign(raw_, n);
  ++line_;
  stop_watch::input_read();
  return true;
}

bool ListReader::at_end() {
  const int c = std::getc(f_);
  if (c == EOF) return true;
  std::ungetc(c, f_);
  return false;
}

void ListReader::skip_lines(int n) {
  for (int i = 0; i < n; ++i)
    if (!next_line(buf_)) fail("END OF FILE WHILE SKIPPING A LINE");
}

FixedString<70> ListReader::read_title() {
  if (!next_line(buf_)) fail("END OF FILE WHILE READING A TITLE LINE");
  one_line_record();
  return FixedString<70>(buf_);
}

std::string ListReader::read_raw_line() {
  if (!next_line(buf_)) fail("END OF FILE WHILE READING A LINE");
  one_line_record();
  return buf_;
}

/// The scan of one record: hands out the values of the record one at a time, reading lines as needed.
struct ListReader::Record {
  enum Got { Value, Null, Slash };

  ListReader& r;
  std::string_view names;
  std::span<const ReadTarget> targets;
  const std::string& line;  ///< the reader's current line
  std::size_t pos = 0;
  bool after_comma = true;  ///< a comma now gives a null value (the record start counts as a comma)

  // The current value: its remaining repeat copies, its text and how it stood in the file.
  int repeats_left = 0;
  bool null_value = false;
  bool quoted = false;
  std::string_view text;   ///< undelimited: a view into the line; quoted: r.quoted_
  std::string_view found;  ///< the value as written, for messages
  std::string found_over_lines;

  // The item being read, for messages.
  std::size_t item = 0;
  int position = 0;

  // The first comma between two digits that the record passed over, and the text around it.
  int comma_line = 0;
  std::string comma_text;

  Record(ListReader& reader, std::string_view n, std::span<const ReadTarget> t)
      : r(reader), names(n), targets(t), line(reader.buf_) {}

  std::string item_name() const { return name_of(item, position); }

  /// The name of value `pos` (0-based) of item `it`: "NX", or "DX(7)" for a Values target.
  std::string name_of(std::size_t it, int pos) const {
    std::size_t k = 0, i = 0;
    std::string_view word;
    while (i < names.size()) {
      while (i < names.size() && is_blank(names[i])) ++i;
      const std::size_t start = i;
      while (i < names.size() && !is_blank(names[i])) ++i;
      if (i > start && k++ == it) {
        word = names.substr(start, i - start);
        break;
      }
    }
    std::string s = word.empty() ? "ITEM " + std::to_string(it + 1) : std::string(word);
    if (targets[it].indexed) s += "(" + std::to_string(pos + 1) + ")";
    return s;
  }

  /// The last values the record took, as the file holds them: "NX = 10, NY = 10, NZ = 3"; "..., "
  /// first when it took more than MAX_KEPT_SHOWN; "DX(1) TO DX(3) = 3*0.2" for the copies of a value.
  std::string kept_values() const {
    const long n = r.kept_count_, first = std::max(0L, n - long(MAX_KEPT_SHOWN));
    std::string s = first > 0 ? "..., " : "";
    for (long k = first; k < n; ++k) {
      const KeptValue& v = r.kept_[std::size_t(k % long(MAX_KEPT_SHOWN))];
      if (k > first) s += ", ";
      s += name_of(v.item, v.position);
      if (v.copies > 1) s += " TO " + name_of(v.item, v.position + v.copies - 1);
      s += " = " + (v.null ? std::string("(NULL)") : shown_value(v.text));
    }
    return s;
  }

  [[noreturn]] void bad_value(const char* what) const {
    r.fail(std::string("EXPECTED ") + what + " FOR " + item_name() + ", FOUND '" + shown_value(found) + "'",
           names);
  }

  void fetch_line() {
    if (!r.next_line(r.buf_)) r.fail("END OF FILE WHILE READING " + item_name(), names);
    pos = 0;
  }

  /// The next value of the record: a value (in `text`), a null value or the slash that ends it.
  Got next() {
    if (repeats_left > 0) {
      --repeats_left;
      return null_value ? Null : Value;
    }
    for (;;) {
      while (pos < line.size() && is_blank(line[pos])) ++pos;
      if (pos >= line.size()) {
        fetch_line();
        continue;
      }
      const char c = line[pos];
      if (c == ',') {
        if (comma_line == 0 && digit_comma(line, pos)) {
          comma_line = r.line_;
          comma_text = word_around(line, pos);
        }
        ++pos;
        if (after_comma) return Null;
        after_comma = true;
        continue;
      }
      if (c == '/') return Slash;
      after_comma = false;
      return value();
    }
  }

  /// Scans one value from pos on: [r*] then a quoted text, an undelimited word or nothing (r*).
  Got value() {
    const std::size_t start = pos;
    std::size_t q = pos;
    while (q < line.size() && is_digit(line[q])) ++q;
    int r_count = 1;
    if (q > pos && q < line.size() && line[q] == '*') {
      const auto [end, ec] = std::from_chars(line.data() + pos, line.data() + q, r_count);
      pos = q + 1;
      if (ec != std::errc() || r_count < 1) {
        while (pos < line.size() && !ends_value(line[pos])) ++pos;
        found = std::string_view(line).substr(start, pos - start);
        bad_value("A POSITIVE REPEAT COUNT");
      }
      if (pos >= line.size() || ends_value(line[pos])) {
        null_value = true;
        repeats_left = r_count - 1;
        return Null;
      }
    }
    null_value = false;
    repeats_left = r_count - 1;
    const char c = line[pos];
    if (c == '\'' || c == '"') {
      quoted_text(start, c);
    } else {
      quoted = false;
      const std::size_t v = pos;
      while (pos < line.size() && !ends_value(line[pos])) ++pos;
      text = std::string_view(line).substr(v, pos - v);
      found = std::string_view(line).substr(start, pos - start);
    }
    return Value;
  }

  /// A quoted text from the quote at pos on, continued over line ends; it must end at a separator.
  void quoted_text(std::size_t start, char quote) {
    quoted = true;
    std::string& t = r.quoted_;
    t.clear();
    bool over_lines = false;
    ++pos;
    for (;;) {
      if (pos >= line.size()) {
        if (!over_lines) found_over_lines = line.substr(start);
        over_lines = true;
        fetch_line();
        found_over_lines += line;
        continue;
      }
      const char c = line[pos++];
      if (c != quote) {
        t += c;
      } else if (pos < line.size() && line[pos] == quote) {
        t += quote;
        ++pos;
      } else {
        break;
      }
    }
    const std::size_t closed = pos;
    while (pos < line.size() && !ends_value(line[pos])) ++pos;
    if (over_lines) {
      found_over_lines.resize(found_over_lines.size() - (line.size() - pos));
      found = found_over_lines;
    } else {
      found = std::string_view(line).substr(start, pos - start);
    }
    text = t;
    if (pos != closed) bad_value("A TEXT");
  }

  /// Stores the current value into n consecutive elements of target t from element i on.
  void store(const ReadTarget& t, int i, int n) {
    switch (t.kind) {
      case ReadTarget::Int: {
        int v = 0;
        if (quoted || !parse_int(text, v)) bad_value("AN INTEGER");
        int* p = static_cast<int*>(t.p) + i;
        for (int k = 0; k < n; ++k) p[k] = v;
        break;
      }
      case ReadTarget::Real: {
        const double v = real_value();
        double* p = static_cast<double*>(t.p) + i;
        for (int k = 0; k < n; ++k) p[k] = v;
        break;
      }
      case ReadTarget::Chars: {
        const std::size_t w = std::size_t(t.width);
        const std::size_t m = std::min(text.size(), w);
        char* p = static_cast<char*>(t.p) + std::size_t(i) * w;
        for (int k = 0; k < n; ++k, p += w) {
          std::memcpy(p, text.data(), m);
          std::memset(p + m, ' ', w - m);
        }
        break;
      }
      case ReadTarget::String:
        static_cast<std::string*>(t.p)[i].assign(text);
        break;
    }
  }

  double real_value() {
    bool d_exp = false;
    if (quoted || !real_form(text, d_exp)) bad_value("A REAL NUMBER");
    std::string_view s = text;
    if (s[0] == '+') s.remove_prefix(1);
    if (d_exp) {
      r.scratch_.assign(s);
      for (char& ch : r.scratch_)
        if (ch == 'D' || ch == 'd') ch = 'E';
      s = r.scratch_;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) {
      // Too large is a fault; too small reads as the nearest representable value (zero or subnormal).
      r.scratch_.assign(s);
      v = std::strtod(r.scratch_.c_str(), nullptr);
      if (std::isinf(v)) bad_value("A REAL NUMBER");
    } else if (ec != std::errc() || end != s.data() + s.size()) {
      bad_value("A REAL NUMBER");
    }
    return v;
  }

  /// Reads the record; false when a slash ended it before its last item.
  bool run() {
    long k = 0;  // index of the next value of the record
    for (item = 0; item < targets.size(); ++item) {
      const ReadTarget& t = targets[item];
      for (int i = 0; i < t.count;) {
        position = i;
        const Got g = next();
        if (g == Slash) return false;
        r.note_value_line(k);
        // One conversion fills every copy of a repeated value that this target takes.
        const int n = 1 + std::min(repeats_left, t.count - i - 1);
        repeats_left -= n - 1;
        if (g == Value) store(t, i, n);
        r.keep_value(item, i, n, g == Null, found);
        i += n;
        k += n;
      }
    }
    return true;
  }
};

void ListReader::check_numbers_left(const Record& rec) {
  const int copies_left = rec.null_value ? 0 : rec.repeats_left;
  const auto [first, end] = numbers_after(buf_, rec.pos);
  if (first == end && copies_left <= 0) return;
  std::string left;
  if (copies_left > 0)
    left = std::to_string(copies_left) + (copies_left == 1 ? " COPY OF " : " COPIES OF ") +
           shown_value(rec.found);
  if (first != end) {
    if (!left.empty()) left += ", ";
    left += shown_value(std::string_view(buf_).substr(first, end - first));
  }
  // A comma between two digits in the record, or right after its last value, split a number ("0,20",
  // "5,000.0") as likely as it separated two: the record would take a wrong value, so it is refused.
  int comma_line = rec.comma_line;
  std::string comma_text = rec.comma_text;
  if (comma_line == 0 && digit_comma(buf_, rec.pos)) {
    comma_line = line_;
    comma_text = word_around(buf_, rec.pos);
  }
  if (comma_line != 0)
    stop_run(" *** INPUT ERROR: FILE " + name_ + ", LINE " + std::to_string(comma_line) +
             ": A COMMA BETWEEN TWO DIGITS IN '" + shown_value(comma_text) +
             "' LEAVES MORE NUMBERS THAN THE RECORD READS\n *** THE RECORD WOULD TAKE: " + rec.kept_values() +
             "\n *** AND LEAVE UNREAD: " + left +
             "\n *** A COMMA SEPARATES VALUES: A DECIMAL POINT IS A PERIOD (0.20) AND A NUMBER HAS NO "
             "THOUSANDS SEPARATOR (5000.0)");
  if (!warned_lines().emplace(name_, line_).second) return;
  const std::string lines[] = {
      "",
      " ***** WARNING *****",
      " MORE NUMBERS ON A LINE THAN ITS RECORD READS: FILE " + name_ + ", LINE " + std::to_string(line_),
      " RECORD READ: " + std::string(rec.names),
      " VALUES KEPT: " + rec.kept_values(),
      " NUMBERS LEFT UNREAD: " + left,
  };
  const int echo = open_echo_unit();
  write_waiting_warnings();
  for (const std::string& line : lines) {
    write_line(CONSOLE, escape_unprintable(line));
    if (echo != 0)
      write_line(echo, line);
    else
      waiting_warnings().push_back(line);
  }
  // The warning is no error block: a stop that follows still copies its own block to the console.
  stop_watch::input_read();
}

void ListReader::read_items(std::string_view names, std::span<const ReadTarget> targets) {
  long items = 0;
  for (const ReadTarget& t : targets) items += std::max(t.count, 0);
  if (items == 0) {
    if (!next_line(buf_)) fail("END OF FILE WHILE SKIPPING A LINE");
    one_line_record();
    return;
  }
  // The record starts on a new line: what is left of the line of the previous record is dropped.
  buf_.clear();
  value_lines_.clear();
  record_first_ = line_ + 1;
  last_reader = this;
  write_waiting_warnings();
  kept_count_ = 0;
  Record rec(*this, names, targets);
  if (rec.run()) check_numbers_left(rec);
  record_last_ = line_;
  record_first_ = value_lines_.empty() ? record_last_ : value_lines_.front().second;
  if (keeps_names_) named_records_.push_back({record_first_, record_last_, std::string(names)});
  remember_scalar_items(names, targets);
  if (hint_records_ > 0 && --hint_records_ == 0) fault_hint_.clear();
}

void ListReader::remember_scalar_items(std::string_view names, std::span<const ReadTarget> targets) const {
  long k = 0;
  std::size_t pos = 0;
  for (const ReadTarget& t : targets) {
    pos = names.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return;
    const std::size_t end = std::min(names.find(' ', pos), names.size());
    const std::string_view name = names.substr(pos, end - pos);
    if (t.count == 1 && !t.indexed && name.find('(') == std::string_view::npos)
      remember_place(name, value_place(k));
    k += std::max(t.count, 0);
    pos = end;
  }
}

}  // namespace mrx
