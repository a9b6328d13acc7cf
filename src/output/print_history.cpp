// PRINT_HISTORY: the history report TEST.HIS, rewritten whole from records 1..NHIST of the history
// tables at every call.
#include <vector>

#include "core/fixed_string.hpp"
#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

// Builds the history report as a series of text tables, mostly with a heading followed by one row
// per recorded time. PRINT_HISTORY calls the helpers in a fixed order, and since they write to the
// one unit IU, that order is the layout of the report. The helpers read the shared global groups
// without changing them. Their calls must stay between begin_replacement and commit_replacement,
// which put the finished report in place of the old one. With NHIST at zero the headings still
// appear, but without rows.
constexpr int IU = HIS_UNIT;

/// Rows of time, pore volumes and up to eight values, continued ten to a line.
constexpr const char* TIMED_ROW = "2X, 10(E11.4, 1X)";
/// Rows of component values without the time columns.
constexpr const char* COMPONENT_ROW = "1X, 10(1X, E11.4)";
constexpr const char* NAME_PAIRS = "10(4X, A4, A4)";

// HTIME holds four values per record, in the order the header table prints them: time in days,
// step in days, time in pore volumes, step in pore volumes. T takes the first and V the third, and
// together they lead the rows of the timed tables.
double T(int k) {
  return OUTPUTCTL.HTIME(1, k);
}
double V(int k) {
  return OUTPUTCTL.HTIME(3, k);
}

/// Row p of a (phase, record) table, 0 for a phase slot that does not exist.
double phase_row(const Array<double, 2>& A, int p, int k) {
  // The bound is tested before the element is touched, so callers can ask for three phases
  // whatever the run allocates. With two phase rows, p = 3 gives 0.0 and the printed table keeps
  // its three columns.
  return p <= A.extent(1) ? A(p, k) : 0.0;
}

/// The halves of the component names (or of the first `n` of any 8-character names) one after the
/// other, as the headings print them.
std::vector<FixedString<4>> component_halves() {
  const auto& C = COMPONENTS;
  std::vector<FixedString<4>> h;
  // Two entries go in per component, so NC = 3 gives six. The headings consume them in pairs
  // through A4, A4, so a missing half or a changed order would shift the names that follow.
  for (int i = 1; i <= C.NC; ++i) {
    h.push_back(C.CNAME(i, 1));
    h.push_back(C.CNAME(i, 2));
  }
  return h;
}

// Gives the same paired layout for names stored whole, with name_half cutting out each part. The
// caller must keep n within the length of names, since nothing here checks it.
std::vector<FixedString<4>> halves(const Array<FixedString<8>, 1>& names, int n) {
  std::vector<FixedString<4>> h;
  for (int t = 1; t <= n; ++t) {
    h.emplace_back(name_half(names(t), 1));
    h.emplace_back(name_half(names(t), 2));
  }
  return h;
}

void write_head() {
  const auto& C = COMPONENTS;
  write_report_banner(IU);
  write_fmt(IU, R"F(/, 11X, "NC", 10X, "NW", /, 11X, I2, 10X, I2)F", C.NC, WELLS.NW);
  for (int i = 1; i <= C.NC; ++i) write_fmt(IU, "1X, A4, A4", C.CNAME(i, 1), C.CNAME(i, 2));
  const auto& O = OUTPUTCTL;
  write_fmt(
      IU,
      R"F(/, 1X, "NO. OF PRINTS", /, 7X, I6, /, 7X, "NUMBER", 2X, "TIME(DAYS)", 4X, "DT(DAYS)", 3X, "TIME(PV)", 5X, "DT(PV)")F",
      O.NHIST);
  // items receives the address of the first value and a count, so the four values of record k must
  // lie side by side in memory, with the first index running fastest. The items calls on the
  // component and cumulative tracer tables rely on the same layout.
  for (int k = 1; k <= O.NHIST; ++k) write_fmt(IU, "7X, I6, 4(1X, E11.4)", k, items(&O.HTIME(1, k), 4));
}

