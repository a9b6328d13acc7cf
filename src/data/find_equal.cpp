/*
 * Collects the 1-based positions of strided elements exactly equal to a target.
 */
#include "data/kernels.hpp"

namespace mrx {

// INC must be positive; N = 5, INC = 2 tests positions 1, 3, 5.
void FIND_EQUAL(int N, const double* X, int INC, double TARGET, int* LIST, int& COUNT) {
  COUNT = 0;
  const int n = (N + INC - 1) / INC;
  for (int k = 0; k < n; ++k) {
    const int p = 1 + k * INC;
    if (X[p - 1] == TARGET) LIST[COUNT++] = p;
  }
}

}  // namespace mrx
