#pragma once
// List-directed reading of the deck and its data files. A reader keeps the file name and the line
// number, so every error it reports names the file, the line and the item it expected; no routine
// writes "line N" itself.
//
// One read() is one list-directed record: it takes as many values as it has items, over as many lines
// as needed, separated by blanks, tabs, commas or line ends; r*v stands for r copies of v and r* for r
// null values; two commas in a row (blanks between them allowed) give a null value, and so does a comma
// that opens the record; a null value leaves its item as it was; a slash ends the record and leaves the
// remaining items as they were; whatever follows the last value taken on its last line is ignored and
// the next read starts on a new line; a read with no items skips one line. An integer is accepted for a
// real (also 1., .5, 1e5, 1.0D0, +3), a real is refused for an integer. A text is a quoted string ('..'
// or "..", a doubled quote standing for one, continued over line ends) or a word that ends at a
// separator; a FixedString<N> receives its first N characters, padded with blanks.
//
// Every fault stops the run with one message line (and, for a record of the deck, a hint line after
// it: short_record_hint):
//   " *** INPUT ERROR: FILE <file>, LINE <n>: <what>"
// where <n> is line() at the fault (the line holding the bad value, or the last line of the file at an
// early end) and <what> is one of
//   EXPECTED AN INTEGER FOR <item>, FOUND '<value>'
//   EXPECTED A REAL NUMBER FOR <item>, FOUND '<value>'
//   EXPECTED A TEXT FOR <item>, FOUND '<value>'            (a quoted text followed by more characters)
//   EXPECTED A POSITIVE REPEAT COUNT FOR <item>, FOUND '<value>'
//   END OF FILE WHILE READING <item>
//   END OF FILE WHILE READING A TITLE LINE / A LINE, END OF FILE WHILE SKIPPING A LINE
// <item> is the item's name from `names`, with its 1-based position for a Values target: DX(7). <value>
// is the value as the file holds it, non-printable bytes escaped (\xHH) and cut after MAX_FOUND_CHARS
// characters ("..." then follows).
// A file that cannot be opened stops the run with " *** INPUT ERROR: FILE <file>: FILE DOES NOT EXIST"
// (or "...: FILE CANNOT BE READ" when it exists, "...: FILE IS A DIRECTORY" for a directory).
//
// Numbers left unread. A record that has taken all its values while its last line goes on with more
// numbers is refused when a comma between two digits stands in the record or right after its last
// value ("2,500.0" would be read as 2 and 500.0, "0,20" as 0 and 20), at the comma's line:
//   " *** INPUT ERROR: FILE <file>, LINE <n>: A COMMA BETWEEN TWO DIGITS IN '<text>' LEAVES MORE
//   NUMBERS THAN THE RECORD READS", then " *** THE RECORD WOULD TAKE: <kept>", " *** AND LEAVE UNREAD:
//   <numbers>" and the line that a comma separates values. A comma between values that the record
//   takes all of is a separator as any other. Otherwise (an item too many) the record is read as the
//   rule says, and warned about on the echo file of the run and on the console:
//
//    ***** WARNING *****
//    MORE NUMBERS ON A LINE THAN ITS RECORD READS: FILE <file>, LINE <n>
//    RECORD READ: <names>
//    VALUES KEPT: <kept>
//    NUMBERS LEFT UNREAD: <numbers>
// <kept> are the last MAX_KEPT_SHOWN values the record took, as the file holds them: "NX = 10, DX(1) TO
// DX(3) = 3*0.2, Y = (NULL)", with "..., " before them when it took more.
// <numbers> are the numbers that follow the last value taken, as the line holds them (cut as a found
// value is), up to the first word that is no number, a quoted text or a slash: text after the numbers
// is a comment and stays allowed, and so does anything after a slash. Copies of a repeated value r*v
// that the record did not take count as numbers left unread ("2 COPIES OF 5*0.2", "1 COPY OF 2*4"). A line is
// warned about once per run, however often it is read (the start-up scan of the recurrent data and READTQ
// read the same lines). A warning found before the echo file is open (the dimension section)
// goes to the console at once and to the echo file at the first read after it opens.
//
// Places. A reader remembers where its last record came from (record_place) and the line of each of its
// values (value_place), and the last reader that read a record is known to last_read_place, so that a
// routine refusing a value just read can name its file and line (stop_at, stop_at_last_read in
// core/stop.hpp). The last record is the one of the last read(), read_title() or read_raw_line(); lines
// passed over by skip_lines() are no record. Every item read alone ("IPERM", "NSTSKIP", not the
// values of a list nor "XGP(7)") is remembered where it was read (remember_place), so a routine that
// finds the value at fault after the readers can name its line (stop_for_item).
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/stop.hpp"

namespace mrx {

/// Characters of a value that a message shows.
constexpr std::size_t MAX_FOUND_CHARS = 40;
/// The last values of a record that a message of numbers left unread names.
constexpr std::size_t MAX_KEPT_SHOWN = 8;

/// One target of a read: a run of `count` values of one kind stored from `p` on.
struct ReadTarget {
  enum Kind { Int, Real, Chars, String } kind;
  void* p;
  int count;             ///< number of values (1 for a scalar)
  int width = 0;         ///< for Chars: the length of each text
  bool indexed = false;  ///< a Values target: messages name the item with its position, DX(7)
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
#ifdef MRX_BOUNDS_CHECK
  if (n > 0 && std::size_t(n) > a.size()) array_index_fault(1, n, long(a.size()));
#endif
  return {a.data(), n};
}

/// Comment lines that open every record group of the deck and of its data files.
constexpr int RECORD_COMMENT_LINES = 3;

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

