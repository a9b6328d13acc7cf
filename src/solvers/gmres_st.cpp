// The restarted GMRES without preconditioning for a matrix in triplet storage, the triplet and
// transposed products, the uniform pseudo-random vector and the time stamp. Nothing in the run calls
// them; they obtain their work storage for each call.
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "solvers/gmres_cr.hpp"
#include "solvers/gmres_cycles.hpp"
#include "solvers/solvers.hpp"
#include "solvers/spare_solvers.hpp"

namespace mrx {

// Each triplet adds its product into its row, so entries may come in any order and repeated
// positions add up. W is cleared before X is read, so the two must be separate vectors.
void AMULT_ST(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, const double* X, double* W) {
  for (int i = 0; i < N; ++i) W[i] = 0;
  for (int k = 0; k < NZ_NUM; ++k) W[IA[k] - 1] += A[k] * X[JA[k] - 1];
}

void ATRANS_MULT_ST(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, const double* X,
                    double* W) {
  AMULT_ST(N, NZ_NUM, JA, IA, A, X, W);  // the transpose swaps the roles of row and column
}

// Row i of the matrix is column i of its transpose, so each row is scattered over W, scaled by
// X[i], rather than gathered into one sum. That is why W has to start at zero.
void ATRANS_MULT_CR(int N, int /*NZ_NUM*/, const int* IA, const int* JA, const double* A, const double* X,
                    double* W) {
  for (int i = 0; i < N; ++i) W[i] = 0;
  for (int i = 0; i < N; ++i)
    for (int p = IA[i] - 1; p < IA[i + 1] - 1; ++p) W[JA[p] - 1] += A[p] * X[i];
}

void MGMRES_ST(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, double* X, const double* RHS,
               int ITR_MAX, int MR, double TOL_ABS, double TOL_REL) {
  // This test comes before the empty-system return, so N = 0 with MR = 1 stops the run, while N =
  // 0 with MR = 0 returns with X untouched.
  if (N < MR) gmres_fatal("MGMRES_ST", "  N < MR.", "  N = ", N, "  MR = ", MR);
  if (N < 1) return;
  if (MR < 1) gmres_fatal("MGMRES_ST", "  Restart length MR < 1", "  MR   = ", MR, nullptr, 0);
  // Widened before multiplying, so that the basis size n * (m + 1) is not formed in int.
  const std::size_t n = std::size_t(N), m = std::size_t(MR);
  std::vector<double> R(n), V(n * (m + 1)), H((m + 1) * m), C(m + 1), S(m + 1), G(m + 1), Y(m + 1);
  const GmresWork work{R.data(), V.data(), H.data(), C.data(), S.data(), G.data(), Y.data()};
  const GmresStyle style{"MGMRES_ST", "  K =   ", "A I8 '  Residual = ' G14.6"};
  // With no preconditioner this is the plain residual RHS - A X, so the tolerances apply to its
  // norm directly.
  const auto residual = [&](const double* x, double* r) {
    AMULT_ST(N, NZ_NUM, IA, JA, A, x, r);
    for (int i = 0; i < N; ++i) r[i] = RHS[i] - r[i];
  };
  const auto apply = [&](const double* v, double* w) { AMULT_ST(N, NZ_NUM, IA, JA, A, v, w); };
  const GmresOutcome out = gmres_cycles(N, ITR_MAX, MR, TOL_ABS, TOL_REL, X, work, style, residual, apply);
  write_line(CONSOLE, " ");
  write_line(CONSOLE, "MGMRES_ST:");
  write_fmt(CONSOLE, "'  Iterations = ' I8", out.its);
  write_fmt(CONSOLE, "'  Final residual = ' G14.6", out.rho);
}

void R8VEC_UNIFORM_01(int N, int& SEED, double* R) {
  if (SEED == 0) {
    stop_run(" \nR8VEC_UNIFORM_01 - Fatal error!\n  Input value of SEED = 0.");
  }
  // Park and Miller's minimal standard generator, 16807 x mod 2^31 - 1, by Schrage's method in 32 bits.
  for (int i = 0; i < N; ++i) {
    // The split keeps every product within 32 bits. SEED = 127773 gives k = 1 and 0 - 2836, which
    // is negative; adding 2147483647 yields 2147480811, exactly 16807 x 127773.
    const int k = SEED / 127773;
    SEED = 16807 * (SEED - k * 127773) - k * 2836;
    if (SEED < 0) SEED += 2147483647;
    // The factor is about 1 / (2^31 - 1), so a seed in 1 .. 2^31 - 2 gives values strictly between
    // 0 and 1. SEED keeps the last state, and the next call continues the sequence.
    R[i] = double(SEED) * 4.656612875E-10;
  }
}

std::string timestamp_line(const LocalTime& t) {
  static const char* const month[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  int hour = t.hour;
  const char* period = "AM";
  if (hour == 12) {
    // Milliseconds are not tested: 12:00:00.500 is still Noon, 12:00:01 is PM.
    period = t.minute == 0 && t.second == 0 ? "Noon" : "PM";
  } else if (hour > 12) {
    hour -= 12;
    period = "PM";
  }
  // t.month counts from 1, the table from 0.
  return format_text("I2 1X A 1X I4 2X I2 A1 I2.2 A1 I2.2 A1 I3.3 1X A", t.day, month[t.month - 1], t.year,
                     hour, ":", t.minute, ":", t.second, ".", t.millisecond, period);
}

void PRINT_TIMESTAMP() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  // Taken from the same clock reading as the seconds; the remainder keeps only the part below one
  // second.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  write_line(CONSOLE, timestamp_line({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                      tm.tm_sec, int(ms)}));
}

}  // namespace mrx
