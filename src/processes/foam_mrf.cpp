// FOAM_MRF_MODEL: the mobility-reduction-factor foam model. Where enough surfactant, some gas and little
// oil are present, the gas relative permeability of the block is divided by a factor RFMAX thinned by
// the gas velocity, (Ug/VELGR)^(SHRTN - 1), which fades linearly to 1 across the water-saturation band
// SWSTAR -+ EPXLO and is 1 below it. Every foam block is logged on "TEST.SOL" each step.
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"

namespace mrx {

namespace {

/// The single-precision thresholds of the model: gas velocity and saturation 1e-6, first-step time 0.001.
const double SMALL = sp(1e-6);
const double FIRST_TIME = sp(0.001);

void write_headers() {
  const auto& F = FOAM;
  write_fmt(
      SOL_UNIT,
      "/ 6X 'min Cs*' 5X 'max So*  ' 3X 'min Sw*  ' 4X '  dSw* ' 5X '  Rmax  ' 3X ' Ug,ref' 6X '  Exp. ' "
      "/ 4X F9.7 5X F7.4 5X F7.4 5X F7.4 5X F7.2 5X F7.2 5X F7.4",
      F.CSTAR, F.SOSTAR, F.SWSTAR, F.EPXLO, F.RFMAX, F.VELGR, F.SHRTN);
  write_fmt(SOL_UNIT,
            "/ 2X '   FOAM   ' 2X '   TIME   ' 2X 'BLK' 2X 'SURF. CONC.' 2X '   S1     S2     S3  ' 2X "
            "'    Ug    ' 2X 'THINNED Rf' 2X '   USED Rf' / 2X A",
            std::string(99, '-'));
}

}  // namespace

double mrf_thinned_factor(double Ug) {
  const auto& F = FOAM;
  return Ug > SMALL ? F.RFMAX * std::pow(Ug / F.VELGR, F.SHRTN - 1.0) : F.RFMAX;
}

MrfState mrf_state(double Cs, double Sw, double So, double Sg) {
  const auto& F = FOAM;
  if (!(Cs > F.CSTAR && Sg > SMALL && So < F.SOSTAR)) return MrfState::NO_CANDIDATE;
  if (Sw < F.SWSTAR - F.EPXLO) return MrfState::DRIED;
  if (Sw <= F.SWSTAR + F.EPXLO) return MrfState::TRANSITION;
  return MrfState::FOAM;
}

double mrf_factor(MrfState state, double Rt, double Sw) {
  const auto& F = FOAM;
  if (state == MrfState::TRANSITION) return 1.0 + (Rt - 1.0) * (Sw - F.SWSTAR + F.EPXLO) / (2.0 * F.EPXLO);
  return state == MrfState::FOAM ? Rt : 1.0;
}

void FOAM_MRF_MODEL() {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  const auto& SAT = B.SAT;
  auto& TRK = F.IFOAMTRK;
  auto& PRV = F.IFOAMPRV;
  const int NB = GRID.NB, NFOAMT = F.NFOAMT;
  const double TIME = RUNCONTROL.TIME;

  FOAM_VELOCITIES();

  for (int i = 1; i <= NB; ++i) {
    PRV(i) = TRK(i);
    TRK(i) = 0;
  }
  // The headers once, at the model's first evaluation within FIRST_TIME of the start (a new run's is at
  // start-up).
  if (TIME <= FIRST_TIME && F.mrf_headers_written == 0) {
    write_headers();
    F.mrf_headers_written = 1;
  }

  int any = 0;
  for (int i = 1; i <= NB; ++i) {
    const double Ug = F.FOAMV3(i) * B.PORP(i);
    const double Rt = mrf_thinned_factor(Ug);
    const double Cs = TRACERS.TRCONC2(i, 1, NFOAMT);
    const double Sw = SAT(i, 1), So = SAT(i, 2), Sg = SAT(i, 3);
    const MrfState state = mrf_state(Cs, Sw, So, Sg);
    const double Rf = mrf_factor(state, Rt, Sw);
    if (state == MrfState::DRIED && PRV(i) == 1)
      write_fmt(SOL_UNIT, "/ 2X '*COALESCED' 2X E10.5 2X I3 2X F11.9 2X 3F7.4", TIME, i, Cs, Sw, So, Sg);
    if (state == MrfState::TRANSITION || state == MrfState::FOAM) {
      TRK(i) = 1;
      const char* label = state == MrfState::TRANSITION ? "TRANSITION"
                          : PRV(i) == 0                 ? " **  NEW  "
                                                        : "          ";
      write_fmt(SOL_UNIT, "/ 2X A10 2X E10.5 2X I3 2X F11.9 2X 3F7.4 2X F10.5 2X F10.2 2X F10.2", label, TIME,
                i, Cs, Sw, So, Sg, Ug, Rt, Rf);
    }
    B.RELPRM(i, 3) = B.RELPRM(i, 3) / Rf;
    F.FOAMRF(i) = Rf;
    F.RFACT(i) = Rf;
    if (TRK(i) == 1) any = 1;
  }
  F.IFOAMX = any;
}

}  // namespace mrx