void write_component_tables(bool aquifer) {
  const auto& O = OUTPUTCTL;
  const int NC = COMPONENTS.NC, NHIST = O.NHIST;
  const auto names = component_halves();
  struct Table {
    const char* heading;
    const Array<double, 2>* values;
  };
  // The three tables differ only in heading and source, so one loop prints them. The aquifer flag
  // changes the recovery heading alone; the values are printed as stored either way.
  const Table tables[3] = {
      {R"F(/, 1X, "CUMULATIVE HYDROCARBON COMPONENT ", "INJECTION (MOLES):", /, 1X, 10(4X, A4, A4))F",
       &O.HCUMINJ},
      {R"F(/, 1X, "CUMULATIVE HYDROCARBON COMPONENT ", "PRODUCTION (MOLES):", /, 1X, 10(4X, A4, A4))F",
       &O.HCUMPRO},
      {aquifer ? R"F(/, 1X, "HYDROCARBON RECOVERIES ARE SUSPECT (IAQUIF=1):", /, 1X, 10(4X, A4, A4))F"
               : R"F(/, 1X, "HYDROCARBON COMPONENT RECOVERIES (FRACTION):", /, 1X, 10(4X, A4, A4))F",
       &O.HCREC},
  };
  for (const Table& t : tables) {
    write_fmt(IU, t.heading, std::span<const FixedString<4>>(names));
    // These rows carry no time of their own: row k belongs to record k of the time list in the
    // header, so both must run over the same records in the same order.
    for (int k = 1; k <= NHIST; ++k) write_fmt(IU, COMPONENT_ROW, items(&(*t.values)(1, k), NC));
  }
}

