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

  suspects_backdrop->set_position(dp(kScreenCentre.x, kScreenCentre.y));
  verdict_panel->set_position(dp(kScreenCentre.x, kScreenCentre.y));
  failed_title->set_position(dp(kResultTitlePlace.x, kResultTitlePlace.y));
  level_button->set_position(dp(kLevelButtonPlace.x, kLevelButtonPlace.y));
  replay_button->set_position(dp(kReplayButtonPlace.x, kReplayButtonPlace.y));

  retire(panel);
  for (Sprite* s : silhouettes) retire(s);
  for (Sprite* o : objects) retire(o);
  retire(hint_count_label);
  retire(hint_button);
  retire(time_label);
  retire(hint_caption);
  retire(time_caption);
}

}  // namespace dusk::game
