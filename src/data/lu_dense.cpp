#include "data/kernels.hpp"

namespace mrx {

void LU_DENSE(int LDA, int N, double* A, double* B, int MODE) {
  auto a = [A, LDA](int r, int c) -> double& { return A[(r - 1) + (c - 1) * LDA]; };
  if (MODE == 1) {
    for (int i = 1; i <= N - 1; ++i) {
      // Multipliers of column i from row i of the reduced upper triangle.
      for (int r = i + 1; r <= N; ++r) a(r, i) = a(i, r) != 0.0 ? a(i, r) / a(i, i) : 0.0;
      // Row i+1 reduced with every earlier row.
      for (int j = 1; j <= i; ++j)
        for (int m = i + 1; m <= N; ++m) a(i + 1, m) -= a(i + 1, j) * a(j, m);
    }
  } else if (MODE == 2) {
    for (int i = 1; i <= N - 1; ++i)
      for (int r = i + 1; r <= N; ++r) B[r - 1] -= a(r, i) * B[i - 1];
    for (int i = N; i >= 1; --i) {
      B[i - 1] = B[i - 1] != 0.0 ? B[i - 1] / a(i, i) : 0.0;
      for (int r = 1; r <= i - 1; ++r) B[r - 1] -= B[i - 1] * a(r, i);
    }
  }
}

}  // namespace mrx
