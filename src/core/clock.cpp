/*
 * Turns the getrusage totals of the process, summed over its threads, into seconds.
 */
#include "core/clock.hpp"

#include <sys/resource.h>

namespace mrx {

namespace {
double seconds(const timeval& t) {
  // For example, 2 s and 500000 us give 2.5.
  return double(t.tv_sec) + 1e-6 * double(t.tv_usec);
}
}  // namespace

double cpu_time() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double user_time() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return seconds(u.ru_utime);
}

}  // namespace mrx
