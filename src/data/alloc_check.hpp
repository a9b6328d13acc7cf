#pragma once
// The storage the size limits ask for, measured before any of it is taken, and the stops of an allocation
// that cannot be had. Both name the limits of the dimension section, seven to a line:
//   " SIZE LIMITS:"
//   "        NXM        NYM        NZM        NPM        NCM       NCMT        NWM"
//   "         10         10          3          3          6          1          2"
//   then NBM MAXNZM NPRM NPFM NCTM NHSM NPRPERMM and NDIMX2 NLAYM INQUA INCON INVEL NOSWTM likewise.
// Byte counts are written as whole numbers (as 1.234E+20 beyond 10**15).
#include <string_view>
#include <utility>
#include <vector>

#include "core/memory.hpp"

namespace mrx {

/// The storage of ALLOC_ARRAYS, ALLOC_WORK_ARRAYS and ALLOC_NODE_GRID for the limits of SIZES, from a
/// pass of the three allocators under an AllocationCount (which takes none): the total and each data
/// group's share, largest first.
struct StorageSize {
  double total = 0;
  std::vector<std::pair<std::string_view, double>> groups;
};
StorageSize shared_storage_size();

/// Stops the run, before anything is allocated, when the storage the limits ask for is more than the
/// machine can give the process now (machine_memory: the memory available, or a limit of the process):
///   " ***** ERROR *****"
///   " PROGRAM STOPPED IN MAIN DUE TO"
///   " INSUFFICIENT MEMORY FOR THE SIZE LIMITS OF THE DIMENSION SECTION"
///   " THE SHARED ARRAYS TAKE <n> BYTES, THE MACHINE GIVES <m> BYTES (MEMORY AVAILABLE)"
///       ("(ADDRESS-SPACE LIMIT)", "(DATA-SIZE LIMIT)" or "(CONTROL-GROUP LIMIT)" when a limit of the
///       process is the smaller)
///   the limits lines, then " LARGEST GROUPS:" and one line "   <group> <n> BYTES" for each of the
///   (up to) five largest groups.
void check_storage_fits(const MachineMemory& machine = machine_memory());

/// Runs the body of an allocator; an allocation it cannot get stops the run with
///   " ***** ERROR *****"
///   " PROGRAM STOPPED IN SUBROUTINE <routine> DUE TO"
///   " INSUFFICIENT VIRTUAL MEMORY FOR AN ARRAY OF GROUP <group> OF <n> BYTES"
///   and the limits lines.
void run_allocator(std::string_view routine, void (*body)());

}  // namespace mrx
