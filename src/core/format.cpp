#include "core/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"

namespace mrx {

namespace format_detail {
namespace {

// ---------------------------------------------------------------------------------------------------
// Values

/// One value taken from a run.
struct Value {
  ValueType type = ValueType::Int;
  long long i = 0;
  double x = 0.0;
  bool b = false;
  std::string_view s;
  bool is_integer() const {
    return type == ValueType::Int || type == ValueType::Long || type == ValueType::LongLong;
  }
  bool is_real() const {
    return type == ValueType::Double || type == ValueType::Float || type == ValueType::Fitted;
  }
  bool is_text() const {
    return type == ValueType::CStr || type == ValueType::String || type == ValueType::StringView ||
           type == ValueType::Chars;
  }
};

/// Walks the values of the runs left to right.
class Cursor {
 public:
  Cursor(const ValueRun* runs, std::size_t nruns) : runs_(runs), end_(runs + nruns) { skip_empty(); }
  bool done() const { return runs_ == end_; }
  Value next() {
    const ValueRun& r = *runs_;
    const std::size_t k = k_;
    Value v;
    v.type = r.type;
    switch (r.type) {
      case ValueType::Int:
        v.i = static_cast<const int*>(r.p)[k];
        break;
      case ValueType::Long:
        v.i = static_cast<const long*>(r.p)[k];
        break;
      case ValueType::LongLong:
        v.i = static_cast<const long long*>(r.p)[k];
        break;
      case ValueType::Double:
      case ValueType::Fitted:
        v.x = static_cast<const double*>(r.p)[k];
        break;
      case ValueType::Float:
        v.x = static_cast<const float*>(r.p)[k];
        break;
      case ValueType::Bool:
        v.b = static_cast<const bool*>(r.p)[k];
        break;
      case ValueType::CStr: {
        const char* c = static_cast<const char* const*>(r.p)[k];
        v.s = c ? std::string_view(c) : std::string_view();
        break;
      }
      case ValueType::String:
        v.s = static_cast<const std::string*>(r.p)[k];
        break;
      case ValueType::StringView:
        v.s = static_cast<const std::string_view*>(r.p)[k];
        break;
      case ValueType::Chars:
        v.s = std::string_view(static_cast<const char*>(r.p) + k * r.width, r.width);
        break;
    }
    if (++k_ == r.n) {
      ++runs_;
      k_ = 0;
      skip_empty();
    }
    return v;
  }

