#pragma once
// A reader of the overall-composition tables of the profile report "TEST.PRF": per profile time, per
// block its position (a fraction of the line's length) and the overall mole fractions.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace mrx::test {

struct CompositionRow {
  double position = 0;
  std::vector<double> z;
};

/// Every overall-composition table of a profile report, in file order.
inline std::vector<std::vector<CompositionRow>> read_composition_profiles(const std::filesystem::path& prf) {
  std::vector<std::vector<CompositionRow>> out;
  bool inside = false;
  for (const std::string& line : read_lines(prf)) {
    if (line.find("OVERALL COMPOSITION IN NONAQUEOUS PHASES") != std::string::npos) {
      out.emplace_back();
      inside = true;
      continue;
    }
    if (!inside) continue;
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    if (v.size() < 2 || !in.eof()) {
      if (!out.back().empty()) inside = false;
      continue;
    }
    out.back().push_back({v[0], std::vector<double>(v.begin() + 1, v.end())});
  }
  return out;
}

}  // namespace mrx::test
