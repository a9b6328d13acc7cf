// The hysteresis records: one model digit per phase, whose combination must be one of the accepted
// codes and is announced on the echo file; the reversal tolerance and the Land option; the Land
// constants when they are read; the model parameters the digits need.
#include <array>
#include <string_view>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "input/block_input.hpp"
#include "input/readrs_stretches.hpp"
#include "input/rock_fluid_records.hpp"
#include "data/relperm.hpp"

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
constexpr std::string_view G2P = "HYSTERESIS IS NOT APPLICABLE TO GAS PHASE(TWO-PHASE WATER-OIL FLOW)";
constexpr std::string_view G1 = "GAS PHASE HYSTERESIS BY CARLSON MODEL";
constexpr std::string_view G3 = "GAS PHASE HYSTERESIS BY LARSEN AND SKAUGE MODEL";
constexpr std::string_view G4 = "GAS PHASE HYSTERESIS BY QVHYST MODEL";

/// An accepted hysteresis code and its announcement (one line, or one line per phrase).
struct HystCode {
  int code;
  std::string_view water, oil, gas;
  bool line_per_phrase = false;
};

constexpr HystCode HYST_CODES[] = {
    {0, W0, O0, G0},     {1, W0, O0, G1},     {3, W0, O0, G3},   {4, W0, O0, G4},         {10, W0, O1h, G2P},
    {21, W0, O2, G1},    {23, W0, O2, G3},    {24, W0, O2, G4},  {40, W0, O4h, G2P},      {100, W1, O0, G2P},
    {101, W1, O0, G1, true}, {104, W1, O0, G4, true}, {121, W1, O2, G1}, {123, W1, O2, G3}, {124, W1, O2, G4},
    {311, W3, O1, G1},   {313, W3, O1, G3},   {314, W3, O1, G4}, {321, W3, O2, G1},       {323, W3, O2, G3},
    {324, W3, O2, G4},   {341, W3, O4, G1},   {343, W3, O4, G3}, {344, W3, O4, G4},       {401, W4, O0n, G1},
    {403, W4, O0n, G3},  {404, W4, O0n, G4},  {421, W4, O2, G1}, {423, W4, O2, G3},       {424, W4, O2, G4},
};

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

/// Refuses a digit its phase does not allow, then a combination outside the code table; announces an
/// accepted code.
void check_and_announce_code() {
  auto& R = RELPERM;
  for (int p = 1; p <= 3; ++p) {
    const PhaseDigits& d = PHASE_DIGITS[p - 1];
    const int digit = R.IHYSTPH(p);
    if (digit < 0 || digit >= int(d.allowed.size()) || !d.allowed[digit]) readrs_refuse_value(d.name, digit, d.text);
  }
  R.IHYSTCODE = 100 * R.IHYSTPH(1) + 10 * R.IHYSTPH(2) + R.IHYSTPH(3);
  for (const HystCode& c : HYST_CODES) {
    if (c.code != R.IHYSTCODE) continue;
    if (c.line_per_phrase)
      write_fmt(ECHO_UNIT, "1X A / 1X A / 1X A", c.water, c.oil, c.gas);
    else
      write_fmt(ECHO_UNIT, "1X A A A", c.water, c.oil, c.gas);
    return;
  }
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE RELPM20 DUE TO' 1X "
            "'IMPROPER IHYSTPH DEFINITION' /");
  stop_at_last_read();
}

}  // namespace

void read_hysteresis_records(ParamForms& in) {
  auto& R = RELPERM;
  ListReader& deck = in.deck;

  skip_comments(deck);
  deck.read("IHYSTPH", values(R.IHYSTPH, 3));
  write_fmt(ECHO_UNIT, "/ 6X 'IHYSTPH1' 6X 'IHYSTPH2' 6X 'IHYSTPH3' / 9X 3(I3 8X)", R.IHYSTPH);
  check_and_announce_code();

  skip_comments(deck);
  deck.read("SATTOLHYST ILAND", R.SATTOLHYST, R.ILAND);
  write_fmt(ECHO_UNIT, "7X 'SATTOLHYST' 'ILAND' / 1X F9.5 6X I1", R.SATTOLHYST, R.ILAND);
  if (R.ILAND != 0 && R.ILAND != 1) readrs_refuse_value("ILAND", R.ILAND, "0 OR 1");

  if (R.ILAND == 1) {
    ParamSet land{"CLAND1 CLAND2 CLAND3", LAND_FORMAT, "CLAND", 3};
    for (int p = 1; p <= 3; ++p) land.column[p - 1] = block_values(R.CLAND, p);
    read_param_set(in, land);
  }

  skip_comments(deck);
  deck.read("HYSTB", values(R.HYSTB, 3));
  write_fmt(ECHO_UNIT, "/ 7X 'HYSTB1' 4X 'HYSTB2' 4X 'HYSTB3' / 1X 3(1X F9.2)", R.HYSTB);

  if (R.IHYSTPH(1) == 4 || R.IHYSTPH(2) == 4 || R.IHYSTPH(3) == 3 || R.IHYSTPH(3) == 4) {
    skip_comments(deck);
    deck.read("HYSTA", values(R.HYSTA, 3));
    write_fmt(ECHO_UNIT, "/ 7X 'HYSTA1' 4X 'HYSTA2' 4X 'HYSTA3' / 1X 3(1X F9.2)", R.HYSTA);
  }

  // Three-phase water curve of the Larsen and Skauge water model; its record depends on the model.
  if (R.IHYSTPH(1) == 3) {
    skip_comments(deck);
    if (R.IPERM <= 5) {
      deck.read("PR12P3P E12P3P", R.PR12P3P, R.E12P3P);
      write_fmt(ECHO_UNIT, "/ 1X 'PR12P3P' 5X 'E12P3P' / 1X F9.3 5X F9.3", R.PR12P3P, R.E12P3P);
    } else if (R.IPERM == 7) {
      deck.read("PR12P3P C112P3P C212P3P", R.PR12P3P, R.C112P3P, R.C212P3P);
      write_fmt(ECHO_UNIT, "/ 1X 'PR12P3P' 5X 'C112P3P' 5X 'C212P3P' / 1X F9.3 2(5X F9.3)", R.PR12P3P, R.C112P3P,
                R.C212P3P);
    }
  }

  if (R.IHYSTPH(2) == 2) {
    skip_comments(deck);
    deck.read("HYSTWET2", R.HYSTWET2);
    write_fmt(ECHO_UNIT, "/ 1X 'HYSTWET2' / 1X F9.3", R.HYSTWET2);
  }

  // The QVKR3P block carries the critical saturations itself.
  if (R.IPERM != 7) {
    skip_comments(deck);
    deck.read("S1C S2C S3C", values(R.SC, 3));
    write_fmt(ECHO_UNIT, "/ 7X 'S1C' 7X 'S2C' 7X 'S3C' / 1X 3(1X F9.2)", R.SC);
  }
}

}  // namespace mrx
