#pragma once
// The velocity-dependent mechanical dispersion of one phase on the Cartesian faces: the Darcy velocity
// of every + face, the effective dispersivities of every block (optionally scaled by the viscosity
// gradient along the flow, then capped) and the three tensor components of every + face. DISP_COEF
// evaluates it for the aqueous phase, DISPERSION_CART for the hydrocarbon phases.
#include "data/groups.hpp"
#include "transport/columns.hpp"

namespace mrx {

/// The arrays of one axis of the dispersion model, a = 0 x, 1 y, 2 z.
struct DispersionAxis {
  int blocks;                    ///< blocks along the axis: NX, NY, NZ
  int minus_column;              ///< INBR column of the minus neighbour: 5, 1, 3
  int plus_column;               ///< INBR column of the plus neighbour: 6, 2, 4
  int d;                         ///< third index of IUPW: 3, 1, 2
  const Array<double, 1>& t;     ///< transmissibility of the + face: TX, TY, TZ
  const Array<double, 1>& size;  ///< block size: DXB, DYB, DZB
  Array<double, 2>& pvel;        ///< phase flux per unit transmissibility: PVEL3, PVEL2, PVEL1
  Array<double, 2>& vel;         ///< face Darcy velocity: DVELX, DVELY, DVELZ
};

/// The axis a = 0 x, 1 y, 2 z.
DispersionAxis dispersion_axis(int a);

/// The tensor array of the + face of axis a applied to the gradient along axis b (DSP11 .. DSP33).
Array<double, 2>& dispersion_tensor(int a, int b);

/// The gradient of a block value v at block u along an axis with minus neighbour qm and plus neighbour
/// qp (0 for none; a neighbour counts only when `usable`) and block sizes L: central
/// (v(qp) - v(qm)) / (0.5 (L(qm) + L(qp)) + L(u)) when both count, else the backward difference
/// 2 (v(u) - v(qm)) / (L(u) + L(qm)), else the forward 2 (v(qp) - v(u)) / (L(u) + L(qp)), else 0.
/// `rule` 3 prefers the backward and 4 the forward difference to the central one.
inline double block_gradient(int rule, double vu, double vm, double vp, double Lu, double Lm, double Lp,
                             bool m_usable, bool p_usable) {
  const bool central = rule != 3 && rule != 4 && m_usable && p_usable;
  if (central) return (vp - vm) / (0.5 * (Lm + Lp) + Lu);
  const double backward = 2.0 * (vu - vm) / (Lu + Lm), forward = 2.0 * (vp - vu) / (Lu + Lp);
  if (rule == 4) return p_usable ? forward : m_usable ? backward : 0.0;
  return m_usable ? backward : p_usable ? forward : 0.0;
}

/// Whether the dispersion option MDISP (2, 3 or 4) scales the dispersivities by the viscosity gradient.
bool scaled_dispersion_option(int MDISP);

/// Column p of the nine tensor arrays, of PWORK1 and of PWORK2 set to 0 for blocks 1..NB.
void clear_dispersion_columns(int p);

/// The face Darcy velocities of phase p: vel(i,p) = pvel(i,p) t(i) / (face area of block i), 0 on a
/// face without a + neighbour.
void dispersion_velocities(int p);

/// The effective dispersivities DISPEL(.,p) = aL and DISPET(.,p) = aT of phase p; when `scaled`, each
/// multiplied by exp(beta d ln(mu)/ds) along the flow of the block (the block velocity and viscosity
/// gradient by the one-sided or central rule of MDISP 2, 3 or 4) and capped by ALMAX and ATMAX. Then
/// the tensor of every + face with an upstream block from the face velocities of phase p.
void dispersion_tensor_of_phase(int p, double aL, double aT, bool scaled);

}  // namespace mrx
