#include "core/stop.hpp"

#include <cstdio>
#include <new>

#include "core/units.hpp"

namespace mrx {

void stop_run(std::string_view text, int exit_code) {
  if (!text.empty()) write_line(6, text);
  throw RunStopped{exit_code == 0 ? 1 : exit_code, std::string(text)};
}

void end_run() { throw RunStopped{0, {}}; }

int run_with_stop_handler(const std::function<void()>& body) {
  int status = 0;
  try {
    body();
  } catch (const RunStopped& s) {
    status = s.exit_code;
  } catch (const std::bad_alloc&) {
    // A refused memory request or an overflowing size: the run-time library's allocation error.
    std::fflush(stdout);
    std::fputs("Error: insufficient virtual memory\n", stderr);
    status = 2;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s\n", e.what());
    status = 3;
  }
  close_all_units();
  return status;
}

}  // namespace mrx
