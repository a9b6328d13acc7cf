#pragma once
// An independent reading of a deck by the record lists of docs/deck.md: the walk passes over the
// comment lines the guide counts and takes each record with the items the guide lists for its section
// and switches, list-directed as the guide describes it. It stores nothing but the few counts and
// switches that decide which records follow, and knows where it stands after each section, so a test
// can hold the walk against the lines the program's own readers consumed.
//
// The lists below are the guide's tables written as code, section by section; a switch the walk does
// not follow (the guide describes it, no walked deck uses it) stops the walk, naming it.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.hpp"

namespace mrx::test {

/// The lines of one file and the walk through them.
class DeckWalk {
 public:
  explicit DeckWalk(const std::filesystem::path& file)
      : name_(file.filename().string()), lines_(read_lines(file)) {}

  /// Passes over n whole lines.
  void skip(int n, std::string_view what = "comment lines") {
    need(n, what);
    next_ += n;
  }
  /// One whole line (a title or name line).
  std::string line(std::string_view what) {
    need(1, what);
    return lines_[next_++];
  }
  /// One list-directed record of n values: blanks, tabs, commas and line ends separate them, r*v is r
  /// copies of v, r* r null values, a slash ends the record; the rest of its last line is not read.
  /// Null values come back empty.
  std::vector<std::string> record(std::string_view what, int n);
  /// The line (1-based) on which the first record of each name began.
  const std::map<std::string, int, std::less<>>& record_lines() const { return record_lines_; }
  /// A record of one value per item name.
  std::vector<std::string> record(std::string_view items) { return record(items, count_items(items)); }
  /// A record group: three comment lines, then the record.
  std::vector<std::string> group(std::string_view items) {
    skip(3, items);
    return record(items);
  }
  std::vector<std::string> group(std::string_view what, int n) {
    skip(3, what);
    return record(what, n);
  }
  /// n records of k values each after three comment lines (a table of rows).
  void rows(std::string_view what, int n, int k) {
    skip(3, what);
    for (int i = 0; i < n; ++i) record(what, k);
  }

  /// Lines taken so far.
  int consumed() const { return next_; }
  /// Whether only blank lines follow.
  bool at_end() const {
    for (std::size_t i = std::size_t(next_); i < lines_.size(); ++i)
      if (lines_[i].find_first_not_of(" \t\r") != std::string::npos) return false;
    return true;
  }
  const std::string& name() const { return name_; }

  [[noreturn]] void fail(std::string_view what) const {
    throw std::runtime_error(name_ + ", after line " + std::to_string(next_) + ": " + std::string(what));
  }

 private:
  static int count_items(std::string_view items) {
    int n = 0;
    bool in = false;
    for (char c : items) {
      if (c != ' ' && !in) ++n;
      in = c != ' ';
    }
    return n;
  }
  void need(int n, std::string_view what) const {
    if (next_ + n > int(lines_.size())) fail("the file ends where the guide expects " + std::string(what));
  }

  std::string name_;
  std::vector<std::string> lines_;
  int next_ = 0;
  std::map<std::string, int, std::less<>> record_lines_;
};

inline std::vector<std::string> DeckWalk::record(std::string_view what, int n) {
  std::vector<std::string> v;
  record_lines_.emplace(std::string(what), next_ + 1);
  bool after_value = false;  // a comma after a value separates; one after a separator is a null value
  while (int(v.size()) < n) {
    need(1, what);
    const std::string& L = lines_[next_++];
    bool ended = false;
    std::size_t i = 0;
    while (i < L.size() && int(v.size()) < n) {
      const char c = L[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == ',') {
        if (!after_value) v.emplace_back();
        after_value = false;
        ++i;
      } else if (c == '/') {
        ended = true;
        break;
      } else {
        std::size_t j = i;
        while (j < L.size() && std::string_view(" \t\r,/").find(L[j]) == std::string_view::npos) ++j;
        const std::string tok = L.substr(i, j - i);
        i = j;
        const auto star = tok.find('*');
        if (star != std::string::npos && star > 0 && tok.find_first_not_of("0123456789") == star) {
          const int r = std::stoi(tok.substr(0, star));
          for (int k = 0; k < r; ++k) v.push_back(tok.substr(star + 1));
        } else {
          v.push_back(tok);
        }
        after_value = true;
      }
    }
    if (ended) break;
    if (int(v.size()) == n && i < L.size()) {
      // The reader passes over the rest of the line; in the walked decks it holds no further value, so
      // a value there is an item the guide's record does not list.
      const auto at = L.find_first_not_of(" \t\r,", i);
      if (at != std::string::npos && std::string_view("0123456789+-.").find(L[at]) != std::string_view::npos)
        fail("line " + std::to_string(next_) + " holds more values than the " + std::to_string(n) + " of " +
             std::string(what));
    }
  }
  v.resize(std::size_t(n));
  return v;
}

/// An integer value of a record (a null value is 0, as the item keeps its zero start value).
inline int int_value(const DeckWalk& w, const std::string& s, std::string_view item) {
  if (s.empty()) return 0;
  std::size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(s, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != s.size()) w.fail("expected an integer for " + std::string(item) + ", found '" + s + "'");
  return v;
}
inline double real_value(const DeckWalk& w, const std::string& s, std::string_view item) {
  if (s.empty()) return 0.0;
  std::string t = s;
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  std::size_t used = 0;
  double v = 0.0;
  try {
    v = std::stod(t, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != t.size()) w.fail("expected a real number for " + std::string(item) + ", found '" + s + "'");
  return v;
}

/// The counts and switches of a deck that decide which records follow.
struct DeckCounts {
  // Dimension section.
  int IRDVAR = 0, IGEOM = 0, NBM = 0;
  // Mesh file.
  int NOV = 0, NOE = 0;
  // Components and processes.
  int NC = 0, NP = 0, IFLAGT = 0, NCTR = 0;
  // Reservoir section.
  int NX = 0, NY = 0, NZ = 0, NB = 0, INUG = 0, ISTART = 0, NW = 0;
};

/// Where each section of a deck ends: lines of INPUT.DAT taken up to and including its last record.
struct SectionEnds {
  int dimensions = 0, components = 0, output = 0, reservoir = 0, initial_state = 0, poroelastic = 0,
      recurrent = 0;
  /// The line of INPUT.DAT on which the first record of each name began ("IPRESS IPREC METHSL OMEGA").
  std::map<std::string, int, std::less<>> records;
};

// Sections of INPUT.DAT, in reading order.
void walk_dimensions(DeckWalk& w, DeckCounts& d);
void walk_components(DeckWalk& w, DeckCounts& d);
void walk_output_control(DeckWalk& w, const DeckCounts& d);
void walk_reservoir(DeckWalk& w, DeckCounts& d);
void walk_initial_state(DeckWalk& w, const DeckCounts& d);
void walk_poroelastic(DeckWalk& w);
void walk_recurrent(DeckWalk& w, const DeckCounts& d);
/// MESH.TXT of grid type 20, 30 or 50: sets NOV and NOE, or NX NY NZ.
void walk_mesh(DeckWalk& w, DeckCounts& d);

/// The whole deck in `dir` (INPUT.DAT and, for the mesh grids, MESH.TXT), each file to its last
/// non-blank line; with `whole` false a deck that stops after its output control, to that point.
/// Throws, naming the file, the line and the record, where the walk and the files part.
SectionEnds walk_deck(const std::filesystem::path& dir, bool whole = true);

}  // namespace mrx::test
