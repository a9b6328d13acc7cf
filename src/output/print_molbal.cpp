// PRINT_MOLBAL: the molar balance of every component, of the hydrocarbons in total and of water, and
// the largest volume-balance error of the blocks, appended to the table report at a TABLE time. The
// error books the moles the component update added beyond the transport (its floor of the amounts and
// its clip of negative aqueous amounts), so that it shows what the run lost or made, not its safeguards.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"

namespace mrx {

namespace {

constexpr int IU = TAB_UNIT;

constexpr const char* RULES =
    R"F(3X, 9("-"), 5X, 20("-"), 4X, 21("-"), 5X, 18("-"), 4X, 19("-"), 5X, 13("-"))F";
constexpr const char* COMPONENT_LINE = "4X, A4, A4, 6X, E15.7, 9X, E15.7, 10X, E15.7, 8X, E15.7, 9X, G10.3";

/// The balance error D = (net production + in place) - (originally in place + moles the component
/// update added), as a percentage of what was in place when that is at least EPS10, else in moles.
double balance_error(double netp_plus_inpl, double orig, double added) {
  const double D = netp_plus_inpl - orig - added;
  return orig >= CONSTANTS.EPS10 ? D * 100.0 / orig : D;
}

/// The moles the component update added to component k beyond the transport.
double update_moles(int k) {
  return BALANCE.floor_moles(k) + BALANCE.clip_moles(k);
}

}  // namespace

void PRINT_MOLBAL() {
  const auto& BA = BALANCE;
  const auto& C = COMPONENTS;
  auto& B = BLOCKSTATE;
  const int NC = C.NC, NC1 = C.NC1, NB = GRID.NB;

  write_fmt(
      IU,
      std::string(
          R"F(/, /, 1X, "MOLAR BALANCES:", /, /, 3X, "COMPONENT", 5X, "CUMULATIVE INJECTION", 4X, "CUMULATIVE PRODUCTION", 5X, "CURRENTLY IN PLACE", 4X, "ORIGINALLY IN PLACE", 5X, "PERCENT ERROR", /, )F") +
          RULES);
  double inj = 0.0, pro = 0.0, inpl = 0.0, orig = 0.0, netp_plus_inpl = 0.0, added = 0.0;
  for (int k = 1; k <= NC; ++k) {
    write_fmt(IU, COMPONENT_LINE, C.CNAME(k, 1), C.CNAME(k, 2), BA.CUMINJ(k), BA.CUMPRO(k), BA.CUMINPL(k),
              BA.CUMORIG(k), balance_error(BA.CUMNETP(k) + BA.CUMINPL(k), BA.CUMORIG(k), update_moles(k)));
    inj += BA.CUMINJ(k);
    pro += BA.CUMPRO(k);
    inpl += BA.CUMINPL(k);
    orig += BA.CUMORIG(k);
    netp_plus_inpl += BA.CUMNETP(k) + BA.CUMINPL(k);
    added += update_moles(k);
  }
  write_fmt(
      IU,
      std::string(RULES) + R"F(, /, 3X, "TOTAL HC", 7X, E15.7, 9X, E15.7, 10X, E15.7, 8X, E15.7, 9X, G10.3)F",
      inj, pro, inpl, orig, balance_error(netp_plus_inpl, orig, added));
  write_fmt(IU, R"F(5X, "WATER ", 7X, E15.7, 9X, E15.7, 10X, E15.7, 8X, E15.7, 9X, G10.3)F", BA.CUMINJ(NC1),
            BA.CUMPRO(NC1), BA.CUMINPL(NC1), BA.CUMORIG(NC1),
            balance_error(BA.CUMNETP(NC1) + BA.CUMINPL(NC1), BA.CUMORIG(NC1), update_moles(NC1)));

  // Volume balance of the blocks; a block without pore volume has no percentage.
  double max_abs = 0.0, max_pct = 0.0;
  for (int i = 1; i <= NB; ++i) {
    B.BWORK1(i) = std::abs(B.VT(i) - B.PV(i));
    B.BWORK2(i) = B.PV(i) > 0.0 ? B.BWORK1(i) * 100.0 / B.PV(i) : 0.0;
    max_abs = std::max(max_abs, B.BWORK1(i));
    max_pct = std::max(max_pct, B.BWORK2(i));
  }
  write_fmt(
      IU,
      R"F(/, /, 1X, "MAXIMUM VOLUME ERROR(CU FT):     ", 2X, E20.10, /, 1X, "MAXIMUM VOLUME ERROR(PERCENTAGE):", 2X, E20.10)F",
      max_abs, max_pct);
}

}  // namespace mrx
