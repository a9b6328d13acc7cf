#pragma once
// A reader of the result layouts the whole-run tests look at: the molar-balance tables and the pressure
// tables of "TEST.TAB", the history tables of "TEST.HIS", the records of the store file "TEST.STO" and
// the block sections of the contour file "TEST.CON".
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace mrx::test {

/// The words of a line.
inline std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> f;
  for (std::string w; in >> w;) f.push_back(w);
  return f;
}

/// The word as a whole number or real, also in the form of a three-digit exponent without the E
/// (0.12345678901234-100); false when it is not one whole.
inline bool number_of(const std::string& s, double& x) {
  char* end = nullptr;
  x = std::strtod(s.c_str(), &end);
  if (s.empty() || end == s.c_str()) return false;
  if (*end == '+' || *end == '-') {
    char* exp_end = nullptr;
    const long e = std::strtol(end, &exp_end, 10);
    if (exp_end == end + 1 || *exp_end != '\0') return false;
    x *= std::pow(10.0, double(e));
    return true;
  }
  return *end == '\0';
}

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
    const std::vector<std::string> f = words_of(line);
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

/// Every tracer material-balance table of a table-report file, in file order: per tracer its name and
/// the columns injected, produced, in place, originally in place and the error (a percentage of the
/// injected amount, or the bare amount when nothing was injected).
inline std::vector<std::vector<BalanceRow>> read_tracer_balances(const std::filesystem::path& tab) {
  std::vector<std::vector<BalanceRow>> out;
  bool inside = false;
  for (const std::string& line : read_lines(tab)) {
    if (line.find("TRACER MATERIAL BALANCE ERROR:") != std::string::npos) {
      out.emplace_back();
      inside = true;
      continue;
    }
    if (!inside) continue;
    const std::vector<std::string> f = words_of(line);
    double v[5];
    bool numbers = f.size() >= 6;
    for (int k = 0; numbers && k < 5; ++k) numbers = number_of(f[f.size() - 5 + k], v[k]);
    if (!numbers) {
      if (!out.back().empty()) inside = false;
      continue;
    }
    std::string name = f[0];
    for (std::size_t k = 1; k + 5 < f.size(); ++k) name += " " + f[k];
    out.back().push_back({name, v[0], v[1], v[2], v[3], v[4]});
  }
  return out;
}

/// The pressure section of one table report: the pore-volume-weighted average (printed E20.10) and the
/// block pressures of the layer tables (printed E11.5), layer by layer, each layer row by row along x,
/// each row along y: the order in which the report prints them.
struct PressureReport {
  double days = 0;
  double average = 0;
  std::vector<double> blocks;
};

/// Every pressure section of a table-report file, in file order. The section starts at its average
/// line; its tables are the "LZ =" lines, the column-number lines and the value rows (a row number, then
/// values; continuation rows values only) up to the first line that is none of these.
inline std::vector<PressureReport> read_pressure_reports(const std::filesystem::path& tab) {
  std::vector<PressureReport> out;
  double days = -1;
  bool inside = false;
  const std::string AVERAGE = " AVERAGE RESERVOIR PRESSURE(PSIA):";
  for (const std::string& line : read_lines(tab)) {
    if (line.rfind("1TIME:", 0) == 0) days = std::strtod(line.c_str() + 6, nullptr);
    if (line.rfind(AVERAGE, 0) == 0) {
      out.push_back({days, std::strtod(line.c_str() + AVERAGE.size(), nullptr), {}});
      inside = false;
      continue;
    }
    if (!out.empty() && out.back().blocks.empty() && line == " PRESSURE (PSIA)") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    const std::vector<std::string> f = words_of(line);
    if (line.rfind(" LZ =", 0) == 0 || (!f.empty() && f[0] == "LX/LY")) continue;
    // A value row holds reals with a point; a column-number line only whole numbers.
    bool numbers = !f.empty();
    bool reals = false;
    std::vector<double> v;
    for (const std::string& w : f) {
      double x = 0;
      numbers = numbers && number_of(w, x);
      reals = reals || w.find('.') != std::string::npos;
      v.push_back(x);
    }
    if (!numbers) {
      inside = false;
      continue;
    }
    if (!reals) continue;
    // A row starts with its x index (no point); continuation rows hold values only.
    const std::size_t first = f[0].find('.') == std::string::npos ? 1 : 0;
    out.back().blocks.insert(out.back().blocks.end(), v.begin() + long(first), v.end());
  }
  return out;
}

