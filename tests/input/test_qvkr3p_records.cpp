// The QVKR3P block: two-phase sets by ordered pair, critical saturations, BSR with its switches, the
// three-phase codes, their sets, files and units, and the trapping weights.
#include "input/rock_fluid_records.hpp"
#include "rock_fluid_fixture.hpp"

namespace mrx::test::rockfluid {
namespace {

// Each test writes a deck, runs the reader on it through read(), then checks RELPERM and the echo.
// ICAP is set before the deck is read because it decides which records the deck must hold: with 1,
// a high set follows each low set and a record of trapping weights comes last.
class Qvkr3pRecords : public RockFluidTest {
 protected:
  // Returns true if the reader stopped the run. After a normal return expect_next checks that the
  // deck stands at the NEXT marker, so a reader taking one record too many or too few fails here
  // even if every stored value is right. After a stop the position is not checked.
  bool read(const std::string& text, int ICAP, int IRPERM) {
    RELPERM.ICAP = ICAP;
    ListReader& d = deck(text);
    ParamForms in = forms(d, IRPERM);
    try {
      read_qvkr3p_records(in);
    } catch (const RunStopped&) {
      return true;
    }
    expect_next(d);
    return false;
  }
};

/// The low-number two-phase sets, the critical saturations and BSR in the one-record form.
const std::string LOW_SETS = rec("0.2 0.15 0.3 0.25 0.05 0.1") + rec("0.9 0.8 0.7 0.6 0.5 0.4") +
                             rec("1 2 3 4 5 6") + rec("1.5 2.5 3.5 4.5 5.5 6.5") + rec("0.1 0.2 0.3") +
                             rec("0.5 0.6 0.7 1 0");

// With ICAP 0 the deck holds the four low sets only, then the critical saturations and BSR. The
// codes 101, 0 and 10 ask for three more records: the end points of phases 1 and 3 and one
// exponent record for phase 2.
TEST_F(Qvkr3pRecords, OneRecordFormWithoutHighSets) {
  grid(2, 1, 1);
  ASSERT_FALSE(
      read(LOW_SETS + rec("101 0 10") + rec("0.45") + rec("0.55") + rec("1.5") + NEXT, 0, ONE_RECORD));
  const auto& R = RELPERM;
  // One record serves the whole grid, so both blocks must hold the same values. The six numbers of
  // a set go to the ordered pairs (1,2), (1,3), (2,1), (2,3), (3,1), (3,2); the fourth, 0.25, is
  // therefore SRW2P(n, 2, 3).
  for (int n = 1; n <= 2; ++n) {
    EXPECT_DOUBLE_EQ(R.SRW2P(n, 1, 2), 0.2);
    EXPECT_DOUBLE_EQ(R.SRW2P(n, 2, 3), 0.25);
    EXPECT_DOUBLE_EQ(R.SRW2P(n, 3, 2), 0.1);
    // A phase has no pair with itself, so the diagonal gets no value from the record and stays 0.
    EXPECT_DOUBLE_EQ(R.SRW2P(n, 2, 2), 0);
    EXPECT_DOUBLE_EQ(R.PRW2P(n, 2, 1), 0.7);
    EXPECT_DOUBLE_EQ(R.C1W2P(n, 3, 1), 5);
    EXPECT_DOUBLE_EQ(R.C2W2P(n, 3, 2), 6.5);
    EXPECT_DOUBLE_EQ(R.BSR(n, 3), 0.7);
    EXPECT_DOUBLE_EQ(R.PRW3P(n, 1), 0.45);
    EXPECT_DOUBLE_EQ(R.PRW3P(n, 2), 0);
    EXPECT_DOUBLE_EQ(R.PRW3P(n, 3), 0.55);
    EXPECT_DOUBLE_EQ(R.C2W3P(n, 2), 1.5);
    EXPECT_DOUBLE_EQ(R.SRC2P(n, 1, 2), 0);
    EXPECT_DOUBLE_EQ(R.PRC3P(n, 1), 0);
  }
  EXPECT_DOUBLE_EQ(R.SC(2), 0.2);
  EXPECT_EQ(R.ISR2P, 1);
  // The hundreds, tens and units digits of a code belong to phases 1, 2 and 3: 101 gives {1, 0,
  // 1}, and 10, read as 010, gives {0, 1, 0}.
  const int pr[3] = {1, 0, 1}, c1[3] = {0, 0, 0}, c2[3] = {0, 1, 0};
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(R.IPR3PD(p), pr[p - 1]);
    EXPECT_EQ(R.IC13PD(p), c1[p - 1]);
    EXPECT_EQ(R.IC23PD(p), c2[p - 1]);
  }
  EXPECT_DOUBLE_EQ(R.T11, 0);

