// The run and its working directory: the command line, the lock that keeps a second run out, the result
// files of an earlier run, the reports written after a fatal stop, and the console read through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "main/run_control.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// Runs the mrx executable in dir with the arguments (a shell text); standard output and error together.
test::RunResult run_mrx_with(const fs::path& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir.string() + "' && '" + MRX_BINARY + "' " + args + " 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {-1, {}};
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string host_name() {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  return host;
}

/// The bundled example cut to a few steps: segments ending at days 10 and 20, with a store and a
/// history record due every 2 and every step.
const test::Edits SHORT_EXAMPLE = {{"  365.0    1.0    2", "   10.0    1.0    2"},
                                   {"  730.0    1.0    1", "   20.0    1.0    1"},
                                   {"   1  10  0\n", "   1  2  0\n"}};
/// The store switch ISTORE of the example set to 1.
const std::pair<std::string, std::string> STORE_ON = {"     1     0\nCC", "     1     1\nCC"};
/// The grid line of the example with a letter for NZ: the reservoir reader stops there.
const std::pair<std::string, std::string> BAD_GRID_LINE = {"    10    10     3\nCC\nCC   NW",
                                                           "    10    10     X\nCC\nCC   NW"};

// Any argument gets the usage text and exit status 2, and no file is touched; -h and --help print it
// and end with 0.
TEST(RunDirectory, CommandLine) {
  test::TempDir dir;
  test::prepare_example_deck(dir.path, {});
  struct Case {
    const char* args;
    int exit_code;
  };
  const Case CASES[] = {{"--help", 0},       {"-h", 0}, {"mydeck.dat", 2},
                        {"--help extra", 2}, {"-x", 2}, {"''", 2}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.args);
    const test::RunResult r = run_mrx_with(dir.path, c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.console.find("usage: mrx\n"), std::string::npos) << r.console;
    EXPECT_NE(r.console.find("INPUT.DAT"), std::string::npos);
    EXPECT_NE(r.console.find("docs/deck.md"), std::string::npos);
    EXPECT_EQ(r.console.find("README.md"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));
    EXPECT_FALSE(fs::exists(dir / RUN_LOCK_FILE));
  }
}

// While a live process holds the lock, a run in its directory stops at once naming it and touches no
// file; once that process is gone its lock file is taken over with a warning, and the run removes it
// at its end.
TEST(RunDirectory, OneRunAtATime) {
  test::TempDir dir;
  test::copy_deck("start", dir.path);  // stops at the component reader, after the result files are open
  test::write_file(dir / "TEST.TAB", "earlier run\n");
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    if (::chdir(dir.path.c_str()) != 0) ::_exit(10);
    try {
      lock_run_directory();
    } catch (...) {
      ::_exit(11);
    }
    const char ok = 'L';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(12);
    char c;
    while (::read(release[0], &c, 1) > 0) {
    }
    ::_exit(0);  // ends without giving the lock back, as a killed run would
  }
  ::close(ready[1]);
  ::close(release[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const std::string who = "PROCESS " + std::to_string(holder) + " ON " + host_name();

  const test::RunResult second = test::run_mrx(dir.path);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.console,
            " *** ANOTHER RUN IS USING THIS DIRECTORY: " + who + " HOLDS THE LOCK FILE TEST.LCK\n");
  EXPECT_EQ(test::read_file(dir / "TEST.TAB"), "earlier run\n");
  EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));

  ::close(release[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(ready[0]);
  ASSERT_TRUE(fs::exists(dir / RUN_LOCK_FILE));

  const test::RunResult after = test::run_mrx(dir.path);
  EXPECT_EQ(after.exit_code, 1);  // the deck's own stop
  EXPECT_EQ(after.console.substr(0, after.console.find('\n')),
            " *** WARNING: LOCK FILE TEST.LCK OF " + who + ", NO LONGER RUNNING, TAKEN OVER");
  EXPECT_NE(after.console.find("END OF FILE"), std::string::npos) << after.console;
  EXPECT_EQ(test::read_file(dir / "TEST.TAB"), "");
  EXPECT_FALSE(fs::exists(dir / RUN_LOCK_FILE));
}

// The lock file of a run of another host (a directory shared between machines) is not taken over:
// this host cannot tell whether that run still goes on. The run stops naming the holder and how to
// clear the lock, and touches no file, the lock file included.
TEST(RunDirectory, LockOfAnotherHostStopsTheRun) {
  test::TempDir dir;
  test::copy_deck("start", dir.path);
  test::write_file(dir / "TEST.TAB", "earlier run\n");
  const std::string other = host_name() + "-other";
  test::write_file(dir / RUN_LOCK_FILE, "4242 " + other + "\n");
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.console,
            " *** THE LOCK FILE TEST.LCK IS HELD BY PROCESS 4242 ON " + other +
                ", ANOTHER HOST, WHOSE RUN MAY STILL USE THIS DIRECTORY\n"
                " *** REMOVE TEST.LCK ONCE NO RUN USES THIS DIRECTORY, THEN START THE RUN AGAIN\n");
  EXPECT_EQ(test::read_file(dir / RUN_LOCK_FILE), "4242 " + other + "\n");
  EXPECT_EQ(test::read_file(dir / "TEST.TAB"), "earlier run\n");
  EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));
}

