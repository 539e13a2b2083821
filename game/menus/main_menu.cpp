#include "game/menus/main_menu.h"

#include <array>

#include "engine/ports/audio.h"
#include "engine/scene/actions.h"
#include "game/app/navigation.h"
#include "game/app/progress.h"
#include "game/menus/menu_assets.h"
#include "game/menus/menu_places.h"
#include "game/platform/host_services.h"

namespace dusk::game {

namespace {

constexpr const char* kBackgroundImage = "main-screen-bg.png";
constexpr const char* kTitleImage = "game-title.png";
constexpr const char* kOfficerImage = "officer.png";
constexpr const char* kPlayImage = "play.png";
constexpr const char* kSoundOnImage = "MAIN_SCREEN_Sound_on.png";
constexpr const char* kSoundOffImage = "MAIN_SCREEN_Sound_off.png";
constexpr const char* kTapSound = "buttontap.mp3";
constexpr const char* kPlaySound = "polic witsal.mp3";

// The side buttons drop in from above the screen; their move-to repeats forever, which keeps
// them pinned to their place afterwards. A tap pulses the button, plays the tap sound, writes
// its log line and runs its action. Taps are tested in this order, the play button after the
// first two.
struct SideButton {
  Sprite* HelloWorld::*member;
  const char* name;
  const char* image;
  float x;
  float drop_to_y;
  const char* log_line;
  void (*action)(Director&);
};
constexpr float kSideButtonStartY = 2000.0f;
// clang-format off
constexpr std::array<SideButton, 5> kSideButtons{{
    {&HelloWorld::rate_button, "rate_button", "rate-us.png", 968.227966f, 539.642822f, "RATE US", HostServices::rate_app},
    {&HelloWorld::share_button, "share_button", "share.png", 969.200745f, 409.859406f, "share", HostServices::share_app},
    {&HelloWorld::more_button, "more_button", "More.png", 966.282471f, 275.131104f, "more", HostServices::more_games},
    {&HelloWorld::video_button, "video_button", "Video.png", 966.282471f, 668.45343f, "more", HostServices::show_video_advert},
    {&HelloWorld::help_button, "help_button", "Help.png", 966.282471f, 150.292587f, "more",
     [](Director& d) { d.replace_scene(help_scene(d)); }},
}};
// clang-format on
constexpr std::size_t kSideButtonsBeforePlay = 2;

constexpr Vec2 kTitleStart{558.85498f, 5470.668152f};
constexpr Vec2 kTitlePlace{558.85498f, 547.668152f};
constexpr Vec2 kOfficerStart{-180.44838f, 88.440788f};
constexpr Vec2 kOfficerPlace{189.527542f, 88.440788f};
constexpr Vec2 kPlayStart{1200.0f, 300.0f};
constexpr Vec2 kSoundStart{75.0f, 2000.0f};
constexpr Vec2 kSoundPlace{63.0f, 705.0f};

}  // namespace

bool HelloWorld::init() {
  enable_input();
  HostServices::show_chartboost_fullscreen_advert(director());

  background = add_sprite("background", kBackgroundImage, {512, 384});
  build_title();
  build_officer();
  build_play_button();
  for (const SideButton& b : kSideButtons) {
    Sprite* s = add_sprite(b.name, b.image, {b.x, kSideButtonStartY});
    s->run_action(repeat_forever(move_to(0.5, dp(b.x, b.drop_to_y))));
    this->*b.member = s;
  }
  build_sound_button();
  return true;
}

void HelloWorld::build_title() {
  title = add_sprite("title", kTitleImage, kTitleStart, 1.2f);
  title->run_action(ease_bounce_out(move_to(0.5, dp(kTitlePlace.x, kTitlePlace.y))));
  // Breathes: back to the plain size, then wider again.
  title->run_action(
      repeat_forever(sequence(delay(0.5), scale_to(1.0, uds(), uds()), scale_to(0.5, 1.2f * uds(), uds()))));
}

void HelloWorld::build_officer() {
  officer = add_sprite("officer", kOfficerImage, kOfficerStart, 0.7f);
  officer->set_anchor({0.5f, 0.0f});
  officer->run_action(sequence(delay(0.5), move_to(0.5, dp(kOfficerPlace.x, kOfficerPlace.y))));
}

void HelloWorld::build_play_button() {
  play_button = add_sprite("play_button", kPlayImage, kPlayStart, 1.2f);
  // Slides in once, then turns by half a circle every 1.5 s.
  play_button->run_action(
      repeat_forever(sequence(move_to(0.5, dp(kPlayButtonPlace.x, kPlayButtonPlace.y)), rotate_by(1.0, 180))));
}

void HelloWorld::build_sound_button() {
  sound_button = add_sprite("sound_button", progress().music_on() ? kSoundOnImage : kSoundOffImage, kSoundStart);
  sound_button->set_scale(uds() * 0.9f);
  const float volume = progress().music_on() ? 1.0f : 0.0f;
  director().audio().set_music_volume(volume);
  director().audio().set_effects_volume(volume);
  sound_button->run_action(repeat_forever(move_to(0.5, dp(kSoundPlace.x, kSoundPlace.y))));
}

void HelloWorld::pulse(Node* button) {
  const float k = uds();
  button->run_action(sequence(scale_to(0.3, 0.5f * k), scale_to(0.3, 1.2f * k), scale_to(0.2, k)));
}

void HelloWorld::toggle_sound() {
  progress().set_music_on(!progress().music_on());
  sound_button->set_image(progress().music_on() ? kSoundOnImage : kSoundOffImage);
  // The music keeps playing at volume 0; effects are still started, just not heard.
  const float volume = progress().music_on() ? 1.0f : 0.0f;
  director().audio().set_music_volume(volume);
  director().audio().set_effects_volume(volume);
}

void HelloWorld::tap_side_buttons(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const SideButton& b = kSideButtons[i];
    Sprite* button = this->*b.member;
    if (!hit(button)) continue;
    pulse(button);
    play_effect(kTapSound);
    log("%s", b.log_line);
    b.action(director());
  }
}

