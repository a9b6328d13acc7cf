#pragma once
// Small numerical kernels called with explicit arguments from per-block loops; they allocate nothing.

namespace mrx {

/// Lists the positions p = 1, 1+INC, 1+2 INC, ... (1-based, p <= N) with X(p) == TARGET exactly, in
/// ascending order, into LIST; COUNT is the number listed.
void FIND_EQUAL(int N, const double* X, int INC, double TARGET, int* LIST, int& COUNT);

/// Small dense symmetric system without pivoting. A is LDA x N, column major; only its diagonal and
/// upper triangle are read. MODE 1 factors in place (unit lower factor in the strict lower triangle,
/// upper factor on and above the diagonal, L(r,i) = U(i,r)/U(i,i)); MODE 2 solves with those factors,
/// B in, solution out. A zero entry skips its division and gives 0.
void LU_DENSE(int LDA, int N, double* A, double* B, int MODE);

/// Water saturation NW/(PV DENW) of a block from its water moles, pore volume and water molar density,
/// before the saturation routine keeps it inside (0, 1).
inline double water_saturation(double NW, double PV, double DENW) {
  return NW / (PV * DENW);
}

/// True when a pressure injector's completion at pressure PW injects into a phase at block pressure P
/// and capillary pressure PC: PW - P - PC > 0. The pressure equation and the rates after the solve
/// both judge it at the pressure of the start of the step, so that they admit the same phases.
inline bool injects(double PW, double P, double PC) {
  return PW - P - PC > 0.0;
}

/// True when a pressure producer's completion at pressure PW takes a phase at block pressure P and
/// capillary pressure PC: P + PC - PW >= 0 (a phase at the completion pressure is admitted, with no
/// drawdown). The pressure equation judges it first at the pressure of the start of the step, then at
/// the new pressure of its solve (judge_producer_phases): a phase below the completion pressure would
/// flow into the block in the solve, which no rate after it ever lets a producer do, and a phase that
/// the solve takes above it flows in the step.
inline bool produces(double PW, double P, double PC) {
  return P + PC - PW >= 0.0;
}

/// Whether a pressure producer's completion takes a phase in the step, by the record the step's pressure
/// equation keeps of it (WELLS.producer_phase: positive taken, negative left out): with none (0), where the
/// phase stood at or above the completion pressure PW at the pressure P0 of the start of the step
/// (produces). The pressure equation of every grid and the rates after the solve read this one rule, so
/// that they take the same phases; the tracer rates read the withdrawal those rates formed.
inline bool takes_phase(int record, double PW, double P0, double PC) {
  return record != 0 ? record > 0 : produces(PW, P0, PC);
}

/// The drawdown d0 = P0 + PC - PW of a phase a pressure producer's completion takes, at the pressure P0
/// of the start of the step, at which its well term takes the answer dkr_dp of the phase's kr to the
/// block pressure P: the withdrawal goes as kr d + SHARE dkr_dp d0 (P - P0), d the drawdown at P and SHARE
/// the part of the answer the completion takes. The pressure equation puts the coefficient of P of that
/// linear term on its diagonal (times what the phase carries per unit kr and psi), and the rates after
/// the solve take its value at the new pressure, so that both withdraw one volume. A phase that stood
/// below the completion pressure PW at the start of the step has no drawdown there (d0 taken as 0): where
/// it joins at the new pressure of the step it flows with its kr as it stood.
inline double answer_drawdown(double PW, double P0, double PC) {
  const double d0 = P0 + PC - PW;
  return d0 > 0.0 ? d0 : 0.0;
}

/// The part of a block's volume error VT - PV [ft3] that the pressure equation of one step takes back:
/// the whole error where the pressure change it asks for, error / A at the block's compressibility A =
/// CF VB POR - DVTDP [ft3/psi], stays within DPLIM times the block pressure P, else the volume of that
/// change, with the sign of the error. The equation balances the volumes to first order about the
/// pressure of the start of the step, which holds for a pressure change of the size the step control
/// aims at (DPLIM) and not for one that takes a liquid block that the last step left far over or short
/// of its pore volume tens of thousands of psi at once. The rest of the error stands for the steps that
/// follow, each taking back its share about its own pressure. A DPLIM of 0 or less puts no limit.
inline double volume_error_taken(double VT, double PV, double A, double P, double DPLIM) {
  const double error = VT - PV;
  if (!(DPLIM > 0.0)) return error;
  const double most = (A < 0.0 ? -A : A) * DPLIM * (P < 0.0 ? -P : P);
  return error > most ? most : (error < -most ? -most : error);
}

}  // namespace mrx
