#pragma once
// Per-block input of the deck readers. A per-block array is given in one of a few forms: one value for
// every block, one value per layer, a list of one value per block in the deck, or the same list in a
// per-block data file. The deck and the data files give the values in the reader's own order (natural
// order, I fastest, then J, then K; or block order, the block numbers themselves); a BlockOrder maps each
// cell to its position in that order and to its block number, so every reader uses these helpers with
// its own map.
//
// The helpers read and store; the echo of each array belongs to the reader, which knows its formats.
#include <span>
#include <string_view>

#include "core/array.hpp"
#include "core/listread.hpp"
#include "data/unit_numbers.hpp"

namespace mrx {

/// The order of the lists of a deck and its data files.
enum class ListOrder {
  NATURAL,  ///< I fastest, then J, then K; columns (I, J) with I fastest
  BLOCK,    ///< block-number order (J fastest, then K, then I); columns (I, J) with J fastest
};

/// Where the value of each cell stands in a list of the deck and which block it belongs to.
struct BlockOrder {
  int NX = 0;
  int NY = 0;
  int NZ = 0;
  const Array<int, 3>* INAT = nullptr;  ///< position of cell (I, J, K) in a list of the deck (in block
                                        ///< order the block numbers themselves)
  const Array<int, 3>* IBLK = nullptr;  ///< block number of cell (I, J, K)
  ListOrder lists = ListOrder::NATURAL;

  int nb() const { return NX * NY * NZ; }
  /// Position of column (I, J) in a list of one value per column: I + NX (J-1) in natural order,
  /// (I-1) NY + J in block order.
  int column(int I, int J) const { return lists == ListOrder::NATURAL ? I + NX * (J - 1) : (I - 1) * NY + J; }
};

/// The blocks 1..n of a per-block array: element n-1 of the span is block n.
inline std::span<double> block_values(Array<double, 1>& a) {
  return {a.data(), a.size()};
}
inline std::span<int> block_values(Array<int, 1>& a) {
  return {a.data(), a.size()};
}
/// Column j of a per-block table (block number first).
inline std::span<double> block_values(Array<double, 2>& a, int j) {
  return {a.ptr(1, j), static_cast<std::size_t>(a.extent(1))};
}

/// VALUE(IBLK(I,J,K)) = WORK(INAT(I,J,K)) for every cell: a list in the deck's order stored by block.
template <class T>
void store_by_block(const BlockOrder& order, const Array<T, 1>& WORK, std::span<T> value) {
  const auto& INAT = *order.INAT;
  const auto& IBLK = *order.IBLK;
  for (int K = 1; K <= order.NZ; ++K)
    for (int J = 1; J <= order.NY; ++J)
      for (int I = 1; I <= order.NX; ++I) value[IBLK(I, J, K) - 1] = WORK(INAT(I, J, K));
}

/// One-value form: a record group with one value, stored in element 1 and copied to elements 2..n.
template <class T>
void read_one_value(ListReader& deck, std::string_view name, std::span<T> value, int n) {
  deck.skip_comments();
  deck.read(name, value[0]);
  for (int i = 1; i < n; ++i) value[i] = value[0];
}

/// Per-layer form: a record group with NZ values into LAYVAL; every block of layer K gets LAYVAL(K).
void read_per_layer(ListReader& deck, std::string_view name, const BlockOrder& order,
                    Array<double, 1>& LAYVAL, std::span<double> value);

/// Reads NB values in the deck's order from the current position of r into WORK and stores them by block.
template <class T>
void read_natural_values(ListReader& r, std::string_view name, const BlockOrder& order, Array<T, 1>& WORK,
                         std::span<T> value) {
  r.read(name, values(WORK, order.nb()));
  store_by_block(order, WORK, value);
}

/// Per-block list in the deck: a record group with NB values in the deck's order.
template <class T>
void read_block_list(ListReader& deck, std::string_view name, const BlockOrder& order, Array<T, 1>& WORK,
                     std::span<T> value) {
  deck.skip_comments();
  read_natural_values(deck, name, order, WORK, value);
}

/// Opens data file `file` on `unit` as an existing file, for the switch `asked_by` of the deck whose
/// value `form` asks for it. A missing file stops the run naming the switch and the switch's line:
///    *** INPUT ERROR: FILE POR: FILE DOES NOT EXIST (KPOR = 3 ASKS FOR IT)
///    *** CAUSED BY KPOR: FILE INPUT.DAT, LINE 57
void open_data_file(int unit, std::string_view file, std::string_view asked_by, int form);

/// Opens a per-block data file under its fixed name, as an existing file, on the next auxiliary unit
/// (IUAUX is raised by one first), as open_data_file; the file stays open for the rest of the run.
/// Returns the unit.
int open_block_file(std::string_view file, std::string_view asked_by, int form);

/// One array of an open per-block data file: its header line is skipped, then NB values in the deck's
/// order are read and stored by block. A later array of the same file starts on the next line.
template <class T>
void read_block_file_array(ListReader& file, std::string_view name, const BlockOrder& order,
                           Array<T, 1>& WORK, std::span<T> value) {
  file.skip_lines(1);
  read_natural_values(file, name, order, WORK, value);
}

/// The standard input forms of a per-block array.
enum BlockForm { ONE_VALUE = 0, BLOCK_LIST = 1, PER_LAYER = 2, DATA_FILE = 3 };

/// What a reader says about one per-block array read in the standard forms.
struct BlockArrayInput {
  std::string_view name;              ///< item name in the messages of the input library ("POR")
  std::string_view file;              ///< the data file of the file form ("POR")
  std::string_view form_switch;       ///< the switch of the deck that chooses the form ("KPOR")
  std::string_view one_value_format;  ///< echo of the one value; written without a value it is the heading
                                      ///< of the list and file forms
  std::string_view per_layer_format;  ///< echo of the NZ values of the per-layer form
};

/// The reader's work arrays the forms use: the list buffer (NB values) and the layer values (NZ).
struct BlockInputWork {
  Array<double, 1>& WORK;
  Array<double, 1>& LAYVAL;
};

/// Reads a per-block array in the form `form` and echoes it on the echo file:
///  0 one value (echo: the one-value format with the value), 1 list in the deck and 3 data file (echo: the
///  heading, then the grid table), 2 per layer (echo: the per-layer format with the NZ values).
/// Returns false, having read and written nothing, for any other form.
bool read_block_array(ListReader& deck, const BlockArrayInput& in, int form, const BlockOrder& order,
                      BlockInputWork work, Array<double, 1>& value);

}  // namespace mrx
