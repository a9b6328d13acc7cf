#pragma once
// List-directed reading of the deck and its data files. A reader keeps the file name and the line
// number, so every error it reports names the file, the line and the item it expected; no routine
// writes "line N" itself.
//
// One read() is one list-directed record: it takes as many values as it has items, over as many lines
// as needed, separated by blanks, commas or line ends; r*v stands for r copies of v; a slash ends the
// record and leaves the remaining items as they were; whatever follows the last value on its last line
// is ignored and the next read starts on a new line; a read with no items skips one line. An integer is
// accepted for a real, a real is refused for an integer.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

/// One target of a read: a run of `count` values of one kind stored from `p` on.
struct ReadTarget {
  enum Kind { Int, Real, Chars, String } kind;
  void* p;
  int count;      ///< number of values (1 for a scalar)
  int width = 0;  ///< for Chars: the length of each text
};

/// n values into consecutive storage from p on: R.read("X", values(X, n)).
template <class T>
struct Values {
  T* p;
  int n;
};
template <class T>
Values<T> values(T* p, int n) {
  return {p, n};
}
template <class T, int R>
Values<T> values(Array<T, R>& a, int n) {
  return {a.data(), n};
}

class ListReader {
 public:
  /// Opens path for reading; `name` is how messages name the file. A missing file stops the run.
  ListReader(const std::string& path, std::string name);
  ~ListReader();
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  const std::string& name() const { return name_; }
  /// Number of lines consumed so far (the line last read, counting from 1).
  int line() const { return line_; }
  bool at_end();

  /// Passes over n whole lines (comment lines); an early end of file stops the run.
  void skip_lines(int n);
  /// Reads one line and returns its first 70 characters, padded with blanks.
  FixedString<70> read_title();
  /// Reads one whole line as it stands (without its line end).
  std::string read_raw_line();

  /// Reads one record into the targets. `names` lists the item names, blank separated, one per
  /// target, for the messages ("NXM NYM NZM"); a Values target takes one name ("DX").
  template <class... T>
  void read(std::string_view names, T&&... targets) {
    ReadTarget t[sizeof...(T) + 1] = {target(targets)..., {ReadTarget::Int, nullptr, 0}};
    read_items(names, std::span<const ReadTarget>(t, sizeof...(T)));
  }

  /// The reading engine behind read().
  void read_items(std::string_view names, std::span<const ReadTarget> targets);

 private:
  static ReadTarget target(int& v) { return {ReadTarget::Int, &v, 1}; }
  static ReadTarget target(double& v) { return {ReadTarget::Real, &v, 1}; }
  static ReadTarget target(std::string& v) { return {ReadTarget::String, &v, 1}; }
  template <int N>
  static ReadTarget target(FixedString<N>& v) {
    return {ReadTarget::Chars, v.data(), 1, N};
  }
  static ReadTarget target(Values<int> v) { return {ReadTarget::Int, v.p, v.n}; }
  static ReadTarget target(Values<double> v) { return {ReadTarget::Real, v.p, v.n}; }
  template <int N>
  static ReadTarget target(Values<FixedString<N>> v) {
    return {ReadTarget::Chars, v.p->data(), v.n, N};
  }

  bool next_line(std::string& out);  ///< false at end of file

  std::FILE* f_ = nullptr;
  std::string name_;
  int line_ = 0;
  std::string buf_;
};

}  // namespace mrx
