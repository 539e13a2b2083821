// Finding an object: the flight onto its silhouette, the sparkle, the dimming, and the page
// swap that brings silhouettes 6 to 10 into the panel.
#include "game/level/search_files.h"
#include "game/level/search_layout.h"
#include "game/level/search_scene.h"
#include "game/platform/host_services.h"

namespace dusk::game {

namespace {
constexpr double kDimmingDelay = 0.6;
constexpr std::uint8_t kDimmed = 80;
constexpr std::uint8_t kDimmedSix = 100;     // silhouette 6 stays a little brighter
constexpr float kDropBelowSilhouette = 100;  // window points, not scaled
}  // namespace

void SearchScene::find_object(int k) {
  tap_state = 2;
  play_effect(kFindSound);
  found[k] = 1;

  // The flight aims at where the silhouette stands now, so a second-page object flies to
  // the slot its silhouette took at the swap.
  const Vec2 target = silhouettes[k]->position();
  objects[k]->run_action(sequence(delay(0.5), move_to(0.5, target), delay(0.1), hide(),
                                  move_to(0.1, {target.x, target.y - kDropBelowSilhouette})));

  auto effect = ParticleEmitter::create(director(), kFindEffect);
  effect->set_name("sparkle");
  effect->set_position(objects[k]->position());
  effect->set_scale(dsx(), dsy());
  sparkle = add_child(std::move(effect));

  schedule_once(&SearchScene::obj_opacity, kDimmingDelay);
}

void SearchScene::obj_opacity() {
  for (int k = 1; k <= kObjectCount; ++k) {
    if (found[k] != 1) continue;
    tap_state = 1;
    silhouettes[k]->set_opacity(k == 6 ? kDimmedSix : kDimmed);
  }
}

void SearchScene::clue_show() {
  for (int k = 1; k <= kPageSize; ++k)
    if (found[k] != 1) return;
  swap_pages();
}

void SearchScene::swap_pages() {
  second_page = 1;
  found[1] = 2;
  for (int i = 0; i < kPageSize; ++i) {
    silhouettes[i + 1]->set_position(dp(kWaitingSlots[i].x, kWaitingSlots[i].y));
    silhouettes[i + 1 + kPageSize]->set_position(dp(kPanelSlots[i].x, kPanelSlots[i].y));
  }
  if (content_.page_swap_advert) HostServices::show_chartboost_fullscreen_advert(director());
}

}  // namespace dusk::game