// A lock whose run could not name its host ("(UNKNOWN)") may be of this host: its process is gone, so
// the lock is taken over with the warning, and the run removes it at its end.
TEST(RunDirectory, LockOfAnUnknownHostIsTakenOver) {
  test::TempDir dir;
  test::copy_deck("start", dir.path);
  test::write_file(dir / RUN_LOCK_FILE, "4242 (UNKNOWN)\n");
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);  // the deck's own stop
  EXPECT_EQ(r.console.substr(0, r.console.find('\n')),
            " *** WARNING: LOCK FILE TEST.LCK OF PROCESS 4242 ON (UNKNOWN), NO LONGER RUNNING, TAKEN OVER");
  EXPECT_NE(r.console.find("END OF FILE"), std::string::npos) << r.console;
  EXPECT_FALSE(fs::exists(dir / RUN_LOCK_FILE));
}

// A run in a directory that holds a finished run's files leaves none of them behind when it stops at
// its grid line: each result file is the new run's echo or empty, or gone; the restart file stays.
TEST(RunDirectory, NoResultFileOfAnEarlierRunIsLeft) {
  test::TempDir dir;
  test::prepare_example_deck(dir.path, SHORT_EXAMPLE);
  test::write_file(dir / "TEST.RES", "stored state\n");
  const test::RunResult first = test::run_mrx(dir.path);
  ASSERT_EQ(first.exit_code, 0) << first.console;
  for (const char* name : {"TEST.TAB", "TEST.HIS", "TEST.CPU", "TEST.CPUTIME", "TEST.FLA"})
    ASSERT_GT(fs::file_size(dir / name), 0u) << name;
  const std::string first_echo = test::read_file(dir / "TEST.ECH");
  // Files a run of another kind, or a killed one, leaves.
  for (const char* name : {"TEST.S3HIS", "TEST.STO.tmp", "fort.11"})
    test::write_file(dir / name, "earlier run\n");

  test::Edits bad = SHORT_EXAMPLE;
  bad.push_back(BAD_GRID_LINE);
  test::prepare_example_deck(dir.path, bad);
  const test::RunResult second = test::run_mrx(dir.path);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_NE(second.console.find("EXPECTED AN INTEGER FOR NZ, FOUND 'X'"), std::string::npos)
      << second.console;
  for (const auto& e : fs::directory_iterator(dir.path)) {
    const std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    if (name == "INPUT.DAT") continue;
    const std::string text = test::read_file(e.path());
    if (name == "TEST.RES") {
      EXPECT_EQ(text, "stored state\n");
    } else if (name == "TEST.ECH") {
      EXPECT_NE(text, first_echo);
      EXPECT_TRUE(text.starts_with(" " + std::string(70, '*'))) << text.substr(0, 80);
      EXPECT_NE(text.find("EXPECTED AN INTEGER FOR NZ"), std::string::npos);
    } else {
      EXPECT_EQ(text, "");
    }
  }
  for (const char* name : {"TEST.CPUTIME", "TEST.S3HIS", "TEST.STO.tmp", "fort.11"})
    EXPECT_FALSE(fs::exists(dir / name)) << name;
}

/// The value after `label` on the line of the history report that follows it.
std::string line_after(const std::vector<std::string>& lines, const std::string& label) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == label) return lines[i + 1];
  return "(no " + label + ")";
}

