#pragma once
// A reader of the block tables of the profile report "TEST.PRF" (overall compositions, tracer
// concentrations, phase properties): per profile time, per block its position (a fraction of the
// line's length) and the values of its row.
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

/// Every table of a profile report under a line holding `heading`, in file order: per block its
/// position and the values of its row.
inline std::vector<std::vector<CompositionRow>> read_profile_tables(const std::filesystem::path& prf,
                                                                    const std::string& heading) {
  std::vector<std::vector<CompositionRow>> out;
  bool inside = false;
  for (const std::string& line : read_lines(prf)) {
    if (line.find(heading) != std::string::npos) {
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

/// Every overall-composition table of a profile report, in file order.
inline std::vector<std::vector<CompositionRow>> read_composition_profiles(const std::filesystem::path& prf) {
  return read_profile_tables(prf, "OVERALL COMPOSITION IN NONAQUEOUS PHASES");
}

}  // namespace mrx::test
