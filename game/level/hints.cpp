// Hints: the tap on the hint area makes the first unfound object of the shown page pulse.
#include "game/level/search_files.h"
#include "game/level/search_scene.h"

namespace dusk::game {

void SearchScene::take_hint() {
  if (hints_left <= 0 || !hit(hint_button)) return;
  play_effect(kHintSound);
  --hints_left;
  hint_count_label->set_string(std::to_string(hints_left));

  // Spent even when there is no target.
  const int k = hint_target();
  if (k == 0) return;
  // Plain factors: the object ends at scale 1, not at the design scale it was built with.
  objects[k]->run_action(sequence(scale_to(0.5, 0.5f), scale_to(0.5, 1.0f), scale_to(0.5, 0.5f), scale_to(0.5, 1.0f)));

  auto effect = ParticleEmitter::create(director(), kHintEffect);
  effect->set_name("hint_marker");
  effect->set_position(objects[k]->position());
  effect->set_scale(dsx(), dsy());
  hint_marker = add_child(std::move(effect));
}

// Any non-zero word counts as found (found[1] may hold 2 or 3). 0: no target.
int SearchScene::hint_target() const {
  for (int k = 1; k <= kPageSize; ++k)
    if (found[k] == 0) return k;
  if (second_page == 1)
    for (int k = kPageSize + 1; k <= kObjectCount; ++k)
      if (found[k] == 0) return k;
  return 0;
}

}  // namespace dusk::game
