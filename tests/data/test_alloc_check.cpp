// The storage the size limits ask for, counted before it is taken, and the stops when the machine
// cannot give it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/alloc_check.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The limits of the dimension section of these tests, as the stops list them.
const std::string LIMITS =
    " SIZE LIMITS:\n"
    "        NXM        NYM        NZM        NPM        NCM       NCMT        NWM\n"
    "          4          3          2          3          3          1          2\n"
    "        NBM     MAXNZM       NPRM       NPFM       NCTM       NHSM   NPRPERMM\n"
    "         24          7         10         10         10         20          1\n"
    "     NDIMX2      NLAYM      INQUA      INCON      INVEL     NOSWTM\n"
    "        100         24          0          0          0          0";

struct AllocCheck : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override {
    test::fresh_process();
    std::string deck;
    for (int i = 0; i < 34; ++i) deck += "CC\n";
    deck += "4 3 2 3 3 0 2 1 0 0\nCC\nCC\n7 10 10 10 20 1 100\nCC\nCC\n0 0 0 0\n";
    test::write_file(dir / "INPUT.DAT", deck);
    READDIM();
  }
  void TearDown() override { test::fresh_process(); }

  /// The stop message of body, or a failure when it does not stop.
  static std::string stop_message(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    std::string message = "(not stopped)";
    try {
      body();
    } catch (const RunStopped& s) {
      message = s.message;
    }
    testing::internal::GetCapturedStdout();
    return message;
  }
};

TEST_F(AllocCheck, StorageIsCountedByGroupWithoutBeingTaken) {
  const StorageSize size = shared_storage_size();
  std::map<std::string_view, double> groups(size.groups.begin(), size.groups.end());
  // From the group layouts, NCM = 3 (NCM1 = 4), NPM = 3:
  //  TIMERS: TIMER 15 doubles, TIMERNAME 15 texts of 20, STATS 51 floats.
  EXPECT_DOUBLE_EQ(groups["TIMERS"], 15 * 8 + 15 * 20 + 51 * 4);
  //  BALANCE: five NCM1 totals, the three NCM1 floor and clip sums of the mole update and CUMPPH
  //  (NPM), doubles.
  EXPECT_DOUBLE_EQ(groups["BALANCE"], (8 * 4 + 3) * 8);
  //  COMPONENTS: PHNAME 4 x 14, CNAME NCM1 x 2 x 4, thirteen NCM arrays and TNKTOL (NCM1) of doubles,
  //  six NCM x NCM tables.
  EXPECT_DOUBLE_EQ(groups["COMPONENTS"], 4 * 14 + 4 * 2 * 4 + (13 * 3 + 4) * 8 + 6 * 9 * 8);
  EXPECT_EQ(groups.count(""), 0u);  // every array belongs to a group
  double sum = 0;
  for (std::size_t i = 0; i < size.groups.size(); ++i) {
    sum += size.groups[i].second;
    if (i > 0) {
      EXPECT_GE(size.groups[i - 1].second, size.groups[i].second);
    }
  }
  EXPECT_DOUBLE_EQ(size.total, sum);
  // Nothing was taken.
  EXPECT_FALSE(TIMERS.TIMERNAME.allocated());
  EXPECT_FALSE(BLOCKSTATE.PRES.allocated());
  EXPECT_FALSE(FLASHCTL.ZFL.allocated());
  EXPECT_FALSE(CPGRID.XCP.allocated());
  // The allocation after a count takes its storage and start values as usual.
  ALLOC_ARRAYS();
  EXPECT_EQ(COMPONENTS.CIJ.size(), 9u);
  EXPECT_EQ(TIMERS.TIMERNAME(1), "TOTAL TIME");
}

TEST_F(AllocCheck, StorageBeyondTheMachineStopsBeforeTheAllocation) {
  const StorageSize size = shared_storage_size();
  check_storage_fits(
      MachineMemory{size.total, MemoryBound::Available});  // exactly what the machine gives: accepted
  std::string expected =
      " ***** ERROR *****\n PROGRAM STOPPED IN MAIN DUE TO\n"
      " INSUFFICIENT MEMORY FOR THE SIZE LIMITS OF THE DIMENSION SECTION\n"
      " THE SHARED ARRAYS TAKE " +
      std::to_string(long(size.total)) + " BYTES, THE MACHINE GIVES 1000 BYTES (ADDRESS-SPACE LIMIT)\n" +
      LIMITS + "\n LARGEST GROUPS:";
  ASSERT_GE(size.groups.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    std::string name(size.groups[i].first);
    const std::string bytes = std::to_string(long(size.groups[i].second));
    expected += "\n   " + name + std::string(12 - name.size(), ' ') + std::string(20 - bytes.size(), ' ') +
                bytes + " BYTES";
  }
  EXPECT_EQ(stop_message([] {
              check_storage_fits(MachineMemory{1000, MemoryBound::AddressSpace});
            }),
            expected);
  EXPECT_FALSE(BLOCKSTATE.PRES.allocated());
}

