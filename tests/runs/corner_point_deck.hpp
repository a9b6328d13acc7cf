#pragma once
// Corner-point decks from Cartesian ones: the records of a grid-type-50 reservoir section and the
// dimension and water records that go with it.
#include <stdexcept>
#include <string>

#include "support/cp_mesh.hpp"
#include "support/deck_start.hpp"

namespace mrx::test {

/// The deck text with the stretch from the line holding `from` up to (not including) the line holding
/// `to` replaced by `text`.
inline std::string replaced_between(const std::string& deck, const std::string& from, const std::string& to,
                                    const std::string& text) {
  const auto f = deck.find(from);
  if (f == std::string::npos) throw std::runtime_error("deck stretch not found: " + from);
  const auto a = deck.rfind('\n', f) + 1;
  const auto t = deck.find(to, a);
  if (t == std::string::npos) throw std::runtime_error("deck stretch not found: " + to);
  const auto b = deck.rfind('\n', t) + 1;
  return deck.substr(0, a) + text + deck.substr(b);
}

/// A record group: its three comment lines and the record.
inline std::string group(const std::string& name, std::string record) {
  if (!record.empty() && record.back() == '\n') record.pop_back();
  return "CC\nCC   " + name + "\nCC\n" + record + "\n";
}

/// The corner-point records of a reservoir section from the grid type to the rock compressibility,
/// standing in for the Cartesian ones from the line after the grid type's first comment line up to the
/// water's group: two wells of radius 0.25 ft at the given locations, one porosity, diagonal
/// permeabilities kx, ky, kz and no cross terms, CF and PF 14.7.
inline std::string cp_reservoir_records(const std::string& wells, double por, double kx, double ky, double kz,
                                        double cf) {
  std::string s = group("IGEOM INUG", "    50     0").substr(3) + group("NW IWMODEL", "     2     0") +
                  group("RW", "  0.25  0.25") + group("LX LY IDIR LZFIRST LZLAST", wells);
  const char* NAMES[7] = {"POR", "PERMX", "PERMY", "PERMZ", "PERMXY", "PERMXZ", "PERMYZ"};
  const double values[7] = {por, kx, ky, kz, 0.0, 0.0, 0.0};
  for (int a = 0; a < 7; ++a) s += group("ONE VALUE", "     0") + group(NAMES[a], num(values[a]));
  return s + group("CF PF", num(cf) + "  14.7") + "CC\n";
}

/// The dimension section's limits line, given without its last two values, with IGEOMREC 1 and the
/// grid-type record of grid type 50 with nb cells after it.
inline std::string cp_limits(const std::string& limits, int nb) {
  return limits + "      1        0\nCC\nCC   IGEOM NBM\n    50  " + std::to_string(nb) + "\n";
}

/// The water record of the corner-point reader: the deck's MW and VISCW, and no constant gas and oil
/// viscosities or densities (the fluid's own hold).
inline std::string cp_water_record(const std::string& mw_viscw) {
  return mw_viscw + "   0.0   0.0   0.0   0.0\n";
}

/// The bundled example deck `example` on a corner-point lattice of 5 x 5 x 3 cells (75 blocks) with the
/// compressed-row pressure solver: the injector down the first column, the producer in the far corner,
/// porosity 0.2, permeabilities 100, 100 and 10 md, CF 5e-6.
inline std::string example_on_corner_point_lattice(const std::string& example) {
  const std::string deck =
      edited(example, {{"     10   10    3    3    6    0    2    1      0        0\n",
                        cp_limits("      5    5    3    3    6    0    2    1", 75)},
                       {"   18.0    0.7\n", cp_water_record("   18.0    0.7")},
                       {"\n     2     1     1    1.0\n", "\n     1     1     1    1.0\n"}});
  return replaced_between(
      deck, "CC   IGEOM: GRID TYPE", "CC   CW(1/PSI)",
      cp_reservoir_records("     1     1     3     1     3\n     5     5     3     3     3", 0.2, 100.0,
                           100.0, 10.0, 5.0e-6));
}

}  // namespace mrx::test
