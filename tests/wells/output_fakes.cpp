// Fakes of the report writers the wells call: each records its name.
#include "output/output.hpp"
#include "wells/readtq_fixture.hpp"

namespace mrx {

namespace test {
std::vector<std::string> report_calls;
bool segment_begun_before_restart = false;
}  // namespace test

bool restart_segment_begun() {
  return test::segment_begun_before_restart;
}

void PRINT_PROFILE() {
  test::report_calls.push_back("PRINT_PROFILE");
}
void PRINT_CONTOUR() {
  test::report_calls.push_back("PRINT_CONTOUR");
}
void PRINT_TABLE() {
  test::report_calls.push_back("PRINT_TABLE");
}
void PRINT_HISTORY() {
  test::report_calls.push_back("PRINT_HISTORY");
}
void WRITE_STORE() {
  test::report_calls.push_back("WRITE_STORE");
}

}  // namespace mrx
