// The simulator with its stores written to all the digits of their reals (17) in place of the store
// layout's 14, and its restarts read so: the restart comparisons run it to see what a restart loses
// beyond the rounding of the store layout. Built with the tests only.
#include "core/stop.hpp"
#include "main/main.hpp"
#include "output/output.hpp"

int main() {
  mrx::set_store_all_digits(true);
  return mrx::run_with_stop_handler([] { mrx::MAIN(); });
}
