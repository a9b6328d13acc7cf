#pragma once
// The completions of a well: how many entries its completion arrays hold, and the view the rate steps
// take of them (blocks, well indices and the thicknesses of the wellbore head).
#include "data/cpgrid.hpp"
#include "data/grid.hpp"
#include "data/wells.hpp"

namespace mrx {

/// How the wellbore head runs from a well's first completion to its others.
enum class HeadRule {
  Level,   ///< along x or y: every completion at the bottom-hole pressure
  Axis,    ///< down the z axis: each completion a head below the one before
  Listed,  ///< a completion list: down where the next completion's layer is deeper
};

/// Number of completion entries of well w along its axis (NX, NY or NZ) or in its list (NWCOMPL).
int completion_extent(int w);

/// The completions first..last of well w: their blocks, well indices and the thicknesses of the head.
struct CompletionView {
  int w = 0;
  int first = 0;
  int last = 0;
  HeadRule head = HeadRule::Level;
  bool corner_point = false;  ///< grid type 50: thicknesses from the cell lengths along k

  int block(int l) const { return WELLS.IWCBLK(l, w); }
  double index(int l) const { return WELLS.WI(w, l); }
  /// Layer of a listed completion, whose order decides the sense of the head.
  int layer(int l) const { return WELLS.KWC(w, l); }
  /// Thickness of completion l in the head [ft]: the layer thickness DZ, or the cell length along k.
  double thickness(int l) const {
    if (corner_point) return CPGRID.CPLZ(block(l));
    return GRID.DZ(head == HeadRule::Listed ? layer(l) : l);
  }
  /// Whether the well has more than one completion.
  bool several() const { return last >= first + 1; }
};

}  // namespace mrx
