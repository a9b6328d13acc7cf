#pragma once
// The bundled example deck read and flashed as the start-up of a new run does it, and its fluid
// computed here from its component table: Peng-Robinson with the deck's binary coefficients, and the
// overall composition of its initial state.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "support/deck_start.hpp"

namespace mrx::test {

/// The example deck's six components at temperature T [R], methane at the critical pressure
/// `c1_pcrit` [psia] (the deck's 667.0 unless given).
inline PrFluidK example_fluid(double T, double c1_pcrit = 667.0) {
  const std::vector<Comp> c = {{343.01, c1_pcrit, 0.011, 16.043}, {549.58, 706.6, 0.099, 30.070},
                               {665.69, 616.1, 0.152, 44.097},    {765.22, 550.6, 0.200, 58.123},
                               {913.68, 438.7, 0.300, 86.177},    {1111.86, 306.0, 0.490, 142.285}};
  const double low[6][6] = {{0},
                            {0.0025},
                            {0.0083, 0.0017},
                            {0.0149, 0.0052, 0.0010},
                            {0.0286, 0.0144, 0.0063, 0.0023},
                            {0.0543, 0.0344, 0.0212, 0.0132, 0.0045}};
  std::vector<Vec> k(6, Vec(6, 0.0));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < i; ++j) k[i][j] = k[j][i] = low[i][j];
  return PrFluidK(c, k, T);
}

/// The overall composition of every block of the example's initial state.
inline const Vec EXAMPLE_FEED{0.40, 0.08, 0.06, 0.05, 0.11, 0.30};
/// The example's injection gas (85 % C1, 10 % C2, 5 % C3).
inline const Vec EXAMPLE_GAS{0.85, 0.10, 0.05, 0.0, 0.0, 0.0};

/// The example's oil mixed with its injection gas, `gas_share` of the mixture being gas.
inline Vec oil_with_injection_gas(double gas_share) {
  Vec z(6);
  for (int i = 0; i < 6; ++i) z[i] = (1.0 - gas_share) * EXAMPLE_FEED[i] + gas_share * EXAMPLE_GAS[i];
  return z;
}

/// The initial-composition row of the example deck for `z`: each mole fraction after two blanks with
/// `decimals` decimals, the row led by one blank.
inline std::string composition_row(const Vec& z, int decimals) {
  std::string row = " ";
  for (const double zi : z) {
    char field[32];
    std::snprintf(field, sizeof field, "  %.*f", decimals, zi);
    row += field;
  }
  return row;
}

/// The example deck, its initial pressure replaced by `pressure`, written to dir and read by the
/// readers in the main program's order; then the equation-of-state set-up, the initial flash of all
/// blocks, the phase densities and the first saturations. With `solubility` the deck's ISOLU is 1.
inline void read_and_flash_example(const std::filesystem::path& dir, const std::string& pressure,
                                   bool solubility = false) {
  std::string text = read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  if (solubility) {
    const std::string options = "   3    1     0          0      0\n";
    ASSERT_NE(text.find(options), std::string::npos);
    text.replace(text.find(options), options.size(), "   3    1     0          0      1\n");
  }
  const std::string at = "CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n";
  ASSERT_NE(text.find(at), std::string::npos);
  text.replace(text.find(at), at.size(), "CC   INITIAL PRESSURE (PSIA)\nCC\n   " + pressure + "\n");
  write_file(dir / "INPUT.DAT", text);
  read_static_sections();
  ASSERT_EQ(RUNCONTROL.ISTART, 1);
  FLASH_INIT_ALL();
  DENS();
  SATINIT();
}

}  // namespace mrx::test
