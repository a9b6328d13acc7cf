// SINGLE_PHASE_Z_LIST: every block of the one-hydrocarbon-phase list LBL2 written as one hydrocarbon
// phase of its overall composition in slot 2, with the compressibility factor of the batched cubic
// root at the block pressure. No stability test and no ln phi; NPHBLK and IFLASH stay as they are.
#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {

void SINGLE_PHASE_Z_LIST(int ISTD) {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const auto& LBL2 = F.LBL2;
  const int N = F.NBL2;
  const int NC = COMPONENTS.NC;
  const int NP = COMPONENTS.NP;
  if (N <= 0) return;

  // 1. The overall compositions as slot 1 of the packed entries.
  for (int i = 1; i <= NC; ++i)
    for (int k = 1; k <= N; ++k) F.XPACK(k, 1, i) = B.OMFR(LBL2(k), i);
  // 2, 3. Mixing sums and the root at each block's pressure.
  VEC_MIX_SUMS(1, LBL2, N, ISTD);
  ZROOT_LIST(1, N);
  // 4, 5. The hydrocarbon slots of the blocks.
  for (int p = 2; p <= NP; ++p)
    for (int k = 1; k <= N; ++k) {
      const int n = LBL2(k);
      B.PHMFR(n, p) = 0.0;
      B.ZFACT(n, p) = 0.0;
      for (int i = 1; i <= NC; ++i) B.XPH(n, p, i) = 0.0;
    }
  for (int k = 1; k <= N; ++k) {
    const int n = LBL2(k);
    for (int i = 1; i <= NC; ++i) B.XPH(n, 2, i) = B.OMFR(n, i);
    B.PHMFR(n, 2) = 1.0;
    B.ZFACT(n, 2) = F.ZPACK(k, 1);
  }
}

}  // namespace mrx
