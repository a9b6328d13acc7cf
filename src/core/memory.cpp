#include "core/memory.hpp"

#include <sys/resource.h>
#include <unistd.h>

namespace mrx {

MachineMemory machine_memory() {
  MachineMemory m;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && page > 0) m.bytes = double(pages) * double(page);
  rlimit as{};
  if (::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) {
    const double limit = double(as.rlim_cur);
    if (m.bytes == 0 || limit < m.bytes) {
      m.bytes = limit;
      m.address_limit = true;
    }
  }
  return m;
}

}  // namespace mrx
