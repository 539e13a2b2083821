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

  show_result(solved_title, ResultEntry::kSlide);

  const LevelPlace p = place();
  write_progress_key(director(), level_key(p.case_number, p.level));
  progress().level_word(p.case_number, p.level) = 2;

  park_search_displays();
}

}  // namespace dusk::game
