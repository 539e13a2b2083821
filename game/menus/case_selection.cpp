#include "game/menus/case_selection.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/scene/actions.h"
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

// Each lock moves exactly like the node it covers.
using Slide = Case_screen::Slide;
constexpr Slide slide_of(int slot) {
  const CaseSlot& s = case_slot(slot);
  return {s.slide_from, s.place, s.slide_delay};
}

// The sign after the cases, if the grid has room for it, and what the screen logs once it is
// added.
constexpr std::optional<Slide> coming_soon_slide() {
  if (kComingSoonSlot == 0) return std::nullopt;
  return slide_of(kComingSoonSlot);
}
constexpr std::optional<Slide> kComingSoonSlide = coming_soon_slide();
constexpr const char* kComingSoonImage = "coming-soon.png";
constexpr const char* kComingSoonLog = "999";

constexpr float kSlideScale = 0.7f;
constexpr double kSlideTime = 1.0;
// The home button appears from nothing after 2 s; until then its box is a single point.
constexpr Vec2 kHomePlace{60, 700};
constexpr double kHomeWait = 2.0;

}  // namespace

Sprite* Case_screen::add_sliding(std::string name, std::string_view image, const Slide& slide,
                                 std::string_view log_after) {
  Sprite* s = add_sprite(std::move(name), image, slide.from, kSlideScale);
  ActionPtr move = ease_back_out(move_to(kSlideTime, dp(slide.place.x, slide.place.y)));
  s->run_action(slide.delay > 0 ? sequence(delay(slide.delay), std::move(move)) : std::move(move));
  if (!log_after.empty()) log("%.*s", static_cast<int>(log_after.size()), log_after.data());
  return s;
}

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

  // The buttons in case order, the sign, then lock K over case K+1, the last one over the
  // sign (a full grid has neither).
  for (int k = 1; k <= kCaseCount; ++k) {
    const CaseButton& b = case_entry(k).button;
    case_buttons[static_cast<std::size_t>(k - 1)] =
        add_sliding("case" + std::to_string(k) + "_button", b.image, slide_of(b.slot), b.log_after);
  }
  if (kComingSoonSlide) coming_soon = add_sliding("coming_soon", kComingSoonImage, *kComingSoonSlide, kComingSoonLog);
  for (int k = 1; k < kCaseCount; ++k) {
    const CaseButton& covered = case_entry(k + 1).button;
    locks[static_cast<std::size_t>(k - 1)] =
        add_sliding("lock" + std::to_string(k), kLockImage, slide_of(covered.slot), covered.lock_log_after);
  }
  if (kComingSoonSlide)
    locks[static_cast<std::size_t>(kCaseCount - 1)] =
        add_sliding("lock" + std::to_string(kCaseCount), kLockImage, *kComingSoonSlide, {});

  // Cases solved while the game runs are open at once; after a restart lockopen opens them.
  for (int k = 1; k <= kCaseCount; ++k)
    if (case_word(k) == 2) open_lock(k);
  schedule(&Case_screen::lockopen);
  return true;
}

void Case_screen::open_lock(int k) {
  Sprite* l = lock(k);
  if (!l) return;  // the last case's, when the grid has no room for the sign
  park(l);
  l->set_visible(false);
}

void Case_screen::lockopen() {
  for (int k = 1; k <= kCaseCount; ++k) {
    // A key other than 1 leaves the word as it is, so a case solved during this run stays open
    // even while its key does not read 1.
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
    // For k = 1 the left side settles it and case_word(0) is not evaluated; case 3 needs
    // case_word(2) to be 2.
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
  for (const char* f : {kLockImage, kComingSoonImage}) out.emplace_back(f);
  for (int k = 1; k <= kCaseCount; ++k) out.emplace_back(case_entry(k).button.image);
}

}  // namespace dusk::game
