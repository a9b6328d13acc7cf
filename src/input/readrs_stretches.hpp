#pragma once
// The stretches of READRS, in deck order, and the work arrays they share while READRS runs. Each
// stretch is entered with the deck positioned at its first record and leaves it after its last.
#include <new>
#include <string_view>

#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "data/deck_check.hpp"
#include "input/block_input.hpp"
#include "input/rock_fluid_records.hpp"

namespace mrx {

/// How a build reads the rock compressibility: under its form switch MCF, or in one record with PF.
enum class CompressibilityRecord {
  FORM_SWITCH,  ///< MCF, then one value or NB values, then PF on its own record
  EVERY_BLOCK,  ///< one record: CF of all NBM blocks, then PF (unstructured grids)
  ONE_VALUE,    ///< one record: CF of every block, then PF (corner-point grid)
};

/// What sets the builds of the reservoir reader apart: READRS takes the per-block lists in natural order,
/// READRS_BLOCKORD in block order; the unstructured and corner-point builds have their own grid, well
/// and rock records and differ in a few records after them. Everything else is the one code of the
/// stretches below.
struct ReadrsVariant {
  ListOrder lists;                       ///< order of the per-block and per-column lists, deck and files
  std::string_view completion_echo;      ///< echo of a row of a completion table (IDIR 4)
  std::string_view high_exponents_echo;  ///< echo of the high exponent set of three phases at most
  bool hysteresis_when_positive;         ///< hysteresis records for IHYST >= 1 (otherwise IHYST != 0)
  bool clears_IHYSTCODE;                 ///< IHYSTCODE set to 0 on entry
  const RockFluidLayout* rock_fluid;     ///< echoes, files and record forms of the rock-fluid records
  CompressibilityRecord compressibility = CompressibilityRecord::FORM_SWITCH;
  bool fluid_constants = false;  ///< MW VISCW is followed by VISCG VISCO DENG DENO on its record
  bool reads_IRTYPE = true;      ///< the options record holds IRTYPE (six values; otherwise five)
  std::string_view options_echo =
      "/ 6X 'IPERM' 4X 'ICPRES' 6X 'ICAP' 4X 'IRPERM' 4X 'IRTYPE' 4X 'IHYST' / 9X 6(I2 8X)";
  bool capillary_heading_alone = false;  ///< ICPRES 0 writes the empty EPC heading, not the banner
  bool layers = true;                    ///< the grid has layers: IRPERM 1 is a form of this build
  bool region_records = true;            ///< IRTYPE 1 brings in the region records (otherwise IRTYPE is
                                         ///< read and echoed only)
  bool refuses_negative_IHYST = false;   ///< IHYST below 0 is refused: the run would start hysteresis on
                                         ///< values no record of this build gave
};
/// The natural-order build (READRS), the block-order build (READRS_BLOCKORD), the unstructured build
/// (READRS_UG) and the corner-point build (READRS_CP).
extern const ReadrsVariant READRS_NATURAL, READRS_BLOCK, READRS_UNSTRUCTURED, READRS_CORNER_POINT;

/// Whether a build reads the hysteresis records for the hysteresis option IHYST.
inline bool reads_hysteresis(const ReadrsVariant& v, int IHYST) {
  return v.hysteresis_when_positive ? IHYST >= 1 : IHYST != 0;
}

/// The work arrays of one READRS call (allocated at its start, zero-filled, released at its end).
struct ReadrsWork {
  const ReadrsVariant* variant = &READRS_NATURAL;  ///< the build being run
  Array<double, 1> WORK;    ///< every per-block list is read here before it is stored by block (NXM*NYM*NZM)
  Array<double, 1> LAYVAL;  ///< the NZ values of a per-layer record (NZM)
  Array<double, 1> WIDTH;   ///< column widths of the variable-width option (NXM)
  Array<double, 1> NTG;     ///< net-to-gross factors (NXM*NYM*NZM)
  FixedString<70> TITLE;    ///< the current title line
  Array<int, 3> INAT;       ///< natural position of each cell (NXM, NYM, NZM)
  Array<int, 3> BLOCKMAP;   ///< block number of each cell, the numbering IBLK receives (NXM, NYM, NZM)
  Array<double, 1> REGION_REAL[6];  ///< work arrays of the region records (NXM*NYM*NZM each)
  Array<int, 1> REGION_INT;         ///< integer work array of the region records (NXM*NYM*NZM)
  BlockOrder order;                 ///< list order to block number, valid once NX, NY, NZ are checked
  int IRPERM = 0;                   ///< input form of every per-block relative-permeability parameter set
  int IRTYPE = 0;                   ///< 1: relative-permeability parameters by region

