#pragma once
// The table of numbered units through which the system reads and writes its files.
//  - open_unit connects a unit to a file by name; opening a connected unit closes its old file first.
//  - "UNKNOWN" (and "OLD" opened for writing) keeps the file as it is until the first write, which
//    replaces it: a file opened and never written keeps its contents.
//  - "OLD" requires the file to exist (else the stop " *** INPUT ERROR: FILE <name>: FILE DOES NOT
//    EXIST"); "NEW" and "REPLACE" start an empty file at once.
//  - unit 6 is the console (standard output), flushed after every line wherever it goes (a terminal, a
//    pipe or a file); a unit written without an open goes to "fort.<n>".
//  - other output is buffered and flushed by flush_all_units() and at every stop.
//  - a file that must never be seen half written (the store file) is written through a replacement:
//    begin_replacement sends the unit's writes to a temporary file beside it, commit_replacement puts
//    that file in the old one's place in one rename once it is on the disk.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mrx {

class ListReader;

enum class Status { Old, New, Unknown, Replace };
enum class Form { Formatted, Unformatted };

constexpr int CONSOLE = 6;

void open_unit(int n, std::string_view name, Status status = Status::Unknown, Form form = Form::Formatted);
void close_unit(int n);
/// Back to the start of the file: the next read reads its first record, the next write replaces it.
void rewind_unit(int n);
bool unit_is_open(int n);
/// The file name a unit is connected to ("fort.<n>" when it was never opened).
std::string unit_file_name(int n);

/// The name of the temporary file through which a replacement of `name` is written.
std::string replacement_name(std::string_view name);
/// Sends the following writes of unit n to its temporary file (replacement_name), which starts as a
/// copy of the unit's file when the unit has been written since its open or rewind (the writes go on
/// after its contents) and empty otherwise. The unit's file is not touched until commit_replacement.
void begin_replacement(int n);
/// Flushes the temporary file of unit n to the disk and renames it over the unit's file, so that the
/// file holds either its old contents or the new ones, whenever the run is killed. The next replacement
/// goes on after the new contents. A replacement never committed (a stop, close_all_units) is removed
/// and leaves the old file as it was.
void commit_replacement(int n);

/// Writes one formatted record (the text and a line end).
void write_line(int n, std::string_view text);
/// Writes one unformatted sequential record: 4-byte little-endian length, payload, the length again.
void write_record(int n, const void* data, std::size_t bytes);
/// Reads the next unformatted sequential record; an end of file or a damaged marker stops the run
/// with a message naming the file.
std::vector<char> read_record(int n);

/// The list-directed reader of a unit opened for reading (created at the first read).
ListReader& reader(int n);

void flush_all_units();
/// Flushes and closes every unit and forgets the table (a fresh process state, for tests too).
void close_all_units();

}  // namespace mrx
