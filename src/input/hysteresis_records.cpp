// The hysteresis records: one model digit per phase, whose combination must be one of the accepted
// codes and is announced on the echo file; the reversal tolerance and the Land option; the Land
// constants when they are read; the model parameters the digits need.
#include <array>
#include <string>
#include <string_view>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/relperm.hpp"
#include "input/block_input.hpp"
#include "input/readrs_stretches.hpp"
#include "input/rock_fluid_records.hpp"

namespace mrx {

namespace {

// Phrases of the announcement of a code, water, oil and gas in turn.
constexpr std::string_view W0 = "WATER PHASE HAS NO HYSTERESIS,";
constexpr std::string_view W1 = "WATER PHASE HYSTERESIS BY CARLSON MODEL,";
constexpr std::string_view W3 = "WATER PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL,";
constexpr std::string_view W4 = "WATER PHASE HYSTERESIS BY QVHYST MODEL,";
constexpr std::string_view O0 = "OIL PHASE HAS NO HYSTERESIS,";
constexpr std::string_view O0n = "OIL PHASE HAS NOT HYSTERESIS,";
constexpr std::string_view O1 = "OIL PHASE HYSTERESIS BY CARLSON MODEL,";
constexpr std::string_view O1h = "OIL PHASE HISTERESIS BY CARLSON MODEL,";
constexpr std::string_view O2 = "OIL PHASE HYSTERESIS BY FAYERS MODEL,";
constexpr std::string_view O4 = "OIL PHASE HYSTERESIS BY QVHYST MODEL,";
constexpr std::string_view O4h = "OIL PHASE HSYTERESIS BY QVHYST MODEL,";
constexpr std::string_view G0 = "GAS PHASE HAS NO HYSTERESIS";
constexpr std::string_view G2P = "HYSTERESIS IS NOT APPLICABLE TO GAS PHASE";
constexpr std::string_view G2Pt = "(TWO-PHASE WATER-OIL FLOW)";
constexpr std::string_view G1 = "GAS PHASE HYSTERESIS BY CARLSON MODEL";
constexpr std::string_view G3 = "GAS PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL";
constexpr std::string_view G4 = "GAS PHASE HYSTERESIS BY QVHYST MODEL";

/// An accepted hysteresis code and its announcement: the water, oil and gas phrases (the gas phrase of
/// the two-phase codes in two parts), and the number of lines each build writes it on: 1 (the phrases run
/// together), 3 (a line per phase) or 4 (the two gas parts on lines of their own).
struct HystCode {
  int code;
  std::string_view water, oil, gas, gas_tail;
  int natural_lines, block_lines;
};

constexpr HystCode HYST_CODES[] = {
    {0, W0, O0, G0, "", 1, 3},      {1, W0, O0, G1, "", 1, 3},      {3, W0, O0, G3, "", 1, 3},
    {4, W0, O0, G4, "", 1, 3},      {10, W0, O1h, G2P, G2Pt, 1, 4}, {21, W0, O2, G1, "", 1, 1},
    {23, W0, O2, G3, "", 1, 3},     {24, W0, O2, G4, "", 1, 3},     {40, W0, O4h, G2P, G2Pt, 1, 3},
    {100, W1, O0, G2P, G2Pt, 1, 3}, {101, W1, O0, G1, "", 3, 3},    {104, W1, O0, G4, "", 3, 3},
    {121, W1, O2, G1, "", 1, 3},    {123, W1, O2, G3, "", 1, 3},    {124, W1, O2, G4, "", 1, 1},
    {311, W3, O1, G1, "", 1, 1},    {313, W3, O1, G3, "", 1, 1},    {314, W3, O1, G4, "", 1, 1},
    {321, W3, O2, G1, "", 1, 1},    {323, W3, O2, G3, "", 1, 1},    {324, W3, O2, G4, "", 1, 1},
    {341, W3, O4, G1, "", 1, 1},    {343, W3, O4, G3, "", 1, 1},    {344, W3, O4, G4, "", 1, 1},
    {401, W4, O0n, G1, "", 1, 1},   {403, W4, O0n, G3, "", 1, 1},   {404, W4, O0n, G4, "", 1, 1},
    {421, W4, O2, G1, "", 1, 1},    {423, W4, O2, G3, "", 1, 1},    {424, W4, O2, G4, "", 1, 1},
};

/// The announcement of an accepted code on `lines` lines.
void announce(const HystCode& c, int lines) {
  if (lines == 4)
    write_fmt(ECHO_UNIT, "1X A / 1X A / 1X A / 1X A", c.water, c.oil, c.gas, c.gas_tail);
  else if (lines == 3)
    write_fmt(ECHO_UNIT, "1X A / 1X A / 1X A A", c.water, c.oil, c.gas, c.gas_tail);
  else
    write_fmt(ECHO_UNIT, "1X A A A A", c.water, c.oil, c.gas, c.gas_tail);
}

/// The model digits each phase allows: water and gas 0, 1, 3, 4; oil 0, 1, 2, 4.
struct PhaseDigits {
  std::string_view name;
  std::array<bool, 5> allowed;
  std::string_view text;
};
constexpr PhaseDigits PHASE_DIGITS[3] = {{"IHYSTPH1", {true, true, false, true, true}, "0, 1, 3 OR 4"},
                                         {"IHYSTPH2", {true, true, true, false, true}, "0, 1, 2 OR 4"},
                                         {"IHYSTPH3", {true, true, false, true, true}, "0, 1, 3 OR 4"}};

constexpr std::string_view LAND_FORMAT = "/ 7X 'CLAND1' 4X 'CLAND2' 4X 'CLAND3' / 1X 3(1X F9.2)";

/// The combinations a refused IHYSTPH may take instead, as the deck gives them (three integers), ten a
/// line.
void write_accepted_codes() {
  write_fmt(ECHO_UNIT, "1X 'IHYSTPH =' 3I2 ' IS NOT ONE OF THE ACCEPTED COMBINATIONS (WATER OIL GAS):'",
            RELPERM.IHYSTPH);
  constexpr int PER_LINE = 10;
  std::string line;
  int on_line = 0;
  for (const HystCode& c : HYST_CODES) {
    line += (on_line == 0 ? "  " : ", ") + std::to_string(c.code / 100) + " " +
            std::to_string(c.code / 10 % 10) + " " + std::to_string(c.code % 10);
    if (++on_line == PER_LINE) {
      write_line(ECHO_UNIT, line);
      line.clear();
      on_line = 0;
    }
  }
  if (on_line > 0) write_line(ECHO_UNIT, line);
}

/// Refuses a digit its phase does not allow, then a combination outside the code table; announces an
/// accepted code.
void check_and_announce_code(const RockFluidLayout& layout) {
  auto& R = RELPERM;
  for (int p = 1; p <= 3; ++p) {
    const PhaseDigits& d = PHASE_DIGITS[p - 1];
    const int digit = R.IHYSTPH(p);
    if (digit < 0 || digit >= int(d.allowed.size()) || !d.allowed[digit])
      readrs_refuse_value(d.name, digit, d.text);
  }
  R.IHYSTCODE = 100 * R.IHYSTPH(1) + 10 * R.IHYSTPH(2) + R.IHYSTPH(3);
  for (const HystCode& c : HYST_CODES) {
    if (c.code != R.IHYSTCODE) continue;
    announce(c, layout.report_by_lines ? c.block_lines : c.natural_lines);
    return;
  }
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE RELPM20 DUE TO' 1X "
            "'IMPROPER IHYSTPH DEFINITION' /");
  write_accepted_codes();
  stop_at_last_read();
}

}  // namespace

