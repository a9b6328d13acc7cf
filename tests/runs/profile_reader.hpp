#pragma once
// A reader of the profile report "TEST.PRF" of one-dimensional runs: per profile time its days, its
// injected pore volumes and the pressure and saturation table.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace mrx::test {

/// One row of the pressure and saturation table: the block centre as a fraction of the line's length,
/// the pressure [psia] and the saturations of the phase slots.
struct ProfileRow {
  double position = 0, pressure = 0;
  std::vector<double> sat;
};

struct Profile {
  double days = 0, pv = 0;
  std::vector<ProfileRow> rows;
};

/// Every pressure and saturation table of a profile report, in file order.
inline std::vector<Profile> read_profiles(const std::filesystem::path& prf) {
  std::vector<Profile> out;
  bool inside = false;
  for (const std::string& line : read_lines(prf)) {
    if (line.find(" TIME = ") != std::string::npos) {
      Profile p;
      std::sscanf(line.c_str(), " TIME = %lf DAYS (%lf PV)", &p.days, &p.pv);
      out.push_back(p);
      inside = false;
      continue;
    }
    if (line.find("PRESSURE (PSIA) & SATURATIONS:") != std::string::npos) {
      inside = true;
      continue;
    }
    if (!inside || out.empty()) continue;
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    if (v.size() < 3 || !in.eof()) {
      if (!out.back().rows.empty()) inside = false;
      continue;
    }
    out.back().rows.push_back({v[0], v[1], std::vector<double>(v.begin() + 2, v.end())});
  }
  return out;
}

}  // namespace mrx::test
