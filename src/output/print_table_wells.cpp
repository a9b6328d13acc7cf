// The well section of the table report: for every well its location and control code, the flowing
// pressure of each completion, for producers the producing ratios and surface rates, the molar rate of
// every component through every completion and their sum, and for producers the tracer concentration
// of each produced phase. Rates are printed as absolute values.
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

constexpr int IU = TAB_UNIT;

constexpr const char* RATE_RECORD = "5X, I3, 1X, 12(E10.3), /, 17X, 12(E10.3)";
constexpr const char* SUM_RECORD = R"F(5X, "SUM", 1X, 12(E10.3), /, 17X, 12(E10.3))F";
constexpr const char* TRACER_NAMES = "5X, 11(2X, A4, A4)";

/// The location heading of a well by its direction IDIR 1, 2, 3.
constexpr const char* LOCATION[3] = {
    R"F(/, 1X, "WELL NUMBER: ", I4, 3X, "; Y-Z LOCATION FOR WELL PARALLEL TO X-AXIS: (", I4, ",", I4, ")", /, 1X, "WELL CONSTRAINT INDEX:", I3)F",
    R"F(/, 1X, "WELL NUMBER: ", I4, 3X, "; X-Z LOCATION FOR WELL PARALLEL TO Y-AXIS: (", I4, ",", I4, ")", /, 1X, "WELL CONSTRAINT INDEX:", I3)F",
    R"F(/, 1X, "WELL NUMBER: ", I4, 3X, "; X-Y LOCATION FOR WELL PARALLEL TO Z-AXIS: (", I4, ",", I4, ")", /, 1X, "WELL CONSTRAINT INDEX:", I3)F",
};

/// The location heading; none for a well given by its completion list.
void write_location(int w) {
  const auto& W = WELLS;
  const int idir = W.IDIR(w);
  if (idir < 1 || idir > 3) return;
  write_fmt(IU, LOCATION[idir - 1], w, W.LX(w), W.LY(w), W.IWTYPE(w));
}

void write_producer_rates(int w) {
  const auto& W = WELLS;
  const auto& PH = COMPONENTS.PHNAME;
  write_fmt(
      IU,
      R"F(/, 1X, "GOR(MSCF/STB):       ", E20.10, /, 1X, "WOR(STB/STB):        ", E20.10, /, /, 1X, A14, "RATE(STB/DAY): ", E20.10, /, 1X, A14, "RATE(STB/DAY): ", E20.10, /, 1X, A14, "RATE(SCF/DAY): ", E20.10)F",
      W.GORW(w), W.WORW(w), PH(1), std::abs(W.QWPH(w, 1)), PH(2), std::abs(slot_or_zero(W.QWPH, w, 2)), PH(3),
      std::abs(slot_or_zero(W.QWPH, w, 3)));
}

/// The produced concentration of every tracer in every phase of producer w into PRODTRC (phase, tracer).
void produced_tracer_concentrations(int w, Array<double, 2>& PRODTRC) {
  const auto& W = WELLS;
  const auto& T = TRACERS;
  const auto& K = CONSTANTS;
  const auto& RF = ROCKFLUID;
  auto& WDENSTD = TRACERS.DENMASW;
  const int NP = COMPONENTS.NP;
  // Water at standard pressure.
  WDENSTD(w, 1) = RF.DENSWS * RF.MW * (1.0 + RF.CW * (RF.PSTD - RF.PW));
  const Array<double, 2>* rate_of_phase[3] = {&T.TRPROD1, &T.TRPROD2, &T.TRPROD3};
  for (int t = 1; t <= T.NCTR; ++t) {
    for (int p = 1; p <= NP; ++p) PRODTRC(p, t) = 0.0;
    // The tracer rates exist for the first three phases; a fourth phase keeps 0.
    for (int p = 1; p <= NP && p <= 3; ++p) {
      double q = W.QWPH(w, p);
      if (p <= 2) q *= K.FT3PERBBL;  // water and oil rates to ft3/day
      if (!(q < -K.EPS10)) continue;
      const double a = (*rate_of_phase[p - 1])(w, t);
      switch (T.IUNIT(t)) {
        case 1:
          PRODTRC(p, t) = K.PPM * a / (q * WDENSTD(w, p));
          break;
        case 2:
          PRODTRC(p, t) = a / (q * K.LITPERFT3);
          break;
        case 3:
          PRODTRC(p, t) = a / (q * K.CM3PERFT3);
          break;
        default:
          break;
      }
    }
  }
}