/// The rows of the history table under the first line that starts with `heading` (after its heading
/// lines, up to the first line that is not numbers only): time in days, time in pore volumes, then the
/// table's columns.
inline std::vector<std::vector<double>> read_history_table(const std::filesystem::path& his,
                                                           const std::string& heading) {
  std::vector<std::vector<double>> rows;
  bool found = false;
  for (const std::string& line : read_lines(his)) {
    if (!found) {
      found = line.rfind(heading, 0) == 0;
      continue;
    }
    const std::vector<std::string> f = words_of(line);
    std::vector<double> v;
    bool numbers = !f.empty();
    for (const std::string& w : f) {
      double x = 0;
      numbers = numbers && number_of(w, x);
      v.push_back(x);
    }
    if (numbers && v.size() >= 3) {
      rows.push_back(v);
    } else if (!rows.empty()) {
      break;
    }
  }
  return rows;
}

/// One record of a store file: its label line and the numbers of the lines up to the next label.
struct StoredRecord {
  std::string label;
  std::vector<double> values;
};

/// The records of a store file in file order. A label line holds a word that is not a number; every
/// other line holds numbers only (reals in E22.14 or three-digit exponents without the E, integers).
inline std::vector<StoredRecord> read_store_records(const std::filesystem::path& sto) {
  std::vector<StoredRecord> out;
  for (const std::string& line : read_lines(sto)) {
    const std::vector<std::string> f = words_of(line);
    std::vector<double> v;
    bool numbers = true;
    for (const std::string& w : f) {
      double x = 0;
      numbers = numbers && number_of(w, x);
      v.push_back(x);
    }
    if (!numbers || out.empty())
      out.push_back({line, {}});
    else
      out.back().values.insert(out.back().values.end(), v.begin(), v.end());
  }
  return out;
}

/// One block section of a contour file: its title, the contour time it belongs to, the phase or phase
/// pair of its identifier (0 when it has none) and its values, block by block.
struct ContourSection {
  std::string title;
  double days = 0;
  int phase = 0;
  std::vector<double> values;
};

/// Every block section of a contour file, in file order. A section is a title line followed by lines of
/// reals up to a blank line; the time comes from the "TIME(D)" line before it, the phase from the line
/// under the last "PHASE NO." or "PHASES" identifier since that time line.
inline std::vector<ContourSection> read_contour_sections(const std::filesystem::path& con) {
  const std::vector<std::string> lines = read_lines(con);
  std::vector<ContourSection> out;
  double days = 0;
  int phase = 0;
  // Appends the words of the line to v when all of them are reals with a point.
  auto reals = [](const std::string& line, std::vector<double>& v) {
    std::vector<double> row;
    for (const std::string& w : words_of(line)) {
      double x = 0;
      if (!number_of(w, x) || w.find('.') == std::string::npos) return false;
      row.push_back(x);
    }
    v.insert(v.end(), row.begin(), row.end());
    return !row.empty();
  };
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::vector<std::string> f = words_of(line);
    if (f.empty()) continue;
    if (f[0] == "TIME(D)") {
      days = std::strtod(lines[i + 1].c_str(), nullptr);
      phase = 0;
      ++i;
      continue;
    }
    if (line.rfind("  PHASE NO.", 0) == 0 || line.rfind("  PHASES", 0) == 0) {
      phase = std::atoi(lines[i + 1].c_str());
      ++i;
      continue;
    }
    std::vector<double> v;
    if (double x = 0; number_of(f[0], x) || !reals(lines[i + 1], v)) continue;
    ContourSection s{line.substr(1), days, phase, {}};
    std::size_t k = i + 1;
    for (; k < lines.size() && reals(lines[k], s.values); ++k) {
    }
    out.push_back(std::move(s));
    i = k;
  }
  return out;
}

}  // namespace mrx::test
