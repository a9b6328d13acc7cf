#pragma once
// Whole runs of the hysteresis relative-permeability models: the rock-fluid section of the bundled
// example deck and the records that replace it (Burdine, IPERM 4, and the others on the deck's Corey
// sets; Jerauld, IPERM 6, and QVKR3P, IPERM 7, with their own parameter records), and the checks of
// such a run's monitor rows and molar balances.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

/// The model record of the example deck and the same with another model and hysteresis on.
inline const std::string MODEL_RECORD =
    "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     0     0     0     0     0\n";
inline std::string model_record(int IPERM) {
  return "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     " + std::to_string(IPERM) +
         "     0     0     0     0     1\n";
}
/// The hysteresis records: digits `digits`, Land constants computed, HYSTB 0, HYSTA 1 (read with a
/// Larsen-Skauge gas), the three-phase water curve 0.45 x^2 (read with a Larsen-Skauge water),
/// critical saturations `critical` (the oil parameter HYSTWET2 too for a Fayers oil, middle digit 2).
/// The digits are written "w  o  g".
inline std::string hysteresis_tail(const std::string& digits, const std::string& critical) {
  const std::string fayers = digits[3] == '2' ? "CC\nCC   HYSTWET2\nCC\n   0.25\n" : "";
  const std::string hysta =
      digits.back() == '3' ? "CC\nCC   HYSTA1 HYSTA2 HYSTA3\nCC\n   1.0  1.0  1.0\n" : "";
  const std::string water3 = digits.front() == '3' ? "CC\nCC   PR12P3P E12P3P\nCC\n   0.45  2.0\n" : "";
  return "CC\nCC   IHYSTPH\nCC\n   " + digits + "\nCC\nCC   SATTOLHYST ILAND\nCC\n   0.001  0\n" +
         "CC\nCC   HYSTB1 HYSTB2 HYSTB3\nCC\n   0.0  0.0  0.0\n" + hysta + water3 + fayers +
         "CC\nCC   S1C S2C S3C\nCC\n   " + critical + "\n";
}
/// The exponent record of the example deck followed by the hysteresis records.
inline const std::string EXPONENTS =
    "CC   E1W E2W1 E2W2 E3W: COREY EXPONENTS\nCC\n    2.0    2.0    2.0    2.0\n";
inline std::string hysteresis_records(const std::string& digits, const std::string& critical) {
  return EXPONENTS + hysteresis_tail(digits, critical);
}
/// The model record and the Corey sets of the example deck, and in their place the Jerauld model
/// (IPERM = 6) with its five parameter records and the hysteresis records `digits`.
inline const std::string COREY_SECTION =
    MODEL_RECORD +
    "CC\nCC   S1RW S2RW1 S2RW2 S3RW: RESIDUAL SATURATIONS\nCC\n"
    "   0.20   0.20   0.10   0.05\nCC\nCC   P1RW P2RW P3RW: END-POINT RELATIVE "
    "PERMEABILITIES\nCC\n   0.40   0.90   0.90\nCC\n" +
    EXPONENTS;
inline std::string jerauld_section(const std::string& digits) {
  return model_record(6) +
         "CC\nCC   SWMIN SWRG SORW SORG SOR SGRMAX\nCC\n   0.2  0.25  0.3  0.1  0.2  0.25\n"
         "CC\nCC   CWO1 CWO4 CWO5 CWG1 CWG2 CWG3\nCC\n   2.0  2.0  1.0  2.0  1.0  3.0\n"
         "CC\nCC   COW1 COW2 COW4 COW6 COO1 COG1\nCC\n   2.0  1.0  1.0  1.0  1.0  1.0\n"
         "CC\nCC   CCG1 CCG2 BJER3\nCC\n   2.0  1.0  0.0\n"
         "CC\nCC   EKW EKOCW EKGCW\nCC\n   0.5  0.9  0.8\n" +
         hysteresis_tail(digits, "0.1  0.05  0.02");
}

