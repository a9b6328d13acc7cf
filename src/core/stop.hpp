#pragma once
// The one way a fatal condition ends the run: stop_run throws RunStopped, which the stop handler of
// int main() catches; the handler flushes every unit and exits non-zero.
//
// What a stop shows. The routine that finds the fault writes its own error block first: a banner line
// (" ***** ERROR *****", " *****ERROR *****", " ***** MESSAGE *****": after leading blanks, four or more
// '*', a text of capital letters and blanks, four or more '*') and its message lines, with write_fmt or
// write_line on the unit the routine writes to (usually the echo file); then it calls stop_run() without
// a text. Or it gives stop_run a stop text. The stop then takes care of the console and the echo file:
//  - a stop text is written to the console and, when the echo file of the run (set_stop_echo_unit) is
//    open, recorded there too;
//  - without a text, the error block written last on a file unit is copied to the console, unless the
//    routine wrote it there already (it is not printed twice): a banner line went to the console since
//    the last read, after the block's banner or, the same banner, before it. A banner of another text on
//    the console before the block's (a warning shown earlier) does not keep the block off the console.
//    The block is the banner line and the lines written after it on the same unit; a read of any input
//    file, a write to another file unit or more than MAX_BLOCK_LINES lines end it, for it then was no
//    error block of a stop;
//  - a stop about a value of the deck or a data file (stop_at, stop_at_last_read) then names the place of
//    the value, on the console and the echo file:
//        " *** VALUE IN ERROR: FILE <file>, LINE <n>"   (", LINES <a> TO <b>" for a record over lines).
// Every line the stop writes to the console shows non-printable bytes escaped (escape_unprintable).
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mrx {

struct RunStopped {
  int exit_code;
  std::string message;  ///< the stop text written to the console, empty for none
};

/// A failure inside a time step that the step control takes the step again for: thrown in place of a
/// stop, with nothing written, only while the main program has armed the redo of the step.
struct StepFailed {};

/// Where a value stands in an input file: the file as messages name it and its lines.
struct InputPlace {
  std::string file;
  int first_line = 0;
  int last_line = 0;
};

/// The place as messages write it: "FILE <file>, LINE <n>" (", LINES <a> TO <b>" for a record over lines).
std::string place_text(const InputPlace& where);

/// The line after a value of the deck that was refused or could not be read, read as the record `names`
/// from line `line`: " *** READ AS THE RECORD <names>: IF LINE <line> HOLDS ANOTHER RECORD, A LINE ABOVE
/// IT IS MISSING OR EXTRA (SEE docs/deck.md)".
std::string record_hint(std::string_view names, int line);

/// Writes the stop text (when not empty; '\n' separates its lines) to the console and the echo file, or
/// copies the error block just written to the console, and ends the run with a non-zero exit.
[[noreturn]] void stop_run(std::string_view text = {}, int exit_code = 1);

/// stop_run for a fault in the value at `where`: after the text or the error block, the place line.
[[noreturn]] void stop_at(const InputPlace& where, std::string_view text = {}, int exit_code = 1);

/// stop_at the record that a list reader read last (the deck or a data file): the form for a check
/// right after the read of the value it refuses (listread.cpp). Without any read it is stop_run.
[[noreturn]] void stop_at_last_read(std::string_view text = {});

/// Deck values that a routine after the readers may find at fault (a count the mesh must fit, a well
/// radius the well index needs): the reader remembers where it read each, under the item's name
/// ("NX NY NZ", "RW(2)"); the latest place of an item holds. Forgotten with the units (close_all_units).
void remember_place(std::string_view item, const InputPlace& where);

/// The place remembered for `item`, or nullptr when none is.
const InputPlace* remembered_place(std::string_view item);

/// stop_run for a fault that deck value `item` caused, found after it was read: after the text or the
/// error block, the line " *** CAUSED BY <item>: FILE <file>, LINE <n>" when a place of the item is
/// remembered; otherwise stop_run alone.
[[noreturn]] void stop_for_item(std::string_view item, std::string_view text = {}, int exit_code = 1);

/// The unit on which stop texts and place lines are recorded besides the console: the echo file of the
/// run (0 for none, the state of a fresh process). Recorded only while that unit is open.
void set_stop_echo_unit(int unit);
/// The unit set_stop_echo_unit gave (0 for none).
int stop_echo_unit();

/// A normal end of the run: exit status 0, no stop text.
[[noreturn]] void end_run();

/// Runs body inside the stop handler: returns 0 after a normal return or end_run(), the stop's exit
/// code after stop_run(), and non-zero after an allocation failure or any other exception; every unit
/// is flushed and closed in every case.
int run_with_stop_handler(const std::function<void()>& body);

/// The text with every byte outside the printable ASCII range (blank to '~') written as \xHH.
std::string escape_unprintable(std::string_view text);

/// Lines after a banner beyond which the lines written are no error block of a stop.
constexpr std::size_t MAX_BLOCK_LINES = 100;

namespace stop_watch {
/// The unit table reports every line written (unit, text without its line end).
void line_written(int unit, std::string_view text);
/// The readers report every line or record they take from an input file.
void input_read();
/// Whether the next line written on `unit` belongs to an error block: a banner line was written on it
/// (on the console, to the console) and the block has not ended since (no input read, no other file
/// unit written, at most MAX_BLOCK_LINES lines). The formatted writer prints integers in full there.
bool in_error_block(int unit);
/// Back to the state of a fresh process (close_all_units).
void forget();
}  // namespace stop_watch

}  // namespace mrx
