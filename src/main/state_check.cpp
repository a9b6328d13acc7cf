// The checks of the values a step works on. After the set-up: every geometric measure, pore volume,
// transmissibility and well index is a finite number of a size a reservoir can have, or the run stops
// before its first step naming the value, the block or well, and the deck item that made it. After
// each step: a pressure, pore volume, amount of a component or tracer, saturation, tracer
// concentration, well rate or cumulative total, any value of the records every store holds (densities,
// moles, compositions, balance totals, phase fractions, compressibility factors, tracer, foam and
// geomechanics state) or a relative permeability, viscosity, capillary pressure, interfacial tension
// or foam factor of the reports that is not a finite number ends the run at once, naming the step, the
// block (or well), the record and the quantity, so no report or store is written from a state that has
// become NaN or infinite. One pass over the arrays, nothing allocated unless a check fails.
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/state_text.hpp"
#include "data/unit_numbers.hpp"
#include "grids/grids.hpp"
#include "main/run_control.hpp"
#include "output/store_state.hpp"

namespace mrx {

namespace {

/// The largest magnitude of a geometric measure, pore volume, transmissibility or well index after the
/// set-up: beyond it a value is no measure of a reservoir, and the products of a step (moles, fluxes,
/// the pressure matrix and its factors) would overflow.
constexpr double LARGEST_SET_UP_VALUE = 1e100;
/// A measure that the grid divides by or fills with fluid: bulk and control volumes, cell sizes, pore
/// volumes.
constexpr ValueRange SET_UP_MEASURE{0.0, LARGEST_SET_UP_VALUE, true, false, "ABOVE 0 AND AT MOST 1E+100"};
/// A coefficient that may be 0 or of either sign: transmissibilities and well indices.
constexpr ValueRange SET_UP_COEFFICIENT{-LARGEST_SET_UP_VALUE, LARGEST_SET_UP_VALUE, false, false,
                                        "-1E+100 TO 1E+100"};

/// The error block of an impossible value after the set-up, then the stop naming the deck item that
/// made it (with its file and line when the reader remembered them).
[[noreturn]] void refuse_set_up(const std::string& quantity, const std::string& where, double value,
                                const ValueRange& allowed, const std::string& item) {
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT,
             " PROGRAM STOPPED AFTER THE SET-UP DUE TO AN IMPOSSIBLE " + quantity + " MADE BY " + item);
  write_line(ECHO_UNIT, " " + where + ": " + quantity + " = " + refused_value_text(value, &allowed) +
                            "   (ALLOWED: " + std::string(allowed.text) + ")");
  stop_for_item(item);
}

/// The mesh grids' measures come from their mesh file; grid type 20 multiplies its areas by DZMESH.
std::string mesh_item() {
  if (GRID.IGEOM == 20 && !in_range(UGRID.DZMESH, SET_UP_MEASURE)) return "DZMESH";
  return std::string(MESH_COORDINATES);
}

/// Bulk volumes and cell sizes of the lattice grids, control volumes of the mesh grids.
void check_geometry() {
  const auto& G = GRID;
  const int NB = G.NB;
  if (G.IGEOM == 20 || G.IGEOM == 30) {
    const auto& U = UGRID;
    for (int e = 1; e <= U.NOE; ++e)
      for (int k = 1; k <= U.NVEN(e); ++k)
        if (!in_range(U.SCVVOL(k, e), SET_UP_MEASURE))
          refuse_set_up("CONTROL VOLUME", "CORNER " + std::to_string(k) + " OF ELEMENT " + std::to_string(e),
                        U.SCVVOL(k, e), SET_UP_MEASURE, mesh_item());
    return;
  }
  if (G.IGEOM != 50) {
    // The cell sizes, and their product: the largest of the three made a volume out of range.
    const Array<double, 1>* sizes[3] = {&G.DXB, &G.DYB, &G.DZB};
    const char* items[3] = {"DX", "DY", "DZ"};
    for (int n = 1; n <= NB; ++n) {
      for (int d = 0; d < 3; ++d)
        if (!in_range((*sizes[d])(n), SET_UP_MEASURE))
          refuse_set_up(std::string("CELL SIZE ") + items[d], block_text(n), (*sizes[d])(n), SET_UP_MEASURE,
                        items[d]);
      if (in_range(G.VB(n), SET_UP_MEASURE)) continue;
      int largest = 0;
      for (int d = 1; d < 3; ++d)
        if ((*sizes[d])(n) > (*sizes[largest])(n)) largest = d;
      refuse_set_up("BULK VOLUME", block_text(n), G.VB(n), SET_UP_MEASURE, items[largest]);
    }
    return;
  }
  for (int n = 1; n <= NB; ++n)
    if (!in_range(G.VB(n), SET_UP_MEASURE))
      refuse_set_up("BULK VOLUME", block_text(n), G.VB(n), SET_UP_MEASURE, std::string(MESH_COORDINATES));
}

/// The pore volume of block n without the rock compressibility: POR VB, or on the mesh grids the
/// sum of POR SCVVOL over the element corners at the vertex.
double incompressible_pore_volume(int n) {
  const auto& G = GRID;
  if (G.IGEOM != 20 && G.IGEOM != 30) return G.POR(n) * G.VB(n);
  const auto& U = UGRID;
  double pv = 0.0;
  for (int e = 1; e <= U.NOE; ++e)
    for (int k = 1; k <= U.NVEN(e); ++k)
      if (U.NVE(k, e) == n) pv += G.POR(e) * U.SCVVOL(k, e);
  return pv;
}

/// Pore volumes at the initial pressure. With sound measures the porosity made a value out of range:
/// its growth with pressure (CF) when the pore volume without it is sound, else the porosity itself.
void check_pore_volumes() {
  const auto& PV = BLOCKSTATE.PV;
  for (int n = 1; n <= GRID.NB; ++n) {
    if (in_range(PV(n), SET_UP_MEASURE)) continue;
    const std::string item = in_range(incompressible_pore_volume(n), SET_UP_MEASURE) ? "CF" : "POR";
    refuse_set_up("PORE VOLUME", block_text(n), PV(n), SET_UP_MEASURE, item);
  }
}

/// Transmissibilities of the lattice grids (the mesh grids form theirs from the measures in each
/// step) and the well indices. With sound measures a value out of range comes from a permeability.
void check_coefficients() {
  const auto& G = GRID;
  if (G.IGEOM != 20 && G.IGEOM != 30) {
    const Array<double, 1>* T[3] = {&G.TX, &G.TY, &G.TZ};
    const char* names[3] = {"TX", "TY", "TZ"};
    const char* items[3] = {"PERMX", "PERMY", "PERMZ"};
    for (int d = 0; d < 3; ++d)
      for (int n = 1; n <= G.NB; ++n)
        if (!in_range((*T[d])(n), SET_UP_COEFFICIENT))
          refuse_set_up(std::string("TRANSMISSIBILITY ") + names[d], block_text(n), (*T[d])(n),
                        SET_UP_COEFFICIENT, items[d]);
  }
  const auto& WI = WELLS.WI;
  for (int l = 1; l <= SIZES.NLAYM; ++l)
    for (int w = 1; w <= WELLS.NW; ++w)
      if (!in_range(WI(w, l), SET_UP_COEFFICIENT))
        refuse_set_up("WELL INDEX", "COMPLETION " + std::to_string(l) + " OF WELL " + std::to_string(w),
                      WI(w, l), SET_UP_COEFFICIENT, "PERMX");
}

[[noreturn]] void refuse_state(const std::string& quantity, const std::string& where, double value) {
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT, step_stop_line("A NON-FINITE " + quantity));
  write_line(ECHO_UNIT, " " + where + ": " + quantity + " = " + value_text(value));
  stop_run();
}

