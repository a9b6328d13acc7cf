// The contour report TEST.CON: its head (the run, the grid and fluid sizes, the contour times and
// their flags, the grid spacings and the wells), then at every contour time one block of per-block
// sections in block-number order, chosen by the flags of the due contour row.
#include <span>
#include <vector>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

constexpr int IU = CON_UNIT;

// An F10.4 field is ten characters wide with four decimals, so 99999.9999 is the largest value it
// holds and -9999.9999 the lowest. Ten values go on a line.
constexpr const char* VALUES_F10_4 = "1X, 10F10.4";
// The G edit turns to exponent form when a value is too small or too large for two digits, which
// suits amounts that span many orders of magnitude.
constexpr const char* VALUES_G10_2 = "10(1X, G10.2)";
/// The identifiers of the pressure and foam sections, two dummies written as fixed text.
constexpr const char* FIXED_DUMMIES = R"F(/ 2X, "DUMMY NO." / 10X, "0" / 2X, "DUMMY NO." / 10X, "0")F";

void phase_identifier(int p) {
  write_fmt(IU, R"F(/ 2X, "PHASE NO." / 1X, I10, " = ", A14)F", p, COMPONENTS.PHNAME(p));
}
// Differs from second_dummy_identifier only by the leading slash, the blank line that sets a
// section off from the one before. Use this one where no phase identifier comes first.
void first_dummy_identifier() {
  write_fmt(IU, R"F(/ 2X, "DUMMY NO." / 1X, I10)F", 0);
}
void second_dummy_identifier() {
  write_fmt(IU, R"F(2X, "DUMMY NO." / 1X, I10)F", 0);
}
void component_identifier(int j) {
  const auto& CNAME = COMPONENTS.CNAME;
  write_fmt(IU, R"F(2X, "COMP. NO." / 1X, I10, " = ", A4, A4)F", j, CNAME(j, 1), CNAME(j, 2));
}
// Prints the same two A4 fields as a component name, but NAMET holds one name per tracer, so
// name_half cuts it in two.
void tracer_identifier(int t) {
  const auto& NAMET = TRACERS.NAMET;
  write_fmt(IU, R"F(2X, "TRACER NO." / 1X, I10, " = ", A4, A4)F", t, name_half(NAMET(t), 1),
            name_half(NAMET(t), 2));
}

/// The values a[0 .. NB-1] of a section in its layout, under the section's title: value n is
/// NAME(n[, column[, column2]]) of block n, which stops the run when its field cannot hold it.
void write_values(const char* layout, const double* a, std::string_view title, std::string_view name,
                  int column = 0, int column2 = 0) {
  // The guard has to be a named local: it must still be alive while the next statement writes the
  // values.
  const ReportFieldGuard guard(IU, title, name, column, column2);
  write_fmt(IU, layout, items(a, GRID.NB));
}
/// Titles, columns, layouts and array names of CON_SECTION by its code (1 to 10); column 0 means the
/// index.
struct SectionCode {
  const char* title;
  // A fixed column is for codes whose INDEX is not the column to print, such as a phase pair
  // passed as 23.
  int column;
  const char* layout;
  const char* name;
};
// The position is the code less 1, so the order is part of the interface: callers pass the codes
// as plain numbers, and a new entry belongs at the end.
constexpr SectionCode SECTION_CODES[10] = {
    {"SATURATION", 0, VALUES_F10_4, "SAT"},
    {"RELATIVE PERMEABILITY", 0, VALUES_F10_4, "RELPRM"},
    {"VISCOSITY (CP)", 0, VALUES_F10_4, "VISCPH"},
    {"MOLAR DENSITY (LB-MOL/CU FT)", 0, VALUES_F10_4, "DENM"},
    {"MASS DENSITY (LBM/CU FT)", 0, VALUES_F10_4, "DENMAS"},
    {"CAPILLARY PRESSURE (PSI)", 2, VALUES_F10_4, "PCAP"},
    {"INTERFACIAL TENSION (DYNES/CM)", 2, VALUES_F10_4, "IFTPH"},
    {"CO2 AMOUNT IN AQUEOUS PHASE (Ton)", 2, VALUES_G10_2, "CO2AMT"},
    {"CO2 AMOUNT IN GAS PHASE (Ton)", 3, VALUES_G10_2, "CO2AMT"},
    {"CO2 AMOUNT IN INACTIVE AQUEOUS PHASE (Ton)", 1, VALUES_G10_2, "CO2AMT"},
};

