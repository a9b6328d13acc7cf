// Routines of this folder that are called but not built yet.
#include "core/not_built.hpp"

#include "output/output.hpp"

namespace mrx {

void READ_RESTART() {
  MRX_NOT_BUILT("READ_RESTART");
}
void WRITE_STORE() {
  MRX_NOT_BUILT("WRITE_STORE");
}
void PRINT_CON_HEADER() {
  MRX_NOT_BUILT("PRINT_CON_HEADER");
}
void INIT_BALANCE() {
  MRX_NOT_BUILT("INIT_BALANCE");
}
void INIT_OIP() {
  MRX_NOT_BUILT("INIT_OIP");
}
void PRINT_OOIP() {
  MRX_NOT_BUILT("PRINT_OOIP");
}
void PRINT_TABLE() {
  MRX_NOT_BUILT("PRINT_TABLE");
}
void PRINT_MOLBAL() {
  MRX_NOT_BUILT("PRINT_MOLBAL");
}
void PRINT_PROFILE() {
  MRX_NOT_BUILT("PRINT_PROFILE");
}
void PRINT_CONTOUR() {
  MRX_NOT_BUILT("PRINT_CONTOUR");
}
void S3_WRITE_HEADER() {
  MRX_NOT_BUILT("S3_WRITE_HEADER");
}
void S3_WRITE_TABLE() {
  MRX_NOT_BUILT("S3_WRITE_TABLE");
}
void HIST_RECORD() {
  MRX_NOT_BUILT("HIST_RECORD");
}
void PRINT_HISTORY() {
  MRX_NOT_BUILT("PRINT_HISTORY");
}
void S3_WRITE_HISTORY() {
  MRX_NOT_BUILT("S3_WRITE_HISTORY");
}

}  // namespace mrx
