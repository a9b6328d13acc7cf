// READHC, the component section reader: the title block, the run title, the components with their
// critical data, the Omega coefficients and the two binary-coefficient tables (this file), then the
// option records (readhc_options.cpp) and the tracer and process records (readhc_processes.cpp).
#include <cmath>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/record.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "fluid/readhc_steps.hpp"

namespace mrx {

namespace {

/// Lines of the title block at the head of the deck.
constexpr int TITLE_BLOCK_LINES = 27;
/// Salinity at which the salt molality of the brine has no finite value [ppm].
constexpr double SATURATED_SALINITY = 1e6;

constexpr const char* BANNER_FORMAT =
    "1X 70('*') / 1X '**' T70 '**' / 1X '**' T24 'MRX-CO2' A14 T70 '**' / 1X '**' T70 '**' / 1X 70('*')";

/// Heading of both critical-data tables.
constexpr const char* CRITICAL_DATA_HEADING =
    "/ 36X 'CRITICAL DATA' / 24X 37('-') / 13X 'MOLECULAR' 4X 'PRESS.' 8X 'TEMP.' 6X 'VOL. (CU.' 3X "
    "'ACCENTRIC' 13X 'VOL. SHIFT' / 1X 'COMPONENT' 5X 'WEIGHT' 5X '(PSIA)' 6X '(DEG. R)' 4X 'FT./LBMOLE)' "
    "4X 'FACTOR' 4X 'PARACHOR' 3X 'PARAMETER' 5X 'OMEGA A' 5X 'OMEGA B' / 1X 9('-') 3X 9('-') 2X 9('-') "
    "5X 8('-') 4X 11('-') 2X 9('-') 2X 9('-') 2X 10('-') 2(4X 8('-'))";
constexpr const char* CRITICAL_DATA_ROW =
    "1X A4 A4 3X F9.4 3X F9.4 4X F9.4 4X F9.4 2X F9.4 4X F9.4 3X F9.4 3X F9.4 3X F9.4";
constexpr const char* COEFFICIENT_NAMES = "11X 10(2X A4 A4)";
constexpr const char* COEFFICIENT_ROW = "3X A4 A4 10(1X F9.4)";

void set_phase_names() {
  auto& PHNAME = COMPONENTS.PHNAME;
  const int NPM = SIZES.NPM;
  // Water, oil and gas also name the surface phases of the well streams, which are three whatever NPM.
  PHNAME(1) = "AQUEOUS PHASE ";
  PHNAME(2) = "OLEIC PHASE   ";
  PHNAME(3) = "GAS PHASE     ";
  if (NPM > 3) PHNAME(4) = "2ND HC PHASE  ";
}

void write_critical_table(bool full) {
  const auto& C = COMPONENTS;
  write_fmt(2, CRITICAL_DATA_HEADING);
  for (int i = 1; i <= C.NC; ++i) {
    if (full)
      write_fmt(2, CRITICAL_DATA_ROW, C.CNAME(i, 1), C.CNAME(i, 2), fitted(C.CMW(i)), fitted(C.PCRIT(i)),
                fitted(C.TCRIT(i)), fitted(C.VCRIT(i)), fitted(C.ACEN(i)), fitted(C.PARACH(i)),
                fitted(C.VSHIFT(i)), fitted(C.OMEGAA(i)), fitted(C.OMEGAB(i)));
    else
      write_fmt(2, CRITICAL_DATA_ROW, C.CNAME(i, 1), C.CNAME(i, 2), fitted(C.CMW(i)), fitted(C.PCRIT(i)),
                fitted(C.TCRIT(i)), fitted(C.VCRIT(i)));
  }
}

/// Row K of a lower-triangular coefficient table: entries (K, 1..K).
std::vector<double> table_row(const Array<double, 2>& table, int K) {
  std::vector<double> row(K);
  for (int J = 1; J <= K; ++J) row[J - 1] = table(K, J);
  return row;
}

void write_coefficient_heading(const char* heading) {
  write_fmt(2, heading);
  const auto names = component_name_halves();
  write_fmt(2, COEFFICIENT_NAMES, std::span<const FixedString<4>>(names));
}

/// Heading, then rows K = 1..NC, each its own record of K values, read and echoed.
void read_coefficient_table(ListReader& R, const char* heading, const char* name, Array<double, 2>& table) {
  const auto& C = COMPONENTS;
  write_coefficient_heading(heading);
  InputPlace rows;
  for (int K = 1; K <= C.NC; ++K) {
    RecordItems row;
    for (int J = 1; J <= K; ++J)
      row.add(std::string(name) + "(" + std::to_string(K) + "," + std::to_string(J) + ")", table(K, J));
    row.read(R);
    const InputPlace at = R.record_place();
    if (K == 1) rows = at;
    rows.last_line = at.last_line;
    const auto values = table_row(table, K);
    write_fmt(2, COEFFICIENT_ROW, C.CNAME(K, 1), C.CNAME(K, 2), fitted(std::span<const double>(values)));
  }
  // The restart reader names the table among the records of the fluid.
  if (C.NC >= 1) remember_place(name, rows);
}

void write_cij_table_again() {
  const auto& C = COMPONENTS;
  write_coefficient_heading("/ 1X 'BINARY INTERACTION COEFFICIENTS: CIJ'");
  for (int K = 1; K <= C.NC; ++K) {
    const auto values = table_row(C.CIJ, K);
    write_fmt(2, COEFFICIENT_ROW, C.CNAME(K, 1), C.CNAME(K, 2), fitted(std::span<const double>(values)));
  }
}

/// 1 when every component has the same critical pressure, temperature, molecular weight and acentric
/// factor and every binary coefficient (diagonal included) is zero; otherwise NC.
int distinguishable_count() {
  const auto& C = COMPONENTS;
  const int NC = C.NC;
  if (NC <= 1) return NC;
  double m = 0.0;
  for (int i = 1; i <= NC; ++i)
    for (int j = 1; j <= NC; ++j) {
      m = std::fmax(m, std::fabs(C.PCRIT(i) - C.PCRIT(j)));
      m = std::fmax(m, std::fabs(C.TCRIT(i) - C.TCRIT(j)));
      m = std::fmax(m, std::fabs(C.CMW(i) - C.CMW(j)));
      m = std::fmax(m, std::fabs(C.ACEN(i) - C.ACEN(j)));
      m = std::fmax(m, std::fabs(C.CIJ(i, j)));
      m = std::fmax(m, std::fabs(C.DIJ(i, j)));
    }
  return m < CONSTANTS.EPS10 ? 1 : NC;
}

}  // namespace

void read_name_line(ListReader& R, FixedString<4>& first, FixedString<4>& second) {
  const std::string line = R.read_raw_line();
  const std::string name = line.size() > 1 ? line.substr(1, 8) : std::string();
  FixedString<8> padded(name);
  first.assign(padded.view().substr(0, 4));
  second.assign(padded.view().substr(4, 4));
}

std::vector<FixedString<4>> component_name_halves() {
  const auto& C = COMPONENTS;
  std::vector<FixedString<4>> names;
  names.reserve(2 * C.NC);
  for (int i = 1; i <= C.NC; ++i) {
    names.push_back(C.CNAME(i, 1));
    names.push_back(C.CNAME(i, 2));
  }
  return names;
}

void echo_list_line(std::string_view text) {
  write_line(2, " " + std::string(text));
}

std::string component_name(int i) {
  std::string name = COMPONENTS.CNAME(i, 1).str() + COMPONENTS.CNAME(i, 2).str();
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

std::string component_item(std::string_view item, int i) {
  return std::string(item) + "(" + std::to_string(i) + ") OF COMPONENT " + component_name(i);
}

namespace {

void write_refusal_head(std::string_view reason, std::string_view label) {
  write_line(2, "");
  write_line(2, " ***** ERROR *****");
  write_line(2, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:");
  write_line(2, "  " + std::string(reason));
  write_line(2, "          " + std::string(label));
}

/// The critical pressure, temperature and volume and the molecular weight of every component must lie in
/// their ranges, and its acentric factor in that of a fluid: the equation-of-state constants divide by
/// the first two and take the root of the reduced temperature, the viscosity correlations take the
/// critical volume, and the mass densities scale with the molecular weight. The first value that does
/// not stops the run with its unit and range (a value of 0 or below as any other out of range), naming
/// the component and the line of the value; the last record of R holds the seven values of each
/// component in turn.
void check_critical_data(const ListReader& R) {
  // Bounds of the substances a reservoir fluid holds, with room to spare. Water has the highest critical
  // pressure of them (3200.1 psia; carbon dioxide 1070, hydrogen sulphide 1300), the heaviest plus
  // fractions the lowest (tens of psia) and the highest critical temperatures (below 2500 deg R up to
  // molecular weights of 2000); helium has the lowest critical temperature of any substance (9.3 deg R).
  // The molecular weights of the heaviest characterised fractions lie below 2000 lb/lb-mole, and none is
  // lighter than hydrogen (2.016). Beyond the bounds the value is a slip of the exponent or the decimal
  // point (9E302 deg R, a critical pressure in kPa, a critical temperature of 4.9E-324), and the equation
  // of state or the densities of the first steps lose every digit (the example's heaviest component at
  // 3500 psia or more ends in a density or pivot that is not a number). Within the bounds, data the
  // equation of state cannot hold together (methane at 10 psia) stop at the first phase property that is
  // not a number, which names this record. The critical volume only has to be positive; with IVISC = 2
  // the same value is the component's viscosity.
  constexpr ValueRange CRITICAL_PRESSURE{1.0, 3300.0, false, false, "1 TO 3300 PSIA"};
  constexpr ValueRange CRITICAL_TEMPERATURE{5.0, 5000.0, false, false, "5 TO 5000 DEG R"};
  constexpr ValueRange CRITICAL_VOLUME{0.0, NO_BOUND, true, false,
                                       "ABOVE 0 FT3/LB-MOLE (A VISCOSITY IN CP WITH IVISC = 2)"};
  constexpr ValueRange MOLECULAR_WEIGHT{1.0, 5000.0, false, false, "1 TO 5000 LB/LB-MOLE"};
  // The acentric factor is -log10(Psat / PCRIT) - 1 at 0.7 TCRIT: above -1 for any vapour pressure below
  // the critical one (the quantum gases, the lowest, lie near -0.4), and no characterised heavy fraction
  // reaches 3 (a vapour pressure of 1e-4 PCRIT at 0.7 TCRIT; the heaviest plus fractions lie near 2).
  // Outside that range the attraction term of the equation of state describes no fluid.
  constexpr ValueRange ACENTRIC_FACTOR{-1.0, 3.0, true, false, "ABOVE -1 AND AT MOST 3"};
  struct Quantity {
    const char* name;
    const Array<double, 1>& value;
    int position;  ///< among the seven values of a component
    const ValueRange& range;
  };
  const auto& C = COMPONENTS;
  const Quantity quantities[] = {{"PCRIT", C.PCRIT, 0, CRITICAL_PRESSURE},
                                 {"TCRIT", C.TCRIT, 1, CRITICAL_TEMPERATURE},
                                 {"VCRIT", C.VCRIT, 2, CRITICAL_VOLUME},
                                 {"CMW", C.CMW, 3, MOLECULAR_WEIGHT}};
  for (int i = 1; i <= C.NC; ++i)
    for (const Quantity& q : quantities)
      check_deck_value("READHC", component_item(q.name, i), q.value(i), q.range,
                       R.value_place(7L * (i - 1) + q.position));
  constexpr int ACEN_POSITION = 4;  // among the seven values of a component
  for (int i = 1; i <= C.NC; ++i)
    check_deck_value("READHC", component_item("ACEN", i), C.ACEN(i), ACENTRIC_FACTOR,
                     R.value_place(7L * (i - 1) + ACEN_POSITION));
}

}  // namespace

[[noreturn]] void readhc_refuse(std::string_view reason, std::string_view label, int value) {
  write_refusal_head(reason, label);
  write_fmt(2, "12X I2", value);
  stop_at_last_read();
}

[[noreturn]] void readhc_refuse_at(const InputPlace& place, std::string_view reason, std::string_view label,
                                   int value) {
  write_refusal_head(reason, label);
  write_fmt(2, "12X I2", value);
  stop_at(place);
}

[[noreturn]] void readhc_refuse_value_at(const InputPlace& place, std::string_view reason,
                                         std::string_view label, double value) {
  write_refusal_head(reason, label);
  write_fmt(2, "1X F16.4", fitted(value));
  stop_at(place);
}

void readhc_head(ListReader& R, ReadhcHead& head) {
  auto& C = COMPONENTS;
  auto& AQ = AQUEOUS;
  const auto& S = SIZES;

  set_phase_names();

  // 1. Banner; 2. the title block, echoed line by line; 3. the dimension section, passed over: exactly
  // the lines that READDIM read after the title block.
  write_fmt(2, BANNER_FORMAT, RUNCONTROL.BANNER);
  for (int line = 1; line <= TITLE_BLOCK_LINES; ++line) write_line(2, " " + R.read_title().str());
  R.skip_lines(S.dimension_lines - TITLE_BLOCK_LINES);

  // 4. Run title.
  R.skip_comments();
  RUNCONTROL.TITLE = R.read_title().view();
  write_line(2, " " + RUNCONTROL.TITLE.str());

  // 5. Number of components.
  R.skip_comments();
  R.read("NC", C.NC);
  write_fmt(2, "/ 9X 'NC' / 9X I2", C.NC);
  C.NC1 = C.NC + 1;
  if (S.NCM < C.NC) {
    write_fmt(2,
              "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READHC DUE TO ' "
              "'INSUFFICIENT ARRAY DIMENSION SIZE FOR COMPONENTS' / 8X 'NCM' / 9X I2",
              S.NCM);
    stop_at_last_read();
  }
  // The names, the critical data and the coefficient tables that follow hold NC entries each.
  if (C.NC < 1) readhc_refuse("NUMBER OF COMPONENTS NC MUST BE AT LEAST 1.", "  NC", C.NC);
  const int NC = C.NC;

  // 6. Component names.
  R.skip_comments();
  for (int i = 1; i <= NC; ++i) read_name_line(R, C.CNAME(i, 1), C.CNAME(i, 2));

  // 7. Salinity and the aquifer option.
  R.skip_comments();
  R.read("SLNTY IAQUIF", AQ.SLNTY, AQ.IAQUIF);
  write_fmt(2, "6X 'SLNTY' 4X 'IAQUIF' / 1X F10.3 I10", fitted(AQ.SLNTY), AQ.IAQUIF);
  check_read_value("READHC", "SLNTY", AQ.SLNTY, NON_NEGATIVE);
  if (AQ.SLNTY >= SATURATED_SALINITY) {
    write_line(2, "");
    write_line(2, " ***** ERROR *****");
    write_line(2, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:");
    write_line(2, "  SALINITY MUST BE BELOW 1000000 PPM.");
    write_line(2, "          SLNTY");
    write_fmt(2, "1X F16.3", fitted(AQ.SLNTY));
    stop_at_last_read();
  }
  if (AQ.IAQUIF == 1) {
    if (NC < 2) readhc_refuse("AQUIFER OPTION NEEDS COMPONENT 1 CO2 AND COMPONENT 2 WATER.", "  NC", NC);
    write_fmt(
        2,
        "/ 1X 'SALINITY(PPM)=' F10.3 / 1X 'AQUIFER SEQUESTRATION OPTION IS SELECTED' / 1X ' WATER IS "
        "TREATED AS A COMPONENT' / 1X '   PHASE 1 = INACTIVE WATER' / 1X '   PHASE 2 = AQUIFER/RESERVOIR "
        "WATER' / 1X '   PHASE 3 = GAS' / / 1X '   COMPONENT 1 = CO2' / 1X '   COMPONENT 2 = WATER' / 1X "
        "'   COMPONENT 3+= OIL'",
        fitted(AQ.SLNTY));
  } else {
    write_fmt(2, "/ 1X 'SALINITY(PPM)=' F10.3 / / 1X 'AQUIFER SEQUESTRATION OPTION IS NOT SELECTED'",
              fitted(AQ.SLNTY));
  }
  if (AQ.IAQUIF == 1) {
    C.PHNAME(1) = "INACTIVE WATER";
    C.PHNAME(2) = "AQUEOUS PHASE ";
    C.PHNAME(3) = "GAS PHASE     ";
  }

  // 8, 9. Critical data, component by component, and the first table.
  R.skip_comments();
  {
    RecordItems rec;
    for (int i = 1; i <= NC; ++i)
      rec.add("PCRIT", i, C.PCRIT(i))
          .add("TCRIT", i, C.TCRIT(i))
          .add("VCRIT", i, C.VCRIT(i))
          .add("CMW", i, C.CMW(i))
          .add("ACEN", i, C.ACEN(i))
          .add("PARACH", i, C.PARACH(i))
          .add("VSHIFT", i, C.VSHIFT(i));
    rec.read(R);
  }
  write_critical_table(false);
  check_critical_data(R);
  remember_place(CRITICAL_DATA_ITEM, R.record_place());

  // 10. Aquifer option: critical volume of water corrected for salinity S,
  //     VCRIT(2) = (2e-13 S + 9e-8) S + 0.7628.
  if (AQ.IAQUIF == 1) {
    const double slnty = AQ.SLNTY;
    head.vcrit2_as_read = C.VCRIT(2);
    C.VCRIT(2) = (sp(2e-13) * slnty + sp(9e-8)) * slnty + sp(0.7628);
    write_line(2, "");
    echo_list_line("AQUIFER SEQUESTRATION OPTION IS SELECTED.");
    echo_list_line("CRITICAL VOLUME OF WATER IS CORRECTED FOR SALINITY.");
  }

  // 11, 12. Omega coefficients and the full table.
  R.skip_comments();
  {
    RecordItems rec;
    for (int i = 1; i <= NC; ++i) rec.add("OMEGAA", i, C.OMEGAA(i)).add("OMEGAB", i, C.OMEGAB(i));
    rec.read(R);
  }
  remember_place(OMEGA_ITEM, R.record_place());
  // Checked once the equation of state is known (readhc_options).
  head.omega_places.clear();
  for (long k = 0; k < 2L * NC; ++k) head.omega_places.push_back(R.value_place(k));
  write_critical_table(true);

  // 13. Component copies of the PVT laboratory, in atm and K.
  auto& L = FLASHCTL;
  for (int i = 1; i <= NC; ++i) {
    L.MWLAB(i) = C.CMW(i);
    L.OMLAB(i) = C.ACEN(i);
    L.PCLAB(i) = C.PCRIT(i) / sp(14.696);
    L.TCLAB(i) = C.TCRIT(i) * 5.0 / 9.0;
  }
  L.NCLAB = NC;

  // 14, 15. First binary table; with the aquifer option the water-CO2 entry corrected for salinity,
  //         CIJ(2,1) = 2e-7 S - 0.0802, and the table written again.
  R.skip_comments();
  read_coefficient_table(R, "/ 1X 'BINARY INTERACTION COEFFICIENTS: CIJ'", "CIJ", C.CIJ);
  if (AQ.IAQUIF == 1) {
    C.CIJ(2, 1) = sp(2e-7) * AQ.SLNTY - sp(0.0802);
    write_line(2, "");
    echo_list_line("AQUIFER SEQUESTRATION OPTION IS SELECTED.");
    echo_list_line("WATER-CO2 BINARY COEFF. IS MODIFIED FOR SALINITY.");
    write_cij_table_again();
  }

  // 16. Second binary table.
  R.skip_comments();
  read_coefficient_table(R, "/ 1X 'BINARY INTERACTION COEFFICIENTS: DIJ'", "DIJ", C.DIJ);

  // 17. Symmetric completion and the laboratory copy of CIJ.
  for (int J = 2; J <= NC; ++J)
    for (int I = 1; I < J; ++I) {
      C.CIJ(I, J) = C.CIJ(J, I);
      C.DIJ(I, J) = C.DIJ(J, I);
    }
  for (int J = 1; J <= NC; ++J)
    for (int I = 1; I <= NC; ++I) L.KIJLAB(I, J) = C.CIJ(I, J);

  // 18.
  C.NCDIST = distinguishable_count();
}

void READHC() {
  ListReader& R = reader(1);
  ReadhcHead head;
  readhc_head(R, head);
  readhc_options(R, head);
  readhc_processes(R);
}

}  // namespace mrx
