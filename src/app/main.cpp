// mrx: reads INPUT.DAT from the working directory and writes its result files there.
#include "core/stop.hpp"
#include "main/main.hpp"

int main() { return mrx::run_with_stop_handler([] { mrx::MAIN(); }); }
