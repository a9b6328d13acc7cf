#include "data/groups.hpp"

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
