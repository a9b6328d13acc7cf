#pragma once
// The one way a fatal condition ends the run: stop_run throws RunStopped, which the stop handler of
// int main() catches; the handler flushes every unit and exits non-zero. The routine that finds the
// fault writes its own banner and message lines before it calls stop_run.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mrx {

struct RunStopped {
  int exit_code;
  std::string message;  ///< the stop text written to the console, empty for none
};

/// Writes the stop text (when not empty) to the console and ends the run with a non-zero exit.
[[noreturn]] void stop_run(std::string_view text = {}, int exit_code = 1);

/// A normal end of the run: exit status 0, no stop text.
[[noreturn]] void end_run();

/// Runs body inside the stop handler: returns 0 after a normal return or end_run(), the stop's exit
/// code after stop_run(), and non-zero after an allocation failure or any other exception; every unit
/// is flushed and closed in every case.
int run_with_stop_handler(const std::function<void()>& body);

}  // namespace mrx
