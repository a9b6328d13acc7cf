// READHC, tracer and process records: the tracer switch and, with tracers on, the tracer definitions,
// diffusivities, flowing fractions, effective salinity and adsorption data, the polymer option, oil
// dissolution in water with its equilibrium table, rates and interfacial-tension data, and the foam
// option with the data of the chosen foam model.
#include <cmath>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/record.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "fluid/readhc_steps.hpp"

namespace mrx {

namespace {

constexpr const char* ERROR_HEAD =
    "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:' / ";

// The codes of a tracer definition and the coefficients whose sign is physical.
constexpr ValueRange TRACER_TYPE{1.0, 3.0, false, false, "1 (WATER), 2 (OIL) OR 3 (GAS)"};
constexpr ValueRange TRACER_UNIT{1.0, 3.0, false, false, "1 (PPM), 2 (DPM/LITR) OR 3 (MEQ/ML)"};
constexpr ValueRange ADSORPTION_PATH{0.0, 2.0, false, false,
                                     "0 (REVERSIBLE), 1 (IRREVERSIBLE) OR 2 (FALLS WITH THE SALINITY TERM)"};
/// The tracer switch: a negative value, like 0, reads no tracer records.
constexpr ValueRange TRACER_SWITCH{-NO_BOUND, 1.0, false, false, "1 OR BELOW (0 OR BELOW: NO TRACERS)"};
/// The foam model: a negative value, like 0, selects none.
constexpr ValueRange FOAM_MODEL{-NO_BOUND, 3.0, false, false, "3 OR BELOW (0 OR BELOW: NO FOAM)"};

/// Value k (0-based) of the record the last reader read, named item(t), lies in r.
void check_tracer_value(std::string_view item, int t, double value, const ValueRange& r, long k) {
  check_read_value("READHC", std::string(item) + "(" + std::to_string(t) + ")", value, r, k);
}

/// A tracer number given for a carrier (cation, polymer, surfactant, foam) must name a defined tracer:
/// it indexes the tracer tables.
void check_tracer_number(std::string_view name, int number) {
  if (number < 1 || number > TRACERS.NCTR)
    readhc_refuse("TRACER NUMBER " + std::string(name) + " IS NOT ONE OF THE TRACERS 1 TO NCTR.",
                  "  " + std::string(name), number);
}

/// A cation tracer of the effective salinity: 0 or less means none, a number above NCTR is refused.
void check_cation_number(std::string_view name, int number, const InputPlace& place) {
  if (number > TRACERS.NCTR)
    readhc_refuse_at(place, "TRACER NUMBER " + std::string(name) + " IS NOT ONE OF THE TRACERS 1 TO NCTR.",
                     "  " + std::string(name), number);
}

/// Half 1 or 2 of the 8-character name of tracer t, for the A4 A4 echo layouts; blank for no tracer.
FixedString<4> tracer_name(int t, int half) {
  if (t < 1) return FixedString<4>("    ");
  return FixedString<4>(TRACERS.NAMET(t).view().substr(4 * (half - 1), 4));
}

std::vector<FixedString<4>> tracer_name_halves() {
  std::vector<FixedString<4>> names;
  for (int t = 1; t <= TRACERS.NCTR; ++t) {
    names.push_back(tracer_name(t, 1));
    names.push_back(tracer_name(t, 2));
  }
  return names;
}

void set_unit_texts(int t) {
  auto& T = TRACERS;
  switch (T.IUNIT(t)) {
    case 1:
      T.TRUNITC(t) = "     PPM";
      T.TRUNITQ(t) = " LB-MASS";
      break;
    case 2:
      T.TRUNITC(t) = "DPM/LITR";
      T.TRUNITQ(t) = "     DPM";
      break;
    case 3:
      T.TRUNITC(t) = "  meq/ml";
      T.TRUNITQ(t) = "     meq";
      break;
    default:
      break;
  }
}

/// Steps 2 to 9: tracer definitions, diffusivities, flowing fractions, effective salinity, adsorption.
void read_tracer_definitions(ListReader& R) {
  auto& T = TRACERS;
  const int NP = COMPONENTS.NP;

  R.skip_comments();
  R.read("NCTR", T.NCTR);
  write_fmt(2, "/ 7X 'NCTR' / 1X I10", T.NCTR);
  if (SIZES.NCMT < T.NCTR) {
    write_fmt(2,
              "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READHC DUE TO' / 1X ' INSUFFICIENT "
              "ARRAY DIMENSION SIZE FOR TRACERS' / 8X ' NCMT IN PARAMETER ' / 9X I2",
              SIZES.NCMT);
    stop_at_last_read();
  }
  // The tracer records that follow hold NCTR entries each.
  if (T.NCTR < 1)
    readhc_refuse("NUMBER OF TRACERS NCTR MUST BE AT LEAST 1 WITH TRACERS ON.", "  NCTR", T.NCTR);
  const int NCTR = T.NCTR;

  R.skip_comments();
  for (int t = 1; t <= NCTR; ++t) {
    FixedString<4> first, second;
    read_name_line(R, first, second);
    T.NAMET(t) = first.str() + second.str();
  }
  write_fmt(2, "/ 6X 'NAMET'");
  for (int t = 1; t <= NCTR; ++t) write_fmt(2, "3X A4 A4", tracer_name(t, 1), tracer_name(t, 2));

  R.skip_comments();
  {
    RecordItems rec;
    for (int t = 1; t <= NCTR; ++t)
      rec.add("ITYPET", t, T.ITYPET(t))
          .add("IUNIT", t, T.IUNIT(t))
          .add("IPGT", t, T.IPGT(t))
          .add("RKT", t, T.RKT(t))
          .add("BI", t, T.BI(t))
          .add("RLAMDA", t, T.RLAMDA(t))
          .add("ICAPFL", t, T.ICAPFL(t));
    rec.read(R);
  }
  // The partition coefficients and the decay constant are ratios and rates of a positive amount; a gas
  // tracer divides by its equilibrium ratio RKT / PRES + BI, which must stay above 0 at every pressure.
  for (int t = 1; t <= NCTR; ++t) {
    const long k = 7L * (t - 1);
    check_tracer_value("ITYPET", t, T.ITYPET(t), TRACER_TYPE, k);
    check_tracer_value("IUNIT", t, T.IUNIT(t), TRACER_UNIT, k + 1);
    check_tracer_value("IPGT", t, T.IPGT(t), OFF_OR_ON, k + 2);
    check_tracer_value("RKT", t, T.RKT(t), NON_NEGATIVE, k + 3);
    if (T.ITYPET(t) == 3 && T.IPGT(t) == 1)
      check_tracer_value("BI", t, T.BI(t),
                         T.RKT(t) > 0.0
                             ? NON_NEGATIVE
                             : ValueRange{0.0, NO_BOUND, true, false,
                                          "ABOVE 0 WITH RKT 0 (THE EQUILIBRIUM RATIO RKT / PRES + BI)"},
                         k + 4);
    check_tracer_value("RLAMDA", t, T.RLAMDA(t), NON_NEGATIVE, k + 5);
  }
  write_fmt(2, "/ 5X 'ITYPET' 6X 'IUNIT' 7X 'IPGT' 12X 'RKT' 9X 'BI' 9X 'RLAMDA' 5X 'ICAPFL'");
  for (int t = 1; t <= NCTR; ++t) {
    write_fmt(2, "6X I5 6X I5 6X I5 1X F14.6 3X F8.4 1X F14.6 6X I5", T.ITYPET(t), T.IUNIT(t), T.IPGT(t),
              fitted(T.RKT(t)), fitted(T.BI(t)), fitted(T.RLAMDA(t)), T.ICAPFL(t));
    set_unit_texts(t);
  }

  // Molecular diffusivities, one record per phase; none below 0.
  R.skip_comments();
  const auto names = tracer_name_halves();
  write_fmt(2, "/ 1X 'MOLECULAR DIFFUSIVITIES FOR TRACERS:' / 2X 'PHASE NO.' 1X 'TRACER NAME'");
  write_fmt(2, "12X 10(2X A4 A4)", std::span<const FixedString<4>>(names));
  for (int K = 1; K <= NP; ++K) {
    RecordItems rec;
    const auto item = [K](int t) { return "DIFFT(" + std::to_string(K) + "," + std::to_string(t) + ")"; };
    for (int t = 1; t <= NCTR; ++t) rec.add(item(t), T.DIFFT(K, t));
    rec.read(R);
    for (int t = 1; t <= NCTR; ++t) check_read_value("READHC", item(t), T.DIFFT(K, t), NON_NEGATIVE, t - 1);
    std::vector<double> row(NCTR);
    for (int t = 1; t <= NCTR; ++t) row[t - 1] = T.DIFFT(K, t);
    write_fmt(2, "10X I1 10(2X F9.4)", K, fitted(std::span<const double>(row)));
  }

  // Flowing fractions and mass-transfer coefficients, one record per phase.
  R.skip_comments();
  write_fmt(
      2,
      "/ 1X 'FLOWING FRACTIONS:  LOWER    UPPER ,    MASS' ' TRANSFER COEFFICENTS' / 2X 'PHASE NO.' 30X "
      "'TRACER NAME'");
  write_fmt(2, "21X 'FFL' 10X 'FFH' 10(6X A4 A4)", std::span<const FixedString<4>>(names));
  for (int K = 1; K <= NP; ++K) {
    RecordItems rec;
    rec.add("FFL", K, T.FFL(K)).add("FFH", K, T.FFH(K));
    for (int t = 1; t <= NCTR; ++t)
      rec.add("RMTCT(" + std::to_string(K) + "," + std::to_string(t) + ")", T.RMTCT(K, t));
    rec.read(R);
    check_read_value("READHC", "FFL(" + std::to_string(K) + ")", T.FFL(K), FRACTION, 0);
    check_read_value("READHC", "FFH(" + std::to_string(K) + ")", T.FFH(K), FRACTION, 1);
    for (int t = 1; t <= NCTR; ++t)
      check_read_value("READHC", "RMTCT(" + std::to_string(K) + "," + std::to_string(t) + ")", T.RMTCT(K, t),
                       NON_NEGATIVE, t + 1);
    T.FFDIF(K) = T.FFH(K) - T.FFL(K);
    std::vector<double> row(NCTR);
    for (int t = 1; t <= NCTR; ++t) row[t - 1] = T.RMTCT(K, t);
    write_fmt(2, "10X I1 2(1X F12.4) 10(2X F12.4)", K, fitted(T.FFL(K)), fitted(T.FFH(K)),
              fitted(std::span<const double>(row)));
  }

  // Effective salinity of the adsorption.
  R.skip_comments();
  R.read("NTRCAT1 NTRCAT2 BETASE CSE1", T.NTRCAT1, T.NTRCAT2, T.BETASE, T.CSE1);
  check_cation_number("NTRCAT1", T.NTRCAT1, R.value_place(0));
  check_cation_number("NTRCAT2", T.NTRCAT2, R.value_place(1));
  write_fmt(2,
            "/ 1X 'EFFECTIVE SALINITY FOR TRACER ADSORPTIONS:' / 2X 'MONOVALENT CATION' 4X 'DIVALENT CATION' "
            "10X 'BETASE' 12X 'CSE1'");
  write_fmt(2, "7X A4 A4 13X A4 A4 7X E11.4 5X E11.4", tracer_name(T.NTRCAT1, 1), tracer_name(T.NTRCAT1, 2),
            tracer_name(T.NTRCAT2, 1), tracer_name(T.NTRCAT2, 2), T.BETASE, T.CSE1);

  // Adsorption, tracer by tracer.
  R.skip_comments();
  {
    RecordItems rec;
    for (int t = 1; t <= NCTR; ++t)
      rec.add("A1ADT", t, T.A1ADT(t))
          .add("A2ADT", t, T.A2ADT(t))
          .add("BADT", t, T.BADT(t))
          .add("IADIRV", t, T.IADIRV(t));
    rec.read(R);
  }
  // The adsorption capacity A1ADT + A2ADT Cse holds a positive amount on the rock.
  for (int t = 1; t <= NCTR; ++t) {
    const long k = 4L * (t - 1);
    check_tracer_value("A1ADT", t, T.A1ADT(t), NON_NEGATIVE, k);
    check_tracer_value("A2ADT", t, T.A2ADT(t), NON_NEGATIVE, k + 1);
    check_tracer_value("IADIRV", t, T.IADIRV(t), ADSORPTION_PATH, k + 3);
  }
  // The Langmuir denominator 1 + BADT C must stay positive for every concentration.
  for (int t = 1; t <= NCTR; ++t) {
    if (T.BADT(t) >= 0.0) continue;
    const std::string label = "BADT(" + std::to_string(t) + ")";
    write_line(2, "");
    write_line(2, " ***** ERROR *****");
    write_line(2, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:");
    write_line(2, "  ADSORPTION COEFFICIENT " + label + " MUST NOT BE NEGATIVE.");
    write_line(2, "          " + label);
    write_fmt(2, "12X E11.4", T.BADT(t));
    stop_at(R.value_place(4L * (t - 1) + 2));
  }
  write_fmt(2,
            "/ 1X 'TRACER ADSORPTIONS:' / 2X 'TRACER NAME' 10X 'A1ADT' 10X 'A2ADT' 11X 'BADT' 5X 'IADIRV'");
  for (int t = 1; t <= NCTR; ++t)
    write_fmt(2, "5X A4 A4 1X F14.6 1X F14.6 1X F14.6 6X I5", tracer_name(t, 1), tracer_name(t, 2),
              fitted(T.A1ADT(t)), fitted(T.A2ADT(t)), fitted(T.BADT(t)), T.IADIRV(t));
}

/// Step 10: the polymer option; a polymer tracer that is not a water tracer switches it off.
void read_polymer(ListReader& R) {
  auto& P = POLYMER;
  R.skip_comments();
  R.read("IFPLYT", P.IFPLYT);
  check_read_value("READHC", "IFPLYT", P.IFPLYT, OFF_OR_ON);
  if (P.IFPLYT != 1) {
    write_fmt(2, "/ 5X 'IFPLYT' / 9X I2 / 1X 'POLYMER OPTION IS NOT SELECTED'", P.IFPLYT);
    return;
  }
  write_fmt(2, "/ 5X 'IFPLYT' / 9X I2 / 1X 'POLYMER OPTION IS ON'", P.IFPLYT);
  // The aqueous viscosity mixing of the gas-solubility option would overwrite the polymer solution
  // viscosity every step.
  if (AQUEOUS.ISOLU == 1)
    readhc_refuse("THE POLYMER OPTION (IFPLYT = 1) CANNOT BE USED WITH GAS SOLUBILITY (ISOLU = 1).",
                  "  IFPLYT", P.IFPLYT);
  R.skip_comments();
  R.read("NPOLYT", P.NPOLYT);
  check_tracer_number("NPOLYT", P.NPOLYT);
  write_fmt(2, "1X 'TRACER NO' I5 '( ' A4 A4 ' ) IS A POLYMER '", P.NPOLYT, tracer_name(P.NPOLYT, 1),
            tracer_name(P.NPOLYT, 2));
  R.skip_comments();
  R.read("AP1 AP2 AP3 SSLOPE", P.AP1, P.AP2, P.AP3, P.SSLOPE);
  write_fmt(2, "1X 7X 'AP1' 7X 'AP2' 7X 'AP3' 4X 'SSLOPE' / 1X 4E10.3", P.AP1, P.AP2, P.AP3, P.SSLOPE);
  R.skip_comments();
  R.read("GAMMAC GAMHF POWN", P.GAMMAC, P.GAMHF, P.POWN);
  write_fmt(2, "1X 4X 'GAMMAC' 4X ' GAMHF' 4X '  POWN' / 1X 2E10.3 F10.3", P.GAMMAC, P.GAMHF, fitted(P.POWN));
  R.skip_comments();
  R.read("EPRPLY BRK CRK", P.EPRPLY, P.BRK, P.CRK);
  write_fmt(2, "1X 4X 'EPRPLY' 4X '   BRK' 4X '   CRK' / 1X F10.3 2E10.3", fitted(P.EPRPLY), P.BRK, P.CRK);
  // The polymer's share of the pore space: its concentrations divide by it.
  check_read_value("READHC", "EPRPLY", P.EPRPLY, {0.0, 1.0, true, false, "ABOVE 0 AND AT MOST 1"}, 0);
  if (TRACERS.ITYPET(P.NPOLYT) != 1) {
    P.IFPLYT = 0;
    write_fmt(2,
              "1X '***** WARNING *****' / 1X 'TRACER ' I3 ' IS NOT A WATER TRACER' / 1X 'POLYMER OPTION IS "
              "NOT USED'",
              P.NPOLYT);
  }
}

/// Step 11: oil dissolution in water, its equilibrium table, rates and interfacial-tension data.
void read_oil_dissolution(ListReader& R) {
  auto& AQ = AQUEOUS;
  auto& IS = IFTSURF;
  const auto& C = COMPONENTS;
  const int NC = C.NC;
  R.skip_comments();
  R.read("IFOSW", AQ.IFOSW);
  check_read_value("READHC", "IFOSW", AQ.IFOSW, OFF_OR_ON);
  if (AQ.IFOSW != 1) {
    write_fmt(2, "/ 6X 'IFOSW' / 9X I2 / 1X 'OIL DISSOLUTION OPTION IS NOT' ' SELECTED'", AQ.IFOSW);
    return;
  }
  write_fmt(2, "/ 6X 'IFOSW' / 9X I2 / 1X 'OIL DISSOLUTION OPTION IS ON'", AQ.IFOSW);

  R.skip_comments();
  R.read("NSURFT", IS.NSURFT);
  check_tracer_number("NSURFT", IS.NSURFT);
  write_fmt(2, "3X 'TRACER NO' I5 '( ' A4 A4 ' ) IS A SURFACTANT '", IS.NSURFT, tracer_name(IS.NSURFT, 1),
            tracer_name(IS.NSURFT, 2));

  R.skip_comments();
  R.read("NOSWT", IS.NOSWT);
  write_fmt(2, "5X 'EQ. OIL DISSOLUTION TABLE: ROSWT' / 7X 'NOSWT' / 8X I2", IS.NOSWT);
  if (SIZES.NOSWTM < IS.NOSWT) {
    write_fmt(
        2,
        "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READHC DUE TO ' 'INSUFFICIENT ARRAY "
        "DIMENSION SIZE FOR OIL ' 'DISSLUTION TABLE' / 7X 'NOSWTM' / 8X I2",
        SIZES.NOSWTM);
    stop_at_last_read();
  }
  const int NOSWT = IS.NOSWT;
  if (NOSWT > 0) {
    R.skip_comments();
    std::vector<FixedString<4>> names = {tracer_name(IS.NSURFT, 1), tracer_name(IS.NSURFT, 2)};
    for (const auto& h : component_name_halves()) names.push_back(h);
    write_fmt(2, "1X 'SURF. CONC.' 1X 'PART. COEFF.' / 1X '    SRFT   ' 1X 'ROSWT(COMPONENT)'");
    write_fmt(2, "3X 11(2X A4 A4)", std::span<const FixedString<4>>(names));
    for (int J = 1; J <= NOSWT; ++J) {
      RecordItems rec;
      rec.add("SRFT", J, AQ.SRFT(J));
      for (int K = 1; K <= NC; ++K)
        rec.add("ROSWT(" + std::to_string(J) + "," + std::to_string(K) + ")", AQ.ROSWT(J, K));
      rec.read(R);
      std::vector<double> row{AQ.SRFT(J)};
      for (int K = 1; K <= NC; ++K) row.push_back(AQ.ROSWT(J, K));
      write_fmt(2, "3X 11F10.6", fitted(std::span<const double>(row)));
      // An oil of one component dissolves by the closed form of the equilibrium, which divides by
      // 1 - K and leaves no water in the aqueous phase from K = 1 on.
      if ((NC == 1 || C.NCDIST == 1) && !(AQ.ROSWT(J, 1) < 1.0))
        readhc_refuse_value_at(R.value_place(1),
                               "PARTITION COEFFICIENT ROSWT OF A ONE-COMPONENT OIL MUST BE BELOW 1.",
                               "ROSWT(" + std::to_string(J) + ",1)", AQ.ROSWT(J, 1));
    }
    // Slope of each partition coefficient against the surfactant concentration; 0 on the first row and
    // where two rows share a concentration.
    for (int K = 1; K <= NC; ++K) {
      AQ.ROSWTD(1, K) = 0.0;
      for (int J = 2; J <= NOSWT; ++J) {
        const double dc = AQ.SRFT(J) - AQ.SRFT(J - 1);
        AQ.ROSWTD(J, K) = std::fabs(dc) > CONSTANTS.EPS10 ? (AQ.ROSWT(J, K) - AQ.ROSWT(J - 1, K)) / dc : 0.0;
      }
    }
  }

  R.skip_comments();
  R.read("RATEM", values(AQ.RATEM, NC));
  write_fmt(2, "5X 'LIMITED MASS TRANSFER RATES: RATEM(K)'");
  const auto cnames = component_name_halves();
  write_fmt(2, "3X 11(2X A4 A4)", std::span<const FixedString<4>>(cnames));
  write_fmt(2, "3X 11F10.6", fitted(items(AQ.RATEM, NC)));

  R.skip_comments();
  R.read("IFT G21 G22 G23 CHUH", IS.IFT, IS.G21, IS.G22, IS.G23, IS.CHUH);
  R.skip_comments();
  R.read("CS PS DENSS SCMC", IS.CS, IS.PS, IS.DENSS, IS.SCMC);
  write_fmt(
      2,
      "1X 4X '   IFT' 4X '   G21' 4X '   G22' 4X '   G23' 4X '  CHUH' / 1X I6 4E10.3 / 1X 4X '    CS' 4X "
      "'    PS' 4X ' DENSS' 4X '  SCMC' / 1X 4E10.3",
      IS.IFT, IS.G21, IS.G22, IS.G23, IS.CHUH, IS.CS, IS.PS, IS.DENSS, IS.SCMC);
}

/// The foam tracer of every model: its number, echo and the two tests (a water tracer in ppm).
void read_foam_tracer(ListReader& R) {
  auto& F = FOAM;
  const auto& T = TRACERS;
  R.skip_comments();
  R.read("NFOAMT", F.NFOAMT);
  check_tracer_number("NFOAMT", F.NFOAMT);
  write_fmt(2, "/ 3X 'TRACER NO.' I2 ' (' A4 A4 ') IS FOAM.'", F.NFOAMT, tracer_name(F.NFOAMT, 1),
            tracer_name(F.NFOAMT, 2));
  if (T.ITYPET(F.NFOAMT) > 1) {
    write_fmt(
        2,
        "/ 1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:' / 1X ' FOAM WAS NOT "
        "TREATED AS A WATER TRACER.' / 8X '  ITYPET(NFOAMT)' / 12X I2",
        T.ITYPET(F.NFOAMT));
    stop_at_last_read();
  }
  if (T.IUNIT(F.NFOAMT) > 1) {
    write_fmt(
        2,
        "/ 1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:' / 1X ' PPM WAS NOT THE "
        "UNIT FOR THE FOAM.' / 8X '  IUNIT(NFOAMT)' / 12X I2",
        T.IUNIT(F.NFOAMT));
    stop_at_last_read();
  }
}

/// Foam model 1: generation limits and the resistance-factor tables.
void read_foam_table_model(ListReader& R) {
  auto& F = FOAM;
  const double PPM = CONSTANTS.PPM;
  R.skip_comments();
  R.read("CSLIM SOLIM SWLIM SGLIM VGLIM RMOBMI", F.CSLIM, F.SOLIM, F.SWLIM, F.SGLIM, F.VGLIM, F.RMOBMI);
  write_fmt(
      2,
      "/ 5X 'CSLIM' 5X 'SOLIM' 5X 'SWLIM' 5X 'SGLIM' 6X 'VGLIM' 6X 'RMOBMI' / 4X F6.1 3(5X F5.3) 4X F7.4 5X "
      "F7.4",
      fitted(F.CSLIM), fitted(F.SOLIM), fitted(F.SWLIM), fitted(F.SGLIM), fitted(F.VGLIM), fitted(F.RMOBMI));
  // The floor of the gas-foam mobility: the model divides the gas relative permeability by it.
  if (F.RMOBMI <= 0.0)
    readhc_refuse_value_at(R.value_place(5), "SMALLEST GAS-FOAM MOBILITY RMOBMI MUST BE ABOVE 0.", "  RMOBMI",
                           F.RMOBMI);
  F.CSLIM = F.CSLIM / PPM;

  R.skip_comments();
  R.read("NQUA NCON NVEL", F.NQUA, F.NCON, F.NVEL);
  write_fmt(2, "/ 5X 'NQUA' 5X 'NCON' 5X 'NVEL' / 3(5X I4)", F.NQUA, F.NCON, F.NVEL);
  const auto& S = SIZES;
  if (S.INQUA < F.NQUA) {
    write_fmt(2,
              std::string(ERROR_HEAD) +
                  "1X ' INSUFFICIENT NUMBERS OF TABLE FOR FOAM QUALITY' / 8X '  INQUA' / 11X I2",
              S.INQUA);
    stop_at_last_read();
  }
  if (S.INCON < F.NCON || S.INVEL < F.NVEL) {
    write_fmt(
        2,
        std::string(ERROR_HEAD) +
            "1X ' INSUFFICIENT TABLE SIZE FOR RESISTANCE FACTOR' / 8X '  INCON' 5X 'INVEL' / 11X I2 8X I2",
        S.INCON, S.INVEL);
    stop_at_last_read();
  }
  // Each table holds one record of NCON concentrations.
  if (F.NQUA >= 1 && F.NCON < 1)
    readhc_refuse("FOAM TABLE CONCENTRATIONS NCON MUST BE AT LEAST 1.", "  NCON", F.NCON);
  const int NCON = F.NCON;
  for (int IQ = 1; IQ <= F.NQUA; ++IQ) {
    R.skip_comments();
    R.read("TQUA", F.TQUA(IQ));
    write_fmt(2, "/ 5X 'FOAM RESISTANCE FACTOR TABLE #' I2 / 11X 'TQUA (%)' / 10X F5.1", IQ,
              fitted(F.TQUA(IQ)));

    R.skip_comments();
    R.read("TCON", values(&F.TCON(1, IQ), NCON));
    write_fmt(2, "/ 17X 'TCON (PPM)'");
    write_fmt(2, "10X 6(5X F6.1)", fitted(items(&F.TCON(1, IQ), NCON)));
    for (int ic = 1; ic <= NCON; ++ic) F.TCON(ic, IQ) = F.TCON(ic, IQ) / PPM;

    R.skip_comments();
    write_fmt(2, "/ 1X 'TVEL (FT/D)' 5X 'TRES'");
    for (int IV = 1; IV <= F.NVEL; ++IV) {
      RecordItems rec;
      rec.add("TVEL", IV, F.TVEL(IV, IQ));
      for (int ic = 1; ic <= NCON; ++ic)
        rec.add("TRES(" + std::to_string(IV) + "," + std::to_string(ic) + "," + std::to_string(IQ) + ")",
                F.TRES(IV, ic, IQ));
      rec.read(R);
      std::vector<double> row(NCON);
      for (int ic = 1; ic <= NCON; ++ic) row[ic - 1] = F.TRES(IV, ic, IQ);
      write_fmt(2, "5X F5.2 6(5X F6.1)", fitted(F.TVEL(IV, IQ)), fitted(std::span<const double>(row)));
    }
  }
  for (int n = 1; n <= GRID.NB; ++n) {
    F.IFOAMTRK(n) = 0;
    F.VISFOAM(n) = 0.0;
    F.RMOBFOAM(n) = 0.0;
  }
  F.IFOAMX = 0;
}

/// Foam model 2: the mobility-reduction-factor parameters.
void read_foam_mrf_model(ListReader& R) {
  auto& F = FOAM;
  R.skip_comments();
  R.read("CSTAR SOSTAR RFMAX VELGR SHRTN EPXLO", F.CSTAR, F.SOSTAR, F.RFMAX, F.VELGR, F.SHRTN, F.EPXLO);
  write_fmt(2, "/ 1X 'CSTAR (PPM)' 6X 'SOSTAR' 7X 'RFMAX' 7X 'VELGR' 7X 'SHRTN' 7X 'EPXLO' / 6(1X F11.4)",
            fitted(F.CSTAR), fitted(F.SOSTAR), fitted(F.RFMAX), fitted(F.VELGR), fitted(F.SHRTN),
            fitted(F.EPXLO));
  // The thinned factor divides by VELGR and the band formula by EPXLO.
  if (F.VELGR <= 0.0)
    readhc_refuse_value_at(R.value_place(3), "REFERENCE GAS VELOCITY VELGR MUST BE ABOVE 0.", "  VELGR",
                           F.VELGR);
  if (F.EPXLO <= 0.0)
    readhc_refuse_value_at(R.value_place(5), "HALF-WIDTH EPXLO OF THE WATER-SATURATION BAND MUST BE ABOVE 0.",
                           "  EPXLO", F.EPXLO);
  F.CSTAR = F.CSTAR / CONSTANTS.PPM;
  R.skip_comments();
  R.read("SWSTAR", F.SWSTAR);
  write_fmt(2, "/ 5X ' SWSTAR ' / 1(5X F7.4)", fitted(F.SWSTAR));
  for (int n = 1; n <= GRID.NB; ++n) F.IFOAMTRK(n) = 0;
  F.IFOAMX = 0;
}

/// Foam model 3: the population-balance parameters.
void read_foam_population_model(ListReader& R) {
  auto& F = FOAM;
  F.IFO3TRC = 0;
  R.skip_comments();
  // PCSM (psia) is the fifth value, CF3SR (ppm, a concentration like the surfactant it is compared with)
  // the sixth; only CF3SR is held as a mass fraction.
  R.read("AKFP0 AKFM0 AKFM20 ANFS PCSM CF3SR ALPHF XTRPF SOLIM", F.AKFP0, F.AKFM0, F.AKFM20, F.ANFS, F.PCSM,
         F.CF3SR, F.ALPHF, F.XTRPF, F.SOLIM);
  R.skip_comments();
  R.read("IFO3LE BETAF", F.IFO3LE, F.BETAF);
  write_fmt(
      2,
      "/ 7X 'AKFP0[day^(1/3).ft^(-13/3)]' 4X E12.4 / 7X 'AKFM0[ft^(-1)]' 17X E12.4 / 7X 'AKFM20[ft^(-1)]' "
      "16X "
      "E12.4 / 7X 'ANFS[ft^(-3)]' 18X E12.4 / 7X 'PCSM[Psia]' 21X E12.4 / 7X 'CF3SR[ppm]' 21X E12.4 / 7X "
      "'ALPHF[cp.(day^(-1/3).ft^(10/3)]' 1X E12.4 / 7X 'XTRPF[-]' 23X E12.4 / 7X 'SOLIM[-]' 23X E12.4",
      F.AKFP0, F.AKFM0, F.AKFM20, F.ANFS, F.PCSM, F.CF3SR, F.ALPHF, F.XTRPF, F.SOLIM);
  write_fmt(2, "7X 'IFO3LE  ' 24X I2 / 7X 'BETAF   ' 23X E12.4", F.IFO3LE, F.BETAF);
  F.CF3SR = F.CF3SR / CONSTANTS.PPM;
  F.PCSM_AUX = 3.0;
}

/// Steps 12, 13: the foam option and the data of the chosen model.
void read_foam(ListReader& R) {
  auto& F = FOAM;
  R.skip_comments();
  R.read("IFOAM", F.IFOAM);
  check_read_value("READHC", "IFOAM", F.IFOAM, FOAM_MODEL);
  write_fmt(2, "/ 6X 'IFOAM' / 9X I2", F.IFOAM);
  if (F.IFOAM <= 0) {
    write_fmt(2, "1X 'FOAM OPTION IS NOT SELECTED'");
    return;
  }
  write_fmt(2, "1X 'FOAM OPTION IS SELECTED'");
  read_foam_tracer(R);
  switch (F.IFOAM) {
    case 1:
      read_foam_table_model(R);
      break;
    case 2:
      read_foam_mrf_model(R);
      break;
    case 3:
      read_foam_population_model(R);
      break;
    default:
      break;
  }
}

}  // namespace

void readhc_processes(ListReader& R) {
  auto& T = TRACERS;
  R.skip_comments();
  R.read("IFLAGT", T.IFLAGT);
  check_read_value("READHC", "IFLAGT", T.IFLAGT, TRACER_SWITCH);
  if (T.IFLAGT == 0) {
    write_fmt(2, "/ 5X 'IFLAGT' / 9X I2 / 1X 'TRACER OPTION IS NOT SELECTED'", T.IFLAGT);
    return;
  }
  write_fmt(2, "/ 5X 'IFLAGT' / 9X I2 / 1X 'TRACER OPTION IS ON'", T.IFLAGT);
  // The tracer step moves tracer through the Cartesian neighbour table and face fluxes, which the
  // element and corner-point grids do not fill: there the tracers would never leave their blocks.
  const int IGEOM = GRID.IGEOM;
  if (T.IFLAGT == 1 && (IGEOM == 20 || IGEOM == 30 || IGEOM == 50))
    readhc_refuse("TRACERS (IFLAGT = 1) ARE NOT AVAILABLE ON GRID TYPE " + std::to_string(IGEOM) + ".",
                  "  IFLAGT", T.IFLAGT);
  if (T.IFLAGT < 0) return;

  read_tracer_definitions(R);
  read_polymer(R);
  read_oil_dissolution(R);
  read_foam(R);
}

}  // namespace mrx