  /// The file and the lines of the last record read.
  InputPlace record_place() const;
  /// A line that every fault of this reader adds after its message while it is set (empty: none), for
  /// the lists whose length a count of a file gave: "THE LISTS OF MESH.TXT FOLLOW THE COUNTS ...". It
  /// is added to a fault that ends the file early or finds a word where a number should stand. With
  /// `records` > 0 it holds for that many records from the next one on and then goes by itself: a list
  /// of the deck whose length the mesh gave, and the record after it, which a list too long or too
  /// short for the deck shifts onto the wrong lines.
  void set_fault_hint(std::string hint, int records = 0) {
    fault_hint_ = std::move(hint);
    hint_records_ = records;
  }
  /// The item names of the record that holds the first line of `where` (empty when none does, or when
  /// this reader keeps no record names: only the reader of the deck INPUT.DAT keeps them).
  std::string record_names_at(const InputPlace& where) const;
  /// The file and the line of value k (0-based, counting the values of every target in turn, each
  /// element of a Values target one value) of the last record read; a value the record did not reach
  /// (after a slash) is placed on the line of the last value it took.
  InputPlace value_place(long k) const;

  /// Passes over n whole lines (comment lines); an early end of file stops the run.
  void skip_lines(int n);
  /// Passes over the comment lines that open every record group of the deck and of its data files.
  void skip_comments() { skip_lines(RECORD_COMMENT_LINES); }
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
  static ReadTarget target(Values<int> v) { return {ReadTarget::Int, v.p, v.n, 0, true}; }
  static ReadTarget target(Values<double> v) { return {ReadTarget::Real, v.p, v.n, 0, true}; }
  template <int N>
  static ReadTarget target(Values<FixedString<N>> v) {
    static_assert(sizeof(FixedString<N>) == N, "FixedString texts lie back to back");
    return {ReadTarget::Chars, reinterpret_cast<char*>(v.p), v.n, N, true};
  }

  struct Record;  ///< the scan of one record (listread.cpp)

  /// Remembers the place of every item of the record just read that stands alone (a scalar target whose
  /// name carries no position), for the stops that find it at fault later (stop_for_item).
  void remember_scalar_items(std::string_view names, std::span<const ReadTarget> targets) const;

  bool next_line(std::string& out);  ///< false at end of file; strips the line end and a trailing CR
  /// Stops the run with the fault `what` at the current line; a fault of a record of the deck, read as
  /// `record_names`, adds the hint of a short or shifted record (short_record_hint).
  [[noreturn]] void fail(std::string_view what, std::string_view record_names = {}) const;
  /// The line after a read fault of the deck record `names`: record_hint when the fault is on the line
  /// of its first value, else that the lines of the record above the fault may be missing numbers.
  std::string short_record_hint(std::string_view names) const;
  /// A record of one whole line (title, raw line, an empty read) has just been read.
  void one_line_record();
  /// Value k of the current record was taken from the current line.
  void note_value_line(long k);
  /// Value `position` of item `item` of the current record took `copies` copies of a value written
  /// `text` (a null value when `null`): kept for the messages of numbers left unread.
  void keep_value(std::size_t item, int position, int copies, bool null, std::string_view text);
  /// The record `rec` has taken its last value: refuses it when numbers are left unread on its last
  /// line and a comma between two digits split it, else warns of those numbers.
  void check_numbers_left(const Record& rec);

  std::FILE* f_ = nullptr;
  std::string name_;
  int line_ = 0;
  std::string buf_;      ///< the current line
  std::string scratch_;  ///< a real rewritten for conversion (D exponent, underflow)
  std::string quoted_;   ///< the current quoted text, its doubled quotes made single
  char* raw_ = nullptr;  ///< getline buffer
  std::size_t raw_cap_ = 0;
  int record_first_ = 0;  ///< first line of the last record
  int record_last_ = 0;   ///< last line of the last record
  /// The records read so far with their item names, in the order read (the deck's reader only).
  struct NamedRecord {
    int first_line, last_line;
    std::string names;
  };
  std::vector<NamedRecord> named_records_;
  bool keeps_names_ = false;
  std::string fault_hint_;  ///< the line added to every fault while set
  int hint_records_ = 0;    ///< records the hint still holds for (0: until it is cleared)
  /// Where the values of the last record stand: (index of the first value on a line, that line), one
  /// entry per line that gave values, in order.
  std::vector<std::pair<long, int>> value_lines_;
  /// The last values of the current record, for the messages of numbers left unread (a ring).
  struct KeptValue {
    std::size_t item = 0;  ///< the target
    int position = 0;      ///< the first element of the target it went to
    int copies = 1;        ///< the elements it went to
    bool null = false;
    std::string text;  ///< as the file holds it, cut after MAX_FOUND_CHARS + 1 characters
  };
  std::array<KeptValue, MAX_KEPT_SHOWN> kept_;
  long kept_count_ = 0;  ///< values the current record has taken
};

/// Forgets the lines warned about and the warnings waiting for the echo file (a fresh process state;
/// close_all_units calls it).
void forget_read_warnings();

/// The place of the last record read by any list reader (k < 0), or of its value k; an empty place
/// (no file, line 0) before any read.
InputPlace last_read_place(long k = -1);

/// The item names of the deck record that a refused value at `where` was read with ("S1RW S2RW1 S2RW2
/// S3RW"), when `where` lies in a record the reader of the deck INPUT.DAT has read; empty otherwise (a
/// data file, a title, name or comment line).
std::string deck_record_read_at(const InputPlace& where);

}  // namespace mrx
