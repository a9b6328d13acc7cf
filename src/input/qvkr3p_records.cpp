// The parameter block of the three-phase model QVKR3P (IPERM 7): eight two-phase sets (one value per
// ordered pair of phases), the critical saturations, BSR with ISR2P ISR3P, the three-phase codes and the
// three-phase sets they select, and the trapping weights.
#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/components.hpp"
#include "data/deck_check.hpp"
#include "data/relperm.hpp"
#include "input/readrs_stretches.hpp"
#include "input/rock_fluid_records.hpp"

namespace mrx {

namespace {

using R = RelPermGroup;

/// The ordered pairs (i, j) of a two-phase set, in the order of every record, list and echo.
constexpr int PAIRS[6][2] = {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}};

/// A two-phase set: element (n, i, j) of its array is phase i against phase j in block n.
struct TwoPhaseSet {
  std::string_view names;
  std::string_view echo;
  Array<double, 3> R::*array;
  bool high;                  ///< a C set, read only when ICAP is not 0
  const ValueRange* allowed;  ///< what its values may be (none: any value)
};

// Residual saturations and end points are fractions and the exponents C1 are not negative: a curve
// that fell as its own saturation rose would be no relative permeability. The shape coefficients C2
// may be anything: one at or below 1e-8 selects the power law.
constexpr TwoPhaseSet TWO_PHASE_SETS[8] = {
    {"SR1W2 SR1W3 SR2W1 SR2W3 SR3W1 SR3W2",
     "/ 7X 'SR1W2' 5X 'SR1W3' 5X 'SR2W1' 5X 'SR2W3' 5X 'SR3W1' 5X 'SR3W2' / 1X 6(1X F9.2)", &R::SRW2P, false,
     &FRACTION},
    {"SR1C2 SR1C3 SR2C1 SR2C3 SR3C1 SR3C2",
     "/ 7X 'SR1C2' 5X 'SR1C3' 5X 'SR2C1' 5X 'SR2C3' 5X 'SR3C1' 5X 'SR3C2' / 1X 6(1X F9.2)", &R::SRC2P, true,
     &FRACTION},
    {"PR1W2 PR1W3 PR2W1 PR2W3 PR3W1 PR3W2",
     "/ 7X 'PR1W2' 5X 'PR1W3' 5X 'PR2W1' 5X 'PR2W3' 5X 'PR3W1' 5X 'PR3W2' / 1X 6(1X F9.2)", &R::PRW2P, false,
     &FRACTION},
    {"PR1C2 PR1C3 PR2C1 PR2C3 PR3C1 PR3C2",
     "/ 7X 'PR1C2' 5X 'PR1C3' 5X 'PR2C1' 5X 'PR2C3' 5X 'PR3C1' 5X 'PR3C2' / 1X 6(1X F9.2)", &R::PRC2P, true,
     &FRACTION},
    {"C11W2 C11W3 C12W1 C12W3 C13W1 C13W2",
     "/ 7X 'C11W2' 5X 'C11W3' 5X 'C12W1' 5X 'C12W3' 5X 'C13W1' 5X 'C13W2' / 1X 6(1X F9.2)", &R::C1W2P, false,
     &NON_NEGATIVE},
    {"C11C2 C11C3 C12C1 C12C3 C13C1 C13C2",
     "/ 7X 'C11C2' 5X 'C11C3' 5X 'C12C1' 5X 'C12C3' 5X 'C13C1' 5X 'C13C2' / 1X 6(1X F9.2)", &R::C1C2P, true,
     &NON_NEGATIVE},
    {"C21W2 C21W3 C22W1 C22W3 C23W1 C23W2",
     "/ 7X 'C21W2' 5X 'C21W3' 5X 'C22W1' 5X 'C22W3' 5X 'C23W1' 5X 'C23W2' / 1X 6(1X F9.2)", &R::C2W2P, false,
     nullptr},
    {"C21C2 C21C3 C22C1 C22C3 C23C1 C23C2",
     "/ 7X 'C21C2' 5X 'C21C3' 5X 'C22C1' 5X 'C22C3' 5X 'C23C1' 5X 'C23C2' / 1X 6(1X F9.2)", &R::C2C2P, true,
     nullptr},
};

/// A three-phase quantity: its code, its flags, its W and C arrays, and per phase the labels and files.
struct ThreePhaseQuantity {
  std::string_view code_name;
  const ValueRange* allowed;  ///< what its values may be (none: any value)
  int R::*code;
  Array<int, 1> R::*flags;
  Array<double, 2> R::*low;
  Array<double, 2> R::*high;
  std::string_view low_echo[3], high_echo[3];
  std::string_view low_name[3], high_name[3];
  std::string_view low_file[3], high_file[3];
};

const ThreePhaseQuantity THREE_PHASE[3] = {
    {"IPR3P",
     &FRACTION,
     &R::IPR3P,
     &R::IPR3PD,
     &R::PRW3P,
     &R::PRC3P,
     {"/ 7X 'PR1W3P' / 1X 6(1X F9.2)", "/ 7X 'PR2W3P' / 1X 6(1X F9.2)", "/ 7X 'PR3W3P' / 1X 6(1X F9.2)"},
     {"/ 7X 'PR1C3P' / 1X 6(1X F9.2)", "/ 7X 'PR2C3P' / 1X 6(1X F9.2)", "/ 7X 'PR3C3P' / 1X 6(1X F9.2)"},
     {"PR1W3P", "PR2W3P", "PR3W3P"},
     {"PR1C3P", "PR2C3P", "PR3C3P"},
     {"PR3PWATERLOW", "PR3POILLOW", "PR3PGASLOW"},
     {"PR3PWATERHIGH", "PR3POILHIGH", "PR3PGASHIGH"}},
    {"IC13P",
     &NON_NEGATIVE,
     &R::IC13P,
     &R::IC13PD,
     &R::CW3P,
     &R::C1C3P,
     {"/ 7X 'C11W3P' / 1X 6(1X F9.2)", "/ 7X 'C12W3P' / 1X 6(1X F9.2)", "/ 7X 'C13W3P' / 1X 6(1X F9.2)"},
     {"/ 7X 'C11C3P' / 1X 6(1X F9.2)", "/ 7X 'C12C3P' / 1X 6(1X F9.2)", "/ 7X 'C13C3P' / 1X 6(1X F9.2)"},
     {"C11W3P", "C12W3P", "C13W3P"},
     {"C11C3P", "C12C3P", "C13C3P"},
     {"C13PWATERLOW", "C13POILLOW", "C13PGASLOW"},
     {"C13PWATERHIGH", "C13POILHIGH", "C13PGASHIGH"}},
    {"IC23P",
     nullptr,
     &R::IC23P,
     &R::IC23PD,
     &R::C2W3P,
     &R::C2C3P,
     {"/ 7X 'C21W3P' / 1X 6(1X F9.2)", "/ 7X 'C22W3P' / 1X 6(1X F9.2)", "/ 7X 'C23W3P' / 1X 6(1X F9.2)"},
     {"/ 7X 'C21C3P' / 1X 6(1X F9.2)", "/ 7X 'C22C3P' / 1X 6(1X F9.2)", "/ 7X 'C23C3P' / 1X 6(1X F9.2)"},
     {"C21W3P", "C22W3P", "C23W3P"},
     {"C21C3P", "C22C3P", "C23C3P"},
     {"C23PWATERLOW", "C23POILLOW", "C23PGASLOW"},
     {"C23PWATERHIGH", "C23POILHIGH", "C23PGASHIGH"}},
};

/// The largest code accepted; each of its three digits is 0 or 1.
constexpr int MAX_CODE = 111;

/// A code whose decimal digits are all 0 or 1, in 0..111.
bool valid_code(int code) {
  if (code < 0 || code > MAX_CODE) return false;
  return code / 100 <= 1 && code / 10 % 10 <= 1 && code % 10 <= 1;
}

/// The three-phase sets of one quantity: the code (read at code_place) is checked, decoded into the
/// phase flags, and the records of the selected phases are read, W record then C record, phase by phase.
void read_three_phase_quantity(ParamForms& in, const ThreePhaseQuantity& q, const InputPlace& code_place) {
  auto& P = RELPERM;
  const int code = P.*q.code;
  if (!valid_code(code)) {
    readrs_error_head("IMPROPER " + std::string(q.code_name) + " DEFINITION");
    write_fmt(ECHO_UNIT, "7X I4 6X I4", code);
    stop_at(code_place);
  }
  const int digit[3] = {code / 100, code / 10 % 10, code % 10};
  for (int p = 1; p <= 3; ++p)
    if (digit[p - 1] == 1) (P.*q.flags)(p) = 1;
  for (int p = 1; p <= 3; ++p) {
    if ((P.*q.flags)(p) != 1) continue;
    ParamSet low{q.low_name[p - 1], q.low_echo[p - 1], q.low_file[p - 1], 1};
    low.column[0] = block_values(P.*q.low, p);
    low.allowed = q.allowed;
    READ_BLOCK_PARAMS(in, low);
    if (P.ICAP == 0) continue;
    ParamSet high{q.high_name[p - 1], q.high_echo[p - 1], q.high_file[p - 1], 1};
    high.column[0] = block_values(P.*q.high, p);
    high.allowed = q.allowed;
    READ_BLOCK_PARAMS(in, high);
  }
}

/// The residual saturations of set t (just read) must leave each pair of phases a saturation range in
/// which both move: SR of phase i against j plus SR of j against i below 1 in every block. The pairs
/// with the gas count only when the run has a gas phase.
void check_pair_residual_sums(const TwoPhaseSet& t, int nb) {
  const auto& S = RELPERM.*t.array;
  for (int m = 0; m < 6; ++m) {
    const int i = PAIRS[m][0], j = PAIRS[m][1];
    if (i > j) continue;
    if (j == 3 && COMPONENTS.NP < 3) continue;
    const int back = m == 0 ? 2 : m == 1 ? 4 : 5;  // the position of (j, i)
    for (int n = 1; n <= nb; ++n) {
      const double sum = S(n, i, j) + S(n, j, i);
      if (sum < 1.0) continue;
      const std::string item = std::string(item_name(t.names, m)) + " + " +
                               std::string(item_name(t.names, back)) + " OF BLOCK " + std::to_string(n);
      refuse_deck_value("READRS", item, sum, "BELOW 1, OR NO PHASE MOVES", last_read_place());
    }
  }
}

}  // namespace

