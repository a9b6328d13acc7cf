// S3_WRITE_TABLE: the grid vectors of TEST.S3TAB at a TABLE time (the row under the TABLE cursor),
// after the vector catalogue on the first call of the run.
#include <cmath>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/reports.hpp"
#include "output/s3_records.hpp"

namespace mrx {

namespace {

constexpr int TAB = S3TAB_UNIT;
constexpr int NAME_WIDTH = 16;
constexpr int UNIT_WIDTH = 16;
// Texts longer than the width are cut. The longest phase and component descriptions need more than
// 40 characters: "CONCENTRATION IN PHASE 4 OF COMPONENT " is 38 before a name of up to four
// characters, 42 in all.
constexpr int DESCRIPTION_WIDTH = 64;

/// The catalogue tables, filled on the first call.
struct Catalogue {
  std::vector<std::string> names, units, descriptions;
};

/// Walks the vectors of the file in their order. For each: emit(name, unit, description, listed,
/// written, values), where `listed` says whether the catalogue holds it, `written` whether this call
/// writes it and values() gives its per-block values (called only when it is written).
template <class Emit>
void walk_vectors(const TableRowFlags& row, Emit&& emit) {
  const auto& C = COMPONENTS;
  const auto& B = BLOCKSTATE;
  const auto& T = TRACERS;
  const auto& AQ = AQUEOUS;
  const auto& GM = GEOMECH;
  const int NB = GRID.NB;
  // Phase 4 takes part only when NPM is exactly 4; the per-phase loops up to nph otherwise stop at
  // 3.
  const int nph = SIZES.NPM == 4 ? 4 : 3;
  const bool tracers = T.IFLAGT == 1;
  static const char* const DIGIT[4] = {"1", "2", "3", "4"};
  static const char* const PHASE_WORD[4] = {"WATER", "OIL", "GAS", "PHASE 4"};

  // The list `tracer` stays empty without tracers, so the adsorption loop below, which has no test
  // of its own, then emits nothing.
  std::vector<std::string> comp, tracer;
  for (int i = 1; i <= C.NC; ++i) comp.push_back(short_name4(C.CNAME(i, 1).str() + C.CNAME(i, 2).str()));
  if (tracers)
    for (int t = 1; t <= T.NCTR; ++t) tracer.push_back(short_name4(T.NAMET(t).view()));

  // The row's flag governs the writing alone: P is listed even when the first row leaves it out,
  // so a later row can switch it on although the catalogue is written only once.
  emit("P", "PSI", "PRESSURE", true, row.P == 1, [&] { return B.PRES.data(); });
  static const char* const SAT_DESC[4] = {"WATER SATURATION", "OIL SATURATION", "GAS SATURATION",
                                          "PHASE 4 SATURATION"};
  for (int p = 1; p <= nph; ++p)
    emit(std::string("S") + DIGIT[p - 1], "", SAT_DESC[p - 1], true, row.SAT == 1,
         [&] { return column_of(B.SAT, p); });
  for (int i = 1; i <= C.NC; ++i)
    emit("C_" + comp[i - 1], "", "OVERALL CONCENTRATION OF COMPONENT " + comp[i - 1], true, row.OMFR == 1,
         [&] { return column_of(B.OMFR, i); });
  for (int t = 1; t <= int(tracer.size()); ++t)
    emit("ADST" + tracer[t - 1], "", "TRACER ADSORPTION " + tracer[t - 1], true, row.OMFR == 1,
         [&] { return column_of(T.TRADS, t); });
  for (int p = 1; p <= nph; ++p) {
    const bool on = row.PMFR == 1 && (p > 1 || (AQ.IFOSW == 1 && AQ.ISOLU == 1));
    for (int i = 1; i <= C.NC; ++i)
      emit(std::string("C_") + DIGIT[p - 1] + "_" + comp[i - 1], "",
           std::string("CONCENTRATION IN ") + PHASE_WORD[p - 1] + " OF COMPONENT " + comp[i - 1], true, on,
           [&] { return slice_of(B.XPH, p, i); });
  }
  // These have no row flag: with tracers on, they are written at every table time, for three
  // phases even when nph is 4.
  if (tracers) {
    for (int p = 1; p <= 3; ++p)
      for (int t = 1; t <= int(tracer.size()); ++t)
        emit(std::string("T_") + DIGIT[p - 1] + "_" + tracer[t - 1], "",
             std::string("CONCENTRATION IN ") + PHASE_WORD[p - 1] + " OF TRACER " + tracer[t - 1], true, true,
             [&] { return slice_of(T.TRCONC, p, t); });
  }
  static const char* const KR[4] = {"KRW", "KRO", "KRG", "KR4"};
  static const char* const V[4] = {"VW", "VO", "VG", "V4"};
  static const char* const KR_WORD[4] = {"WATER", "OIL", "GAS", "PHASE 4"};
  for (int p = 1; p <= nph; ++p)
    emit(KR[p - 1], "", std::string("RELATIVE PERMEABILITY OF ") + KR_WORD[p - 1], true, true,
         [&] { return column_of(B.RELPRM, p); });
  for (int p = 1; p <= nph; ++p)
    emit(V[p - 1], "CP", std::string("VISCOCITY OF ") + KR_WORD[p - 1], true, true,
         [&] { return column_of(B.VISCPH, p); });
  for (int p = 1; p <= nph; ++p)
    emit(std::string("MOLD") + DIGIT[p - 1], "LB.MOL/FT3", std::string("MOLAR DENSITY OF ") + KR_WORD[p - 1],
         true, true, [&] { return column_of(B.DENM, p); });
  for (int p = 1; p <= nph; ++p)
    emit(std::string("MASD") + DIGIT[p - 1], "LBMS/FT3", std::string("MASS DENSITY OF ") + KR_WORD[p - 1],
         true, true, [&] { return column_of(B.DENMAS, p); });

  if (RELPERM.ICPRES != 0) {
    // Phase pairs in print order; the pairs with phase 4 only with four phase slots.
    struct Pair {
      int i, j;
    };
    // The resulting order is 12, 13, 23 with three phases and 12, 13, 14, 23, 24, 34 with four.
    std::vector<Pair> pairs = {{1, 2}, {1, 3}};
    if (nph == 4) pairs.push_back({1, 4});
    pairs.push_back({2, 3});
    if (nph == 4) {
      pairs.push_back({2, 4});
      pairs.push_back({3, 4});
    }
    const auto& PCAP = B.PCAP;
    // Both buffers are shared by all pairs and live only in this block. A pointer to `work` is
    // good until the next pair is evaluated, so each vector must be written out before the walk
    // moves on. Block n sits at index n - 1.
    std::vector<double> work(static_cast<std::size_t>(NB)), other(static_cast<std::size_t>(NB));
    // For the pair {1, 3}, "CAPP_" becomes "CAPP_1_3" and "IFT_" becomes "IFT_1_3".
    auto pair_name = [&](const char* head, Pair q) {
      return std::string(head) + DIGIT[q.i - 1] + "_" + DIGIT[q.j - 1];
    };
    auto pair_words = [&](Pair q) {
      return std::string(PHASE_WORD[q.i - 1]) + " AND " + PHASE_WORD[q.j - 1];
    };
    for (const Pair q : pairs)
      emit(pair_name("CAPP_", q), "PSI", "CAPILLARY PRESSURE BETWEEN " + pair_words(q), true, true, [&] {
        if (q.i == 1 && q.j == 2) {
          PHASE_PAIR_SELECT(1, 2, PCAP);
          for (int n = 1; n <= NB; ++n) work[std::size_t(n - 1)] = std::fabs(PCAP(n, 2));
          // The cast gives every return of the lambda one type, which its deduced return type
          // requires.
          return static_cast<const double*>(work.data());
        }
        if (q.i == 1 && q.j == 3) {
          // Water-gas: the oil-gas and water-oil pressures added where the oil-gas one is not 0.
          PHASE_PAIR_SELECT(2, 3, PCAP);
          // The next selection is read from the same column 2 of PCAP, so the oil-gas values are
          // copied out first.
          for (int n = 1; n <= NB; ++n) other[std::size_t(n - 1)] = PCAP(n, 2);
          PHASE_PAIR_SELECT(1, 2, PCAP);
          for (int n = 1; n <= NB; ++n) {
            const double x = other[std::size_t(n - 1)];
            // With an oil-gas value of -2 and a water-oil value of 0.5 the result is 2.5; with an
            // oil-gas value of 0 it is 0, whatever the water-oil value.
            work[std::size_t(n - 1)] = x != 0.0 ? std::fabs(PCAP(n, 2)) + std::fabs(x) : 0.0;
          }
          return static_cast<const double*>(work.data());
        }
        // The remaining pairs are handed over with their sign, without the absolute value taken
        // for 1-2 and 1-3.
        PHASE_PAIR_SELECT(q.i, q.j, PCAP);
        return column_of(PCAP, 2);
      });
    for (const Pair q : pairs)
      emit(pair_name("IFT_", q), "DYNES/CM", "INTERFACTIAL TENSION BETWEEN " + pair_words(q), true, true,
           [&] {
             // The tensions are selected from IFTPH but read, like the capillary pressures, from
             // column 2 of PCAP.
             PHASE_PAIR_SELECT(q.i, q.j, B.IFTPH);
             return column_of(PCAP, 2);
           });
  }
  const bool polymer = row.PRO > 0 && POLYMER.IFPLYT == 1;
  emit("PPRF", "", "POLYMER PERMEABILITY REDUCTION FACTOR", polymer, polymer,
       [&] { return POLYMER.RKPOLY.data(); });
  const bool foam = FOAM.IFOAM > 0;
  // Without foam both flags are false: the call is still made, but neither pass uses it and RFACT
  // is not touched.
  emit("RFACT", "", "FOAM MOBILITY REDUCTION FACTOR", foam, foam, [&] { return FOAM.RFACT.data(); });
  if (GM.POROEON == 1) {
    const char* unit = GM.DISPUNIT == 1 ? "INCH" : GM.DISPUNIT == 2 ? "FOOT" : "";
    static const char* const AXIS[3] = {"X", "Y", "Z"};
    for (int c = 1; c <= 3; ++c)
      emit(std::string("DISP") + AXIS[c - 1], unit, std::string(AXIS[c - 1]) + "-DISPLACEMENT",
           row.EDISP == 1, row.EDISP == 1, [&] { return column_of(GM.DISPCELL, c); });
    // The position in this list is the column of STRCELL: XX is column 1 and YZ column 6.
    static const char* const PAIR[6] = {"XX", "YY", "ZZ", "XY", "XZ", "YZ"};
    for (int c = 1; c <= 6; ++c)
      emit(std::string("STRS") + PAIR[c - 1], "PSI", std::string(PAIR[c - 1]) + "-STRESS", row.ESTRS == 1,
           row.ESTRS == 1, [&] { return column_of(GM.STRCELL, c); });
  }
}

}  // namespace

void S3_WRITE_TABLE() {
  auto& O = OUTPUTCTL;
  // IS3INIT goes from 0 to 1 here and to 2 once the catalogue is written. As this precedes the NPR
  // test, a call that returns early leaves it at 1, and the catalogue still comes ahead of the
  // first data.
  if (O.IS3INIT == 0) O.IS3INIT = 1;
  if (O.NPR < 1) return;
  s3_require_block_grid("S3_WRITE_TABLE");
  const TableRowFlags row = due_table_row();
  if (TRACERS.IFLAGT == 1) tracer_conc_to_output_units();

  if (O.IS3INIT == 1) {
    Catalogue cat;
    // This pass never calls values(), so it makes no phase-pair selection and reads no block
    // values.
    walk_vectors(row, [&](const std::string& name, const char* unit, const std::string& description,
                          bool listed, bool, auto&&) {
      if (!listed) return;
      cat.names.push_back(name);
      cat.units.push_back(unit);
      cat.descriptions.push_back(description);
    });
    // NVEC counts the listed vectors, which can exceed the entries that follow at a given time:
    // with three phases and two components, six phase concentrations are listed even if PMFR is 0
    // and none is written.
    s3_integer(TAB, "NVEC", int(cat.names.size()));
    s3_texts(TAB, "ZVEC", NAME_WIDTH, cat.names);
    s3_texts(TAB, "ZUNIT", UNIT_WIDTH, cat.units);
    s3_texts(TAB, "ZVERBOSE", DESCRIPTION_WIDTH, cat.descriptions);
    O.IS3INIT = 2;
  }

  // TIME and PV open the entries of every table time, and the vectors up to the next TIME belong
  // to them.
  s3_real(TAB, "TIME", RUNCONTROL.TIME);
  s3_real(TAB, "PV", RUNCONTROL.PVINJ);
  walk_vectors(
      row, [&](const std::string& name, const char*, const std::string&, bool, bool written, auto&& values) {
        // The pointer is used at once, before another vector can refill the shared buffers.
        if (written) s3_grid_vector(TAB, name, values());
      });
  // The condition matches the one around the pair vectors, so the buffer is cleared just when the
  // walk may have made selections, and only after the last of them is written.
  if (RELPERM.ICPRES != 0) clear_pair_buffer();
}

}  // namespace mrx
