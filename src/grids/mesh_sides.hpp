#pragma once
// The check, as the mesh readers of grid types 20 and 30 read their elements, that the elements of
// MESH.TXT cover the reservoir once: no element listed twice (two elements of the same vertices, in
// whatever order and from whatever start they are listed), and no side (an edge of grid type 20, a face
// of grid type 30) in more than two elements, for a side parts at most the two elements on either side
// of it. An element listed twice would count its pore volume twice; a third element on a side overlaps
// one of the other two.
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/stop.hpp"

namespace mrx {

/// The name of a grid-30 element type by its vertex count NVEN (4, 5, 6; any other: a hexahedron).
const char* ug30_type_name(int n);

class MeshSidesCheck {
 public:
  /// For the mesh reader `routine` of grid type 20 (`solid` false: the sides are the edges) or 30
  /// (`solid` true: the sides are the faces of each type); room for `noe` elements.
  MeshSidesCheck(const char* routine, bool solid, int noe);

  /// Element e, its vertices NVE just read (in the local node order of its type) from the record at
  /// `record`: refused when an earlier element holds the same vertices, or when one of its sides is a
  /// side of two earlier elements. The error block goes to the console (the result files are not open
  /// yet) and names the elements, their vertices as MESH.TXT lists them and their lines.
  void add(int e, const InputPlace& record);

 private:
  /// A set of vertices, ascending, padded with 0: the vertices of an element (up to 8) or of a side (up
  /// to 4).
  template <std::size_t N>
  using Key = std::array<int, N>;
  struct KeyHash {
    template <std::size_t N>
    std::size_t operator()(const Key<N>& k) const {
      std::size_t h = 0;
      for (int v : k) h = h * 1000003u + std::size_t(v);
      return h;
    }
  };
  /// The elements that hold a side: how many, and the first two of them.
  struct SideHolders {
    int count = 0;
    int first = 0;
    int second = 0;
  };

  [[noreturn]] void refuse_twice(int earlier, int e) const;
  [[noreturn]] void refuse_side(const Key<4>& side, int n, const SideHolders& held, int e) const;
  /// The error banner and the reason.
  void head(const char* reason) const;
  /// " ELEMENT e, <type>, VERTICES ...: FILE MESH.TXT, LINE n".
  void element_line(int e) const;

  const char* routine_;
  bool solid_;
  std::vector<InputPlace> places_;  ///< the record of each element, by element number
  std::unordered_map<Key<8>, int, KeyHash> elements_;
  std::unordered_map<Key<4>, SideHolders, KeyHash> sides_;
};

}  // namespace mrx
