#pragma once
// A reader of lines written in a fixed layout (the foam logs of "TEST.SOL", the restart echo): literal
// text and the fields {Iw}, {Fw.d}, {Ew.d}, {Aw} of the field notation, each at its exact columns. A
// fixed-point field too narrow for its value is written as asterisks and read as NaN.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace mrx::test {

/// The values of a line read in a layout: the numeric fields in order, and the text fields in order.
struct LayoutFields {
  std::vector<double> num;
  std::vector<std::string> text;
};

namespace layout_detail {

/// Whether s (a field with its leading blanks removed) is a number as the edit descriptor writes it:
/// 'I' an integer, 'F' a fixed-point number with d decimals, 'E' 0.d...dE+ee with d decimals (the leading
/// zero optional).
inline bool fits(char kind, int decimals, const std::string& s) {
  std::size_t k = 0;
  if (k < s.size() && s[k] == '-') ++k;
  const auto digits = [&](std::size_t& at) {
    const std::size_t from = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
    return at - from;
  };
  if (kind == 'I') return digits(k) > 0 && k == s.size();
  const std::size_t whole = digits(k);
  if (k >= s.size() || s[k] != '.') return false;
  ++k;
  if (digits(k) != std::size_t(decimals)) return false;
  if (kind == 'F') return k == s.size();
  if (whole > 1 || (whole == 1 && s[k - std::size_t(decimals) - 2] != '0')) return false;
  if (k + 4 != s.size() || s[k] != 'E' || (s[k + 1] != '+' && s[k + 1] != '-')) return false;
  k += 2;
  return digits(k) == 2 && k == s.size();
}

}  // namespace layout_detail

/// The fields of `line` when it is written exactly in `layout`, nothing otherwise.
inline std::optional<LayoutFields> read_layout(const std::string& line, const std::string& layout) {
  LayoutFields out;
  std::size_t at = 0;
  for (std::size_t k = 0; k < layout.size();) {
    if (layout[k] != '{') {
      if (at >= line.size() || line[at] != layout[k]) return std::nullopt;
      ++at, ++k;
      continue;
    }
    const std::size_t close = layout.find('}', k);
    const char kind = layout[k + 1];
    const std::string spec = layout.substr(k + 2, close - k - 2);
    k = close + 1;
    const int width = std::atoi(spec.c_str());
    const std::size_t point = spec.find('.');
    const int decimals = point == std::string::npos ? 0 : std::atoi(spec.c_str() + point + 1);
    if (at + std::size_t(width) > line.size()) return std::nullopt;
    const std::string field = line.substr(at, std::size_t(width));
    at += std::size_t(width);
    if (kind == 'A') {
      out.text.push_back(field);
      continue;
    }
    if (kind == 'F' && field.find_first_not_of('*') == std::string::npos) {
      out.num.push_back(std::nan(""));
      continue;
    }
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos || !layout_detail::fits(kind, decimals, field.substr(first)))
      return std::nullopt;
    out.num.push_back(std::strtod(field.c_str() + first, nullptr));
  }
  if (at != line.size()) return std::nullopt;
  return out;
}

}  // namespace mrx::test
