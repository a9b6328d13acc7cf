#pragma once
// AQUEOUS: aqueous phase, Henry's-law solubility and oil dissolution.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct AqueousGroup {
  // Aqueous-phase data.
  int ISOLU = 0;   ///< gas solubility in water by Henry's law: 0 off, 1 on, set by READHC
  int IFOSW = 0;   ///< dissolution of oil components in water: 0 off, 1 on, set by READHC
  int IAQUIF = 0;  ///< aquifer option: 1 treats water as component 2 with CO2 as component 1, set by READHC
  double SLNTY = 0.0;  ///< salinity ("SALINITY(PPM)=") [ppm], set by READHC
  // Henry's law and the aqueous totals.
  Array<double, 1> HENRY0;   ///< Henry's-law constant at the reference pressure ("H(i,0)(atm)") [atm], (NCM),
                             ///< set by the Henry-table routine
  Array<double, 1> HENRYPF;  ///< pressure factor exp(V/(RT)) per atm, the constant at P psia being HENRY0
                             ///< HENRYPF^(P/14.696), (NCM), set by the Henry-table routine
  Array<double, 2> HENRYC;   ///< Henry's-law constant at the pressure of each block [atm], (NBM, NCM), set by
                             ///< the Henry solubility routines
  Array<double, 3> LNPHIHC;  ///< per block and component: entry 1 = 1.0, entry 2 = ln(f / P) (ln fugacity
                             ///< coefficient + ln mole fraction) in a hydrocarbon phase of the block's last
                             ///< flash, 1.0 for an absent component, (NBM, 2, NCM), set by the flash
  Array<int, 1> IZFLASH;     ///< component present (feed mole fraction >= 1e-10) in the block flashed last,
                             ///< (NCM), set by the flash
  Array<double, 1> AQDISS;   ///< dissolved-component moles in the aqueous phase [lb-mole], (NBM), set by the
                             ///< Henry solubility at initialisation, ZCOMP
  Array<double, 1> AQWMOL;   ///< water moles in the aqueous phase [lb-mole], (NBM), set by ZCOMP
  Array<double, 2>
      TNKOLD;  ///< TNK at the start of the step's mole update [lb-mole], (NBM, NCM1), set by ZCOMP
  Array<double, 2>
      TNKWOLD;  ///< TNKW at the start of the step's mole update [lb-mole], (NBM, NCM1), set by ZCOMP
  Array<double, 2> AQCONC;  ///< TNKW per unit bulk volume [lb-mole/ft3], (NBM, NCM1), set by ZCOMP and the
                            ///< start-up of the aqueous options
  Array<double, 2> XAQOLD;  ///< aqueous mole fractions XPH(i,1,k) before the mole update replaces them [-],
                            ///< (NBM, NCM), set by ZCOMP

  // Aqueous arrays.
  Array<double, 1> SRFT;  ///< surfactant concentrations of the oil-dissolution table rows ("SRFT"), (NOSWTM),
                          ///< set by READHC
  Array<double, 2> ROSWT;   ///< partition coefficient of each component at each table row
                            ///< ("ROSWT(COMPONENT)"), (NOSWTM, NCM), set by READHC
  Array<double, 2> ROSWTD;  ///< per-row values derived from ROSWT (row 1 zero), (NOSWTM, NCM), set by READHC
  Array<double, 1>
      RATEM;              ///< limited mass-transfer rate of each component ("RATEM(K)"), (NCM), set by READHC
  Array<double, 2> AQEQ;  ///< per-block, per-component work of the oil-dissolution table interpolation, (NBM,
                          ///< NCM), set by OSW_INIT, OSLBW
  Array<double, 2> AQWK1;  ///< per-block, per-component work of the oil-dissolution and Henry updates, (NBM,
                           ///< NCM), set by OSLBW, HENRY_REFLASH
  Array<double, 1> AQXW;   ///< equilibrium water mole fraction of the aqueous phase [-], (NBM), set by the
                           ///< solubility routines, READ_RESTART
  Array<double, 2> XAQ;    ///< mole fraction of each component (water last) in the aqueous phase [-], (NBM,
                           ///< NCM1), set by HENRY_SOLUB, HENRY_REFLASH, OSLBW, OSW_INIT
  Array<double, 1> XWAQ;   ///< water mole fraction of the aqueous phase [-], (NBM), set by the solubility
                           ///< routines, READ_RESTART
  Array<double, 1> ifo_line;  ///< the first-phase mole fractions of block 1 as the oil-dissolution log
                              ///< writes them each step [-], (NCM), the step loop
  Array<double, 2> AQDISP;    ///< dispersive transport of the dissolved components in the aqueous phase
                              ///< [lb-mole/day], (NBM, NCM1), set by DISPERSION_AQ
  Array<double, 2> TNKW;  ///< moles of each component in the aqueous phase [lb-mole], (NBM, NCM1), set by the
                          ///< solubility routines, ZCOMP, READ_RESTART
  Array<double, 2> DTNKW;  ///< rate of change of TNKW over the step [lb-mole/day], (NBM, NCM1), set by
                           ///< AQ_FLUX_CART, AQ_FLUX_UNSTR, COMP_FLUX_CART_AQ
  int nonpositive_xwaq_completions =
      0;  ///< completions of water-producing wells whose block had XWAQ <= 0, so no dissolved components were
          ///< produced with the water, counted by COMP_FLUX_CART_AQ
  Array<double, 2> QWAQ;  ///< aqueous-phase component rate of each well [lb-mole/day], (NWM, NCM1), set by
                          ///< AQ_FLUX_CART, AQ_FLUX_UNSTR, COMP_FLUX_CART_AQ
};

extern AqueousGroup AQUEOUS;

}  // namespace mrx
