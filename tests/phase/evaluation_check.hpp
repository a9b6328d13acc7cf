#pragma once
// The check behind every skipped evaluation of the flash kernels: a slot range of the flash workspace
// holds, bit for bit, what a fresh FUGACITY of the slots' present compositions gives.
#include <gtest/gtest.h>

#include <vector>

#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx::test {

/// Slots jfirst .. jlast: their ln phi and Z factors in the workspace are those of a fresh FUGACITY
/// (ISTD 0) of their compositions, bit for bit; JPFIRST and JPLAST are kept.
inline void expect_workspace_is_evaluation_of_point(int jfirst, int jlast) {
  auto& F = FLASHCTL;
  const int n = F.NCFL;
  std::vector<double> lnphi, z, zeos;
  for (int j = jfirst; j <= jlast; ++j) {
    z.push_back(F.ZFL(j));
    zeos.push_back(F.ZFLEOS(j));
    for (int i = 1; i <= n; ++i) lnphi.push_back(F.LNPHIFL(j, i));
  }
  const int first = F.JPFIRST, last = F.JPLAST;
  F.JPFIRST = jfirst;
  F.JPLAST = jlast;
  int istd = 0;
  FUGACITY(istd);
  F.JPFIRST = first;
  F.JPLAST = last;
  std::size_t k = 0;
  for (int j = jfirst; j <= jlast; ++j) {
    EXPECT_EQ(F.ZFLEOS(j), zeos[j - jfirst]) << "slot " << j;
    EXPECT_EQ(F.ZFL(j), z[j - jfirst]) << "slot " << j;
    for (int i = 1; i <= n; ++i) EXPECT_EQ(F.LNPHIFL(j, i), lnphi[k++]) << "slot " << j << " component " << i;
  }
}

}  // namespace mrx::test
