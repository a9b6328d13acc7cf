#pragma once
// The one-dimensional waterflood deck carrying water tracers: the tracer records of the component
// section, the initial-concentration section and the injector's tracer lines, and the edits that put
// the line at immobile residual oil with incompressible rock and water, so the water moves at one
// interstitial velocity V_WATER from the first step on.
#include <cstdio>
#include <string>
#include <vector>

#include "runs/waterflood_deck.hpp"

namespace mrx::test {

/// One water tracer of the line deck.
struct LineTracer {
  std::string name;
  int IUNIT = 1;
  double RKT = 0.0, RLAMDA = 0.0;
  double DIFFT = 0.0;  ///< in the aqueous phase [ft2/day]
  double A1ADT = 0.0;
  double injected = 0.0;        ///< concentration of the injected water (display unit)
  std::vector<double> initial;  ///< per block (display unit); empty: none
};

/// The deck's line at Sw = 1 - S2RW = 0.8: water at 140 lb-moles/day of 18 lbm (62.406 lbm/ft3 with
/// CW = 0) through a pore space of porosity 0.2 (CF = 0) and 10 ft x 10 ft cross-section.
constexpr double SW_FLOOD = 0.8, SO_FLOOD = 0.2;
constexpr double RHO_WATER = 3.467 * 18.0;                                       // [lbm/ft3]
constexpr double V_WATER = 140.0 * 18.0 / RHO_WATER / (0.2 * SW_FLOOD * 100.0);  // [ft/day]

inline std::string fmt_value(double x) {
  char s[32];
  std::snprintf(s, sizeof s, " %.8g", x);
  return s;
}

/// Records that replace "IFLAGT = 0": the tracers, their diffusivities (aqueous only), flowing
/// fractions 1, no cation tracers, linear adsorption A1ADT, no polymer, oil dissolution or foam.
inline std::string tracer_records(const std::vector<LineTracer>& tr) {
  std::string s =
      "CC   IFLAGT\nCC\n   1\nCC\nCC   NCTR\nCC\n   " + std::to_string(tr.size()) + "\nCC\nCC   NAMET\nCC\n";
  for (const LineTracer& t : tr) s += " " + t.name + "\n";
  s += "CC\nCC   ITYPET IUNIT IPGT RKT BI RLAMDA ICAPFL\nCC\n";
  for (const LineTracer& t : tr)
    s += "   1  " + std::to_string(t.IUNIT) + "  0" + fmt_value(t.RKT) + " 0.0" + fmt_value(t.RLAMDA) +
         "  0\n";
  s += "CC\nCC   DIFFT\nCC\n";
  for (int p = 1; p <= 3; ++p) {
    for (const LineTracer& t : tr) s += p == 1 ? fmt_value(t.DIFFT) : " 0.0";
    s += "\n";
  }
  s += "CC\nCC   FFL FFH RMTCT\nCC\n";
  for (int p = 1; p <= 3; ++p) {
    s += "  1.0 1.0";
    for (std::size_t k = 0; k < tr.size(); ++k) s += " 0.0";
    s += "\n";
  }
  s += "CC\nCC   NTRCAT1 NTRCAT2 BETASE CSE1\nCC\n   0  0  0.0  0.0\nCC\nCC   A1ADT A2ADT BADT IADIRV\nCC\n";
  for (const LineTracer& t : tr) s += fmt_value(t.A1ADT) + " 0.0 0.0 0\n";
  s += "CC\nCC   IFPLYT\nCC\n   0\nCC\nCC   IFOSW\nCC\n   0\nCC\nCC   IFOAM\nCC\n   0\n";
  return s;
}

/// The initial-concentration section: every tracer with initial values, one value per block.
inline std::string tracer_initial_section(const std::vector<LineTracer>& tr) {
  int listed = 0;
  for (const LineTracer& t : tr) listed += t.initial.empty() ? 0 : 1;
  std::string s = "CC\nCC   NTRINIT\nCC\n   " + std::to_string(listed) + "\n";
  for (std::size_t k = 0; k < tr.size(); ++k) {
    if (tr[k].initial.empty()) continue;
    s += "CC\nCC   ITRNUM ITRINIT\nCC\n   " + std::to_string(k + 1) + "  1\nCC\nCC   TRACER " + tr[k].name +
         " PER BLOCK\nCC\n";
    for (std::size_t b = 0; b < tr[k].initial.size(); ++b)
      s += fmt_value(tr[k].initial[b]) + ((b + 1) % 8 == 0 ? "\n" : "");
    s += "\n";
  }
  return s;
}

/// The injector's tracer lines.
inline std::string injector_tracer_lines(const std::vector<LineTracer>& tr) {
  int n = 0;
  std::string lines;
  for (std::size_t k = 0; k < tr.size(); ++k)
    if (tr[k].injected > 0.0) {
      ++n;
      lines += "   " + std::to_string(k + 1) + fmt_value(tr[k].injected) + "\n";
    }
  std::string s = "CC\nCC   NCOMPT\nCC\n   " + std::to_string(n) + "\n";
  if (n > 0) s += "CC\nCC   TRACER CONCENTRATION\nCC\n" + lines;
  return s;
}

/// A value per block: inside on the blocks whose centres lie in [from, to] ft, 0 elsewhere.
inline std::vector<double> block_values(int n, double from, double to, double inside) {
  std::vector<double> v(std::size_t(n), 0.0);
  for (int b = 0; b < n; ++b) {
    const double x = (b + 0.5) * 1000.0 / n;
    if (x >= from && x <= to) v[std::size_t(b)] = inside;
  }
  return v;
}

/// The dispersion records: aqueous dispersivity alpha_l (no transverse part, no component diffusion).
inline std::string dispersion_records(double alpha_l) {
  return "CC   MDISP: 1 = DISPERSION\nCC\n     1\nCC   DIFFM, ONE RECORD PER PHASE\nCC\nCC\n 0.0 0.0\n 0.0 "
         "0.0\n"
         " 0.0 0.0\nCC   TAU\nCC\nCC\n 1.0\nCC   ALPHAL ALPHAT\nCC\nCC\n" +
         fmt_value(alpha_l) +
         " 0.0\n 0.0 0.0\n 0.0 0.0\nCC   BETAL BETAT ALMAX ATMAX\nCC\nCC\n 0.0 0.0 0.0 0.0\n";
}

/// The line deck on n blocks with the tracers: water at Sw = 0.8 past immobile residual oil, CF = CW
/// = 0, fixed steps of dt days to tm days, the aqueous dispersivity alpha_l (dispersion off when < 0),
/// profiles (with the phase compositions and properties) at the two times of `profiles`, one table
/// at tm.
inline Edits tracer_line_edits(int n, const std::vector<LineTracer>& tr, double dt, double tm, double alpha_l,
                               const double (&profiles)[2]) {
  Edits e = waterflood_line_edits(n);
  char seg[96], tab[96], pf[128];
  std::snprintf(seg, sizeof seg, "%7.1f %7.3f    2    0.0    0.0\n", tm, dt);
  std::snprintf(tab, sizeof tab, "%7.1f  1  1  0  0  0  0  1\n", tm);
  std::snprintf(pf, sizeof pf, "%7.1f  1  0  1  1\n%7.1f  1  0  1  1\n", profiles[0], profiles[1]);
  const Edits more = {
      {"    3    2    0    2    1      0        0",
       "    3    2    " + std::to_string(tr.size()) + "    2    1      0        0"},
      {"CC   IFLAGT: TRACERS (0 = NONE)\nCC\n   0\n", tracer_records(tr)},
      {"   200.0  1  1  0  0  0  0  1\n", tab},
      {"   100.0  1  0  0  0\n   200.0  1  0  0  0\n", pf},
      {"  5.0E-6\n", "  0.0\n"},
      {"  3.0E-6   14.7   3.467\n", "  0.0   14.7   3.467\n"},
      {"CC   MDT: 1 = AUTOMATIC TIME STEPS\nCC\n     1\n", "CC   MDT: 0 = FIXED STEPS\nCC\n     0\n"},
      {"CC   MDISP: 0 = NO PHYSICAL DISPERSION\nCC\n     0\n",
       alpha_l < 0.0 ? "CC   MDISP\nCC\n     0\n" : dispersion_records(alpha_l)},
      {"CC   INITIAL WATER SATURATION\nCC\n   0.20\n", "CC   INITIAL WATER SATURATION\nCC\n   0.80\n"},
      {"OVERALL MOLE FRACTIONS OF NC6 NC10\nCC\n   0.50  0.50\n",
       "OVERALL MOLE FRACTIONS OF NC6 NC10\nCC\n   0.50  0.50\n" + tracer_initial_section(tr)},
      {"  200.0    0.1    2    0.0    0.0\n", seg},
      {"   140.0    1.0    0    1    6000.0\n",
       "   140.0    1.0    0    1    6000.0\n" + injector_tracer_lines(tr)},
  };
  e.insert(e.end(), more.begin(), more.end());
  return e;
}

/// The same line at rest: both wells producers held at the initial pressure, so nothing flows.
inline Edits tracer_rest_edits(int n, const std::vector<LineTracer>& tr, double dt, double tm, double alpha_l,
                               const double (&profiles)[2]) {
  Edits e = tracer_line_edits(n, tr, dt, tm, alpha_l, profiles);
  for (auto& [from, to] : e)
    if (from.find("   140.0    1.0    0    1    6000.0\n") != std::string::npos) to = "  3500.0\n";
  e.push_back({"    1    1\nCC\nCC   QT(LB-MOLE/D)", "    1   -2\nCC\nCC   QT(LB-MOLE/D)"});
  return e;
}

}  // namespace mrx::test
