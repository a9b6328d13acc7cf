// The records of the three-phase Jerauld model (IPERM 6): five records of scalar parameters.
#include "core/format.hpp"
#include "data/deck_check.hpp"
#include "data/relperm.hpp"
#include "input/block_input.hpp"
#include "input/param_sets.hpp"
#include "input/rock_fluid_records.hpp"

namespace mrx {

namespace {

/// Value m (0-based) of the record just read, named in `names`, is an exponent of the curves: not below 0.
void check_exponent(std::string_view names, int m, double v) {
  check_read_value("READRS", item_name(names, m), v, NON_NEGATIVE, m);
}

}  // namespace

void read_jerauld_records(ListReader& deck, const RockFluidLayout& layout) {
  auto& R = RELPERM;
  write_fmt(ECHO_UNIT, layout.jerauld_banner);

  deck.skip_comments();
  deck.read("SWMIN SWRG SORW SORG SOR SGRMAX", R.SWMIN, R.SWRG, R.SORW, R.SORG, R.SOR, R.SGRMAX);
  {
    // Residual and end saturations are fractions of the pore space.
    const double* const saturations[] = {&R.SWMIN, &R.SWRG, &R.SORW, &R.SORG, &R.SOR, &R.SGRMAX};
    for (int m = 0; m < 6; ++m)
      check_read_value("READRS", item_name("SWMIN SWRG SORW SORG SOR SGRMAX", m), *saturations[m], FRACTION,
                       m);
  }
  write_fmt(ECHO_UNIT, "/ 6X 'SWMIN' 6X 'SGRMAX' / 1X 2(1X E9.2)", R.SWMIN, R.SGRMAX);
  write_fmt(ECHO_UNIT, "/ 6X 'SWRG' 6X 'SORW' 7X 'SORG' 7X 'SOR' / 1X 4(1X E9.2)", R.SWRG, R.SORW, R.SORG,
            R.SOR);

  deck.skip_comments();
  deck.read("CWO1 CWO4 CWO5 CWG1 CWG2 CWG3", R.CWO1, R.CWO4, R.CWO5, R.CWG1, R.CWG2, R.CWG3);
  {
    constexpr std::string_view NAMES = "CWO1 CWO4 CWO5 CWG1 CWG2 CWG3";
    check_exponent(NAMES, 0, R.CWO1);
    check_exponent(NAMES, 1, R.CWO4);
    check_exponent(NAMES, 3, R.CWG1);
    check_exponent(NAMES, 5, R.CWG3);
  }
  write_fmt(ECHO_UNIT, "/ 7X 'CWO1' 6X 'CWO4' 6X 'CWO5' 6X 'CWG1' 6X 'CWG2' 6X 'CWG3' / 1X 6(1X E9.2)",
            R.CWO1, R.CWO4, R.CWO5, R.CWG1, R.CWG2, R.CWG3);

  deck.skip_comments();
  deck.read("COW1 COW2 COW4 COW6 COO1 COG1", R.COW1, R.COW2, R.COW4, R.COW6, R.COO1, R.COG1);
  {
    constexpr std::string_view NAMES = "COW1 COW2 COW4 COW6 COO1 COG1";
    check_exponent(NAMES, 0, R.COW1);
    check_exponent(NAMES, 2, R.COW4);
    check_exponent(NAMES, 3, R.COW6);
    check_exponent(NAMES, 4, R.COO1);
    check_exponent(NAMES, 5, R.COG1);
  }
  write_fmt(ECHO_UNIT, "/ 7X 'COW1' 6X 'COW2' 6X 'COW4' 6X 'COW6' 6X 'COO1' 6X 'COG1' / 1X 6(1X E9.2)",
            R.COW1, R.COW2, R.COW4, R.COW6, R.COO1, R.COG1);

  deck.skip_comments();
  if (layout.reads_BJER3) {
    deck.read("CCG1 CCG2 BJER3", R.CCG1, R.CCG2, R.BJER3);
    check_exponent("CCG1", 0, R.CCG1);
    write_fmt(ECHO_UNIT, "/ 7X 'CCG1' 6X 'CCG2' 6X 'BJER3' / 1X 3(1X E9.2)", R.CCG1, R.CCG2, R.BJER3);
  } else {
    // Two values; the rest of the line is not read and BJER3 keeps its value.
    deck.read("CCG1 CCG2", R.CCG1, R.CCG2);
    check_exponent("CCG1", 0, R.CCG1);
    if (layout.ccg_labels_alone)
      write_fmt(ECHO_UNIT, "/ 7X 'CCG1' 6X 'CCG2' / 1X 2(1X E9.2)", R.CCG1, R.CCG2);
    else
      write_fmt(ECHO_UNIT, "/ 7X 'CCG1' 6X 'CCG2' 6X 'BJER3' / 1X 6(1X E9.2)", R.CCG1, R.CCG2);
  }

  deck.skip_comments();
  deck.read("EKW EKOCW EKGCW", R.EKW, R.EKOCW, R.EKGCW);
  write_fmt(ECHO_UNIT, "/ 8X 'EKW' 5X 'EKOCW' 5X 'EKGCW' / 1X 3(1X E9.2)", R.EKW, R.EKOCW, R.EKGCW);
}

}  // namespace mrx