// The aquifer flag selects headings and leaves the numbers alone. In the two surface production
// tables it also relabels the second phase column from oil to water.
void write_field_tables(bool aquifer) {
  const auto& O = OUTPUTCTL;
  const auto& SV = SOLVER;
  const int NHIST = O.NHIST;
  write_fmt(
      IU,
      aquifer
          ? R"F(/, 1X, "WATER DATA (STB) IS SUSPECT (IAQUIF=1):", /, 3X, "TIME(DAYS)", 4X, "TIME(PV)", 3X, "CUM. INJ.", 2X, "CUM. PROD.")F"
          : R"F(/, 1X, "WATER DATA (STB):", /, 3X, "TIME(DAYS)", 4X, "TIME(PV)", 3X, "CUM. INJ.", 2X, "CUM. PROD.")F");
  for (int k = 1; k <= NHIST; ++k) write_fmt(IU, TIMED_ROW, T(k), V(k), O.HWCUMINJ(k), O.HWCUMPRO(k));

  write_fmt(
      IU,
      aquifer
          ? R"F(/, 1X, "TOTAL SURFACE PRODUCTION RATES (IAQUIF=1):", /, 3X, "TIME(DAYS)", 3X, "TIME(PV)", 1X, "WATER(STB/D)", 1X, "WATER(STB/D)", 2X, "GAS(SCF/D)")F"
          : R"F(/, 1X, "TOTAL SURFACE PRODUCTION RATES:", /, 3X, "TIME(DAYS)", 3X, "TIME(PV)", 1X, "WATER(STB/D)", 2X, "OIL(STB/D)", 2X, "GAS(SCF/D)")F");
  // The sign is flipped for print: a stored total of -250 appears as 250 under the production
  // heading. The cumulative table below does the same.
  for (int k = 1; k <= NHIST; ++k)
    write_fmt(IU, TIMED_ROW, T(k), V(k), -phase_row(O.HRATEPH, 1, k), -phase_row(O.HRATEPH, 2, k),
              -phase_row(O.HRATEPH, 3, k));

  write_fmt(
      IU,
      aquifer
          ? R"F(/, 1X, "CUMULATIVE SURFACE PRODUCTION (IAQUIF=1):", /, 3X, "TIME(DAYS)", 4X, "TIME(PV)", 2X, "WATER(STB)", 2X, "WATER(STB)", 4X, "GAS(SCF)")F"
          : R"F(/, 1X, "CUMULATIVE SURFACE PRODUCTION:", /, 3X, "TIME(DAYS)", 4X, "TIME(PV)", 2X, "WATER(STB)", 4X, "OIL(STB)", 4X, "GAS(SCF)")F");
  for (int k = 1; k <= NHIST; ++k)
    write_fmt(IU, TIMED_ROW, T(k), V(k), -phase_row(O.HCUMPPH, 1, k), -phase_row(O.HCUMPPH, 2, k),
              -phase_row(O.HCUMPPH, 3, k));

  write_fmt(
      IU,
      aquifer
          ? R"F(/, 1X, "OIL RECOVERY (FRACTION),", 1X, "TOTAL GOR (MSCF/STB),", 1X, "AND TOTAL WOR (STB/STB) DATA IS SUSPECT (IAQUIF=1),", 1X, "AVG. RES. PRESSURE (PSIA):", /, 3X, "TIME(DAYS)", 3X, "TIME(PV)", 5X, "RECOVERY", 12X, "GOR", 12X, "WOR", 7X, "PRESSURE")F"
          : R"F(/, 1X, "OIL RECOVERY (FRACTION),", 1X, "TOTAL GOR (MSCF/STB),", 1X, "TOTAL WOR (STB/STB), AVG. RES. PRESSURE (PSIA):", /, 3X, "TIME(DAYS)", 3X, "TIME(PV)", 5X, "RECOVERY", 12X, "GOR", 12X, "WOR", 7X, "PRESSURE")F");
  // T and V fill the two E11.4 fields and the other values the five wider ones. The last value,
  // HOILRECA, comes from SOLVER rather than OUTPUTCTL, so both groups must be filled up to NHIST.
  for (int k = 1; k <= NHIST; ++k)
    write_fmt(IU, "2X, E11.4, E11.4, 5(E13.6, 2X)", T(k), V(k), O.HOILREC(k), O.HGOR(k), O.HWOR(k),
              O.HPAVG(k), SV.HOILRECA(k));

  const int NC = COMPONENTS.NC;
  const auto names = component_halves();
  write_fmt(
      IU,
      R"F(/, 1X, "EFFLUENT CONCENTRATION (FRACTION): ", /, 3X, "TIME(DAYS)", 4X, "TIME(PV)", 10(4X, A4, A4))F",
      std::span<const FixedString<4>>(names));
  // Time and pore volumes use two of the ten fields on a line. With NC = 12 the first line holds
  // eight components and the next the remaining four.
  for (int k = 1; k <= NHIST; ++k) write_fmt(IU, TIMED_ROW, T(k), V(k), items(&O.HEFFL(1, k), NC));

  write_fmt(
      IU,
      R"F(/, 1X, "AVERAGE RESERVOIR PRESSURE (PSI):", /, 3X, "TIME(DAYS)", 4X, "TIME(PV)", 4X, "PRESSURE")F");
  for (int k = 1; k <= NHIST; ++k) write_fmt(IU, TIMED_ROW, T(k), V(k), O.HPAVG(k));

  write_fmt(
      IU,
      R"F(/, 1X, "HYDROCARBON COMPONENT ", "INJECTION RATES (SCF/D):", /, 3X, "TIME(DAYS)", 4X, "TIME(PV)", 10(4X, A4, A4))F",
      std::span<const FixedString<4>>(names));
  for (int k = 1; k <= NHIST; ++k) write_fmt(IU, TIMED_ROW, T(k), V(k), items(&O.HCINJR(1, k), NC));
}

