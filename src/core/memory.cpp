#include "core/memory.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mrx {

namespace {

/// A limit at or beyond this many bytes is no limit (cgroup v1 writes 2**63 rounded to a page).
constexpr double NO_LIMIT = 4.0e18;

void lower_to(MachineMemory& m, double bytes, MemoryBound bound) {
  if (bytes >= 0 && bytes < m.bytes) {
    m.bytes = bytes;
    m.bound = bound;
  }
}

/// MemAvailable of the kernel's memory figures in bytes; negative when absent.
double available_bytes(const std::string& meminfo) {
  std::ifstream in(meminfo);
  std::string key, line;
  double kb = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (fields >> key >> kb && key == "MemAvailable:") return kb * 1024.0;
  }
  return -1;
}

/// The first number of a file; negative when the file is absent or says "max".
double number_in(const std::string& file) {
  std::ifstream in(file);
  double v = -1;
  if (!(in >> v)) return -1;
  return v;
}

/// The directories of the process's memory control group, from the group up to the root of the tree:
/// cgroup v2 ("0::<path>") or the v1 memory controller ("<n>:memory:<path>", or a list holding memory).
/// Inside a container the group's path may not exist under the mount; the root of the mount stands for
/// the container's own group then.
std::vector<std::string> group_directories(const MemorySources& s, bool& v2) {
  std::ifstream in(s.self_cgroup);
  std::string line, v1_path, v2_path;
  bool have_v1 = false, have_v2 = false;
  while (std::getline(in, line)) {
    const auto a = line.find(':'), b = line.find(':', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
    if (controllers.empty() && line.substr(0, a) == "0") {
      v2_path = path;
      have_v2 = true;
    }
    std::istringstream list(controllers);
    for (std::string c; std::getline(list, c, ',');)
      if (c == "memory") {
        v1_path = path;
        have_v1 = true;
      }
  }
  std::vector<std::string> dirs;
  v2 = !have_v1 && have_v2;
  if (!have_v1 && !have_v2) return dirs;
  const std::string root = v2 ? s.cgroup_root : s.cgroup_root + "/memory";
  std::string path = v2 ? v2_path : v1_path;
  const auto present = [&](const std::string& p) {
    return std::ifstream(root + p + (v2 ? "/memory.max" : "/memory.limit_in_bytes")).good();
  };
  if (!present(path)) path = "/";
  for (;;) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    dirs.push_back(root + (path == "/" ? "" : path));
    if (path == "/" || path.empty()) break;
    const auto slash = path.rfind('/');
    path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
  }
  return dirs;
}

/// The least room left under a memory limit of the process's control group and its parents;
/// negative when no group sets a limit.
double control_group_room(const MemorySources& s) {
  bool v2 = false;
  double room = -1;
  for (const std::string& dir : group_directories(s, v2)) {
    const double limit = number_in(dir + (v2 ? "/memory.max" : "/memory.limit_in_bytes"));
    if (limit < 0 || limit >= NO_LIMIT) continue;
    const double used = number_in(dir + (v2 ? "/memory.current" : "/memory.usage_in_bytes"));
    const double left = used > 0 ? std::max(0.0, limit - used) : limit;
    if (room < 0 || left < room) room = left;
  }
  return room;
}

double soft_limit(int resource) {
  rlimit r{};
  if (::getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return -1;
  return double(r.rlim_cur);
}

}  // namespace

MachineMemory machine_memory(const MemorySources& sources) {
  MachineMemory m;
  m.bytes = available_bytes(sources.meminfo);
  if (m.bytes < 0) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    m.bytes = pages > 0 && page > 0 ? double(pages) * double(page) : NO_LIMIT;
  }
  lower_to(m, soft_limit(RLIMIT_AS), MemoryBound::AddressSpace);
  lower_to(m, soft_limit(RLIMIT_DATA), MemoryBound::DataSize);
  lower_to(m, control_group_room(sources), MemoryBound::ControlGroup);
  return m;
}

const char* bound_text(MemoryBound bound) {
  switch (bound) {
    case MemoryBound::AddressSpace:
      return "ADDRESS-SPACE LIMIT";
    case MemoryBound::DataSize:
      return "DATA-SIZE LIMIT";
    case MemoryBound::ControlGroup:
      return "CONTROL-GROUP LIMIT";
    case MemoryBound::Available:
      break;
  }
  return "MEMORY AVAILABLE";
}

}  // namespace mrx
