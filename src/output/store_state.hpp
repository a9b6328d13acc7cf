#pragma once
// The stored state of the store file TEST.STO, which a later run reads back as TEST.RES: one fixed
// sequence of records, walked in the same order by the writer (WRITE_STORE) and the restart reader
// (READ_RESTART), so that the two cannot drift apart.
//
// A walk calls, on its operation object, in the order of the file:
//   op.label(text[, extent])    a label line: a blank, then the label text; the extent says which count
//                               of the deck the number of values up to the next label follows;
//   op.values(layout, {runs})   the values of the runs, one after the other, in the layout's lines;
//   op.component_count(NC)      the component count, in the count layout;
//   op.sums_to_one(A, n, name)  the n columns of A (blocks 1..NB) just read sum to 1 in every block;
//   op.absent_phases_unsaturated(SAT, DENM, NP)
//                               a phase without a molar density in a block (absent) has no saturation;
//   op.moles_not_below_share(N, n, BMOLES)
//                               the n columns of moles N read (component or phase moles) are none below
//                               a small negative share of their block's moles;
//   op.totals_not_below_share(T, first, n, name, BMOLES)
//                               the n totals T(first..) just read (components in place) are none below
//                               that share of the sum of every block's moles;
//   op.phases_at_deck_temperature(PRES, ZFACT, DENM, PHMFR, NP)
//                               the phases a block holds were stored at the deck's temperature:
//                               DENM = PRES / (ZFACT R T), to STORED_TEMPERATURE_TOLERANCE.
// A run may carry the range its values must lie in: the restart reader refuses a value outside it, as
// the deck's readers refuse an impossible value.
// Per-block vectors hold blocks 1..NB; a two-index array is one run per column, a three-index array one
// run per (phase, component) pair, the component running fastest; a nodal array (three values per node)
// is one run of the nodes one after the other, the three components of node 1 first.
#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"

namespace mrx {

/// How the values of a record lie on its lines: the writer's format and the columns it fills.
struct StoreLayout {
  const char* format;  ///< the writer's edit descriptors for the values
  int per_line;        ///< values of a full line
  int first_column;    ///< 0-based column of the first field of a line
  int stride;          ///< columns from the start of one field to the next
  int width;           ///< field width
  int decimals;        ///< digits after the decimal point of a real field (0 for an integer field)
  bool integer;        ///< integer fields
};
inline constexpr StoreLayout REAL_BLOCK{"1(1X, 4(E22.14, 3X))", 4, 1, 25, 22, 14, false};
inline constexpr StoreLayout TEXTURE_BLOCK{"1(1X, 4(E18.6, 3X))", 4, 1, 21, 18, 6, false};
inline constexpr StoreLayout INTEGER_BLOCK{"1(1X, 10(I4, 1X))", 10, 1, 5, 4, 0, true};
inline constexpr StoreLayout TIME_PAIR{"2(1X, E22.14)", 2, 1, 23, 22, 14, false};
inline constexpr StoreLayout COUNT_LINE{"1X, I5", 1, 1, 6, 5, 0, true};
/// The real layouts of a store written to all the digits of its values (17), which only the test
/// build's store-to-all-digits program writes and reads: its restart is compared with the continuous
/// run beyond the 14 digits of the store layout.
inline constexpr StoreLayout REAL_BLOCK_ALL_DIGITS{"1(1X, 4(E25.17, 3X))", 4, 1, 28, 25, 17, false};
inline constexpr StoreLayout TIME_PAIR_ALL_DIGITS{"2(1X, E25.17)", 2, 1, 26, 25, 17, false};

/// The layout a store of this run writes and reads for a record of layout L.
inline const StoreLayout& stored_layout(const StoreLayout& L) {
  if (!store_all_digits()) return L;
  if (std::string_view(L.format) == REAL_BLOCK.format) return REAL_BLOCK_ALL_DIGITS;
  if (std::string_view(L.format) == TIME_PAIR.format) return TIME_PAIR_ALL_DIGITS;
  return L;
}

/// Lines of a record of n values: a write without values still writes one (empty) line.
inline int store_lines(const StoreLayout& L, int n) {
  return std::max(1, (n + L.per_line - 1) / L.per_line);
}

/// A run of stored values (reals or integers) and how messages name them: NAME for a scalar,
/// NAME(first + i[, column[, column2]]) for value i of a run, NAME(node, component) for a nodal array.
struct StoredRun {
  double* real = nullptr;
  int* integer = nullptr;
  int n = 0;
  std::string_view name;
  int first = 0;    ///< index of the first value, 0 for a scalar
  int column = 0;   ///< second index, 0 for none
  int column2 = 0;  ///< third index, 0 for none
  int nodes = 0;    ///< > 0: a nodal array of that many nodes, stored component by component
  int lead = 0;  ///< > 0: an index named before the running one, NAME(lead, first + i[, column[, column2]])
  const ValueRange* allowed = nullptr;  ///< the range of every value, nullptr for any finite value
  bool of_blocks = false;               ///< value i belongs to block i + 1