  const auto lines = echo();
  const std::vector<std::string> head = {"", "  ----QVKR3P REL PERM MODEL IS CHOSEN----", "",
                                         "       SR1W2     SR1W3     SR2W1     SR2W3     SR3W1     SR3W2",
                                         "       0.20      0.15      0.30      0.25      0.05      0.10"};
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  const std::vector<std::string> tail = {"",
                                         "       BSR1      BSR2      BSR3       ISR2P       ISR3P",
                                         "       0.50      0.60      0.70         1         0",
                                         "",
                                         "       IPR3P     IC13P     IC23P",
                                         "       101        0       10",
                                         "",
                                         "       PR1W3P",
                                         "       0.45",
                                         "",
                                         "       PR3W3P",
                                         "       0.55",
                                         "",
                                         "       C22W3P",
                                         "       1.50"};
  ASSERT_GE(lines.size(), tail.size());
  // Comparing from the end of the echo also shows that nothing follows the last three-phase set,
  // in particular no heading for trapping weights.
  EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);
}

TEST_F(Qvkr3pRecords, HighSetsAndTrappingWeights) {
  grid(1, 1, 1);
  // Low and high sets alternate, so the second record fills SRC2P and the fourth PRC2P. The repeat
  // count 6*7 gives all six pairs of C1C2P the value 7.
  const std::string sets = rec("0.2 0.15 0.3 0.25 0.05 0.1") + rec("0.1 0.1 0.1 0.1 0.1 0.12") +
                           rec("0.9 0.8 0.7 0.6 0.5 0.4") + rec("1 1 1 1 1 0.95") + rec("1 2 3 4 5 6") +
                           rec("6*7") + rec("1.5 2.5 3.5 4.5 5.5 6.5") + rec("1 2 3 4 5 6") +
                           rec("0.1 0.2 0.3") + rec("0.5 0.6 0.7 1 0");
  // The code 0 0 1 selects phase 3 of the last group only: its low value 2.5 comes first, then its
  // high value 1.5. The six trapping numbers follow as three pairs.
  ASSERT_FALSE(
      read(sets + rec("0 0 1") + rec("2.5") + rec("1.5") + rec("1000 0.04 2000 0.5 3000 1.24") + NEXT, 1,
           ONE_RECORD));
  const auto& R = RELPERM;
  EXPECT_DOUBLE_EQ(R.SRC2P(1, 3, 2), 0.12);
  EXPECT_DOUBLE_EQ(R.PRC2P(1, 3, 2), 0.95);
  EXPECT_DOUBLE_EQ(R.C1C2P(1, 2, 3), 7);
  EXPECT_DOUBLE_EQ(R.C2C2P(1, 2, 1), 3);
  EXPECT_DOUBLE_EQ(R.C2W3P(1, 3), 2.5);
  EXPECT_DOUBLE_EQ(R.C2C3P(1, 3), 1.5);
  EXPECT_DOUBLE_EQ(R.T11, 1000);
  EXPECT_DOUBLE_EQ(R.T12, 0.04);
  EXPECT_DOUBLE_EQ(R.T2, 2000);
  EXPECT_DOUBLE_EQ(R.TAU2, 0.5);
  EXPECT_DOUBLE_EQ(R.T31, 3000);
  EXPECT_DOUBLE_EQ(R.T32, 1.24);
  const auto lines = echo();
  const std::vector<std::string> tail = {"",
                                         "       C23W3P",
                                         "       2.50",
                                         "",
                                         "       C23C3P",
                                         "       1.50",
                                         "",
                                         "        T1      Tau1      T2      Tau2      T3      Tau3",
                                         "     1000.0       0.0    2000.0       0.5    3000.0       1.2"};
  ASSERT_GE(lines.size(), tail.size());
  // The echo rounds the trapping weights to one decimal, 0.04 to 0.0 and 1.24 to 1.2, while the
  // stored values checked above keep all their digits.
  EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);
}

