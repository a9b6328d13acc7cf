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
