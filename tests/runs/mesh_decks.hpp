#pragma once
// Small element-grid decks for whole runs: the bundled example's fluid, initial state and wells on a
// mesh of grid type 20 or 30, written with their MESH.TXT into a directory.
#include <filesystem>
#include <string>

#include "support/deck_start.hpp"
#include "support/mesh_file.hpp"

namespace mrx::test {

/// A deck record with its comment lines.
inline std::string record(const std::string& title, const std::string& values) {
  return "CC\nCC   " + title + "\nCC\n" + values + "\n";
}

/// The bundled example deck on an element grid of grid type igeom with nbm vertices (NLAYM 3 on grid
/// type 30): two wells at the control volumes `wells` (with `layers`, the LZLAST record of grid type
/// 30), one rock value for every element, CF for every block, the compressed-row pressure solver.
inline std::string mesh_deck(int igeom, int nbm, const std::string& layers, const std::string& wells) {
  const std::string example =
      read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const std::string head = example.substr(0, example.find("CC   IGEOM: GRID TYPE"));
  const std::string tail = example.substr(example.find("CC   CW(1/PSI)  PW(PSIA)  DENSWS"));
  std::string reservoir = "CC   IGEOM INUG\nCC\n    " + std::to_string(igeom) + "     0\n" +
                          record("NW IWMODEL", "     2     0") + record("RW", "  0.25  0.25");
  if (!layers.empty()) reservoir += record("LZLAST", layers);
  reservoir += record("IWCV OF EACH WELL", wells) + record("KPOR", "     0") + record("POR", "  0.20");
  for (const char* d : {"X", "Y", "Z"})
    reservoir += record(std::string("KPERM") + d, "     0") +
                 record(std::string("PERM") + d, *d == 'Z' ? "  10.0" : " 100.0");
  for (const char* c : {"XY", "XZ", "YX", "YZ", "ZX", "ZY"})
    reservoir += record(std::string("MPERM") + c, "     0") + record(std::string("PERM") + c, "   0.0");
  std::string cf;
  for (int i = 0; i < nbm; ++i) cf += " 5.0E-6";
  reservoir += record("CF(1..NBM) PF", cf + " 14.7") + "CC\n";
  Edits edits = {{"     10   10    3    3    6    0    2    1      0        0\n",
                  "     10   10    3    3    6    0    2    1      1        0\nCC\nCC   IGEOM NBM\n    " +
                      std::to_string(igeom) + "    " + std::to_string(nbm) + "\n"},
                 {"     2     1     1    1.0\n", "     1     1     1    1.0\n"}};
  if (igeom == 30)
    edits.push_back({"     61      10    10    10    2000    1       1000\n",
                     "     61      10    10    10    2000    1       1000\nCC\nCC   NLAYM\n     3\n"});
  return edited(head + reservoir + tail, edits);
}

/// Grid type 20: 4 x 4 squares of 50 ft, 30 ft thick, wells at opposite corners.
inline void write_grid20_run(const std::filesystem::path& dir, const Edits& options) {
  write_file(dir / "INPUT.DAT", edited(mesh_deck(20, 25, "", "     1    25"), options));
  Mesh m = quad_mesh(4, 4, 200, 200);
  m.dz = 30;
  write_file(dir / "MESH.TXT", mesh_text(m));
}

/// Grid type 30: 4 x 4 x 2 hexahedra of 10 ft columns, one well of three nodes down an interior column.
inline void write_grid30_run(const std::filesystem::path& dir, const Edits& options) {
  write_file(dir / "INPUT.DAT",
             edited(mesh_deck(30, 75, "     3     1", "    13    38    63\n    37"), options));
  Solid m = hex_mesh(4, 4, 2, 40.0, 40.0, 2.0);
  for (double& z : m.z) z = z == 0 ? 0 : z == 1 ? 10 : 30;
  write_file(dir / "MESH.TXT", solid_text(m));
}

}  // namespace mrx::test
