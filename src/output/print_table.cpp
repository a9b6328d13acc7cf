// PRINT_TABLE: one entry of the table report TEST.TAB at a TABLE time: the time header, per-block maps
// and averages chosen by the flags of the due TABLE row, the well section, the cumulative surface
// production, the CO2 totals of the aquifer option and the geomechanics results.
#include <cmath>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/print_array3d.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

// Writes one report entry to TAB_UNIT from the shared state groups. The entry routine reads the
// due row once and calls the section writers in the fixed order of the report. Block maps go
// through the write_block_values overloads, which reduce an array of one, two or three indices to
// a pointer to one value per block. The averages share the factor R, the reciprocal of the total
// pore volume. Some writers call a routine that prepares shared data before they print (phase
// codes, tracer concentrations, pair values, CO2 amounts), so those calls must stay ahead of the
// prints that depend on them.
constexpr int IU = TAB_UNIT;

/// The per-block table of a[n-1], n = 1..NB: the layer tables of the block grids; in block order on the
/// meshes (grid types 20 and 30) and the corner-point grid (50), whose blocks form no rows along y.
void write_block_values(const double* a) {
  const int IGEOM = GRID.IGEOM;
  if (IGEOM == 20 || IGEOM == 30 || IGEOM == 50)
    print_block_order_tables(IU, a);
  else
    print_layer_tables(IU, a);
}

void write_block_values(const Array<double, 1>& A) {
  write_block_values(A.data());
}
// The block index comes first in these arrays, so fixing J leaves one value per block, which the
// pointer version expects as a contiguous run starting at block 1.
void write_block_values(const Array<double, 2>& A, int J) {
  write_block_values(column_of(A, J));
}
void write_block_values(const Array<double, 3>& A, int J, int K) {
  write_block_values(slice_of(A, J, K));
}

void write_time_header() {
  const auto& RC = RUNCONTROL;
  // Until the injected pore volumes reach EPS10 the header gives days alone; from then on time and
  // step size are also given in pore volumes.
  if (RC.PVINJ < CONSTANTS.EPS10)
    write_fmt(IU, R"F(/, "1", "TIME:      ", F20.10, " DAYS", /, 1X, "TIME STEP: ", F20.10, " DAYS")F",
              RC.TIME, RC.DT);
  else
    write_fmt(
        IU,
        R"F(/, "1", "TIME:      ", F20.10, " DAYS  ( ", F20.10, " PV )", /, 1X, "TIME STEP: ", F20.10, " DAYS  ( ", F20.10, " PV )")F",
        RC.TIME, RC.PVINJ, RC.DT, RC.DTPV);
}

// The average is weighted by pore volume: R times the sum of PRES x PV. Two blocks at 2000 and
// 3000 psia with pore volumes 100 and 300 give 1,100,000 / 400 = 2750, not the plain mean 2500.
void write_pressure(double R) {
  const auto& B = BLOCKSTATE;
  double sum = 0.0;
  for (int n = 1; n <= GRID.NB; ++n) sum += B.PRES(n) * B.PV(n);
  write_fmt(IU, R"F(/, 1X, "AVERAGE RESERVOIR PRESSURE(PSIA): ", E20.10, /, 1X, "PRESSURE (PSIA)")F",
            R * sum);
  write_block_values(B.PRES);
}

// R comes from the whole pore volume, not the volume a phase fills, so when the saturations of
// each block sum to 1 the printed phase averages also sum to 1.
void write_saturations(double R) {
  const auto& B = BLOCKSTATE;
  const auto& PHNAME = COMPONENTS.PHNAME;
  for (int j = 1; j <= COMPONENTS.NP; ++j) {
    double sum = 0.0;
    for (int n = 1; n <= GRID.NB; ++n) sum += B.SAT(n, j) * B.PV(n);
    write_fmt(
        IU,
        R"F(/, 1X, "AVERAGE SATURATION OF PHASE ", I3, " = ", A14, " : ", E20.10, /, 1X, "SATURATIONS OF PHASE ", I3, " = ", A14)F",
        j, PHNAME(j), R * sum, j, PHNAME(j));
    write_block_values(B.SAT, j);
  }
}

void write_phase_codes() {
  // With IPERM = 6 the codes are rebuilt just before they are printed; for other values IPHIND is
  // printed as it stands.
  if (RELPERM.IPERM == 6) rebuild_phase_codes();
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  write_fmt(IU, R"F(/, 2X, "BLOCK NO.", 6X, "PHASE INDEX", 4X)F");
  for (int n = 1; n <= GRID.NB; ++n) write_fmt(IU, "/, 3X, I5, 12X, I5", n, IPHIND(n));
}

void write_overall_compositions() {
  const auto& C = COMPONENTS;
  for (int k = 1; k <= C.NC; ++k) {
    write_fmt(IU, R"F(/, 1X, "OVERALL COMPOSITION OF COMPONENT ", I3, " = ", A4, A4)F", k, C.CNAME(k, 1),
              C.CNAME(k, 2));
    write_block_values(BLOCKSTATE.OMFR, k);
  }
}

