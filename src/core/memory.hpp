#pragma once
// What memory the machine can give this process now.
#include <string>

namespace mrx {

/// The bound that decides how much memory the process can have.
enum class MemoryBound {
  Available,     ///< the memory the machine has free for new use (MemAvailable)
  AddressSpace,  ///< the address-space limit of the process (RLIMIT_AS)
  DataSize,      ///< the data-size limit of the process (RLIMIT_DATA)
  ControlGroup,  ///< the memory limit of the process's control group, less what the group uses
};

struct MachineMemory {
  double bytes = 0;                            ///< the smallest of the bounds below [bytes]
  MemoryBound bound = MemoryBound::Available;  ///< which bound that is
};

/// Where machine_memory reads the kernel's figures (other roots for tests).
struct MemorySources {
  std::string meminfo = "/proc/meminfo";          ///< holds "MemAvailable: <n> kB"
  std::string self_cgroup = "/proc/self/cgroup";  ///< the control groups of the process
  std::string cgroup_root = "/sys/fs/cgroup";     ///< where the control-group tree is mounted
};

/// The memory the process can take now: the machine's available memory (the free pages when the
/// kernel gives no MemAvailable), or the address-space limit, the data-size limit or the room left under
/// the control group's memory limit (cgroup v2 memory.max less memory.current, v1 memory.limit_in_bytes
/// less memory.usage_in_bytes, over the group and its parents) when one is set and smaller.
MachineMemory machine_memory(const MemorySources& sources = {});

/// The bound as the storage check names it: "MEMORY AVAILABLE", "ADDRESS-SPACE LIMIT", ...
const char* bound_text(MemoryBound bound);

}  // namespace mrx
