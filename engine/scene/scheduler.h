#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace dusk {

class Node;

// Identifies a timer: its target node and the member function it calls.
struct TimerKey {
  const Node* target = nullptr;
  std::array<unsigned char, 16> member{};

  template <class T>
  static TimerKey of(const Node* target, void (T::*fn)()) {
    static_assert(sizeof(fn) <= 16, "member function pointer too large");
    TimerKey k;
    k.target = target;
    std::memcpy(k.member.data(), &fn, sizeof(fn));
    return k;
  }
  friend bool operator==(const TimerKey&, const TimerKey&) = default;
};

// Repeating, per-frame and one-shot timers of the running scene's nodes.
//
// - Re-arming a timer that is still pending only sets its interval again: its elapsed time is
//   kept, so a pending one-shot keeps its first due time.
// - Timers armed during the timer pass are merged after it and count time from the next frame.
// - Elapsed time is a double compared with a small tolerance, so 60 frames of 1/60 s reach a
//   1.0 s interval exactly at the 60th frame, minute after minute.
// - Only timers whose target belongs to the running scene advance.
// - A callback may run a pass of its own (a host call that comes straight back into the
//   frame): entries are freed and new timers merged only when the outermost pass ends, so the
//   outer pass never holds a timer that is gone.
class Scheduler {
 public:
  // interval 0: every frame. `once`: fires once, then is removed.
  void schedule(const TimerKey& key, std::function<void()> fn, double interval, bool once);
  void unschedule(const TimerKey& key);
  void unschedule_all(const Node* target);
  bool is_scheduled(const TimerKey& key) const;

  // One timer pass. `live` says whether a target may advance (belongs to the running scene).
  void update(double dt, const std::function<bool(const Node*)>& live);

  std::size_t size() const;

 private:
  void drop_dead();

  struct Timer {
    TimerKey key;
    std::function<void()> fn;
    double interval = 0;
    double elapsed = 0;
    bool once = false;
    bool dead = false;
  };
  Timer* find(const TimerKey& key);
  const Timer* find(const TimerKey& key) const;

  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Timer>> added_during_pass_;
  int pass_depth_ = 0;  // passes running now, nested ones included
};

}  // namespace dusk
