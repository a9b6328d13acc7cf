#pragma once
// What memory the machine can give this process.

namespace mrx {

struct MachineMemory {
  double bytes = 0;            ///< the smaller of the physical memory and the address-space limit
  bool address_limit = false;  ///< the address-space limit (RLIMIT_AS) is the smaller
};

/// Physical memory of the machine (sysconf), or the address-space limit of the process when one is set
/// and is smaller.
MachineMemory machine_memory();

}  // namespace mrx
