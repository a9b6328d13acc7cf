// FOAM_TABLE_MODEL: the table foam model. Every step each block is tested for foam generation (when it
// holds none) or coalescence (when it does); a block where foam forms takes a resistance factor from the
// table of quality, surfactant concentration and total interstitial velocity, and every foam block gets
// the gas viscosity that divides its water-plus-gas mobility by that factor, with a floor RMOBMI on the
// gas mobility. Foam events are logged on "TEST.SOL". FOAM_VISC_RESTART puts the foam gas viscosity of
// the stored run back after a restart.
#include <algorithm>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"

namespace mrx {

void TABLE_BRACKET(const double* table, int n, double x, int& lo, int& hi) {
  lo = hi = 1;
  if (x <= table[0]) return;
  for (int i = 2; i <= n; ++i)
    if (x <= table[i - 1]) {
      lo = i - 1, hi = i;
      return;
    }
  lo = hi = n;
}

void TABLE_INTERP(const double* xtable, const double* ytable, int n, double x, double& y) {
  if (x <= xtable[0]) {
    y = ytable[0];
    return;
  }
  for (int i = 2; i <= n; ++i)
    if (x <= xtable[i - 1]) {
      const double x0 = xtable[i - 2], y0 = ytable[i - 2];
      y = y0 + (x - x0) * (ytable[i - 1] - y0) / (xtable[i - 1] - x0);
      return;
    }
  y = ytable[n - 1];
}

void FOAM_TABLE_LOOKUP(double quality, double concentration, double velocity, double& factor) {
  const auto& F = FOAM;
  const int NCON = F.NCON, NVEL = F.NVEL;
  int q1 = 1, q2 = 1;
  TABLE_BRACKET(F.TQUA.ptr(1), F.NQUA, quality, q1, q2);
  double R[2] = {0.0, 0.0};
  for (int k = q1; k <= q2; ++k) {
    const double* tcon = F.TCON.ptr(1, k);
    int s1 = 1, s2 = 1;
    TABLE_BRACKET(tcon, NCON, concentration, s1, s2);
    double r1 = 0.0, r2 = 0.0;
    TABLE_INTERP(F.TVEL.ptr(1, k), F.TRES.ptr(1, s1, k), NVEL, velocity, r1);
    double& Rk = R[k - q1];
    if (s1 == s2) {
      Rk = r1;
    } else {
      TABLE_INTERP(F.TVEL.ptr(1, k), F.TRES.ptr(1, s2, k), NVEL, velocity, r2);
      Rk = r1 + (r2 - r1) * (concentration - tcon[s1 - 1]) / (tcon[s2 - 1] - tcon[s1 - 1]);
    }
  }
  if (q1 == q2)
    factor = R[0];
  else
    factor = R[0] + (R[1] - R[0]) * (quality - F.TQUA(q1)) / (F.TQUA(q2) - F.TQUA(q1));
}

void FOAM_EXIST() {
  foam_exist(FoamPass::Step);
}

void foam_exist(FoamPass pass) {
  auto& F = FOAM;
  const auto& B = BLOCKSTATE;
  const auto& SAT = B.SAT;
  auto& TRK = F.IFOAMTRK;
  auto& PRV = F.IFOAMPRV;
  const int NB = GRID.NB, NFOAMT = F.NFOAMT;
  const bool velocity_test = F.VGLIM > 0.0;
  // The gas arriving in a block: its rise over the step, or at start-up the gas present.
  const Array<double, 2>& arriving = pass == FoamPass::StartUp ? SAT : B.DSAT;

  for (int i = 1; i <= NB; ++i) PRV(i) = TRK(i);
  int any = 0;
  for (int i = 1; i <= NB; ++i) {
    const double Cs = TRACERS.TRCONC2(i, 1, NFOAMT);
    const double Sw = SAT(i, 1), So = SAT(i, 2), Sg = SAT(i, 3);
    if (PRV(i) != 1) {
      if (Cs > F.CSLIM && So < F.SOLIM && Sg > F.SGLIM && Sw > F.SWLIM && arriving(i, 3) > 0.0 &&
          (!velocity_test || F.FOAMV3(i) > F.VGLIM))
        TRK(i) = 1;
    } else if (Cs < F.CSLIM || So > F.SOLIM || Sg < F.SGLIM || Sw < F.SWLIM) {
      TRK(i) = 0;
    }
    if (TRK(i) == 1) any = 1;
  }
  F.IFOAMX = any;
}

namespace {

/// New foam: the resistance factor from the table, at least 1, and its log lines.
void new_foam(int i, double Cs) {
  auto& F = FOAM;
  const auto& SAT = BLOCKSTATE.SAT;
  double factor = 0.0;
  FOAM_TABLE_LOOKUP(F.QUA(i), Cs, F.FOAMV31(i), factor);
  F.FOAMRF(i) = std::max(1.0, factor);
  write_fmt(SOL_UNIT,
            "2X 'FOAM EXISTS AT BLOCK #' I3 2X 'WITH RESISTANCE FACTOR OF' F9.2 / 3X 'DUE TO: SURF. CONC.= ' "
            "F9.7 ' SAT = ' 3F7.4 ' V3, FT/D = ' F7.4 ' V3+V1, FT/D = ' F7.4 ' QUA = ' F8.3 ' CSLIM = ' F9.7",
            i, F.FOAMRF(i), Cs, SAT(i, 1), SAT(i, 2), SAT(i, 3), F.FOAMV3(i), F.FOAMV31(i), F.QUA(i),
            F.CSLIM);
}

/// The gas viscosity of a foam block from its resistance factor; FOAMRF becomes the factor applied. The
/// factor and the gas viscosity it started from are kept for the answer of the foam mobility to the
/// saturations (foam_gas_relperm).
void apply_factor(int i) {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  const double mu = B.VISCPH(i, 3);
  const double lw = B.RELPRM(i, 1) / B.VISCPH(i, 1);
  // A foam block restarted from a store without its factors meets FOAMRF 0: factor 1 this step.
  const TableFoamMobility foam = table_foam_mobility(B.RELPRM(i, 3), mu, lw, F.FOAMRF(i));
  F.table_factor(i) = F.FOAMRF(i);
  F.gas_visc_base(i) = mu;
  B.VISCPH(i, 3) = foam.mu;
  F.FOAMWK1(i) = foam.m;
  F.FOAMRF(i) = foam.mu / mu;
  write_fmt(SOL_UNIT,
            "2X 'BLOCK #' I3 2X 'EFF. RESISTANCE FACTOR = ' F9.2 ' TOTAL REL. MOBILITY = ' F7.4 ' RMOB1 = ' "
            "F7.4 ' RMOB3 = ' F7.4",
            i, F.FOAMRF(i), foam.lf, lw, foam.m);
}

}  // namespace

TableFoamMobility table_foam_mobility(double krg, double mu, double lw, double factor) {
  const double RMOBMI = FOAM.RMOBMI;
  const double lg = krg / mu;
  TableFoamMobility foam{lg, lg, mu};
  if (krg > 0.0 && factor != 0.0) {
    foam.lf = (lg + lw) / factor - lw;
    if (RMOBMI > foam.lf) {
      foam.m = RMOBMI, foam.mu = krg / RMOBMI;
    } else if (lg > foam.lf) {
      foam.m = foam.lf, foam.mu = krg / foam.lf;
    }
  } else if (krg <= 0.0) {
    // No gas mobility to reduce: the viscosity stays (it must not become 0) and the mobility is 0.
    foam.m = 0.0;
  }
  return foam;
}

void FOAM_TABLE_MODEL() {
  foam_table_model(FoamPass::Step);
}

void foam_table_model(FoamPass pass) {
  auto& F = FOAM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& TRK = F.IFOAMTRK;
  const auto& PRV = F.IFOAMPRV;
  const int NB = GRID.NB, NFOAMT = F.NFOAMT;

  FOAM_VELOCITIES();
  foam_exist(pass);

  for (int i = 1; i <= NB; ++i) F.gas_visc_base(i) = 0.0;
  if (F.IFOAMX == 1) {
    write_fmt(SOL_UNIT, "2X 'FOAM EXISTS AT TIME =' F10.5", RUNCONTROL.TIME);
    for (int i = 1; i <= NB; ++i) {
      const double Cs = TRACERS.TRCONC2(i, 1, NFOAMT);
      if (TRK(i) != 0 && PRV(i) == 0) {
        new_foam(i, Cs);
      } else if (TRK(i) == 0) {
        F.FOAMRF(i) = 1.0;
        if (PRV(i) == 1)
          write_fmt(SOL_UNIT,
                    "2X 'FOAM COALESCED AT BLOCK #' I3 3X 'DUE TO: SURF. CONC.= ' F9.7 ' SAT = ' 3F7.4 2X "
                    "' CSLIM = ' F9.7",
                    i, Cs, SAT(i, 1), SAT(i, 2), SAT(i, 3), F.CSLIM);
      }
    }
    for (int i = 1; i <= NB; ++i)
      if (TRK(i) == 1) apply_factor(i);
  }

  for (int i = 1; i <= NB; ++i) {
    F.VISFOAM(i) = BLOCKSTATE.VISCPH(i, 3);
    F.RMOBFOAM(i) = F.FOAMWK1(i);
  }
}

void FOAM_VISC_RESTART() {
  const auto& F = FOAM;
  auto& VISCPH = BLOCKSTATE.VISCPH;
  const int NB = GRID.NB;
  if (F.IFOAMX != 1) return;
  for (int i = 1; i <= NB; ++i)
    if (F.IFOAMTRK(i) == 1) VISCPH(i, 3) = F.VISFOAM(i);
  write_fmt(ECHO_UNIT, "5X 'VISCOSITY OF GAS-FOAM PHASE'");
  for (int i = 1; i <= NB; i += 4)
    write_fmt(ECHO_UNIT, "1X 4(E22.14 3X)", items(VISCPH.ptr(i, 3), std::min(4, NB - i + 1)));
}

}  // namespace mrx