// A fatal stop after the first steps writes the history and the other end-of-run files before the run
// ends with the error and exit status 1. The store due after step 2 cannot be written (its temporary
// file's name is taken by a directory); the history holds the records of steps 1 and 2 (one a step).
// A second fault in that writing (the timer table's name is taken too) is named, and the first error is
// written again after it.
TEST(RunDirectory, ReportsAfterAFatalStop) {
  test::TempDir dir;
  test::Edits edits = SHORT_EXAMPLE;
  edits.push_back(STORE_ON);
  test::prepare_example_deck(dir.path, edits);
  fs::create_directories(dir / "TEST.STO.tmp" / "taken");
  const std::string store_fault = " *** FILE ERROR ON UNIT 4, FILE \"TEST.STO.tmp\": CANNOT BE WRITTEN";

  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const std::size_t fault = r.console.find(store_fault + "\n");
  ASSERT_NE(fault, std::string::npos) << r.console;
  // The console: the two step lines, the error, the CPU report, and the closing line.
  EXPECT_NE(r.console.find("\n      1.000     1.00000000\n"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(" COMPUTING TIME (SEC)", fault), std::string::npos);
  EXPECT_TRUE(
      r.console.ends_with("\n *** RUN STOPPED BY THE ERROR ABOVE AFTER 2 TIME STEPS; THE HISTORY AND "
                          "END-OF-RUN REPORTS ARE WRITTEN\n"))
      << r.console;
  const auto history = test::read_lines(dir / "TEST.HIS");
  EXPECT_EQ(line_after(history, " NO. OF PRINTS"), "            2");
  EXPECT_EQ(line_after(history, "       NUMBER  TIME(DAYS)    DT(DAYS)   TIME(PV)     DT(PV)").substr(0, 37),
            "            1  0.1000E+01  0.1000E+01");
  EXPECT_GT(fs::file_size(dir / "TEST.CPUTIME"), 0u);
  EXPECT_GT(fs::file_size(dir / "TEST.FLA"), 0u);
  const auto echo = test::read_lines(dir / "TEST.ECH");
  ASSERT_GE(echo.size(), 2u);
  EXPECT_EQ(echo[echo.size() - 2], store_fault);

  fs::remove(dir / "TEST.CPUTIME");
  fs::create_directories(dir / "TEST.CPUTIME" / "taken");
  const test::RunResult twice = test::run_mrx(dir.path);
  EXPECT_EQ(twice.exit_code, 1);
  EXPECT_TRUE(twice.console.ends_with(
      " *** FILE ERROR ON UNIT 1000, FILE \"TEST.CPUTIME\": CANNOT BE WRITTEN\n"
      " *** A SECOND FAULT STOPPED THE WRITING OF THE END-OF-RUN REPORTS: THEY ARE INCOMPLETE\n"
      " *** THE RUN STOPPED AFTER 2 TIME STEPS ON:\n" +
      store_fault + "\n"))
      << twice.console;
  EXPECT_EQ(line_after(test::read_lines(dir / "TEST.HIS"), " NO. OF PRINTS"), "            2");
}

// The console, sent to a pipe, shows each line as it is written. The run's first line here is the
// warning of a stale lock (one naming no host, as a run that did not record its host leaves it); the
// run then waits on its deck, a named pipe the test has not opened yet, so the line can only have
// come while the run is still going.
TEST(RunDirectory, ConsoleThroughAPipeShowsItsFirstLineAtOnce) {
  test::TempDir dir;
  test::write_file(dir / RUN_LOCK_FILE, "1\n");
  ASSERT_EQ(::mkfifo((dir / "INPUT.DAT").c_str(), 0644), 0);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t run = ::fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    if (::chdir(dir.path.c_str()) != 0) ::_exit(120);
    ::execl(MRX_BINARY, MRX_BINARY, static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ::close(out[1]);
  std::string first;
  constexpr int TIMEOUT_MS = 20000;  // generous: the line is due at once
  pollfd p{out[0], POLLIN, 0};
  while (first.find('\n') == std::string::npos && ::poll(&p, 1, TIMEOUT_MS) == 1) {
    char buf[256];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    first.append(buf, std::size_t(n));
  }
  int status = 0;
  const bool still_running = ::waitpid(run, &status, WNOHANG) == 0;
  // Let the run go on: once it waits on the deck, the deck opens and is empty at once.
  int deck = -1;
  for (int tries = 0; still_running && deck < 0 && tries < TIMEOUT_MS / 10; ++tries) {
    deck = ::open((dir / "INPUT.DAT").c_str(), O_WRONLY | O_NONBLOCK);
    if (deck < 0) ::usleep(10000);
  }
  if (deck >= 0) ::close(deck);
  if (still_running && deck < 0) ::kill(run, SIGKILL);
  std::string rest;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) rest.append(buf, std::size_t(n));
  ::close(out[0]);
  if (still_running) ::waitpid(run, &status, 0);

  EXPECT_EQ(first.substr(0, first.find('\n')),
            " *** WARNING: LOCK FILE TEST.LCK OF PROCESS 1, NO LONGER RUNNING, TAKEN OVER");
  EXPECT_TRUE(still_running) << "the first line came only when the run had ended";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << first + rest;
}

}  // namespace
}  // namespace mrx
