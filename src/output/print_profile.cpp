// The profile report TEST.PRF of one-dimensional runs: at every profile time a block of tables with
// one row per block, each row led by the block's position along the line; the state tables and the
// rock-fluid property tables are chosen by the flags of the due profile row.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

constexpr int IU = PRF_UNIT;

constexpr const char* ROW = "1X, 15(1X, E11.4)";
constexpr const char* NAME_HEADING = R"F(5X, "POSITION", 15(4X, A4, A4))F";
/// The heading of the profiles of one time: the time and the pore volumes injected.
constexpr const char* TIME_HEADING = R"F(/ / 1X, "TIME = ", F11.3, " DAYS", 14X, "(", F8.6, " PV)")F";
constexpr const char* TIME_HEADING_E_PV = R"F(/ / 1X, "TIME = ", F11.3, " DAYS", 14X, "(", E8.2, " PV)")F";

/// One row of a table: the position of the block, then the values of the table.
struct Row {
  std::vector<double> v;
  Row& start(int b) {
    v.clear();
    v.push_back(BLOCKSTATE.BWORK1(b));
    return *this;
  }
  Row& add(double x) {
    v.push_back(x);
    return *this;
  }
  void write(const char* layout = ROW) const { write_fmt(IU, layout, std::span<const double>(v)); }
};

/// The block positions into BWORK1: the distance from the first face of the line to the centre of each
/// block, as a fraction of the length of the line.
void block_positions() {
  const auto& G = GRID;
  const Array<double, 1>& d = G.IGEOM == 11 ? G.DY : G.IGEOM == 12 ? G.DX : G.DZ;
  const int n = G.IGEOM == 11 ? G.NY : G.IGEOM == 12 ? G.NX : G.NZ;
  auto& POS = BLOCKSTATE.BWORK1;
  double L = 0.0;
  for (int i = 1; i <= n; ++i) L += d(i);
  const double h = 0.5 / L;
  POS(1) = d(1) * h;
  for (int i = 2; i <= n; ++i) POS(i) = POS(i - 1) + (d(i - 1) + d(i)) * h;
}

/// The name heading of a table with one column per tracer: the halves of the 8-character names.
void write_name_heading(const char* layout, const Array<FixedString<8>, 1>& names, int count) {
  std::vector<std::string_view> halves;
  for (int k = 1; k <= count; ++k)
    for (int h = 1; h <= 2; ++h) halves.push_back(name_half(names(k), h));
  write_fmt(IU, layout, std::span<const std::string_view>(halves));
}

/// The name heading of a table with one column per hydrocarbon component.
void write_component_heading() {
  const auto& C = COMPONENTS;
  std::vector<std::string_view> halves;
  for (int k = 1; k <= C.NC; ++k)
    for (int h = 1; h <= 2; ++h) halves.push_back(C.CNAME(k, h).view());
  write_fmt(IU, NAME_HEADING, std::span<const std::string_view>(halves));
}

void write_pressure_and_saturations() {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  // The layout gives headings for three and four phases; runs with one or two phases get the same
  // heading with their own number of phase columns.
  constexpr const char* HEADING[4] = {
      R"F(/ 1X, "PRESSURE (PSIA) & SATURATIONS:" / 4X, "POSITION", "    PRESSURE", 1(6X, "PHASE", I1))F",
      R"F(/ 1X, "PRESSURE (PSIA) & SATURATIONS:" / 4X, "POSITION", "    PRESSURE", 2(6X, "PHASE", I1))F",
      R"F(/ 1X, "PRESSURE (PSIA) & SATURATIONS:" / 4X, "POSITION", "    PRESSURE", 3(6X, "PHASE", I1))F",
      R"F(/ 1X, "PRESSURE (PSIA) & SATURATIONS:" / 4X, "POSITION", "    PRESSURE", 4(6X, "PHASE", I1))F",
  };
  const int phases[4] = {1, 2, 3, 4};
  if (NP >= 1 && NP <= 4) write_fmt(IU, HEADING[NP - 1], items(phases, NP));
  const char* layout = NP == 3 ? "1X, E11.4, 1X, F11.2, 3(1X, E11.4)" : "1X, E11.4, 1X, F11.2, 4(1X, E11.4)";
  // The pressure's fixed-point field is the one a value can overflow.
  constexpr const char* COLUMNS[] = {"POSITION",       "PRES",           "SAT OF PHASE 1",
                                     "SAT OF PHASE 2", "SAT OF PHASE 3", "SAT OF PHASE 4"};
  ReportFieldGuard guard(IU, "PRESSURE (PSIA) & SATURATIONS:", COLUMNS);
  Row row;
  for (int b = 1; b <= GRID.NB; ++b) {
    guard.row(b);
    row.start(b).add(B.PRES(b));
    for (int p = 1; p <= NP; ++p) row.add(B.SAT(b, p));
    row.write(layout);
  }
}

