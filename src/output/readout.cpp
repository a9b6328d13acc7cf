// READOUT, the output-control section: history and store cadences, the unit of the print times, the
// reference concentrations, the TABLE, PROFILE and CONTOUR print-time tables and the relative-permeability
// monitor table.
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/record.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"

namespace mrx {

namespace {

/// Layout of every print-time row: the time, then one digit per flag.
constexpr const char* TIME_ROW = "1X, F11.3, 10(9X, I1)";
constexpr const char* MONITOR_ROW = "1X, 2(9X, I1)";

// The items of a row of each table, as the deck gives them.
constexpr const char* TABLE_ITEMS[] = {"TPR",     "MPRP",    "MPRSAT", "MPRIND",
                                       "MPROMFR", "MPRPMFR", "MPRPRO", "MPRATES"};
constexpr const char* PROFILE_ITEMS[] = {"TPF", "MPFSAT", "MPFOMFR", "MPFPMFR", "MPFPROP"};
constexpr const char* CONTOUR_ITEMS[] = {"TCT", "MCTP", "MCTSAT", "MCTOMFR", "MCTPMFR", "MCTPRO"};
constexpr const char* MONITOR_ITEMS[] = {"IPRPERMG", "IPRPERMPH"};

/// One row of a table: the time (none for the monitor table) and the flags, in deck order.
struct Row {
  double* time = nullptr;
  int* flag[7] = {};
};

/// Reads and echoes the rows of one table by the table procedure: rows beyond the capacity are read
/// into scratch values, echoed after one warning and dropped; the count is then cut to the capacity.
/// row_at(i) gives the storage of row i <= capacity; names are the deck names of the row items.
/// Returns the place of each row kept.
template <class RowAt>
std::vector<InputPlace> read_rows(ListReader& R, int& count, int capacity, bool timed, int nflags,
                                  const char* const* names, std::string_view where, RowAt row_at) {
  std::vector<InputPlace> places;
  bool warned = false;
  double scratch_time = 0.0;
  int scratch_flags[7] = {};
  for (int i = 1; i <= count; ++i) {
    Row row;
    if (i <= capacity) {
      row = row_at(i);
    } else {
      if (!warned) {
        write_fmt(2,
                  std::string("1X, \"***** WARNING *****\", /, 1X, \" EXCEEDED THE TABLE SIZE DEFINED IN ") +
                      std::string(where) +
                      "\", 1X, \" TABLE SIZE WAS SET TO \", I3, \" AND THE FOLLOWING LINES WERE IGNORED.\"",
                  capacity);
        warned = true;
      }
      if (timed) row.time = &scratch_time;
      for (int f = 0; f < nflags; ++f) row.flag[f] = &scratch_flags[f];
    }
    RecordItems rec;
    if (timed) rec.add(names[0], i, *row.time);
    for (int f = 0; f < nflags; ++f) rec.add(names[timed ? f + 1 : f], i, *row.flag[f]);
    rec.read(R);
    if (i <= capacity) places.push_back(R.record_place());
    int* const* f = row.flag;
    if (!timed)
      write_fmt(2, MONITOR_ROW, *f[0], *f[1]);
    else if (nflags == 4)
      write_fmt(2, TIME_ROW, fitted(*row.time), *f[0], *f[1], *f[2], *f[3]);
    else if (nflags == 5)
      write_fmt(2, TIME_ROW, fitted(*row.time), *f[0], *f[1], *f[2], *f[3], *f[4]);
    else
      write_fmt(2, TIME_ROW, fitted(*row.time), *f[0], *f[1], *f[2], *f[3], *f[4], *f[5], *f[6]);
  }
  if (warned) count = capacity;
  return places;
}

/// The times of a table must increase strictly; the first row that does not stops the run, naming its
/// place (rows: the places read_rows gave).
void check_order(const Array<double, 1>& t, int count, const char* label,
                 const std::vector<InputPlace>& rows) {
  for (int i = 2; i <= count; ++i)
    if (t(i - 1) >= t(i)) {
      write_fmt(2,
                std::string("/, 1X, \"***** ERROR *****\", /, 1X, \"") + label +
                    "\", F11.3, \" IS <= PREVIOUS ONE\"",
                fitted(t(i)));
      stop_at(rows[std::size_t(i - 1)]);
    }
}

}  // namespace

void READOUT() {
  auto& O = OUTPUTCTL;
  auto& RC = RUNCONTROL;
  const auto& S = SIZES;
  const auto& C = COMPONENTS;
  ListReader& R = reader(1);

  // 1, 2. Three empty lines and the seven title lines of the section.
  write_fmt(2, "/, /");
  for (int line = 1; line <= 7; ++line) write_line(2, " " + R.read_title().str());

  // 3 to 5. History and store cadences, unit of the print times, and the post-processor line.
  R.skip_comments();
  R.read("NHSSKIP NSTSKIP IPV", O.NHSSKIP, RC.NSTSKIP, O.IPV);
  if (O.IRESTYP == 0) {
    write_line(2, "");
    write_list(2, "\t", "NO POSTPROCESSOR WAS SELECTED");
  } else if (O.IRESTYP == 2) {
    write_list(2, "\t", "\"S3GRAPH\"", " WAS SELECTED AS THE POSTPROCESSOR");
  }
  write_fmt(
      2,
      "/, 4X, \"NHSSKIP: FOR <<HISTORY>> PRINTING.\", \" TABLE SIZE SET IN PARAMETER TO NHSM = \", I6, /, "
      "6X, I5, /, /, 4X, \"NSTSKIP: FOR <<STORE> PRINTING\", /, 6X, I5, /, /, 4X, \"IPV: SPECIFYS PRINTING "
      "OR SIMULATION TIMES\", \"   (0=IN DAYS 1=PORE VOLUMES INJECTED)\", /, 6X, I5",
      S.NHSM, O.NHSSKIP, RC.NSTSKIP, O.IPV);
  // The clock of the print times and of the segment ends: days or pore volumes injected.
  check_read_value("READOUT", "IPV", O.IPV, OFF_OR_ON, 2);

  // 6. Reference concentrations, kept as their reciprocals.
  R.skip_comments();
  R.read("CREF", values(O.CREF, C.NC));
  write_fmt(2, "/, 4X, \"REFERENCE CONCENTRATIONS:\"");
  for (int k = 1; k <= C.NC; ++k)
    write_fmt(2, "3X, A4, A4, 1X, F9.6", C.CNAME(k, 1), C.CNAME(k, 2), fitted(O.CREF(k)));
  for (int k = 1; k <= C.NC; ++k)
    if (!(O.CREF(k) > 0.0)) {
      write_fmt(
          2, "/, 1X, \"***** ERROR *****\", /, 1X, \" REFERENCE CONCENTRATION OF \", A4, A4, \" IS <= 0.\"",
          C.CNAME(k, 1), C.CNAME(k, 2));
      stop_at(last_read_place(k - 1));
    }
  for (int k = 1; k <= C.NC; ++k) O.CREF(k) = 1.0 / O.CREF(k);

  // 7. TABLE times.
  R.skip_comments();
  R.read("NPR", O.NPR);
  write_fmt(2,
            "/, 8X, \"NPR: FOR <<TABLE>> PRINTING (ALSO FOR TRAPPING\", \" & ASPHALTENE DATA)\", /, 8X, I3",
            O.NPR);
  if (O.NPR > 0) {
    R.skip_comments();
    write_fmt(
        2,
        "9X, \"TPR(DAY)\", 1X, \"MPRP\", 4X, \"MPRSAT\", 3X, \"MPRIND\", 3X, \"MPROMFR\", 3X, \"MPRPMFR\", "
        "4X, \"MPRPRO\", 3X, \"MPRATES\"");
    const auto rows = read_rows(R, O.NPR, S.NPRM, true, 7, TABLE_ITEMS, "PARAMETER", [&](int i) {
      Row r;
      r.time = &O.TPR(i);
      int* f[7] = {&O.MPRP(i),    &O.MPRSAT(i), &O.MPRIND(i), &O.MPROMFR(i),
                   &O.MPRPMFR(i), &O.MPRPRO(i), &O.MPRATES(i)};
      for (int k = 0; k < 7; ++k) r.flag[k] = f[k];
      return r;
    });
    check_order(O.TPR, O.NPR, " TABLE TIME  ", rows);
  }

  // 8. PROFILE times.
  R.skip_comments();
  R.read("NPF", O.NPF);
  write_fmt(2,
            "/, 8X, \"NPF: FOR 1-D <<PROFILE>> PRINTING\", \" FLAGS WILL BE IGNORED IF NOT A 1-D CASE "
            "(IGEOM>20)\", /, 8X, I3",
            O.NPF);
  if (O.NPF > 0) {
    R.skip_comments();
    write_fmt(2, "9X, \"TPF(D)\", 1X, \"MPFSAT\", 3X, \"MPFOMFR\", 3X, \"MPFPMFR\", 3X, \"MPFPROP\"");
    const auto rows = read_rows(R, O.NPF, S.NPFM, true, 4, PROFILE_ITEMS, "PARAMETER", [&](int i) {
      Row r;
      r.time = &O.TPF(i);
      int* f[4] = {&O.MPFSAT(i), &O.MPFOMFR(i), &O.MPFPMFR(i), &O.MPFPROP(i)};
      for (int k = 0; k < 4; ++k) r.flag[k] = f[k];
      return r;
    });
    check_order(O.TPF, O.NPF, " PROFILE TIME  ", rows);
  }

  // 9. CONTOUR times.
  R.skip_comments();
  R.read("NCT", O.NCT);
  write_fmt(2, "/, 8X, \"NCT: FOR  <<CONTOUR>> PRINTING\", /, 8X, I3", O.NCT);
  if (O.NCT > 0) {
    R.skip_comments();
    write_fmt(
        2, "9X, \"TCT(D)\", 3X, \"MCTP\", 4X, \"MCTSAT\", 3X, \"MCTOMFR\", 3X, \"MCTPMFR\", 4X, \"MCTPRO\"");
    const auto rows = read_rows(R, O.NCT, S.NCTM, true, 5, CONTOUR_ITEMS, "PARAMETER", [&](int i) {
      Row r;
      r.time = &O.TCT(i);
      int* f[5] = {&O.MCTP(i), &O.MCTSAT(i), &O.MCTOMFR(i), &O.MCTPMFR(i), &O.MCTPRO(i)};
      for (int k = 0; k < 5; ++k) r.flag[k] = f[k];
      return r;
    });
    check_order(O.TCT, O.NCT, " CONTOUR TIME  ", rows);
  }

  // 10. Relative-permeability monitor rows.
  R.skip_comments();
  R.read("NPRPERM", O.NPRPERM);
  write_fmt(2, "/, 8X, \"NPRPERM: FOR  REL PERM PRINTING\", /, 18X, I3", O.NPRPERM);
  if (O.NPRPERM < 1) return;
  R.skip_comments();
  write_fmt(2, "/, 9X, \"IPRPERMG\", 3X, \"IPRPERMPH\"");
  const auto rows = read_rows(R, O.NPRPERM, S.NPRPERMM, false, 2, MONITOR_ITEMS, "MODULEPARA", [&](int i) {
    Row r;
    r.flag[0] = &O.IPRPERMG(i);
    r.flag[1] = &O.IPRPERMPH(i);
    return r;
  });
  // The start-up checks the rows against the grid and the phases once those are read.
  for (std::size_t i = 0; i < rows.size(); ++i)
    remember_place("MONITOR ROW " + std::to_string(i + 1), rows[i]);
}

}  // namespace mrx
