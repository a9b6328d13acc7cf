#pragma once
// The completions of a well: how many entries its completion arrays hold, and the views the rate steps
// take of them (blocks, well indices and the lengths of the wellbore head). A view also fixes, at
// compile time, the arithmetic of its grid: which intermediate values are held in 4 bytes and in which
// order a completion's share of its well's rate is formed.
#include "core/sp.hpp"
#include "data/cpgrid.hpp"
#include "data/grid.hpp"
#include "data/wells.hpp"

namespace mrx {

/// How the wellbore head runs from a well's first completion to its others.
enum class HeadRule {
  Level,   ///< along x or y: every completion at the bottom-hole pressure
  Axis,    ///< down the z axis, or down a mesh well's list: each completion a head below the one before
  Listed,  ///< a completion list: down where the next completion's layer is deeper
};

/// psi per lbm/ft3 of fluid over the sum of two completion lengths in ft: 1/288, the head between the
/// centres of two completions.
constexpr double HEAD_FACTOR = 0.0034722222222;

/// Every intermediate value in 8 bytes.
struct ExactArithmetic {
  static double r4(double x) { return x; }
  static double inv(double x) { return 1.0 / x; }
};
/// The intermediate values the grid-type-20 routine holds in 4 bytes: r4 rounds a value to single
/// precision, inv forms a reciprocal in single-precision arithmetic.
struct SingleArithmetic {
  static double r4(double x) { return sp(x); }
  static double inv(double x) { return static_cast<double>(1.0f / static_cast<float>(x)); }
};

/// Number of completion entries of well w along its axis (NX, NY or NZ) or in its list (NWCOMPL).
int completion_extent(int w);

/// The completions first..last of a well on the block grids: their blocks, well indices and the
/// thicknesses of the head.
struct CompletionView {
  using Arith = ExactArithmetic;
  static constexpr bool mesh = false;  ///< a mesh well (grid types 20 and 30)
  static constexpr bool copies_top = false;

  int w = 0;
  int first = 0;
  int last = 0;
  HeadRule head = HeadRule::Level;
  /// Grid type 50: heads down k from the cell-centre depths, those of a list from the cell lengths along k.
  bool corner_point = false;

  int block(int l) const { return WELLS.IWCBLK(l, w); }
  double index(int l) const { return WELLS.WI(w, l); }
  /// Layer of a listed completion, whose order decides the sense of the head.
  int layer(int l) const { return WELLS.KWC(w, l); }
  /// Thickness of completion l in the head [ft]: the layer thickness DZ, or the cell length along k.
  double thickness(int l) const {
    if (corner_point) return CPGRID.CPLZ(block(l));
    return GRID.DZ(head == HeadRule::Listed ? layer(l) : l);
  }
  /// Whether the head from completion l-1 to l is the cell-centre depth difference: a corner-point
  /// well down k, whose cells need not lie one cell length below each other.
  bool depth_head() const { return corner_point && head == HeadRule::Axis; }
  /// CPDEPTH of completion l's cell less that of completion l-1's [ft].
  double depth_drop(int l) const { return CPGRID.CPDEPTH(block(l)) - CPGRID.CPDEPTH(block(l - 1)); }
  /// Whether the well has more than one completion.
  bool several() const { return last >= first + 1; }
  /// Share of a completion of index wi and mobility lam in a well whose completions sum WI lam to S.
  static double share(double S, double wi, double lam) { return wi * lam / S; }
  /// The part of the rate q of a well whose completions sum WI lam to S that this completion takes.
  static double split(double q, double S, double wi, double lam) { return wi * (q / S) * lam; }
};

/// Twice the height of the column from completion l-1 to completion l of a head down the well [ft]:
/// the sum of the two completions' lengths, or twice their cells' depth difference on the corner-point
/// grid.
template <class V>
double head_length(const V& c, int l) {
  if constexpr (!V::mesh)
    if (c.depth_head()) return 2.0 * c.depth_drop(l);
  return c.thickness(l - 1) + c.thickness(l);
}
/// The same column weighted by the densities rho_a of completion l-1 and rho_b of l [lbm/ft2]: each
/// half-length at its completion's density, or the depth difference at the sum of the two densities.
template <class V>
double head_weight(const V& c, int l, double rho_a, double rho_b) {
  if constexpr (!V::mesh)
    if (c.depth_head()) return (rho_a + rho_b) * c.depth_drop(l);
  return rho_a * c.thickness(l - 1) + rho_b * c.thickness(l);
}

/// A well of the two-dimensional mesh (grid type 20): one completion, in the control volume IWCBLK(1, w),
/// of index WI(w, 1), no head. Mobility sums, their products with WI, reciprocals and shares are held in
/// 4 bytes.
struct PlaneMeshView {
  using Arith = SingleArithmetic;
  static constexpr bool mesh = true;
  /// A pressure producer's one completion takes its flowing pressure as its equation pressure at stage 0.
  static constexpr bool copies_top = true;
  static constexpr int first = 1;
  static constexpr int last = 1;
  static constexpr HeadRule head = HeadRule::Axis;

  int w = 0;

  int block(int) const { return WELLS.IWCBLK(1, w); }
  double index(int) const { return WELLS.WI(w, 1); }
  int layer(int l) const { return l; }
  double thickness(int) const { return 0.0; }
  bool several() const { return false; }
  /// The share of the one completion: the whole of the well's rate. (Formed as (1/(WI lam)) WI lam in
  /// 4 bytes it came within 3 x 2^-24 of 1, and the completion took that much less or more than the
  /// cumulative totals booked, step after step: the balance of what the well injected drifted.)
  static double share(double, double, double) { return 1.0; }
  static double split(double q, double S, double wi, double lam) { return q * share(S, wi, lam); }
};

/// A well of the three-dimensional mesh (grid type 30): completions 1..LZLAST(w) in the order of the
/// deck, in the control volumes IWCBLK(l, w), of index WI(w, l); the head runs down the list from
/// completion 1 over the lengths HWCL(w, l), always adding.
struct SolidMeshView {
  using Arith = ExactArithmetic;
  static constexpr bool mesh = true;
  static constexpr bool copies_top = false;
  static constexpr int first = 1;
  static constexpr HeadRule head = HeadRule::Axis;

  int w = 0;
  int last = 0;

  int block(int l) const { return WELLS.IWCBLK(l, w); }
  double index(int l) const { return WELLS.WI(w, l); }
  int layer(int l) const { return l; }
  double thickness(int l) const { return WELLS.HWCL(w, l); }
  bool several() const { return last >= 2; }
  static double share(double S, double wi, double lam) { return 1.0 / S * wi * lam; }
  static double split(double q, double S, double wi, double lam) { return q / S * wi * lam; }
};

}  // namespace mrx
