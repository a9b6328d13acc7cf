#pragma once
// The records of the Corey-type parameter sets as data: item names, echo, data file and target arrays.
#include <array>
#include <string_view>

#include "data/relperm.hpp"
#include "input/param_sets.hpp"

namespace mrx {

/// One record of the Corey-type sets: its k values go to k per-block arrays of RELPERM.
struct CoreyRecord {
  std::string_view names;  ///< item names, blank separated
  std::string_view echo;   ///< label line and value line
  std::string_view file;   ///< data file of the file form
  int k;
  std::array<Array<double, 1> RelPermGroup::*, MAX_SET_ARRAYS> arrays;
  const ValueRange* allowed = nullptr;  ///< what the values may be: fractions for S and P, not below 0 for E
};

/// Echo of the high exponent set of three phases at most, as the natural-order readers write it.
inline constexpr std::string_view COREY_E_C3_ECHO = "/ 8X 'E1C' 6X 'E2C1' 6X 'E2C2' 7X 'E3C' / 1X 4(1X F9.5)";

/// The four-phase records, also the region sets whatever NP is.
extern const CoreyRecord COREY_S_W4, COREY_S_C4, COREY_P_W4, COREY_P_C4, COREY_E_W4, COREY_E_C4;

/// The residual saturations of record r (an S record) in blocks 1..nb: water with each oil residual, and
/// with the gas residual when there is a gas phase, sum below 1, or a phase has no mobile range. A
/// refused sum names the record read last.
void check_residual_sums(const CoreyRecord& r, int nb);

/// The record as a parameter set over the RELPERM arrays.
ParamSet corey_set(const CoreyRecord& r);

}  // namespace mrx