void write_producer_rates(bool aquifer) {
  const auto& O = OUTPUTCTL;
  const auto& W = WELLS;
  for (int j = 1; j <= W.NW; ++j) {
    // A negative IWTYPE marks a producer; zero and positive types get no table here. The tracer
    // concentration tables apply the same test.
    if (W.IWTYPE(j) >= 0) continue;
    write_fmt(
        IU,
        aquifer
            ? R"F(/, 1X, "SURFACE RATES (IAQUIF=1) FOR WELL NUMBER:", I4, 2X, "(PRODUCER)", /, 3X, "TIME(DAYS)", 3X, "TIME(PV)", 1X, "WATER(STB/D)", 2X, "OIL(STB/D)", 2X, "GAS(SCF/D)")F"
            : R"F(/, 1X, "SURFACE RATES FOR WELL NUMBER:", I4, 2X, "(PRODUCER)", /, 3X, "TIME(DAYS)", 3X, "TIME(PV)", 1X, "WATER(STB/D)", 2X, "OIL(STB/D)", 2X, "GAS(SCF/D)")F",
        j);
    // The phase is the second index here, so phase_row does not fit and the bound is checked
    // against extent(2). Unlike the field totals, these rates keep their stored sign.
    auto rate = [&](int p, int k) { return p <= O.HWRATEPH.extent(2) ? O.HWRATEPH(j, p, k) : 0.0; };
    for (int k = 1; k <= O.NHIST; ++k)
      write_fmt(IU, TIMED_ROW, T(k), V(k), rate(1, k), rate(2, k), rate(3, k));
  }
}

void write_tracer_tables() {
  const auto& O = OUTPUTCTL;
  const auto& TR = TRACERS;
  const auto& W = WELLS;
  const int NCTR = TR.NCTR, NHIST = O.NHIST;
  const auto names = halves(TR.NAMET, NCTR);
  const auto amount = halves(TR.TRUNITQ, NCTR);
  const auto conc_units = halves(TR.TRUNITC, NCTR);
  // The spans only view the three vectors above, so those must stay alive and unchanged while the
  // headings are written.
  const std::span<const FixedString<4>> N(names), Q(amount), C(conc_units);
  constexpr const char* UNITS_LINE = R"F(7X, "(DAYS)", 8X, "(PV)", 10(4X, A4, A4))F";

  write_fmt(
      IU,
      R"F(/, 1X, "CUMULATIVE AMOUNT OF TRACER ", "INJECTED:", /, 9X, "TIME", 8X, "TIME", 10(4X, A4, A4))F",
      N);
  write_fmt(IU, UNITS_LINE, Q);
  for (int k = 1; k <= NHIST; ++k) write_fmt(IU, COMPONENT_ROW, T(k), V(k), items(&O.HTRCUMI(1, k), NCTR));
  write_fmt(
      IU,
      R"F(/, 1X, "CUMULATIVE AMOUNT OF TRACER ", "PRODUCED:", /, 9X, "TIME", 8X, "TIME", 10(4X, A4, A4))F",
      N);
  write_fmt(IU, UNITS_LINE, Q);
  for (int k = 1; k <= NHIST; ++k) write_fmt(IU, COMPONENT_ROW, T(k), V(k), items(&O.HTRCUMP(1, k), NCTR));

  static const char* const TITLE[3] = {
      "PRODUCED TRACER CONCENTRATION IN PHASE 1 = ", "PRODUCED TRACER CONCENTRATION IN PHASE 2 = ",
      "PRODUCED TRACER CONCENTRATION IN PHASE 3 = "};
  // The phase selects the array, not an index within it: p = 2 reads HTRCONC2 through conc[1].
  // TITLE is offset in the same way, so the two lists must keep the same order.
  const Array<double, 3>* const conc[3] = {&O.HTRCONC1, &O.HTRCONC2, &O.HTRCONC3};
  std::vector<double> row(static_cast<std::size_t>(NCTR), 0.0);
  for (int j = 1; j <= W.NW; ++j) {
    if (W.IWTYPE(j) >= 0) continue;
    for (int p = 1; p <= 3; ++p) {
      write_fmt(IU,
                R"F(/, 1X, A, A14, /, 1X, "WELL NUMBER ", I2, /, 9X, "TIME", 8X, "TIME", 10(4X, A4, A4))F",
                TITLE[p - 1], COMPONENTS.PHNAME(p), j, N);
      write_fmt(IU, UNITS_LINE, C);
      for (int k = 1; k <= NHIST; ++k) {
        // The tracer is the middle index, so the values of one well and record are not adjacent
        // and items cannot view them. They are gathered into row, which is overwritten for each
        // record.
        for (int t = 1; t <= NCTR; ++t) row[std::size_t(t - 1)] = (*conc[p - 1])(j, t, k);
        write_fmt(IU, TIMED_ROW, T(k), V(k), std::span<const double>(row));
      }
    }
  }
}

