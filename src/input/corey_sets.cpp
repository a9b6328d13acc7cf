// The Corey-type parameter sets: residual saturations (S), end-point relative permeabilities (P) and
// exponents (E) of every phase, a low trapping-number set (W) and, when ICAP is not 0, a high one (C).
#include <algorithm>
#include <string>

#include "data/components.hpp"
#include "data/grid.hpp"
#include "data/relperm.hpp"
#include "input/corey_records.hpp"
#include "input/rock_fluid_records.hpp"

namespace mrx {

namespace {

using R = RelPermGroup;

// Three-phase records (NP <= 3).
constexpr CoreyRecord S_W3 = {"S1RW S2RW1 S2RW2 S3RW",
                              "/ 7X 'S1RW' 5X 'S2RW1' 5X 'S2RW2' 6X 'S3RW' / 1X 4(1X F9.5)",
                              "SRW",
                              4,
                              {&R::S1RW, &R::S2RW1, &R::S2RW2, &R::S3RW},
                              &FRACTION};
// Names, echo labels and arrays run in the same order, because value m of a record is stored
// through arrays[m]. check_residual_sums also counts on the positions: water at 0, the two oil
// residuals at 1 and 2, gas at 3.
constexpr CoreyRecord S_C3 = {"S1RC S2RC1 S2RC2 S3RC",
                              "/ 7X 'S1RC' 5X 'S2RC1' 5X 'S2RC2' 6X 'S3RC' / 1X 4(1X F9.5)",
                              "SRC",
                              4,
                              {&R::S1RC, &R::S2RC1, &R::S2RC2, &R::S3RC},
                              &FRACTION};
constexpr CoreyRecord P_W3 = {"P1RW P2RW P3RW",
                              "/ 7X 'P1RW' 6X 'P2RW' 6X 'P3RW' / 1X 3(1X F9.5)",
                              "PRW",
                              3,
                              {&R::P1RW, &R::P2RW, &R::P3RW},
                              &FRACTION};
constexpr CoreyRecord P_C3 = {"P1RC P2RC P3RC",
                              "/ 7X 'P1RC' 6X 'P2RC' 6X 'P3RC' / 1X 3(1X F9.5)",
                              "PRC",
                              3,
                              {&R::P1RC, &R::P2RC, &R::P3RC},
                              &FRACTION};
// Exponents may exceed 1, so these values are bounded from below alone and not held to a fraction.
constexpr CoreyRecord E_W3 = {"E1W E2W1 E2W2 E3W",
                              "/ 8X 'E1W' 6X 'E2W1' 6X 'E2W2' 7X 'E3W' / 1X 4(1X F9.5)",
                              "EW",
                              4,
                              {&R::E1W, &R::E2W1, &R::E2W2, &R::E3W},
                              &NON_NEGATIVE};
// The echo given here is a default that read_corey_sets replaces in its own copy with the caller's
// format.
constexpr CoreyRecord E_C3 = {
    "E1C E2C1 E2C2 E3C", COREY_E_C3_ECHO, "EC", 4, {&R::E1C, &R::E2C1, &R::E2C2, &R::E3C}, &NON_NEGATIVE};

}  // namespace

// Four-phase records (NP > 3); the region records use them whatever NP is.
const CoreyRecord COREY_S_W4 = {
    "S1RW S2RW1 S2RW2 S3RW S4RW1 S4RW2",
    "/ 7X 'S1RW' 5X 'S2RW1' 5X 'S2RW2' 6X 'S3RW' 5X 'S4RW1' 5X 'S4RW2' / 1X 6(1X F9.5)",
    "SRW",
    6,
    {&R::S1RW, &R::S2RW1, &R::S2RW2, &R::S3RW, &R::S4RW1, &R::S4RW2},
    &FRACTION};
// The fourth-phase residuals are appended, so positions 0 to 3 match the three-phase record and
// check_residual_sums serves both.
const CoreyRecord COREY_S_C4 = {
    "S1RC S2RC1 S2RC2 S3RC S4RC1 S4RC2",
    "/ 7X 'S1RC' 5X 'S2RC1' 5X 'S2RC2' 6X 'S3RC' 5X 'S4RC1' 5X 'S4RC2' / 1X 6(1X F9.5)",
    "SRC",
    6,
    {&R::S1RC, &R::S2RC1, &R::S2RC2, &R::S3RC, &R::S4RC1, &R::S4RC2},
    &FRACTION};
// The file name is that of the three-phase record, but k is 4: in the file form PRW must then hold
// four lists instead of three.
const CoreyRecord COREY_P_W4 = {"P1RW P2RW P3RW P4RW",
                                "/ 7X 'P1RW' 6X 'P2RW' 6X 'P3RW' 6X 'P4RW' / 1X 4(1X F9.5)",
                                "PRW",
                                4,
                                {&R::P1RW, &R::P2RW, &R::P3RW, &R::P4RW},
                                &FRACTION};
const CoreyRecord COREY_P_C4 = {"P1RC P2RC P3RC P4RC",
                                "/ 7X 'P1RC' 6X 'P2RC' 6X 'P3RC' 6X 'P4RC' / 1X 4(1X F9.5)",
                                "PRC",
                                4,
                                {&R::P1RC, &R::P2RC, &R::P3RC, &R::P4RC},
                                &FRACTION};
const CoreyRecord COREY_E_W4 = {"E1W E2W1 E2W2 E3W E4W1 E4W2",
                                "/ 8X 'E1W' 6X 'E2W1' 6X 'E2W2' 7X 'E3W' 6X 'E4W1' 6X 'E4W2' / 1X 6(1X F9.5)",
                                "EW",
                                6,
                                {&R::E1W, &R::E2W1, &R::E2W2, &R::E3W, &R::E4W1, &R::E4W2},
                                &NON_NEGATIVE};
// Unlike the three-phase record, this one keeps its echo whatever format the caller of
// read_corey_sets passes.
const CoreyRecord COREY_E_C4 = {"E1C E2C1 E2C2 E3C E4C1 E4C2",
                                "/ 8X 'E1C' 6X 'E2C1' 6X 'E2C2' 7X 'E3C' 6X 'E4C1' 6X 'E4C2' / 1X 6(1X F9.5)",
                                "EC",
                                6,
                                {&R::E1C, &R::E2C1, &R::E2C2, &R::E3C, &R::E4C1, &R::E4C2},
                                &NON_NEGATIVE};

// The set owns no values: its columns are views of the RELPERM arrays, so READ_BLOCK_PARAMS fills
// those arrays directly. They must already have their size for the run, and the set must not be
// used after they are reallocated. nopt stays 0, so a record ends after its k values.
ParamSet corey_set(const CoreyRecord& r) {
  ParamSet s{r.names, r.echo, r.file, r.k};
  s.allowed = r.allowed;
  for (int m = 0; m < r.k; ++m) s.column[m] = block_values(RELPERM.*(r.arrays[m]));
  return s;
}

// Stands in for the high records when the deck has none: residuals become 0, while end points and
// exponents equal the low set. The low set must be complete before the call. Fourth-phase arrays
// are written too, whatever NP is, so they need nb elements as well.
void complete_corey_high_sets(int nb) {
  auto& P = RELPERM;
  struct Copy {
    Array<double, 1> R::*high;
    Array<double, 1> R::*low;
  };
  static constexpr Copy COPIES[] = {{&R::P1RC, &R::P1RW}, {&R::P2RC, &R::P2RW}, {&R::P3RC, &R::P3RW},
                                    {&R::P4RC, &R::P4RW}, {&R::E1C, &R::E1W},   {&R::E2C1, &R::E2W1},
                                    {&R::E2C2, &R::E2W2}, {&R::E3C, &R::E3W},   {&R::E4C1, &R::E4W1},
                                    {&R::E4C2, &R::E4W2}};
  for (auto residual : {&R::S1RC, &R::S2RC1, &R::S2RC2, &R::S3RC, &R::S4RC1, &R::S4RC2})
    for (int n = 1; n <= nb; ++n) (P.*residual)(n) = 0.0;
  for (const Copy& c : COPIES)
    for (int n = 1; n <= nb; ++n) (P.*c.high)(n) = (P.*c.low)(n);
}

void check_residual_sums(const CoreyRecord& r, int nb) {
  const auto& S1 = RELPERM.*(r.arrays[0]);
  // Residual water with residual oil (to water, to gas) and with residual gas.
  for (int other = 1; other <= 3 && other < r.k; ++other) {
    // With NP = 2 the record still carries a value at position 3, but it belongs to an absent
    // phase and must not cause a refusal.
    if (other == 3 && COMPONENTS.NP < 3) break;
    const auto& S = RELPERM.*(r.arrays[std::size_t(other)]);
    for (int n = 1; n <= nb; ++n) {
      const double sum = S1(n) + S(n);
      // A sum of exactly 1 is refused: 0.25 + 0.75 leaves no mobile range. A NaN sum fails this
      // comparison and is refused too.
      if (sum < 1.0) continue;
      const std::string item = std::string(item_name(r.names, 0)) + " + " +
                               std::string(item_name(r.names, other)) + " OF BLOCK " + std::to_string(n);
      // The place reported is that of the latest read, so this check has to run before another
      // record is read.
      refuse_deck_value("READRS", item, sum, "BELOW 1, OR NO PHASE MOVES", last_read_place());
    }
  }
}

// Deck order is S low, S high, P low, P high, E low, E high; without high sets the low records
// follow one another directly. NP and ICAP must be set beforehand, since they choose the records
// and whether high ones are expected.
void read_corey_sets(ParamForms& in, std::string_view high_exponents_echo) {
  const bool four_phase = COMPONENTS.NP > 3;
  const bool high_sets = RELPERM.ICAP != 0;
  // A local copy takes the caller's echo, leaving the shared constant unchanged. The table below
  // points to it, so it must live until the loop ends.
  CoreyRecord e_c3 = E_C3;
  e_c3.echo = high_exponents_echo;
  const CoreyRecord* const records[3][2] = {
      {four_phase ? &COREY_S_W4 : &S_W3, four_phase ? &COREY_S_C4 : &S_C3},
      {four_phase ? &COREY_P_W4 : &P_W3, four_phase ? &COREY_P_C4 : &P_C3},
      {four_phase ? &COREY_E_W4 : &E_W3, four_phase ? &COREY_E_C4 : &e_c3}};
  const int nb = in.order.nb();
  for (int q = 0; q < 3; ++q) {
    // The residual saturations (q = 0) must leave every phase a mobile range.
    READ_BLOCK_PARAMS(in, corey_set(*records[q][0]));
    // The result of the read is not looked at: for an IRPERM outside 0 to 3 nothing is read and
    // the sums are tested on what the arrays already hold.
    if (q == 0) check_residual_sums(*records[q][0], nb);
    if (!high_sets) continue;
    READ_BLOCK_PARAMS(in, corey_set(*records[q][1]));
    if (q == 0) check_residual_sums(*records[q][1], nb);
  }
  // This waits until after the loop because it copies the P and E low values, which are read at q
  // = 1 and q = 2.
  if (!high_sets) complete_corey_high_sets(in.order.nb());
}

}  // namespace mrx
