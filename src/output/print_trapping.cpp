// PRINT_TRAPPING: a dump of the rock-fluid state of every block on TEST.TRP, each quantity a grid table
// under a free-format heading. No step of the run calls it.
#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/print_array3d.hpp"
#include "data/unit_numbers.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

// Writes pressure, then one group of tables per quantity with the phases in order inside each
// group, and last the foam factors if foam is on. Every table is a heading line followed by a grid
// print of one array column, and the routine only reads the state, so the values are those left by
// the latest property calculation.
constexpr int IU = TRP_UNIT;

/// The separator between tables: three empty lines.
void separator() {
  write_fmt(IU, "/, /");
}

void heading(const char* text, int p) {
  write_list(IU, text, p, " = ", COMPONENTS.PHNAME(p));
}

}  // namespace

void PRINT_TRAPPING() {
  const auto& B = BLOCKSTATE;
  const auto& R = RELPERM;
  const int NP = COMPONENTS.NP;
  write_list(IU, "PRESSURE IN EACH GRID BLOCK (PSI)");
  PRINT_ARRAY3D(IU, B.PRES);
  separator();
  for (int p = 1; p <= NP; ++p) {
    heading("SATURATION OF PHASE ", p);
    PRINT_ARRAY3D_COL(IU, B.SAT, p);
    separator();
  }
  for (int p = 1; p <= NP; ++p) {
    // ICAP picks one quantity for all phases: capillary numbers up to 1, trapping numbers above.
    if (R.ICAP <= 1) {
      heading("CAPILLARY NUMBER OF PHASE: ", p);
      // The last argument is 2 for phase 2 and 1 for the others, so three phases pass 1, 2, 1; the
      // other calls of this printer pass 1 throughout.
      PRINT_LAYERS_E11_B(IU, R.CAPNUM, p, p == 2 ? 2 : 1);
      separator();
      separator();
    } else {
      heading("TRAPPING NUMBER OF PHASE: ", p);
      PRINT_ARRAY3D_COL(IU, R.TRAPNUM, p);
      separator();
    }
  }
  for (int p = 1; p <= NP; ++p) {
    heading("RESIDUAL SATURATION OF PHASE ", p);
    PRINT_LAYERS_E11_B(IU, R.SRESID, p, 1);
    separator();
  }
  for (int p = 1; p <= NP; ++p) {
    heading("RELATIVE PERMEABILITY OF PHASE ", p);
    PRINT_ARRAY3D_COL(IU, B.RELPRM, p);
    separator();
  }
  for (int p = 1; p <= NP; ++p) {
    heading("END POINT RELATIVE PERMEABILITY OF PHASE ", p);
    PRINT_LAYERS_E11_B(IU, R.RPEND, p, 1);
    separator();
  }
  for (int p = 1; p <= NP; ++p) {
    heading("NORMALIZED SATURATION OF PHASE ", p);
    PRINT_LAYERS_E11_B(IU, R.SNORM, p, 1);
    separator();
  }
  for (int p = 1; p <= NP; ++p) {
    heading("INTERFACIAL TENSION USED FOR PHASE ", p);
    PRINT_ARRAY3D_COL(IU, B.IFTPH, p);
    separator();
  }
  // Without foam the dump ends after the interfacial tensions.
  if (FOAM.IFOAM > 0) {
    write_list(IU, "FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)");
    PRINT_ARRAY3D(IU, FOAM.FOAMRF);
  }
}

}  // namespace mrx
