#pragma once

#include <string_view>

namespace dusk::game {

// A case's picture button on the case selection: its picture and its slot in the screen's
// grid (kCaseSlots, menu_places.h), which says where it lands and how it slides in. The lock
// over it (every case but the first has one) makes the same slide. The screen writes
// `log_after` once the button is added and `lock_log_after` once its lock is.
struct CaseButton {
  std::string_view image;
  int slot = 0;  // 1-based
  std::string_view log_after;
  std::string_view lock_log_after;  // empty: nothing
};

}  // namespace dusk::game
