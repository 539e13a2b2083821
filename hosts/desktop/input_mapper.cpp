/*
 * Turns SDL events into the game's touch, key and window events. A held-button flag ties the mouse
 * events together: a left press sets it, motion counts while it is set, and the release clears it.
 * Positions are multiplied by the scales from set_sizes, which stay at 1 until it is called.
 */
#include "hosts/desktop/input_mapper.h"

namespace dusk::desktop {

void InputMapper::set_sizes(int window_w, int window_h, int drawable_w, int drawable_h) {
  // A window 1024 wide with a drawable 2048 wide gives a scale of 2, so x = 100 becomes 200. A
  // zero window size falls back to 1 instead of dividing by zero.
  scale_x_ = window_w > 0 ? static_cast<float>(drawable_w) / static_cast<float>(window_w) : 1.0f;
  scale_y_ = window_h > 0 ? static_cast<float>(drawable_h) / static_cast<float>(window_h) : 1.0f;
}

Vec2 InputMapper::to_drawable(int x, int y) const {
  return {static_cast<float>(x) * scale_x_, static_cast<float>(y) * scale_y_};
}

std::optional<HostEvent> InputMapper::map(const SDL_Event& e) {
  using K = HostEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      return HostEvent{K::kQuit, {}};
    case SDL_MOUSEBUTTONDOWN:
      // One finger: the left button only, and a second press while held is not a new touch.
      if (e.button.button != SDL_BUTTON_LEFT || touch_down_) return std::nullopt;
      touch_down_ = true;
      return HostEvent{K::kTouchBegan, to_drawable(e.button.x, e.button.y)};
    case SDL_MOUSEMOTION:
      if (!touch_down_) return std::nullopt;
      return HostEvent{K::kTouchMoved, to_drawable(e.motion.x, e.motion.y)};
    case SDL_MOUSEBUTTONUP:
      // After release_touch() the late button-up finds no held touch and is dropped.
      if (e.button.button != SDL_BUTTON_LEFT || !touch_down_) return std::nullopt;
      touch_down_ = false;
      return HostEvent{K::kTouchEnded, to_drawable(e.button.x, e.button.y)};
    case SDL_KEYDOWN:
      // SDL repeats key-down while a key is held; without this, F11 would keep toggling.
      if (e.key.repeat) return std::nullopt;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
          return HostEvent{K::kBack, {}};
        case SDLK_F11:
          return HostEvent{K::kToggleFullscreen, {}};
        default:
          return std::nullopt;
      }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return HostEvent{K::kBackground, {}};
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return HostEvent{K::kForeground, {}};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return HostEvent{K::kResized, {}};
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

}  // namespace dusk::desktop