// The amounts must be filled before PRTBUF is printed. Codes 10, 8 and 9 read its columns 1, 2 and
// 3, so here the index serves only to name the phase in the heading.
void write_co2_amounts() {
  fill_co2_amounts();
  const auto& AMT = SOLVER.PRTBUF;
  CON_SECTION(AMT, 1, 10);
  CON_SECTION(AMT, 2, 8);
  CON_SECTION(AMT, 3, 9);
  const Co2Totals c = co2_totals();
  write_fmt(
      IU,
      R"F(/ 1X, "TOTAL CO2 IN AQUEOUS PHASE (Ton & BCF)  : ", E20.10, 3X, E20.10 / 1X, "TOTAL CO2 IN   GAS   PHASE (Ton & BCF)  : ", E20.10, 3X, E20.10)F",
      c.aqueous_ton, c.aqueous_bcf, c.gas_ton, c.gas_bcf);
}

// Both passes print column 2 of PCAP, the interfacial tensions too, so each selection must come
// right before its own CON_SECTION call. The buffer is cleared once both passes are done.
void write_phase_pairs() {
  const auto& B = BLOCKSTATE;
  PhasePair pairs[5];
  const int n = report_phase_pairs(pairs);
  for (int k = 0; k < n; ++k) {
    PHASE_PAIR_SELECT(pairs[k].i, pairs[k].j, B.PCAP);
    // The pair is packed as two decimal digits: phases 2 and 3 give 23, which CON_SECTION prints
    // as it stands and splits again into 2 and 3 to name a value.
    CON_SECTION(B.PCAP, 10 * pairs[k].i + pairs[k].j, 6);
  }
  for (int k = 0; k < n; ++k) {
    PHASE_PAIR_SELECT(pairs[k].i, pairs[k].j, B.IFTPH);
    CON_SECTION(B.PCAP, 10 * pairs[k].i + pairs[k].j, 7);
  }
  clear_pair_buffer();
}

}  // namespace

void CON_SECTION(const Array<double, 2>& VALUES, int INDEX, int CODE) {
  // One argument carries two meanings: below 5 it is a phase number with a name to print, from 5
  // up a packed phase pair, the smallest being 11.
  if (INDEX < 5)
    phase_identifier(INDEX);
  else
    write_fmt(IU, R"F(/ 2X, "PHASES " / 1X, I10)F", INDEX);
  second_dummy_identifier();
  const SectionCode& s = SECTION_CODES[CODE - 1];
  write_fmt(IU, "1X, A", s.title);
  // The value of a phase pair (codes 6 and 7) is named by the two phases of the pair.
  const int column = s.column == 0 ? INDEX : s.column;
  if (CODE == 6 || CODE == 7)
    write_values(s.layout, column_of(VALUES, column), s.title, s.name, INDEX / 10, INDEX % 10);
  else
    write_values(s.layout, column_of(VALUES, column), s.title, s.name, column);
}

void CON_OVERALL_MOLFR(int J) {
  first_dummy_identifier();
  component_identifier(J);
  write_fmt(IU, R"F(1X, "OVERALL MOLE FRACTION IN NONAQUEOUS PHASES")F");
  write_values(VALUES_F10_4, column_of(BLOCKSTATE.OMFR, J), "OVERALL MOLE FRACTION IN NONAQUEOUS PHASES",
               "OMFR", J);
}

// J may be NC + 1, one past the components of XPH; those values come from XWAQ, which has no phase
// index, so this J makes sense for phase 1 only. With NC = 6, J = 7 prints XWAQ.
void CON_PHASE_MOLFR(int P, int J) {
  phase_identifier(P);
  component_identifier(J);
  write_fmt(IU, R"F(1X, "PHASE MOLE FRACTION")F");
  if (J == COMPONENTS.NC + 1)
    write_values("1X, 10G12.4", AQUEOUS.XWAQ.data(), "PHASE MOLE FRACTION", "XWAQ");
  else
    write_values("1X, 10G12.4", slice_of(BLOCKSTATE.XPH, P, J), "PHASE MOLE FRACTION", "XPH", P, J);
}

