#pragma once

#include <string_view>

#include "engine/base/geometry.h"

namespace dusk::game {

// A case's picture button on the case selection and how it slides in there: an ease back-out
// of a 1.0 s move-to from `slide_from`, after `slide_delay` seconds (0: at once). The lock
// over it (every case but the first has one) makes the same slide. The screen writes
// `log_after` once the button is added and `lock_log_after` once its lock is.
struct CaseButton {
  std::string_view image;
  Vec2 place;  // design point, once the slide is over; the solver taps here
  Vec2 slide_from;
  double slide_delay = 0;
  std::string_view log_after;
  std::string_view lock_log_after;  // empty: nothing
};

}  // namespace dusk::game