/// The walk over the records every store holds (every value of them a table, profile or contour report
/// prints besides): its sum of x * 0 over their reals is 0 exactly when each is finite; its search pass
/// stops at the first that is not, naming the record, the block and the value.
class StoredValuesCheck {
 public:
  explicit StoredValuesCheck(bool search) : search_(search) {}
  void label(std::string_view text, const StoredExtent& = {}) { record_ = text; }
  void values(const StoreLayout&, std::initializer_list<StoredRun> runs) {
    for (const StoredRun& r : runs) check(r);
  }
  void values(const StoreLayout&, std::span<const StoredRun> runs) {
    for (const StoredRun& r : runs) check(r);
  }
  void component_count(int&) {}
  void sums_to_one(const Array<double, 2>&, int, std::string_view) {}
  void absent_phases_unsaturated(const Array<double, 2>&, const Array<double, 2>&, int) {}
  void moles_not_below_share(const Array<double, 2>&, int, const Array<double, 1>&) {}
  void totals_not_below_share(const Array<double, 1>&, int, int, std::string_view, const Array<double, 1>&) {}
  void phases_at_deck_temperature(const Array<double, 1>&, const Array<double, 2>&, const Array<double, 2>&,
                                  const Array<double, 2>&, int) {}
  double sum = 0.0;

