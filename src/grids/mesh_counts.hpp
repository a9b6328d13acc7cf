#pragma once
// The line a fault in the lists of MESH.TXT adds to its message: the lists follow the counts of the
// file's head, so a list that ends early (a comment line or the end of the file where a value should
// stand) most often means that a count does not match the mesh.
#include <string>

namespace mrx {

/// The hint for the counts as the head of MESH.TXT gave them ("NOE = 25 (LINE 4) AND NOV = 36 (LINE 6)").
inline std::string mesh_counts_hint(const std::string& counts) {
  return "THE LISTS OF MESH.TXT FOLLOW THE COUNTS OF ITS HEAD, " + counts +
         ": A LIST THAT ENDS BEFORE ITS COUNT MEANS THAT A COUNT DOES NOT MATCH THE MESH";
}

}  // namespace mrx
