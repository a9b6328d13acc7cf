#pragma once
// The stored state of the store file TEST.STO, which a later run reads back as TEST.RES: one fixed
// sequence of records, walked in the same order by the writer (WRITE_STORE) and the restart reader
// (READ_RESTART), so that the two cannot drift apart.
//
// A walk calls, on its operation object, in the order of the file:
//   op.label(text)              a label line: a blank, then the label text;
//   op.values(layout, {runs})   the values of the runs, one after the other, in the layout's lines;
//   op.component_count(NC)      the component count, in the count layout.
// Per-block vectors hold blocks 1..NB; a two-index array is one run per column, a three-index array one
// run per (phase, component) pair, the component running fastest; a nodal array (three values per node)
// is one run of the nodes one after the other, the three components of node 1 first.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "data/groups.hpp"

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

  /// Where value i (0-based, in file order) is stored, counted from the start of the run.
  long offset(int i) const { return nodes > 0 ? long(i % 3) * nodes + i / 3 : long(i); }
};

inline StoredRun scalar(double& v, std::string_view name) {
  return {&v, nullptr, 1, name};
}
inline StoredRun per_block(Array<double, 1>& A, std::string_view name, int NB) {
  return {A.data(), nullptr, NB, name, 1};
}
inline StoredRun per_block(Array<int, 1>& A, std::string_view name, int NB) {
  return {nullptr, A.data(), NB, name, 1};
}
inline StoredRun column(Array<double, 2>& A, int c, std::string_view name, int NB) {
  return {&A(1, c), nullptr, NB, name, 1, c};
}
inline StoredRun slice(Array<double, 3>& A, int j, int k, std::string_view name, int NB) {
  return {&A(1, j, k), nullptr, NB, name, 1, j, k};
}
/// Entries from..from+n-1 of a one-index array.
inline StoredRun entries(Array<double, 1>& A, int from, int n, std::string_view name) {
  return {&A(from), nullptr, n, name, from};
}
inline StoredRun nodal(Array<double, 2>& D, int nodes, std::string_view name) {
  return {D.data(), nullptr, 3 * nodes, name, 1, 0, 0, nodes};
}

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

  op.label("TIME       (DAYS)              (PV)");
  op.values(TIME_PAIR, {scalar(RC.TIME, "TIME"), scalar(RC.PVINJ, "PVINJ")});
  op.label("PRESSURES");
  op.values(REAL_BLOCK, {per_block(B.PRES, "PRES", NB)});
  struct PhaseArray {
    const char* label;
    Array<double, 2>* A;
    const char* name;
  };
  for (const PhaseArray& a :
       {PhaseArray{"PHASE SATURATIONS", &B.SAT, "SAT"}, PhaseArray{"PHASE MOLAR DENSITIES", &B.DENM, "DENM"},
        PhaseArray{"PHASE MASS DENSITIES", &B.DENMAS, "DENMAS"},
        PhaseArray{"NUMBER OF MOLES IN EACH PHASE", &B.PMOLES, "PMOLES"}}) {
    op.label(a.label);
    for (int p = 1; p <= NP; ++p) op.values(REAL_BLOCK, {column(*a.A, p, a.name, NB)});
  }
  op.label("NUMBER OF MOLES IN EACH GRID BLOCK");
  op.values(REAL_BLOCK, {per_block(B.BMOLES, "BMOLES", NB)});
  op.label("NUMBER OF COMPONENTS");
  op.component_count(C.NC);
  const int NC = C.NC;
  for (int k = 1; k <= NC; ++k) op.values(REAL_BLOCK, {column(B.OMFR, k, "OMFR", NB)});
  op.label("COMPONENT MOLES IN EACH GRID BLOCK");
  for (int k = 1; k <= NC1; ++k) op.values(REAL_BLOCK, {column(B.TNK, k, "TNK", NB)});
  if (aqueous) {
    op.label("AQUEOUS PHASE COMPONENT MOLES IN EACH GRID BLOCK");
    for (int k = 1; k <= NC1; ++k) op.values(REAL_BLOCK, {column(AQ.TNKW, k, "TNKW", NB)});
    op.label("AQUEOUS PHASE EQ. WATER MOLE FRS. IN EACH GRID BLOCK");
    op.values(REAL_BLOCK, {per_block(AQ.AQXW, "AQXW", NB)});
  }
  op.label("ORIGINAL WATER IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMORIG, NC1, 1, "CUMORIG")});
  op.label("ORIGINAL HYDROCARBONS IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMORIG, 1, NC, "CUMORIG")});
  op.label("WATER IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMINPL, NC1, 1, "CUMINPL")});
  op.label("HYDROCARBONS IN PLACE (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMINPL, 1, NC, "CUMINPL")});
  op.label("NET WATER PROD, CUM WATER INJ, AND CUM WATER PROD (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMNETP, NC1, 1, "CUMNETP"), entries(BA.CUMINJ, NC1, 1, "CUMINJ"),
                         entries(BA.CUMPRO, NC1, 1, "CUMPRO")});
  op.label("NET HYDROCARBON PRODUCTION (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMNETP, 1, NC, "CUMNETP")});
  op.label("CUMULATIVE HYDROCARBON INJECTION (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMINJ, 1, NC, "CUMINJ")});
  op.label("CUMULATIVE HYDROCARBON PRODUCTION (MOLES).");
  op.values(REAL_BLOCK, {entries(BA.CUMPRO, 1, NC, "CUMPRO")});
  op.label("ORIGINAL OIL (STB) AND GAS (MSCF) IN PLACE");
  op.values(REAL_BLOCK, {scalar(BA.OOIP, "OOIP"), scalar(BA.OGIP, "OGIP")});
  op.label("INITIAL PORE VOLUME (BBL)");
  op.values(REAL_BLOCK, {scalar(BA.PVINIT, "PVINIT")});
  op.label("HYDROCARBON PHASE COMPOSITION:");
  if (aqueous) {
    for (int k = 1; k <= NC; ++k) op.values(REAL_BLOCK, {slice(B.XPH, 1, k, "XPH", NB)});
    op.values(REAL_BLOCK, {per_block(AQ.XWAQ, "XWAQ", NB)});
  }
  for (int p = 2; p <= NP; ++p)
    for (int k = 1; k <= NC; ++k) op.values(REAL_BLOCK, {slice(B.XPH, p, k, "XPH", NB)});
  op.label("PHASE NUMBER FOR GRID BLOCKS");
  op.values(INTEGER_BLOCK, {per_block(B.NPHBLK, "NPHBLK", NB)});
  op.label("FLASH INDEX FOR GRID BLOCKS");
  op.values(INTEGER_BLOCK, {per_block(B.IFLASH, "IFLASH", NB)});
  op.label("PHASE MOLAR FRACTION, L-V VALUE (FRACTION)");
  for (int p = 2; p <= NP; ++p) op.values(REAL_BLOCK, {column(B.PHMFR, p, "PHMFR", NB)});
  op.label("CUMULATIVE SURFACE PRODUCTION OF WATER(STB) OIL(STB) AND GAS(SCF)");
  op.values(REAL_BLOCK, {entries(BA.CUMPPH, 1, 3, "CUMPPH")});
  op.label("PHASE COMPRESSIBILITY FACTORS");
  for (int p = 2; p <= NP; ++p) op.values(REAL_BLOCK, {column(B.ZFACT, p, "ZFACT", NB)});
  op.label("TRACKING COMPONENT COMPOSITIONS IN EACH PHASE");
  for (int p = 2; p <= NP; ++p) op.values(REAL_BLOCK, {column(FLASHCTL.XEX, p, "XEX", NB)});

  auto& T = TRACERS;
  if (T.IFLAGT == 1) {
    const int NCTR = T.NCTR;
    struct Total {
      const char* label;
      Array<double, 1>* A;
      const char* name;
    };
    for (const Total& t : {Total{"ORIGINAL TRACER IN PLACE.", &T.TRORIG, "TRORIG"},
                           Total{"TRACER IN PLACE.", &T.TRINPL, "TRINPL"},
                           Total{"NET TRACER PRODUCTION.", &T.TRNETP, "TRNETP"},
                           Total{"CUMULATIVE TRACER INJECTION.", &T.TRCUMI, "TRCUMI"},
                           Total{"CUMULATIVE TRACER PRODUCTION.", &T.TRCUMP, "TRCUMP"}}) {
      op.label(t.label);
      op.values(REAL_BLOCK, {entries(*t.A, 1, NCTR, t.name)});
    }
    op.label("TRACER CONC.: ");
    for (int p = 1; p <= NP; ++p)
      for (int t = 1; t <= NCTR; ++t) op.values(REAL_BLOCK, {slice(T.TRCONC2, p, t, "TRCONC2", NB)});
    struct PerTracer {
      const char* label;
      Array<double, 2>* A;
      const char* name;
    };
    for (const PerTracer& a :
         {PerTracer{"TOTAL TRACERS", &T.TRTOT, "TRTOT"}, PerTracer{"TRACER ADSORPTIONS", &T.TRADS, "TRADS"},
          PerTracer{"SALINITY DEPENDENT COF. FOR TRACER ADSORPTIONS", &T.TRADSAL, "TRADSAL"}}) {
      op.label(a.label);
      for (int t = 1; t <= NCTR; ++t) op.values(REAL_BLOCK, {column(*a.A, t, a.name, NB)});
    }
    if (POLYMER.IFPLYT == 1) {
      op.label("PERMEABILITY REDUCTION FACTOR FOR POLYMER SOLUTION");
      op.values(REAL_BLOCK, {per_block(POLYMER.RKPOLY, "RKPOLY", NB)});
    }
  }

  auto& F = FOAM;
  if (F.IFOAM == 1 || F.IFOAM == 2) {
    op.label("FLAG FOR FOAM EXISTENCE");
    op.values(COUNT_LINE, {StoredRun{nullptr, &F.IFOAMX, 1, "IFOAMX"}});
    if (F.IFOAMX == 1) {
      op.label("FOAM TRACKING FLAG FOR EACH BLOCK");
      op.values(INTEGER_BLOCK, {per_block(F.IFOAMTRK, "IFOAMTRK", NB)});
      if (F.IFOAM == 1) {
        op.label("RELATIVE MOBILITY OF GAS-FOAM PHASE");
        op.values(REAL_BLOCK, {per_block(F.RMOBFOAM, "RMOBFOAM", NB)});
        op.label("VISCOSITY OF GAS-FOAM PHASE");
        op.values(REAL_BLOCK, {per_block(F.VISFOAM, "VISFOAM", NB)});
      }
    }
  } else if (F.IFOAM == 3) {
    op.label("FOAM TRACKING FLAG FOR EACH BLOCK");
    op.values(INTEGER_BLOCK, {per_block(F.IFOAMTRK, "IFOAMTRK", NB)});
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
    op.values(REAL_BLOCK, {per_block(GM.PREF, "PREF", NB)});
    op.label("REFERENCE POROSITY");
    op.values(REAL_BLOCK, {per_block(GM.PORREF, "PORREF", NB)});
    op.label("DIRICHLET B.C. RELATED LOAD");
    op.values(REAL_BLOCK, {nodal(GM.DIRLOAD, NNOD, "DIRLOAD")});
  }
}

}  // namespace mrx
