// TRACK: after the flash of a time step, relabels the hydrocarbon phase slots 2 .. NP of every block
// so that each phase keeps the slot it held at the previous time level. The new phases are assigned to
// the old slots by the smallest sum of absolute differences between the tracked component's mole
// fractions now and those remembered in XEX; then the last component's mole fraction and the mass
// density against DMSLIM settle slots 2 (oleic), 3 (gas) and 4 (second hydrocarbon liquid). Last,
// XEX and NPHBLKO record the new level. NPHBLK is not changed.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "phase/block_slots.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double TINY = 1e-12;          // a tracked-component difference or mole fraction below this is none
constexpr double FLOOR = 1e-8;          // the tracked component's overall mole fraction put in its place
constexpr double RESCALE = 0.99999999;  // the other components' overall mole fractions are divided by it
constexpr double PRESENT = 1e-10;       // a slot holds a phase when its amount is above this
constexpr int MAXSLOT = 4;

constexpr const char* WARNING_HEAD =
    "/ 1X '***** WARNING *****' / 1X 'PHASE WAS NOT TRACKED BY PERSCHKE ALGORITHM' / 1X 'WHICH MINIMIZES "
    "THE COMPOSITION DIFFERENCE' / 1X 'DUE TO PHASE SWITCHING.' / 1X 'THIS IS CHECKED ONLY WHEN IT WAS "
    "SINGLE HC-PHASE' / 1X 'AT THE N-TH TIME AND THE (N+1)-TH TIME.' / 1X 'THIS MESSAGE IS PRINTED FROM "
    "SUBROUTINE TRACK.' / 1X 'GRID BLOCK NO. ' I5 / 1X 'PERSCHKE ALGORITHM SAYS IT IS PHASE ' I2 / 1X 'IT IS "
    "CHANGED TO PHASE ' I2";
constexpr const char* WARNING_OLD =
    "1X 'TRACKED COMPONENT, XEX(IN,J), J = 2, NP, ' / 1X 'AT THE N-TH TIME' / (1X 3E20.10)";
constexpr const char* WARNING_NEW = "1X 'TRACKED COMPONENT COMPOSITION AT THE (N+1)-TH TIME' / 1X E20.10";

/// The tracked component's overall mole fraction floored at 1e-8, the others divided by 0.99999999.
void floor_tracked(int n) {
  auto& OMFR = BLOCKSTATE.OMFR;
  const int ITRK = EOSOPTS.ITRK, NC = COMPONENTS.NC;
  OMFR(n, ITRK) = FLOOR;
  for (int k = 1; k <= NC; ++k)
    if (k != ITRK) OMFR(n, k) = OMFR(n, k) / RESCALE;
}

/// The warning of a one-phase block placed against the assignment of least difference.
void warn_switch(int n, int JPER, int IOLD) {
  const auto& XEX = FLASHCTL.XEX;
  const int NP = COMPONENTS.NP;
  double old[MAXSLOT] = {};
  for (int j = 2; j <= NP; ++j) old[j - 2] = XEX(n, j);
  write_fmt(ECHO_UNIT, WARNING_HEAD, n, JPER, IOLD);
  write_fmt(ECHO_UNIT, WARNING_OLD, items(old, NP - 1));
  write_fmt(ECHO_UNIT, WARNING_NEW, BLOCKSTATE.XPH(n, 2, EOSOPTS.ITRK));
}

/// One hydrocarbon phase now (in slot 2): to the old slot of least difference, or to the slot that
/// held the one phase before.
void one_phase(int n, const double D[][MAXSLOT + 1]) {
  auto& B = BLOCKSTATE;
  auto& XEX = FLASHCTL.XEX;
  auto& NPHOLD = FLASHCTL.NPHBLKO;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, ITRK = EOSOPTS.ITRK;
  int JPER = 2;
  for (int j = 3; j <= NP; ++j)
    if (D[j][2] < D[JPER][2]) JPER = j;
  for (int j = 2; j <= NP; ++j) B.PHMFR(n, j) = 0.0;
  int T = JPER;
  if (NPHOLD(n) < 3) {
    int IOLD = JPER;
    for (int j = 2; j <= NP; ++j)
      if (XEX(n, j) > TINY) IOLD = j;
    if (IOLD != JPER) warn_switch(n, JPER, IOLD);
    T = IOLD;
  }
  for (int j = 2; j <= NP; ++j) XEX(n, j) = 0.0;
  NPHOLD(n) = B.NPHBLK(n);
  B.PHMFR(n, T) = 1.0;
  B.ZFACT(n, T) = B.ZFACT(n, 2);
  XEX(n, T) = B.XPH(n, 2, ITRK);
  for (int k = 1; k <= NC; ++k) B.XPH(n, T, k) = B.XPH(n, 2, k);
}

/// Two hydrocarbon phases with three phase slots.
void two_slots(int n, double D[][MAXSLOT + 1]) {
  auto& B = BLOCKSTATE;
  auto& XEX = FLASHCTL.XEX;
  auto& NPHOLD = FLASHCTL.NPHBLKO;
  const int NC = COMPONENTS.NC, ITRK = EOSOPTS.ITRK, NPH = B.NPHBLK(n);
  BlockSlots s(n);
  if (NPHOLD(n) == 2) {
    // One phase before: the phase richer in the last component is oleic.
    if (!(B.XPH(n, 2, NC) > B.XPH(n, 3, NC))) s.swap(2, 3);
  } else {
    for (int j = 2; j <= 3; ++j)
      if (XEX(n, j) == 0.0)
        for (int k = 2; k <= NPH; ++k) D[j][k] = 0.0;
    if (D[2][3] + D[3][2] < D[2][2] + D[3][3]) s.swap(2, 3);
  }
  XEX(n, 2) = B.XPH(n, 2, ITRK);
  XEX(n, 3) = B.XPH(n, 3, ITRK);
  NPHOLD(n) = NPH;
}

