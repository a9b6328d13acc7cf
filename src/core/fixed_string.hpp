#pragma once
// FixedString<N>: a text of exactly N characters, blank padded, as the system stores its names,
// labels and titles.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace mrx {

template <int N>
class FixedString {
 public:
  FixedString() { std::memset(c_, ' ', N); }
  explicit FixedString(std::string_view s) { assign(s); }

  /// Takes the first N characters of s, padded with blanks.
  void assign(std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), N);
    std::memcpy(c_, s.data(), n);
    std::memset(c_ + n, ' ', N - n);
  }
  FixedString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  FixedString& operator=(const char* s) {
    assign(s);
    return *this;
  }

  static constexpr int length() { return N; }
  std::string_view view() const { return std::string_view(c_, N); }
  std::string str() const { return std::string(c_, N); }
  /// The text without its trailing blanks.
  std::string_view trimmed() const {
    int n = N;
    while (n > 0 && c_[n - 1] == ' ') --n;
    return std::string_view(c_, n);
  }
  char* data() { return c_; }
  const char* data() const { return c_; }
  char& operator[](int i) { return c_[i]; }
  char operator[](int i) const { return c_[i]; }

  friend bool operator==(const FixedString& a, const FixedString& b) { return a.view() == b.view(); }
  /// Compared as the system compares texts: the shorter is padded with blanks.
  friend bool operator==(const FixedString& a, std::string_view b) {
    std::string_view t = b;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return a.trimmed() == t;
  }

 private:
  char c_[N];
};

}  // namespace mrx
