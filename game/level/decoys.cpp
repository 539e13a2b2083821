// Decoys: clutter drawn over the picture on the first frame; nothing tests them.
#include "engine/ports/random.h"
#include "game/level/search_files.h"
#include "game/level/search_layout.h"
#include "game/level/search_scene.h"

namespace dusk::game {

namespace {
// Built here, outside the screen, then moved onto their points (a window point, not scaled).
constexpr Vec2 kDecoyBuildPlace{1233, 3216};
}  // namespace

void SearchScene::other_obj_set() {
  unschedule(&SearchScene::other_obj_set);
  const int n = content_.decoy_count;
  for (int i = 1; i <= n; ++i) {
    const unsigned image = director().random().next_u32() % kDecoyImageCount + 1;
    auto s = Sprite::create(director(), decoy_image(static_cast<int>(image)));
    s->set_name("decoys[" + std::to_string(i) + "]");
    s->set_scale(dsx(), dsy());
    s->set_position(kDecoyBuildPlace);
    decoys[i] = add_child(std::move(s));
  }
  for (int i = 1; i <= n; ++i) {
    const Vec2 p = kDecoyPoints[static_cast<std::size_t>(i - 1)];
    decoys[i]->set_position(dp(p.x, p.y));
  }
}

}  // namespace dusk::game
