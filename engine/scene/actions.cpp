/*
 * Changes node properties over time. The owner calls start once and then advance with each frame's
 * dt; the base class turns elapsed time into progress and passes it to update, where simple
 * actions write to the node. Sequence and RepeatForever replace advance and pass time on to the
 * actions they own, while Ease bends the progress it forwards. Unused time returned by advance is
 * what keeps chained actions in step.
 */
#include "engine/scene/actions.h"

#include <cmath>

#include "engine/scene/node.h"

namespace dusk {

namespace {
// Absorbs rounding from adding up many frames: if sixty steps of 1/60 come to slightly under 1, a
// one-second action still ends on the sixtieth.
constexpr double kEndTolerance = 1e-9;
}

void Action::start(Node& target) {
  target_ = &target;
  elapsed_ = 0;
  done_ = false;
}

double Action::advance(double dt) {
  // A finished action uses no time and hands all of dt back.
  if (done_) return dt;
  elapsed_ += dt;
  // A duration of 0 always ends here on the first call, so the division below never sees a zero.
  if (elapsed_ + kEndTolerance >= duration_) {
    // Finishing passes exactly 1, which the actions test for to land on their end value. stop
    // comes after it, so cleanup has the last word on the node's state.
    update(1.0f);
    done_ = true;
    stop();
    // A 0.5 s action given 0.7 s returns 0.2. When only the tolerance ended it, elapsed_ is still
    // short of duration_ and 0 is returned instead of a negative rest.
    return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0;
  }
  update(static_cast<float>(elapsed_ / duration_));
  return 0.0;
}

namespace {

class MoveTo final : public Action {
 public:
  MoveTo(double d, Vec2 p) : Action(d), end_(p) {}
  void start(Node& n) override {
    Action::start(n);
    start_ = n.position();
  }
  // Exactly 1 is the end (snapped, free of rounding); eased progress may overshoot past 1.
  void update(float t) override { target_->set_position(t == 1.0f ? end_ : start_ + (end_ - start_) * t); }

 private:
  Vec2 start_, end_;
};

class ScaleTo final : public Action {
 public:
  ScaleTo(double d, float sx, float sy) : Action(d), ex_(sx), ey_(sy) {}
  void start(Node& n) override {
    Action::start(n);
    sx_ = n.scale_x();
    sy_ = n.scale_y();
  }
  // Writes the end values themselves at 1, since start plus difference may miss them by a rounding
  // error.
  void update(float t) override {
    if (t == 1.0f) {
      target_->set_scale(ex_, ey_);
    } else {
      target_->set_scale(sx_ + (ex_ - sx_) * t, sy_ + (ey_ - sy_) * t);
    }
  }

 private:
  float sx_ = 1, sy_ = 1, ex_, ey_;
};

// Adds to the angle found at start, so under RepeatForever the turns accumulate: 90 degrees from 0
// gives 90, then 180.
class RotateBy final : public Action {
 public:
  RotateBy(double d, float deg) : Action(d), delta_(deg) {}
  void start(Node& n) override {
    Action::start(n);
    start_ = n.rotation();
  }
  void update(float t) override { target_->set_rotation(start_ + delta_ * t); }

 private:
  float start_ = 0, delta_;
};

class RotateTo final : public Action {
 public:
  RotateTo(double d, float deg) : Action(d), end_(deg) {}
  void start(Node& n) override {
    Action::start(n);
    start_ = n.rotation();
    // fmod leaves a difference between -360 and 360, and the two tests fold it into -180 to 180.
    // From 350 to 10 the difference is -340, which becomes +20: the node turns through 370 and is
    // then set to 10.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    delta_ = diff;
  }
  // Turns by the shorter way but ends on the angle asked for, not on an equivalent one.
  void update(float t) override { target_->set_rotation(t == 1.0f ? end_ : start_ + delta_ * t); }

 private:
  float start_ = 0, end_, delta_ = 0;
};

// Inherits the empty update, so it just lets time pass.
class Delay final : public Action {
 public:
  explicit Delay(double d) : Action(d) {}
};

class Hide final : public Action {
 public:
  Hide() : Action(0) {}
  void update(float) override { target_->set_visible(false); }
};

class Blink final : public Action {
 public:
  // At least one blink, because update divides by times_.
  Blink(double d, int times) : Action(d), times_(times > 0 ? times : 1) {}
  void start(Node& n) override {
    Action::start(n);
    original_ = n.visible();
  }
  void update(float t) override {
    if (t >= 1.0f) return;  // stop() restores the original visibility
    // Each blink is hidden in its first half and visible in its second. With two blinks slice is
    // 0.5: at t = 0.1 the node is hidden, at 0.3 it is visible, and at 0.6 hidden again.
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->set_visible(m > slice / 2);
  }
  void stop() override {
    // target_ is null until start has run, so stopping an action that never started changes
    // nothing.
    if (target_) target_->set_visible(original_);
  }

