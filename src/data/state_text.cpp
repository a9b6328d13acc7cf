#include "data/state_text.hpp"

#include "data/deck_check.hpp"
#include "data/groups.hpp"

namespace mrx {

std::string block_text(int n) {
  const auto& G = GRID;
  std::string s = "BLOCK " + std::to_string(n);
  const bool lattice = G.IGEOM != 20 && G.IGEOM != 30 && long(G.NX) * G.NY * G.NZ > 0;
  if (!lattice) return s;
  for (int K = 1; K <= G.NZ; ++K)
    for (int J = 1; J <= G.NY; ++J)
      for (int I = 1; I <= G.NX; ++I)
        if (G.IBLK(I, J, K) == n)
          return s + " (I,J,K) = (" + std::to_string(I) + "," + std::to_string(J) + "," + std::to_string(K) +
                 ")";
  return s;
}

std::string step_stop_line(std::string_view cause) {
  return " PROGRAM STOPPED AT TIME STEP " + std::to_string(RUNCONTROL.NSTEP) + ", TIME " +
         value_text(RUNCONTROL.TIME) + ", DUE TO " + std::string(cause);
}

}  // namespace mrx
