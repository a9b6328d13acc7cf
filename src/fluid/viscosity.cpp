// Phase viscosities from compositions and densities: the Lohrenz-Bray-Clark correlation on
// Stiel-Thodos dilute-gas values, and the two mole-fraction rules on component viscosities.
#include <algorithm>
#include <cmath>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

namespace {

constexpr double EPS10 = 1e-10;
// Single-precision constants of the correlations.
constexpr double SIXTH = 0.1666666716337204;       // 1/6
constexpr double TWO_THIRDS = 0.6666666865348816;  // 2/3
constexpr double ST_XI = 5.440000057220459;
constexpr double ST_LOW = 0.00033999999868683517;
constexpr double ST_LOW_EXP = 0.9399999976158142;
constexpr double ST_HIGH = 0.00017759999900590628;
constexpr double ST_HIGH_A = 4.579999923706055;
constexpr double ST_HIGH_B = 1.6699999570846558;
constexpr double ST_TR_SPLIT = 1.5;
constexpr double ST_HIGH_EXP = 0.625;
constexpr double LBC_ZETA = 54400.0;
constexpr double LBC_RHO_SPLIT = 0.18000000715255737;
constexpr double LBC_LOW_SLOPE = 2.049999952316284;

/// Component constants of the six Lohrenz-Bray-Clark sums.
struct LbcComponent {
  double tc, pc, mw, vc, musq, sq;
};

// Block loops run in tiles of fixed length so that they vectorise.
constexpr int TILE = 256;

/// The six mole-fraction sums of one component over a tile of blocks.
template <int N>
inline void lbc_sums(const LbcComponent& c, const double* __restrict x, double* __restrict tpc,
                     double* __restrict ppc, double* __restrict mwm, double* __restrict vpc,
                     double* __restrict mum, double* __restrict sqm, int n) {
  const int m = N ? N : n;
  for (int i = 0; i < m; ++i) {
    tpc[i] += x[i] * c.tc;
    ppc[i] += x[i] * c.pc;
    mwm[i] += x[i] * c.mw;
    vpc[i] += x[i] * c.vc;
    mum[i] += x[i] * c.musq;
    sqm[i] += x[i] * c.sq;
  }
}

/// The frame shared by the models: VISCPH zeroed, the water viscosity where the aqueous phase is
/// present, the constant oil and gas viscosities where they are set and the phase is present, and
/// model(P) for every other hydrocarbon phase.
template <class Model>
void viscosity_frame(Model&& model) {
  auto& VISCPH = BLOCKSTATE.VISCPH;
  auto& IPHASE = BLOCKSTATE.IPHASE;
  const double VISCW = ROCKFLUID.VISCW, VISCO = ROCKFLUID.VISCO, VISCG = ROCKFLUID.VISCG;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (NB < 1 || NP < 1) return;
  for (int P = 1; P <= NP; ++P) std::fill_n(VISCPH.ptr(1, P), NB, 0.0);
  for (int I = 1; I <= NB; ++I)
    if (is_set(IPHASE(I, 1))) VISCPH(I, 1) = VISCW;
  for (int P = 2; P <= NP; ++P) {
    const double fixed = P == 2 ? VISCO : P == 3 ? VISCG : 0.0;
    if (fixed > 0.0) {
      for (int I = 1; I <= NB; ++I)
        if (is_set(IPHASE(I, P))) VISCPH(I, P) = fixed;
    } else {
      model(P);
    }
  }
}

}  // namespace

void VISC_STIEL_THODOS() {
  auto& XIVIS = COMPONENTS.XIVIS;
  auto& VISLP = COMPONENTS.VISLP;
  auto& TCRIT = COMPONENTS.TCRIT;
  auto& PCRIT = COMPONENTS.PCRIT;
  auto& CMW = COMPONENTS.CMW;
  const double TEMPR = ROCKFLUID.TEMPR;
  const int NC = COMPONENTS.NC;
  for (int K = 1; K <= NC; ++K) {
    const double xi =
        ST_XI * std::pow(TCRIT(K), SIXTH) / (std::sqrt(CMW(K)) * std::pow(PCRIT(K), TWO_THIRDS));
    const double tr = TEMPR / TCRIT(K);
    XIVIS(K) = xi;
    VISLP(K) = tr <= ST_TR_SPLIT ? ST_LOW * std::pow(tr, ST_LOW_EXP) / xi
                                 : ST_HIGH * std::pow(ST_HIGH_A * tr - ST_HIGH_B, ST_HIGH_EXP) / xi;
  }
}

