// foam_gas_relperm: the gas relative permeability of a block as the flow reads it once the run's foam
// model has acted, at saturations and relative permeabilities other than the step's own (those of an
// evaluation of the relative-permeability model a small step away), with everything the foam model
// took from the flow and from its own history held as the step left it: the velocities, the
// surfactant concentration, the foam flags, the table model's factor and the population-balance
// texture. What the foam model does to the gas viscosity is carried into the relative permeability at
// the viscosity VISCPH(i,3) the step left, so that krg/VISCPH(i,3) is the foam's gas mobility.
//
// Table model (the gas viscosity of a foam block set so that the water-plus-gas mobility is divided by
// the block's factor, with the floor RMOBMI): the mobility follows the water and gas relative
// permeabilities through (lg + lw)/factor - lw. Mobility-reduction model: the factor follows the water
// saturation across its transition band and the candidate limits. Population-balance model: the gas
// viscosity mu + ALPHF nf/vg^(1/3) follows the gas saturation through the gas velocity in the gas-filled
// pore space vg = FOAMV3/Sg, and the trapped-gas factor follows the exponent of the call.
#include "data/groups.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"

namespace mrx {

double foam_gas_relperm(int i, const double* S, const double* kr) {
  const auto& F = FOAM;
  const auto& B = BLOCKSTATE;
  const double krg = kr[2];
  if (F.IFOAM == 2) {
    const double Rt = mrf_thinned_factor(F.FOAMV3(i) * B.PORP(i));
    const double Cs = TRACERS.TRCONC2(i, 1, F.NFOAMT);
    return krg / mrf_factor(mrf_state(Cs, S[0], S[1], S[2]), Rt, S[0]);
  }
  const double mu = F.gas_visc_base(i);
  if ((F.IFOAM != 1 && F.IFOAM != 3) || !(mu > 0.0)) return krg;
  if (F.IFOAM == 1) {
    const double lw = kr[0] / B.VISCPH(i, 1);
    return table_foam_mobility(krg, mu, lw, F.table_factor(i)).m * B.VISCPH(i, 3);
  }
  const double vg = S[2] != 0.0 ? F.FOAMV3(i) / S[2] : 0.0;
  if (vg == 0.0) return krg;
  const double mobility = krg * popbal_trapped_gas_factor(i) / popbal_gas_viscosity(mu, F.FOAMTX(i), vg);
  return mobility * B.VISCPH(i, 3);
}

}  // namespace mrx
