// The guard of the values a report writes: a value that its field cannot hold stops the run naming the
// file, the record, the block and the quantity, where the field would otherwise hold asterisks.
#include <string>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/state_text.hpp"
#include "data/unit_numbers.hpp"
#include "output/reports.hpp"

namespace mrx {

// Installs this guard as the active overflow watch and keeps the one it displaces in before_, so
// guards nest and must be destroyed in reverse order of construction. The record and name are kept
// as views, so their text must outlive the guard. columns_ stays empty here, which is how
// stop_on_overflow recognises a section of per-block values.
ReportFieldGuard::ReportFieldGuard(int unit, std::string_view record, std::string_view name, int column,
                                   int column2)
    : OverflowWatch{&stop_on_overflow},
      before_(set_overflow_watch(this)),
      unit_(unit),
      record_(record),
      name_(name),
      column_(column),
      column2_(column2) {}

ReportFieldGuard::ReportFieldGuard(int unit, std::string_view record, std::span<const char* const> columns)
    : OverflowWatch{&stop_on_overflow},
      before_(set_overflow_watch(this)),
      unit_(unit),
      record_(record),
      columns_(columns) {}

ReportFieldGuard::~ReportFieldGuard() {
  set_overflow_watch(before_);
}

void ReportFieldGuard::stop_on_overflow(const OverflowWatch& self, const FieldOverflow& f) {
  const auto& g = static_cast<const ReportFieldGuard&>(self);
  // An overflow on another unit is left alone; the displaced watch in before_ is not consulted
  // either.
  if (f.unit != g.unit_) return;
  int block = g.block_;
  std::string quantity;
  if (g.columns_.empty()) {
    // The value's number doubles as its block: value 7 under name X with column 2 reads X(7,2).
    // Columns left at 0 are omitted.
    block = int(f.value);
    quantity = std::string(g.name_) + "(" + std::to_string(block);
    if (g.column_ > 0) quantity += "," + std::to_string(g.column_);
    if (g.column2_ > 0) quantity += "," + std::to_string(g.column2_);
    quantity += ")";
  } else {
    // Values count from 1, so value 1 takes columns_[0]; one past the last heading is named by its
    // number.
    quantity = f.value <= g.columns_.size() ? std::string(g.columns_[f.value - 1])
                                            : "VALUE " + std::to_string(f.value) + " OF THE ROW";
  }
  const std::string file = unit_file_name(f.unit);
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT,
             step_stop_line("A VALUE TOO WIDE FOR ITS FIELD " + std::string(f.field) + " IN " + file));
  write_line(ECHO_UNIT, " RECORD \"" + std::string(g.record_) + "\", " + block_text(block) + ": " + quantity +
                            " = " + value_text(f.x));
  stop_run();
}

}  // namespace mrx
