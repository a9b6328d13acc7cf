// start_up_foam: the foam the initial state of a new run holds, formed once at start-up by the deck's
// foam model, so that the first step's pressure equation and fluxes see the foam's gas mobility as every
// later step does. No phase has flowed yet: the phase fluxes the velocities are formed from are those of
// no flow (0 until the first step's transport).
#include "data/groups.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"

namespace mrx {

void start_up_foam() {
  const int IFOAM = FOAM.IFOAM;
  if (IFOAM == 1) foam_table_model(FoamPass::StartUp);
  if (IFOAM == 2) FOAM_MRF_MODEL();
  if (IFOAM == 3) FOAM_POPBAL();
}

}  // namespace mrx
