#include "engine/scene/scheduler.h"

#include <algorithm>

namespace dusk {

namespace {
constexpr double kTimeTolerance = 1e-6;
}

Scheduler::Timer* Scheduler::find(const TimerKey& key) {
  for (auto& t : timers_)
    if (!t->dead && t->key == key) return t.get();
  for (auto& t : added_during_pass_)
    if (!t->dead && t->key == key) return t.get();
  return nullptr;
}

const Scheduler::Timer* Scheduler::find(const TimerKey& key) const { return const_cast<Scheduler*>(this)->find(key); }

void Scheduler::schedule(const TimerKey& key, std::function<void()> fn, double interval, bool once) {
  if (Timer* t = find(key)) {
    t->interval = interval;
    t->once = once;
    return;
  }
  auto t = std::make_unique<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->interval = interval;
  t->once = once;
  (pass_depth_ > 0 ? added_during_pass_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(const TimerKey& key) {
  if (Timer* t = find(key)) t->dead = true;
  drop_dead();
}

void Scheduler::unschedule_all(const Node* target) {
  for (auto& t : timers_)
    if (t->key.target == target) t->dead = true;
  for (auto& t : added_during_pass_)
    if (t->key.target == target) t->dead = true;
  drop_dead();
}

void Scheduler::drop_dead() {
  // During a pass the entries must stay put (every running pass holds an index and a timer of
  // them); the outermost pass drops them at its end. Outside one, a scene torn down before any
  // frame would otherwise leave every node's timers behind until the next pass.
  if (pass_depth_ > 0) return;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return t->dead; }), timers_.end());
}

bool Scheduler::is_scheduled(const TimerKey& key) const { return find(key) != nullptr; }

std::size_t Scheduler::size() const {
  std::size_t n = 0;
  for (auto& t : timers_) n += !t->dead;
  for (auto& t : added_during_pass_) n += !t->dead;
  return n;
}

void Scheduler::update(double dt, const std::function<bool(const Node*)>& live) {
  ++pass_depth_;
  // Index loop: callbacks may arm timers (they go to added_during_pass_) or cancel any timer.
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = timers_[i].get();
    if (t->dead || !live(t->key.target)) continue;
    t->elapsed += dt;
    if (t->interval <= 0) {
      if (t->once) t->dead = true;
      t->fn();
      continue;
    }
    // A long frame may owe several calls; bounded so a stalled host cannot spin here.
    for (int calls = 0; !t->dead && t->elapsed + kTimeTolerance >= t->interval && calls < 8; ++calls) {
      t->elapsed -= t->interval;
      if (t->once) t->dead = true;
      // Safe even if the callback cancels or re-arms this timer: entries are only freed
      // after the pass, and timers armed now go to added_during_pass_.
      t->fn();
    }
  }
  if (--pass_depth_ > 0) return;
  drop_dead();
  for (auto& t : added_during_pass_)
    if (!t->dead) timers_.push_back(std::move(t));
  added_during_pass_.clear();
}

}  // namespace dusk
