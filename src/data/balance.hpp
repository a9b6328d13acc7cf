#pragma once
// BALANCE: material-balance accounting.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct BalanceGroup {
  // Material balance totals.
  // Component NCM1 is water; injection and production totals are positive, CUMPPH is negative for
  // production. WELL_CUM_TOTALS advances them after every step; the restart reader restores them.
  Array<double, 1> CUMORIG;  ///< moles of each component initially in place [lb-mole], (NCM1), INIT_BALANCE
  Array<double, 1> CUMINPL;  ///< moles of each component now in place [lb-mole], (NCM1), WELL_CUM_TOTALS
  Array<double, 1> CUMINJ;   ///< cumulative moles injected [lb-mole], (NCM1), WELL_CUM_TOTALS
  Array<double, 1> CUMPRO;   ///< cumulative moles produced [lb-mole], (NCM1), WELL_CUM_TOTALS
  Array<double, 1> CUMNETP;  ///< cumulative production minus injection [lb-mole], (NCM1), WELL_CUM_TOTALS
  Array<double, 1> CUMPPH;   ///< surface production: water, oil [STB], gas [SCF], (NPM), WELL_CUM_TOTALS
  double PVINIT = 0.0;       ///< initial pore volume [ft3], TRANS_SETUP at a new start
  double OOIP = 0.0;         ///< oil initially in place [STB], INIT_OIP
  double OGIP = 0.0;         ///< gas initially in place [MSCF], INIT_OIP
  double CUMOILADJ = 0.0;    ///< cumulative adjusted oil production [STB], WELL_CUM_TOTALS, READ_RESTART
  // Moles the component-mole update adds beyond the transport, so that the mole balance closes: in
  // place = initial + injected - produced + floor_moles + clip_moles. PRINT_MOLBAL books them in its
  // error; the store file carries them.
  Array<double, 1> floor_rate;  ///< rate the floor of the amounts added this step, summed over blocks
                                ///< [lb-mole/day], (NCM1), ZCOMP
  Array<double, 1>
      floor_moles;  ///< moles added by the floor of the amounts since the start of the run (none for water
                    ///< with an aqueous option, whose water column is rebuilt) [lb-mole], (NCM1), ZCOMP
  Array<double, 1> clip_moles;  ///< moles added by setting negative aqueous amounts to 0 since the start of
                                ///< the run [lb-mole], (NCM1), ZCOMP
};

extern BalanceGroup BALANCE;

}  // namespace mrx
