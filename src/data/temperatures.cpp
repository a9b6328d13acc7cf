#include "data/temperatures.hpp"

#include "data/groups.hpp"

namespace mrx {

namespace {
/// Degrees Rankine are degrees Fahrenheit plus this offset, for the reservoir and the standard temperature.
constexpr double rankine_offset = 460.0;
}  // namespace

void derive_reservoir_temperature() {
  auto& RF = ROCKFLUID;
  RF.TEMPR = RF.TEMPF + rankine_offset;
  RF.TEMPK = (5.0 * RF.TEMPR) / 9.0;
  RF.RT = CONSTANTS.RGAS * RF.TEMPR;
  RF.RTINV = 1.0 / RF.RT;
  RF.RT2 = RF.RT * RF.RT;
  RF.RT2INV = 1.0 / RF.RT2;
  EOSOPTS.RTFL = RF.RT;
}

void derive_standard_temperature() {
  ROCKFLUID.TSTDR = ROCKFLUID.TFSTD + rankine_offset;
}

}  // namespace mrx