void HelloWorld::on_touches_began(const std::vector<Touch>& touches) {
  take_touch(touches);
  // Every test is made, even after a hit or a scene change earlier in this touch.
  if (hit(officer)) {
    officer->run_action(sequence(scale_to(0.5, 0.68f), scale_to(0.5, 0.7f), scale_to(0.5, 0.68f), scale_to(0.5, 0.7f)));
  }
  if (hit(title)) {
    title->run_action(
        sequence(rotate_to(0.4, 10), rotate_to(0.4, -10), rotate_to(0.4, 10), rotate_to(0.4, -10), rotate_to(0.3, 1)));
  }
  tap_side_buttons(0, kSideButtonsBeforePlay);
  if (hit(play_button)) {
    play_button->run_action(rotate_by(0.5, 365));
    play_effect(kPlaySound);
    // A second tap while this is pending keeps the first due time: one scene change.
    schedule_once(&HelloWorld::class_replace, 1.0);
  }
  tap_side_buttons(kSideButtonsBeforePlay, kSideButtons.size());
  if (hit(sound_button)) {
    pulse(sound_button);
    toggle_sound();
  }
  log_touch();
}

void HelloWorld::on_back_key() { HostServices::exit_dialog(director()); }

void HelloWorld::class_replace() { director().replace_scene(case_selection_scene(director())); }

std::unique_ptr<Scene> main_menu_scene(Director& director) { return make_scene<HelloWorld>(director); }

void add_main_menu_assets(std::vector<std::string>& out) {
  for (const char* f :
       {kBackgroundImage, kTitleImage, kOfficerImage, kPlayImage, kSoundOnImage, kSoundOffImage, kTapSound, kPlaySound})
    out.emplace_back(f);
  for (const SideButton& b : kSideButtons) out.emplace_back(b.image);
}

}  // namespace dusk::game
