// READRS, the relative-permeability section: the model-selection record, the J-function and
// interfacial-tension records, the aquifer banner, the dispatch to the parameter records of the chosen
// model, hysteresis and regions, and the trapping-parameter records.
#include "core/format.hpp"
#include "data/aqueous.hpp"
#include "data/components.hpp"
#include "data/relperm.hpp"
#include "input/param_sets.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

/// The model that reads no parameter records and has its region test after the hysteresis records.
constexpr int IPERM_NO_RECORDS = 8;
constexpr int IPERM_JERAULD = 6;
constexpr int IPERM_QVKR3P = 7;
/// Highest model number that reads the Corey-type sets.
constexpr int IPERM_LAST_COREY = 5;
/// Three phases at most: the records carry no values of the second hydrocarbon liquid.
constexpr int THREE_PHASES = 3;

constexpr std::string_view AQUIFER_BANNER =
    "/ 1X 'AQUIFER SEQUESTRATION OPTION IS SELECTED.' / 1X ' WATER IS TREATED AS A COMPONENT' / "
    "1X '   PHASE 1 = INACTIVE WATER' / 1X '   PHASE 2 = AQUIFER/RESERVOIR WATER' / 1X '   PHASE 3 = GAS' / "
    "/ "
    "1X '   COMPONENT 1 = CO2' / 1X '   COMPONENT 2 = WATER' / 1X '   COMPONENT 3+= OIL' / / "
    "1X ' USE S1RW=0.001 FOR PHASE 1 &' / 1X '  FOR PHASE 2 USE WATER/GAS PARAMETERS'";

}  // namespace

void readrs_relperm_section(ListReader& deck, ReadrsWork& w) {
  readrs_model_records(deck, w);
  readrs_model_parameters(deck, w);
}

void readrs_model_records(ListReader& deck, ReadrsWork& w) {
  auto& RP = RELPERM;
  const ReadrsVariant& v = *w.variant;
  deck.skip_comments();
  if (v.reads_IRTYPE) {
    deck.read("IPERM ICPRES ICAP IRPERM IRTYPE IHYST", RP.IPERM, RP.ICPRES, RP.ICAP, w.IRPERM, w.IRTYPE,
              RP.IHYST);
    write_fmt(ECHO_UNIT, v.options_echo, RP.IPERM, RP.ICPRES, RP.ICAP, w.IRPERM, w.IRTYPE, RP.IHYST);
  } else {
    deck.read("IPERM ICPRES ICAP IRPERM IHYST", RP.IPERM, RP.ICPRES, RP.ICAP, w.IRPERM, RP.IHYST);
    write_fmt(ECHO_UNIT, v.options_echo, RP.IPERM, RP.ICPRES, RP.ICAP, w.IRPERM, RP.IHYST);
  }
  if (v.refuses_negative_IHYST && RP.IHYST < 0) readrs_refuse_value("IHYST", RP.IHYST, "0 OR ABOVE");
  // A grid without layers has no per-layer form of the parameter sets.
  if (!v.layers && w.IRPERM == RECORD_PER_LAYER) readrs_refuse_value("IRPERM", w.IRPERM, "0, 2 OR 3");

  if (RP.ICPRES == 0) {
    if (v.capillary_heading_alone)
      write_fmt(ECHO_UNIT, "/ 8X 'EPC' 7X 'CPC' 4X 'RIFTWO' 4X 'RIFTWG' 4X 'RIFTWL' / 1X 5(1X F9.5)");
    else
      write_fmt(ECHO_UNIT, "/ 2X '----  NO CAPILLARY PRESSURE IS CHOSEN  -----'");
  }
  if (RP.ICPRES == 1) {
    deck.skip_comments();
    write_fmt(ECHO_UNIT, "/ 2X '-----               J-FUNCTION CAPILLARY PRESSURE IS CHOSEN  ----'");
    deck.read("EPC CPC", RP.EPC, RP.CPC);
    write_fmt(ECHO_UNIT, "/ 8X 'EPC' 7X 'CPC' / 1X 2(1X F9.5)", fitted(RP.EPC), fitted(RP.CPC));
  }
  if (RP.ICPRES != 0 || RP.ICAP != 0) {
    deck.skip_comments();
    if (COMPONENTS.NP <= THREE_PHASES) {
      deck.read("RIFTWO RIFTWG", RP.RIFTWO, RP.RIFTWG);
      write_fmt(ECHO_UNIT, "/ 8X 'RIFTWO' 4X 'RIFTWG' / 1X 2(1X F9.5)", fitted(RP.RIFTWO), fitted(RP.RIFTWG));
    } else {
      deck.read("RIFTWO RIFTWG RIFTWL", RP.RIFTWO, RP.RIFTWG, RP.RIFTWL);
      write_fmt(ECHO_UNIT, "/ 8X 'RIFTWO' 4X 'RIFTWG' 4X 'RIFTWL' / 1X 3(1X F9.5)", fitted(RP.RIFTWO),
                fitted(RP.RIFTWG), fitted(RP.RIFTWL));
    }
  }
}

void readrs_model_parameters(ListReader& deck, ReadrsWork& w) {
  auto& RP = RELPERM;
  const bool regions = w.variant->region_records && w.IRTYPE == 1;
  if (RP.IPERM != IPERM_NO_RECORDS) {
    // Regions take the place of the model and hysteresis records.
    if (regions) {
      readrs_region_records(deck, w);
      return;
    }
    if (AQUEOUS.IAQUIF == 1) write_fmt(ECHO_UNIT, AQUIFER_BANNER);
    if (RP.IPERM <= IPERM_LAST_COREY) {
      readrs_corey_sets(deck, w);
      if (RP.ICAP != 0) readrs_trapping_parameters(deck);
    } else if (RP.IPERM == IPERM_JERAULD) {
      readrs_jerauld_records(deck, w);
      if (RP.ICAP != 0) readrs_trapping_parameters(deck);
    } else if (RP.IPERM == IPERM_QVKR3P) {
      readrs_qvkr3p_records(deck, w);
    }
  }
  if (reads_hysteresis(*w.variant, RP.IHYST)) readrs_hysteresis_records(deck, w);
  if (regions) readrs_region_records(deck, w);
}

void readrs_trapping_parameters(ListReader& deck) {
  auto& RP = RELPERM;
  deck.skip_comments();
  deck.read("T11 T12 T211 T221 T212 T222", RP.T11, RP.T12, RP.T211, RP.T221, RP.T212, RP.T222);
  write_fmt(ECHO_UNIT, "/ 8X 'T11' 7X 'T12' 6X 'T211' 6X 'T221' 6X 'T212' 6X 'T222' / 1X 6(1X E9.2)", RP.T11,
            RP.T12, RP.T211, RP.T221, RP.T212, RP.T222);
  deck.skip_comments();
  if (COMPONENTS.NP <= THREE_PHASES) {
    deck.read("T31 T32", RP.T31, RP.T32);
    write_fmt(ECHO_UNIT, "/ 8X 'T31' 7X 'T32' / 1X 2(1X E9.2)", RP.T31, RP.T32);
  } else {
    deck.read("T31 T32 T411 T421 T412 T422", RP.T31, RP.T32, RP.T411, RP.T421, RP.T412, RP.T422);
    write_fmt(ECHO_UNIT, "/ 8X 'T31' 7X 'T32' 6X 'T411' 6X 'T421' 6X 'T412' 6X 'T422' / 1X 6(1X E9.2)",
              RP.T31, RP.T32, RP.T411, RP.T421, RP.T412, RP.T422);
  }
}

}  // namespace mrx
