#pragma once
// The bundled example deck of the source tree, edited and read through its static sections as the
// start-up of a new run reads them.
#include <filesystem>
#include <string>

#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "output/output.hpp"
#include "support/deck_start.hpp"

namespace mrx::test {

/// examples/example/INPUT.DAT into dir, with the edits applied (each replaces its first occurrence).
inline void prepare_example_deck(const std::filesystem::path& dir, const Edits& edits) {
  const auto deck = std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT";
  write_file(dir / "INPUT.DAT", edited(read_file(deck), edits));
}

}  // namespace mrx::test