void write_produced_tracers(const Array<double, 2>& PRODTRC) {
  const auto& T = TRACERS;
  const auto& PH = COMPONENTS.PHNAME;
  std::vector<std::string_view> names, units;
  for (int t = 1; t <= T.NCTR; ++t)
    for (int h = 1; h <= 2; ++h) {
      names.push_back(name_half(T.NAMET(t), h));
      units.push_back(name_half(T.TRUNITC(t), h));
    }
  std::vector<double> row(std::size_t(T.NCTR));
  for (int j = 1; j <= COMPONENTS.NP; ++j) {
    write_fmt(IU, R"F(/, 1X, "PRODUCED TRACER CONCENTRATION IN PHASE", I3, " = ", A14)F", j, PH(j));
    write_fmt(IU, TRACER_NAMES, std::span<const std::string_view>(names));
    write_fmt(IU, TRACER_NAMES, std::span<const std::string_view>(units));
    for (int t = 1; t <= T.NCTR; ++t) row[std::size_t(t - 1)] = PRODTRC(j, t);
    write_fmt(IU, "5X, 12(E10.3)", std::span<const double>(row));
  }
}

}  // namespace

void write_table_well_section() {
  const auto& W = WELLS;
  const auto& C = COMPONENTS;
  const auto& AQ = AQUEOUS;
  const auto& XPH = BLOCKSTATE.XPH;
  auto& BWORK1 = BLOCKSTATE.BWORK1;
  const int NC = C.NC, NC1 = C.NC1;
  Array<double, 2> PRODTRC;
  PRODTRC.allocate(SIZES.NPM, SIZES.NCMT);

  std::vector<FixedString<4>> names;
  for (int c = 1; c <= NC1; ++c) {
    names.push_back(C.CNAME(c, 1));
    names.push_back(C.CNAME(c, 2));
  }
  std::vector<double> values(std::size_t(NC1) + 1);

  for (int w = 1; w <= W.NW; ++w) {
    const bool producer = W.IWTYPE(w) < 0;
    write_location(w);
    for (int k = W.LZFIRST(w); k <= W.LZLAST(w); ++k)
      write_fmt(IU, R"F(1X, "PWF(PSI): ", E16.8, 5X, "(WELL BLOCK  NO. ", I3, ")")F", W.PWCLEQ(w, k), k);
    if (producer) write_producer_rates(w);

    write_fmt(
        IU,
        R"F(/, 1X, "FLOW RATE (MOLES/DAY)", /, 18X, "HYDROCARBON COMPONENTS:", /, 1X, "LAYER #", "      TOTAL", 11(2X, A4, A4), /, 16X, 11(2X, A4, A4))F",
        std::span<const FixedString<4>>(names));
    // A producer that produces water under a dissolution option: the components dissolved in the
    // aqueous stream count with their component, only the water fraction with water, and the well sums
    // are the aqueous balance's QWAQ. The completion rates of oil dissolution carry the whole aqueous
    // rate in the water slot and are split here; those of gas solubility (HENRATES) are split already,
    // the dissolved moles in each component and the water alone in water, and print as they stand.
    const bool dissolved = (AQ.IFOSW == 1 || AQ.ISOLU == 1) && producer && W.QWCOMP(w, NC1) < 0.0;
    const bool split_here = dissolved && AQ.ISOLU != 1;
    for (int k = W.LZFIRST(w); k <= W.LZLAST(w); ++k) {
      values[0] = std::abs(W.QWCL(w, k));
      if (split_here) {
        const int n = W.IWCBLK(k, w);
        const double qw = W.WCOMPF(w, k, NC1);
        for (int c = 1; c <= NC; ++c) BWORK1(c) = std::abs(XPH(n, 1, c) * qw + W.WCOMPF(w, k, c));
        BWORK1(NC1) = std::abs(qw * AQ.XWAQ(n));
        for (int c = 1; c <= NC1; ++c) values[std::size_t(c)] = BWORK1(c);
      } else {
        for (int c = 1; c <= NC1; ++c) values[std::size_t(c)] = std::abs(W.WCOMPF(w, k, c));
      }
      write_fmt(IU, RATE_RECORD, k, std::span<const double>(values));
    }
    values[0] = std::abs(W.QTW(w));
    for (int c = 1; c <= NC1; ++c)
      values[std::size_t(c)] = std::abs(dissolved ? AQ.QWAQ(w, c) : W.QWCOMP(w, c));
    write_fmt(IU, SUM_RECORD, std::span<const double>(values));

    if (TRACERS.IFLAGT == 1 && producer) {
      produced_tracer_concentrations(w, PRODTRC);
      write_produced_tracers(PRODTRC);
    }
  }
}

}  // namespace mrx