// The check measures against the memory the machine has free now and the limits of the process, not
// the memory installed: the kernel's MemAvailable, the room left under a control group's limit (the
// group or a parent, v2 and v1 trees), the address-space and data-size limits.
TEST(MachineMemory, TheSmallestBoundDecides) {
  test::TempDir dir;
  const fs::path meminfo = dir / "meminfo", self = dir / "cgroup", root = dir / "sys";
  struct Case {
    const char* name;
    std::string self_cgroup;
    std::vector<std::pair<std::string, std::string>> files;  // under root
    double bytes;
    MemoryBound bound;
  };
  // MemAvailable 4096 kB = 4194304 bytes.
  const Case CASES[] = {
      {"no control group", "", {}, 4194304, MemoryBound::Available},
      {"v2 limit without one set", "0::/job\n", {{"job/memory.max", "max"}}, 4194304, MemoryBound::Available},
      // 3000000 - 1000000 left under the group's own limit.
      {"v2 group",
       "0::/job\n",
       {{"job/memory.max", "3000000"}, {"job/memory.current", "1000000"}},
       2000000,
       MemoryBound::ControlGroup},
      // The parent's limit leaves less: 2500000 - 1500000.
      {"v2 parent",
       "0::/job/step\n",
       {{"job/step/memory.max", "max"}, {"job/memory.max", "2500000"}, {"job/memory.current", "1500000"}},
       1000000,
       MemoryBound::ControlGroup},
      // A group path the mount does not hold: the mount's root is the group (a container).
      {"v1 container",
       "5:cpu:/x\n4:memory:/outer/job\n0::/\n",
       {{"memory/memory.limit_in_bytes", "3145728"}, {"memory/memory.usage_in_bytes", "1048576"}},
       2097152,
       MemoryBound::ControlGroup},
      {"v1 unlimited",
       "4:memory:/\n",
       {{"memory/memory.limit_in_bytes", "9223372036854771712"}},
       4194304,
       MemoryBound::Available},
  };
  test::write_file(meminfo,
                   "MemTotal:       8388608 kB\nMemFree:         100 kB\nMemAvailable:      4096 kB\n");
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(root);
    test::write_file(self, c.self_cgroup);
    for (const auto& [file, text] : c.files) {
      fs::create_directories((root / file).parent_path());
      test::write_file(root / file, text + "\n");
    }
    const MachineMemory m = machine_memory({meminfo.string(), self.string(), root.string()});
    EXPECT_DOUBLE_EQ(m.bytes, c.bytes);
    EXPECT_EQ(m.bound, c.bound);
  }
}

// The limits of the process, set in a child so the test process keeps its own: 2**50 bytes of data, then
// 2**49 of address space, both below the 2**51 bytes the (written) kernel figures say are free.
TEST(MachineMemory, LimitsOfTheProcess) {
  test::TempDir dir;
  test::write_file(dir / "meminfo", "MemAvailable: 2199023255552 kB\n");
  const MemorySources sources{(dir / "meminfo").string(), (dir / "none").string(), (dir / "none").string()};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 0;
    rlimit data{1ull << 50, RLIM_INFINITY}, as{1ull << 49, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_DATA, &data) != 0) ::_exit(10);
    MachineMemory m = machine_memory(sources);
    if (m.bound != MemoryBound::DataSize || m.bytes != std::ldexp(1.0, 50)) code |= 1;
    if (::setrlimit(RLIMIT_AS, &as) != 0) ::_exit(11);
    m = machine_memory(sources);
    if (m.bound != MemoryBound::AddressSpace || m.bytes != std::ldexp(1.0, 49)) code |= 2;
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: data-size limit missed, 2: address-space limit missed";
}

// An allocation that still fails names its routine, its group and the limits.
TEST_F(AllocCheck, AFailedAllocationNamesTheGroupAndTheLimits) {
  EXPECT_EQ(stop_message([] {
              run_allocator("ALLOC_WORK_ARRAYS",
                            [] { throw ArrayAllocationFailure(&BLOCKSTATE.PRES, 8e18); });
            }),
            " ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE ALLOC_WORK_ARRAYS DUE TO\n"
            " INSUFFICIENT VIRTUAL MEMORY FOR AN ARRAY OF GROUP BLOCKSTATE OF 8.000E+18 BYTES\n" +
                LIMITS);
  EXPECT_EQ(stop_message([] {
              run_allocator("ALLOC_NODE_GRID",
                            [] { throw ArrayAllocationFailure(&CPGRID.XCP, 123456789.0); });
            }),
            " ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE ALLOC_NODE_GRID DUE TO\n"
            " INSUFFICIENT VIRTUAL MEMORY FOR AN ARRAY OF GROUP CPGRID OF 123456789 BYTES\n" +
                LIMITS);
}

}  // namespace
}  // namespace mrx
