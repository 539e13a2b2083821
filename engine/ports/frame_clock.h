#pragma once

#include <cstdint>

namespace dusk {

// Turns a host's monotonic timestamps into frame steps, so the game keeps real time whatever
// rate the display calls it at (60, 90, 120 Hz, or dropping frames):
// - a step is the time since the previous frame, never negative (a clock that steps back
//   gives 0) and at most kMaxStep (a stall in the host or a debugger does not fast-forward
//   the countdown);
// - the first frame, and the first after restart(), takes one nominal frame interval: the
//   time since the previous frame then covers the background, which the game must not see.
class FrameClock {
 public:
  static constexpr double kMaxStep = 0.25;

  double step(std::int64_t now_ns, double nominal_seconds);
  void restart() { has_last_ = false; }

 private:
  std::int64_t last_ns_ = 0;
  bool has_last_ = false;
};

}  // namespace dusk
