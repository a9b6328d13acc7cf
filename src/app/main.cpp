// mrx: reads INPUT.DAT from the working directory and writes its result files there.
#include "main/main.hpp"

#include <cstdio>
#include <string_view>

#include "core/stop.hpp"

namespace {

constexpr const char* USAGE =
    "usage: mrx\n"
    "\n"
    "Run mrx with no arguments in the directory that holds the deck. It reads INPUT.DAT there, with the\n"
    "data files the deck names and, on a restart, the stored state TEST.RES, and writes its result\n"
    "files into the same directory: TEST.ECH (echo of the input), TEST.TAB, TEST.PRF, TEST.CON (reports\n"
    "at the print times), TEST.HIS (history), TEST.STO (stored state for a restart), TEST.CPU and the\n"
    "other TEST.* statistics files. The result files of an earlier run in that directory are removed\n"
    "at the start; the deck, its data files and TEST.RES are never written. One run at a time may use\n"
    "a directory (lock file TEST.LCK). Exit status 0 after a normal end, non-zero after a stop.\n"
    "\n"
    "The deck's layout is described in docs/deck.md and the result files in docs/results.md, in the\n"
    "mrx source tree.\n";

}  // namespace

int main(int argc, char** argv) {
  // The run takes everything from the deck: any argument is a mistake, shown with the usage text.
  if (argc > 1) {
    const std::string_view arg = argv[1];
    const bool help = argc == 2 && (arg == "-h" || arg == "--help");
    if (!help) std::fprintf(stderr, "mrx: unexpected argument \"%s\": mrx takes no arguments\n\n", argv[1]);
    std::fputs(USAGE, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  return mrx::run_with_stop_handler([] { mrx::MAIN(); });
}
