// S3_WRITE_HISTORY: TEST.S3HIS: the catalogue of the time series (names, units, descriptions, well
// labels), then one "DATA" entry per history record. The first call writes the catalogue and the records
// so far; each later call appends the records taken since, so the file costs its own size over a run.
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/reports.hpp"
#include "output/s3_records.hpp"

namespace mrx {

namespace {

constexpr int HIS = S3HIS_UNIT;

/// One time series: its catalogue texts and where record k takes its value.
struct Series {
  std::string name, unit, description, well;
  const double* first;  ///< the value of record 1 (none for a phase slot the tables do not have: 0)
  long stride;          ///< the distance from one record's value to the next
  double sign;          ///< -1 for the production totals, printed positive
};

/// The value of the series in record k.
double value_of(const Series& s, int k) {
  return s.first ? s.sign * s.first[long(k - 1) * s.stride] : 0.0;
}

/// The distance between the values of two records in a table whose last index is the record.
template <int R>
long record_stride(const Array<double, R>& table) {
  long s = 1;
  for (int d = 1; d < R; ++d) s *= table.extent(d);
  return s;
}

/// The first four characters of component i's name after its leading blanks.
std::string component_short(int i) {
  const auto& C = COMPONENTS;
  return short_name4(C.CNAME(i, 1).str() + C.CNAME(i, 2).str());
}

std::vector<Series> catalogue() {
  const auto& O = OUTPUTCTL;
  const auto& W = WELLS;
  const auto& TR = TRACERS;
  const int NC = COMPONENTS.NC;
  std::vector<Series> c;
  auto add = [&](std::string name, std::string unit, std::string description, std::string well,
                 const double* first, long stride, double sign = 1.0) {
    c.push_back(
        {std::move(name), std::move(unit), std::move(description), std::move(well), first, stride, sign});
  };
  const long s1 = 1;
  const long sc = record_stride(O.HCUMINJ);
  add("TIME", "DAYS", "TIME", "", &O.HTIME(1, 1), record_stride(O.HTIME));
  add("DT", "DAYS", "TIME STEPS, DAYS", "", &O.HTIME(2, 1), record_stride(O.HTIME));
  add("PV", "", "PORE VOLUME", "", &O.HTIME(3, 1), record_stride(O.HTIME));
  add("DPV", "", "TIME STEPS, PV", "", &O.HTIME(4, 1), record_stride(O.HTIME));
  for (int i = 1; i <= NC; ++i)
    add("CHCI" + component_short(i), "MOLES", "CUMULATIVE INJECTION " + component_short(i), "",
        &O.HCUMINJ(i, 1), sc);
  for (int i = 1; i <= NC; ++i)
    add("CHCP" + component_short(i), "MOLES", "CUMULATIVE PRODUCTION " + component_short(i), "",
        &O.HCUMPRO(i, 1), sc);
  for (int i = 1; i <= NC; ++i)
    add("HCR" + component_short(i), "FRACTION", "RECOVERIES " + component_short(i), "", &O.HCREC(i, 1), sc);
  add("CWI", "STB", "CUMULATIVE INJECTION WATER", "", &O.HWCUMINJ(1), s1);
  add("CWP", "STB", "CUMULATIVE PRODUCTION WATER", "", &O.HWCUMPRO(1), s1);
  const long sr = record_stride(O.HRATEPH);
  const bool slot[3] = {true, O.HRATEPH.extent(1) >= 2, O.HRATEPH.extent(1) >= 3};
  static const char* const RATE[3] = {"QWPS", "QOPS", "QGPS"};
  static const char* const CUM[3] = {"CWPS", "COPS", "CGPS"};
  static const char* const RATE_UNIT[3] = {"STB/D", "STB/D", "SCF/D"};
  static const char* const CUM_UNIT[3] = {"STB", "STB", "SCF"};
  static const char* const PHASE[3] = {"WATER", "OIL", "GAS"};
  for (int p = 1; p <= 3; ++p)
    add(RATE[p - 1], RATE_UNIT[p - 1], std::string("SURFACE PRODUCTION RATE ") + PHASE[p - 1], "",
        slot[p - 1] ? &O.HRATEPH(p, 1) : nullptr, sr, -1.0);
  for (int p = 1; p <= 3; ++p)
    add(CUM[p - 1], CUM_UNIT[p - 1], std::string("CUMULATIVE SURFACE PRODUCTION ") + PHASE[p - 1], "",
        slot[p - 1] ? &O.HCUMPPH(p, 1) : nullptr, sr, -1.0);
  add("RECO", "FRACTION", "RECOVERY OIL", "", &O.HOILREC(1), s1);
  add("GOR", "MSCF/STB", "GAS OIL RATIO", "", &O.HGOR(1), s1);
  add("WOR", "STB/STB", "WATER OIL RATIO", "", &O.HWOR(1), s1);
  add("PAV", "PSIA", "AVERAGE RESERVOIR PRESSURE", "", &O.HPAVG(1), s1);
  for (int i = 1; i <= NC; ++i)
    add("EFC" + component_short(i), "FRACTION", "EFFLUENT CON. FRACTION " + component_short(i), "",
        &O.HEFFL(i, 1), sc);
  for (int i = 1; i <= NC; ++i)
    add("QHCI" + component_short(i), "SCF/D", "INJECTION RATE " + component_short(i), "", &O.HCINJR(i, 1),
        sc);
  if (TR.IFLAGT == 1) {
    const int NCTR = TR.NCTR;
    const long st = record_stride(O.HTRCUMI);
    auto t4 = [&](int t) { return std::string(TR.NAMET(t).view().substr(0, 4)); };
    for (int t = 1; t <= NCTR; ++t)
      add("TI" + t4(t), "", "TRACER INJECTION " + t4(t), "", &O.HTRCUMI(t, 1), st);
    for (int t = 1; t <= NCTR; ++t)
      add("TP" + t4(t), "", "TRACER PRODUCTION " + t4(t), "", &O.HTRCUMP(t, 1), st);
    const Array<double, 3>* const conc[3] = {&O.HTRCONC1, &O.HTRCONC2, &O.HTRCONC3};
    const long sw = record_stride(O.HTRCONC1);
    for (int j = 1; j <= W.NW; ++j) {
      if (W.IWTYPE(j) >= 0) continue;
      for (int p = 1; p <= 3; ++p)
        for (int t = 1; t <= NCTR; ++t)
          add("TP" + std::to_string(p) + "_" + format_text("I2", t), "",
              "TRACER PRODUCTION IN PHASE " + std::to_string(p) + " " + t4(t), "WELL" + one_or_two_digits(j),
              &(*conc[p - 1])(j, t, 1), sw);
    }
  }
  const long sl = record_stride(O.HPWCL.values);
  for (int j = 1; j <= W.NW; ++j) {
    const CompletionRange r = recorded_completions(j);
    for (int l = r.first; l <= r.last; ++l)
      add("WBPF_" + one_or_two_digits(l), "PSI", "FLOWING PRESSURE IN BLOCK " + one_or_two_digits(l),
          "WELL" + one_or_two_digits(j), &O.HPWCL(j, l, 1), sl);
  }
  return c;
}

}  // namespace

void S3_WRITE_HISTORY() {
  auto& O = OUTPUTCTL;
  const std::vector<Series> cat = catalogue();
  const int NVEC = int(cat.size());
  // A file of no records yet, or of more records than the tables now hold, is written afresh.
  if (O.s3his_written == 0 || O.NHIST < O.s3his_written) {
    O.s3his_written = 0;
    rewind_unit(HIS);
    s3_first_record(HIS);
    std::vector<std::string> names, units, descriptions, wells;
    for (const Series& s : cat) {
      names.push_back(s.name);
      units.push_back(s.unit);
      descriptions.push_back(s.description);
      wells.push_back(s.well);
    }
    s3_integer(HIS, "NVEC", NVEC);
    s3_texts(HIS, "ZVEC", 16, names);
    s3_texts(HIS, "ZUNIT", 16, units);
    s3_texts(HIS, "ZVERBOSE", 40, descriptions);
    s3_texts(HIS, "ZWELL", 8, wells);
  }
  std::vector<double> values(static_cast<std::size_t>(NVEC));
  for (int k = O.s3his_written + 1; k <= O.NHIST; ++k) {
    for (int n = 0; n < NVEC; ++n) values[std::size_t(n)] = value_of(cat[std::size_t(n)], k);
    s3_reals(HIS, "DATA", values.data(), NVEC);
  }
  O.s3his_written = O.NHIST;
}

}  // namespace mrx