 private:
  int times_;
  bool original_ = true;
};

class Sequence final : public Action {
 public:
  // total reads the durations before actions_ takes the vector over, because the base class is
  // initialised first.
  explicit Sequence(std::vector<ActionPtr> a) : Action(total(a)), actions_(std::move(a)) {}
  void start(Node& n) override {
    Action::start(n);
    index_ = 0;
    child_started_ = false;
  }
  double advance(double dt) override {
    if (done_) return dt;
    // Leftover time of a finished member goes on into the next one, so the chain stays exact.
    while (index_ < actions_.size()) {
      Action& a = *actions_[index_];
      if (!child_started_) {
        // Members start only when their turn comes, so each reads its start values after the
        // earlier ones have finished with the node.
        a.start(*target_);
        child_started_ = true;
      }
      double left = a.advance(dt);
      // A member that is not done has used up all the time, so the sequence waits for the next
      // frame. Zero-length members finish at once and the loop goes on within the same frame.
      if (!a.done()) return 0.0;
      dt = left;
      ++index_;
      child_started_ = false;
    }
    done_ = true;
    return dt;
  }
  void stop() override {
    // Only the member in progress is stopped, so an interrupted Blink restores visibility;
    // finished members already had their stop from Action::advance.
    if (index_ < actions_.size() && child_started_) actions_[index_]->stop();
  }

 private:
  static double total(const std::vector<ActionPtr>& a) {
    double d = 0;
    for (auto& x : a) d += x->duration();
    return d;
  }
  std::vector<ActionPtr> actions_;
  std::size_t index_ = 0;
  bool child_started_ = false;
};

// Its own done_ stays false, so it runs until it is removed.
class RepeatForever final : public Action {
 public:
  explicit RepeatForever(ActionPtr a) : Action(0), inner_(std::move(a)) {}
  void start(Node& n) override {
    Action::start(n);
    inner_->start(n);
  }
  double advance(double dt) override {
    // Each round restarts the inner action, which re-reads its start values from the node.
    for (int rounds = 0; rounds < 64; ++rounds) {
      double left = inner_->advance(dt);
      if (!inner_->done()) return 0.0;
      // Restarted before the test below, so the inner action is always ready for the next frame. A
      // zero-length one runs once per frame, since it would never use up the time.
      inner_->start(*target_);
      if (left <= 0.0 || inner_->duration() <= 0.0) return 0.0;
      dt = left;
    }
    return 0.0;
  }
  void stop() override { inner_->stop(); }

 private:
  ActionPtr inner_;
};

class Ease final : public Action {
 public:
  Ease(ActionPtr a, float (*curve)(float)) : Action(a->duration()), inner_(std::move(a)), curve_(curve) {}
  void start(Node& n) override {
    Action::start(n);
    inner_->start(n);
  }
  // Drives the inner update directly, so the inner action's own clock never runs. The end is
  // passed as exactly 1 because a curve may miss it slightly through rounding.
  void update(float t) override { inner_->update(t >= 1.0f ? 1.0f : curve_(t)); }
  void stop() override { inner_->stop(); }

 private:
  ActionPtr inner_;
  float (*curve_)(float);
};

}  // namespace

// Four parabolas that meet at 1. The first rises from 0 to 1 at t = 1/2.75; the following ones dip
// to 0.75, 0.9375 and 0.984375 at their middles and come back to 1.
float bounce_out(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Shifting t by -1 puts the end at 0, where the product vanishes and the result is 1. It runs past
// the goal on the way: t = 0.5 gives 0.25 * 0.35079 + 1, about 1.088.
float back_out(float t) {
  constexpr float kOvershoot = 1.70158f;
  t -= 1.0f;
  return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
}

ActionPtr move_to(double s, Vec2 p) { return std::make_unique<MoveTo>(s, p); }
ActionPtr scale_to(double s, float k) { return std::make_unique<ScaleTo>(s, k, k); }
ActionPtr scale_to(double s, float kx, float ky) { return std::make_unique<ScaleTo>(s, kx, ky); }
ActionPtr rotate_by(double s, float deg) { return std::make_unique<RotateBy>(s, deg); }
ActionPtr rotate_to(double s, float deg) { return std::make_unique<RotateTo>(s, deg); }
ActionPtr delay(double s) { return std::make_unique<Delay>(s); }
ActionPtr hide() { return std::make_unique<Hide>(); }
ActionPtr blink(double s, int times) { return std::make_unique<Blink>(s, times); }
ActionPtr sequence(std::vector<ActionPtr> a) { return std::make_unique<Sequence>(std::move(a)); }
ActionPtr repeat_forever(ActionPtr a) { return std::make_unique<RepeatForever>(std::move(a)); }
ActionPtr ease_bounce_out(ActionPtr a) { return std::make_unique<Ease>(std::move(a), &bounce_out); }
ActionPtr ease_back_out(ActionPtr a) { return std::make_unique<Ease>(std::move(a), &back_out); }

}  // namespace dusk
