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

/// The console line that ends a run of the bundled example reaching its last time: the end of the
/// first simulation. Tests that run the example deck to its end share it.
inline const std::string EXAMPLE_RUN_END = " *** END OF SIMULATION 1 ***";

/// examples/example/INPUT.DAT into dir, with the edits applied (each replaces its first occurrence).
inline void prepare_example_deck(const std::filesystem::path& dir, const Edits& edits) {
  const auto deck = std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT";
  write_file(dir / "INPUT.DAT", edited(read_file(deck), edits));
}

}  // namespace mrx::test