void write_tracer_adsorptions() {
  const auto& T = TRACERS;
  for (int t = 1; t <= T.NCTR; ++t) {
    // A tracer is skipped unless at least one of its two coefficients is above zero, so the tracer
    // numbers in the headings may have gaps.
    if (!(T.A1ADT(t) > 0.0 || T.A2ADT(t) > 0.0)) continue;
    write_fmt(IU, R"F(/, 1X, "TRACER ", I5, " ADSORPTIONS (", A4, A4, ")")F", t, name_half(T.TRUNITQ(t), 1),
              name_half(T.TRUNITQ(t), 2));
    write_block_values(T.TRADS, t);
  }
}

void write_phase_compositions() {
  const auto& C = COMPONENTS;
  const auto& AQ = AQUEOUS;
  const auto& T = TRACERS;
  // Phase 1 takes part only when both options are on; with either one off the component tables
  // begin at phase 2. The tracer tables further down start at phase 1 in every case.
  const int first = AQ.IFOSW == 1 && AQ.ISOLU == 1 ? 1 : 2;
  for (int j = first; j <= C.NP; ++j)
    for (int k = 1; k <= C.NC; ++k) {
      write_fmt(
          IU,
          R"F(/, 1X, "PHASE COMPOSITION OF COMPONENT ", I3, " = ", A4, A4, 2X, "IN PHASE ", I3, " = ", A14)F",
          k, C.CNAME(k, 1), C.CNAME(k, 2), j, C.PHNAME(j));
      write_block_values(BLOCKSTATE.XPH, j, k);
    }
  if (T.IFLAGT != 1) return;
  // Must run before the loop below, which prints TRCONC under the unit names of TRUNITC.
  tracer_conc_to_output_units();
  for (int j = 1; j <= C.NP; ++j)
    for (int t = 1; t <= T.NCTR; ++t) {
      write_fmt(
          IU,
          R"F(/, 1X, "CONCENTRATION OF TRACER#", I3, " = ", A4, A4, 2X, "IN PHASE", I3, " = ", A14, 2X, "(", A4, A4, ")")F",
          t, name_half(T.NAMET(t), 1), name_half(T.NAMET(t), 2), j, C.PHNAME(j), name_half(T.TRUNITC(t), 1),
          name_half(T.TRUNITC(t), 2));
      write_block_values(T.TRCONC, j, t);
    }
}

void write_phase_properties() {
  const auto& B = BLOCKSTATE;
  const auto& PHNAME = COMPONENTS.PHNAME;
  const int NP = COMPONENTS.NP;
  for (int j = 1; j <= NP; ++j) {
    write_fmt(IU, R"F(/, 1X, "RELATIVE PERMEABILITY OF PHASE ", I3, " = ", A14)F", j, PHNAME(j));
    write_block_values(B.RELPRM, j);
  }
  for (int j = 1; j <= NP; ++j) {
    write_fmt(IU, R"F(/, 1X, "VISCOSITY (CP) OF PHASE ", I3, " = ", A14)F", j, PHNAME(j));
    write_block_values(B.VISCPH, j);
    write_fmt(IU, R"F(/, 1X, "MOLAR DENSITY (LB-MOL/CU FT) OF PHASE ", I3, " = ", A14)F", j, PHNAME(j));
    write_block_values(B.DENM, j);
    write_fmt(IU, R"F(/, 1X, "MASS DENSITY (LBM/CU FT) OF PHASE ", I3, " = ", A14)F", j, PHNAME(j));
    write_block_values(B.DENMAS, j);
  }
  if (RUNCONTROL.PRTFLG(1) == 1) {
    // Room for five pairs; report_phase_pairs fills the list and returns how many entries the two
    // loops below may read.
    PhasePair pairs[5];
    const int n = report_phase_pairs(pairs);
    for (int k = 0; k < n; ++k) {
      const auto [i, j] = pairs[k];
      write_fmt(
          IU,
          R"F(/, 1X, "CAPILLARY PRESSURE (PSI) BETWEEN PHASES ", I3, " = ", A14, " AND ", I3, " = ", A14)F",
          i, PHNAME(i), j, PHNAME(j));
      PHASE_PAIR_SELECT(i, j, B.PCAP);
      write_block_values(B.PCAP, 2);
    }
    for (int k = 0; k < n; ++k) {
      const auto [i, j] = pairs[k];
      write_fmt(
          IU,
          R"F(/, 1X, "INTERFACIAL TENSION (DYNES/CM) BETWEEN PHASES ", I3, " = ", A14, " AND ", I3, " = ", A14)F",
          i, PHNAME(i), j, PHNAME(j));
      // The interfacial tensions are selected from IFTPH but printed from column 2 of PCAP, the
      // same column the capillary pressures use. Each selection therefore has to come directly
      // before its print, or the table would show the previous pair.
      PHASE_PAIR_SELECT(i, j, B.IFTPH);
      write_block_values(B.PCAP, 2);
    }
  }
  // Stands outside the PRTFLG test, so it runs whether or not pair tables were printed.
  clear_pair_buffer();
}