 private:
  void skip_empty() {
    while (runs_ != end_ && runs_->n == 0) ++runs_;
  }
  const ValueRun* runs_;
  const ValueRun* end_;
  std::size_t k_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// Fields. Each appends its field to out: w characters (A without a width: the text at its length).

void stars(std::string& out, int w) {
  out.append(static_cast<std::size_t>(w), '*');
}

/// Right-aligns text in w columns, or w asterisks when it does not fit.
void right(std::string& out, int w, std::string_view text) {
  if (static_cast<int>(text.size()) > w) return stars(out, w);
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out.append(text);
}

/// NaN and the infinities as gfortran writes them in a real field of w columns.
void non_finite(std::string& out, int w, double x) {
  if (std::isnan(x)) return w < 3 ? stars(out, w) : right(out, w, "NaN");
  if (std::signbit(x)) {
    if (w <= 3) return stars(out, w);
    return right(out, w, w >= 9 ? "-Infinity" : "-Inf");
  }
  if (w < 3) return stars(out, w);
  right(out, w, w >= 8 ? "Infinity" : "Inf");
}

// Digit strings of the exact binary value, rounded to nearest with ties to even (as the C library
// rounds, and gfortran with it). The largest fixed string is 309 digits, the point and the decimals;
// widths are limited to MAX_WIDTH by the parser.
constexpr int MAX_WIDTH = 500;
constexpr std::size_t DIGITS_BUFFER = 1024;

/// |x| with d decimals ("123.450", "0.50", "2." when d = 0).
std::string_view fixed_digits(char* buf, double a, int d) {
  auto r = std::to_chars(buf, buf + DIGITS_BUFFER - 1, a, std::chars_format::fixed, d);
  if (d == 0) *r.ptr++ = '.';
  return std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}

/// |x| (not zero) rounded to n significant digits: the digits into digits[0..n) and the decimal
/// exponent X of the rounded value d.ddd * 10**X.
int significant_digits(char* digits, double a, int n) {
  char buf[64 + 2 * MAX_WIDTH];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, n - 1);
  const char* p = buf;
  int k = 0;
  for (; p != r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  int x = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, x);
  return x;
}

/// Iw.m. A value too wide for w is w asterisks, or, in a message (`full`), the value in as many
/// columns as it needs.
void integer_field(std::string& out, int w, int m, long long v, bool full = false) {
  char buf[32];
  const unsigned long long u =
      v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  char* b = buf + 1;  // room for the sign
  char* e = std::to_chars(b, buf + sizeof buf, u).ptr;
  std::string_view digits(b, static_cast<std::size_t>(e - b));
  const int len = static_cast<int>(digits.size());
  const int ndig = m < 0 ? len : (m == 0 && v == 0 ? 0 : std::max(m, len));
  const int total = ndig + (v < 0 ? 1 : 0);
  if (total > w && !full) return stars(out, w);
  out.append(static_cast<std::size_t>(std::max(0, w - total)), ' ');
  if (v < 0) out.push_back('-');
  out.append(static_cast<std::size_t>(ndig - std::min(ndig, len)), '0');
  if (ndig > 0) out.append(digits);
}

/// Fw.d. The sign is written for every negative value, also one that rounds to zero.
void fixed_field(std::string& out, int w, int d, double x) {
  if (!std::isfinite(x)) return non_finite(out, w, x);
  const bool neg = std::signbit(x);
  if (d + 1 + (neg ? 1 : 0) > w) return stars(out, w);  // no room for the point and the decimals
  char buf[DIGITS_BUFFER];
  std::string_view t = fixed_digits(buf, std::fabs(x), d);
  const int len = static_cast<int>(t.size()) + (neg ? 1 : 0);
  // The zero before the point is optional when there are decimals after it.
  const bool optional_zero = d > 0 && t[0] == '0';
  if (len > w && !(optional_zero && len - 1 <= w)) return stars(out, w);
  if (len > w) t.remove_prefix(1);
  out.append(static_cast<std::size_t>(w) - t.size() - (neg ? 1 : 0), ' ');
  if (neg) out.push_back('-');
  out.append(t);
}

/// The exponent part of the E and ES forms: E+dd, +ddd for |x| of 100 to 999 without Ee, or E with
/// e digits. Returns false when the exponent does not fit.
bool exponent_part(char* p, int& len, int x, int e) {
  const int ax = x < 0 ? -x : x;
  int digits = e;
  len = 0;
  if (e == 0) {
    if (ax > 999) return false;
    digits = ax > 99 ? 3 : 2;
    if (ax <= 99) p[len++] = 'E';
  } else {
    int limit = 1;
    for (int k = 0; k < e && limit <= ax; ++k) limit *= 10;
    if (ax >= limit) return false;
    p[len++] = 'E';
  }
  p[len++] = x < 0 ? '-' : '+';
  for (int k = digits - 1, v = ax; k >= 0; --k, v /= 10) p[len + k] = static_cast<char>('0' + v % 10);
  len += digits;
  return true;
}

/// Ew.d[Ee] (scientific = false: 0.ddddE+xx) and ESw.d[Ee] (scientific = true: d.ddddE+xx).
void exponent_field(std::string& out, int w, int d, int e, bool scientific, double x) {
  if (!std::isfinite(x)) return non_finite(out, w, x);
  const bool neg = std::signbit(x);
  const double a = std::fabs(x);
  const int n = scientific ? d + 1 : d;  // significant digits
  char digits[2 * MAX_WIDTH + 8];
  int x10 = 0;
  if (a == 0.0) {
    std::memset(digits, '0', static_cast<std::size_t>(n));
  } else {
    x10 = significant_digits(digits, a, n);
    if (!scientific) ++x10;  // 0.dddd form
  }
  char expo[16];
  int elen = 0;
  if (!exponent_part(expo, elen, x10, e)) return stars(out, w);
  // [-] [0] . digits exponent; the 0 of the E form is optional.
  const int mantissa = scientific ? n + 1 : d + 1;  // digits and point, without the optional 0
  int len = (neg ? 1 : 0) + mantissa + elen;
  bool zero = !scientific;
  if (zero) {
    if (len + 1 <= w)
      ++len;
    else
      zero = false;
  }
  if (len > w) return stars(out, w);
  out.append(static_cast<std::size_t>(w - len), ' ');
  if (neg) out.push_back('-');
  if (scientific) {
    out.push_back(digits[0]);
    out.push_back('.');
    out.append(digits + 1, static_cast<std::size_t>(d));
  } else {
    if (zero) out.push_back('0');
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(d));
  }
  out.append(expo, static_cast<std::size_t>(elen));
}

/// The decimals of the E field that stands in for an F field of w columns: room for the sign, the
/// point and an exponent of up to three digits (0.ddd+xxx, -.ddd+xxx) beside the digits.
constexpr int FITTED_E_ROOM = 6;

/// Fw.d for a value wrapped by fitted(): the F field when it holds the value, else Ew.(w-6) in the same
/// columns; an F field of fewer than 7 columns, which no E field of its width can stand in for, is
/// widened to the F form's own length instead. Where the field follows text of the record without a
/// blank (`after_text`: the value before it, or a label), its first column is a blank and the E field
/// takes the other w - 1, so that the two do not run together.
void fitted_field(std::string& out, int w, int d, double x, bool after_text) {
  const std::size_t start = out.size();
  fixed_field(out, w, d, x);
  if (out[start] != '*') return;
  out.resize(start);
  const int lead = after_text ? 1 : 0;
  out.append(static_cast<std::size_t>(lead), ' ');
  const int width = w - lead;
  if (width - FITTED_E_ROOM >= 1) return exponent_field(out, width, width - FITTED_E_ROOM, 0, false, x);
  std::string wide;
  fixed_field(wide, MAX_WIDTH, d, x);
  out.append(wide, wide.find_first_not_of(' '));
}

/// 10**k as gfortran computes it in type T: repeated products, and a quotient for k < 0.
template <class T>
T power_of_ten(int k) {
  T r = 1;
  for (int i = 0; i < (k >= 0 ? k : -k); ++i) r *= 10;
  return k >= 0 ? r : T(1) / r;
}

/// The choice of G editing for m = |x| with d significant digits, made as gfortran makes it: with
/// bounds 10**k * (1 - 0.5/10**d) computed in the precision of the value (double or float), a value on a
/// bound going to the higher range. Returns the decimals of the fixed form, or -1 for the exponent form.
template <class T>
int general_decimals(T m, int d) {
  const T exp_d = power_of_ten<T>(d);
  const T r = T(0.5);
  const T r_sc = T(1) - r / exp_d;
  volatile T temp = static_cast<T>(0.1 * r_sc);  // the 0.1 is a double constant there
  if (m > 0 && (m < temp || r >= exp_d - m)) return -1;
  if (m == 0) return d - 1;
  int low = 0, high = d + 1, mid = 0, lbound = 0, ubound = d + 1;
  while (low <= high) {
    mid = (low + high) / 2;
    temp = power_of_ten<T>(mid - 1) * r_sc;
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  return d + 1 - mid;
}

/// The fixed-form decimals of G editing for a value (its own precision decides), or -1.
int general_decimals(double x, bool single, int d) {
  if (single) return general_decimals<float>(std::fabs(static_cast<float>(x)), d);
  return general_decimals<double>(std::fabs(x), d);
}

/// Gw.d for a real: F(w-4).(decimals) and 4 blanks in the fixed range, else Ew.d; w asterisks when the
/// fixed form does not fit.
void general_field(std::string& out, int w, int d, double x, bool single) {
  if (!std::isfinite(x)) return non_finite(out, w, x);
  const int decimals = general_decimals(x, single, d);
  if (decimals < 0) return exponent_field(out, w, d, 0, false, x);
  const int blanks = std::min(4, w - 1);
  const std::size_t start = out.size();
  fixed_field(out, w - blanks, decimals, x);
  if (out[start] == '*') {
    out.resize(start);
    return stars(out, w);
  }
  out.append(static_cast<std::size_t>(blanks), ' ');
}

void text_field(std::string& out, int w, std::string_view s) {
  if (w == 0) return void(out.append(s));  // A without a width: the text at its length
  if (static_cast<int>(s.size()) >= w) return void(out.append(s.substr(0, static_cast<std::size_t>(w))));
  out.append(static_cast<std::size_t>(w) - s.size(), ' ');
  out.append(s);
}

void logical_field(std::string& out, int w, bool b) {
  out.append(static_cast<std::size_t>(w - 1), ' ');
  out.push_back(b ? 'T' : 'F');
}

// ---------------------------------------------------------------------------------------------------
// Parsed formats

enum class Op : unsigned char { Label, Slash, Skip, Tab, I, F, E, ES, G, A, L };

struct Item {
  Op op;
  int w = 0;  ///< field width; Skip: blanks; Tab: column; A: 0 for the text's own length
  int d = 0;  ///< decimals or significant digits; I: minimum digits m, -1 when not given
  int e = 0;  ///< exponent digits, 0 when not given
  std::uint32_t label = 0, label_len = 0;  ///< Label: its characters in ParsedFormat::labels
  bool takes_value() const { return op >= Op::I; }
};

/// A format expanded into a flat list of items: groups and repeat counts written out.
struct ParsedFormat {
  std::vector<Item> items;
  std::string labels;
  std::size_t revert = 0;           ///< where output goes on when values remain at the end
  bool revert_takes_value = false;  ///< the items from `revert` on include a value item
  bool message = false;             ///< a label opens with a message word: integers print in full
};

constexpr long MAX_REPEAT = 100000;
constexpr std::size_t MAX_ITEMS = 1000000;

class Parser {
 public:
  Parser(std::string_view text, ParsedFormat& out) : s_(text), out_(out) {}

  void parse() {
    std::size_t b = 0, e = s_.size();
    while (b < e && is_blank(s_[b])) ++b;
    while (e > b && is_blank(s_[e - 1])) --e;
    // Outer parentheses: a '(' first whose matching ')' is the last character.
    if (b < e && s_[b] == '(' && matching(b) == e - 1) {
      ++b;
      --e;
    }
    i_ = b;
    end_ = e;
    std::vector<Node> top = list(true);
    if (i_ != end_) fail("unbalanced ')'");
    std::size_t revert_node = 0;
    for (std::size_t k = 0; k < top.size(); ++k)
      if (top[k].group) revert_node = k;
    for (std::size_t k = 0; k < top.size(); ++k) {
      if (k == revert_node) out_.revert = out_.items.size();
      expand(top[k]);
    }
    for (std::size_t k = out_.revert; k < out_.items.size(); ++k)
      if (out_.items[k].takes_value()) out_.revert_takes_value = true;
    for (const Item& it : out_.items)
      if (it.op == Op::Label && names_message(std::string_view(out_.labels).substr(it.label, it.label_len)))
        out_.message = true;
  }

  /// A label that, after blanks and asterisks, opens with ERROR, WARNING or MESSAGE: the text of an
  /// error or warning message (" ***** ERROR *****", " *** ERROR ***", " WARNING at sub ..."), not a
  /// column heading that ends with such a word ("PERCENT ERROR").
  static bool names_message(std::string_view label) {
    std::size_t i = 0;
    while (i < label.size() && (label[i] == ' ' || label[i] == '*')) ++i;
    const std::string_view rest = label.substr(i);
    for (std::string_view word : {"ERROR", "WARNING", "MESSAGE"})
      if (rest.substr(0, word.size()) == word) return true;
    return false;
  }

 private:
  struct Node {
    Item item{Op::Label};
    long repeat = 1;
    bool group = false;
    std::vector<Node> children;
  };

  static bool is_blank(char c) { return c == ' ' || c == '\t'; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("format \"" + std::string(s_) + "\": " + what + " at column " +
                                std::to_string(i_ + 1));
  }

  /// The index of the ')' that closes the '(' at b, or npos.
  std::size_t matching(std::size_t b) const {
    int depth = 0;
    char quote = 0;
    for (std::size_t k = b; k < s_.size(); ++k) {
      const char c = s_[k];
      if (quote) {
        if (c == quote) quote = 0;  // a doubled quote closes and reopens: same depth either way
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return k;
      }
    }
    return std::string_view::npos;
  }

  bool at_end() const { return i_ >= end_; }
  char peek() const { return at_end() ? '\0' : upper(s_[i_]); }

  long number() {
    if (!is_digit(peek())) fail("number expected");
    long v = 0;
    while (is_digit(peek())) {
      v = v * 10 + (s_[i_++] - '0');
      if (v > MAX_REPEAT) fail("number too large");
    }
    return v;
  }

  int width(int lowest) {
    const long v = number();
    if (v < lowest) fail("width below " + std::to_string(lowest));
    if (v > MAX_WIDTH) fail("width above " + std::to_string(MAX_WIDTH));
    return static_cast<int>(v);
  }

  /// ".d" after a width.
  int decimals(int lowest) {
    if (peek() != '.') fail("'.' expected");
    ++i_;
    const int d = width(0);
    if (d < lowest) fail("too few digits");
    return d;
  }

  std::vector<Node> list(bool top) {
    std::vector<Node> nodes;
    for (;;) {
      while (!at_end() && (is_blank(s_[i_]) || s_[i_] == ',')) ++i_;
      if (at_end()) {
        if (!top) fail("missing ')'");
        return nodes;
      }
      if (peek() == ')') {
        if (top) fail("unbalanced ')'");
        ++i_;
        return nodes;
      }
      nodes.push_back(item());
    }
  }

  Node item() {
    Node n;
    const char c = peek();
    if (c == '\'' || c == '"') {
      n.item = label();
      return n;
    }
    long count = 1;
    bool counted = false;
    if (is_digit(c)) {
      count = number();
      counted = true;
      if (count < 1) fail("repeat count below 1");
    }
    const char k = peek();
    if (k == '(') {
      ++i_;
      n.group = true;
      n.repeat = count;
      n.children = list(false);
      return n;
    }
    if (k == '/') {
      ++i_;
      n.item = Item{Op::Slash};
      n.repeat = count;
      return n;
    }
    if (k == 'X') {
      if (!counted) fail("X needs a count");
      ++i_;
      n.item = Item{Op::Skip, static_cast<int>(count)};
      return n;
    }
    n.repeat = count;
    n.item = descriptor(counted);
    return n;
  }

  Item label() {
    const char q = s_[i_++];
    Item it{Op::Label};
    it.label = static_cast<std::uint32_t>(out_.labels.size());
    for (;;) {
      if (i_ >= s_.size()) fail("unterminated label");
      const char c = s_[i_++];
      if (c == q) {
        if (i_ < s_.size() && s_[i_] == q) {
          out_.labels.push_back(q);
          ++i_;
          continue;
        }
        break;
      }
      out_.labels.push_back(c);
    }
    if (i_ > end_) fail("unterminated label");
    it.label_len = static_cast<std::uint32_t>(out_.labels.size() - it.label);
    return it;
  }

  Item descriptor(bool counted) {
    const char c = peek();
    ++i_;
    switch (c) {
      case 'T':
        if (counted) fail("T takes no repeat count");
        return Item{Op::Tab, width(1)};
      case 'I': {
        Item it{Op::I, width(1), -1};
        if (peek() == '.') {
          ++i_;
          it.d = width(0);
          if (it.d > it.w) fail("more digits than the width");
        }
        return it;
      }
      case 'F': {
        Item it{Op::F, width(1)};
        it.d = decimals(0);
        return it;
      }
      case 'E': {
        Item it{Op::E};
        if (peek() == 'S') {
          ++i_;
          it.op = Op::ES;
        }
        it.w = width(1);
        it.d = decimals(1);
        if (peek() == 'E') {
          ++i_;
          it.e = width(1);
        }
        return it;
      }
      case 'G': {
        Item it{Op::G, width(1)};
        it.d = decimals(1);
        return it;
      }
      case 'A':
        return Item{Op::A, is_digit(peek()) ? width(1) : 0};
      case 'L':
        return Item{Op::L, width(1)};
      default:
        --i_;
        fail("unknown item");
    }
  }

  void expand(const Node& n) {
    for (long r = 0; r < n.repeat; ++r) {
      if (n.group) {
        for (const Node& c : n.children) expand(c);
      } else {
        if (out_.items.size() >= MAX_ITEMS) fail("format too long");
        out_.items.push_back(n.item);
      }
    }
  }

  std::string_view s_;
  ParsedFormat& out_;
  std::size_t i_ = 0, end_ = 0;
};

// The parsed formats, keyed by their text.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct FormatCache {
  std::unordered_map<std::string, ParsedFormat, TextHash, std::equal_to<>> formats;
  std::size_t parses = 0;
};
FormatCache& cache() {
  static FormatCache c;
  return c;
}

const ParsedFormat& parsed(std::string_view text) {
  FormatCache& c = cache();
  auto it = c.formats.find(text);
  if (it != c.formats.end()) return it->second;
  ParsedFormat f;
  Parser(text, f).parse();
  ++c.parses;
  return c.formats.emplace(std::string(text), std::move(f)).first->second;
}

// ---------------------------------------------------------------------------------------------------
// Writing

[[noreturn]] void wrong_value(std::string_view fmt, const char* item, const char* got) {
  throw std::invalid_argument("format \"" + std::string(fmt) + "\": " + got + " given for " + item);
}

const char* kind_name(const Value& v) {
  if (v.is_integer()) return "an integer";
  if (v.is_real()) return "a real";
  if (v.type == ValueType::Bool) return "a logical";
  return "a text";
}

/// Appends the field of item it for value v to out; in a message (`message`) integers print in full. The
/// field follows text of its record without a blank when `after_text`.
void field(std::string& out, const Item& it, const Value& v, std::string_view fmt, bool message,
           bool after_text) {
  switch (it.op) {
    case Op::I:
      if (!v.is_integer()) wrong_value(fmt, "I", kind_name(v));
      return integer_field(out, it.w, it.d, v.i, message);
    case Op::F:
    case Op::E:
    case Op::ES:
      if (!v.is_real()) wrong_value(fmt, it.op == Op::F ? "F" : it.op == Op::E ? "E" : "ES", kind_name(v));
      if (it.op == Op::F) {
        if (v.type == ValueType::Fitted) return fitted_field(out, it.w, it.d, v.x, after_text);
        return fixed_field(out, it.w, it.d, v.x);
      }
      return exponent_field(out, it.w, it.d, it.e, it.op == Op::ES, v.x);
    case Op::G:  // G edits each kind of value by its own descriptor
      if (v.is_real()) return general_field(out, it.w, it.d, v.x, v.type == ValueType::Float);
      if (v.is_integer()) return integer_field(out, it.w, -1, v.i, message);
      if (v.type == ValueType::Bool) return logical_field(out, it.w, v.b);
      return text_field(out, it.w, v.s);
    case Op::A:
      if (!v.is_text()) wrong_value(fmt, "A", kind_name(v));
      return text_field(out, it.w, v.s);
    case Op::L:
      if (v.type != ValueType::Bool) wrong_value(fmt, "L", kind_name(v));
      return logical_field(out, it.w, v.b);
    default:
      return;
  }
}

/// The record being built: characters are placed at the current position, which X and T move; the
/// record grows only where something is written (blanks fill a gap).
class Record {
 public:
  explicit Record(std::string& buf) : text_(buf) { text_.clear(); }
  void put(std::string_view s) {
    if (pos_ > text_.size()) text_.append(pos_ - text_.size(), ' ');
    const std::size_t over = std::min(s.size(), text_.size() - pos_);
    text_.replace(pos_, over, s.substr(0, over));
    text_.append(s.substr(over));
    pos_ += s.size();
  }
  void skip(int n) { pos_ += static_cast<std::size_t>(n); }
  void tab(int column) { pos_ = static_cast<std::size_t>(column - 1); }
  const std::string& text() const { return text_; }
  /// Whether the column before the position holds written text other than a blank.
  bool after_text() const { return pos_ > 0 && pos_ <= text_.size() && text_[pos_ - 1] != ' '; }
  /// The text back as it was, the position kept.
  void restore(const std::string& text) { text_ = text; }
  void clear() {
    text_.clear();
    pos_ = 0;
  }

