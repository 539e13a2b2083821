/*
 * Answers the launch, background and foreground events by driving the director and its audio port.
 * Launch must come first, since it attaches the view and starts the music that the other two pause
 * and resume.
 */
#include "game/app/app_delegate.h"

#include "engine/ports/audio.h"
#include "engine/scene/layer.h"
#include "game/app/asset_names.h"
#include "game/app/design.h"
#include "game/app/navigation.h"

namespace dusk::game {

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr const char* kBackgroundMusic = "duskledgermain.mp3";
// Never heard: the main menu sets both volumes from the sound flag before the first frame.
constexpr float kStartMusicVolume = 0.5f;
}  // namespace

bool AppDelegate::application_did_finish_launching() {
  director_.attach_view();
  director_.set_display_stats(false);
  director_.set_animation_interval(kFrameInterval);
  director_.audio().play_music(kBackgroundMusic, true);
  director_.audio().set_music_volume(kStartMusicVolume);
  director_.set_design_resolution({kDesignWidth, kDesignHeight}, ResolutionPolicy::kExactFit);
  // The menu scene is built from a director that already has its view and design resolution.
  director_.run_with_scene(main_menu_scene(director_));
  return true;
}

void AppDelegate::application_did_enter_background() {
  director_.stop_animation();
  director_.audio().pause_music();
}

void AppDelegate::application_will_enter_foreground() {
  director_.start_animation();
  director_.audio().resume_music();
}

// Names the same constant that launch plays, so the list follows a change of track.
std::vector<std::string> app_asset_names() { return {kBackgroundMusic}; }

}  // namespace dusk::game
