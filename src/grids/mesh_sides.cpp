/*
 * Detects repeated elements and overfull sides by hashing sorted vertex numbers, so listing order
 * and starting vertex do not matter. Each add stores the element's record, looks up its whole
 * vertex set, then counts it on each of its sides. The maps only accumulate, so one object must
 * see the elements of one mesh, one call per element. A refusal prints the elements involved and
 * stops at the record of the element being added.
 */
#include "grids/mesh_sides.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "grids/ug30_elements.hpp"

namespace mrx {

namespace {

/// Vertex a of a grid-30 element in the order MESH.TXT lists it: a hexahedron is listed with the last
/// two nodes of each four-node face in reverse order.
int listed_vertex(int e, int a, bool solid) {
  // Swapping 3 with 4 and 7 with 8 is its own inverse: listed position 3 reads local node 4.
  static constexpr int HEX_LISTED[8] = {1, 2, 4, 3, 5, 6, 8, 7};
  const int k = solid && UGRID.NVEN(e) == 8 ? HEX_LISTED[a - 1] : a;
  return UGRID.NVE(k, e);
}

/// The first n entries of k (at most its N) in ascending order.
template <std::size_t N>
void sort_first(std::array<int, N>& k, int n) {
  const std::size_t m = std::min(std::size_t(n), N);
  for (std::size_t i = 1; i < m; ++i)
    for (std::size_t j = i; j > 0 && k[j - 1] > k[j]; --j) std::swap(k[j - 1], k[j]);
}

}  // namespace

const char* ug30_type_name(int n) {
  switch (n) {
    case 4:
      return "TETRAHEDRON";
    case 5:
      return "PYRAMID";
    case 6:
      return "PRISM";
    default:
      return "HEXAHEDRON";
  }
}

MeshSidesCheck::MeshSidesCheck(const char* routine, bool solid, int noe)
    : routine_(routine), solid_(solid), places_(std::size_t(noe) + 1) {
  // The extra slot in places_ lets element numbers from 1 to noe index it directly.
  elements_.reserve(std::size_t(noe));
  sides_.reserve(std::size_t(noe) * (solid ? 4u : 3u));
}

void MeshSidesCheck::add(int e, const InputPlace& record) {
  const auto& U = UGRID;
  // Stored before the checks because a refusal prints this element's own record too.
  places_.at(std::size_t(e)) = record;
  const int n = U.NVEN(e);
  Key<8> vertices{};
  for (int a = 1; a <= n; ++a) vertices[std::size_t(a - 1)] = U.NVE(a, e);
  sort_first(vertices, n);
  // Triangles 7 3 9 and 9 7 3 both give the key 3 7 9 followed by zeros; the map keeps the earlier
  // element's number.
  const auto [it, fresh] = elements_.try_emplace(vertices, e);
  if (!fresh) refuse_twice(it->second, e);

  const int count = solid_ ? ug30_face_count(e) : n;
  for (int f = 1; f <= count; ++f) {
    Key<4> side{};
    int m = 2;
    if (solid_) {
      m = ug30_face_node_count(e, f);
      for (int j = 1; j <= m; ++j) side[std::size_t(j - 1)] = ug30_face_vertex(e, f, j);
    } else {
      side[0] = U.NVE(f, e);
      // The modulo closes the loop: with n = 4, edge 4 joins vertices 4 and 1.
      side[1] = U.NVE(f % n + 1, e);
    }
    // Only the copy is sorted, so a refusal can still print the side in its local order.
    Key<4> key = side;
    sort_first(key, m);
    SideHolders& held = sides_[key];
    // Tested before storing, so a third element never overwrites the second holder.
    if (held.count == 2) refuse_side(side, m, held, e);
    (held.count == 0 ? held.first : held.second) = e;
    ++held.count;
  }
}

void MeshSidesCheck::head(const char* reason) const {
  write_fmt(ECHO_UNIT, "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE ' A ' DUE TO' / 1X A",
            routine_, reason);
}

void MeshSidesCheck::element_line(int e) const {
  std::string text;
  if (solid_) text += ", " + std::string(ug30_type_name(UGRID.NVEN(e)));
  text += ", VERTICES";
  for (int a = 1; a <= UGRID.NVEN(e); ++a) text += " " + std::to_string(listed_vertex(e, a, solid_));
  text += ": " + place_text(places_.at(std::size_t(e)));
  write_fmt(ECHO_UNIT, "1X 'ELEMENT' I10 A", e, text);
}

void MeshSidesCheck::refuse_twice(int earlier, int e) const {
  head("AN ELEMENT LISTED TWICE IN MESH.TXT");
  element_line(earlier);
  element_line(e);
  stop_at(places_.at(std::size_t(e)));
}

void MeshSidesCheck::refuse_side(const Key<4>& side, int n, const SideHolders& held, int e) const {
  head(solid_ ? "A FACE OF MESH.TXT IN MORE THAN TWO ELEMENTS"
              : "AN EDGE OF MESH.TXT IN MORE THAN TWO ELEMENTS");
  std::string vertices;
  for (int j = 0; j < n; ++j) vertices += " " + std::to_string(side[std::size_t(j)]);
  write_fmt(ECHO_UNIT, "1X A",
            std::string(solid_ ? "VERTICES OF THE FACE:" : "VERTICES OF THE EDGE:") + vertices);
  element_line(held.first);
  element_line(held.second);
  element_line(e);
  stop_at(places_.at(std::size_t(e)));
}

}  // namespace mrx
