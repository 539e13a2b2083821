#pragma once

#include <chrono>

namespace dusk::bench {

using Clock = std::chrono::steady_clock;

// For manually timed benchmarks: the part of an iteration that counts.
inline double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

}  // namespace dusk::bench
