// The input forms of the per-block parameter sets of the relative-permeability section.
#include "input/param_sets.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "core/units.hpp"

namespace mrx {

namespace {

/// Reads one record of the k values into v and the options into their members, and checks the values.
void read_record(ListReader& r, const ParamSet& set, double* v) {
  ReadTarget t[MAX_SET_ARRAYS + 2];
  int n = 0;
  for (int m = 0; m < set.k; ++m) t[n++] = {ReadTarget::Real, &v[m], 1};
  for (int o = 0; o < set.nopt; ++o) t[n++] = {ReadTarget::Int, set.option[o], 1};
  r.read_items(set.names, std::span<const ReadTarget>(t, n));
  if (set.allowed)
    for (int m = 0; m < set.k; ++m)
      check_read_value("READRS", item_name(set.names, m), v[m], *set.allowed, m);
  for (int m = 0; m < set.k; ++m) remember_place(item_name(set.names, m), r.value_place(m));
}

/// Reads array m of a set from a list of NB values (deck or file) and checks the list as read.
void read_list(ListReader& r, const ParamSet& set, int m, const BlockOrder& order, Array<double, 1>& WORK) {
  read_block_file_array(r, item_name(set.names, m), order, WORK, set.column[m]);
  remember_place(item_name(set.names, m), r.record_place());
  if (set.allowed)
    check_read_values("READRS", item_name(set.names, m),
                      std::span<const double>(WORK.data(), std::size_t(order.nb())), *set.allowed);
}

/// Per option: one skipped line, then the option alone.
void read_options_after_lines(ListReader& deck, const ParamSet& set) {
  for (int o = 0; o < set.nopt; ++o) {
    deck.skip_lines(1);
    deck.read(item_name(set.names, set.k + o), *set.option[o]);
  }
}

/// One echo per block, blocks 1..NB in block-number order.
void echo_every_block(const ParamSet& set, int nb) {
  double v[MAX_SET_ARRAYS];
  for (int n = 1; n <= nb; ++n) {
    for (int m = 0; m < set.k; ++m) v[m] = set.column[m][n - 1];
    echo_param_values(set, v);
  }
}

}  // namespace

std::string_view item_name(std::string_view names, int m) {
  std::size_t pos = 0;
  for (int w = 0;; ++w) {
    pos = names.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return {};
    const std::size_t end = std::min(names.find(' ', pos), names.size());
    if (w == m) return names.substr(pos, end - pos);
    pos = end;
  }
}

void echo_param_values(const ParamSet& set, const double* v) {
  if (set.nopt == 2)
    write_fmt(ECHO_UNIT, set.echo, fitted(items(v, set.k)), *set.option[0], *set.option[1]);
  else
    write_fmt(ECHO_UNIT, set.echo, fitted(items(v, set.k)));
}

bool READ_BLOCK_PARAMS(ParamForms& in, const ParamSet& set) {
  const BlockOrder& order = in.order;
  const int nb = order.nb();
  double v[MAX_SET_ARRAYS] = {};
  switch (in.IRPERM) {
    case ONE_RECORD:
      in.deck.skip_comments();
      read_record(in.deck, set, v);
      echo_param_values(set, v);
      for (int m = 0; m < set.k; ++m)
        for (int n = 1; n <= nb; ++n) set.column[m][n - 1] = v[m];
      return true;
    case RECORD_PER_LAYER: {
      in.deck.skip_comments();
      const auto& IBLK = *order.IBLK;
      for (int K = 1; K <= order.NZ; ++K) {
        read_record(in.deck, set, v);
        echo_param_values(set, v);
        for (int m = 0; m < set.k; ++m)
          for (int I = 1; I <= order.NX; ++I)
            for (int J = 1; J <= order.NY; ++J) set.column[m][IBLK(I, J, K) - 1] = v[m];
      }
      return true;
    }
    case LISTS_IN_DECK:
      in.deck.skip_comments();
      for (int m = 0; m < set.k; ++m) read_list(in.deck, set, m, order, in.WORK);
      read_options_after_lines(in.deck, set);
      echo_every_block(set, nb);
      return true;
    case LISTS_IN_FILE: {
      ListReader& file = reader(open_block_file(set.file, "IRPERM", in.IRPERM));
      for (int m = 0; m < set.k; ++m) read_list(file, set, m, order, in.WORK);
      read_options_after_lines(set.options_in_file ? file : in.deck, set);
      echo_every_block(set, nb);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace mrx
