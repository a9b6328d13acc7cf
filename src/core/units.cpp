#include "core/units.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "core/listread.hpp"
#include "core/stop.hpp"

namespace mrx {

namespace {

struct Unit {
  std::string name;
  Status status = Status::Unknown;
  Form form = Form::Formatted;
  std::FILE* out = nullptr;             ///< open once the unit has been written
  bool append_next = false;             ///< the next write goes on after the file's contents
  bool replacing = false;               ///< `out` writes the temporary file of a replacement
  std::FILE* bin_in = nullptr;          ///< unformatted reading
  std::unique_ptr<ListReader> list_in;  ///< formatted (list-directed) reading
};

std::map<int, Unit>& table() {
  static std::map<int, Unit> units;
  return units;
}

constexpr std::size_t BUFFER_BYTES = 1 << 16;

/// Ends the writing of a unit; the next write replaces the file (unless append_next is set again).
void end_writing(Unit& u) {
  if (u.out) std::fclose(u.out);
  u.out = nullptr;
  // A replacement that was never committed leaves the old file as it stands.
  if (u.replacing) std::remove(replacement_name(u.name).c_str());
  u.replacing = false;
  u.append_next = false;
}

void close_streams(Unit& u) {
  end_writing(u);
  if (u.bin_in) std::fclose(u.bin_in);
  u.bin_in = nullptr;
  u.list_in.reset();
}

bool file_exists(const std::string& name) {
  return ::access(name.c_str(), F_OK) == 0;
}

[[noreturn]] void file_fault(int n, const std::string& name, std::string_view what) {
  flush_all_units();
  stop_run(" *** FILE ERROR ON UNIT " + std::to_string(n) + ", FILE \"" + name + "\": " + std::string(what));
}

/// The unit, connected to "fort.<n>" when it was never opened.
Unit& unit(int n) {
  auto& t = table();
  auto it = t.find(n);
  if (it != t.end()) return it->second;
  Unit& u = t[n];
  u.name = "fort." + std::to_string(n);
  return u;
}

/// Opens `name` for writing on the unit, with the unit's buffer.
void open_output(int n, Unit& u, const std::string& name, const char* mode) {
  u.out = std::fopen(name.c_str(), mode);
  if (!u.out) file_fault(n, name, "CANNOT BE WRITTEN");
  std::setvbuf(u.out, nullptr, _IOFBF, BUFFER_BYTES);
}

/// Ends the reading of a unit before it is written.
void end_reading(Unit& u) {
  u.list_in.reset();
  if (u.bin_in) {
    std::fclose(u.bin_in);
    u.bin_in = nullptr;
  }
}

std::FILE* output_stream(int n) {
  if (n == CONSOLE) return stdout;
  Unit& u = unit(n);
  if (!u.out) {
    const bool append = u.append_next;
    end_reading(u);
    open_output(n, u, u.name, append ? "ab" : "wb");
  }
  return u.out;
}

/// Makes the directory entry of a renamed file durable: the directory itself is synchronised.
void sync_directory_of(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(name).parent_path();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void open_unit(int n, std::string_view name, Status status, Form form) {
  if (n == CONSOLE) return;
  auto& t = table();
  if (auto it = t.find(n); it != t.end()) {
    close_streams(it->second);
    t.erase(it);
  }
  Unit& u = t[n];
  u.name = std::string(name);
  u.status = status;
  u.form = form;
  if (status == Status::Old && !file_exists(u.name)) {
    // Named as the reader names a file it cannot open: the unit number means nothing to the user.
    t.erase(n);
    flush_all_units();
    stop_run(" *** INPUT ERROR: FILE " + std::string(name) + ": FILE DOES NOT EXIST");
  }
  if (status == Status::New || status == Status::Replace) output_stream(n);
}

void close_unit(int n) {
  auto& t = table();
  if (auto it = t.find(n); it != t.end()) {
    close_streams(it->second);
    t.erase(it);
  }
}

void rewind_unit(int n) {
  auto& t = table();
  if (auto it = t.find(n); it != t.end()) close_streams(it->second);
}

bool unit_is_open(int n) {
  return n == CONSOLE || table().count(n) != 0;
}

std::string unit_file_name(int n) {
  return n == CONSOLE ? std::string("(console)") : unit(n).name;
}

std::string replacement_name(std::string_view name) {
  return std::string(name) + ".tmp";
}

void begin_replacement(int n) {
  if (n == CONSOLE) return;
  Unit& u = unit(n);
  if (u.replacing) return;
  // Written since its open or rewind: the new contents go on after the old ones.
  const bool keep = u.out != nullptr || u.append_next;
  if (u.out) {
    const bool closed = std::fclose(u.out) == 0;
    u.out = nullptr;
    if (!closed) file_fault(n, u.name, "CANNOT BE WRITTEN");
  }
  end_reading(u);
  const std::string temp = replacement_name(u.name);
  if (keep && file_exists(u.name)) {
    std::error_code ec;
    std::filesystem::copy_file(u.name, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) file_fault(n, temp, "CANNOT BE WRITTEN");
    open_output(n, u, temp, "ab");
  } else {
    open_output(n, u, temp, "wb");
  }
  u.replacing = true;
}

void commit_replacement(int n) {
  if (n == CONSOLE) return;
  Unit& u = unit(n);
  if (!u.replacing) return;
  const std::string temp = replacement_name(u.name);
  std::FILE* f = u.out;
  u.out = nullptr;
  const bool written = std::fflush(f) == 0 && !std::ferror(f) && ::fsync(::fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(temp.c_str());
    u.replacing = false;
    file_fault(n, temp, "CANNOT BE WRITTEN");
  }
  if (std::rename(temp.c_str(), u.name.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(temp.c_str());
    u.replacing = false;
    file_fault(n, u.name, "CANNOT BE REPLACED (" + why + ")");
  }
  sync_directory_of(u.name);
  u.replacing = false;
  u.append_next = true;
}

void write_line(int n, std::string_view text) {
  stop_watch::line_written(n, text);
  std::FILE* f = output_stream(n);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
  // The console is read as the run goes, through a pipe or a file as well as on a terminal.
  if (n == CONSOLE) std::fflush(f);
}

void write_record(int n, const void* data, std::size_t bytes) {
  std::FILE* f = output_stream(n);
  const std::uint32_t len = static_cast<std::uint32_t>(bytes);
  const unsigned char marker[4] = {static_cast<unsigned char>(len), static_cast<unsigned char>(len >> 8),
                                   static_cast<unsigned char>(len >> 16),
                                   static_cast<unsigned char>(len >> 24)};
  std::fwrite(marker, 1, 4, f);
  if (bytes) std::fwrite(data, 1, bytes, f);
  std::fwrite(marker, 1, 4, f);
}

std::vector<char> read_record(int n) {
  stop_watch::input_read();
  Unit& u = unit(n);
  if (!u.bin_in) {
    end_writing(u);
    u.bin_in = std::fopen(u.name.c_str(), "rb");
    if (!u.bin_in) file_fault(n, u.name, "FILE DOES NOT EXIST");
  }
  auto read_marker = [&](std::uint32_t& len) {
    unsigned char m[4];
    if (std::fread(m, 1, 4, u.bin_in) != 4) return false;
    len = std::uint32_t(m[0]) | std::uint32_t(m[1]) << 8 | std::uint32_t(m[2]) << 16 |
          std::uint32_t(m[3]) << 24;
    return true;
  };
  std::uint32_t len = 0, trailer = 0;
  if (!read_marker(len)) file_fault(n, u.name, "END OF FILE");
  std::vector<char> payload(len);
  if (len && std::fread(payload.data(), 1, len, u.bin_in) != len)
    file_fault(n, u.name, "END OF FILE INSIDE A RECORD");
  if (!read_marker(trailer) || trailer != len) file_fault(n, u.name, "DAMAGED RECORD MARKER");
  return payload;
}

ListReader& reader(int n) {
  Unit& u = unit(n);
  if (!u.list_in) {
    end_writing(u);
    u.list_in = std::make_unique<ListReader>(u.name, u.name);
  }
  return *u.list_in;
}

void flush_all_units() {
  std::fflush(stdout);
  for (auto& [n, u] : table())
    if (u.out) std::fflush(u.out);
}

void close_all_units() {
  std::fflush(stdout);
  for (auto& [n, u] : table()) close_streams(u);
  table().clear();
  stop_watch::forget();
  forget_read_warnings();
}

}  // namespace mrx