// Prints TRCONC as it stands under the unit label TRUNITC, so the caller must have run
// tracer_conc_to_output_units first.
void CON_TRACER_CONC(int P, int T) {
  const auto& TR = TRACERS;
  phase_identifier(P);
  tracer_identifier(T);
  write_fmt(IU, R"F(1X, "TRACER CONCENTRATION", A4, A4)F", name_half(TR.TRUNITC(T), 1),
            name_half(TR.TRUNITC(T), 2));
  write_values("10(1X, E12.5)", slice_of(TR.TRCONC, P, T), "TRACER CONCENTRATION", "TRCONC", P, T);
}

// MODE 1 prints the adsorptions of tracer T; another value prints the polymer factor, which is one
// value per block, so T then only names the tracer in the heading.
void CON_POLY_TRADS(int T, int MODE) {
  const auto& TR = TRACERS;
  first_dummy_identifier();
  tracer_identifier(T);
  if (MODE == 1) {
    write_fmt(IU, R"F(1X, "TRACER ADSORPTIONS (", A4, A4, ")")F", name_half(TR.TRUNITQ(T), 1),
              name_half(TR.TRUNITQ(T), 2));
    write_values(VALUES_F10_4, column_of(TR.TRADS, T), "TRACER ADSORPTIONS", "TRADS", T);
  } else {
    write_fmt(IU, R"F(1X, "POLYMER PERMEABILITY REDUCTION FACTOR")F");
    write_values(VALUES_F10_4, POLYMER.RKPOLY.data(), "POLYMER PERMEABILITY REDUCTION FACTOR", "RKPOLY");
  }
}

void PRINT_CON_HEADER() {
  const auto& O = OUTPUTCTL;
  const auto& G = GRID;
  const auto& W = WELLS;
  if (O.NCT < 1) return;
  write_report_banner(IU);
  write_fmt(IU, R"F(9X, "NX", 8X, "NY", 8X, "NZ", 8X, "NB", 8X, "NP", 8X, "NC", 8X, "NW" / 6X, 7(I5, 5X))F",
            G.NX, G.NY, G.NZ, G.NB, COMPONENTS.NP, COMPONENTS.NC, W.NW);
  write_fmt(IU, R"F(8X, "NCT" / 8X, I3)F", O.NCT);
  write_fmt(IU, R"F(9X, "TCT(D)", 3X, "MCTP", 4X, "MCTSAT", 3X, "MCTOMFR", 3X, "MCTPMFR", 4X, "MCTPRO")F");
  // Each flag has a one-character field, so only a single digit can be shown. The repeat count of
  // 10 exceeds the five flags, and the output ends with the list.
  for (int i = 1; i <= O.NCT; ++i)
    write_fmt(IU, "1X, F11.3, 10(9X, I1)", O.TCT(i), O.MCTP(i), O.MCTSAT(i), O.MCTOMFR(i), O.MCTPMFR(i),
              O.MCTPRO(i));
  write_fmt(IU, R"F(4X, "DELTA X")F");
  write_fmt(IU, VALUES_F10_4, items(G.DX, G.NX));
  write_fmt(IU, R"F(4X, "DELTA Y")F");
  write_fmt(IU, VALUES_F10_4, items(G.DY, G.NY));
  write_fmt(IU, R"F(4X, "DELTA Z")F");
  write_fmt(IU, VALUES_F10_4, items(G.DZ, G.NZ));
  constexpr const char* WELL_HEADING[3] = {
      R"F(/ 3X, "WELL NO.", 8X, "LY", 8X, "LZ", 2X, "1ST WELL BLK", 2X, "LAST WELL BLK")F",
      R"F(/ 3X, "WELL NO.", 8X, "LX", 8X, "LZ", 2X, "1ST WELL BLK", 2X, "LAST WELL BLK")F",
      R"F(/ 3X, "WELL NO.", 8X, "LX", 8X, "LY", 2X, "1ST WELL BLK", 2X, "LAST WELL BLK")F",
  };
  for (int i = 1; i <= W.NW; ++i) {
    const int idir = W.IDIR(i);
    // A well whose direction is outside 1 to 3 gets its row without a heading.
    if (idir >= 1 && idir <= 3) write_fmt(IU, WELL_HEADING[idir - 1]);
    write_fmt(IU, "1X, 5I10", i, W.LX(i), W.LY(i), W.LZFIRST(i), W.LZLAST(i));
  }
}

