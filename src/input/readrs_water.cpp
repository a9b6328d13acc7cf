// READRS, rock compressibility, water, temperatures and run switches, with the temperature-dependent
// constants derived from the reservoir temperature.
#include <algorithm>
#include <span>
#include <string>

#include "core/format.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/rockfluid.hpp"
#include "data/runcontrol.hpp"
#include "data/sizes.hpp"
#include "data/temperatures.hpp"
#include "data/ugrid.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

constexpr std::string_view CF_FORMAT = "/ 9X 'CF' 5X / 10ES13.4E3";
constexpr std::string_view CF_PF_FORMAT = "/ 9X 'CF' 8X 'PF' / 1X 2E10.3";

/// The rock compressibilities of blocks 1..nb.
std::span<const double> cf_values(int nb) {
  return {GRID.CF.data(), std::size_t(std::max(nb, 0))};
}

}  // namespace

void readrs_rock_water_and_switches(ListReader& deck, ReadrsWork& w) {
  auto& G = GRID;
  auto& RF = ROCKFLUID;
  auto& RC = RUNCONTROL;

  // Rock compressibility and its reference pressure.
  const int NBM = SIZES.NBM;
  switch (w.variant->compressibility) {
    case CompressibilityRecord::FORM_SWITCH: {
      // One value for all blocks, or NB values in block order; then PF.
      int MCF = 0;
      deck.skip_comments();
      deck.read("MCF", MCF);
      write_fmt(ECHO_UNIT, "/ 9X 'MCF' / 5X I4", MCF);
      if (MCF == 0) {
        read_one_value(deck, "CF", block_values(G.CF), G.NB);
        check_read_value("READRS", "CF", G.CF(1), NON_NEGATIVE);
        write_fmt(ECHO_UNIT, CF_FORMAT, G.CF(1));
      } else {
        deck.skip_comments();
        deck.read("CF", values(G.CF, G.NB));
        remember_place("CF", deck.record_place());
        check_read_values("READRS", "CF", cf_values(G.NB), NON_NEGATIVE);
        write_fmt(ECHO_UNIT, CF_FORMAT, items(G.CF, G.NB));
      }
      deck.skip_comments();
      deck.read("PF", G.PF);
      check_read_value("READRS", "PF", G.PF, POSITIVE);
      write_fmt(ECHO_UNIT, "/ 9X 'PF' / 1X E10.3", G.PF);
      break;
    }
    case CompressibilityRecord::EVERY_BLOCK:
      // CF of every allocated block, then PF, echoed two a line under a repeated heading.
      deck.skip_comments();
      // NBM is the control-volume count NOV of the mesh on grid type 20, the limit of the dimension
      // section on 30.
      readrs_mesh_list_hint(
          deck, "CF",
          NBM == UGRID.NOV
              ? "NOV = " + std::to_string(NBM) + " VALUES, ONE PER CONTROL VOLUME OF MESH.TXT"
              : "NBM = " + std::to_string(NBM) + " VALUES, THE BLOCK LIMIT OF THE DIMENSION SECTION (NOV = " +
                    std::to_string(UGRID.NOV) + " OF MESH.TXT)");
      deck.read("CF PF", values(G.CF, NBM), G.PF);
      // The set-up names the list when the pore volumes it makes are out of range.
      remember_place("CF", deck.record_place());
      check_read_values("READRS", "CF", cf_values(G.NB), NON_NEGATIVE);
      check_read_value("READRS", "PF", G.PF, POSITIVE, NBM);
      write_fmt(ECHO_UNIT, CF_PF_FORMAT, items(G.CF, NBM), G.PF);
      break;
    case CompressibilityRecord::ONE_VALUE:
      deck.skip_comments();
      deck.read("CF PF", G.CF(1), G.PF);
      check_read_value("READRS", "CF", G.CF(1), NON_NEGATIVE);
      check_read_value("READRS", "PF", G.PF, POSITIVE, 1);
      write_fmt(ECHO_UNIT, CF_PF_FORMAT, G.CF(1), G.PF);
      for (int n = 2; n <= G.NB; ++n) G.CF(n) = G.CF(1);
      break;
  }

  // Water, and with it the constant viscosities and densities of the other phases where a build
  // reads them.
  deck.skip_comments();
  deck.read("CW PW DENSWS", RF.CW, RF.PW, RF.DENSWS);
  // The water's volume falls with pressure (0 keeps it constant); reference pressures are absolute.
  check_read_value("READRS", "CW", RF.CW, NON_NEGATIVE, 0);
  check_read_value("READRS", "PW", RF.PW, POSITIVE, 1);
  check_read_value("READRS", "DENSWS", RF.DENSWS, POSITIVE, 2);
  deck.skip_comments();
  if (w.variant->fluid_constants)
    deck.read("MW VISCW VISCG VISCO DENG DENO", RF.MW, RF.VISCW, RF.VISCG, RF.VISCO, RF.DENG, RF.DENO);
  else
    deck.read("MW VISCW", RF.MW, RF.VISCW);
  // Water weighs 18.015 lb/lb-mole, heavy water 20.03, and a brine's mean molecular weight rises to
  // about 22 at halite saturation; a value outside is a slip (1.8E11), and the water's mass densities
  // and the echo's F10.4 field follow it.
  constexpr ValueRange WATER_MOLECULAR_WEIGHT{16.0, 30.0, false, false, "16 TO 30 LB/LB-MOLE"};
  check_read_value("READRS", "MW", RF.MW, WATER_MOLECULAR_WEIGHT, 0);
  check_read_value("READRS", "VISCW", RF.VISCW, POSITIVE, 1);
  if (w.variant->fluid_constants) {
    // A constant viscosity or density of 0 leaves the phase to the viscosity model or the equation of
    // state.
    check_read_value("READRS", "VISCG", RF.VISCG, NON_NEGATIVE, 2);
    check_read_value("READRS", "VISCO", RF.VISCO, NON_NEGATIVE, 3);
    check_read_value("READRS", "DENG", RF.DENG, NON_NEGATIVE, 4);
    check_read_value("READRS", "DENO", RF.DENO, NON_NEGATIVE, 5);
  }
  write_fmt(ECHO_UNIT, "9X 'CW' 8X 'PW' 4X 'DENSWS' / 1X 2E10.3 F10.4 / 9X 'MW' 5X 'VISCW(CP)' / 1X 2F10.4",
            RF.CW, RF.PW, fitted(RF.DENSWS), fitted(RF.MW), fitted(RF.VISCW));
  if (w.variant->fluid_constants)
    write_list(ECHO_UNIT, "VISCG,VISCO,DENG,DENO:", RF.VISCG, RF.VISCO, RF.DENG, RF.DENO);

  // Reservoir temperature and what the equation of state derives from it.
  deck.skip_comments();
  deck.read("TEMPF", RF.TEMPF);
  check_read_value("READRS", "TEMPF", RF.TEMPF, ABOVE_ABSOLUTE_ZERO_F);
  write_fmt(ECHO_UNIT, "6X 'TEMPF(F)' / 1X F10.3", fitted(RF.TEMPF));
  derive_reservoir_temperature();

  // Standard conditions.
  deck.skip_comments();
  deck.read("TFSTD PSTD", RF.TFSTD, RF.PSTD);
  check_read_value("READRS", "TFSTD", RF.TFSTD, ABOVE_ABSOLUTE_ZERO_F);
  write_fmt(ECHO_UNIT, "6X 'TFSTD(F)' 3X 'PSTD(PSI)' / 1X 2F10.3", fitted(RF.TFSTD), fitted(RF.PSTD));
  derive_standard_temperature();

  // Run switches.
  deck.skip_comments();
  deck.read("IUPSTW", RC.IUPSTW);
  write_fmt(ECHO_UNIT, "/ 5X 'IUPSTW' / 8X I3", RC.IUPSTW);
  deck.skip_comments();
  deck.read("ITC", RC.ITC);
  write_fmt(ECHO_UNIT, "/ 8X 'ITC' / 8X I3", RC.ITC);
  deck.skip_comments();
  deck.read("ISTART ISTORE", RC.ISTART, RC.ISTORE);
  write_fmt(ECHO_UNIT, "/ 5X 'ISTART' 4X 'ISTORE' / 10X I1 9X I1", RC.ISTART, RC.ISTORE);
  readrs_require_range("ISTART", RC.ISTART, 0, 2);
  readrs_require_range("ISTORE", RC.ISTORE, 0, 1);
  deck.skip_comments();
  deck.read("MDT", RC.MDT);
  write_fmt(ECHO_UNIT, "/ 8X 'MDT' / 10X I1", RC.MDT);
  readrs_require_range("MDT", RC.MDT, 0, 1);
}

}  // namespace mrx