 private:
  std::string& text_;
  std::size_t pos_ = 0;
};

/// The watch of the writes, nullptr for none.
const OverflowWatch* overflow_watch = nullptr;

/// The edit descriptor of a real field as the format writes it ("F10.2", "E11.4", "ES12.4E3").
std::string_view descriptor_text(char* buf, std::size_t size, const Item& it) {
  const char* name = it.op == Op::F ? "F" : it.op == Op::E ? "E" : it.op == Op::ES ? "ES" : "G";
  const int n = it.e > 0 ? std::snprintf(buf, size, "%s%d.%dE%d", name, it.w, it.d, it.e)
                         : std::snprintf(buf, size, "%s%d.%d", name, it.w, it.d);
  return std::string_view(buf, static_cast<std::size_t>(std::max(0, n)));
}

/// A finite real written as w asterisks in field f: the watch, when one is set, is told.
void tell_overflow(int unit, std::size_t value, const Value& v, const Item& it, std::string_view f) {
  if (overflow_watch == nullptr || overflow_watch->overflow == nullptr) return;
  if (!v.is_real() || !std::isfinite(v.x) || f.empty() || f.find_first_not_of('*') != std::string_view::npos)
    return;
  char buf[32];
  overflow_watch->overflow(*overflow_watch, {unit, value, v.x, descriptor_text(buf, sizeof buf, it)});
}

/// Whether an integer written on `unit` that its field cannot hold is written in full: on a unit while
/// an error block is open there, and on the echo file of the run (stop_echo_unit), which people read.
bool integers_in_full(int unit) {
  return unit >= 0 && (stop_watch::in_error_block(unit) || (unit > 0 && unit == stop_echo_unit()));
}

/// Runs the format over the values; emit(record) is called once per record. The records are lines of
/// a message when the format names one, or, for a write to `unit`, while an error block
/// is open on that unit (a banner line written there, this write's own banner included); -1 for none.
template <class Emit>
void run_format(std::string_view fmt, const ValueRun* runs, std::size_t nruns, int unit, Emit emit) {
  const ParsedFormat& f = parsed(fmt);
  Cursor values(runs, nruns);
  static std::string record_buf, field_buf;
  Record rec(record_buf);
  std::size_t k = 0;
  std::size_t nvalue = 0;  // values taken so far
  bool more = true;
  while (more) {
    if (k == f.items.size()) {
      if (values.done()) break;
      if (!f.revert_takes_value)
        throw std::invalid_argument("format \"" + std::string(fmt) + "\": more values than items");
      emit(rec.text());
      rec.clear();
      k = f.revert;
      continue;
    }
    const Item& it = f.items[k++];
    switch (it.op) {
      case Op::Label:
        rec.put(std::string_view(f.labels).substr(it.label, it.label_len));
        break;
      case Op::Slash:
        emit(rec.text());
        rec.clear();
        break;
      case Op::Skip:
        rec.skip(it.w);
        break;
      case Op::Tab:
        rec.tab(it.w);
        break;
      default:
        if (values.done()) {  // output stops before a value item left without a value
          more = false;
          break;
        }
        field_buf.clear();
        const Value v = values.next();
        ++nvalue;
        field(field_buf, it, v, fmt, f.message || integers_in_full(unit), rec.after_text());
        if (field_buf[0] == '*' && overflow_watch != nullptr) {
          // The watcher may write its message through this interpreter, whose buffers these are.
          const std::string record_kept = rec.text(), field_kept = field_buf;
          tell_overflow(unit, nvalue, v, it, field_kept);
          rec.restore(record_kept);
          field_buf = field_kept;
        }
        rec.put(field_buf);
    }
  }
  emit(rec.text());
}

// ---------------------------------------------------------------------------------------------------
// List-directed layout

/// A real in the list-directed form: G editing with n significant digits in w columns, whose fixed
/// form leaves `blanks` blanks at the right and whose exponent form is d.ddd (n digits) with an exponent
/// of e digits.
void list_real(std::string& out, double x, bool single, int w, int n, int blanks, int e) {
  if (!std::isfinite(x)) return non_finite(out, w, x);
  const int decimals = general_decimals(x, single, n);
  if (decimals < 0) return exponent_field(out, w, n - 1, e, true, x);
  fixed_field(out, w - blanks, decimals, x);
  out.append(static_cast<std::size_t>(blanks), ' ');
}

constexpr int LIST_INT_WIDTH = 11;   // integer(4)
constexpr int LIST_INT8_WIDTH = 20;  // integer(8)

void list_value(std::string& out, const Value& v) {
  switch (v.type) {
    case ValueType::Int:
      return integer_field(out, LIST_INT_WIDTH, -1, v.i);
    case ValueType::Long:
      return integer_field(out, sizeof(long) == 8 ? LIST_INT8_WIDTH : LIST_INT_WIDTH, -1, v.i);
    case ValueType::LongLong:
      return integer_field(out, LIST_INT8_WIDTH, -1, v.i);
    case ValueType::Double:
    case ValueType::Fitted:
      return list_real(out, v.x, false, 25, 17, 5, 3);  // real(8)
    case ValueType::Float:
      return list_real(out, v.x, true, 16, 9, 4, 2);  // real(4)
    case ValueType::Bool:
      return void(out.push_back(v.b ? 'T' : 'F'));
    default:
      return void(out.append(v.s));
  }
}

/// The list-directed record: a blank first, then the values, a blank between two values except
/// between two texts. gfortran breaks no list-directed record (its record length is 2**30
/// characters, beyond which a file write is an error), so one write is one record.
void list_record(std::string& out, const ValueRun* runs, std::size_t nruns) {
  out.clear();
  Cursor values(runs, nruns);
  if (values.done()) return;  // a list without values is an empty record
  out.push_back(' ');
  bool first = true, last_text = false;
  while (!values.done()) {
    const Value v = values.next();
    if (!first && !(v.is_text() && last_text)) out.push_back(' ');
    list_value(out, v);
    first = false;
    last_text = v.is_text();
  }
}

}  // namespace

void write_fmt_runs(int unit, std::string_view fmt, const ValueRun* runs, std::size_t nruns) {
  run_format(fmt, runs, nruns, unit, [unit](const std::string& r) { write_line(unit, r); });
}

std::string format_text_runs(std::string_view fmt, const ValueRun* runs, std::size_t nruns) {
  std::string text;
  bool first = true;
  run_format(fmt, runs, nruns, -1, [&](const std::string& r) {
    if (!first) text.push_back('\n');
    text.append(r);
    first = false;
  });
  return text;
}

void write_list_runs(int unit, const ValueRun* runs, std::size_t nruns) {
  static std::string record;
  list_record(record, runs, nruns);
  write_line(unit, record);
}

std::string list_text_runs(const ValueRun* runs, std::size_t nruns) {
  std::string record;
  list_record(record, runs, nruns);
  return record;
}

}  // namespace format_detail

std::size_t format_parse_count() {
  return format_detail::cache().parses;
}

const OverflowWatch* set_overflow_watch(const OverflowWatch* watch) {
  const OverflowWatch* before = format_detail::overflow_watch;
  format_detail::overflow_watch = watch;
  return before;
}

}  // namespace mrx