/// The model record and the Corey sets of the example deck replaced by the QVKR3P model (IPERM = 7)
/// with ICAP 2: the reference tensions, the W and C two-phase sets (pairs 12 13 21 23 31 32), the
/// critical saturations 0.1 0.05 0.02, BSR with ISR2P ISR3P, no three-phase sets, the trapping
/// parameters, then the hysteresis records of the digits (w o g).
inline std::string qvkr3p_section(const std::string& digits) {
  const std::string hysta = "CC\nCC   HYSTA1 HYSTA2 HYSTA3\nCC\n   1.0  1.0  1.0\n";
  const std::string fayers = digits[3] == '2' ? "CC\nCC   HYSTWET2\nCC\n   0.25\n" : "";
  return "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     7     0     2     0     0     1\n"
         "CC\nCC   RIFTWO RIFTWG\nCC\n   30.0  50.0\n"
         "CC\nCC   SRW\nCC\n   0.15  0.20  0.25  0.10  0.08  0.12\n"
         "CC\nCC   SRC\nCC\n   0.05  0.10  0.10  0.05  0.04  0.06\n"
         "CC\nCC   PRW\nCC\n   0.40  0.30  0.90  0.80  0.70  0.60\n"
         "CC\nCC   PRC\nCC\n   0.80  0.60  1.00  0.90  0.90  0.80\n"
         "CC\nCC   C1W\nCC\n   2.0  3.0  2.5  1.5  2.0  1.8\n"
         "CC\nCC   C1C\nCC\n   1.2  1.5  1.3  1.1  1.2  1.1\n"
         "CC\nCC   C2W\nCC\n   0.0  1.0  0.5  0.0  2.0  1.5\n"
         "CC\nCC   C2C\nCC\n   0.0  0.5  0.2  0.0  1.0  0.5\n"
         "CC\nCC   S1C S2C S3C\nCC\n   0.1  0.05  0.02\n"
         "CC\nCC   BSR1 BSR2 BSR3 ISR2P ISR3P\nCC\n   0.5  0.5  0.5  1  0\n"
         "CC\nCC   IPR3P IC13P IC23P\nCC\n   0  0  0\n"
         "CC\nCC   T1 TAU1 T2 TAU2 T3 TAU3\nCC\n   1.0E4  0.5  1.0E4  0.5  1.0E4  0.5\n"
         "CC\nCC   IHYSTPH\nCC\n   " +
         digits + "\nCC\nCC   SATTOLHYST ILAND\nCC\n   0.001  0\n" +
         "CC\nCC   HYSTB1 HYSTB2 HYSTB3\nCC\n   0.0  0.0  0.0\n" + hysta + fayers;
}

/// A hysteresis model as the whole runs take it: its records in place of the deck's rock-fluid ones,
/// and the 0-based word of the phase-state code in its monitor rows.
struct HysteresisModelRun {
  const char* name;
  Edits model;
  std::size_t code_field;
};
/// Burdine with digits 3 1 3, Jerauld with gas digit 1, QVKR3P with ICAP 2 and digits 4 2 3.
inline std::vector<HysteresisModelRun> hysteresis_model_runs() {
  return {{"model 4, digits 3 1 3",
           {{MODEL_RECORD, model_record(4)}, {EXPONENTS, hysteresis_records("3  1  3", "0.1  0.05  0.02")}},
           3},
          {"model 6, gas digit 1", {{COREY_SECTION, jerauld_section("0  0  1")}}, 3},
          {"model 7, ICAP 2, digits 4 2 3", {{COREY_SECTION, qvkr3p_section("4  2  3")}}, 6}};
}

/// The phase-state codes met in the monitor rows of a "TEST.RPM" file, the code being word `code_field`
/// (0-based) of a row.
inline std::set<int> monitor_phase_states(const std::filesystem::path& rpm, std::size_t code_field) {
  std::set<int> codes;
  for (const std::string& line : read_lines(rpm)) {
    const auto w = words_of(line);
    double t = 0.0;
    if (w.size() < 8 || !number_of(w[0], t)) continue;
    codes.insert(std::stoi(w[code_field]));
  }
  return codes;
}

/// Every row of the molar-balance tables closes: the printed columns to their seven digits (known to
/// 5e-7 of their size), and the run's own closure, in percent, within 1e-4 (1e-6 of the moles in place
/// at the start; a rel-perm fault that moves mass shows as 1e-2 percent or more).
inline void expect_balance_rows_close(const std::vector<BalanceReport>& reports) {
  for (const BalanceReport& report : reports)
    for (const BalanceRow& b : report.rows) {
      SCOPED_TRACE(b.name + " at " + std::to_string(report.days) + " days");
      const double residual = b.in_place - b.original + b.produced - b.injected;
      EXPECT_LE(std::abs(residual), 5e-7 * (std::abs(b.in_place) + b.original + b.produced + b.injected));
      EXPECT_LE(std::abs(b.percent_error), 1e-4);
    }
}

}  // namespace mrx::test
