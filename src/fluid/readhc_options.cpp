// READHC, option records: phases and viscosity model, the equation of state and its flash options with
// the volume-shift rules, boiling points, tolerances, iteration limits, the vectorised flash, the switch
// criteria and phase tracking.
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/record.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "fluid/readhc_steps.hpp"

namespace mrx {

namespace {

/// A boiling point (deg R, as read) of component k outside (0, TCRIT): the error block and the stop at
/// its place in the record R has just read.
[[noreturn]] void refuse_boiling_point(const ListReader& R, int k, double tb) {
  const auto& C = COMPONENTS;
  std::string name = C.CNAME(k, 1).str() + C.CNAME(k, 2).str();
  name.erase(name.find_last_not_of(' ') + 1);
  write_line(2, "");
  write_line(2, " ***** ERROR *****");
  write_line(2, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:");
  write_line(2, "  THE BOILING POINT OF " + name + " MUST LIE ABOVE 0 AND BELOW ITS CRITICAL TEMPERATURE.");
  write_line(2, "          TBOIL     TCRIT");
  write_fmt(2, "1X 2F10.4", fitted(tb), fitted(C.TCRIT(k)));
  stop_at(R.value_place(k - 1));
}

/// The Lohrenz-Bray-Clark coefficients used when the deck gives none, stored ten times over.
constexpr double DEFAULT_LBCCOEF[5] = {1.023, 0.23364, 0.58533, -0.40758, 0.093324};

/// OMEGAA and OMEGAB of every component within a factor of two of the values of its equation of state
/// (Peng-Robinson 0.45724 and 0.07780, Redlich-Kwong 0.42748 and 0.08664): a fit of the equation of
/// state to laboratory data moves them by some tens of percent, not by a factor of two, and a value
/// beyond is a slip (a decimal comma, "0,45724", read as the two values 0 and 45724). The
/// three-parameter cubic (IEOS = 2) forms its own from the acentric factor and uses none.
void check_omegas(const ReadhcHead& head) {
  struct Textbook {
    double value;
    const char* allowed;
  };
  constexpr Textbook PENG_ROBINSON[2] = {
      {0.45724, "0.22862 TO 0.91448 (HALF TO TWICE 0.45724, PENG-ROBINSON)"},
      {0.07780, "0.0389 TO 0.1556 (HALF TO TWICE 0.0778, PENG-ROBINSON)"}};
  constexpr Textbook REDLICH_KWONG[2] = {
      {0.42748, "0.21374 TO 0.85496 (HALF TO TWICE 0.42748, REDLICH-KWONG)"},
      {0.08664, "0.04332 TO 0.17328 (HALF TO TWICE 0.08664, REDLICH-KWONG)"}};
  const int IEOS = EOSOPTS.IEOS;
  if (IEOS != 1 && IEOS != 3) return;
  const Textbook* textbook = IEOS == 1 ? PENG_ROBINSON : REDLICH_KWONG;
  const char* const names[2] = {"OMEGAA", "OMEGAB"};
  const auto& C = COMPONENTS;
  for (int i = 1; i <= C.NC; ++i)
    for (int a = 0; a < 2; ++a) {
      const double v = a == 0 ? C.OMEGAA(i) : C.OMEGAB(i);
      if (v >= 0.5 * textbook[a].value && v <= 2.0 * textbook[a].value) continue;
      refuse_deck_value("READHC", component_item(names[a], i), v, textbook[a].allowed,
                        head.omega_places[std::size_t(2 * (i - 1) + a)]);
    }
}

constexpr const char* EOS_OPTIONS_ECHO =
    "/ 7X 'IEOS' 6X 'IPEM' 5X 'ISTAM' 6X 'IEST' 6X 'IVSP' 8X 'KI' / 1X 6I10";

void write_eos_options() {
  const auto& E = EOSOPTS;
  write_fmt(2, EOS_OPTIONS_ECHO, E.IEOS, E.IPEM, E.ISTAM, E.IEST, E.IVSP, E.KI);
}

}  // namespace

void readhc_options(ListReader& R, const ReadhcHead& head) {
  auto& C = COMPONENTS;
  auto& E = EOSOPTS;
  auto& RP = RELPERM;
  const int NC = C.NC;

  // 1. Phases, viscosity model, single-phase flash option, Henry's-law solubility.
  R.skip_comments();
  R.read("NP IVISC IVISC_COEF ISINGL ISOLU", C.NP, RP.IVISC, RP.IVISC_COEF, RUNCONTROL.ISINGL, AQUEOUS.ISOLU);
  write_fmt(2, "/ 9X 'NP' 4X 'ISINGL' 5X 'IVISC' 5X 'IVISC_COEF' 5X 'ISOLU' / 1X 5I10", C.NP,
            RUNCONTROL.ISINGL, RP.IVISC, RP.IVISC_COEF, AQUEOUS.ISOLU);
  const InputPlace np_place = R.value_place(0);
  const InputPlace isingl_place = R.value_place(3);
  // Later records hold one row per phase.
  if (C.NP < 1) readhc_refuse("NUMBER OF PHASES NP MUST BE AT LEAST 1.", "  NP", C.NP);
  // The first saturations give the last phase the rest of the pore space: besides the water there must
  // be a hydrocarbon phase. Refused here, where the line of NP is known, rather than at SATINIT.
  if (C.NP < 2)
    readhc_refuse("NUMBER OF PHASES NP MUST BE AT LEAST 2 (WATER AND A HYDROCARBON PHASE).", "  NP", C.NP);
  // Only 0 and 1 choose a pressure equation and the well rates before it.
  if (AQUEOUS.ISOLU != 0 && AQUEOUS.ISOLU != 1)
    readhc_refuse("GAS SOLUBILITY ISOLU MUST BE 0 OR 1.", " ISOLU", AQUEOUS.ISOLU);

  // 2. Viscosity inputs. The brine-corrected critical volume of water serves only the LBC model.
  if (AQUEOUS.IAQUIF == 1 && RP.IVISC >= 2) C.VCRIT(2) = head.vcrit2_as_read;
  if (RP.IVISC == 1 && RP.IVISC_COEF == 1) {
    R.skip_comments();
    double c[5];
    R.read("C1 C2 C3 C4 C5", c[0], c[1], c[2], c[3], c[4]);
    write_fmt(
        2,
        "/ 2X 'COEFFICIENTS FOR LOHRENZ-BRAY-CLARK (LBC) METHOD' / 2X 'COEFFICIENT 1' 2X 'COEFFICIENT 2' "
        "2X 'COEFFICIENT 3' 2X 'COEFFICIENT 4' 2X 'COEFFICIENT 5' / 2X 1X E10.3 4X E10.3 5X E10.3 6X E10.3 "
        "4X E10.3",
        c[0], c[1], c[2], c[3], c[4]);
    for (int i = 0; i < 5; ++i) RP.LBCCOEF(i + 1) = 10.0 * c[i];
  } else if (RP.IVISC == 1) {
    for (int i = 0; i < 5; ++i) RP.LBCCOEF(i + 1) = DEFAULT_LBCCOEF[i];
  } else if (RP.IVISC == 2) {
    // The third value of each component record is then the component viscosity [cp].
    for (int k = 1; k <= NC; ++k) C.VCRIT(k) = std::pow(C.VCRIT(k), -0.25);
  }

  // 3.
  if (C.NP > SIZES.NPM) {
    write_fmt(2,
              "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READHC DUE TO ' "
              "'INSUFFICIENT ARRAY DIMENSION SIZE FOR PHASES' / 8X 'NPM' / 9X I2",
              SIZES.NPM);
    stop_at(np_place);
  }

  // 4. Equation of state and flash options.
  R.skip_comments();
  R.read("IEOS IPEM ISTAM IEST IVSP KI", E.IEOS, E.IPEM, E.ISTAM, E.IEST, E.IVSP, E.KI);
  write_eos_options();
  if (E.IEOS < 1 || E.IEOS > 3) readhc_refuse("EQUATION OF STATE IEOS MUST BE 1, 2 OR 3.", "  IEOS", E.IEOS);
  // Switches of the split: Gibbs-energy minimisation and the previous-composition estimates, on at 1.
  if (E.IPEM != 0 && E.IPEM != 1)
    readhc_refuse("MINIMISATION SWITCH IPEM OF THE PHASE SPLIT MUST BE 0 OR 1.", "  IPEM", E.IPEM);
  if (E.IEST != 0 && E.IEST != 1)
    readhc_refuse("PREVIOUS-COMPOSITION ESTIMATES IEST MUST BE 0 OR 1.", "  IEST", E.IEST);
  // The trial-phase derivatives of the minimisation stability test exist for IEOS 1 and 3 only.
  if (E.ISTAM == 1 && E.IEOS == 2)
    readhc_refuse("STABILITY TEST BY MINIMIZATION (ISTAM = 1) NEEDS IEOS = 1 OR 3.", " ISTAM", E.ISTAM);
  check_omegas(head);

  // 5. Volume shift: only with Peng-Robinson, and not with the aquifer option (the densities then
  //    apply the shift parameters themselves).
  bool ivsp_changed = false;
  if (E.IEOS == 1 && E.IVSP != 0) {
    E.IVSP = 1;
    echo_list_line("VOLUME SHIFT IS USED ONLY WITH PR EOS.");
  } else if (E.IEOS != 1 && E.IVSP > 0) {
    E.IVSP = 0;
    echo_list_line("IF PR EOS IS NOT USED, IVSP IS SET TO ZERO.");
    ivsp_changed = true;
  }
  if (AQUEOUS.IAQUIF == 1) {
    write_fmt(2,
              "/ 1X 'IVSP SHOULD BE ZERO WHEN AQUIFER OPTION IS ON.' / 1X ' THIS WILL ENABLE VOLUME SHIFT "
              "PARAMETERS TO ' / 1X ' BE APPLIED ONLY IN DENS SUBROUTINE.'");
    if (E.IVSP > 0) {
      E.IVSP = 0;
      ivsp_changed = true;
    }
  }
  if (ivsp_changed) write_eos_options();

  // 6. Normal boiling points, given in deg R, kept in K.
  if (E.KI == 1) {
    R.skip_comments();
    auto& TBOIL = FLASHCTL.TBOIL;
    R.read("TBOIL", values(TBOIL, NC));
    write_fmt(2, "/ 7X ' BOILING POINT (K) ' /");
    for (int k = 1; k <= NC; ++k) {
      write_fmt(2, "10X F10.4", fitted(TBOIL(k)));
      // The K-value factor of a component divides by 1/TB - 1/TC.
      if (!(TBOIL(k) > 0.0 && TBOIL(k) < COMPONENTS.TCRIT(k))) refuse_boiling_point(R, k, TBOIL(k));
      TBOIL(k) = TBOIL(k) * 5.0 / 9.0;
    }
  }

  // 7. Tolerances.
  R.skip_comments();
  R.read("TOLFLA TOLFLM TOLPD TOLSAM TOLSAS TOLSUM", E.TOLFLA, E.TOLFLM, E.TOLPD, E.TOLSAM, E.TOLSAS,
         E.TOLSUM);
  write_fmt(2, "/ 1X 4X 'TOLFLA' 4X 'TOLFLM' 5X 'TOLPD' 4X 'TOLSAM' 4X 'TOLSAS' 4X 'TOLSUM' / 1X 6E10.3",
            E.TOLFLA, E.TOLFLM, E.TOLPD, E.TOLSAM, E.TOLSAS, E.TOLSUM);

  // 8. Iteration limits.
  R.skip_comments();
  R.read("MAXFLA MAXFLM MAXPD MAXSAM MAXSAS", E.MAXFLA, E.MAXFLM, E.MAXPD, E.MAXSAM, E.MAXSAS);
  write_fmt(2, "/ 1X 4X 'MAXFLA' 4X 'MAXFLM' 5X 'MAXPD' 4X 'MAXSAM' 4X 'MAXSAS' 4X 'MAXSANR' / 1X 6I10",
            E.MAXFLA, E.MAXFLM, E.MAXPD, E.MAXSAM, E.MAXSAS);

  // 9. Vectorised two-phase flash.
  R.skip_comments();
  R.read("IVECFL TOLVFL MAXVFL", E.IVECFL, E.TOLVFL, E.MAXVFL);
  write_fmt(2, "/ 1X 4X 'IVECFL' 4X 'TOLVFL' 4X 'MAXVFL' / 1X I10 E10.3 I10", E.IVECFL, E.TOLVFL, E.MAXVFL);
  if (AQUEOUS.ISOLU == 1 && E.IVECFL == 1) echo_list_line("FOR HC SOLUBILITY, SELECT SCALAR FLASH IVECFL=0");
  E.IPHNORM = 0;
  // The list path (IVECFL = 1, or KI = 2 whose automatic switch turns it on) keeps the full flash only
  // for blocks already flagged for it: with ISINGL other than 0 and 1 nothing flags them again once a
  // step has cleared them. The vectorised flash needs at least one pass to settle a block.
  if (E.IVECFL == 1 || E.KI == 2) {
    const int ISINGL = RUNCONTROL.ISINGL;
    if (ISINGL != 0 && ISINGL != 1)
      readhc_refuse_at(isingl_place, "SINGLE-PHASE OPTION ISINGL MUST BE 0 OR 1 WITH THE VECTORISED FLASH.",
                       "ISINGL", ISINGL);
    if (E.MAXVFL < 1)
      readhc_refuse_at(R.value_place(2),
                       "ITERATION LIMIT MAXVFL MUST BE AT LEAST 1 WITH THE VECTORISED FLASH.", "MAXVFL",
                       E.MAXVFL);
  }

  // 10. Switch criteria from successive substitution to Newton.
  R.skip_comments();
  R.read("SWIPCC SWIPSA", E.SWIPCC, E.SWIPSA);
  write_fmt(2, "/ 1X 4X 'SWIPCC' 4X 'SWIPSA' / 1X 2E10.3", E.SWIPCC, E.SWIPSA);

  // 11. Oil-phase identification and phase tracking.
  R.skip_comments();
  R.read("IOIL ITRK DMSLIM", E.IOIL, E.ITRK, E.DMSLIM);
  write_fmt(2, "/ 1X 6X 'IOIL' 6X 'ITRK' 4X 'DMSLIM' / 1X 2I10 E10.2", E.IOIL, E.ITRK, E.DMSLIM);
  // The phase identification and tracking read the tracked component's mole fractions.
  if (E.ITRK < 1 || E.ITRK > NC) readhc_refuse("TRACKED COMPONENT ITRK MUST BE 1 TO NC.", "  ITRK", E.ITRK);

  // 12.
  FLASHCTL.SFLCUT = 1.0;
}

}  // namespace mrx