void write_overall_composition() {
  const auto& C = COMPONENTS;
  write_fmt(IU, R"F(/ 1X, "OVERALL COMPOSITION IN NONAQUEOUS PHASES")F");
  write_component_heading();
  Row row;
  for (int b = 1; b <= GRID.NB; ++b) {
    row.start(b);
    for (int k = 1; k <= C.NC; ++k) row.add(BLOCKSTATE.OMFR(b, k));
    row.write();
  }
}

void write_phase_compositions() {
  const auto& C = COMPONENTS;
  const auto& T = TRACERS;
  const auto& XPH = BLOCKSTATE.XPH;
  constexpr const char* TITLE[3] = {R"F(/ 1X, "OIL COMPOSITION")F", R"F(/ 1X, "GAS COMPOSITION")F",
                                    R"F(/ 1X, "2ND LIQUID COMPOSITION")F"};
  Row row;
  for (int p = 2; p <= C.NP; ++p) {
    write_fmt(IU, TITLE[p - 2]);
    write_component_heading();
    for (int b = 1; b <= GRID.NB; ++b) {
      row.start(b);
      for (int k = 1; k <= C.NC; ++k) row.add(XPH(b, p, k));
      row.write();
    }
  }
  if (T.IFLAGT != 1) return;
  tracer_conc_to_output_units();
  // Phases 1, 2 and 3 whatever NP is; a phase slot the run does not allocate shows 0.
  constexpr const char* TRACER_TITLE[3] = {R"F(/ 1X, "TRACER CONC. IN AQUEOUS PHASE")F",
                                           R"F(/ 1X, "TRACER CONC. IN OLEIC PHASE")F",
                                           R"F(/ 1X, "TRACER CONC. IN GAS PHASE")F"};
  const auto& TRCONC = T.TRCONC;
  for (int p = 1; p <= 3; ++p) {
    write_fmt(IU, TRACER_TITLE[p - 1]);
    write_name_heading(NAME_HEADING, T.NAMET, T.NCTR);
    write_name_heading(R"F(13X, 15(4X, A4, A4))F", T.TRUNITC, T.NCTR);
    for (int b = 1; b <= GRID.NB; ++b) {
      row.start(b);
      for (int t = 1; t <= T.NCTR; ++t) row.add(p <= TRCONC.extent(2) ? TRCONC(b, p, t) : 0.0);
      row.write();
    }
  }
}

/// A set of phase pairs of the capillary-pressure and interfacial-tension tables, with the texts of
/// its headings.
struct PairSet {
  int n;
  PhasePair pairs[5];
  const char* capillary;
  const char* tension;
};
constexpr PairSet ALL_FIVE = {5,
                              {{1, 2}, {1, 4}, {2, 3}, {2, 4}, {3, 4}},
                              "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-4, 2-3, 2-4 AND 3-4",
                              "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-4, 2-3, 2-4 AND 3-4"};
constexpr PairSet SET_12_23_24 = {3,
                                  {{1, 2}, {2, 3}, {2, 4}},
                                  "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 2-3, AND 2-4",
                                  "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 2-3 AND 2-4"};
constexpr PairSet SET_14_34 = {2,
                               {{1, 4}, {3, 4}},
                               "CAPILLARY PRESSURES BETWEEN PHASES 1-4 AND 3-4",
                               "INTERFACIAL TENSIONS BETWEEN PHASES 1-4 AND 3-4"};
constexpr PairSet SET_12_14_24 = {3,
                                  {{1, 2}, {1, 4}, {2, 4}},
                                  "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-4 AND 2-4",
                                  "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-4 AND 2-4"};
constexpr PairSet SET_12_24 = {2,
                               {{1, 2}, {2, 4}},
                               "CAPILLARY PRESSURES BETWEEN PHASES 1-2 AND 2-4",
                               "INTERFACIAL TENSIONS BETWEEN PHASES 1-2 AND 2-4"};
constexpr PairSet SET_14 = {
    1, {{1, 4}}, "CAPILLARY PRESSURE BETWEEN PHASES 1-4", "INTERFACIAL TENSION BETWEEN PHASES 1-4"};