  /// Where value i (0-based, in file order) is stored, counted from the start of the run.
  long offset(int i) const { return nodes > 0 ? long(i % 3) * nodes + i / 3 : long(i); }
};

/// Value i of a run as messages name it.
inline std::string stored_item_name(const StoredRun& r, int i) {
  std::string s(r.name);
  if (r.nodes > 0) return s + "(" + std::to_string(i / 3 + 1) + "," + std::to_string(i % 3 + 1) + ")";
  if (r.first == 0) return s;
  s += "(";
  if (r.lead > 0) s += std::to_string(r.lead) + ",";
  s += std::to_string(r.first + i);
  if (r.column > 0) s += "," + std::to_string(r.column);
  if (r.column2 > 0) s += "," + std::to_string(r.column2);
  return s + ")";
}

/// The stop on value i of run r of the store record `record`, which is not a finite number: the error
/// block on the echo file and the console names the step, the record, the block of the value (for a
/// per-block run) and the value's name.
[[noreturn]] void refuse_stored_value(std::string_view record, const StoredRun& r, int i);

inline StoredRun scalar(double& v, std::string_view name, const ValueRange* allowed = nullptr) {
  return {&v, nullptr, 1, name, 0, 0, 0, 0, 0, allowed};
}
inline StoredRun per_block(Array<double, 1>& A, std::string_view name, int NB,
                           const ValueRange* allowed = nullptr) {
  return {A.data(), nullptr, NB, name, 1, 0, 0, 0, 0, allowed, true};
}
inline StoredRun per_block(Array<int, 1>& A, std::string_view name, int NB,
                           const ValueRange* allowed = nullptr) {
  return {nullptr, A.data(), NB, name, 1, 0, 0, 0, 0, allowed, true};
}
inline StoredRun column(Array<double, 2>& A, int c, std::string_view name, int NB,
                        const ValueRange* allowed = nullptr) {
  return {&A(1, c), nullptr, NB, name, 1, c, 0, 0, 0, allowed, true};
}
inline StoredRun slice(Array<double, 3>& A, int j, int k, std::string_view name, int NB,
                       const ValueRange* allowed = nullptr) {
  return {&A(1, j, k), nullptr, NB, name, 1, j, k, 0, 0, allowed, true};
}
/// Entries from..from+n-1 of a one-index array.
inline StoredRun entries(Array<double, 1>& A, int from, int n, std::string_view name,
                         const ValueRange* allowed = nullptr) {
  return {&A(from), nullptr, n, name, from, 0, 0, 0, 0, allowed};
}
/// One integer, which must lie in `allowed` when it is given.
inline StoredRun integer(int& v, std::string_view name, const ValueRange* allowed = nullptr) {
  return {nullptr, &v, 1, name, 0, 0, 0, 0, 0, allowed};
}
inline StoredRun nodal(Array<double, 2>& D, int nodes, std::string_view name) {
  return {D.data(), nullptr, 3 * nodes, name, 1, 0, 0, nodes};
}
/// One value named NAME(lead, index[, column[, column2]]).
inline StoredRun element(double& v, std::string_view name, int lead, int index, int column = 0,
                         int column2 = 0) {
  return {&v, nullptr, 1, name, index, column, column2, 0, lead};
}

/// The count of the deck that the number of values under a label follows: `count` times `per` values
/// ("BLOCKS", "NB", NB, 1; "PHASES", "NP", NP, NB). A restart file whose section holds another number of
/// them is the store of another deck.
struct StoredExtent {
  const char* what = nullptr;  ///< the things counted, nullptr for none
  const char* name = nullptr;  ///< the deck's name of the count
  int count = 0;
  int per = 1;  ///< values of each
};

/// Saturations of a block sum to 1 within this tolerance: the file's rounding and the saturations below
/// 1.0E-10 that the phase behaviour sets to zero.
constexpr double SATURATION_SUM_TOLERANCE = 1e-6;

/// The share of a block's moles BMOLES by which a component's moles TNK may lie below 0 in a store. The
/// component update floors every amount at EPS10 (1E-10 lb-mole) and keeps an amount the floor could
/// raise only by more than EPS10 per day where it stands, so an amount ends a step below 0 only by the
/// rounding of the floored sum TNK + DT (EPS10 - TNK) / DT: a few units in the 16th digit of the
/// component's moles, which are at most the block's. 1E-12 of the block's moles leaves that rounding a
/// thousandfold margin and refuses any amount a store of the program cannot hold, such as -1.
constexpr double NEGATIVE_MOLES_SHARE = 1e-12;
inline constexpr const char* NEGATIVE_MOLES_SHARE_TEXT = "1E-12";  ///< the share as messages write it

/// The relative difference of R T by which the phases of a store (PRES / (ZFACT DENM)) may depart from
/// the deck's: the rounding of the three values to the store's 14 digits moves it by some 1E-14, a
/// temperature given otherwise by 1E-6 F moves it by 1.6E-9.
constexpr double STORED_TEMPERATURE_TOLERANCE = 1e-10;

/// The first label of a stored state, that of its time record.
inline constexpr const char* TIME_HEADING = "TIME       (DAYS)              (PV)";

/// The ranges of the stored values the restart reader checks; the others may take any finite value.
inline constexpr ValueRange FLAG_RANGE{0.0, 1.0, false, false, "0 OR 1"};
// The time and the pore volumes injected take TIME_RANGE, the block pressures BLOCK_PRESSURE, the
// ranges of the deck's start time and initial pressures (data/deck_check.hpp).

/// The largest amount a store holds: moles of a block, of a phase or in place, cumulative injection and
/// production (lb-moles, STB, MSCF, SCF, bbl, tracer amounts). The set-up refuses a pore volume above
/// 1E+100 ft3 and no phase holds more than LARGEST_STORED_DENSITY lb-moles a ft3, so no deck the
/// program runs holds more than about 1E+104 lb-moles in a block, nor its cumulative flows much more;
/// the bound lies far above that and far below the largest double (1.8E+308), so that the sums and
/// products of the steps after a restart stay finite.
constexpr double LARGEST_STORED_AMOUNT = 1e150;
/// Amounts: moles, amounts in place, cumulative injection and production.
inline constexpr ValueRange AMOUNT_RANGE{0.0, LARGEST_STORED_AMOUNT, false, false, "0 TO 1E+150"};
/// The moles of a block, which the phase behaviour divides by.
inline constexpr ValueRange BLOCK_MOLES_RANGE{0.0, LARGEST_STORED_AMOUNT, true, false,
                                              "ABOVE 0 AND AT MOST 1E+150"};
/// Moles that may lie below 0 by a rounding that a second check bounds (moles_not_below_share,
/// totals_not_below_share).
inline constexpr ValueRange AMOUNT_CEILING{-NO_BOUND, LARGEST_STORED_AMOUNT, false, false, "AT MOST 1E+150"};
/// Net production, which injection makes negative.
inline constexpr ValueRange NET_AMOUNT_RANGE{-LARGEST_STORED_AMOUNT, LARGEST_STORED_AMOUNT, false, false,
                                             "-1E+150 TO 1E+150"};
/// The cumulative surface production of each phase, held with the sign of a producing rate.
inline constexpr ValueRange PRODUCED_AMOUNT_RANGE{-LARGEST_STORED_AMOUNT, 0.0, false, false, "-1E+150 TO 0"};
/// The largest molar [lb-mole/ft3] or mass density [lbm/ft3] of a phase a store holds: 160 g/cm3, seven
/// times the densest element (osmium, 1,410 lbm/ft3) and 160 times water. A lb-mole weighs at least a
/// lb, so no molar density exceeds the mass density in these units.
constexpr double LARGEST_STORED_DENSITY = 1e4;
inline constexpr ValueRange DENSITY_RANGE{0.0, LARGEST_STORED_DENSITY, false, false, "0 TO 1E+4"};

/// Walks the records of one stored state with the switches of the run.
template <class Op>
void walk_stored_state(Op& op) {
  auto& RC = RUNCONTROL;
  auto& B = BLOCKSTATE;
  auto& BA = BALANCE;
  auto& AQ = AQUEOUS;
  auto& C = COMPONENTS;
  const int NB = GRID.NB, NP = C.NP, NC1 = C.NC1;
  // The dissolved-component moles go with oil dissolution and with gas solubility alike.
  const bool aqueous = AQ.IFOSW == 1 || AQ.ISOLU == 1;

  // The time of the store and the pore volumes injected until then; the pressures; the saturations,
  // each a fraction and all of a block summing to 1, none of a phase the block does not hold; the
  // densities, none negative nor above LARGEST_STORED_DENSITY; the moles and amounts, none negative (the
  // moles of a component or a phase may lie below 0 by the rounding of the component update,
  // NEGATIVE_MOLES_SHARE, and so may a component in place) nor above LARGEST_STORED_AMOUNT.
  op.label(TIME_HEADING);
  op.values(TIME_PAIR, {scalar(RC.TIME, "TIME", &TIME_RANGE), scalar(RC.PVINJ, "PVINJ", &TIME_RANGE)});
  op.label("PRESSURES", {"BLOCKS", "NB", NB, 1});
  op.values(REAL_BLOCK, {per_block(B.PRES, "PRES", NB, &BLOCK_PRESSURE)});
  struct PhaseArray {
    const char* label;
    Array<double, 2>* A;
    const char* name;
    const ValueRange* allowed;
  };
  for (const PhaseArray& a :
       {PhaseArray{"PHASE SATURATIONS", &B.SAT, "SAT", &FRACTION},
        PhaseArray{"PHASE MOLAR DENSITIES", &B.DENM, "DENM", &DENSITY_RANGE},
        PhaseArray{"PHASE MASS DENSITIES", &B.DENMAS, "DENMAS", &DENSITY_RANGE},
        PhaseArray{"NUMBER OF MOLES IN EACH PHASE", &B.PMOLES, "PMOLES", &AMOUNT_CEILING}}) {
    op.label(a.label, {"PHASES", "NP", NP, NB});
    for (int p = 1; p <= NP; ++p) op.values(REAL_BLOCK, {column(*a.A, p, a.name, NB, a.allowed)});
    if (a.A == &B.SAT) op.sums_to_one(B.SAT, NP, "SAT");
    // The saturations clear a phase that has no molar density as absent, saturation 0, and a restart
    // takes a phase with a saturation as present.
    if (a.A == &B.DENM) op.absent_phases_unsaturated(B.SAT, B.DENM, NP);
  }
  op.label("NUMBER OF MOLES IN EACH GRID BLOCK");
  op.values(REAL_BLOCK, {per_block(B.BMOLES, "BMOLES", NB, &BLOCK_MOLES_RANGE)});
  // The phase moles, read above against the block's moles: none below 0 by more than the rounding of the
  // component update, as the component moles.
  op.moles_not_below_share(B.PMOLES, NP, B.BMOLES);
  op.label("NUMBER OF COMPONENTS");
  op.component_count(C.NC);
  const int NC = C.NC;
  for (int k = 1; k <= NC; ++k) op.values(REAL_BLOCK, {column(B.OMFR, k, "OMFR", NB, &FRACTION)});
  op.label("COMPONENT MOLES IN EACH GRID BLOCK");
  for (int k = 1; k <= NC1; ++k) op.values(REAL_BLOCK, {column(B.TNK, k, "TNK", NB, &AMOUNT_CEILING)});
  op.moles_not_below_share(B.TNK, NC1, B.BMOLES);
  if (aqueous) {
    op.label("AQUEOUS PHASE COMPONENT MOLES IN EACH GRID BLOCK");
    for (int k = 1; k <= NC1; ++k) op.values(REAL_BLOCK, {column(AQ.TNKW, k, "TNKW", NB, &AMOUNT_RANGE)});
    op.label("AQUEOUS PHASE EQ. WATER MOLE FRS. IN EACH GRID BLOCK");
    op.values(REAL_BLOCK, {per_block(AQ.AQXW, "AQXW", NB, &FRACTION)});
  }
  // The balance: amounts in place (a component in place may lie below 0 by the rounding of its blocks'
  // moles), cumulative injection and production, and the net production, which injection makes
  // negative.
  op.label("ORIGINAL WATER IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMORIG, NC1, 1, "CUMORIG", &AMOUNT_RANGE)});
  op.label("ORIGINAL HYDROCARBONS IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMORIG, 1, NC, "CUMORIG", &AMOUNT_RANGE)});
  op.label("WATER IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMINPL, NC1, 1, "CUMINPL", &AMOUNT_CEILING)});
  op.totals_not_below_share(BA.CUMINPL, NC1, 1, "CUMINPL", B.BMOLES);
  op.label("HYDROCARBONS IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMINPL, 1, NC, "CUMINPL", &AMOUNT_CEILING)});
  op.totals_not_below_share(BA.CUMINPL, 1, NC, "CUMINPL", B.BMOLES);
  op.label("NET WATER PROD, CUM WATER INJ, AND CUM WATER PROD (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMNETP, NC1, 1, "CUMNETP", &NET_AMOUNT_RANGE),
                         entries(BA.CUMINJ, NC1, 1, "CUMINJ", &AMOUNT_RANGE),
                         entries(BA.CUMPRO, NC1, 1, "CUMPRO", &AMOUNT_RANGE)});
  op.label("NET HYDROCARBON PRODUCTION (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMNETP, 1, NC, "CUMNETP", &NET_AMOUNT_RANGE)});
  op.label("CUMULATIVE HYDROCARBON INJECTION (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMINJ, 1, NC, "CUMINJ", &AMOUNT_RANGE)});
  op.label("CUMULATIVE HYDROCARBON PRODUCTION (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMPRO, 1, NC, "CUMPRO", &AMOUNT_RANGE)});
  op.label("ORIGINAL OIL (STB) AND GAS (MSCF) IN PLACE");
  op.values(REAL_BLOCK, {scalar(BA.OOIP, "OOIP", &AMOUNT_RANGE), scalar(BA.OGIP, "OGIP", &AMOUNT_RANGE)});
  op.label("INITIAL PORE VOLUME (BBL)");
  op.values(REAL_BLOCK, {scalar(BA.PVINIT, "PVINIT", &AMOUNT_RANGE)});
  op.label("HYDROCARBON PHASE COMPOSITION:");
  if (aqueous) {
    for (int k = 1; k <= NC; ++k) op.values(REAL_BLOCK, {slice(B.XPH, 1, k, "XPH", NB, &FRACTION)});
    op.values(REAL_BLOCK, {per_block(AQ.XWAQ, "XWAQ", NB, &FRACTION)});
  }
  for (int p = 2; p <= NP; ++p)
    for (int k = 1; k <= NC; ++k) op.values(REAL_BLOCK, {slice(B.XPH, p, k, "XPH", NB, &FRACTION)});
  // A block holds 1 to NP phases, the aqueous slot counted; its flash index is 0 or 1.
  const std::string phases_text = "1 TO " + std::to_string(NP);
  const ValueRange phases{1.0, double(NP), false, false, phases_text};
  op.label("PHASE NUMBER FOR GRID BLOCKS");
  op.values(INTEGER_BLOCK, {per_block(B.NPHBLK, "NPHBLK", NB, &phases)});
  op.label("FLASH INDEX FOR GRID BLOCKS");
  op.values(INTEGER_BLOCK, {per_block(B.IFLASH, "IFLASH", NB, &FLAG_RANGE)});
  op.label("PHASE MOLAR FRACTION, L-V VALUE (FRACTION)");
  for (int p = 2; p <= NP; ++p) op.values(REAL_BLOCK, {column(B.PHMFR, p, "PHMFR", NB, &FRACTION)});
  op.label("CUMULATIVE SURFACE PRODUCTION OF WATER(STB) OIL(STB) AND GAS(SCF)");
  op.values(REAL_BLOCK, {entries(BA.CUMPPH, 1, 3, "CUMPPH", &PRODUCED_AMOUNT_RANGE)});
  op.label("PHASE COMPRESSIBILITY FACTORS");
  for (int p = 2; p <= NP; ++p) op.values(REAL_BLOCK, {column(B.ZFACT, p, "ZFACT", NB, &NON_NEGATIVE)});
  // The pressure, molar density and compressibility factor of each phase a block holds, read above, hold
  // the deck's temperature: DENM = PRES / (ZFACT R T).
  op.phases_at_deck_temperature(B.PRES, B.ZFACT, B.DENM, B.PHMFR, NP);
  op.label("TRACKING COMPONENT COMPOSITIONS IN EACH PHASE");
  for (int p = 2; p <= NP; ++p) op.values(REAL_BLOCK, {column(FLASHCTL.XEX, p, "XEX", NB, &FRACTION)});

  auto& T = TRACERS;
  if (T.IFLAGT == 1) {
    const int NCTR = T.NCTR;
    // The tracer totals: the cumulative injection and production not negative; the amounts in place
    // follow the initial tracer amounts of the deck, which may take any value, and are only bounded.
    struct Total {
      const char* label;
      Array<double, 1>* A;
      const char* name;
      const ValueRange* allowed;
    };
    for (const Total& t : {Total{"ORIGINAL TRACER IN PLACE.", &T.TRORIG, "TRORIG", &NET_AMOUNT_RANGE},
                           Total{"TRACER IN PLACE.", &T.TRINPL, "TRINPL", &NET_AMOUNT_RANGE},
                           Total{"NET TRACER PRODUCTION.", &T.TRNETP, "TRNETP", &NET_AMOUNT_RANGE},
                           Total{"CUMULATIVE TRACER INJECTION.", &T.TRCUMI, "TRCUMI", &AMOUNT_RANGE},
                           Total{"CUMULATIVE TRACER PRODUCTION.", &T.TRCUMP, "TRCUMP", &AMOUNT_RANGE}}) {
      op.label(t.label, {"TRACERS", "NCTR", NCTR, 1});
      op.values(REAL_BLOCK, {entries(*t.A, 1, NCTR, t.name, t.allowed)});
    }
    op.label("TRACER CONC.: ");
    for (int p = 1; p <= NP; ++p)
      for (int t = 1; t <= NCTR; ++t) op.values(REAL_BLOCK, {slice(T.TRCONC2, p, t, "TRCONC2", NB)});
    // The amount of each tracer in each block, which the tracer update keeps above 0.
    struct PerTracer {
      const char* label;
      Array<double, 2>* A;
      const char* name;
      const ValueRange* allowed;
    };
    for (const PerTracer& a :
         {PerTracer{"TOTAL TRACERS", &T.TRTOT, "TRTOT", &AMOUNT_RANGE},
          PerTracer{"TRACER ADSORPTIONS", &T.TRADS, "TRADS", nullptr},
          PerTracer{"SALINITY DEPENDENT COF. FOR TRACER ADSORPTIONS", &T.TRADSAL, "TRADSAL", nullptr}}) {
      op.label(a.label);
      for (int t = 1; t <= NCTR; ++t) op.values(REAL_BLOCK, {column(*a.A, t, a.name, NB, a.allowed)});
    }
    if (POLYMER.IFPLYT == 1) {
      op.label("PERMEABILITY REDUCTION FACTOR FOR POLYMER SOLUTION");
      op.values(REAL_BLOCK, {per_block(POLYMER.RKPOLY, "RKPOLY", NB)});
    }
  }

  auto& F = FOAM;
  if (F.IFOAM == 1 || F.IFOAM == 2) {
    op.label("FLAG FOR FOAM EXISTENCE");
    op.values(COUNT_LINE, {integer(F.IFOAMX, "IFOAMX", &FLAG_RANGE)});
    if (F.IFOAMX == 1) {
      op.label("FOAM TRACKING FLAG FOR EACH BLOCK");
      op.values(INTEGER_BLOCK, {per_block(F.IFOAMTRK, "IFOAMTRK", NB, &FLAG_RANGE)});
      if (F.IFOAM == 1) {
        op.label("RELATIVE MOBILITY OF GAS-FOAM PHASE");
        op.values(REAL_BLOCK, {per_block(F.RMOBFOAM, "RMOBFOAM", NB)});
        op.label("VISCOSITY OF GAS-FOAM PHASE");
        op.values(REAL_BLOCK, {per_block(F.VISFOAM, "VISFOAM", NB)});
      }
    }
  } else if (F.IFOAM == 3) {
    op.label("FOAM TRACKING FLAG FOR EACH BLOCK");
    op.values(INTEGER_BLOCK, {per_block(F.IFOAMTRK, "IFOAMTRK", NB, &FLAG_RANGE)});
    op.label("FOAM TEXTURE");
    op.values(TEXTURE_BLOCK, {per_block(F.FOAMTX, "FOAMTX", NB)});
    op.label("VISCOSITY OF GAS-FOAM PHASE");
    op.values(REAL_BLOCK, {column(B.VISCPH, 3, "VISCPH", NB)});
  }

  auto& GM = GEOMECH;
  if (GM.POROEON == 1) {
    const auto& G = GRID;
    const int NNOD = (G.NX + 1) * (G.NY + 1) * (G.NZ + 1);
    op.label("DISPLACEMENT");
    op.values(REAL_BLOCK, {nodal(GM.DISP, NNOD, "DISP")});
    op.label("INITIAL DISPLACEMENT");
    op.values(REAL_BLOCK, {nodal(GM.DISP0, NNOD, "DISP0")});
    op.label("REFERENCE PRESSURE");
    // The reference pressures are the initial block pressures.
    op.values(REAL_BLOCK, {per_block(GM.PREF, "PREF", NB, &BLOCK_PRESSURE)});
    op.label("REFERENCE POROSITY");
    op.values(REAL_BLOCK, {per_block(GM.PORREF, "PORREF", NB, &FRACTION)});
    op.label("DIRICHLET B.C. RELATED LOAD");
    op.values(REAL_BLOCK, {nodal(GM.DIRLOAD, NNOD, "DIRLOAD")});
  }
}

// The carried sections: after the sections above, a store carries the state that the next steps read
// and that the start-up of a restart would otherwise rebuild fresh, one section per process, each headed
// by a label line and written only for the options the deck uses. A restart reads the sections it finds
// and says which state starts fresh when a section is missing (a store written without them).
//
// A carried walk calls, besides label and values:
//   op.carried(stage, heading, body)  a section: its heading line, then body() for its records;
//   op.count(v, lo, hi, name)         one count of the records that follow, lo..hi.
// The range of each value rides on its StoredRun (`allowed`), as in the sections every store holds.
// Each section names the point of the restoring run at which its values are put back: at once, or again
// after the start-up step that would overwrite them.

/// When a restart puts a carried section back in place.
enum class CarriedStage {
  AtRead,                   ///< when the restart file is read
  AfterStartUpViscosities,  ///< after the start-up viscosities, before the first relative permeabilities
  AfterHysteresisSetUp,     ///< after the hysteresis set-up of the start-up has built a fresh path
  AfterStartUpProperties,   ///< at the end of the start-up, after the phase properties are rebuilt
  SegmentReadAgain,         ///< when the recurrent-data segment of the store has been read again
};

/// Counts of the carried sections, six to a line.
inline constexpr StoreLayout CARRIED_COUNTS{"1(1X, 6(I10, 1X))", 6, 1, 11, 10, 0, true};

inline constexpr const char* STEP_HEADING = "STEP SIZE, STEP COUNT AND SEGMENT POSITION";
inline constexpr const char* CHANGES_HEADING = "CHANGES OF THE LAST STEP";
inline constexpr const char* POTENTIALS_HEADING = "POTENTIAL DIFFERENCES OF THE LAST STEP";
inline constexpr const char* BALANCE_HEADING = "BALANCE TERMS OF THE COMPONENT UPDATE AND ADJUSTED OIL";
inline constexpr const char* HENRY_HEADING = "HYDROCARBON FUGACITIES OF THE LAST FLASH";
inline constexpr const char* HYSTERESIS_HEADING = "HYSTERESIS PATH STATE";
inline constexpr const char* FOAM_HEADING = "FOAM FACTORS OF THE LAST STEP";
inline constexpr const char* FOAM_MOBILITY_HEADING = "FOAM GAS MOBILITY TERMS OF THE LAST STEP";
inline constexpr const char* WELLS_HEADING = "WELL CONTROLS AND RATES IN FORCE";
inline constexpr const char* HISTORY_HEADING = "HISTORY RECORDS";
inline constexpr const char* VISCOSITY_HEADING = "AQUEOUS VISCOSITY OF THE LAST STEP";
inline constexpr const char* ROCK_FLUID_HEADING =
    "RELATIVE PERMEABILITIES AND CAPILLARY PRESSURES, LAST STEP";
inline constexpr const char* SURFACE_FLASH_HEADING = "SURFACE PHASES OF EACH WELL STREAM";
inline constexpr const char* POROSITY_HEADING = "POROSITY AND PORE VOLUMES OF THE LAST STEP";
/// The carried headings in file order.
inline constexpr const char* CARRIED_HEADINGS[] = {
    STEP_HEADING,       CHANGES_HEADING,    POTENTIALS_HEADING,    BALANCE_HEADING, HENRY_HEADING,
    HYSTERESIS_HEADING, FOAM_HEADING,       FOAM_MOBILITY_HEADING, WELLS_HEADING,   HISTORY_HEADING,
    VISCOSITY_HEADING,  ROCK_FLUID_HEADING, SURFACE_FLASH_HEADING, POROSITY_HEADING};

/// The time-step state: the step size the automatic proposal grows from, the step count of the flash
/// switch, the halving request, the pore volumes of the last step, and where in the recurrent data the
/// store was taken (the segment and the steps taken in it).
template <class Op>
void walk_carried_steps(Op& op) {
  auto& RC = RUNCONTROL;
  op.carried(CarriedStage::AtRead, STEP_HEADING, [&] {
    op.values(REAL_BLOCK, {scalar(RC.DT, "DT", &NON_NEGATIVE), scalar(RC.DTPV, "DTPV", &NON_NEGATIVE)});
    op.values(CARRIED_COUNTS, {integer(RC.NSTEP, "NSTEP", &NON_NEGATIVE), integer(RC.KIFLAG, "KIFLAG"),
                               integer(RC.HALVE, "HALVE"), integer(RC.ISEG, "ISEG", &NON_NEGATIVE),
                               integer(RC.NSEGSTEP, "NSEGSTEP", &NON_NEGATIVE)});
  });
  // The changes and the outflows of the last step, from which the automatic step size proposes the
  // next one.
  if (RC.MDT == 1) {
    auto& B = BLOCKSTATE;
    const int NB = GRID.NB;
    op.carried(CarriedStage::AfterStartUpProperties, CHANGES_HEADING, [&] {
      for (int p = 1; p <= COMPONENTS.NP; ++p) op.values(REAL_BLOCK, {column(B.DSAT, p, "DSAT", NB)});
      op.values(REAL_BLOCK, {per_block(B.DPRES, "DPRES", NB)});
      for (int k = 1; k <= COMPONENTS.NC1; ++k) op.values(REAL_BLOCK, {column(B.DTNK, k, "DTNK", NB)});
      // The volumes leaving each block, from which the stability limit of the explicit step is taken.
      op.values(REAL_BLOCK, {per_block(B.vol_out, "VOLOUT", NB)});
      if (TRACERS.IFLAGT == 1)
        for (int t = 1; t <= TRACERS.NCTR; ++t)
          op.values(REAL_BLOCK, {column(TRACERS.DTRTOT, t, "DTRTOT", NB)});
    });
  }
}

/// The potential differences of the last step's transport, from which the capillary or trapping numbers
/// of the residual saturations are formed on the block grids (the start-up of a restart has none).
template <class Op>
void walk_carried_potentials(Op& op) {
  const int IGEOM = GRID.IGEOM;
  if (RELPERM.ICAP == 0 || IGEOM == 20 || IGEOM == 30 || IGEOM == 50) return;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  op.carried(CarriedStage::AtRead, POTENTIALS_HEADING, [&] {
    for (Array<double, 2>* a : {&B.DPHIX, &B.DPHIY, &B.DPHIZ}) {
      const char* name = a == &B.DPHIX ? "DPHIX" : a == &B.DPHIY ? "DPHIY" : "DPHIZ";
      for (int p = 1; p <= COMPONENTS.NP; ++p) op.values(REAL_BLOCK, {column(*a, p, name, NB)});
    }
  });
}

/// The balance terms that the stored totals do not hold: the adjusted oil produced, the moles the
/// component update adds beyond the transport, and the tracers lost to decay.
template <class Op>
void walk_carried_balance(Op& op) {
  auto& BA = BALANCE;
  const int NC1 = COMPONENTS.NC1;
  op.carried(CarriedStage::AtRead, BALANCE_HEADING, [&] {
    op.values(REAL_BLOCK, {scalar(BA.CUMOILADJ, "CUMOILADJ")});
    op.values(REAL_BLOCK, {entries(BA.floor_moles, 1, NC1, "FLOOR MOLES")});
    op.values(REAL_BLOCK, {entries(BA.clip_moles, 1, NC1, "CLIP MOLES")});
    // The tracers lost to decay, which the tracer balance counts with the amounts stored above.
    if (TRACERS.IFLAGT == 1) op.values(REAL_BLOCK, {entries(TRACERS.TRDECAY, 1, TRACERS.NCTR, "TRDECAY")});
  });
}

/// With gas solubility, the ln(f / P) of each component in a hydrocarbon phase of each block's last
/// flash, from which the Henry's-law update of every step forms the fugacity. A block the step does
/// not flash again (a single-phase block left by the phase lists) reads the value of an earlier step,
/// and a restart flashes no block before its first step.
template <class Op>
void walk_carried_henry(Op& op) {
  if (AQUEOUS.ISOLU != 1) return;
  auto& H = AQUEOUS.LNPHIHC;
  const int NB = GRID.NB;
  op.carried(CarriedStage::AtRead, HENRY_HEADING, [&] {
    for (int k = 1; k <= COMPONENTS.NC; ++k) op.values(REAL_BLOCK, {slice(H, 2, k, "LNPHIHC", NB)});
  });
}

/// The saturation-path state of the hysteresis models (the block grids, where the hysteresis set-up
/// runs): turning and trapped saturations, reversal values, path directions, and the QVHYST path of
/// the QVKR3P model.
template <class Op>
void walk_carried_hysteresis(Op& op) {
  auto& R = RELPERM;
  const int IGEOM = GRID.IGEOM;
  if (R.IHYST == 0 || IGEOM == 20 || IGEOM == 30) return;
  const int NB = GRID.NB;
  op.carried(CarriedStage::AfterHysteresisSetUp, HYSTERESIS_HEADING, [&] {
    const int NPH = std::min(3, COMPONENTS.NP);
    for (int p = 1; p <= NPH; ++p) op.values(REAL_BLOCK, {column(R.SATTURN, p, "SATTURN", NB)});
    for (int p = 1; p <= 3; ++p)
      op.values(INTEGER_BLOCK, {StoredRun{nullptr, &R.IHYSTDIR(1, p), NB, "IHYSTDIR", 1, p}});
    for (int p = 1; p <= 3; ++p) op.values(REAL_BLOCK, {column(R.CLAND, p, "CLAND", NB)});
    struct PerBlock {
      Array<double, 1>* A;
      const char* name;
    };
    for (const PerBlock& a :
         {PerBlock{&R.SFREE, "SFREE"}, PerBlock{&R.SGTURN, "SGTURN"}, PerBlock{&R.SWTURN, "SWTURN"},
          PerBlock{&R.SGTRAP, "SGTRAP"}, PerBlock{&R.SGTRAP0, "SGTRAP0"}, PerBlock{&R.CLANDSCAN, "CLANDSCAN"},
          PerBlock{&R.LSFACT, "LSFACT"}, PerBlock{&R.KRGREV, "KRGREV"}, PerBlock{&R.KRGSTART, "KRGSTART"},
          PerBlock{&R.KRGLAST, "KRGLAST"}, PerBlock{&R.SGTURNW, "SGTURNW"},
          PerBlock{&R.SGTURNW0, "SGTURNW0"}})
      op.values(REAL_BLOCK, {per_block(*a.A, a.name, NB)});
    op.values(REAL_BLOCK, {scalar(R.SNORMD, "SNORMD")});
    if (R.IPERM != 7) return;
    struct PerPhase {
      Array<double, 2>* A;
      const char* name;
    };
    for (const PerPhase& a :
         {PerPhase{&R.QVSREV, "QVSREV"}, PerPhase{&R.QVSEXT, "QVSEXT"}, PerPhase{&R.QVSOTH, "QVSOTH"},
          PerPhase{&R.QVSRBASE, "QVSRBASE"}, PerPhase{&R.QVSREFF, "QVSREFF"}, PerPhase{&R.QVTRAPD, "QVTRAPD"},
          PerPhase{&R.QVTRAPF, "QVTRAPF"}, PerPhase{&R.KRREV, "KRREV"}})
      for (int p = 1; p <= 3; ++p) op.values(REAL_BLOCK, {column(*a.A, p, a.name, NB)});
  });
}

/// The foam state the next step starts from: the table model's resistance factors and gas-foam
/// mobilities; the gas relative permeability and reduction factors the mobility-reduction and
/// population-balance models leave, with the population-balance gas viscosity (the start-up rebuilds
/// both without foam) and texture (which a block outside the coalescence range keeps from step to step).
template <class Op>
void walk_carried_foam(Op& op) {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  const int IFOAM = F.IFOAM, NB = GRID.NB;
  if (IFOAM < 1 || IFOAM > 3) return;
  op.carried(CarriedStage::AfterStartUpProperties, FOAM_HEADING, [&] {
    if (IFOAM == 1) {
      op.values(REAL_BLOCK, {per_block(F.FOAMRF, "FOAMRF", NB)});
      op.values(REAL_BLOCK, {per_block(F.FOAMWK1, "FOAMWK1", NB)});
      return;
    }
    op.values(REAL_BLOCK, {per_block(F.RFACT, "RFACT", NB)});
    op.values(REAL_BLOCK, {column(B.RELPRM, 3, "RELPRM", NB)});
    if (IFOAM != 3) return;
    op.values(REAL_BLOCK, {column(B.VISCPH, 3, "VISCPH", NB)});
    // The texture to all its digits: the texture record above holds six.
    op.label("FOAM TEXTURE TO ALL ITS DIGITS");
    op.values(REAL_BLOCK, {per_block(F.FOAMTX, "FOAMTX", NB)});
  });
}

/// What the last step's foam model held for the answer of the foam's gas mobility to the saturations,
/// which the well terms of the next step read (foam_gas_relperm) before its own foam model runs: the
/// table model's resistance factor and the gas viscosity it raised, the gas velocity by which the
/// mobility-reduction factor thins, and the population-balance model's gas velocity and the gas viscosity
/// its texture raised. None is formed again before the next step's well terms: the velocities come from
/// the fluxes of the last step. Velocities and viscosities are not negative, nor are the factors.
template <class Op>
void walk_carried_foam_mobility(Op& op) {
  auto& F = FOAM;
  const int IFOAM = F.IFOAM, NB = GRID.NB;
  if (IFOAM < 1 || IFOAM > 3) return;
  op.carried(CarriedStage::AfterStartUpProperties, FOAM_MOBILITY_HEADING, [&] {
    if (IFOAM == 1) op.values(REAL_BLOCK, {per_block(F.table_factor, "TABLE FACTOR", NB, &NON_NEGATIVE)});
    if (IFOAM != 1) op.values(REAL_BLOCK, {per_block(F.FOAMV3, "FOAMV3", NB, &NON_NEGATIVE)});
    if (IFOAM != 2)
      op.values(REAL_BLOCK, {per_block(F.gas_visc_base, "BASE GAS VISCOSITY", NB, &NON_NEGATIVE)});
  });
}

/// The wells as the last step left them: the controls in force (a rate well switched to pressure or
/// back, a capped rate), the injected streams' properties of the segment, the rates and completion
/// pressures the next step starts from, and the tracer rates. The recurrent data read again on a
/// restart would reset them.
template <class Op>
void walk_carried_wells(Op& op) {
  auto& W = WELLS;
  if (W.NW <= 0) return;
  op.carried(CarriedStage::SegmentReadAgain, WELLS_HEADING, [&] {
    int NW = W.NW;
    op.count(NW, W.NW, W.NW, "NW", "WELLS");
    const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
    for (int w = 1; w <= NW; ++w) {
      const auto [first, last] = recorded_completions(w);
      op.values(CARRIED_COUNTS, {StoredRun{nullptr, &W.IWTYPE0(w), 1, "IWTYPE0", w},
                                 StoredRun{nullptr, &W.IWTYPE(w), 1, "IWTYPE", w},
                                 StoredRun{nullptr, &W.ISWITCH(w), 1, "ISWITCH", w}});
      op.values(
          REAL_BLOCK,
          {entries(W.QT, w, 1, "QT"), entries(W.QTW, w, 1, "QTW"), entries(W.H2OFRAC, w, 1, "H2OFRAC"),
           entries(W.H2OFW, w, 1, "H2OFW"), entries(W.PBH, w, 1, "PBH"), entries(W.RATESC, w, 1, "RATESC"),
           entries(W.RHOINJ, w, 1, "RHOINJ", &DENSITY_RANGE), entries(W.QWTOT, w, 1, "QWTOT"),
           entries(W.GORW, w, 1, "GORW"), entries(W.WORW, w, 1, "WORW")});
      std::vector<StoredRun> runs;
      for (Array<double, 2>* a : {&W.QPSPEC, &W.DENINJ, &W.PHFINJ, &W.QWPH, &W.QVPH, &W.QWOILADJ}) {
        const char* name = a == &W.QPSPEC   ? "QPSPEC"
                           : a == &W.DENINJ ? "DENINJ"
                           : a == &W.PHFINJ ? "PHFINJ"
                           : a == &W.QWPH   ? "QWPH"
                           : a == &W.QVPH   ? "QVPH"
                                            : "QWOILADJ";
        runs.clear();
        for (int p = 1; p <= NP; ++p) runs.push_back(element((*a)(w, p), name, w, p));
        // The densities of the injected phases, as the phase densities.
        if (a == &W.DENINJ)
          for (StoredRun& r : runs) r.allowed = &DENSITY_RANGE;
        op.values(REAL_BLOCK, runs);
      }
      runs.clear();
      for (int k = 1; k <= NC; ++k) runs.push_back(element(W.ZINJ(w, k), "ZINJ", w, k));
      op.values(REAL_BLOCK, runs);
      runs.clear();
      for (int k = 1; k <= NC1; ++k) runs.push_back(element(W.QWCOMP(w, k), "QWCOMP", w, k));
      op.values(REAL_BLOCK, runs);
      for (Array<double, 2>* a : {&W.QWCL, &W.PWCL, &W.PWCLEQ, &W.QVCL}) {
        const char* name = a == &W.QWCL ? "QWCL" : a == &W.PWCL ? "PWCL" : a == &W.PWCLEQ ? "PWCLEQ" : "QVCL";
        runs.clear();
        for (int l = first; l <= last; ++l) runs.push_back(element((*a)(w, l), name, w, l));
        op.values(REAL_BLOCK, runs);
      }
      runs.clear();
      for (int k = 1; k <= NC1; ++k)
        for (int l = first; l <= last; ++l) runs.push_back(element(W.WCOMPF(w, l, k), "WCOMPF", w, l, k));
      op.values(REAL_BLOCK, runs);
      runs.clear();
      for (int p = 1; p <= NP; ++p)
        for (int l = first; l <= last; ++l) runs.push_back(element(W.QVCLPH(w, l, p), "QVCLPH", w, l, p));
      op.values(REAL_BLOCK, runs);
      if (TRACERS.IFLAGT == 1 && TRACERS.NCTR > 0) {
        runs.clear();
        for (int t = 1; t <= TRACERS.NCTR; ++t) runs.push_back(element(TRACERS.TRWELL(w, t), "TRWELL", w, t));
        op.values(REAL_BLOCK, runs);
      }
    }
  });
}

/// The history records so far, so that the history report of the restarted run holds the whole run:
/// the record count, then each table over the records in use, the completion pressures over the wells
/// and completions in use (their count per well stored with them).
template <class Op>
void walk_carried_history(Op& op) {
  auto& O = OUTPUTCTL;
  const auto& W = WELLS;
  const auto& T = TRACERS;
  op.carried(CarriedStage::AtRead, HISTORY_HEADING, [&] {
    op.count(O.NHIST, 0, SIZES.NHSM, "NHIST");
    op.count(O.hist_refused, 0, 1 << 30, "REFUSED RECORDS");
    const int N = O.NHIST, NC = COMPONENTS.NC, NPH = std::min(3, SIZES.NPM);
    std::vector<StoredRun> runs;
    // A table of `rows` values per record, named NAME(row, record). The cumulative injection and
    // production of the records are amounts as in the balance; the cumulative surface production keeps
    // the sign of a producing rate.
    const auto table = [&](Array<double, 2>& A, int rows, const char* name,
                           const ValueRange* allowed = nullptr) {
      if (N == 0 || rows == 0) return;
      runs.clear();
      for (int n = 1; n <= N; ++n)
        for (int r = 1; r <= rows; ++r) runs.push_back(element(A(r, n), name, 0, r, n));
      for (StoredRun& r : runs) r.allowed = allowed;
      op.values(REAL_BLOCK, runs);
    };
    const auto series = [&](Array<double, 1>& A, const char* name, const ValueRange* allowed = nullptr) {
      if (N > 0) op.values(REAL_BLOCK, {entries(A, 1, N, name, allowed)});
    };
    // Times and step sizes as the time record; recoveries, ratios and effluent fractions not negative;
    // rates (injection positive, production negative) bounded as the amounts; the average pressure as a
    // well's.
    table(O.HTIME, 4, "HTIME", &TIME_RANGE);
    table(O.HCUMINJ, NC, "HCUMINJ", &AMOUNT_RANGE);
    series(O.HWCUMINJ, "HWCUMINJ", &AMOUNT_RANGE);
    table(O.HCUMPRO, NC, "HCUMPRO", &AMOUNT_RANGE);
    series(O.HWCUMPRO, "HWCUMPRO", &AMOUNT_RANGE);
    table(O.HCREC, NC, "HCREC", &FRACTION);
    table(O.HCINJR, NC, "HCINJR", &NET_AMOUNT_RANGE);
    series(O.HOILREC, "HOILREC", &AMOUNT_RANGE);
    series(SOLVER.HOILRECA, "HOILRECA", &NET_AMOUNT_RANGE);
    series(O.HGOR, "HGOR", &AMOUNT_RANGE);
    series(O.HWOR, "HWOR", &AMOUNT_RANGE);
    series(O.HPAVG, "HPAVG", &WELL_PRESSURE);
    table(O.HCUMPPH, NPH, "HCUMPPH", &PRODUCED_AMOUNT_RANGE);
    table(O.HRATEPH, NPH, "HRATEPH", &NET_AMOUNT_RANGE);
    table(O.HEFFL, NC, "HEFFL", &AMOUNT_RANGE);
    if (T.IFLAGT == 1) {
      table(O.HTRCUMI, T.NCTR, "HTRCUMI", &AMOUNT_RANGE);
      table(O.HTRCUMP, T.NCTR, "HTRCUMP", &AMOUNT_RANGE);
    }
    // The wells of the records: their count, and the completions of each.
    int NW = W.NW;
    op.count(NW, W.NW, W.NW, "NW", "WELLS");
    if (NW == 0 || N == 0) return;
    if (T.IFLAGT == 1)
      for (Array<double, 3>* a : {&O.HTRCONC1, &O.HTRCONC2, &O.HTRCONC3}) {
        const char* name = a == &O.HTRCONC1 ? "HTRCONC1" : a == &O.HTRCONC2 ? "HTRCONC2" : "HTRCONC3";
        runs.clear();
        for (int n = 1; n <= N; ++n)
          for (int k = 1; k <= T.NCTR; ++k)
            for (int j = 1; j <= NW; ++j) runs.push_back(element((*a)(j, k, n), name, 0, j, k, n));
        for (StoredRun& r : runs) r.allowed = &NET_AMOUNT_RANGE;
        op.values(REAL_BLOCK, runs);
      }
    runs.clear();
    for (int n = 1; n <= N; ++n)
      for (int p = 1; p <= NPH; ++p)
        for (int j = 1; j <= NW; ++j) runs.push_back(element(O.HWRATEPH(j, p, n), "HWRATEPH", 0, j, p, n));
    for (StoredRun& r : runs) r.allowed = &NET_AMOUNT_RANGE;
    op.values(REAL_BLOCK, runs);
    for (int j = 1; j <= NW; ++j) {
      const auto [first, last] = recorded_completions(j);
      // The completions of the records are those of the deck's well.
      int stored_first = first, stored_last = last;
      op.count(stored_first, first, first, "FIRST COMPLETION");
      op.count(stored_last, last, last, "LAST COMPLETION");
      runs.clear();
      for (int n = 1; n <= N; ++n)
        for (int l = first; l <= last; ++l) runs.push_back(element(O.HPWCL(j, l, n), "HPWCL", j, l, n));
      for (StoredRun& r : runs) r.allowed = &COMPLETION_PRESSURE;
      if (!runs.empty()) op.values(REAL_BLOCK, runs);
    }
  });
}

/// With polymer, the aqueous viscosity the last step formed, which the next step's mobilities and step
/// size read: the start-up would form it from the tracer concentrations after that step's tracer update
/// and without the relative permeabilities by which the permeability reduction and the shear rate are
/// found. Each value is a viscosity, above zero.
template <class Op>
void walk_carried_viscosity(Op& op) {
  if (POLYMER.IFPLYT != 1) return;
  op.carried(CarriedStage::AfterStartUpViscosities, VISCOSITY_HEADING,
             [&] { op.values(REAL_BLOCK, {column(BLOCKSTATE.VISCPH, 1, "VISCPH", GRID.NB, &POSITIVE)}); });
}

/// With the surfactant's water-oil tension (IFOSW 1), the relative permeabilities and capillary pressures
/// the last step formed, which the next step's flow reads: the step formed its tensions from the
/// surfactant concentration before its tracer update, the start-up would form them from the one after.
/// The relative permeabilities are fractions; the capillary pressures may take either sign.
template <class Op>
void walk_carried_rock_fluid(Op& op) {
  if (AQUEOUS.IFOSW != 1) return;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  op.carried(CarriedStage::AfterStartUpProperties, ROCK_FLUID_HEADING, [&] {
    for (int p = 1; p <= NP; ++p) op.values(REAL_BLOCK, {column(B.RELPRM, p, "RELPRM", NB, &FRACTION)});
    for (int p = 1; p <= NP; ++p) op.values(REAL_BLOCK, {column(B.PCAP, p, "PCAP", NB)});
  });
}

/// The surface oil and gas of each well's stream as the last step's surface flash left them: the next
/// surface flash of the well starts from their split and compositions (a restart would start it from
/// the estimates of a stream never flashed, and end it elsewhere within its tolerance). Amounts and mole
/// fractions, each 0 to 1.
template <class Op>
void walk_carried_surface_flash(Op& op) {
  auto& W = WELLS;
  if (W.NW <= 0) return;
  op.carried(CarriedStage::AfterStartUpProperties, SURFACE_FLASH_HEADING, [&] {
    int NW = W.NW;
    op.count(NW, W.NW, W.NW, "NW", "WELLS");
    const int NC = COMPONENTS.NC;
    std::vector<StoredRun> runs;
    for (int w = 1; w <= NW; ++w) {
      runs.clear();
      for (int j = 2; j <= 3; ++j) runs.push_back(element(W.PHMFRW(w, j), "PHMFRW", w, j));
      for (int j = 2; j <= 3; ++j)
        for (int k = 1; k <= NC; ++k) runs.push_back(element(W.XWELL(w, j, k), "XWELL", w, j, k));
      for (auto& r : runs) r.allowed = &FRACTION;
      op.values(REAL_BLOCK, runs);
    }
  });
}

/// The porosity and pore volume of each block where each step adds its pressure change to the porosity
/// (the corner-point grid, and geomechanics): the start-up would form them from the stored pressure at
/// once, which the sum of the steps' changes equals only to its rounding. Porosities 0 to 1, pore volumes
/// not below 0.
template <class Op>
void walk_carried_porosity(Op& op) {
  if (GRID.IGEOM != 50 && GEOMECH.POROEON != 1) return;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  op.carried(CarriedStage::AfterStartUpViscosities, POROSITY_HEADING, [&] {
    op.values(REAL_BLOCK, {per_block(B.PORP, "PORP", NB, &FRACTION)});
    op.values(REAL_BLOCK, {per_block(B.PV, "PV", NB, &NON_NEGATIVE)});
  });
}

// The layout record and the end-of-state record. A store of this program holds, after the sections
// above, the layout record (its heading and the layout number), then the carried sections, and last the
// end-of-state record (its heading alone), written after every section whatever the options add: a
// restart file whose layout record is there and whose end-of-state record is not was cut short. A store
// without the layout record is of an older layout: without any carried section, or with the carried
// sections up to the history records but without the end-of-state record.
//
// The layouts, each numbered when the file or the meaning of a stored value changed:
//   1  the sections every store holds, no carried section and no layout record;
//   2  the carried sections up to the history records, no layout record and no end-of-state record;
//   3  the layout record and the end-of-state record;
//   4  the Larsen-Skauge rules keep their own path memory: the gas rule its turning gas in the gas
//      column of SATTURN (the water at its lowest gas in SWTURN), the water rule the water of its last
//      evaluation in the water column of SATTURN (its gas in SGTURN). Before, both kept theirs in SGTURN
//      and SWTURN. The program wrote layout 3 for a while after that move too; older_layouts.cpp tells
//      the two apart.
//   5  the one Larsen-Skauge gas rule of models 2, 3, 4 and 7: a block whose gas has not risen from a
//      turn holds its primary drainage curve (LSFACT 1, KRGREV = KRGSTART = 0; before, the curve of the
//      start reduced by the initial water); QVKR3P's gas keeps its last relative permeability in KRGLAST
//      (before, in the gas column of KRREV), the scanning constant of a fall that traps no new gas as
//      the largest finite value (before, 0), and in SFREE the free gas above the gas trapped before
//      without S3C, 0 where the last falling evaluation found none (before, S3C plus the free gas of
//      the last evaluation that found some).
//   6  the foam's gas mobility terms of the last step, which the next step's well terms read: the table
//      model's resistance factor and base gas viscosity, the gas velocity of the mobility-reduction and
//      population-balance models and the latter's base gas viscosity; and with the surfactant's
//      water-oil tension (IFOSW 1) the last step's relative permeabilities and capillary pressures;
//      each in a carried section of its own. A store of an older layout holds neither section: its run
//      starts the foam terms at 0, as before, until its first step's foam model forms them, and the
//      relative permeabilities and capillary pressures from the tension of the stored surfactant
//      concentration, and its note names the sections.
// A restart reads a store of an older layout in its own meaning and maps it to today's
// (older_layouts.hpp), with a note, or refuses it where its values cannot be put into today's meaning; a
// layout number it does not know is refused.
inline constexpr const char* LAYOUT_HEADING = "STORE LAYOUT";
inline constexpr const char* END_HEADING = "END OF THE STORED STATE";
/// The layout number this program writes.
constexpr int STORE_LAYOUT = 6;
/// The first layout with a layout record; the older ones are known by the sections they hold.
constexpr int FIRST_MARKED_LAYOUT = 3;

/// Walks the carried sections of one stored state in file order.
template <class Op>
void walk_carried_state(Op& op) {
  walk_carried_steps(op);
  walk_carried_potentials(op);
  walk_carried_balance(op);
  walk_carried_henry(op);
  walk_carried_hysteresis(op);
  walk_carried_foam(op);
  walk_carried_foam_mobility(op);
  walk_carried_wells(op);
  walk_carried_history(op);
  walk_carried_viscosity(op);
  walk_carried_rock_fluid(op);
  walk_carried_surface_flash(op);
  walk_carried_porosity(op);
}

/// Walks one whole stored state: the sections every store holds, the layout record, the carried sections
/// and the end-of-state record.
template <class Op>
void walk_store(Op& op) {
  walk_stored_state(op);
  op.layout_record();
  walk_carried_state(op);
  op.end_record();
}

}  // namespace mrx
