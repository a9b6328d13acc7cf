#pragma once
// The quarter five-spot waterflood of the whole-run tests: the one-dimensional waterflood deck's dead
// oil of n-C6 and n-C10 (constant viscosities, water 0.5 cp, oil 2 cp, Corey curves, no capillary
// pressure) in a square of 200 ft by 200 ft by 10 ft, 1000 md, at 3500 psia, water injected at a
// constant molar rate in one corner and the producer at 3500 psia in the opposite one, to one pore
// volume; on n x n Cartesian blocks of grid type 21.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx::test::five_spot {

// The square and the deck's rock and water data.
constexpr double SIDE = 200.0, THICKNESS = 10.0, POROSITY = 0.2, P_INIT = 3500.0;
constexpr double CF = 5e-6, PF = 14.7, CW = 3e-6, PW = 14.7, DENSWS = 3.467;
/// Water injection rate [lb-mole/d].
constexpr double QW = 2800.0;
/// Water cut that marks breakthrough.
constexpr double BREAKTHROUGH_CUT = 0.01;
/// Pore volumes injected at which the oil recovered is compared; at 0.1, before breakthrough, the
/// recovery has a closed form.
constexpr double PVI[3] = {0.1, 0.5, 1.0};

/// Initial pore volume of the square at the initial pressure [ft3].
inline double initial_pore_volume() {
  return SIDE * SIDE * THICKNESS * POROSITY * (1.0 + CF * (P_INIT - PF));
}
/// Days to inject one initial pore volume of water at its density at the initial pressure.
inline double days_per_pore_volume() {
  return initial_pore_volume() * DENSWS * (1.0 + CW * (P_INIT - PW)) / QW;
}

inline std::string fixed(double x, const char* format = "%.6f") {
  char s[32];
  std::snprintf(s, sizeof s, format, x);
  return s;
}

/// The waterflood deck's text with the edits both grids take: room for the mesh's connections and for
/// a history record every step, table reports at the compared pore volumes and no profiles, the flood
/// to one pore volume with steps of up to DTMAX days, the injection rate.
inline std::string flood_deck(const std::string& DTMAX = "10.0") {
  const std::string src =
      test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "waterflood-1d" / "INPUT.DAT");
  const double d = days_per_pore_volume();
  std::string tables;
  for (double v : PVI) tables += "   " + fixed(v * d) + "  1  1  0  0  0  0  1\n";
  const std::string TPR = "CC   TPR MPRP MPRSAT MPRIND MPROMFR MPRPMFR MPRPRO MPRATES\nCC\n";
  return test::edited(
      src,
      {{"\n      7      10    10    10    2000    1       1000\n",
        "\n     61      10    10    10   50000    1       1000\n"},
       {"   1\nCC\n" + TPR + "   200.0  1  1  0  0  0  0  1\n", "   3\nCC\n" + TPR + tables},
       {"   2\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n   100.0  1  0  0  0\n   200.0  1  0  0  0\n",
        "   0\n"},
       {"  200.0    0.1    2    0.0    0.0\n", "  " + fixed(PVI[2] * d) + "    0.1    2    0.0    0.0\n"},
       {"    1.0   0.01   0.02   0.10   0.01   0.50\n",
        "   " + DTMAX + "   0.01   0.02   0.10   0.01   0.50\n"},
       {"   140.0    1.0    0    1    6000.0\n",
        "  " + fixed(QW, "%.1f") + "    1.0    0    1    6000.0\n"}});
}

/// The flood on n x n Cartesian blocks of grid type 21, wells in blocks (1, 1) and (n, n).
inline std::string cartesian_deck(int n, const std::string& DTMAX = "10.0") {
  const std::string N = std::to_string(n), dx = fixed(SIDE / n);
  return test::edited(
      flood_deck(DTMAX),
      {{"\n    100    1    1    3", "\n    " + N + "   " + N + "    1    3"},
       {"\n    12     0\n", "\n    21     0\n"},
       {"\n   100     1     1\n", "\n    " + N + "    " + N + "     1\n"},
       {"\n   100     1     3     1     1\n", "\n    " + N + "    " + N + "     3     1     1\n"},
       {"CC   DX(FT)\nCC\n   10.0\n", "CC   DX(FT)\nCC\n   " + dx + "\n"},
       {"CC   DY(FT)\nCC\n   10.0\n", "CC   DY(FT)\nCC\n   " + dx + "\n"},
       {"CC   IPRESS IPREC METHSL OMEGA\nCC\n     1", "CC   IPRESS IPREC METHSL OMEGA\nCC\n     2"}});
}

}  // namespace mrx::test::five_spot
