#pragma once
// The foam deck (tests/decks/foam) on each foam model: the records that take the place of its table
// model's, from the IFOAM value to its last table line, and the capillary pressure the
// population-balance model needs for its coalescence.
#include <stdexcept>
#include <string>
#include <utility>

namespace mrx::test {

/// The table model's records of the deck, from its switch to its last table line.
inline const std::string TABLE_RECORDS_FROM = "CC   IFOAM\nCC\n   1\n";
inline const std::string TABLE_RECORDS_TO = "   5.0  1.0  1.5  3.0  6.0  12.0  18.0  24.0\n";

/// The deck with its foam records replaced by `records` (from the IFOAM value on).
inline std::string with_foam_records(std::string deck, const std::string& records) {
  const auto from = deck.find(TABLE_RECORDS_FROM);
  const auto to = deck.find(TABLE_RECORDS_TO);
  if (from == std::string::npos || to == std::string::npos)
    throw std::runtime_error("foam records not found");
  return deck.replace(from, to + TABLE_RECORDS_TO.size() - from, "CC   IFOAM\nCC\n" + records);
}

/// The deck without its oil dissolution (IFOSW 0): its surfactant then sets the foam alone, not the
/// water-oil tension and with it the relative permeabilities and capillary pressures.
inline std::string without_oil_dissolution(std::string deck) {
  const std::string from = "CC   IFOSW\nCC\n   1\n", to = "   3.0E-6  14.7  62.4  0.0005\n";
  const auto a = deck.find(from);
  const auto b = deck.find(to);
  if (a == std::string::npos || b == std::string::npos) throw std::runtime_error("oil dissolution not found");
  return deck.replace(a, b + to.size() - a, "CC   IFOSW\nCC\n   0\n");
}

/// The mobility-reduction model: foam above 50 ppm and below So = 0.5, RFMAX 10 at the reference gas
/// velocity 1 ft/day, thinning exponent 0.7, the band 0.715 -+ 0.015 in water saturation, which the
/// water, drained from 0.75 towards 0.69, crosses.
inline const std::string MRF_RECORDS =
    "   2\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   CSTAR SOSTAR RFMAX VELGR SHRTN EPXLO\nCC\n"
    "   50.0  0.5  10.0  1.0  0.7  0.015\nCC\nCC   SWSTAR\nCC\n   0.715\n";

/// The population-balance model: a texture of at most ANFS = 1e8 bubbles/ft3 where the surfactant
/// reaches 500 ppm and the oil stays below 0.9, the texture form IFO3LE (1 local equilibrium, 2 one
/// implicit step of BETAF dnf/dt a step) with its BETAF.
inline std::string popbal_records(int IFO3LE, const std::string& BETAF) {
  return "   3\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   AKFP0 AKFM0 AKFM20 ANFS PCSM CF3SR ALPHF XTRPF "
         "SOLIM\nCC\n"
         "   1.0E6  1.0  0.5  1.0E8  20.0  500.0  2.0E-10  0.0  0.9\nCC\nCC   IFO3LE BETAF\nCC\n   " +
         std::to_string(IFO3LE) + "  " + BETAF + "\n";
}

/// The J-function capillary pressure (ICPRES 1) with its water-oil and water-gas tensions, from which
/// the population-balance model's capillary coalescence comes.
inline const std::pair<std::string, std::string> CAPILLARY_PRESSURE = {
    "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     0     0     0     0     0\n",
    "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     1     0     0     0     0\nCC\nCC   EPC "
    "CPC\nCC\n   2.0  0.3\nCC\nCC   RIFTWO RIFTWG\nCC\n   30.0  50.0\n"};

}  // namespace mrx::test
