#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

// Named notifications for engine components ("event_come_to_foreground"); the game posts
// but does not listen. A post reaches the observers of its name and is then gone: nothing is
// kept, since the game posts on every surface re-creation for as long as it runs.
class NotificationCenter {
 public:
  using ObserverId = int;
  ObserverId add_observer(std::string name, std::function<void()> fn);
  void remove_observer(ObserverId id);
  void post(std::string_view name);

 private:
  struct Observer {
    ObserverId id;
    std::string name;
    std::function<void()> fn;
  };
  std::vector<Observer> observers_;
  ObserverId next_id_ = 1;
};

}  // namespace dusk
