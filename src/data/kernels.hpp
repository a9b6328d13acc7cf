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

}  // namespace mrx
