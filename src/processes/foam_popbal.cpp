// FOAM_POPBAL: the population-balance foam model. Each treated block takes the foam texture nf at which
// bubble generation by the water and gas flow, AKFP0 vw vg^(1/3) (1 - nf^3/ANFS^3), balances
// coalescence by capillary suction and by oil, (kc + km) vg nf: directly (local equilibrium) or as one
// implicit step of BETAF dnf/dt = generation - coalescence from the texture of the last step. The gas
// viscosity rises by ALPHF nf/vg^(1/3); trapped gas optionally lowers the gas relative permeability.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/groups.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"

namespace mrx {

double foam_cubic_root(double a, double b) {
  const double Q = -3.0 * a / 9.0, R = 27.0 * b / 54.0;
  const double Q3 = Q * Q * Q, D = Q3 - R * R;
  if (std::abs(Q3) < 1e-16 && std::abs(D) < 1e-16) return 0.0;
  if (std::abs(D) < 1e-16 || D > 1e-16) {
    // Three real roots (two of them equal on the edge): the largest, the only positive one when b < 0.
    const double theta = std::acos(std::clamp(R / std::sqrt(Q3), -1.0, 1.0));
    return -2.0 * std::sqrt(Q) * std::cos((theta + 2.0 * std::numbers::pi) / 3.0);
  }
  double A = std::cbrt(std::abs(R) + std::sqrt(-D));
  if (R > 0.0) A = -A;
  return A + Q / A;
}

namespace {

/// The texture of a treated block from its capillary coalescence coefficient kc, velocities vg and vw,
/// saturations So and Sorg and the texture of the last step.
double texture(double kc, double vg, double vw, double So, double Sorg, double old) {
  const auto& F = FOAM;
  const double N = F.ANFS * F.ANFS * F.ANFS;
  if (F.IFO3LE == 1) {
    const double km = So > Sorg ? F.AKFM20 * (So - Sorg) / (F.SOLIM - So) : 0.0;
    if (vw == 0.0) return 0.0;  // no generation: no texture at equilibrium
    return foam_cubic_root((kc + km) * std::pow(vg, 2.0 / 3.0) * N / (F.AKFP0 * vw), -N);
  }
  if (F.IFO3LE == 2) {
    const double km = F.AKFM20 * (So - Sorg) / (F.SOLIM - So);
    const double rate = F.BETAF / RUNCONTROL.DT;
    if (vw == 0.0) {
      // No generation: the implicit step of pure coalescence.
      const double den = rate + vg * (kc + km);
      return den > 0.0 ? old * rate / den : 0.0;
    }
    const double G = F.AKFP0 * vw * std::cbrt(vg);
    return foam_cubic_root((vg * (kc + km) + rate) * N / G, -(1.0 + old * rate / G) * N);
  }
  return foam_cubic_root(0.0, 0.0);
}

}  // namespace

double popbal_gas_viscosity(double mu, double nf, double vg) {
  return mu + FOAM.ALPHF * nf / std::cbrt(vg);
}

double popbal_trapped_gas_factor(int i) {
  const double XTRPF = FOAM.XTRPF;
  return XTRPF > 0.0 && XTRPF < 1.0 ? std::pow(1.0 - XTRPF, RELPERM.RPEXP(i, 3, 1)) : 1.0;
}

void FOAM_POPBAL() {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  const auto& RP = RELPERM;
  const auto& SAT = B.SAT;
  const int NB = GRID.NB, NFOAMT = F.NFOAMT;

  FOAM_VELOCITIES();

  const bool trapping = F.XTRPF > 0.0 && F.XTRPF < 1.0;
  for (int i = 1; i <= NB; ++i) {
    F.gas_visc_base(i) = 0.0;
    const double Sw = SAT(i, 1), So = SAT(i, 2), Sg = SAT(i, 3);
    const double vg = Sg != 0.0 ? F.FOAMV3(i) / Sg : 0.0;
    const double vw = Sw != 0.0 ? F.UGFOAM(i) / Sw : 0.0;
    const double Cs = TRACERS.TRCONC2(i, 1, NFOAMT);
    const double Pc = std::abs(B.PCAP(i, 1)) + std::abs(B.PCAP(i, 3));
    if (!(So < F.SOLIM && Sg > 0.0 && Cs >= F.CF3SR && vg != 0.0 && Pc > 0.0)) continue;

    const double Pcs = F.PCSM * std::tanh(Cs / F.CF3SR);
    double nf = F.FOAMTX(i);
    if (Pcs > Pc) {
      const double r = Pc / (Pcs - Pc);
      const double kc = F.AKFM0 * r * r;
      if (kc != 0.0) {
        nf = texture(kc, vg, vw, So, RP.SRESID(i, 2, 2), nf);
        F.FOAMTX(i) = nf;
      }
    }

    // The gas viscosity the foam raises, kept for the answer of the foam mobility to the saturations
    // (foam_gas_relperm).
    const double mu = B.VISCPH(i, 3);
    const double mu_new = popbal_gas_viscosity(mu, nf, vg);
    F.gas_visc_base(i) = mu;
    F.RFACT(i) = mu_new / mu;
    B.VISCPH(i, 3) = mu_new;
    if (F.IFOAMTRK(i) != 2) F.IFOAMTRK(i) = 1;
    if (trapping) B.RELPRM(i, 3) = B.RELPRM(i, 3) * popbal_trapped_gas_factor(i);
  }
}

}  // namespace mrx
