// READRS, physical dispersion: molecular diffusivities per phase and component, the tortuosity that
// divides them, the dispersivities per phase and the parameters of the velocity-dependent model.
#include <vector>

#include "core/fixed_string.hpp"
#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/components.hpp"
#include "data/deck_check.hpp"
#include "data/dispersion.hpp"
#include "data/grid.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

// Fills DISPERSION and GRID.TAU from deck records taken in a fixed order, with NP and NC, which
// must be set beforehand, giving the number and length of the per-phase records. The switch MDISP
// comes first and decides whether the rest is read. DIFFM is stored as read and then rescaled once
// the tortuosity is known, so it holds the divided values on return.
constexpr std::string_view PHASE_LINE_FORMAT = "10X I1 10( 1X F9.4 )";

}  // namespace

void readrs_dispersion(ListReader& deck, ReadrsWork&) {
  auto& D = DISPERSION;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  deck.skip_comments();
  deck.read("MDISP", D.MDISP);
  write_fmt(ECHO_UNIT, "/ 6X 'MDISP' / 10X I1", D.MDISP);
  // With 0 the later records are not read, so TAU and the dispersion arrays keep their earlier
  // values.
  if (D.MDISP == 0) return;

  // Molecular diffusivities, one record per phase, echoed as read; none below 0.
  deck.skip_comments();
  std::vector<FixedString<4>> names;
  // Each name is two parts pushed in sequence, matching the A4 A4 pairs of the heading.
  for (int i = 1; i <= NC; ++i) {
    names.push_back(COMPONENTS.CNAME(i, 1));
    names.push_back(COMPONENTS.CNAME(i, 2));
  }
  write_fmt(ECHO_UNIT,
            "/ 1X 'MOLECULAR DIFFUSIVITIES:' / 2X 'PHASE NO.' 1X 'COMPONENTS' / 11X 10( 2X A4 A4 )",
            items(names.data(), int(names.size())));
  std::vector<double> row(NC > 0 ? NC : 0);
  for (int i = 1; i <= NP; ++i) {
    deck.read("DIFFM", values(row.data(), NC));
    // Checked before the copy and the echo, so a refused row reaches neither.
    check_read_values("READRS", "DIFFM", row, NON_NEGATIVE);
    for (int j = 1; j <= NC; ++j) D.DIFFM(i, j) = row[j - 1];
    write_fmt(ECHO_UNIT, PHASE_LINE_FORMAT, i, fitted(items(row.data(), NC)));
  }

  deck.skip_comments();
  deck.read("TAU", GRID.TAU);
  write_fmt(ECHO_UNIT, "/ 8X 'TAU' / 1X F10.3", fitted(GRID.TAU));
  // The negated test also catches NaN, which TAU <= 0.0 would let through to the division.
  if (!(GRID.TAU > 0.0)) {
    readrs_error_head("A NON-POSITIVE TORTUOSITY TAU WITH DISPERSION ON");
    stop_at_last_read();
  }
  // With TAU = 2.0, a diffusivity read as 0.003 becomes 0.0015, while the echo above shows 0.003.
  for (int i = 1; i <= NP; ++i)
    for (int j = 1; j <= NC; ++j) D.DIFFM(i, j) = D.DIFFM(i, j) / GRID.TAU;

  // Dispersivities, one record per phase; none below 0.
  deck.skip_comments();
  write_fmt(ECHO_UNIT, "/ 1X 'PHYSICAL DISPERSIVITIES:' / 2X 'PHASE NO.' 4X 'ALPHAL' 4X 'ALPHAT'");
  for (int i = 1; i <= NP; ++i) {
    deck.read("ALPHAL ALPHAT", D.ALPHAL(i), D.ALPHAT(i));
    check_read_value("READRS", "ALPHAL", D.ALPHAL(i), NON_NEGATIVE, 0);
    // The last argument is the value's zero-based place in the record: ALPHAL 0, ALPHAT 1.
    check_read_value("READRS", "ALPHAT", D.ALPHAT(i), NON_NEGATIVE, 1);
    write_fmt(ECHO_UNIT, PHASE_LINE_FORMAT, i, fitted(D.ALPHAL(i)), fitted(D.ALPHAT(i)));
  }

  deck.skip_comments();
  deck.read("BETAL BETAT ALMAX ATMAX", D.BETAL, D.BETAT, D.ALMAX, D.ATMAX);
  write_fmt(ECHO_UNIT, "/ 6X 'BETAL' 5X 'BETAT' 5X 'ALMAX' 5X 'ATMAX' / 1X F10.4 3( 1X F9.4 )",
            fitted(D.BETAL), fitted(D.BETAT), fitted(D.ALMAX), fitted(D.ATMAX));
}

}  // namespace mrx
