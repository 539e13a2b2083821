#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/director.h"

namespace dusk::game {
class Game;
}

namespace dusk::kit {

// Where a touch set is in its gesture; hosts that forward events as a number use this order.
enum class TouchPhase { kBegan, kMoved, kEnded, kCancelled };

// What runs on a host's first surface in place of the game's own start: tests use it to open
// one screen directly. Later surfaces still go through the game's graphics restore.
using Launch = std::function<void(Director&, int width, int height)>;

// The game on a host's backends: one Director, one Game, and the entries a host drives them
// through. Every host (desktop, Android, web, headless, benchmark rig) builds exactly this and
// calls it from one thread; see hosts/README.md for the order of calls.
class GameSession {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // Every backend in `services` must outlive the session.
  explicit GameSession(Services services, Launch launch = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The rendering surface exists (again), `width` x `height` pixels. The first call starts the
  // game; later ones rebuild every GPU object after a lost context and follow a new size.
  // A surface of no size is refused with a log line.
  void surface_created(int width, int height);
  bool started() const { return started_; }
  // The surface kept its context but changed size (a resized window or browser tab): the
  // design space is stretched over the new size and touches follow it.
  void surface_resized(int width, int height);

  // One frame of `dt` seconds: actions, timers, a pending scene swap, then the draw.
  // Returns true when the frame ran (nothing runs in the background); the host presents it.
  // `draw` false skips the draw of a frame nobody will see (replays between two shown frames).
  bool step(double dt, bool draw = true);

  // Input in view pixels (origin top left) of the current surface. A touch set may hold
  // several touches; the screens take one.
  void touches_began(const std::vector<Touch>& touches);
  void touches_moved(const std::vector<Touch>& touches);
  void touches_ended(const std::vector<Touch>& touches);
  void touches_cancelled(const std::vector<Touch>& touches);
  // The four entries above, chosen by phase.
  void touches(TouchPhase phase, const std::vector<Touch>& touches);
  void back_key();

  // The host went away / came back. A repeated report changes nothing, so a host may send
  // them from several signals (focus, visibility, minimise).
  void enter_background();
  void enter_foreground();
  bool backgrounded() const { return backgrounded_; }

  Director& director() { return director_; }
  const Director& director() const { return director_; }
  // The game once its first surface has started it; null before, and when a custom launch
  // runs in its place.
  game::Game* game() { return started_ && !launch_ ? game_.get() : nullptr; }
  // The running screen's layer, or null.
  Layer* layer() const;

 private:
  Director director_;
  std::unique_ptr<game::Game> game_;
  Launch launch_;
  bool started_ = false;
  bool backgrounded_ = false;
};

}  // namespace dusk::kit
