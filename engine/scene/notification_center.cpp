/*
 * Calls registered functions by name, in the order they were added, and identifies each
 * registration by a number that is not reused.
 */
#include "engine/scene/notification_center.h"

#include <algorithm>

namespace dusk {

NotificationCenter::ObserverId NotificationCenter::add_observer(std::string name, std::function<void()> fn) {
  observers_.push_back({next_id_, std::move(name), std::move(fn)});
  return next_id_++;
}

void NotificationCenter::remove_observer(ObserverId id) {
  std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::post(std::string_view name) {
  auto copy = observers_;  // an observer may add or remove observers
  // An observer removed during this post still gets its call; one added during it waits for the
  // next post.
  for (auto& o : copy)
    if (o.name == name) o.fn();
}

}  // namespace dusk
