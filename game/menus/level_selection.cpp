#include "game/menus/level_selection.h"

#include "engine/ports/log.h"
#include "engine/scene/actions.h"
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/menus/menu_assets.h"
#include "game/menus/menu_places.h"
#include "game/platform/host_services.h"

namespace dusk::game {

namespace {

constexpr const char* kBackgroundImage = "case-screen-bg.png";
constexpr const char* kPanelImage = "case-screen-panel.png";
constexpr const char* kBackImage = "back.png";
constexpr const char* kLockImage = "lock.png";
constexpr const char* kLevelSound = "when tap any.mp3";

constexpr Vec2 kBackPlace{50, 700};
constexpr Vec2 kTitlePlace{510, 710};
constexpr double kTitleWait = 0.5;
constexpr double kBackWait = 0.5;

// The level buttons and their locks slide in: an ease back-out of a 1.0 s move-to after a
// delay. lock1 starts 10 points above level2_button but lands on the same place.
struct SlideNode {
  Sprite* LevelSelection::*member;
  const char* name;
  int level_image;  // 0-2: the family's level picture; -1: the lock
  Vec2 start;
  Vec2 place;
  double delay;
};
constexpr std::array<SlideNode, 5> kSlideNodes{{
    {&LevelSelection::level1_button, "level1_button", 0, {-300, 540}, kLevelSelectionButtonPlaces[0], 1.0},
    {&LevelSelection::level2_button, "level2_button", 1, {-720, 540}, kLevelSelectionButtonPlaces[1], 0.5},
    {&LevelSelection::level3_button, "level3_button", 2, {512, -250}, kLevelSelectionButtonPlaces[2], 1.5},
    {&LevelSelection::lock1, "lock1", -1, {-720, 550}, kLevelSelectionButtonPlaces[1], 0.5},
    {&LevelSelection::lock2, "lock2", -1, {512, -250}, kLevelSelectionButtonPlaces[2], 1.5},
}};
static_assert(kSlideNodes.size() == 5, "three level buttons, two locks");
constexpr float kSlideScale = 0.9f;
constexpr double kSlideTime = 1.0;

}  // namespace

bool LevelSelection::init() {
  enable_input();
  HostServices::show_fullscreen_advert(director());

  background = add_sprite("background", kBackgroundImage, {512, 384});
  panel = add_sprite("panel", kPanelImage, {512, 384}, 1.2f);
  build_back_button();
  title = add_sprite("title", family_.title_image, kTitlePlace);
  title->set_scale(0.0f);
  title->run_action(sequence(delay(kTitleWait), ease_bounce_out(scale_to(1.0, 1.0f))));
  for (const SlideNode& n : kSlideNodes) {
    const std::string_view image = n.level_image < 0 ? std::string_view(kLockImage)
                                                     : family_.level_images[static_cast<std::size_t>(n.level_image)];
    Sprite* s = add_sprite(n.name, image, n.start, kSlideScale);
    s->run_action(sequence(delay(n.delay), ease_back_out(move_to(kSlideTime, dp(n.place.x, n.place.y)))));
    this->*n.member = s;
  }

  // Locks are moved away here, not hidden: a level completed in this run is open at once.
  const int n = case_number_;
  if (progress().level1_word(n) == 2) lock1->set_position(dp(kParked.x, kParked.y));
  if (progress().level2_word(n) == 2) lock2->set_position(dp(kParked.x, kParked.y));
  schedule(&LevelSelection::lockopen);
  return true;
}

void LevelSelection::build_back_button() {
  back_button = add_sprite("back_button", kBackImage, kBackPlace);
  if (family_.back_grows_in) {
    back_button->set_scale(0.0f);
    back_button->run_action(sequence(delay(kBackWait), ease_bounce_out(scale_to(1.0, 1.0f))));
  }
}

void LevelSelection::lockopen() {
  // Runs after the frame's actions, so a parked lock stays parked while its slide still runs.
  const int n = case_number_;
  if (read_progress_key(director(), level_key(n, 1)) == 1) {
    progress().level1_word(n) = 2;
    park(lock1);
  }
  if (read_progress_key(director(), level_key(n, 2)) == 1) {
    progress().level2_word(n) = 2;
    park(lock2);
  }
}

void LevelSelection::on_touches_began(const std::vector<Touch>& touches) {
  take_touch(touches);
  const int n = case_number_;
  if (hit(back_button)) {
    play_effect(family_.back_sound);
    leave_for(case_selection_scene(director()));
  }
  if (hit(level1_button)) {
    play_effect(kLevelSound);
    if (family_.resets_level1_word) progress().level1_word(n) = 1;
    leave_for(search_level_scene(director(), n, 1));
  }
  // Sees the reset above: where it applies, a tap on both buttons opens level 1.
  if (progress().level1_word(n) == 2 && hit(level2_button)) {
    play_effect(kLevelSound);
    leave_for(search_level_scene(director(), n, 2));
  }
  if (progress().level2_word(n) == 2 && hit(level3_button)) {
    play_effect(kLevelSound);
    leave_for(finale_scene(director(), n));
  }
  log_touch();
}

void LevelSelection::leave_for(std::unique_ptr<Scene> next) {
  if (!next) return;
  // The screen is not drawn again, and its pass must not run in the frame of the swap: a
  // level-1 word just reset stays 1 until this screen is entered anew.
  unschedule(&LevelSelection::lockopen);
  director().replace_scene(std::move(next));
}

void LevelSelection::on_back_key() { leave_for(case_selection_scene(director())); }

std::unique_ptr<Scene> level_selection_scene(Director& director, int case_number) {
  if (is_case(case_number)) return make_scene<LevelSelection>(director, case_number);
  log_format(director.logger(), "level selection: there is no case %d", case_number);
  return nullptr;
}

void add_level_selection_assets(std::vector<std::string>& out) {
  for (const char* f : {kBackgroundImage, kPanelImage, kBackImage, kLockImage, kLevelSound}) out.emplace_back(f);
  for (const LevelFamily& f : kLevelFamilies) {
    out.emplace_back(f.title_image);
    for (std::string_view image : f.level_images) out.emplace_back(image);
    out.emplace_back(f.back_sound);
  }
}

}  // namespace dusk::game
