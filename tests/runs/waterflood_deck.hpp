#pragma once
// The waterflood example deck (examples/waterflood-1d) edited for one whole-run test and run in dir.
#include <filesystem>

#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

inline RunResult run_waterflood(const std::filesystem::path& dir, const Edits& edits) {
  const auto src = std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "waterflood-1d" / "INPUT.DAT";
  write_file(dir / "INPUT.DAT", edited(read_file(src), edits));
  return run_mrx(dir);
}

}  // namespace mrx::test
