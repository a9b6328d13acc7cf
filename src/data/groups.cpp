/*
 * Defines the one instance of each shared data group and offers two services over the whole set:
 * finding the group an address lies in, and putting the groups back to their initial state. The
 * lookup builds a table of name, start address and byte size on each call and scans it in order. A
 * group therefore appears in three lists here, the definitions, the lookup table and the reset;
 * one left out of the last two would go unnamed or keep old values across a reset.
 */
#include "data/groups.hpp"

#include <cstdint>

namespace mrx {

SizesGroup SIZES;
ConstantsGroup CONSTANTS;
RunControlGroup RUNCONTROL;
TimersGroup TIMERS;
GridGroup GRID;
UGridGroup UGRID;
CpGridGroup CPGRID;
BlockStateGroup BLOCKSTATE;
ComponentsGroup COMPONENTS;
EosOptsGroup EOSOPTS;
FlashCtlGroup FLASHCTL;
RelPermGroup RELPERM;
WellsGroup WELLS;
BalanceGroup BALANCE;
DispersionGroup DISPERSION;
RockFluidGroup ROCKFLUID;
OutputCtlGroup OUTPUTCTL;
TracersGroup TRACERS;
FoamGroup FOAM;
PolymerGroup POLYMER;
AqueousGroup AQUEOUS;
IftSurfGroup IFTSURF;
SolverGroup SOLVER;
GeomechGroup GEOMECH;

namespace {

/// Where each group instance lies.
struct GroupSpan {
  std::string_view name;
  const void* at;
  std::size_t bytes;
};

template <class G>
GroupSpan span_of(std::string_view name, const G& group) {
  // sizeof covers the group object itself, so storage that an Array member allocates elsewhere
  // lies outside the span.
  return {name, &group, sizeof(G)};
}

}  // namespace

std::string_view group_of(const void* p) {
  const GroupSpan groups[] = {span_of("SIZES", SIZES),
                              span_of("CONSTANTS", CONSTANTS),
                              span_of("RUNCONTROL", RUNCONTROL),
                              span_of("TIMERS", TIMERS),
                              span_of("GRID", GRID),
                              span_of("UGRID", UGRID),
                              span_of("CPGRID", CPGRID),
                              span_of("BLOCKSTATE", BLOCKSTATE),
                              span_of("COMPONENTS", COMPONENTS),
                              span_of("EOSOPTS", EOSOPTS),
                              span_of("FLASHCTL", FLASHCTL),
                              span_of("RELPERM", RELPERM),
                              span_of("WELLS", WELLS),
                              span_of("BALANCE", BALANCE),
                              span_of("DISPERSION", DISPERSION),
                              span_of("ROCKFLUID", ROCKFLUID),
                              span_of("OUTPUTCTL", OUTPUTCTL),
                              span_of("TRACERS", TRACERS),
                              span_of("FOAM", FOAM),
                              span_of("POLYMER", POLYMER),
                              span_of("AQUEOUS", AQUEOUS),
                              span_of("IFTSURF", IFTSURF),
                              span_of("SOLVER", SOLVER),
                              span_of("GEOMECH", GEOMECH)};
  // Addresses are compared as integers because C++ leaves the order of pointers into unrelated
  // objects unspecified.
  const auto x = reinterpret_cast<std::uintptr_t>(p);
  for (const GroupSpan& g : groups) {
    const auto at = reinterpret_cast<std::uintptr_t>(g.at);
    // The end is exclusive: a group at 1000 with 200 bytes holds 1000 to 1199, and 1200 is outside
    // it.
    if (x >= at && x < at + g.bytes) return g.name;
  }
  return {};
}

// Each group is assigned a fresh value in place, so references to a group stay valid, but
// references to array elements must not be kept across the call.
void reset_all_groups() {
  SIZES = SizesGroup{};
  CONSTANTS = ConstantsGroup{};
  RUNCONTROL = RunControlGroup{};
  TIMERS = TimersGroup{};
  GRID = GridGroup{};
  UGRID = UGridGroup{};
  CPGRID = CpGridGroup{};
  BLOCKSTATE = BlockStateGroup{};
  COMPONENTS = ComponentsGroup{};
  EOSOPTS = EosOptsGroup{};
  FLASHCTL = FlashCtlGroup{};
  RELPERM = RelPermGroup{};
  WELLS = WellsGroup{};
  BALANCE = BalanceGroup{};
  DISPERSION = DispersionGroup{};
  ROCKFLUID = RockFluidGroup{};
  OUTPUTCTL = OutputCtlGroup{};
  TRACERS = TracersGroup{};
  FOAM = FoamGroup{};
  POLYMER = PolymerGroup{};
  AQUEOUS = AqueousGroup{};
  IFTSURF = IftSurfGroup{};
  SOLVER = SolverGroup{};
  GEOMECH = GeomechGroup{};
}

}  // namespace mrx
