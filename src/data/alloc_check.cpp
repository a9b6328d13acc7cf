/*
 * Measures the memory the shared arrays need and stops the run with a readable message when it is
 * too much. The measuring runs the real allocators under a counter and adds up their requests by
 * group, so the sizes follow the allocators themselves. The total is then compared with what the
 * machine gives. An allocation that still fails later is caught around the allocator and reported
 * with the same table of limits.
 */
#include "data/alloc_check.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "core/array.hpp"
#include "core/stop.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

/// Groups named in the stop of an oversized request.
constexpr std::size_t LARGEST_GROUPS = 5;
/// Up to here a byte count is written as a whole number.
constexpr double WHOLE_BYTES = 1e15;

// Below 1e15 the count is written in full; from there on in exponent form, so 2.5e15 gives
// "2.500E+15".
std::string bytes_text(double b) {
  char buf[40];
  if (b < WHOLE_BYTES)
    std::snprintf(buf, sizeof buf, "%.0f", b);
  else
    std::snprintf(buf, sizeof buf, "%.3E", b);
  return buf;
}

/// The limits of the dimension section, seven to a line under their names.
std::string limits_text() {
  const auto& S = SIZES;
  const std::pair<const char*, int> limits[] = {
      {"NXM", S.NXM},       {"NYM", S.NYM},           {"NZM", S.NZM},       {"NPM", S.NPM},
      {"NCM", S.NCM},       {"NCMT", S.NCMT},         {"NWM", S.NWM},       {"NBM", S.NBM},
      {"MAXNZM", S.MAXNZM}, {"NPRM", S.NPRM},         {"NPFM", S.NPFM},     {"NCTM", S.NCTM},
      {"NHSM", S.NHSM},     {"NPRPERMM", S.NPRPERMM}, {"NDIMX2", S.NDIMX2}, {"NLAYM", S.NLAYM},
      {"INQUA", S.INQUA},   {"INCON", S.INCON},       {"INVEL", S.INVEL},   {"NOSWTM", S.NOSWTM}};
  constexpr std::size_t PER_LINE = 7;
  std::string text = " SIZE LIMITS:";
  const std::size_t n = std::size(limits);
  // Twenty limits give rows of 7, 7 and 6. Names and values share the width 11, which keeps the
  // columns aligned and holds any 32-bit int with its sign.
  for (std::size_t first = 0; first < n; first += PER_LINE) {
    std::string names, values;
    char buf[16];
    for (std::size_t i = first; i < std::min(n, first + PER_LINE); ++i) {
      std::snprintf(buf, sizeof buf, "%11s", limits[i].first);
      names += buf;
      std::snprintf(buf, sizeof buf, "%11d", limits[i].second);
      values += buf;
    }
    text += "\n" + names + "\n" + values;
  }
  return text;
}

}  // namespace

StorageSize shared_storage_size() {
  std::map<std::string_view, double> by_group;
  StorageSize size;
  {
    // The counter must exist before the allocators run and stay alive until its requests are read,
    // hence the inner scope.
    AllocationCount count;
    ALLOC_ARRAYS();
    ALLOC_WORK_ARRAYS();
    ALLOC_NODE_GRID();
    for (const AllocationCount::Request& r : count.requests()) {
      by_group[group_of(r.array)] += r.bytes;
      size.total += r.bytes;
    }
  }
  size.groups.assign(by_group.begin(), by_group.end());
  // Largest first; groups of equal size keep the name order of the map.
  std::stable_sort(size.groups.begin(), size.groups.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return size;
}

void check_storage_fits(const MachineMemory& machine) {
  const StorageSize size = shared_storage_size();
  // A total equal to the machine's bytes still passes.
  if (!(size.total > machine.bytes)) return;
  std::string text =
      " ***** ERROR *****\n PROGRAM STOPPED IN MAIN DUE TO\n"
      " INSUFFICIENT MEMORY FOR THE SIZE LIMITS OF THE DIMENSION SECTION\n"
      " THE SHARED ARRAYS TAKE " +
      bytes_text(size.total) + " BYTES, THE MACHINE GIVES " + bytes_text(machine.bytes) + " BYTES " + "(" +
      bound_text(machine.bound) + ")" + "\n" + limits_text() + "\n LARGEST GROUPS:";
  for (std::size_t i = 0; i < std::min(LARGEST_GROUPS, size.groups.size()); ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "   %-12s%20s BYTES", std::string(size.groups[i].first).c_str(),
                  bytes_text(size.groups[i].second).c_str());
    text += "\n";
    text += buf;
  }
  stop_run(text);
}

// Only ArrayAllocationFailure is turned into a stop here; other exceptions, a RunStopped included,
// pass through to the caller. The body is a plain function pointer, so a lambda given to it cannot
// capture.
void run_allocator(std::string_view routine, void (*body)()) {
  try {
    body();
  } catch (const ArrayAllocationFailure& f) {
    const std::string_view group = group_of(f.array);
    stop_run(" ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE " + std::string(routine) + " DUE TO\n" +
             " INSUFFICIENT VIRTUAL MEMORY FOR AN ARRAY OF GROUP " +
             (group.empty() ? std::string("(NONE)") : std::string(group)) + " OF " + bytes_text(f.bytes) +
             " BYTES\n" + limits_text());
  }
}

}  // namespace mrx