void PRINT_CONTOUR() {
  const auto& O = OUTPUTCTL;
  const auto& B = BLOCKSTATE;
  const auto& C = COMPONENTS;
  const auto& T = TRACERS;
  if (O.NCT < 1) return;
  // The row cursor is only read here; moving it on to the next contour time is left to the caller.
  const int r = O.NXTCT;

  // 2. Time line.
  write_fmt(IU, R"F(/ 5X, "TIME(D)", 2X, "DISP. PV" / 1X, F11.3, 1X, F9.5)F", RUNCONTROL.TIME,
            RUNCONTROL.PVINJ);

  // 3. Pressure.
  if (row_flag(O.MCTP, r, O.NCT) > 0) {
    write_fmt(IU, FIXED_DUMMIES);
    write_fmt(IU, R"F(1X, "PRESSURE (PSIA)")F");
    write_values(VALUES_F10_4, B.PRES.data(), "PRESSURE (PSIA)", "PRES");
  }

  // 4. Saturations.
  if (row_flag(O.MCTSAT, r, O.NCT) > 0)
    for (int p = 1; p <= C.NP; ++p) CON_SECTION(B.SAT, p, 1);

  // 5. Overall compositions, CO2 amounts of the aquifer option, tracer adsorptions.
  if (row_flag(O.MCTOMFR, r, O.NCT) > 0) {
    for (int j = 1; j <= C.NC; ++j) CON_OVERALL_MOLFR(j);
    if (AQUEOUS.IAQUIF == 1) write_co2_amounts();
    // A tracer gets an adsorption section only if at least one of its two coefficients is above 0.
    if (T.IFLAGT == 1)
      for (int t = 1; t <= T.NCTR; ++t)
        if (T.A1ADT(t) > 0.0 || T.A2ADT(t) > 0.0) CON_POLY_TRADS(t, 1);
  }

  // 6. Phase compositions and tracer concentrations.
  if (row_flag(O.MCTPMFR, r, O.NCT) > 0) {
    // Phase 1 has compositions to print only with both switches on, and its loop runs one further,
    // to NC + 1, to include XWAQ. The other phases follow from 2 up.
    if (AQUEOUS.IFOSW == 1 && AQUEOUS.ISOLU == 1)
      for (int j = 1; j <= C.NC + 1; ++j) CON_PHASE_MOLFR(1, j);
    for (int p = 2; p <= C.NP; ++p)
      for (int j = 1; j <= C.NC; ++j) CON_PHASE_MOLFR(p, j);
    if (T.IFLAGT == 1) {
      // Called once, ahead of both loops, because CON_TRACER_CONC does no conversion of its own.
      tracer_conc_to_output_units();
      for (int p = 1; p <= C.NP; ++p)
        for (int t = 1; t <= T.NCTR; ++t) CON_TRACER_CONC(p, t);
    }
  }

  // 7. Phase properties, capillary pressures and interfacial tensions, polymer factor.
  if (row_flag(O.MCTPRO, r, O.NCT) > 0) {
    // The table order must follow the section codes: code 2 takes RELPRM and code 5 takes DENMAS,
    // each printed under the title SECTION_CODES holds for that code.
    for (int code = 2; code <= 5; ++code) {
      const Array<double, 2>* table[4] = {&B.RELPRM, &B.VISCPH, &B.DENM, &B.DENMAS};
      for (int p = 1; p <= C.NP; ++p) CON_SECTION(*table[code - 2], p, code);
    }
    if (RUNCONTROL.PRTFLG(1) == 1) write_phase_pairs();
    if (POLYMER.IFPLYT == 1) CON_POLY_TRADS(POLYMER.NPOLYT, 2);
  }

  // 8. Foam, whatever the flags.
  if (FOAM.IFOAM > 0) {
    write_fmt(IU, FIXED_DUMMIES);
    write_fmt(IU, R"F(1X, "FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)")F");
    write_values("1X, 10F10.2", FOAM.FOAMRF.data(), "FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)", "FOAMRF");
  }
}

}  // namespace mrx
