#pragma once
// Water properties at reservoir temperature, the low-pressure Henry constant of one component and the
// per-block Henry's-law equilibrium, shared by the solubility routines and their tests.

namespace mrx {

/// Saturated water at the reservoir temperature.
struct WaterAtTemperature {
  double T = 0;     ///< temperature [K]
  double PSAT = 0;  ///< vapour pressure [atm]
  double VW = 0;    ///< molar volume of the saturated liquid [litre/mole]
  double FW = 0;    ///< fugacity of saturated water [atm]
  double CE = 0;    ///< cohesive energy density [atm]
};

/// Henry constant of one component at low pressure.
struct HenryConstant {
  double H0 = 0;  ///< Henry constant before the salinity factor [atm], 1e12 for molar mass 145 and above
  double G = 1;   ///< salinity factor, below 1 for CO2 in brine, else 1
  double V8 = 0;  ///< partial molar volume at infinite dilution [litre/mole]
};

/// Water properties at TEMPF [deg F].
WaterAtTemperature water_at_temperature(double TEMPF);

/// The Henry constant of a component of critical temperature TCRIT [deg R], critical pressure PCRIT
/// [psia] and molar mass CMW, in water of salinity SLNTY [ppm]; CO2, N2 and H2S are recognised by their
/// critical data and molar mass, any other component is a hydrocarbon.
HenryConstant henry_constant(double TCRIT, double PCRIT, double CMW, double SLNTY,
                             const WaterAtTemperature& W);

/// The balance totals after the initial dissolved moles are booked in CUMORIG: CUMINPL = CUMORIG
/// and the mole tolerance TNKTOL = CUMORIG 0.001 / NB of every component and water.
void aqueous_balance_totals();

/// True when block i holds an oil or a gas phase (bit 0 of its presence flags).
bool henry_hydrocarbon_present(int i);

/// The Henry constants of block i at its pressure (HENRYC) and its Henry's-law aqueous composition: a
/// component present in the block's own feed (OMFR >= EPS10) gets x = f / HENRYC, f = exp(LNPHIHC) P
/// its fugacity in the hydrocarbon phases as the flash left it; one heavier than molar mass 145 gets
/// 0; any other keeps its XPH(i,1,k). The fractions and the water fraction are normalised and XWAQ(i) =
/// AQXW(i) set. Aqueous fractions summing to 1 or more (no water left) stop the run.
void henry_equilibrium(int i);

/// The Henry constants HENRYC of block i at its pressure.
void henry_constants_at_pressure(int i);

}  // namespace mrx