void VISC_LBC() {
  auto& VISCPH = BLOCKSTATE.VISCPH;
  auto& IPHASE = BLOCKSTATE.IPHASE;
  auto& XPH = BLOCKSTATE.XPH;
  auto& DENM = BLOCKSTATE.DENM;
  auto& TCRIT = COMPONENTS.TCRIT;
  auto& PCRIT = COMPONENTS.PCRIT;
  auto& VCRIT = COMPONENTS.VCRIT;
  auto& CMW = COMPONENTS.CMW;
  auto& VISLP = COMPONENTS.VISLP;
  auto& LBCCOEF = RELPERM.LBCCOEF;
  // Per-block mole-fraction sums of the phase being evaluated.
  auto& TPC = BLOCKSTATE.BWORK1;
  auto& PPC = BLOCKSTATE.BWORK2;
  auto& MWM = BLOCKSTATE.BWORK3;
  auto& VPC = BLOCKSTATE.BWORK4;
  auto& MUM = BLOCKSTATE.BWORK5;   // sum x mu* sqrt(M)
  auto& SQM = BLOCKSTATE.BWORKRP;  // sum x sqrt(M)
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  const double a1 = LBCCOEF(1), a2 = LBCCOEF(2), a3 = LBCCOEF(3), a4 = LBCCOEF(4), a5 = LBCCOEF(5);

  viscosity_frame([&](int P) {
    for (Array<double, 1>* a : {&TPC, &PPC, &MWM, &VPC, &MUM, &SQM}) std::fill_n(a->ptr(1), NB, 0.0);
    for (int K = 1; K <= NC; ++K) {
      const double sq = std::sqrt(CMW(K));
      const LbcComponent c{TCRIT(K), PCRIT(K), CMW(K), VCRIT(K), VISLP(K) * sq, sq};
      int I0 = 1;
      for (; I0 + TILE - 1 <= NB; I0 += TILE)
        lbc_sums<TILE>(c, XPH.ptr(I0, P, K), TPC.ptr(I0), PPC.ptr(I0), MWM.ptr(I0), VPC.ptr(I0), MUM.ptr(I0),
                       SQM.ptr(I0), TILE);
      if (I0 <= NB)
        lbc_sums<0>(c, XPH.ptr(I0, P, K), TPC.ptr(I0), PPC.ptr(I0), MWM.ptr(I0), VPC.ptr(I0), MUM.ptr(I0),
                    SQM.ptr(I0), NB - I0 + 1);
    }
    const int* present = IPHASE.ptr(1, P);
    const double* den = DENM.ptr(1, P);
    double* visc = VISCPH.ptr(1, P);
    const double *tpc = TPC.ptr(1), *ppc = PPC.ptr(1), *mwm = MWM.ptr(1), *vpc = VPC.ptr(1),
                 *mum = MUM.ptr(1), *sqm = SQM.ptr(1);
    for (int i = 0; i < NB; ++i) {
      if (!is_set(present[i])) continue;
      const double mustar = mum[i] / sqm[i];
      const double zeta =
          LBC_ZETA * std::pow(tpc[i], SIXTH) / (std::sqrt(mwm[i]) * std::pow(ppc[i], TWO_THIRDS));
      const double r = den[i] * vpc[i];
      if (r <= LBC_RHO_SPLIT) {
        visc[i] = mustar + LBC_LOW_SLOPE * r / zeta;
      } else {
        const double r2 = r * r;
        const double A = a1 + a2 * r + a3 * r2 + a4 * r2 * r + a5 * r2 * r2;
        const double A2 = A * A;
        visc[i] = mustar + (A2 * A2 - 1.0) / zeta;
      }
    }
  });
}

void VISC_MIX_LINEAR() {
  auto& VISCPH = BLOCKSTATE.VISCPH;
  auto& XPH = BLOCKSTATE.XPH;
  auto& VCRIT = COMPONENTS.VCRIT;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  // VCRIT holds mu_k^(-1/4) with this option: S = sum x_k mu_k^(-1/4), mu = S^-4.
  viscosity_frame([&](int P) {
    for (int K = 1; K <= NC; ++K) {
      const double v = VCRIT(K);
      for (int I = 1; I <= NB; ++I) VISCPH(I, P) += XPH(I, P, K) * v;
    }
    for (int I = 1; I <= NB; ++I) {
      const double S = VISCPH(I, P);
      if (S > EPS10) {
        const double S2 = S * S;
        VISCPH(I, P) = 1.0 / (S2 * S2);
      }
    }
  });
}

void VISC_CONST() {
  auto& VISCPH = BLOCKSTATE.VISCPH;
  auto& XPH = BLOCKSTATE.XPH;
  auto& VCRIT = COMPONENTS.VCRIT;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  // VCRIT holds the component viscosity [cp] with this option.
  viscosity_frame([&](int P) {
    for (int K = 1; K <= NC; ++K) {
      const double v = VCRIT(K);
      for (int I = 1; I <= NB; ++I) VISCPH(I, P) += XPH(I, P, K) * v;
    }
  });
}

}  // namespace mrx
