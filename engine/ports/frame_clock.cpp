#include "engine/ports/frame_clock.h"

#include <algorithm>

namespace dusk {

double FrameClock::step(std::int64_t now_ns, double nominal_seconds) {
  const bool first = !has_last_;
  const std::int64_t since = now_ns - last_ns_;
  last_ns_ = now_ns;
  has_last_ = true;
  if (first) return std::clamp(nominal_seconds, 0.0, kMaxStep);
  if (since <= 0) return 0.0;
  return std::min(static_cast<double>(since) * 1e-9, kMaxStep);
}

}  // namespace dusk
