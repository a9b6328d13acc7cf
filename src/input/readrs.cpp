// READRS and READRS_BLOCKORD: the readers of the reservoir section of a Cartesian deck, with the
// per-block lists in natural order and in block order. Both run one frame: it allocates the work arrays
// and the transmissibility multipliers, echoes the title lines and runs the stretches of the section in
// deck order; the build only picks its variant.
#include <new>
#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/grid.hpp"
#include "data/relperm.hpp"
#include "data/sizes.hpp"
#include "data/unit_numbers.hpp"
#include "input/corey_records.hpp"
#include "input/input.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

constexpr int TITLE_LINES = 7;

}  // namespace

void readrs_error_head(std::string_view reason) {
  write_fmt(ECHO_UNIT, "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READRS DUE TO' 1X A",
            reason);
}

void readrs_refuse_value(std::string_view name, int value, std::string_view allowed) {
  readrs_error_head("IMPROPER VALUE OF " + std::string(name));
  write_fmt(ECHO_UNIT, "1X A ' =' I6 3X '(ALLOWED: ' A ')'", name, value, allowed);
  stop_at_last_read();
}

void readrs_require_range(std::string_view name, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return;
  const std::string allowed = lo + 1 == hi ? std::to_string(lo) + " OR " + std::to_string(hi)
                                           : std::to_string(lo) + " TO " + std::to_string(hi);
  readrs_refuse_value(name, value, allowed);
}

const RockFluidLayout NATURAL_ROCK_FLUID = {
    "/ 2X '----JERALD MODEL WAS CHOSEN----'",
    true,
    {{"SRW", "SRC", "PR0W", "PR0C", "C1W", "C1C", "C2W", "C2C"}, "BSR"},
    false,
    "/ 6X 'IHYSTPH1' 6X 'IHYSTPH2' 6X 'IHYSTPH3' / 9X 3(I3 8X)",
    "7X 'SATTOLHYST' 'ILAND' / 1X F9.5 6X I1",
    false};
const RockFluidLayout BLOCK_ROCK_FLUID = {
    "/ 2X '----JERALD MODEL IS CHOSEN----'",
    false,
    {{"SRW2P", "SRC2P", "PRW2P", "PRC2P", "C1W", "C1C", "C2W", "C2C"}, "BSR"},
    true,
    "/ 6X 'IHYSTPH1' 6X 'IHYSTPH2' 6X 'IHYSTPH3' / 9X I1 12X I1 14X I1",
    "7X 'SATTOLHYST' 5X 'ILAND' / 7X F9.5 10X I1",
    true};
// The corner-point build writes the block-order records, record 4 of the Jerauld model under its two
// labels.
const RockFluidLayout CORNER_POINT_ROCK_FLUID = {
    BLOCK_ROCK_FLUID.jerauld_banner,  BLOCK_ROCK_FLUID.reads_BJER3,
    BLOCK_ROCK_FLUID.qvkr3p_files,    BLOCK_ROCK_FLUID.bsr_switches_in_file,
    BLOCK_ROCK_FLUID.digit_echo,      BLOCK_ROCK_FLUID.tolerance_echo,
    BLOCK_ROCK_FLUID.report_by_lines, true};

void readrs_allocate_multipliers() {
  const long ncell = long(SIZES.NXM) * SIZES.NYM * SIZES.NZM;
  readrs_allocate_or_stop([&] { GRID.TMULT3.allocate(ncell); });
  readrs_allocate_or_stop([&] { GRID.TMULT2.allocate(ncell); });
  readrs_allocate_or_stop([&] { GRID.TMULT1.allocate(ncell); });
}

void readrs_title_block(ListReader& deck, ReadrsWork& w) {
  for (int i = 0; i < 3; ++i) write_line(ECHO_UNIT, "");
  for (int i = 0; i < TITLE_LINES; ++i) {
    w.TITLE = deck.read_title();
    write_fmt(ECHO_UNIT, "1X A70", w.TITLE);
  }
}

const ReadrsVariant READRS_NATURAL = {
    ListOrder::NATURAL, "6X 2(I3 2X) 4X I3 9X I3 9X I3 2X F16.6", COREY_E_C3_ECHO, false, false,
    &NATURAL_ROCK_FLUID};
