#pragma once
// Decks on grid type 20: a block-grid deck's dimension record given the grid-type record and its
// reservoir section up to the water data replaced by one of the element grid (wells by control volume,
// one rock value for every element, CF for every block); the bundled example deck so moved, with the
// compressed-row pressure solver.
#include <filesystem>
#include <string>

#include "support/deck_start.hpp"

namespace mrx::test {

/// Rock of the element-grid reservoir section: one value for every element, as the deck gives them.
struct Grid20Rock {
  std::string POR = "0.20", PERMX = "100.0", PERMY = "100.0", PERMZ = "10.0";
};

/// The reservoir section of grid type 20 for a mesh of at most `nbm` vertices and elements, the two
/// wells in control volumes `injector` and `producer`, up to the water data.
inline std::string grid20_reservoir(int nbm, int injector, int producer, const Grid20Rock& rock = {}) {
  std::string cf;
  for (int i = 0; i < nbm; ++i) cf += " 5.0E-6";
  return "CC   IGEOM INUG\nCC\n    20     0\nCC\nCC   NW IWMODEL\nCC\n     2     0\nCC\nCC   RW\nCC\n  0.25  "
         "0.25\n"
         "CC\nCC   IWCV OF EACH WELL\nCC\n " +
         std::to_string(injector) + " " + std::to_string(producer) +
         "\nCC\nCC   KPOR\nCC\n     0\nCC\nCC   POR\nCC\n  " + rock.POR +
         "\nCC\nCC   KPERMX\nCC\n     0\nCC\nCC   PERMX\nCC\n  " + rock.PERMX +
         "\nCC\nCC   KPERMY\nCC\n     0\nCC\nCC   PERMY\nCC\n  " + rock.PERMY +
         "\nCC\nCC   KPERMZ\nCC\n     0\nCC\nCC   PERMZ\nCC\n   " + rock.PERMZ +
         "\nCC\nCC   MPERMXY\nCC\n     0\nCC\nCC   PERMXY\nCC\n    0.0\nCC\nCC   MPERMXZ\nCC\n     0\nCC\nCC "
         "  PERMXZ\nCC\n    0.0\n"
         "CC\nCC   MPERMYX\nCC\n     0\nCC\nCC   PERMYX\nCC\n    0.0\nCC\nCC   MPERMYZ\nCC\n     0\nCC\nCC   "
         "PERMYZ\nCC\n    0.0\n"
         "CC\nCC   MPERMZX\nCC\n     0\nCC\nCC   PERMZX\nCC\n    0.0\nCC\nCC   MPERMZY\nCC\n     0\nCC\nCC   "
         "PERMZY\nCC\n    0.0\n"
         "CC\nCC   CF(1..NBM) PF\nCC\n" +
         cf + " 14.7\nCC\n";
}

/// The block-grid deck text on grid type 20: its dimension record `dims` (whose IGEOMREC, the ninth
/// value, is 0) followed by the grid-type record for `nbm` blocks, and its reservoir section from the
/// grid-type record to the water data replaced by `reservoir`.
inline std::string on_grid20(const std::string& deck, const std::string& dims, int nbm,
                             const std::string& reservoir) {
  const std::string head = deck.substr(0, deck.find("CC   IGEOM: GRID TYPE"));
  const std::string tail = deck.substr(deck.find("CC   CW(1/PSI)  PW(PSIA)  DENSWS"));
  std::string with_record = dims;
  const auto at = with_record.rfind("0        0\n");
  if (at == std::string::npos) throw std::runtime_error("no IGEOMREC 0 in the dimension record: " + dims);
  with_record.replace(at, 1, "1");
  return edited(head + reservoir + tail,
                {{dims, with_record + "CC\nCC   IGEOM NBM\n    20    " + std::to_string(nbm) + "\n"}});
}

/// The example deck for a mesh of at most `nbm` vertices and elements, the two wells in control volumes
/// `injector` and `producer`.
inline std::string grid20_deck(int nbm = 25, int injector = 1, int producer = 25) {
  const std::string example =
      read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  return edited(on_grid20(example, "     10   10    3    3    6    0    2    1      0        0\n", nbm,
                          grid20_reservoir(nbm, injector, producer)),
                {{"     2     1     1    1.0\n", "     1     1     1    1.0\n"}});
}

}  // namespace mrx::test
