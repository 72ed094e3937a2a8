/*
 * Reads the monotonic clock and sleeps for fractional milliseconds.
 */
#include "Clock.h"

#include <ctime>

namespace lexbench {

double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void SleepMs(double ms)
{
    const auto ns = static_cast<long long>(ms * 1e6);
    timespec pause{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // An interrupting signal leaves the unslept time in pause, so the loop sleeps the rest.
    while (nanosleep(&pause, &pause) != 0) {
    }
}

}  // namespace lexbench