// The block-order build writes "E3C" straight after "E2C2" in the high three-phase exponent heading.
const ReadrsVariant READRS_BLOCK = {ListOrder::BLOCK,
                                    "6X 2(I3 2X) 4X I3 9X I3 9X I3 2X E11.4",
                                    "/ 8X 'E1C' 6X 'E2C1' 6X 'E2C2' 'E3C' / 1X 4(1X F9.5)",
                                    true,
                                    true,
                                    &BLOCK_ROCK_FLUID};

// The unstructured build: the block-order rock-fluid records, with the high exponent heading of the
// natural-order build; one record of CF and PF; five values on the options record.
const ReadrsVariant READRS_UNSTRUCTURED = {ListOrder::BLOCK,
                                           "",
                                           COREY_E_C3_ECHO,
                                           true,
                                           true,
                                           &BLOCK_ROCK_FLUID,
                                           CompressibilityRecord::EVERY_BLOCK,
                                           false,
                                           false,
                                           "/ 6X 'IPERM' 4X 'ICPRES' 6X 'ICAP' 4X 'IRPERM' 6X 'IHYST' 6X / "
                                           "9X I2 8X I2 8X I2 8X I2 8X I2",
                                           true,
                                           false};
// The corner-point build: CF and PF in one record, the fluid constants with the water, the model record
// with its values seven blanks apart, no region records, no negative IHYST.
const ReadrsVariant READRS_CORNER_POINT = {
    ListOrder::NATURAL,
    "",
    COREY_E_C3_ECHO,
    true,
    true,
    &CORNER_POINT_ROCK_FLUID,
    CompressibilityRecord::ONE_VALUE,
    true,
    true,
    "/ 6X 'IPERM' 4X 'ICPRES' 6X 'ICAP' 4X 'IRPERM' 4X 'IRTYPE' 4X 'IHYST' / "
    "9X I2 5(7X I2)",
    false,
    true,
    false,
    true};

namespace {

/// The reservoir section in the build `variant`, from the title block to the solver controls.
void read_reservoir_section(const ReadrsVariant& variant) {
  ListReader& deck = reader(DECK_UNIT);
  ReadrsWork w;
  w.variant = &variant;
  const long ncell = long(SIZES.NXM) * SIZES.NYM * SIZES.NZM;

  // Work arrays, in two groups, then the transmissibility multipliers; all zero-filled.
  readrs_allocate_or_stop([&] {
    w.LAYVAL.allocate(SIZES.NZM);
    w.WIDTH.allocate(SIZES.NXM);
    w.NTG.allocate(ncell);
    w.WORK.allocate(ncell);
  });
  readrs_allocate_or_stop([&] {
    w.INAT.allocate(SIZES.NXM, SIZES.NYM, SIZES.NZM);
    for (auto& a : w.REGION_REAL) a.allocate(ncell);
    w.REGION_INT.allocate(ncell);
    w.BLOCKMAP.allocate(SIZES.NXM, SIZES.NYM, SIZES.NZM);
  });
  readrs_allocate_multipliers();
  if (variant.clears_IHYSTCODE) RELPERM.IHYSTCODE = 0;

  readrs_title_block(deck, w);

  // Grid type and dimensions, wells, block sizes and depths.
  readrs_grid_type_and_size(deck, w);
  readrs_wells(deck, w);
  readrs_block_sizes_and_depths(deck, w);
  // Porosity, permeabilities, multipliers, net-to-gross, zones and floors.
  readrs_rock_properties(deck, w);
  // Rock compressibility, water, temperatures, standard conditions and run switches.
  readrs_rock_water_and_switches(deck, w);
  // Physical dispersion.
  readrs_dispersion(deck, w);
  // Relative permeability, capillary pressure, trapping, hysteresis and regions.
  readrs_relperm_section(deck, w);
  // Pressure-solver controls.
  readrs_solver_controls(deck);
  // The work arrays are released when w goes out of scope; TMULT1 to TMULT3 stay.
}

}  // namespace

void READRS() {
  read_reservoir_section(READRS_NATURAL);
}

void READRS_BLOCKORD() {
  read_reservoir_section(READRS_BLOCK);
}

}  // namespace mrx
