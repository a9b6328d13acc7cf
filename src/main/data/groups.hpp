#pragma once
// Every shared data group of the system.
#include "main/data/sizes.hpp"
#include "main/data/constants.hpp"
#include "main/data/runcontrol.hpp"
#include "main/data/timers.hpp"
#include "main/data/grid.hpp"
#include "main/data/ugrid.hpp"
#include "main/data/cpgrid.hpp"
#include "main/data/blockstate.hpp"
#include "main/data/components.hpp"
#include "main/data/eosopts.hpp"
#include "main/data/flashctl.hpp"
#include "main/data/relperm.hpp"
#include "main/data/wells.hpp"
#include "main/data/balance.hpp"
#include "main/data/dispersion.hpp"
#include "main/data/rockfluid.hpp"
#include "main/data/outputctl.hpp"
#include "main/data/tracers.hpp"
#include "main/data/foam.hpp"
#include "main/data/polymer.hpp"
#include "main/data/aqueous.hpp"
#include "main/data/iftsurf.hpp"
#include "main/data/solver.hpp"
#include "main/data/geomech.hpp"

namespace mrx {

/// Restores every group to the state of a fresh process (all scalars zero, no array allocated).
void reset_all_groups();

}  // namespace mrx
