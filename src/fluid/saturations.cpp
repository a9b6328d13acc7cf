// SATURATIONS and FLUID_VOLUME: the volumetric quantities of every block after the phase behaviour.
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

namespace {
constexpr double EPS10 = 1e-10;
constexpr double SW_LOW = 0.0001;   // water saturation that replaces a non-positive value
constexpr double SW_HIGH = 0.9999;  // water saturation that replaces a value of 1 or more
}  // namespace

void SATURATIONS() {
  auto& SAT = BLOCKSTATE.SAT;
  auto& DSAT = BLOCKSTATE.DSAT;
  auto& IPHASE = BLOCKSTATE.IPHASE;
  auto& IZPRES = BLOCKSTATE.IZPRES;
  auto& IXPRES = BLOCKSTATE.IXPRES;
  auto& TNK = BLOCKSTATE.TNK;
  auto& PV = BLOCKSTATE.PV;
  auto& DENM = BLOCKSTATE.DENM;
  auto& PHMFR = BLOCKSTATE.PHMFR;
  auto& OMFR = BLOCKSTATE.OMFR;
  auto& VHC = BLOCKSTATE.BWORK1;  // hydrocarbon molar volume per mole of hydrocarbon
  auto& SHC = BLOCKSTATE.BWORK2;  // saturations of slots 2..NP-1
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  if (NB < 1 || NP < 1) return;

  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I) {
      DSAT(I, P) = SAT(I, P);
      SAT(I, P) = 0.0;
    }
  for (int I = 1; I <= NB; ++I) {
    VHC(I) = 0.0;
    SHC(I) = 0.0;
  }

  // Water from the water moles and the water density alone, kept inside (0, 1).
  for (int I = 1; I <= NB; ++I) {
    double s = water_saturation(TNK(I, NC1), PV(I), DENM(I, 1));
    if (s <= 0.0) s = SW_LOW;
    if (s >= 1.0) s = SW_HIGH;
    SAT(I, 1) = s;
  }

  if (NP > 1) {
    for (int P = 2; P <= NP; ++P)
      for (int I = 1; I <= NB; ++I)
        if (DENM(I, P) > EPS10) VHC(I) += PHMFR(I, P) / DENM(I, P);
    // The hydrocarbon slots share the rest of the pore space in proportion to their molar volumes;
    // the last slot closes the sum to one.
    for (int P = 2; P <= NP - 1; ++P)
      for (int I = 1; I <= NB; ++I)
        if (DENM(I, P) > EPS10) {
          SAT(I, P) = (1.0 - SAT(I, 1)) * PHMFR(I, P) / (DENM(I, P) * VHC(I));
          SHC(I) += SAT(I, P);
        }
    for (int I = 1; I <= NB; ++I) SAT(I, NP) = 1.0 - SAT(I, 1) - SHC(I);
  }

  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I) {
      const bool present = !(SAT(I, P) < EPS10 || DENM(I, P) < EPS10);
      IPHASE(I, P) = present ? FLAG_TRUE : FLAG_FALSE;
      if (!present) SAT(I, P) = 0.0;
    }

  if (NC > 0) {
    for (int K = 1; K <= NC; ++K)
      for (int I = 1; I <= NB; ++I) IZPRES(I, K) = OMFR(I, K) < EPS10 ? FLAG_FALSE : FLAG_TRUE;
    for (int K = 1; K <= NC; ++K)
      for (int P = 2; P <= NP; ++P)
        for (int I = 1; I <= NB; ++I)
          IXPRES(I, P, K) = is_set(IPHASE(I, P)) && is_set(IZPRES(I, K)) ? FLAG_TRUE : FLAG_FALSE;
  }

  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I) DSAT(I, P) = SAT(I, P) - DSAT(I, P);
}

void FLUID_VOLUME() {
  auto& VT = BLOCKSTATE.VT;
  auto& IPHASE = BLOCKSTATE.IPHASE;
  auto& PMOLES = BLOCKSTATE.PMOLES;
  auto& DENM = BLOCKSTATE.DENM;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int I = 1; I <= NB; ++I) VT(I) = 0.0;
  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I)
      if (is_set(IPHASE(I, P))) VT(I) += PMOLES(I, P) / DENM(I, P);
}

}  // namespace mrx
