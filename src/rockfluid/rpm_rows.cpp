// The rows of the relative-permeability monitor file "TEST.RPM" of one call of the Corey-type, Jerauld
// and QVKR3P models: one row per requested (block, phase), matched in one forward scan of the request
// table, which the static checks keep rising by block and, within a block, by phase.
#include "core/format.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// Row of models 1 and 6: time, block, phase, phase-state code, the three saturations, the relative
/// permeability.
constexpr const char* COREY_ROW = "(/5X,F9.5,6X,I3,7X,I1,7X,I3,3(4X,F9.5),8X,F9.5)";
/// Rows of models 2 and 3 (time F11.5 and F12.5), with the gas path flag and the reversal label.
constexpr const char* STONE2_ROW = "(/5X,F11.5,6X,I3,7X,I1,7X,I3,3(4X,F9.6),8X,F13.8,L4,A20)";
constexpr const char* FM_ROW = "(/5X,F12.5,6X,I3,7X,I1,7X,I3,3(4X,F9.6),8X,F13.8,L4,A20)";
/// Row of model 7: time, block, phase, the three saturations, the phase-state code, the phase's Land
/// constant, the three-phase residuals, the phase's trapped saturation, the relative permeability, the
/// gas path flag and the reversal label.
constexpr const char* QVKR3P_ROW =
    "(F10.5,3X,I3,3X,I3,3(3X,F9.6),4X,I3,4X,F9.4,3(4X,F9.4),4X,F9.4,4X,F13.8,L4,A20)";

}  // namespace

void write_rpm_rows() {
  auto& R = RELPERM;
  const auto& O = OUTPUTCTL;
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NPRPERM = O.NPRPERM;
  const double TIME = RUNCONTROL.TIME;
  // Saturations of the slots 1 to 3; a slot above NP holds none.
  const auto sat = [&](int i, int p) { return p <= NP ? B.SAT(i, p) : 0.0; };
  R.IRPMROW = 1;
  for (int i = 1; i <= NB && R.IRPMROW <= NPRPERM; ++i) {
    for (int p = 1; p <= NP && R.IRPMROW <= NPRPERM; ++p) {
      const int r = R.IRPMROW;
      if (O.IPRPERMG(r) != i || O.IPRPERMPH(r) != p) continue;
      if (R.IPERM == 7) {
        write_fmt(RPM_UNIT, QVKR3P_ROW, TIME, i, p, sat(i, 1), sat(i, 2), sat(i, 3), B.IPHIND(i),
                  R.CLAND(i, p), R.SR3P(i, 1), R.SR3P(i, 2), R.SR3P(i, 3), R.QVSREFF(i, p), B.RELPRM(i, p),
                  is_set(R.IHYSTDIR(i, 3)), R.HYSTLABEL(i));
      } else if (R.IPERM == 1 || R.IPERM == 6) {
        write_fmt(RPM_UNIT, COREY_ROW, TIME, i, p, B.IPHIND(i), sat(i, 1), sat(i, 2), sat(i, 3),
                  B.RELPRM(i, p));
      } else {
        write_fmt(RPM_UNIT, R.IPERM == 2 ? STONE2_ROW : FM_ROW, TIME, i, p, B.IPHIND(i), sat(i, 1), sat(i, 2),
                  sat(i, 3), B.RELPRM(i, p), is_set(R.IHYSTDIR(i, 3)), R.HYSTLABEL(i));
      }
      R.IRPMROW = r + 1;
    }
  }
}

}  // namespace mrx
