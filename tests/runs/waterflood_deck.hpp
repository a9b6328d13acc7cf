#pragma once
// The waterflood example deck (examples/waterflood-1d) edited for one whole-run test and run in dir.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

inline RunResult run_waterflood(const std::filesystem::path& dir, const Edits& edits) {
  const auto src = std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "waterflood-1d" / "INPUT.DAT";
  write_file(dir / "INPUT.DAT", edited(read_file(src), edits));
  return run_mrx(dir);
}

/// The edits that put the deck's line on n blocks of 1000/n ft: the limits, the grid, the producer's
/// block and the block size.
inline Edits waterflood_line_edits(int n) {
  const std::string N = std::to_string(n);
  const auto pad = [](const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; };
  char dx[32];
  std::snprintf(dx, sizeof dx, "%.4f", 1000.0 / n);
  return {{"\n    100    1    1    3", "\n" + pad(N, 7) + "    1    1    3"},
          {"\n   100     1     1\n", "\n" + pad(N, 6) + "     1     1\n"},
          {"\n   100     1     3     1     1\n", "\n" + pad(N, 6) + "     1     3     1     1\n"},
          {"CC   DX(FT)\nCC\n   10.0\n", "CC   DX(FT)\nCC\n   " + std::string(dx) + "\n"}};
}

}  // namespace mrx::test
