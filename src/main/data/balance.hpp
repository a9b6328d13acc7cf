#pragma once
// BALANCE: material-balance accounting.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct BalanceGroup {
  // Material balance totals.
};

extern BalanceGroup BALANCE;

}  // namespace mrx