TEST_F(Qvkr3pRecords, DataFilesTakeConsecutiveUnitsAndTheSwitchesComeFromTheDeck) {
  grid(2, 3, 1);
  // Section s of every file holds s + p/100 at natural position p; the residual saturations and end
  // points, fractions, a hundredth of that: (s + p/100) / 100.
  auto file = [&](int sections, bool fraction = false) {
    // In section 1 at position 3 the text is 1.03, or 0.0103 as a fraction. This spelling holds
    // only while the section and the position are single digits.
    std::string t;
    for (int s = 1; s <= sections; ++s) {
      t += "header " + std::to_string(s) + "\n";
      for (int p = 1; p <= 6; ++p)
        t += (fraction ? "0.0" : "") + std::to_string(s) + (fraction ? "" : ".") + "0" + std::to_string(p) +
             " ";
      t += "\n";
    }
    return t;
  };
  const char* two_phase[] = {"SRW", "SRC", "PR0W", "PR0C", "C1W", "C1C", "C2W", "C2C"};
  // The names alternate low and high in the order the reader opens them. The first four files hold
  // saturations and end points and so get fractions; the other four hold exponents.
  for (int f = 0; f < 8; ++f) write_file(dir / two_phase[f], file(6, f < 4));
  write_file(dir / "BSR", file(3));
  write_file(dir / "C23PGASLOW", file(1));
  write_file(dir / "C23PGASHIGH", file(1));
  // Only the critical saturations, the two switches, the codes and the trapping weights remain in
  // the deck. Each switch value stands after a label line that is skipped.
  ASSERT_FALSE(read(rec("0.1 0.2 0.3") + "ISR2P\n1\nISR3P\n2\n" + rec("0 0 1") + rec("1 2 3 4 5 6") + NEXT, 1,
                    LISTS_IN_FILE));
  // Units are handed out from 301 in opening order, so these checks also fix the order in which
  // the files are opened.
  for (int u = 0; u < 8; ++u) EXPECT_EQ(unit_file_name(301 + u), two_phase[u]);
  EXPECT_EQ(unit_file_name(309), "BSR");
  EXPECT_EQ(unit_file_name(310), "C23PGASLOW");
  EXPECT_EQ(unit_file_name(311), "C23PGASHIGH");
  const auto& R = RELPERM;
  EXPECT_EQ(R.ISR2P, 1);
  EXPECT_EQ(R.ISR3P, 2);
  for (int J = 1; J <= 3; ++J)
    for (int I = 1; I <= 2; ++I) {
      const int n = IBLK(I, J, 1);
      const double p = (I + 2 * (J - 1)) / 100.0;
      EXPECT_DOUBLE_EQ(R.SRW2P(n, 1, 2), (1 + p) / 100);
      EXPECT_DOUBLE_EQ(R.C2C2P(n, 3, 2), 6 + p);
      EXPECT_DOUBLE_EQ(R.BSR(n, 3), 3 + p);
      EXPECT_DOUBLE_EQ(R.C2C3P(n, 3), 1 + p);
    }
  // One echo per block in block order: block 2 is the cell (1,2), natural position 3.
  const auto bsr = echo_from("       BSR1      BSR2      BSR3       ISR2P       ISR3P", 5);
  ASSERT_EQ(bsr.size(), 5u);
  EXPECT_EQ(bsr[1], "       1.01      2.01      3.01         1         2");
  EXPECT_EQ(bsr[4], "       1.03      2.03      3.03         1         2");
  EXPECT_EQ(count_lines("       C23C3P"), 6);
}

TEST_F(Qvkr3pRecords, RecordPerLayerAndListsInDeck) {
  // Per layer on a 1 x 1 x 2 grid: two records per set; the BSR switches keep the last layer's values.
  grid(1, 1, 2);
  const std::string six = "0 0 0 0 0 0\n";
  const std::string layers = comments() + "0.1 0.2 0.3 0.4 0.5 0.3\n0.2 0.3 0.4 0.5 0.6 0.4\n" + comments() +
                             six + six + comments() + six + six + comments() + six + six;
  // BSR is stored by layer, but ISR2P and ISR3P are single values, so the 3 and 4 of layer 2
  // replace the 1 and 2 of layer 1. The code 100 then asks for the exponent of phase 1, one line
  // per layer.
  ASSERT_FALSE(read(layers + rec("0.1 0.2 0.3") + comments() + "0.1 0.2 0.3 1 2\n0.4 0.5 0.6 3 4\n" +
                        rec("0 0 100") + comments() + "0.25\n0.35\n" + NEXT,
                    0, RECORD_PER_LAYER));
  const auto& R = RELPERM;
  EXPECT_DOUBLE_EQ(R.SRW2P(IBLK(1, 1, 2), 2, 3), 0.5);
  EXPECT_DOUBLE_EQ(R.BSR(IBLK(1, 1, 1), 1), 0.1);
  EXPECT_DOUBLE_EQ(R.BSR(IBLK(1, 1, 2), 1), 0.4);
  EXPECT_EQ(R.ISR2P, 3);
  EXPECT_EQ(R.ISR3P, 4);
  EXPECT_DOUBLE_EQ(R.C2W3P(IBLK(1, 1, 2), 1), 0.35);
  EXPECT_EQ(count_lines("       SR1W2     SR1W3     SR2W1     SR2W3     SR3W1     SR3W2"), 2);

  // Lists in the deck on a 2 x 1 x 1 grid: per array a skipped line and NB values; the BSR switches
  // each after a skipped line.
  fresh_process();
  grid(2, 1, 1);
  // The letters stand on the skipped lines, one per ordered pair. The last, f, is pair (3,2),
  // whose second value 0.12 belongs to block 2.
  const std::string lists =
      comments() + "a\n0.01 0.02\nb\n0.03 0.04\nc\n0.05 0.06\nd\n0.07 0.08\ne\n0.09 0.10\nf\n0.11 0.12\n";
  const std::string zeros = comments() + "a\n2*0\nb\n2*0\nc\n2*0\nd\n2*0\ne\n2*0\nf\n2*0\n";
  ASSERT_FALSE(read(lists + zeros + zeros + zeros + rec("0.1 0.2 0.3") + comments() +
                        "BSR1\n0.1 0.2\nBSR2\n2*0\nBSR3\n2*0\nISR2P\n5\nISR3P\n6\n" + rec("0 0 0") + NEXT,
                    0, LISTS_IN_DECK));
  EXPECT_DOUBLE_EQ(R.SRW2P(2, 3, 2), 0.12);
  EXPECT_DOUBLE_EQ(R.BSR(2, 1), 0.2);
  EXPECT_EQ(R.ISR2P, 5);
  EXPECT_EQ(R.ISR3P, 6);
}

