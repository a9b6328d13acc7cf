// WRITE_STORE: the current state to the store file TEST.STO, the checkpoint from which a later run
// restarts. With INUG = 0 the file holds only the newest state; with INUG = 1 the states follow one
// another. Each store replaces the file whole, through a temporary file beside it. Each state holds
// the sections every store holds, the layout record, then the carried sections of the options in use
// (the state the next steps read that the start-up of a restart would rebuild fresh), and last the
// end-of-state record, by which a restart knows the state whole.
#include <cmath>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/state_text.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/store_state.hpp"

namespace mrx {

namespace {

bool all_digits = false;

/// The writer's side of the walk over the stored state. A value that is not a finite number stops the
/// run before it is written: the store written before stays whole.
class StoreWriter {
 public:
  void label(std::string_view text, const StoredExtent& = {}) {
    record_ = text;
    write_fmt(STO_UNIT, "(1X, A)", text);
  }

  void values(const StoreLayout& L, std::initializer_list<StoredRun> runs) {
    values(L, std::span<const StoredRun>(runs.begin(), runs.size()));
  }

  void values(const StoreLayout& layout, std::span<const StoredRun> runs) {
    for (const StoredRun& r : runs)
      if (r.real != nullptr)
        for (int i = 0; i < r.n; ++i)
          if (!std::isfinite(r.real[r.offset(i)])) refuse_stored_value(record_, r, i);
    const StoreLayout& L = stored_layout(layout);
    if (runs.size() == 1 && runs[0].nodes == 0) {
      // One run laid out in storage order: written from where it is stored.
      const StoredRun& r0 = runs[0];
      if (L.integer)
        write_fmt(STO_UNIT, L.format, items(r0.integer, r0.n));
      else
        write_fmt(STO_UNIT, L.format, items(r0.real, r0.n));
      return;
    }
    if (L.integer) {
      ints_.clear();
      for (const StoredRun& r : runs)
        for (int i = 0; i < r.n; ++i) ints_.push_back(r.integer[r.offset(i)]);
      write_fmt(STO_UNIT, L.format, std::span<const int>(ints_));
      return;
    }
    reals_.clear();
    for (const StoredRun& r : runs)
      for (int i = 0; i < r.n; ++i) reals_.push_back(r.real[r.offset(i)]);
    write_fmt(STO_UNIT, L.format, std::span<const double>(reals_));
  }

  void component_count(int& NC) { write_fmt(STO_UNIT, COUNT_LINE.format, NC); }

  void sums_to_one(const Array<double, 2>&, int, std::string_view) {}
  void absent_phases_unsaturated(const Array<double, 2>&, const Array<double, 2>&, int) {}
  void moles_not_below_share(const Array<double, 2>&, int, const Array<double, 1>&) {}
  void totals_not_below_share(const Array<double, 1>&, int, int, std::string_view, const Array<double, 1>&) {}
  void phases_at_deck_temperature(const Array<double, 1>&, const Array<double, 2>&, const Array<double, 2>&,
                                  const Array<double, 2>&, int) {}

  void layout_record() {
    label(LAYOUT_HEADING);
    write_fmt(STO_UNIT, COUNT_LINE.format, STORE_LAYOUT);
  }

  void end_record() { label(END_HEADING); }

  template <class Body>
  void carried(CarriedStage, const char* heading, Body&& body) {
    label(heading);
    body();
  }

  void count(int& v, int, int, std::string_view name, const char* = nullptr) {
    values(CARRIED_COUNTS, {StoredRun{nullptr, &v, 1, name}});
  }

 private:
  std::string_view record_;    ///< the label of the record being written
  std::vector<double> reals_;  ///< the values of a record gathered from several runs or a nodal array
  std::vector<int> ints_;      ///< the integers of a record gathered from several runs
};

}  // namespace

void refuse_stored_value(std::string_view record, const StoredRun& r, int i) {
  const std::string name = stored_item_name(r, i);
  const std::string block = r.of_blocks ? ", " + block_text(i + 1) : "";
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT, step_stop_line("A NON-FINITE " + name));
  write_line(ECHO_UNIT, " STORE RECORD \"" + std::string(record) + "\"" + block + ": " + name + " = " +
                            value_text(r.real[r.offset(i)]));
  // A phase property of a block that is not a number, its pressure finite (the pressures are checked
  // first): the equation of state formed it from the components' data, which the stop names.
  for (const char* phase_record :
       {"PHASE MOLAR DENSITIES", "PHASE MASS DENSITIES",
        "HYDROCARBON PHASE COMPOSITION:", "PHASE MOLAR FRACTION, L-V VALUE (FRACTION)",
        "PHASE COMPRESSIBILITY FACTORS", "TRACKING COMPONENT COMPOSITIONS IN EACH PHASE"})
    if (record == phase_record) stop_for_critical_data("THE PHASES OF THE BLOCK");
  stop_run();
}

void set_store_all_digits(bool on) {
  all_digits = on;
}

bool store_all_digits() {
  return all_digits;
}

void WRITE_STORE() {
  if (GRID.INUG == 0) rewind_unit(STO_UNIT);
  // Through a temporary file renamed over the old one: a run killed at any moment leaves a whole
  // store, the old state or the new one.
  begin_replacement(STO_UNIT);
  StoreWriter w;
  walk_store(w);
  commit_replacement(STO_UNIT);
}

}  // namespace mrx
