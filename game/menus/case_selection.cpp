#include "game/menus/case_selection.h"

#include <array>

#include "engine/scene/actions.h"
#include "game/app/game_shape.h"
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/menus/menu_assets.h"
#include "game/menus/menu_places.h"
#include "game/platform/host_services.h"

namespace dusk::game {

namespace {

constexpr const char* kBackgroundImage = "case-screen-bg.png";
constexpr const char* kHomeImage = "home.png";
constexpr const char* kLockImage = "lock.png";
constexpr const char* kHomeSound = "buttontap.mp3";
constexpr const char* kCaseSound = "when tap any.mp3";

// A node that slides in: an ease back-out of a 1.0 s move-to, after an optional delay. Each
// lock moves exactly like the node it covers. The build writes `log_after` once it is added.
struct SlideNode {
  Sprite* Case_screen::*member;
  const char* name;
  const char* image;
  Vec2 start;
  Vec2 place;
  double delay;           // 0: the slide starts at once
  const char* log_after;  // null: nothing
};
constexpr std::array<SlideNode, 11> kSlideNodes{{
    {&Case_screen::case1_button, "case1_button", "case-1.png", {-500, 537}, kCaseButtonPlaces[0], 1.5, "444"},
    {&Case_screen::case2_button, "case2_button", "case-2.png", {-504, 533}, kCaseButtonPlaces[1], 1.0, "555"},
    {&Case_screen::case3_button, "case3_button", "case-3.png", {-500, 529}, kCaseButtonPlaces[2], 0.0, "666"},
    {&Case_screen::case4_button, "case4_button", "case-4.png", {1500, 258}, kCaseButtonPlaces[3], 0.0, "777"},
    {&Case_screen::case5_button, "case5_button", "case-5.png", {1500, 258}, kCaseButtonPlaces[4], 1.0, "888"},
    {&Case_screen::coming_soon, "coming_soon", "coming-soon.png", {1500, 258}, {843, 258}, 1.5, "999"},
    {&Case_screen::lock1, "lock1", kLockImage, {-504, 533}, kCaseButtonPlaces[1], 1.0, "1010"},
    {&Case_screen::lock2, "lock2", kLockImage, {-500, 529}, kCaseButtonPlaces[2], 0.0, "1011"},
    {&Case_screen::lock3, "lock3", kLockImage, {1500, 258}, kCaseButtonPlaces[3], 0.0, "1012"},
    {&Case_screen::lock4, "lock4", kLockImage, {1500, 258}, kCaseButtonPlaces[4], 1.0, "1013"},
    {&Case_screen::lock5, "lock5", kLockImage, {1500, 258}, {843, 258}, 1.5, nullptr},
}};
static_assert(kSlideNodes.size() == 2 * kCaseCount + 1, "five cases, the sign, five locks");

constexpr float kSlideScale = 0.7f;
constexpr double kSlideTime = 1.0;
// The home button appears from nothing after 2 s; until then its box is a single point.
constexpr Vec2 kHomePlace{60, 700};
constexpr double kHomeWait = 2.0;

constexpr std::array<Sprite * Case_screen::*, kCaseCount> kLocks{
    &Case_screen::lock1, &Case_screen::lock2, &Case_screen::lock3, &Case_screen::lock4, &Case_screen::lock5};
constexpr std::array<Sprite * Case_screen::*, kCaseCount> kCaseButtons{
    &Case_screen::case1_button, &Case_screen::case2_button, &Case_screen::case3_button, &Case_screen::case4_button,
    &Case_screen::case5_button};

}  // namespace

Sprite* Case_screen::lock(int k) const { return this->*kLocks[static_cast<std::size_t>(k - 1)]; }
Sprite* Case_screen::case_button(int k) const { return this->*kCaseButtons[static_cast<std::size_t>(k - 1)]; }

bool Case_screen::init() {
  enable_input();
  HostServices::show_chartboost_fullscreen_advert(director());
  log("111");

  background = add_sprite("background", kBackgroundImage, {512, 384});
  log("222");

  home_button = add_sprite("home_button", kHomeImage, kHomePlace);
  home_button->set_scale(0.0f);
  home_button->run_action(sequence(delay(kHomeWait), ease_bounce_out(scale_to(1.0, uds(), uds()))));
  log("333");

  for (const SlideNode& n : kSlideNodes) {
    Sprite* s = add_sprite(n.name, n.image, n.start, kSlideScale);
    ActionPtr slide = ease_back_out(move_to(kSlideTime, dp(n.place.x, n.place.y)));
    s->run_action(n.delay > 0 ? sequence(delay(n.delay), std::move(slide)) : std::move(slide));
    this->*n.member = s;
    if (n.log_after) log("%s", n.log_after);
  }

  // Cases solved while the game runs are open at once; after a restart lockopen opens them.
  for (int k = 1; k <= kCaseCount; ++k)
    if (case_word(k) == 2) open_lock(k);
  schedule(&Case_screen::lockopen);
  return true;
}

void Case_screen::open_lock(int k) {
  Sprite* l = lock(k);
  park(l);
  l->set_visible(false);
}

void Case_screen::lockopen() {
  for (int k = 1; k <= kCaseCount; ++k) {
    if (read_progress_key(director(), case_key(k)) == 1) {
      case_word(k) = 2;
      open_lock(k);
    }
  }
}

void Case_screen::on_touches_began(const std::vector<Touch>& touches) {
  take_touch(touches);
  if (hit(home_button)) {
    play_effect(kHomeSound);
    director().replace_scene(main_menu_scene(director()));
  }
  // Case 1 is always open; case K+1 opens once case K is solved. Taps on locks do nothing.
  for (int k = 1; k <= kCaseCount; ++k) {
    const bool open = k == 1 || case_word(k - 1) == 2;
    if (open && hit(case_button(k))) {
      play_effect(kCaseSound);
      director().replace_scene(level_selection_scene(director(), k));
    }
  }
  log_touch();
}

void Case_screen::on_back_key() { director().replace_scene(main_menu_scene(director())); }

std::unique_ptr<Scene> case_selection_scene(Director& director) { return make_scene<Case_screen>(director); }

void add_case_selection_assets(std::vector<std::string>& out) {
  for (const char* f : {kBackgroundImage, kHomeImage, kHomeSound, kCaseSound}) out.emplace_back(f);
  for (const SlideNode& n : kSlideNodes) out.emplace_back(n.image);
}

}  // namespace dusk::game
