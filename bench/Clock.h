#pragma once

namespace lexbench {

// Milliseconds on the monotonic clock, the one time base of every figure the tool prints.
double NowMs();

void SleepMs(double ms);

}  // namespace lexbench
