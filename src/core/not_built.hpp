#pragma once
#include "core/stop.hpp"

/// Body of a routine whose subsystem is not built yet: stops the run naming the routine.
#define MRX_NOT_BUILT(NAME)                                                          \
  do {                                                                               \
    ::mrx::stop_run(" *** " NAME " IS NOT BUILT IN THIS VERSION *** ");              \
  } while (0)
