#include "game/app/game.h"

#include <algorithm>

#include "engine/scene/notification_center.h"
#include "game/app/app_delegate.h"
#include "game/app/asset_names.h"

namespace dusk::game {

// Screens find the progress through the director's slot; it is cleared before the game goes.
Game::Game(Director& director) : director_(director) { director_.set_app_state(&progress_); }
Game::~Game() {
  app_.reset();
  if (director_.app_state() == &progress_) director_.set_app_state(nullptr);
}

void Game::native_init(int width, int height) {
  if (!director_.has_view()) {
    director_.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
    app_ = std::make_unique<AppDelegate>(director_);
    app_->run();
    return;
  }
  // The surface was re-created (the context was lost in the background): rebuild every GL
  // object from its source. The running scene and all game state stay as they are.
  director_.invalidate_graphics_state();
  director_.reload_default_shaders();
  director_.reinit_primitives();
  director_.reload_all_textures();
  director_.notifications().post("event_come_to_foreground");
  director_.restore_default_graphics();
  // A re-created surface may have another size (a rotated or resized window): touches and the
  // viewport must follow it, or taps land in the wrong place.
  if (width > 0 && height > 0 &&
      (director_.frame_size().width != static_cast<float>(width) ||
       director_.frame_size().height != static_cast<float>(height))) {
    director_.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
  }
}

// A host may report life-cycle changes before its surface exists; there is nothing to stop yet.
void Game::on_background() {
  if (app_) app_->application_did_enter_background();
}

void Game::on_foreground() {
  if (app_) app_->application_will_enter_foreground();
}

std::vector<std::string> asset_names() {
  using NameSource = std::vector<std::string> (*)();
  constexpr NameSource kSources[] = {app_asset_names, menu_asset_names, search_level_asset_names, finale_asset_names};
  std::vector<std::string> names;
  for (NameSource source : kSources) {
    std::vector<std::string> more = source();
    names.insert(names.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace dusk::game