void check_critical_saturations() {
  for (int p = 1; p <= 3; ++p) {
    const std::string_view item = item_name("S1C S2C S3C", p - 1);
    check_read_value("READRS", item, RELPERM.SC(p), FRACTION, p - 1);
    remember_place(item, last_read_place(p - 1));
  }
}

void read_hysteresis_records(ParamForms& in, const RockFluidLayout& layout) {
  auto& R = RELPERM;
  ListReader& deck = in.deck;

  deck.skip_comments();
  deck.read("IHYSTPH", values(R.IHYSTPH, 3));
  // The start-up refuses digits a model does not evaluate.
  remember_place("IHYSTPH", deck.record_place());
  write_fmt(ECHO_UNIT, layout.digit_echo, R.IHYSTPH);
  check_and_announce_code(layout);

  deck.skip_comments();
  deck.read("SATTOLHYST ILAND", R.SATTOLHYST, R.ILAND);
  write_fmt(ECHO_UNIT, layout.tolerance_echo, fitted(R.SATTOLHYST), R.ILAND);
  if (R.ILAND != 0 && R.ILAND != 1) readrs_refuse_value("ILAND", R.ILAND, "0 OR 1");

  if (R.ILAND == 1) {
    ParamSet land{"CLAND1 CLAND2 CLAND3", LAND_FORMAT, "CLAND", 3};
    // The trapped saturation S / (1 + C S) of a Land constant C below 0 would exceed the saturation
    // reached; C = 0 traps all of it.
    land.allowed = &NON_NEGATIVE;
    for (int p = 1; p <= 3; ++p) land.column[p - 1] = block_values(R.CLAND, p);
    READ_BLOCK_PARAMS(in, land);
  }

  deck.skip_comments();
  deck.read("HYSTB", values(R.HYSTB, 3));
  write_fmt(ECHO_UNIT, "/ 7X 'HYSTB1' 4X 'HYSTB2' 4X 'HYSTB3' / 1X 3(1X F9.2)", fitted(R.HYSTB));

  if (R.IHYSTPH(1) == 4 || R.IHYSTPH(2) == 4 || R.IHYSTPH(3) == 3 || R.IHYSTPH(3) == 4) {
    deck.skip_comments();
    deck.read("HYSTA", values(R.HYSTA, 3));
    write_fmt(ECHO_UNIT, "/ 7X 'HYSTA1' 4X 'HYSTA2' 4X 'HYSTA3' / 1X 3(1X F9.2)", fitted(R.HYSTA));
  }

  // Three-phase water curve of the Larsen and Skauge water model; its record depends on the model.
  if (R.IHYSTPH(1) == 3) {
    deck.skip_comments();
    if (R.IPERM <= 5) {
      deck.read("PR12P3P E12P3P", R.PR12P3P, R.E12P3P);
      check_read_value("READRS", "PR12P3P", R.PR12P3P, FRACTION);
      check_read_value("READRS", "E12P3P", R.E12P3P, NON_NEGATIVE, 1);
      write_fmt(ECHO_UNIT, "/ 1X 'PR12P3P' 5X 'E12P3P' / 1X F9.3 5X F9.3", R.PR12P3P, fitted(R.E12P3P));
    } else if (R.IPERM == 7) {
      deck.read("PR12P3P C112P3P C212P3P", R.PR12P3P, R.C112P3P, R.C212P3P);
      check_read_value("READRS", "PR12P3P", R.PR12P3P, FRACTION);
      write_fmt(ECHO_UNIT, "/ 1X 'PR12P3P' 5X 'C112P3P' 5X 'C212P3P' / 1X F9.3 2(5X F9.3)", R.PR12P3P,
                fitted(R.C112P3P), fitted(R.C212P3P));
    }
  }

  if (R.IHYSTPH(2) == 2) {
    deck.skip_comments();
    deck.read("HYSTWET2", R.HYSTWET2);
    write_fmt(ECHO_UNIT, "/ 1X 'HYSTWET2' / 1X F9.3", fitted(R.HYSTWET2));
  }

  // The QVKR3P block carries the critical saturations itself.
  if (R.IPERM != 7) {
    deck.skip_comments();
    deck.read("S1C S2C S3C", values(R.SC, 3));
    check_critical_saturations();
    write_fmt(ECHO_UNIT, "/ 7X 'S1C' 7X 'S2C' 7X 'S3C' / 1X 3(1X F9.2)", R.SC);
  }
}

}  // namespace mrx
