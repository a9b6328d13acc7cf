#pragma once
// Water properties at reservoir temperature and the low-pressure Henry constant of one component,
// shared by the Henry-table routine and its tests.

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
HenryConstant henry_constant(double TCRIT, double PCRIT, double CMW, double SLNTY, const WaterAtTemperature& W);

}  // namespace mrx
