#pragma once
// Composition rows of the flash reports on "TEST.MES": three values E20.12 to a record, each record
// after one blank column.
#include "core/format.hpp"
#include "data/flashctl.hpp"

namespace mrx {

inline constexpr const char* FMT_COMPOSITION = "1X 3E20.12";

/// Writes the n values get(1) .. get(n), gathered into the report row FLASHCTL.fl_row.
template <class Get>
void write_composition(int unit, int n, Get get) {
  auto& row = FLASHCTL.fl_row;
  for (int i = 1; i <= n; ++i) row(i) = get(i);
  write_fmt(unit, FMT_COMPOSITION, items(row, n));
}

}  // namespace mrx
