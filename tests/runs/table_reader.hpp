#pragma once
// A reader of the block tables of the table report "TEST.TAB" (pressures, saturations): per layer a
// table of rows LX, each row the values of LY = 1, 2, ... wrapped over several lines.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace mrx::test {

/// The first layer of the first block table under the heading `title`: values[LX - 1][LY - 1].
inline std::vector<std::vector<double>> read_block_table(const std::filesystem::path& tab,
                                                         const std::string& title) {
  std::vector<std::vector<double>> rows;
  bool inside = false;
  for (const std::string& line : read_lines(tab)) {
    if (!inside) {
      inside = line.find(title) != std::string::npos;
      continue;
    }
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    if (f.empty()) {
      if (!rows.empty()) break;
      continue;
    }
    if (f[0] == "LZ" && !rows.empty()) break;  // the next layer
    const auto is_value = [](const std::string& s) { return s.find('E') != std::string::npos; };
    std::vector<double> v;
    for (const std::string& s : f)
      if (is_value(s)) v.push_back(std::stod(s));
    if (v.empty()) continue;  // the layer and column headings
    if (!is_value(f[0]))
      rows.push_back(v);  // a row led by its LX
    else if (!rows.empty())
      rows.back().insert(rows.back().end(), v.begin(), v.end());
  }
  return rows;
}

}  // namespace mrx::test
