#pragma once
// The state of the PVT laboratory for a fluid given in K and atm, and the independent Peng-Robinson
// fluid of tests/phase/pr_reference.hpp with the laboratory's constants to check it against.
#include <vector>

#include "core/sp.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "phase/pr_reference.hpp"

namespace mrx::test {

/// One component of the laboratory: critical temperature [K], critical pressure [atm], acentric
/// factor, molar mass [g/mol], normal boiling point [K].
struct LabComp {
  double Tc, Pc, omega, mw, tb;
};

/// A component of the deck's field units (psia, R, -, lbm/lb-mole, R) in the laboratory's units, as the
/// component reader converts it.
inline LabComp lab_comp(double pc_psia, double tc_r, double omega, double mw, double tb_r) {
  return {tc_r * 5.0 / 9.0, pc_psia / sp(14.696), omega, mw, tb_r * 5.0 / 9.0};
}

/// The six-component oil of the example deck (its critical data; binary coefficients example_kij(); normal
/// boiling points of B. E. Poling, J. M. Prausnitz and J. P. O'Connell, The Properties of Gases and Liquids,
/// 5th ed., appendix A: 111.66, 184.55, 231.02, 272.66, 341.88 and 447.30 K, here in R).
inline std::vector<LabComp> example_oil() {
  return {lab_comp(667.0, 343.01, 0.011, 16.043, 200.99), lab_comp(706.6, 549.58, 0.099, 30.070, 332.19),
          lab_comp(616.1, 665.69, 0.152, 44.097, 415.84), lab_comp(550.6, 765.22, 0.200, 58.123, 490.79),
          lab_comp(438.7, 913.68, 0.300, 86.177, 615.38), lab_comp(306.0, 1111.86, 0.490, 142.285, 805.14)};
}
inline const Vec EXAMPLE_FEED = {0.40, 0.08, 0.06, 0.05, 0.11, 0.30};
/// 160 F in K, as the reservoir reader derives it: (160 + 460) 5/9.
constexpr double T160F_K = 620.0 * 5.0 / 9.0;

/// Fresh groups holding the laboratory copies of the components (NCM = their number, no binary table
/// printed: NCUBEOS past 1) and the constants the laboratory reads.
inline void load_lab(const std::vector<LabComp>& c, const std::vector<Vec>& kij) {
  reset_all_groups();
  const int n = int(c.size());
  auto& S = SIZES;
  S.NPM = 3;
  S.NCM = n;
  S.NCM1 = n + 1;
  S.NPCM = 2 * n;
  S.NBM = 1;
  S.NDIM_A30 = 30;
  S.NDIM_A30B = 30;
  ALLOC_WORK_ARRAYS();
  auto& K = CONSTANTS;
  K.TINY30 = 1e-30;
  K.EPS8B = 1e-8;
  K.P05B = 0.05;
  K.C5EM5 = 5e-5;
  auto& L = FLASHCTL;
  L.NCLAB = n;
  L.RLAB = 82.06;
  L.NCUBEOS = 2;
  for (int i = 1; i <= n; ++i) {
    const LabComp& q = c[i - 1];
    L.TCLAB(i) = q.Tc;
    L.PCLAB(i) = q.Pc;
    L.OMLAB(i) = q.omega;
    L.MWLAB(i) = q.mw;
    L.TBOIL(i) = q.tb;
    for (int j = 1; j <= n; ++j) L.KIJLAB(i, j) = kij[i - 1][j - 1];
  }
}

/// The laboratory's Peng-Robinson constants (single-precision values; the cubic m above omega 0.49).
inline PrConstants lab_constants() {
  PrConstants k;
  k.omega_a = sp(0.45748);
  k.omega_b = sp(0.0778);
  k.m0 = sp(0.37464);
  k.m1 = sp(1.54226);
  k.m2 = sp(0.26992);
  k.heavy_above = sp(0.49);
  k.h0 = sp(0.37964);
  k.h1 = sp(1.48503);
  k.h2 = sp(0.164423);
  k.h3 = sp(0.0166668);
  return k;
}

/// The reference fluid in K and atm with the laboratory's constants.
inline PrFluidK lab_reference(const std::vector<LabComp>& c, const std::vector<Vec>& kij, double T) {
  std::vector<Comp> comps;
  for (const LabComp& q : c) comps.push_back({q.Tc, q.Pc, q.omega, q.mw});
  return PrFluidK(comps, kij, T, lab_constants());
}

/// A zero vector of the laboratory's extent NCM.
inline Array<double, 1> lab_vector_of_ncm() {
  Array<double, 1> a;
  a.allocate(SIZES.NCM);
  return a;
}

/// A vector of the laboratory's extent NCM holding v.
inline Array<double, 1> lab_array(const Vec& v) {
  Array<double, 1> a;
  a.allocate(SIZES.NCM);
  for (int i = 1; i <= int(v.size()); ++i) a(i) = v[i - 1];
  return a;
}

}  // namespace mrx::test
