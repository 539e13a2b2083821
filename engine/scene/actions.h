#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"

namespace dusk {

class Node;

// A timed change of a node. Runs from the frame after it is started until done; actions
// never call game code, so stepping them cannot change the scene graph.
class Action {
 public:
  explicit Action(double duration) : duration_(duration) {}
  virtual ~Action() = default;

  // Binds to the node and reads start values (position, scale, ...) from it.
  virtual void start(Node& target);
  // Advances by dt seconds; once finished, returns the part of dt it did not use.
  virtual double advance(double dt);
  // Applies progress t in [0, 1] (eased by wrappers).
  virtual void update(float /*t*/) {}
  // Called when the action is removed before or at its end.
  virtual void stop() {}

  bool done() const { return done_; }
  double duration() const { return duration_; }

 protected:
  Node* target_ = nullptr;
  double duration_;
  double elapsed_ = 0;
  bool done_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

ActionPtr move_to(double seconds, Vec2 point);
ActionPtr scale_to(double seconds, float scale);
ActionPtr scale_to(double seconds, float scale_x, float scale_y);
// Clockwise as seen, in degrees.
ActionPtr rotate_by(double seconds, float degrees);
// Turns the shorter way round to the given angle.
ActionPtr rotate_to(double seconds, float degrees);
ActionPtr delay(double seconds);
ActionPtr hide();
// Toggles visibility `times` times over the duration; ends with the visibility it started with.
ActionPtr blink(double seconds, int times);
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr repeat_forever(ActionPtr action);
ActionPtr ease_bounce_out(ActionPtr action);
ActionPtr ease_back_out(ActionPtr action);

template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
  std::vector<ActionPtr> v;
  v.reserve(1 + sizeof...(rest));
  v.push_back(std::move(first));
  (v.push_back(std::forward<A>(rest)), ...);
  return sequence(std::move(v));
}

// The standard easing curves, exposed for tests.
float bounce_out(float t);
float back_out(float t);

}  // namespace dusk
