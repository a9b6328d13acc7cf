/*
 * Builds the message text for stops on a step's state and tests the components' critical data. The
 * test and the line reporting its failure both take their ratio from critical_z, so the printed
 * value is the one that was tested. Inputs come from the shared data groups, which stay unchanged
 * here.
 */
#include "data/state_text.hpp"

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"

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
  // No cell holds n, so the bare block number is still reported.
  return s;
}

std::string step_stop_line(std::string_view cause) {
  return " PROGRAM STOPPED AT TIME STEP " + std::to_string(RUNCONTROL.NSTEP) + ", TIME " +
         value_text(RUNCONTROL.TIME) + ", DUE TO " + std::string(cause);
}

void stop_for_critical_data(std::string_view what) {
  write_line(ECHO_UNIT, " THE EQUATION OF STATE FORMS " + std::string(what) +
                            " FROM THE COMPONENTS' CRITICAL DATA, OMEGAA OMEGAB AND CIJ");
  stop_for_item(CRITICAL_DATA_ITEM);
}

namespace {

double critical_z(int i) {
  const auto& C = COMPONENTS;
  return C.PCRIT(i) * C.VCRIT(i) / (CONSTANTS.RGAS * C.TCRIT(i));
}

}  // namespace

int component_of_impossible_critical_data() {
  const int IVISC = RELPERM.IVISC;
  if (IVISC != 1 && IVISC != 5) return 0;
  for (int i = 1; i <= COMPONENTS.NC; ++i) {
    const double z = critical_z(i);
    // The negated form also catches NaN, which would pass a plain z < low || z > high test.
    if (!(z >= CRITICAL_Z_LOW && z <= CRITICAL_Z_HIGH)) return i;
  }
  return 0;
}

std::string impossible_critical_data_line(int i) {
  const auto& C = COMPONENTS;
  std::string name = C.CNAME(i, 1).str() + C.CNAME(i, 2).str();
  // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so erase empties
  // the string.
  name.erase(name.find_last_not_of(' ') + 1);
  return " COMPONENT " + std::to_string(i) + " (" + name +
         "): PCRIT VCRIT / (RGAS TCRIT) = " + value_text(critical_z(i)) + ", NOT " + CRITICAL_Z_TEXT +
         " AS FOR EVERY FLUID";
}

}  // namespace mrx
