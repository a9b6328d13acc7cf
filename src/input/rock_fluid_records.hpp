#pragma once
// The record sequences of the relative-permeability section that follow the model record: the Corey-type
// parameter sets, the Jerauld records, the hysteresis records, the region records and the QVKR3P block.
// Each is entered with the deck at its first record and leaves it after its last. They take the reader's
// deck, order map, list buffer and form switch (ParamForms), so every deck reader calls the same code.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/listread.hpp"
#include "input/block_input.hpp"
#include "input/corey_records.hpp"
#include "input/param_sets.hpp"

namespace mrx {

/// The Corey-type sets S W, [S C], P W, [P C], E W, [E C] (C sets when ICAP is not 0; the four-phase
/// records when NP > 3), each in the form IRPERM selects; with ICAP = 0 the C sets are completed. The
/// high exponent set of three phases at most is echoed with high_exponents_echo.
void read_corey_sets(ParamForms& in, std::string_view high_exponents_echo = COREY_E_C3_ECHO);

/// The C sets from the W sets, blocks 1..nb: residual saturations 0, end points and exponents copies.
void complete_corey_high_sets(int nb);

/// Work storage of the region records: the region number of every cell in the reader's order, and one
/// table per array of a set holding the values of each region.
struct RegionTables {
  std::span<int> number;                                ///< region number of each cell (NB used)
  std::array<std::span<double>, MAX_SET_ARRAYS> table;  ///< per array, the value of region r at r-1
};

/// NREGION, the region numbers from "PVTNUM", and per set one record per region; every block gets the
/// values of its region; with ICAP = 0 the C sets are completed.
void read_region_records(ListReader& deck, const BlockOrder& order, RegionTables t);

/// The data files of the QVKR3P two-phase sets and of BSR.
struct Qvkr3pFiles {
  std::array<std::string_view, 8> two_phase;  ///< SR W, SR C, PR W, PR C, C1 W, C1 C, C2 W, C2 C
  std::string_view bsr;
};

/// How a build of the reservoir reader writes and reads the rock-fluid records where the builds differ;
/// everything else is the one code of the record readers.
struct RockFluidLayout {
  std::string_view jerauld_banner;  ///< banner written before the Jerauld records
  bool reads_BJER3;                 ///< Jerauld record 4 holds CCG1 CCG2 BJER3 (otherwise CCG1 CCG2, the
                                    ///< rest of its line ignored and BJER3 untouched)
  Qvkr3pFiles qvkr3p_files;         ///< data files of the QVKR3P two-phase sets and of BSR
  bool bsr_switches_in_file;        ///< in the file form, ISR2P and ISR3P follow the BSR columns in "BSR"
                                    ///< (otherwise in the deck)
  std::string_view digit_echo;      ///< echo of the three hysteresis digits
  std::string_view tolerance_echo;  ///< echo of SATTOLHYST ILAND
  bool report_by_lines;             ///< the announcement of a hysteresis code takes the lines of its
                                    ///< row (otherwise one line, or one per phrase for the rows so marked)
  bool ccg_labels_alone = false;    ///< without BJER3, record 4 is echoed under the labels CCG1 CCG2 alone
                                    ///< (otherwise under all three labels)
};
/// The natural-order build (READRS), the block-order build (READRS_BLOCKORD) and the corner-point build
/// (READRS_CP).
extern const RockFluidLayout NATURAL_ROCK_FLUID, BLOCK_ROCK_FLUID, CORNER_POINT_ROCK_FLUID;

/// The Jerauld banner and its five records.
void read_jerauld_records(ListReader& deck, const RockFluidLayout& layout = NATURAL_ROCK_FLUID);

/// The hysteresis records: phase digits and code (refused unless accepted), SATTOLHYST ILAND, the Land
/// constants in the form IRPERM selects when ILAND = 1, and the model parameters the digits need.
void read_hysteresis_records(ParamForms& in, const RockFluidLayout& layout = NATURAL_ROCK_FLUID);

/// Refuses a critical saturation S1C, S2C or S3C (SC, the record just read) outside 0 to 1.
void check_critical_saturations();

/// The QVKR3P block: banner, two-phase sets, S1C S2C S3C, BSR with ISR2P ISR3P, the three-phase codes
/// and the sets they select, and the trapping weights when ICAP is not 0.
void read_qvkr3p_records(ParamForms& in, const RockFluidLayout& layout = NATURAL_ROCK_FLUID);

}  // namespace mrx
