// One line per time step on each statistics file and on the console: the time, the step size and the
// running totals of the flash, stability and derivative counters.
#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"

namespace mrx {

void write_step_statistics() {
  const auto& RC = RUNCONTROL;
  const auto& F = FLASHCTL;
  const double TIME = RC.TIME;
  const double DT = RC.DT;
  for (int unit : {16, CONSOLE}) write_fmt(unit, "(1X,F10.3,1X,F14.8)", TIME, DT);
  write_fmt(17, "(1X,F10.3,9I10)", TIME, F.NITSPS, F.NITSPN, F.NITS0, F.NITS1, F.NITFLA, F.NITFLM, F.NITIND,
            F.NITLS, F.NITPD);
  write_fmt(200, "(1X,F10.3,9I10)", TIME, F.NITSPS, F.NITSPN, F.NITFLA, F.NITFLM, F.NITSPS2, F.NITSPN2,
            F.NIT3FLA, F.NIT3FL, F.NIT3PD);
  write_fmt(201, "(1X,F10.3,7I10)", TIME, F.numsa, F.numfl, F.numsa2, F.numfl3, F.N3PD, F.numbt, F.numlineNT);
  write_fmt(202, "(1X,F9.3,1X,9F9.2)", TIME, F.SASST, F.TST1, F.FSST, F.TFL2, F.SASST2, F.TST2, F.FSST2,
            F.TFL3, F.PD3T);
  write_fmt(203, "(1X,F10.3,4I10)", TIME, F.numegm, F.numeln, F.numimx, F.iNtn);
  write_fmt(13, "(F10.4,F10.6,6I10)", TIME, DT, F.NSPDLL, F.NSPDCH, F.N2PHNOCNV, F.N3PHNOCNV, F.NPHDSNOCNV,
            F.NNEGPCMP);
}

}  // namespace mrx
