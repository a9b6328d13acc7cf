#pragma once
// Logical flags of the block state: all bits set for true, 0 for false, tested on the lowest bit.

namespace mrx {

constexpr int FLAG_TRUE = -1;
constexpr int FLAG_FALSE = 0;

/// True when the lowest bit of the flag is set.
inline bool is_set(int flag) {
  return (flag & 1) != 0;
}

}  // namespace mrx
