#pragma once
// OUTPUTCTL: output control, print-time tables and the history store.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct OutputCtlGroup {
  // Post-processor choice (set by READDIM).
  int IRESTYP = 0;  ///< 2 = write the S3GRAPH files, 0 = not; any positive deck value becomes 2 (READDIM)
  int IS3INIT = 0;  ///< state of the S3GRAPH table writer before its first call (READDIM)

  // Print-time tables and output control.

  // History tables.

  // Per-producer rate history.
};

extern OutputCtlGroup OUTPUTCTL;

}  // namespace mrx
