/*
 * Gives each test process a private working directory and does the file, deck and child-process
 * work of the tests. The directory is made during static initialization and removed at normal
 * exit, so relative paths such as INPUT.DAT land there unless a ChangeDir guard is active.
 * Simulator runs go through run_command, which collects their output and turns the wait status
 * into an exit code.
 */
#include "support/test_support.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/units.hpp"
#include "data/groups.hpp"

namespace fs = std::filesystem;

namespace mrx::test {

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "mrx-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so the final name is known only after this call.
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary directory");
  path = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// The old directory is saved before the change, so nested guards must end in reverse order.
ChangeDir::ChangeDir(const fs::path& dir) : previous(fs::current_path()) {
  fs::current_path(dir);
}
ChangeDir::~ChangeDir() {
  fs::current_path(previous);
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> read_lines(const fs::path& p) {
  std::vector<std::string> lines;
  std::istringstream s(read_file(p));
  // A final newline adds no empty entry: "a\nb\n" gives two lines.
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

void copy_deck(const std::string& deck, const fs::path& dir) {
  const fs::path src = fs::path(MRX_SOURCE_DIR) / "tests" / "decks" / deck;
  for (const auto& e : fs::directory_iterator(src))
    if (e.is_regular_file())
      fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
}

RunResult run_mrx(const fs::path& dir) {
  return run_command("cd '" + dir.string() + "' && '" + MRX_BINARY + "' 2>&1");
}

bool killed_at_its_first_disk_write(const std::function<void()>& write) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::setrlimit(RLIMIT_FSIZE, &none);
    // An ignored SIGXFSZ would be inherited through fork, and the write would then fail with an
    // error instead of killing the child.
    std::signal(SIGXFSZ, SIG_DFL);
    write();
    // Pushes out what is still buffered, so the limit is met here at the latest. _exit then skips
    // the static destructors, which would delete the parent's working directory.
    flush_all_units();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

RunResult run_command(const std::string& cmd) {
  RunResult r{-1, {}};
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.console.append(buf, n);
  const int status = ::pclose(p);
  // A shell ending with exit 3 gives 3; one killed by a signal gives -1.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

namespace {

// Each test process works in a directory of its own: the processes run side by side, and a test that
// writes a deck or result files to its working directory would otherwise read another process's files.
struct ProcessWorkingDir {
  fs::path dir;
  ProcessWorkingDir() {
    std::string templ = (fs::temp_directory_path() / "mrx-proc-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary directory");
    dir = templ;
    fs::current_path(dir);
  }
  ~ProcessWorkingDir() {
    std::error_code ec;
    // Steps out first, so the directory being removed is not the current one.
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(dir, ec);
  }
};
const ProcessWorkingDir process_working_dir;

}  // namespace

void fresh_process() {
  close_all_units();
  reset_all_groups();
}

}  // namespace mrx::test