// Printed at every entry, whatever the row flags. Signs are dropped by the absolute value, and
// slots 2 and 3 are read through slot_or_zero, unlike slot 1.
void write_cumulative_production() {
  const auto& PH = COMPONENTS.PHNAME;
  const auto& CUMPPH = BALANCE.CUMPPH;
  write_fmt(
      IU,
      R"F(/, 1X, "CUMULATIVE ", A14, " PRODUCTION(STB): ", E20.10, /, 1X, "CUMULATIVE ", A14, " PRODUCTION(STB): ", E20.10, /, 1X, "CUMULATIVE ", A14, " PRODUCTION(SCF): ", E20.10)F",
      PH(1), std::abs(CUMPPH(1)), PH(2), std::abs(slot_or_zero(CUMPPH, 2)), PH(3),
      std::abs(slot_or_zero(CUMPPH, 3)));
}

void write_co2_totals() {
  // Fills the amounts first, ahead of the call that returns the totals.
  fill_co2_amounts();
  const Co2Totals c = co2_totals();
  write_fmt(
      IU,
      R"F(/, 1X, "TOTAL CO2 IN AQUEOUS PHASE (Ton & BCF)  :  ", E20.10, 3X, E20.10, /, 1X, "TOTAL CO2 IN   GAS   PHASE (Ton & BCF)  :  ", E20.10, 3X, E20.10)F",
      c.aqueous_ton, c.aqueous_bcf, c.gas_ton, c.gas_bcf);
}

void write_geomechanics(const TableRowFlags& row) {
  const auto& GM = GEOMECH;
  if (row.EDISP == 1) {
    const char* heading[3] = {"X-DISPLACEMENT (INCH)", "Y-DISPLACEMENT (INCH)", "Z-DISPLACEMENT (INCH)"};
    for (int c = 1; c <= 3; ++c) {
      write_fmt(IU, "/, 1X, A", heading[c - 1]);
      PRINT_NODAL_ARRAY(IU, GM.DISP, c);
    }
  }
  if (row.ESTRS == 1) {
    // The order of the headings must match the columns of STRCELL: c = 4 prints XY, 5 XZ and 6 YZ.
    const char* heading[6] = {"XX-STRESS (PSI)", "YY-STRESS (PSI)", "ZZ-STRESS (PSI)",
                              "XY-STRESS (PSI)", "XZ-STRESS (PSI)", "YZ-STRESS (PSI)"};
    for (int c = 1; c <= 6; ++c) {
      write_fmt(IU, "/, 1X, A", heading[c - 1]);
      print_cell_layers(IU, GM.STRCELL, c);
    }
  }
}

}  // namespace

void PRINT_TABLE() {
  // Leaves before the due row is looked up, so nothing is written when NPR is below 1.
  if (OUTPUTCTL.NPR < 1) return;
  const TableRowFlags row = due_table_row();
  const auto& B = BLOCKSTATE;

  // 1-2. Time header; the total pore volume of the averages.
  write_time_header();
  double total_pv = 0.0;
  for (int n = 1; n <= GRID.NB; ++n) total_pv += B.PV(n);
  // Formed once for both kinds of average; it needs a total pore volume above zero.
  const double R = 1.0 / total_pv;

  // 3-10. Per-block maps chosen by the row.
  if (row.P == 1) write_pressure(R);
  if (row.SAT == 1) write_saturations(R);
  if (row.IND == 1) write_phase_codes();
  if (row.OMFR == 1) write_overall_compositions();
  // The test is > 0 here but == 1 above: a flag of 2 prints the adsorptions without the overall
  // compositions. PRO works the same way for the polymer table below.
  if (row.OMFR > 0 && TRACERS.IFLAGT == 1) write_tracer_adsorptions();
  if (row.PMFR == 1) write_phase_compositions();
  if (row.PRO == 1) write_phase_properties();
  if (row.PRO > 0 && POLYMER.IFPLYT == 1) {
    write_fmt(IU, R"F(/, 1X, "POLYMER PERMEABILITY REDUCTION FACTOR ")F");
    write_block_values(POLYMER.RKPOLY);
  }

  // 11. Wells.
  if (row.RATES == 1) write_table_well_section();

  // 12-14. Field production, CO2 of the aquifer option, geomechanics.
  write_cumulative_production();
  if (AQUEOUS.IAQUIF == 1) write_co2_totals();
  if (GEOMECH.POROEON == 1) write_geomechanics(row);
}

}  // namespace mrx
