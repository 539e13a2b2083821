// The completion check armed by every touch end.
#include "game/app/progress.h"
#include "game/level/search_layout.h"
#include "game/level/search_level.h"

namespace dusk::game {

void SearchScene::transparant() {
  if (time_left < 0) return;
  // found[1] is 2 only after the page swap; 3 means the outcome has already run.
  if (found[1] != 2) return;
  for (int k = 2; k <= kObjectCount; ++k)
    if (found[k] != 1) return;
  on_search_complete();
}

// The search level's win: the solved result slides in, the key is stored, the panel and the
// displays are cleared. No advert here.
void SearchLevel::on_search_complete() {
  found[1] = 3;
  unschedule(&SearchScene::tick);
  unschedule(&SearchScene::transparant);

  suspects_backdrop->set_position(dp(kScreenCentre.x, kScreenCentre.y));
  verdict_panel->run_action(move_to(1.0, dp(kScreenCentre.x, kScreenCentre.y)));
  solved_title->run_action(move_to(1.0, dp(kResultTitlePlace.x, kResultTitlePlace.y)));
  level_button->run_action(move_to(1.0, dp(kLevelButtonPlace.x, kLevelButtonPlace.y)));
  replay_button->run_action(move_to(1.0, dp(kReplayButtonPlace.x, kReplayButtonPlace.y)));

  const LevelPlace p = place();
  write_progress_key(director(), level_key(p.case_number, p.level));
  level_word(p.case_number, p.level) = 2;

  park_search_displays();
}

}  // namespace dusk::game
