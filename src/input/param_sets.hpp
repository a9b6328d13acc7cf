#pragma once
// Per-block parameter sets of the relative-permeability section: a few per-block arrays (one to six)
// that are read together, echoed together under one label line and, in the file form, taken from one
// data file. One switch of the model record, IRPERM, picks the form of every set of a run:
//   0  one record in the deck whose values hold for every block;
//   1  one record per layer (three comment lines, then NZ records);
//   2  per array a skipped title line and NB values in the deck (after three comment lines);
//   3  a per-block data file holding per array a header line and NB values (no deck line at all);
//   any other value reads and echoes nothing, and the arrays keep what they hold.
// Lists are given in the reader's own order and stored by block through its BlockOrder, so the readers
// of other orders call the same code with their own map.
#include <array>
#include <span>
#include <string_view>

#include "core/array.hpp"
#include "core/listread.hpp"
#include "data/deck_check.hpp"
#include "input/block_input.hpp"

namespace mrx {

/// The input forms selected by IRPERM.
enum ParamForm { ONE_RECORD = 0, RECORD_PER_LAYER = 1, LISTS_IN_DECK = 2, LISTS_IN_FILE = 3 };

/// What a reader hands to the set readers: its deck, its order map, its list buffer and its form switch.
struct ParamForms {
  ListReader& deck;
  const BlockOrder& order;
  Array<double, 1>& WORK;  ///< buffer of one list (NB values in the reader's order)
  int IRPERM;              ///< form of every set
};

/// The largest number of arrays in one set.
constexpr int MAX_SET_ARRAYS = 6;

/// One parameter set: k per-block arrays, then up to two integer options that come with the record.
struct ParamSet {
  std::string_view names;  ///< item names of the record, blank separated: the k arrays, then the options
  std::string_view echo;   ///< echo of one block or record: label line, then the k values and the options
  std::string_view file;   ///< data file of the file form
  int k = 0;               ///< number of arrays
  std::array<std::span<double>, MAX_SET_ARRAYS> column{};  ///< the arrays, element n-1 is block n
  int nopt = 0;                                            ///< number of options (0 or 2)
  std::array<int*, 2> option{};                            ///< the options, shared scalars
  bool options_in_file = false;  ///< file form: the options follow the arrays in the data file, each
                                 ///< after a header line (otherwise in the deck, each after a skipped line)
  const ValueRange* allowed = nullptr;  ///< what every value of the k arrays may be (none: any value)
};

/// Column (i, j) of a per-block table of rank 3 (block number first).
inline std::span<double> block_values(Array<double, 3>& a, int i, int j) {
  return {a.ptr(1, i, j), static_cast<std::size_t>(a.extent(1))};
}

/// Reads one set in the form in.IRPERM selects and echoes it:
///  0 one record of the k values and the options, echoed once, given to every block;
///  1 after three comment lines one such record per layer K = 1..NZ, each echoed and given to the blocks
///    of its layer (the options keep the values of the last record);
///  2 after three comment lines, per array a skipped line and NB values; then per option a skipped line
///    and the option; then one echo per block in block-number order;
///  3 the set's data file on the next auxiliary unit, per array a header line and NB values; the options
///    follow in the deck (or, with options_in_file, in the file), each after a skipped line; then one
///    echo per block.
/// Every value read is checked against set.allowed right after its record, so a refused value names
/// the line it stands on; the place of each array's last record is remembered under its item name
/// (remember_place), for the routines that find a fault in the set later.
/// Returns false, having read and written nothing, for any other form.
bool READ_BLOCK_PARAMS(ParamForms& in, const ParamSet& set);

/// Word m (0-based) of a blank-separated list of item names.
std::string_view item_name(std::string_view names, int m);

/// Writes the record echo of a set: its format with the k values v and the current options.
void echo_param_values(const ParamSet& set, const double* v);

}  // namespace mrx
