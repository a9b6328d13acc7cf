#pragma once
// A grid full of water for the assembly PRES_EQ_CART: one phase, its block state and face terms, and
// a rate injector and a pressure producer completed in one block each.
#include "data/groups.hpp"

namespace mrx::test {

/// Water of molar density xi [lb-mole/ft3] and viscosity mu [cp] in every block at its pore volume,
/// VBAR of water 1/xi, the face terms transmissibility x mobility x molar density from the
/// transmissibilities of TRANS_SETUP.
inline void water_everywhere(double xi, double mu) {
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  COMPONENTS.NP = 1;
  COMPONENTS.NC = 1;
  COMPONENTS.NC1 = 2;
  for (int n = 1; n <= G.NB; ++n) {
    B.VT(n) = B.PV(n);
    B.VBAR(n, 1) = 0.3;
    B.VBAR(n, 2) = 1.0 / xi;
    B.SAT(n, 1) = 1.0;
    B.RELPRM(n, 1) = 1.0;
    B.DENM(n, 1) = xi;
    B.VISCPH(n, 1) = mu;
    B.TFACEX(n, 1) = G.TX(n) / mu * xi;
    B.TFACEY(n, 1) = G.TY(n) / mu * xi;
    B.TFACEZ(n, 1) = G.TZ(n) / mu * xi;
  }
}

/// Well 1 injects q ft3/day of water of molar density xi into block `in`; well 2 produces from block
/// `out` at the flowing pressure pbh [psia] through the index wi [ft3 cp/(day psi)].
inline void injector_and_producer(int in, int out, double q, double xi, double wi, double pbh) {
  auto& W = WELLS;
  W.NW = 2;
  const int type[2] = {1, -2}, block[2] = {in, out};
  for (int w = 1; w <= 2; ++w) {
    W.IWTYPE(w) = type[w - 1];
    W.IDIR(w) = 3;
    W.LX(w) = W.LY(w) = W.LZFIRST(w) = W.LZLAST(w) = 1;
    W.IWCBLK(1, w) = block[w - 1];
  }
  W.WCOMPF(1, 1, 2) = q * xi;  // water, lb-mole/day
  W.WI(2, 1) = wi;
  W.PWCLEQ(2, 1) = pbh;
}

}  // namespace mrx::test
