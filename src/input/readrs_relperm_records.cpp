// READRS, the record sequences of the relative-permeability section after the model record: the
// reader's order map, its list buffer, its form switch and its build's rock-fluid layout handed to the
// shared readers.
#include "input/readrs_stretches.hpp"
#include "input/rock_fluid_records.hpp"

namespace mrx {

namespace {

ParamForms forms_of(ListReader& deck, ReadrsWork& w) {
  return {deck, w.order, w.WORK, w.IRPERM};
}

}  // namespace

void readrs_corey_sets(ListReader& deck, ReadrsWork& w) {
  ParamForms in = forms_of(deck, w);
  read_corey_sets(in, w.variant->high_exponents_echo);
}

void readrs_jerauld_records(ListReader& deck, ReadrsWork& w) {
  read_jerauld_records(deck, *w.variant->rock_fluid);
}

void readrs_qvkr3p_records(ListReader& deck, ReadrsWork& w) {
  ParamForms in = forms_of(deck, w);
  read_qvkr3p_records(in, *w.variant->rock_fluid);
}

void readrs_hysteresis_records(ListReader& deck, ReadrsWork& w) {
  ParamForms in = forms_of(deck, w);
  read_hysteresis_records(in, *w.variant->rock_fluid);
}

void readrs_region_records(ListReader& deck, ReadrsWork& w) {
  RegionTables t;
  t.number = block_values(w.REGION_INT);
  for (int m = 0; m < MAX_SET_ARRAYS; ++m) t.table[m] = block_values(w.REGION_REAL[m]);
  read_region_records(deck, w.order, t);
}

}  // namespace mrx