void write_completion_pressures() {
  const auto& O = OUTPUTCTL;
  const auto& W = WELLS;
  static const char* const LOCATION[4] = {
      R"F(/, 1X, "FLOWING PRESSURE FOR WELL NUMBER: ", I4, 3X, "; Y-Z LOCATION FOR WELL PARALLEL TO X-AXIS: (", I4, ",", I4, ")", /, 1X, "WELL CONSTRAINT INDEX:", I3)F",
      R"F(/, 1X, "FLOWING PRESSURE FOR WELL NUMBER: ", I4, 3X, "; X-Z LOCATION FOR WELL PARALLEL TO Y-AXIS: (", I4, ",", I4, ")", /, 1X, "WELL CONSTRAINT INDEX:", I3)F",
      R"F(/, 1X, "FLOWING PRESSURE FOR WELL NUMBER: ", I4, 3X, "; X-Y LOCATION FOR WELL PARALLEL TO Z-AXIS: (", I4, ",", I4, ")", /, 1X, "WELL CONSTRAINT INDEX:", I3)F",
      R"F(/, 1X, "FLOWING PRESSURE FOR WELL NUMBER: ", I4, 3X, "; X-Y LOCATION FOR DEV. WELL    : (", I4, ",", I4, ")", /, 1X, "WELL CONSTRAINT INDEX:", I3)F",
  };
  std::vector<int> numbers;
  std::vector<double> row;
  for (int j = 1; j <= W.NW; ++j) {
    const int dir = W.IDIR(j);
    const CompletionRange r = recorded_completions(j);
    // The direction picks the wording of the location line. A value outside 1 to 4 skips that
    // line, which also keeps the index within LOCATION, but the pressure table still follows.
    if (dir >= 1 && dir <= 4) write_fmt(IU, LOCATION[dir - 1], j, W.LX(j), W.LY(j), W.IWTYPE(j));
    numbers.clear();
    // Both ends of the range are included: first = 3 and last = 5 give 3, 4, 5. If last is below
    // first, the list stays empty and the well has no pressure columns.
    for (int l = r.first; l <= r.last; ++l) numbers.push_back(l);
    write_fmt(
        IU, R"F(/, 9X, "TIME", 8X, "TIME", 5X, "WELL BLOCK#", /, 7X, "(DAYS)", 8X, "(PV)", 7X, 20(I3, 11X))F",
        std::span<const int>(numbers));
    // Wells can differ in their number of completions, so the row is resized to match the heading.
    // In the example above, row[1] then holds the pressure of completion 4.
    row.resize(numbers.size());
    for (int k = 1; k <= O.NHIST; ++k) {
      for (std::size_t c = 0; c < numbers.size(); ++c) row[c] = O.HPWCL(j, numbers[c], k);
      write_fmt(IU, "2X, E11.4, 1X, E11.4, 3X, 20(E13.6, 1X)", T(k), V(k), std::span<const double>(row));
    }
  }
}

}  // namespace

void PRINT_HISTORY() {
  const bool aquifer = AQUEOUS.IAQUIF == 1;
  // The report is rewritten whole through a temporary file renamed over the old one, so a run killed
  // while it writes keeps its last whole report.
  rewind_unit(IU);
  // Must come before the first write, so that the output goes to the temporary file and the old
  // report stays untouched until the commit.
  begin_replacement(IU);
  write_head();
  write_component_tables(aquifer);
  write_field_tables(aquifer);
  write_producer_rates(aquifer);
  // The tracer tables are left out entirely unless IFLAGT is 1, so the position of the completion
  // pressures in the report depends on the run.
  if (TRACERS.IFLAGT == 1) write_tracer_tables();
  write_completion_pressures();
  commit_replacement(IU);
  // Set after the commit, so the count of records in the report moves on only once the new report
  // has been handed over.
  OUTPUTCTL.his_written = OUTPUTCTL.NHIST;
}

}  // namespace mrx
