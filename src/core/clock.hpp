#pragma once

namespace mrx {

/// Process CPU time, user plus system, in seconds.
double cpu_time();
/// Process user CPU time in seconds.
double user_time();

}  // namespace mrx