 private:
  void check(const StoredRun& r) {
    if (r.real == nullptr) return;
    if (!search_) {
      for (int i = 0; i < r.n; ++i) sum += r.real[r.offset(i)] * 0.0;
      return;
    }
    for (int i = 0; i < r.n; ++i)
      if (!std::isfinite(r.real[r.offset(i)])) refuse_stored_value(record_, r, i);
  }
  bool search_;
  std::string_view record_;
};

/// The per-block values that the reports print beside the stored ones, by phase: relative
/// permeabilities, viscosities, capillary pressures and interfacial tensions; the foam resistance
/// factors.
void check_report_values() {
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  const int NP = COMPONENTS.NP;
  struct PhaseTable {
    const Array<double, 2>* A;
    const char* name;
  };
  const PhaseTable tables[] = {
      {&B.RELPRM, "RELPRM"}, {&B.VISCPH, "VISCPH"}, {&B.PCAP, "PCAP"}, {&B.IFTPH, "IFTPH"}};
  double sum = 0.0;
  for (const PhaseTable& t : tables)
    for (int P = 1; P <= NP; ++P)
      for (int I = 1; I <= NB; ++I) sum += (*t.A)(I, P) * 0.0;
  const bool foam = FOAM.IFOAM > 0;
  if (foam)
    for (int I = 1; I <= NB; ++I) sum += FOAM.FOAMRF(I) * 0.0;
  if (sum == 0.0) return;
  for (const PhaseTable& t : tables)
    for (int P = 1; P <= NP; ++P)
      for (int I = 1; I <= NB; ++I)
        if (!std::isfinite((*t.A)(I, P)))
          refuse_state(std::string(t.name) + "(" + std::to_string(I) + "," + std::to_string(P) + ")",
                       block_text(I), (*t.A)(I, P));
  for (int I = 1; I <= NB; ++I)
    if (!std::isfinite(FOAM.FOAMRF(I)))
      refuse_state("FOAMRF(" + std::to_string(I) + ")", block_text(I), FOAM.FOAMRF(I));
}

}  // namespace

void check_set_up_values() {
  check_geometry();
  check_pore_volumes();
  check_coefficients();
}

