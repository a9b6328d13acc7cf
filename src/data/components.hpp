#pragma once
// COMPONENTS: phases and components and their equation-of-state tables.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct ComponentsGroup {
  // Component and equation-of-state data.
  int NP = 0;      ///< number of phases in use ("NP"), READHC
  int NC = 0;      ///< number of hydrocarbon components in use ("NC"), READHC
  int NC1 = 0;     ///< NC+1, the water slot, READHC
  int NCDIST = 0;  ///< 1 when all components are indistinguishable (no phase split), else NC, READHC
  Array<FixedString<14>, 1> PHNAME;  ///< phase names for report headings, (4), READHC
  Array<FixedString<4>, 2> CNAME;    ///< component names as two 4-character halves, (NCM1,2), READHC
  Array<double, 1> PCRIT;            ///< critical pressure [psia], (NCM), READHC
  Array<double, 1> TCRIT;            ///< critical temperature [deg R], (NCM), READHC
  Array<double, 1> VCRIT;            ///< critical molar volume [ft3/lb-mole], (NCM), READHC
  Array<double, 1> CMW;              ///< molecular weight [lb/lb-mole], (NCM), READHC
  Array<double, 1> ACEN;             ///< acentric factor [-], (NCM), READHC
  Array<double, 1> PARACH;           ///< parachor [-], (NCM), READHC
  Array<double, 1> VSHIFT;           ///< dimensionless volume-shift parameter [-], (NCM), READHC
  Array<double, 1> OMEGAA;           ///< coefficient Omega_a of the attraction term [-], (NCM), READHC
  Array<double, 1> OMEGAB;           ///< coefficient Omega_b of the covolume term [-], (NCM), READHC
  Array<double, 1> BEOS;             ///< covolume b_i = OMEGAB R TCRIT/PCRIT [ft3/lb-mole], (NCM), AIBI
  Array<double, 1> CSHIFT;           ///< volume shift c_i = VSHIFT b_i [ft3/lb-mole], (NCM), AIBI
  Array<double, 1> XIVIS;            ///< Stiel-Thodos viscosity parameter xi [1/cp], (NCM), VISC_STIEL_THODOS
  Array<double, 1> VISLP;    ///< dilute-gas viscosity at reservoir temperature [cp], (NCM), VISC_STIEL_THODOS
  Array<double, 1> TNKTOL;   ///< tolerance of the component-mole update [lb-mole], (NCM1), initial balance
  Array<double, 2> CIJ;      ///< binary interaction coefficients [-], (NCM,NCM), READHC
  Array<double, 2> DIJ;      ///< second binary coefficient table [-], (NCM,NCM), READHC
  Array<double, 2> AIJ;      ///< attraction cross terms at reservoir temperature, (NCM,NCM), AIBI
  Array<double, 2> AIJSTD;   ///< attraction cross terms at the standard temperature, (NCM,NCM), AIBI
  Array<double, 2> AIJD;     ///< second-table cross terms at reservoir conditions, (NCM,NCM), AIBI
  Array<double, 2> AIJDSTD;  ///< second-table cross terms at standard conditions, (NCM,NCM), AIBI
};

extern ComponentsGroup COMPONENTS;

}  // namespace mrx