/// Two or three hydrocarbon phases with four phase slots.
void four_slots(int n, double D[][MAXSLOT + 1]) {
  // Where new slots 2, 3, 4 go under each assignment, in the order they are compared.
  static constexpr int DEST[6][3] = {{2, 3, 4}, {2, 4, 3}, {3, 2, 4}, {3, 4, 2}, {4, 2, 3}, {4, 3, 2}};
  auto& B = BLOCKSTATE;
  auto& XEX = FLASHCTL.XEX;
  auto& NPHOLD = FLASHCTL.NPHBLKO;
  const int ITRK = EOSOPTS.ITRK, NPH = B.NPHBLK(n), OLD = NPHOLD(n);
  const double DMSLIM = EOSOPTS.DMSLIM;
  BlockSlots s(n);

  if (OLD <= 2 && NPH == 4) {
    // Three phases appear at once: the heaviest is oleic, the lighter of the others gas.
    const int J = s.jmax(4);
    if (J != 2) s.swap(2, J);
    if (s.rho(3) > s.rho(4)) s.swap(3, 4);
  } else {
    if (OLD == 3) {
      // An old slot without a phase: no penalty when three phases are present now, else a large one.
      const double V = NPH == 4 ? 0.0 : 2.0;
      for (int j = 2; j <= 4; ++j)
        if (XEX(n, j) == 0.0)
          for (int k = 2; k <= NPH; ++k) D[j][k] = V;
    } else if (OLD == 2 && NPH == 3) {
      const int row = XEX(n, 2) > 0.0 || XEX(n, 3) > 0.0 ? 4 : 3;
      for (int k = 2; k <= NPH; ++k) D[row][k] = 1.0;
    }
    // The assignment of least total difference; a later one wins within 1e-10 of the least so far.
    int choice = 0;
    double M = D[2][2] + D[3][3] + D[4][4];
    for (int c = 1; c < 6; ++c) {
      const double S = D[DEST[c][0]][2] + D[DEST[c][1]][3] + D[DEST[c][2]][4];
      M = std::min(M, S);
      if (std::abs(M - S) <= PRESENT) choice = c;
    }
    if (choice != 0) {
      s.permute(DEST[choice]);
      if (OLD == 2 && NPH == 3) {
        if (XEX(n, 2) > 0.0) {
          const int JD = s.amount(4) > 0.0 ? 4 : 3;
          if (JD == 3 && s.rho(3) > DMSLIM) s.move(3, 4, true);
        }
        if (XEX(n, 4) > 0.0) {
          const int JD = s.amount(3) > 0.0 ? 3 : 2;
          const bool keep = (JD == 2 && s.rho(2) > DMSLIM) || (JD == 3 && s.rho(3) < DMSLIM);
          if (!keep) s.swap(2, 3);
        }
      }
    }
  }

  // Final placement: the heaviest phase oleic, the lighter of two others gas, a lone other phase by
  // its density against DMSLIM.
  if (s.amount(2) > PRESENT) {
    const int J = s.jmax(4);
    if (J != 2) s.swap(2, J);
  }
  const bool three = s.amount(3) > PRESENT, four = s.amount(4) > PRESENT;
  if (three && four) {
    if (s.rho(3) > s.rho(4)) s.swap(3, 4);
  } else if (three) {
    if (s.rho(3) > DMSLIM) s.move(3, 4, false);
  } else if (four) {
    if (s.rho(4) < DMSLIM) s.move(4, 3, false);
  }
  for (int j = 2; j <= 4; ++j) XEX(n, j) = s.amount(j) > 0.0 ? B.XPH(n, j, ITRK) : 0.0;
  NPHOLD(n) = NPH;
}

}  // namespace

void TRACK() {
  auto& B = BLOCKSTATE;
  const auto& XEX = FLASHCTL.XEX;
  const int NB = GRID.NB, NP = COMPONENTS.NP, ITRK = EOSOPTS.ITRK;
  for (int n = 1; n <= NB; ++n) {
    // 1. The tracked component's overall mole fraction kept away from zero, once a call: a block
    //    whose tracked differences below all vanish keeps its overall composition.
    if (B.OMFR(n, ITRK) < TINY) floor_tracked(n);
    // 2. Differences between the old slots j and the new slots k.
    double D[MAXSLOT + 1][MAXSLOT + 1] = {};
    const int NPH = B.NPHBLK(n);
    if (NPH >= 2)
      for (int j = 2; j <= NP; ++j)
        for (int k = 2; k <= NPH; ++k) D[j][k] = std::abs(XEX(n, j) - B.XPH(n, k, ITRK));
    // 3. By the phases now and the slots.
    if (NPH <= 2)
      one_phase(n, D);
    else if (NP == 3)
      two_slots(n, D);
    else if (NP == 4)
      four_slots(n, D);
  }
}

}  // namespace mrx
