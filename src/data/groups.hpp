#pragma once
// Every shared data group of the system.
#include <string_view>

#include "data/aqueous.hpp"
#include "data/balance.hpp"
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/constants.hpp"
#include "data/cpgrid.hpp"
#include "data/dispersion.hpp"
#include "data/eosopts.hpp"
#include "data/flashctl.hpp"
#include "data/foam.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "data/iftsurf.hpp"
#include "data/outputctl.hpp"
#include "data/polymer.hpp"
#include "data/relperm.hpp"
#include "data/rockfluid.hpp"
#include "data/runcontrol.hpp"
#include "data/sizes.hpp"
#include "data/solver.hpp"
#include "data/timers.hpp"
#include "data/tracers.hpp"
#include "data/ugrid.hpp"
#include "data/wells.hpp"

namespace mrx {

/// Restores every group to the state of a fresh process (all scalars zero, no array allocated).
void reset_all_groups();

/// The name of the data group whose instance holds the object at p (an array member: "BLOCKSTATE"), or
/// an empty text for an object of no group.
std::string_view group_of(const void* p);

}  // namespace mrx
