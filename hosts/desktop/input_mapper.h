#pragma once

#include <SDL.h>

#include <optional>

#include "engine/base/geometry.h"

namespace dusk::desktop {

// What a window event means to the game, the way a phone would deliver it.
struct HostEvent {
  enum class Kind {
    kTouchBegan,  // the mouse stands in for one finger, touch id 0
    kTouchMoved,
    kTouchEnded,
    kBack,        // the device Back key
    kBackground,  // minimised or lost focus
    kForeground,  // restored or focused again
    kResized,     // the drawable changed size
    kToggleFullscreen,
    kQuit,
  };
  Kind kind;
  Vec2 point;  // touches: drawable pixels, origin top left
};

// Turns SDL events into HostEvents. Mouse coordinates come in window units; on a high-DPI
// screen the drawable has more pixels than that, so they are scaled to drawable pixels, which
// is what the game's view converts from.
class InputMapper {
 public:
  // Window size in SDL's units and drawable size in pixels; call again after a resize.
  void set_sizes(int window_w, int window_h, int drawable_w, int drawable_h);
  std::optional<HostEvent> map(const SDL_Event& event);
  bool touch_down() const { return touch_down_; }
  // Forgets a held button (the game was sent to the background mid-drag).
  void release_touch() { touch_down_ = false; }

 private:
  Vec2 to_drawable(int x, int y) const;

  float scale_x_ = 1, scale_y_ = 1;
  bool touch_down_ = false;
};

}  // namespace dusk::desktop