void check_state_finite() {
  const auto& B = BLOCKSTATE;
  const auto& W = WELLS;
  const int NB = GRID.NB;
  const int NP = COMPONENTS.NP;
  const int NC1 = COMPONENTS.NC1;
  const auto& TR = TRACERS;
  const int NCTR = TR.IFLAGT == 1 ? TR.NCTR : 0;
  // x * 0 is 0 for a finite x and NaN for an infinite or NaN x, so the sum is 0 exactly when every
  // value is finite (large finite values cannot overflow it); the search runs only on a fault.
  double sum = 0.0;
  for (int I = 1; I <= NB; ++I) sum += B.PRES(I) * 0.0;
  for (int K = 1; K <= NC1; ++K)
    for (int I = 1; I <= NB; ++I) sum += B.TNK(I, K) * 0.0;
  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I) sum += B.SAT(I, P) * 0.0;
  for (int K = 1; K <= NC1; ++K)
    for (int L = 1; L <= W.NW; ++L) sum += W.QWCOMP(L, K) * 0.0;
  for (int I = 1; I <= NB; ++I) sum += B.PV(I) * 0.0;
  for (int P = 1; P <= NP; ++P)
    for (int L = 1; L <= W.NW; ++L) sum += W.QWPH(L, P) * 0.0;
  for (int K = 1; K <= NC1; ++K) sum += BALANCE.CUMINJ(K) * 0.0 + BALANCE.CUMPRO(K) * 0.0;
  for (int t = 1; t <= NCTR; ++t) {
    for (int I = 1; I <= NB; ++I) sum += TR.TRTOT(I, t) * 0.0;
    for (int P = 1; P <= NP; ++P)
      for (int I = 1; I <= NB; ++I) sum += TR.TRCONC2(I, P, t) * 0.0;
  }
  if (sum == 0.0) {
    // Every value of the store's records, then the report values.
    StoredValuesCheck sums(false);
    walk_stored_state(sums);
    if (sums.sum != 0.0) {
      StoredValuesCheck search(true);
      walk_stored_state(search);
    }
    check_report_values();
    return;
  }

  for (int I = 1; I <= NB; ++I)
    if (!std::isfinite(B.PRES(I))) refuse_state("PRESSURE", block_text(I), B.PRES(I));
  for (int K = 1; K <= NC1; ++K)
    for (int I = 1; I <= NB; ++I)
      if (!std::isfinite(B.TNK(I, K)))
        refuse_state("AMOUNT OF COMPONENT " + std::to_string(K), block_text(I), B.TNK(I, K));
  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I)
      if (!std::isfinite(B.SAT(I, P)))
        refuse_state("SATURATION OF PHASE " + std::to_string(P), block_text(I), B.SAT(I, P));
  for (int K = 1; K <= NC1; ++K)
    for (int L = 1; L <= W.NW; ++L)
      if (!std::isfinite(W.QWCOMP(L, K)))
        refuse_state("RATE OF COMPONENT " + std::to_string(K), "WELL " + std::to_string(L), W.QWCOMP(L, K));
  for (int I = 1; I <= NB; ++I)
    if (!std::isfinite(B.PV(I))) refuse_state("PORE VOLUME", block_text(I), B.PV(I));
  for (int P = 1; P <= NP; ++P)
    for (int L = 1; L <= W.NW; ++L)
      if (!std::isfinite(W.QWPH(L, P)))
        refuse_state("SURFACE RATE OF PHASE " + std::to_string(P), "WELL " + std::to_string(L), W.QWPH(L, P));
  for (int K = 1; K <= NC1; ++K) {
    const std::string component = "COMPONENT " + std::to_string(K);
    if (!std::isfinite(BALANCE.CUMINJ(K))) refuse_state("CUMULATIVE INJECTION", component, BALANCE.CUMINJ(K));
    if (!std::isfinite(BALANCE.CUMPRO(K)))
      refuse_state("CUMULATIVE PRODUCTION", component, BALANCE.CUMPRO(K));
  }
  for (int t = 1; t <= NCTR; ++t) {
    const std::string tracer = " OF TRACER " + std::to_string(t);
    for (int I = 1; I <= NB; ++I)
      if (!std::isfinite(TR.TRTOT(I, t))) refuse_state("AMOUNT" + tracer, block_text(I), TR.TRTOT(I, t));
    for (int P = 1; P <= NP; ++P)
      for (int I = 1; I <= NB; ++I)
        if (!std::isfinite(TR.TRCONC2(I, P, t)))
          refuse_state("CONCENTRATION" + tracer + " IN PHASE " + std::to_string(P), block_text(I),
                       TR.TRCONC2(I, P, t));
  }
}

}  // namespace mrx
