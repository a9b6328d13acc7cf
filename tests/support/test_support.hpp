#pragma once
// Helpers shared by the tests: fresh working directories, files, and runs of the mrx executable.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mrx::test {

/// A fresh empty directory under the system temporary directory, removed by the destructor.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

/// Makes `dir` the working directory for the lifetime of the guard (the system reads and writes there).
struct ChangeDir {
  explicit ChangeDir(const std::filesystem::path& dir);
  ~ChangeDir();
  std::filesystem::path previous;
};

void write_file(const std::filesystem::path& p, const std::string& text);
std::string read_file(const std::filesystem::path& p);
std::vector<std::string> read_lines(const std::filesystem::path& p);

/// Copies every file of tests/decks/<deck>/ into dir.
void copy_deck(const std::string& deck, const std::filesystem::path& dir);

struct RunResult {
  int exit_code;
  std::string console;  ///< standard output and standard error of the run
};
/// Runs a shell command: its exit status (-1 when it did not exit) and what it printed.
RunResult run_command(const std::string& command);
/// Runs the mrx executable in dir.
RunResult run_mrx(const std::filesystem::path& dir);

/// Runs `write` in a child process under a file-size limit of 0 bytes, so the kernel kills the child
/// (SIGXFSZ) at its first write to the disk: a run killed in the middle of a write. True when the child
/// died so.
bool killed_at_its_first_disk_write(const std::function<void()>& write);

/// Closes every unit and resets every data group: the state of a fresh process.
void fresh_process();

/// The positions at which a and b differ in their bits, -0 from +0 and one NaN from another included;
/// the entries of the longer beyond the shorter count as differences. Empty when they are the same.
inline std::vector<std::size_t> bit_differences(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<std::size_t> at;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) at.push_back(i);
  for (std::size_t i = n; i < std::max(a.size(), b.size()); ++i) at.push_back(i);
  return at;
}

}  // namespace mrx::test
