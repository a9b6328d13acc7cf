#pragma once
// IFTSURF: interfacial-tension model and surfactant data.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct IftSurfGroup {
  // Interfacial-tension data (zero until READHC reads them).
  int IFT = 0;         ///< interfacial-tension model option of the surfactant correlation, set by READHC
  int NOSWT = 0;       ///< rows of the equilibrium oil-dissolution table (at most NOSWTM), set by READHC
  double DENSS = 0.0;  ///< surfactant density, set by READHC
  double CS = 0.0;     ///< surfactant compressibility of that density [1/psi], set by READHC
  double PS = 0.0;     ///< reference pressure of that density [psia], set by READHC
  double SCMC = 0.0;   ///< surfactant concentration parameter of the IFT correlation, set by READHC
  double G21 = 0.0;    ///< coefficient of the surfactant IFT correlation, set by READHC
  double G22 = 0.0;    ///< coefficient of the surfactant IFT correlation, set by READHC
  double G23 = 0.0;    ///< coefficient of the surfactant IFT correlation, set by READHC
  double CHUH = 0.0;   ///< coefficient of the other IFT correlation option, set by READHC
  int NSURFT = 0;      ///< tracer that is the surfactant, set by READHC
  // Work lists of the surfactant tension, allocated once; nothing is carried from one call to the next.
  Array<int, 1>
      sf_away;  ///< 1 where the aqueous make-up lies 1e-5 or more from pure oil, (NBM), IFT_SURFACTANT
  Array<int, 1>
      sf_list;  ///< blocks whose surfactant fraction reaches SCMC, in block order, (NBM), IFT_SURFACTANT
};

extern IftSurfGroup IFTSURF;

}  // namespace mrx