  BlockInputWork forms() { return {WORK, LAYVAL}; }
};

// Stretches, in the order READRS runs them.
/// IGEOM INUG, the profile warning, NX NY NZ with their checks, the maps, the grid-type checks.
void readrs_grid_type_and_size(ListReader& deck, ReadrsWork& w);
/// NW IWMODEL, the well radii, the well locations and completion tables.
void readrs_wells(ListReader& deck, ReadrsWork& w);
/// The cell sizes, the derived counts, IBLK and the block sizes, MD and the depths.
void readrs_block_sizes_and_depths(ListReader& deck, ReadrsWork& w);
/// Porosity option record, porosity, net-to-gross and multiplier files, permeabilities, zones, floors.
void readrs_rock_properties(ListReader& deck, ReadrsWork& w);
/// The zones with modified properties (IZONE = 1).
void readrs_zones(ListReader& deck, ReadrsWork& w);
/// MCF and CF, PF, the water data, TEMPF, the standard conditions and the run switches.
void readrs_rock_water_and_switches(ListReader& deck, ReadrsWork& w);
/// MDISP and the dispersion records.
void readrs_dispersion(ListReader& deck, ReadrsWork& w);
/// The relative-permeability section: model selection and the records it dispatches to.
void readrs_relperm_section(ListReader& deck, ReadrsWork& w);
/// The model-selection record, the J-function record and the interfacial tensions.
void readrs_model_records(ListReader& deck, ReadrsWork& w);
/// What the model record brings in after them: the model parameters, hysteresis and regions.
void readrs_model_parameters(ListReader& deck, ReadrsWork& w);
/// The two trapping-parameter records of the Corey-type and Jerauld models.
void readrs_trapping_parameters(ListReader& deck);
/// The pressure-solver records.
void readrs_solver_controls(ListReader& deck);

// Record sequences of the relative-permeability section that the model selection dispatches to.
/// The Corey-type parameter sets (IPERM 5 or less).
void readrs_corey_sets(ListReader& deck, ReadrsWork& w);
/// The Jerauld model records (IPERM 6).
void readrs_jerauld_records(ListReader& deck, ReadrsWork& w);
/// The QVKR3P model records (IPERM 7).
void readrs_qvkr3p_records(ListReader& deck, ReadrsWork& w);
/// The hysteresis records (IHYST not 0).
void readrs_hysteresis_records(ListReader& deck, ReadrsWork& w);
/// The relative-permeability region records (IRTYPE 1).
void readrs_region_records(ListReader& deck, ReadrsWork& w);

// Frame of every build.
/// Runs one allocation step; a failed allocation stops the run with the memory message.
template <class F>
void readrs_allocate_or_stop(F&& allocate) {
  try {
    allocate();
  } catch (const std::bad_alloc&) {
    stop_run(" *****NOT ENOUGH MEMORY**** ");
  }
}
/// Allocates and zeroes TMULT1 to TMULT3 (NXM*NYM*NZM each).
void readrs_allocate_multipliers();
/// Three empty lines, then the seven title lines echoed.
void readrs_title_block(ListReader& deck, ReadrsWork& w);
/// IGEOM INUG of a mesh grid, echoed; refused unless of the type of the dimension section.
void readrs_mesh_grid_type(ListReader& deck);
/// NB = NX NY NZ and the strides derived from the counts.
void readrs_set_counts_and_strides();
/// Gives the deck's reader, for the next read of the list `list` of the unstructured grids and the
/// record after it, the fault hint that says how many values the mesh made the list hold:
///   THE LIST <list> HOLDS <count>: A LIST LONGER OR SHORTER THAN THAT MEANS THAT MESH.TXT IS NOT THE
///   MESH OF THIS DECK
/// where `count` is, for example, "NOE = 25 VALUES, ONE PER ELEMENT OF MESH.TXT".
void readrs_mesh_list_hint(ListReader& deck, std::string_view list, std::string_view count);
/// NW IWMODEL, refused for more wells than NWM or fewer than 0.
void readrs_well_count(ListReader& deck);
/// Checks a well location record of IDIR 1 to max_IDIR against the lattice NX NY NZ.
void readrs_check_well_location(int L, int max_IDIR);

// Error blocks of the reader.
/// Writes the two head lines of an error block of READRS, the second ending with `reason`.
void readrs_error_head(std::string_view reason);
/// Refuses a switch or form value outside its documented set, read by the record just read: the error
/// block naming the switch, its value and the allowed values, then the stop naming the record.
[[noreturn]] void readrs_refuse_value(std::string_view name, int value, std::string_view allowed);
/// Stops the run unless value lies in lo..hi.
void readrs_require_range(std::string_view name, int value, int lo, int hi);
/// A per-block array just read in the form `form` must lie in `allowed`: the first cell in the deck's
/// order whose value does not is refused, with the cell and the line of its value.
void readrs_require_block_range(int form, const ReadrsWork& w, const Array<double, 1>& A,
                                std::string_view name, const ValueRange& allowed);

}  // namespace mrx