// Form 5 matches no layout, so neither the two-phase sets nor BSR is read, nor the end point that
// the code 100 selects. The deck therefore holds just the critical saturations, the codes and, as
// ICAP is 1, the trapping weights.
TEST_F(Qvkr3pRecords, FormOutsideZeroToThreeReadsOnlyTheFixedRecords) {
  grid(1, 1, 1);
  ASSERT_FALSE(read(rec("0.1 0.2 0.3") + rec("100 0 0") + rec("1 2 3 4 5 6") + NEXT, 1, 5));
  EXPECT_EQ(RELPERM.IPR3PD(1), 1);
  EXPECT_DOUBLE_EQ(RELPERM.PRW3P(1, 1), 0);
  EXPECT_DOUBLE_EQ(RELPERM.SRW2P(1, 1, 2), 0);
  EXPECT_DOUBLE_EQ(RELPERM.SC(3), 0.3);
  EXPECT_DOUBLE_EQ(RELPERM.T32, 6);
}

TEST_F(Qvkr3pRecords, CodesOutsideTheirDigitsAreRefused) {
  struct Case {
    const char* name;
    std::string codes_and_after;
    const char* code;
    const char* value_line;
    double gas_end_point;  ///< PRW3P of the gas, read before the refusal
  };
  // Every digit must be 0 or 1, so a limit of 111 alone is not enough: 2 and 99 lie below it and
  // are still refused. Codes are checked one after another, each before its own sets are read;
  // with 111 200 0 the three end points are already stored when 200 stops the run.
  const Case cases[] = {
      {"above 111", rec("112 0 0"), "IPR3P", "        112", 0},
      {"negative", rec("-1 0 0"), "IPR3P", "         -1", 0},
      {"a digit 2", rec("2 0 0"), "IPR3P", "          2", 0},
      {"99 would pick gas alone", rec("0 0 99"), "IC23P", "         99", 0},
      {"after the end points of three phases", rec("111 200 0") + rec("0.3") + rec("0.4") + rec("0.5"),
       "IC13P", "        200", 0.5},
      // The message prints a value too wide for its I4 field in full.
      {"five digits overflow the field", rec("0 10000 0"), "IC13P", "       10000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share RELPERM. The last one expects a gas end point of 0 right after a case that
    // stored 0.5, so each must start afresh.
    fresh_process();
    grid(1, 1, 1);
    EXPECT_TRUE(read(LOW_SETS + c.codes_and_after + NEXT, 0, ONE_RECORD));
    const auto lines = echo();
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::string> expect = {
        " ***** ERROR *****",
        std::string(" PROGRAM STOPPED IN SUBROUTINE READRS DUE TO IMPROPER ") + c.code + " DEFINITION",
        c.value_line};
    // The message must be the last thing echoed, with the refused value on its own line.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), expect);
    EXPECT_DOUBLE_EQ(RELPERM.PRW3P(1, 3), c.gas_end_point);
  }
}

}  // namespace
}  // namespace mrx::test::rockfluid
