#pragma once
// A reader of the report layouts the whole-run tests look at: the molar-balance tables of "TEST.TAB".
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace mrx::test {

/// One row of a molar-balance table: a component (or "TOTAL HC", "WATER") and its five columns.
struct BalanceRow {
  std::string name;
  double injected = 0, produced = 0, in_place = 0, original = 0, percent_error = 0;
};

/// One molar-balance table and the report time above it.
struct BalanceReport {
  double days = 0;
  std::vector<BalanceRow> rows;
};

/// Every molar-balance table of a table-report file, in file order. A row is a line of the table whose
/// last five fields are numbers; the table ends at the line that starts the volume-error lines.
inline std::vector<BalanceReport> read_balance_reports(const std::filesystem::path& tab) {
  std::vector<BalanceReport> out;
  double days = -1;
  bool inside = false;
  for (const std::string& line : read_lines(tab)) {
    if (line.rfind("1TIME:", 0) == 0) days = std::strtod(line.c_str() + 6, nullptr);
    if (line.find("MOLAR BALANCES:") != std::string::npos) {
      out.push_back({days, {}});
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (line.find("MAXIMUM VOLUME ERROR") != std::string::npos) {
      inside = false;
      continue;
    }
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    if (f.size() < 6) continue;
    double v[5];
    bool numbers = true;
    for (int k = 0; k < 5; ++k) {
      const std::string& s = f[f.size() - 5 + k];
      char* end = nullptr;
      v[k] = std::strtod(s.c_str(), &end);
      numbers = numbers && end == s.c_str() + s.size();
    }
    if (!numbers) continue;
    std::string name = f[0];
    for (std::size_t k = 1; k + 5 < f.size(); ++k) name += " " + f[k];
    out.back().rows.push_back({name, v[0], v[1], v[2], v[3], v[4]});
  }
  return out;
}

}  // namespace mrx::test
