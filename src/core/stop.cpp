#include "core/stop.hpp"

#include <cstdio>
#include <map>
#include <new>
#include <vector>

#include "core/listread.hpp"
#include "core/units.hpp"

namespace mrx {

namespace {

/// The error block being written on a file unit: its banner line and the lines after it.
struct Block {
  int unit = 0;
  std::vector<std::string> lines;
  bool open = false;
};

struct StopState {
  Block file_block;
  bool console_block = false;  ///< a banner line went to the console since the last read
  std::string console_banner;  ///< the last banner line written to the console
  int echo_unit = 0;
  std::map<std::string, InputPlace, std::less<>> places;  ///< remembered places of deck items
};

StopState& state() {
  static StopState s;
  return s;
}

bool is_capital(char c) {
  return c >= 'A' && c <= 'Z';
}

/// Counts the '*' from i on and moves i past them.
std::size_t skip_stars(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && s[i] == '*') ++i;
  return i - start;
}

/// After leading blanks: four or more '*', a text of capital letters and blanks with at least one
/// letter, four or more '*', then blanks only.
bool is_banner(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size() || s[i] != '*') return false;
  if (skip_stars(s, i) < 4) return false;
  bool letter = false;
  while (i < s.size() && (is_capital(s[i]) || s[i] == ' ')) letter |= s[i++] != ' ';
  if (!letter || skip_stars(s, i) < 4) return false;
  while (i < s.size() && s[i] == ' ') ++i;
  return i == s.size();
}

void write_console(std::string_view line) {
  write_line(CONSOLE, escape_unprintable(line));
}

/// Writes a line to the console and records it on the echo file when that is open.
void write_console_and_echo(std::string_view line) {
  write_console(line);
  const int echo = state().echo_unit;
  if (echo != 0 && echo != CONSOLE && unit_is_open(echo)) write_line(echo, line);
}

std::string place_line(const InputPlace& p) {
  return " *** VALUE IN ERROR: " + place_text(p);
}

/// The line after the place of a refused deck value: the record the reader took it for, so that a deck
/// whose lines have shifted (a line missing or extra above) shows where the reading went out of step.
void record_line(const InputPlace& p) {
  const std::string names = deck_record_read_at(p);
  if (names.empty()) return;
  write_console_and_echo(record_hint(names, p.first_line));
}

[[noreturn]] void stop_with(std::string_view text, const InputPlace* where, int exit_code,
                            std::string_view cause = {}) {
  StopState& s = state();
  if (!text.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find('\n', start);
      write_console_and_echo(text.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  } else if (s.file_block.open && !s.console_block) {
    // Copied from a snapshot: writing to the console must not touch the block it copies.
    const std::vector<std::string> lines = std::move(s.file_block.lines);
    for (const std::string& line : lines) write_console(line);
  }
  if (where && cause.empty()) {
    write_console_and_echo(place_line(*where));
    record_line(*where);
  }
  if (where && !cause.empty())
    write_console_and_echo(" *** CAUSED BY " + std::string(cause) + ": " + place_text(*where));
  stop_watch::input_read();
  throw RunStopped{exit_code == 0 ? 1 : exit_code, std::string(text)};
}

}  // namespace

namespace stop_watch {

void line_written(int unit, std::string_view text) {
  StopState& s = state();
  if (unit == CONSOLE) {
    if (is_banner(text)) {
      s.console_block = true;
      s.console_banner = text;
    }
    return;
  }
  Block& b = s.file_block;
  if (is_banner(text)) {
    // A block begun on a file after another banner on the console is a new one: a warning the console
    // showed earlier in the step (the iterative solver's) does not keep this block off the console. The
    // same banner is the same block, written to the console first.
    if (text != s.console_banner) s.console_block = false;
    b.unit = unit;
    b.lines.assign(1, std::string(text));
    b.open = true;
    return;
  }
  if (!b.open) return;
  if (unit != b.unit || b.lines.size() > MAX_BLOCK_LINES) {
    b.open = false;
    b.lines.clear();
    return;
  }
  b.lines.emplace_back(text);
}

bool in_error_block(int unit) {
  const StopState& s = state();
  if (unit == CONSOLE) return s.console_block;
  const Block& b = s.file_block;
  return b.open && b.unit == unit && b.lines.size() <= MAX_BLOCK_LINES;
}

void input_read() {
  StopState& s = state();
  s.console_block = false;
  s.console_banner.clear();
  if (!s.file_block.open) return;
  s.file_block.open = false;
  s.file_block.lines.clear();
}

void forget() {
  input_read();
  state().echo_unit = 0;
  state().places.clear();
}

}  // namespace stop_watch

std::string escape_unprintable(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c <= 0x7E) {
      out += ch;
    } else {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}

std::string record_hint(std::string_view names, int line) {
  return " *** READ AS THE RECORD " + std::string(names) + ": IF LINE " + std::to_string(line) +
         " HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA (SEE docs/deck.md)";
}

std::string place_text(const InputPlace& p) {
  std::string s = "FILE " + p.file;
  if (p.last_line > p.first_line)
    s += ", LINES " + std::to_string(p.first_line) + " TO " + std::to_string(p.last_line);
  else
    s += ", LINE " + std::to_string(p.first_line);
  return s;
}

void set_stop_echo_unit(int unit) {
  state().echo_unit = unit;
}

int stop_echo_unit() {
  return state().echo_unit;
}

void stop_run(std::string_view text, int exit_code) {
  stop_with(text, nullptr, exit_code);
}

void stop_at(const InputPlace& where, std::string_view text, int exit_code) {
  stop_with(text, &where, exit_code);
}

void remember_place(std::string_view item, const InputPlace& where) {
  auto& places = state().places;
  const auto at = places.find(item);
  if (at != places.end())
    at->second = where;
  else
    places.emplace(std::string(item), where);
}

const InputPlace* remembered_place(std::string_view item) {
  const auto& places = state().places;
  const auto at = places.find(item);
  return at == places.end() ? nullptr : &at->second;
}

void stop_for_item(std::string_view item, std::string_view text, int exit_code) {
  const auto& places = state().places;
  const auto at = places.find(item);
  if (at == places.end()) stop_with(text, nullptr, exit_code);
  const InputPlace where = at->second;
  stop_with(text, &where, exit_code, item);
}

void end_run() {
  throw RunStopped{0, {}};
}

int run_with_stop_handler(const std::function<void()>& body) {
  int status = 0;
  try {
    body();
  } catch (const RunStopped& s) {
    status = s.exit_code;
  } catch (const std::bad_alloc&) {
    // A refused memory request or an overflowing size: the run-time library's allocation error.
    std::fflush(stdout);
    std::fputs("Error: insufficient virtual memory\n", stderr);
    status = 2;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s\n", e.what());
    status = 3;
  }
  close_all_units();
  return status;
}

}  // namespace mrx
