#include "engine/ports/frame_clock.h"

#include <algorithm>

namespace dusk {

double FrameClock::step(std::int64_t now_ns, double nominal_seconds) {
  const bool first = !has_last_;
  // Modulo 2^64, so a clock that wraps gives the small step it took, not an overflow; the
  // difference read back as signed tells a step back (negative) from one forward.
  const auto since =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(now_ns) - static_cast<std::uint64_t>(last_ns_));
  last_ns_ = now_ns;
  has_last_ = true;
  if (first) return std::clamp(nominal_seconds, 0.0, kMaxStep);
  if (since <= 0) return 0.0;
  return std::min(static_cast<double>(since) * 1e-9, kMaxStep);
}

}  // namespace dusk
