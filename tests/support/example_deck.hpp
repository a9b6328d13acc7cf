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

/// The last line of the bundled example's run while the time step is not fully built: the stop
/// message of the first routine of the step that is not built yet. Tests that run the example deck
/// to its end share it, so one line moves when the run gets further.
inline const std::string EXAMPLE_RUN_STOP = " *** POT_DIFF_CART IS NOT BUILT IN THIS VERSION *** ";

/// examples/example/INPUT.DAT into dir, with the edits applied (each replaces its first occurrence).
inline void prepare_example_deck(const std::filesystem::path& dir, const Edits& edits) {
  const auto deck = std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT";
  write_file(dir / "INPUT.DAT", edited(read_file(deck), edits));
}

}  // namespace mrx::test
