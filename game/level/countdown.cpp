// The two-minute countdown and the failed result when it runs out.
#include <cstdio>

#include "game/level/search_layout.h"
#include "game/level/search_scene.h"

namespace dusk::game {

void SearchScene::tick() {
  time_left -= 1.0f;
  if (time_left < 0) {
    time_up();
    return;
  }
  minutes_left = time_left / 60.0f;
  seconds_left = static_cast<float>(static_cast<int>(time_left) % 60);
  char text[16];
  std::snprintf(text, sizeof text, "%.2d:%.2d", static_cast<int>(minutes_left), static_cast<int>(seconds_left));
  time_label->set_string(text);
}

// Shown at once, with no slide; nothing is stored. A pending page check or dimming still runs.
// Retiring the objects stops the flight of a late find, which would otherwise land it back.
void SearchScene::time_up() {
  unschedule(&SearchScene::tick);
  unschedule(&SearchScene::transparant);

  show_result(failed_title, ResultEntry::kAtOnce);
  park_search_displays();
  for (Sprite* o : objects) retire(o);
}

}  // namespace dusk::game
