#include "input/block_input.hpp"

#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/print_array3d.hpp"
#include "data/sizes.hpp"

namespace mrx {

void read_per_layer(ListReader& deck, std::string_view name, const BlockOrder& order,
                    Array<double, 1>& LAYVAL, std::span<double> value) {
  deck.skip_comments();
  deck.read(name, values(LAYVAL, order.NZ));
  const auto& IBLK = *order.IBLK;
  for (int K = 1; K <= order.NZ; ++K)
    for (int I = 1; I <= order.NX; ++I)
      for (int J = 1; J <= order.NY; ++J) value[IBLK(I, J, K) - 1] = LAYVAL(K);
}

void open_data_file(int unit, std::string_view file, std::string_view asked_by, int form) {
  require_data_file(file, asked_by, form);
  open_unit(unit, file, Status::Old);
}

int open_block_file(std::string_view file, std::string_view asked_by, int form) {
  SIZES.IUAUX = SIZES.IUAUX + 1;
  open_data_file(SIZES.IUAUX, file, asked_by, form);
  return SIZES.IUAUX;
}

bool read_block_array(ListReader& deck, const BlockArrayInput& in, int form, const BlockOrder& order,
                      BlockInputWork work, Array<double, 1>& value) {
  // The set-up names the record of the values (the one value's line is remembered by the read) when
  // what it makes of them is out of range: a transmissibility or well index beyond any reservoir.
  switch (form) {
    case ONE_VALUE:
      read_one_value(deck, in.name, block_values(value), order.nb());
      write_fmt(ECHO_UNIT, in.one_value_format, fitted(value(1)));
      return true;
    case BLOCK_LIST:
      read_block_list(deck, in.name, order, work.WORK, block_values(value));
      remember_place(in.name, deck.record_place());
      break;
    case PER_LAYER:
      read_per_layer(deck, in.name, order, work.LAYVAL, block_values(value));
      remember_place(in.name, deck.record_place());
      write_fmt(ECHO_UNIT, in.per_layer_format, fitted(items(work.LAYVAL, order.NZ)));
      return true;
    case DATA_FILE: {
      ListReader& file = reader(open_block_file(in.file, in.form_switch, form));
      read_block_file_array(file, in.name, order, work.WORK, block_values(value));
      remember_place(in.name, file.record_place());
      break;
    }
    default:
      return false;
  }
  // List and file forms: the heading, then the grid table.
  write_fmt(ECHO_UNIT, in.one_value_format);
  PRINT_ARRAY3D(ECHO_UNIT, value);
  return true;
}

}  // namespace mrx
