#pragma once
// The bundled example deck on grid type 20: its fluid, output control, initial state and wells, with
// the dimension section of grid type 20 and a reservoir section of the element grid (wells by control
// volume, one rock value for every element, CF for every block, the compressed-row pressure solver).
#include <filesystem>
#include <string>

#include "support/deck_start.hpp"

namespace mrx::test {

/// The deck for a mesh of at most `nbm` vertices and elements, the two wells in control volumes
/// `injector` and `producer`.
inline std::string grid20_deck(int nbm = 25, int injector = 1, int producer = 25) {
  const std::string example = read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const std::string head = example.substr(0, example.find("CC   IGEOM: GRID TYPE"));
  const std::string tail = example.substr(example.find("CC   CW(1/PSI)  PW(PSIA)  DENSWS"));
  std::string cf;
  for (int i = 0; i < nbm; ++i) cf += " 5.0E-6";
  const std::string reservoir =
      "CC   IGEOM INUG\nCC\n    20     0\nCC\nCC   NW IWMODEL\nCC\n     2     0\nCC\nCC   RW\nCC\n  0.25  0.25\n"
      "CC\nCC   IWCV OF EACH WELL\nCC\n " + std::to_string(injector) + " " + std::to_string(producer) +
      "\nCC\nCC   KPOR\nCC\n     0\nCC\nCC   POR\nCC\n  0.20\n"
      "CC\nCC   KPERMX\nCC\n     0\nCC\nCC   PERMX\nCC\n  100.0\nCC\nCC   KPERMY\nCC\n     0\nCC\nCC   PERMY\nCC\n  100.0\n"
      "CC\nCC   KPERMZ\nCC\n     0\nCC\nCC   PERMZ\nCC\n   10.0\n"
      "CC\nCC   MPERMXY\nCC\n     0\nCC\nCC   PERMXY\nCC\n    0.0\nCC\nCC   MPERMXZ\nCC\n     0\nCC\nCC   PERMXZ\nCC\n    0.0\n"
      "CC\nCC   MPERMYX\nCC\n     0\nCC\nCC   PERMYX\nCC\n    0.0\nCC\nCC   MPERMYZ\nCC\n     0\nCC\nCC   PERMYZ\nCC\n    0.0\n"
      "CC\nCC   MPERMZX\nCC\n     0\nCC\nCC   PERMZX\nCC\n    0.0\nCC\nCC   MPERMZY\nCC\n     0\nCC\nCC   PERMZY\nCC\n    0.0\n"
      "CC\nCC   CF(1..NBM) PF\nCC\n" + cf + " 14.7\nCC\n";
  return edited(head + reservoir + tail,
                {{"     10   10    3    3    6    0    2    1      0        0\n",
                  "     10   10    3    3    6    0    2    1      1        0\nCC\nCC   IGEOM NBM\n    20    " +
                      std::to_string(nbm) + "\n"},
                 {"     2     1     1    1.0\n", "     1     1     1    1.0\n"}});
}

}  // namespace mrx::test