constexpr PairSet SET_12_13_23 = {3,
                                  {{1, 2}, {1, 3}, {2, 3}},
                                  "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-3 AND 2-3",
                                  "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-3 AND 2-3"};
constexpr PairSet SET_13 = {
    1, {{1, 3}}, "CAPILLARY PRESSURE BETWEEN PHASES 1-3", "INTERFACIAL TENSION BETWEEN PHASES 1-3"};
constexpr PairSet SET_12_23 = {2,
                               {{1, 2}, {2, 3}},
                               "CAPILLARY PRESSURES BETWEEN PHASES 1-2, AND 2-3",
                               "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, AND 2-3"};
constexpr PairSet SET_12 = {
    1, {{1, 2}}, "CAPILLARY PRESSURE BETWEEN PHASES 1-2", "INTERFACIAL TENSION BETWEEN PHASES 1-2"};
constexpr PairSet NO_PAIRS = {0, {}, "", ""};

/// The pair set of the print flags PRTFLG.
const PairSet& profile_pair_set() {
  const auto& F = RUNCONTROL.PRTFLG;
  const bool f6 = F(6) == 1, f7 = F(7) != 0;
  if (F(5) == 1) return !f6 ? SET_12_23_24 : f7 ? ALL_FIVE : SET_14_34;
  if (F(4) == 1) return !f6 ? SET_12_24 : f7 ? SET_12_14_24 : SET_14;
  if (F(3) == 1) return f7 ? SET_12_13_23 : SET_13;
  if (F(2) == 1 && f7) return SET_12_23;
  return f7 ? SET_12 : NO_PAIRS;
}

/// The capillary-pressure and interfacial-tension tables of the pair set; PAIRS is the work table of
/// the pair values (NBM x 5).
void write_pair_tables(Array<double, 2>& PAIRS) {
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  const PairSet& set = profile_pair_set();
  Row row;
  for (int quantity = 0; quantity < 2; ++quantity) {
    const bool capillary = quantity == 0;
    for (int k = 0; k < set.n; ++k) {
      PHASE_PAIR_SELECT(set.pairs[k].i, set.pairs[k].j, capillary ? B.PCAP : B.IFTPH);
      for (int b = 1; b <= NB; ++b) PAIRS(b, k + 1) = B.PCAP(b, 2);
    }
    if (set.n == 0) continue;
    if (!capillary)
      write_fmt(IU, R"F(/ 1X, "INTERFACIAL TENSION(DYNES/CM):", 20X, "(PLOT IFT)" / 5X, "POSITION", 4X, A)F",
                set.tension);
    else if (&set == &SET_12)
      write_fmt(
          IU,
          R"F(/ 1X, "PRESSURE AND CAPILLARY PRESSURE:", 20X, "(PLOT PRE)" / 5X, "POSITION", 4X, "PRESSURE", 4X, A)F",
          set.capillary);
    else
      write_fmt(
          IU,
          R"F(/ 1X, "PRESSURE AND CAPILLARY PRESSURE(PSI):", 20X, "(PLOT PRE)" / 5X, "POSITION", 4X, "PRESSURE", 4X, A)F",
          set.capillary);
    for (int b = 1; b <= NB; ++b) {
      row.start(b);
      if (capillary) row.add(B.PRES(b));
      for (int k = 1; k <= set.n; ++k) row.add(PAIRS(b, k));
      row.write();
    }
  }
  clear_pair_buffer();
}

void write_property_heading(const char* tag, const char* text) {
  write_fmt(IU, R"F(/ 1X, "VARIOUS PROPERTIES:", 20X, A / 5X, "POSITION", 9X, A)F", tag, text);
}

/// A property table whose rows hold, after the position, the values of the (phase, slot) entries
/// of a block x phase x slot array.
void write_slot_table(const char* tag, const char* text, const Array<double, 3>& A) {
  static constexpr int SLOTS3[4][2] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}};
  static constexpr int SLOTS4[6][2] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {4, 1}, {4, 2}};
  const bool four = COMPONENTS.NP == 4;
  const int n = four ? 6 : 4;
  write_property_heading(tag, text);
  Row row;
  for (int b = 1; b <= GRID.NB; ++b) {
    row.start(b);
    for (int e = 0; e < n; ++e) {
      const int* ps = four ? SLOTS4[e] : SLOTS3[e];
      row.add(A(b, ps[0], ps[1]));
    }
    row.write();
  }
}