void read_qvkr3p_records(ParamForms& in, const RockFluidLayout& layout) {
  const Qvkr3pFiles& files = layout.qvkr3p_files;
  auto& P = RELPERM;
  ListReader& deck = in.deck;
  const bool high_sets = P.ICAP != 0;
  write_fmt(ECHO_UNIT, "/ 2X '----QVKR3P REL PERM MODEL IS CHOSEN----'");

  for (int s = 0; s < 8; ++s) {
    const TwoPhaseSet& t = TWO_PHASE_SETS[s];
    if (t.high && !high_sets) continue;
    ParamSet set{t.names, t.echo, files.two_phase[s], 6};
    for (int m = 0; m < 6; ++m) set.column[m] = block_values(P.*t.array, PAIRS[m][0], PAIRS[m][1]);
    set.allowed = t.allowed;
    // The residual saturations (sets 0 and 1) must leave every pair a mobile range.
    if (READ_BLOCK_PARAMS(in, set) && s <= 1) check_pair_residual_sums(t, in.order.nb());
  }

  deck.skip_comments();
  deck.read("S1C S2C S3C", values(P.SC, 3));
  check_critical_saturations();
  write_fmt(ECHO_UNIT, "/ 7X 'S1C' 7X 'S2C' 7X 'S3C' / 1X 3(1X F9.2)", P.SC);

  ParamSet bsr{"BSR1 BSR2 BSR3 ISR2P ISR3P",
               "/ 7X 'BSR1' 6X 'BSR2' 6X 'BSR3' 7X 'ISR2P' 7X 'ISR3P' / 1X 3(1X F9.2) 9X I1 9X I1", files.bsr,
               3};
  for (int p = 1; p <= 3; ++p) bsr.column[p - 1] = block_values(P.BSR, p);
  bsr.nopt = 2;
  bsr.option = {&P.ISR2P, &P.ISR3P};
  bsr.options_in_file = layout.bsr_switches_in_file;
  READ_BLOCK_PARAMS(in, bsr);

  deck.skip_comments();
  deck.read("IPR3P IC13P IC23P", P.IPR3P, P.IC13P, P.IC23P);
  write_fmt(ECHO_UNIT, "/ 7X 'IPR3P' 5X 'IC13P' 5X 'IC23P' / 1X 3(6X I3)", P.IPR3P, P.IC13P, P.IC23P);
  // The sets of one quantity are read before the code of the next is checked.
  const InputPlace code_places[3] = {deck.value_place(0), deck.value_place(1), deck.value_place(2)};
  for (int i = 0; i < 3; ++i) read_three_phase_quantity(in, THREE_PHASE[i], code_places[i]);

  if (high_sets) {
    deck.skip_comments();
    deck.read("T1 TAU1 T2 TAU2 T3 TAU3", P.T11, P.T12, P.T2, P.TAU2, P.T31, P.T32);
    // A negative T would take the trapping weight 1 / (1 + T N^Tau) outside 0..1 (or through a pole).
    check_read_value("READRS", "T1", P.T11, NON_NEGATIVE, 0);
    check_read_value("READRS", "T2", P.T2, NON_NEGATIVE, 2);
    check_read_value("READRS", "T3", P.T31, NON_NEGATIVE, 4);
    write_fmt(ECHO_UNIT, "/ 8X 'T1' 6X 'Tau1' 6X 'T2' 6X 'Tau2' 6X 'T3' 6X 'Tau3' / 1X 6(1X F9.1)",
              fitted(P.T11), fitted(P.T12), fitted(P.T2), fitted(P.TAU2), fitted(P.T31), fitted(P.T32));
  }
}

}  // namespace mrx
