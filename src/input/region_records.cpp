// Relative-permeability parameters by region: the number of regions, the region number of every block
// from the data file "PVTNUM", and per parameter set one record per region; every block receives the
// values of its region. The sets are the four-phase Corey-type sets whatever the number of phases.
#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/relperm.hpp"
#include "input/corey_records.hpp"
#include "input/readrs_stretches.hpp"
#include "input/rock_fluid_records.hpp"

namespace mrx {

namespace {

/// The heading of a region record: residual saturations, end points, exponents.
constexpr std::string_view REGION_HEADINGS[3] = {
    "/ 5X 'RESIDUAL SATURATION FOR EACH PHASE' ' (FRACTION) IN REGION' I2",
    "/ 5X 'ENDPOINT REL. PERM. FOR EACH PHASE' ' IN REGION' I2 ' = '",
    "/ 5X 'REL. PERM. EXPONENT FOR EACH PHASE' ' IN REGION' I2 ' = '"};

/// Refuses the first cell, in the reader's order (the first value of the file), whose region number is
/// not in 1..NREGION.
void check_region_numbers(const BlockOrder& order, std::span<const int> number, int NREGION) {
  const auto& INAT = *order.INAT;
  int first = 0, fi = 0, fj = 0, fk = 0;  // list position of the first refused cell, and the cell
  for (int K = 1; K <= order.NZ; ++K)
    for (int J = 1; J <= order.NY; ++J)
      for (int I = 1; I <= order.NX; ++I) {
        const int p = INAT(I, J, K);
        const int r = number[p - 1];
        if ((r < 1 || r > NREGION) && (first == 0 || p < first)) first = p, fi = I, fj = J, fk = K;
      }
  if (first == 0) return;
  readrs_error_head("IMPROPER REGION NUMBER IN FILE PVTNUM");
  const std::string cell =
      "(" + std::to_string(fi) + "," + std::to_string(fj) + "," + std::to_string(fk) + ")";
  const std::string allowed = "1 TO " + std::to_string(NREGION);
  write_fmt(ECHO_UNIT, "1X 'BLOCK (I,J,K) = ' A 3X 'REGION NUMBER =' I6 3X '(ALLOWED: ' A ')'", cell,
            number[first - 1], allowed);
  stop_at(last_read_place(first - 1));
}

/// Value m of a region record in messages: "S1RW OF REGION 2".
std::string region_item(const CoreyRecord& rec, int m, int region) {
  return std::string(item_name(rec.names, m)) + " OF REGION " + std::to_string(region);
}

}  // namespace

void read_region_records(ListReader& deck, const BlockOrder& order, RegionTables t) {
  const bool high_sets = RELPERM.ICAP != 0;
  int NREGION = 0;
  deck.skip_comments();
  deck.read("NREGION", NREGION);
  write_fmt(ECHO_UNIT, "/ 5X 'NREGION = ' I3", NREGION);
  readrs_require_range("NREGION", NREGION, 1, int(t.table[0].size()));

  // Region numbers of every cell, in the reader's order.
  ListReader& file = reader(open_block_file("PVTNUM", "IRTYPE", 1));
  file.skip_lines(1);
  file.read("REGION", values(t.number.data(), order.nb()));
  check_region_numbers(order, t.number, NREGION);

  struct Row {
    const CoreyRecord* record;
    int heading;
    bool present;
  };
  const Row rows[] = {{&COREY_S_W4, 0, true},      {&COREY_S_C4, 0, high_sets}, {&COREY_P_W4, 1, true},
                      {&COREY_P_C4, 1, high_sets}, {&COREY_E_W4, 2, true},      {&COREY_E_C4, 2, high_sets}};
  double v[MAX_SET_ARRAYS];
  const auto& INAT = *order.INAT;
  const auto& IBLK = *order.IBLK;
  for (const Row& row : rows) {
    if (!row.present) continue;
    const ParamSet set = corey_set(*row.record);
    deck.skip_comments();
    for (int r = 1; r <= NREGION; ++r) {
      ReadTarget targets[MAX_SET_ARRAYS];
      for (int m = 0; m < set.k; ++m) targets[m] = {ReadTarget::Real, &t.table[m][r - 1], 1};
      deck.read_items(set.names, std::span<const ReadTarget>(targets, set.k));
      if (set.allowed)
        for (int m = 0; m < set.k; ++m)
          check_read_value("READRS", region_item(*row.record, m, r), t.table[m][r - 1], *set.allowed, m);
      write_fmt(ECHO_UNIT, REGION_HEADINGS[row.heading], r);
      for (int m = 0; m < set.k; ++m) v[m] = t.table[m][r - 1];
      echo_param_values(set, v);
    }
    for (int K = 1; K <= order.NZ; ++K)
      for (int J = 1; J <= order.NY; ++J)
        for (int I = 1; I <= order.NX; ++I) {
          const int r = t.number[INAT(I, J, K) - 1];
          for (int m = 0; m < set.k; ++m) set.column[m][IBLK(I, J, K) - 1] = t.table[m][r - 1];
        }
    if (row.heading == 0) check_residual_sums(*row.record, order.nb());
  }
  if (!high_sets) complete_corey_high_sets(order.nb());
}

}  // namespace mrx