void write_property_tables() {
  const auto& B = BLOCKSTATE;
  const auto& R = RELPERM;
  const auto& D = DISPERSION;
  const int NP = COMPONENTS.NP, NB = GRID.NB;
  if (RUNCONTROL.PRTFLG(1) == 1) {
    Array<double, 2> PAIRS;
    PAIRS.allocate(SIZES.NBM, 5);
    write_pair_tables(PAIRS);
  }
  Row row;
  write_property_heading("(PLOT MOB)", "RELATIVE PERMS AND VISCOSITIES(CP)");
  for (int b = 1; b <= NB; ++b) {
    row.start(b);
    for (int p = 1; p <= NP; ++p) row.add(B.RELPRM(b, p));
    for (int p = 1; p <= NP; ++p) row.add(B.VISCPH(b, p));
    row.write();
  }
  write_property_heading("(PLOT DEN)", "PHASE MASS AND MOLAR DENSITIES (LBM/CU FT & LB-MOL/CU FT)");
  for (int b = 1; b <= NB; ++b) {
    row.start(b);
    for (int p = 1; p <= NP; ++p) row.add(B.DENMAS(b, p));
    for (int p = 1; p <= NP; ++p) row.add(B.DENM(b, p));
    row.write();
  }
  if (NP == 3 || NP == 4) {
    write_slot_table("(PLOT SR)", "RESIDUAL SARURATIONS", R.SRESID);
    write_slot_table("(PLOT PR)", "END POINT RELATIVE PERMEABILITY", R.RPEND);
    write_slot_table("(PLOT E)", "RELATIVE PERMEABILITY EXPONENT", R.RPEXP);
    write_slot_table("(PLOT NC)", "CAPILLARY NUMBER", R.CAPNUM);
    write_property_heading("(PLOT NT)", "TRAPPING NUMBER");
    for (int b = 1; b <= NB; ++b) {
      row.start(b);
      for (int p = 1; p <= NP; ++p) row.add(R.TRAPNUM(b, p));
      row.write();
    }
  }
  write_fmt(
      IU,
      R"F(/ 1X, "EFFECTIVE DISPERSITIVITY (FT)" / 5X, "POSITION", 9X, "LONGITUDINAL DISPERSITIVITY", 1X, "AND TRANSVERSE DISPERSITIVITY, J = 2, NP")F");
  for (int b = 1; b <= NB; ++b) {
    row.start(b);
    for (int p = 2; p <= NP; ++p) row.add(D.DISPEL(b, p));
    for (int p = 2; p <= NP; ++p) row.add(D.DISPET(b, p));
    row.write();
  }
}

}  // namespace

void PRINT_PROFILE() {
  const auto& O = OUTPUTCTL;
  const auto& G = GRID;
  const auto& RC = RUNCONTROL;
  if (O.NPF < 1) return;
  // Profiles are laid out along the line of a one-dimensional grid (types 11, 12, 13).
  if (G.IGEOM != 11 && G.IGEOM != 12 && G.IGEOM != 13) {
    write_fmt(
        ECHO_UNIT,
        R"F(1X, "****  PROFILE PRINTING WAS IGNORED  *****" / 1X, "      (NOT A 1-D CASE, IGEOM =", I3, ")")F",
        G.IGEOM);
    return;
  }
  const int r = O.NXTPF;
  if (r < 2) {
    write_report_banner(IU);
    write_fmt(IU, R"F(4X, "NX", 8X, "NY", 8X, "NZ", 8X, "NB", 8X, "NP", 8X, "NC", 8X, "NW" / 1X, 7(I5, 5X))F",
              G.NX, G.NY, G.NZ, G.NB, COMPONENTS.NP, COMPONENTS.NC, WELLS.NW);
  }
  // Pore volumes injected of 10 or more, which F8.6 cannot hold, take the E form in its eight columns.
  const bool pv_fits = format_text("F8.6", RC.PVINJ).find('*') == std::string::npos;
  write_fmt(IU, pv_fits ? TIME_HEADING : TIME_HEADING_E_PV, fitted(RC.TIME), RC.PVINJ);
  block_positions();
  if (row_flag(O.MPFSAT, r, O.NPF) == 1) write_pressure_and_saturations();
  if (row_flag(O.MPFOMFR, r, O.NPF) == 1) write_overall_composition();
  if (row_flag(O.MPFPMFR, r, O.NPF) == 1) write_phase_compositions();
  if (row_flag(O.MPFPROP, r, O.NPF) == 1) write_property_tables();
}

}  // namespace mrx
