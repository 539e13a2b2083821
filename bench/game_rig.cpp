#include "bench/game_rig.h"

#include <fstream>

#include "game/app/progress.h"

namespace dusk::bench {

GameRig::GameRig(Renderer& renderer, std::uint32_t seed, std::string assets_dir) : random_(seed) {
  // Every run is a fresh process as far as the game's global progress words go.
  game::reset_progress();
  director_ =
      std::make_unique<Director>(Services{renderer, audio_, store_, host_, log_, random_, std::move(assets_dir)});
  game_ = std::make_unique<game::Game>(*director_);
  game_->native_init(surface_w_, surface_h_);
}

GameRig::~GameRig() {
  game_.reset();
  director_.reset();
  game::reset_progress();
}

void GameRig::frames(int n) {
  for (int i = 0; i < n; ++i) {
    ++frame_count_;
    director_->main_loop(kFrame);
    if (after_frame) after_frame();
  }
}

void GameRig::touch(int phase, float x, float y) {
  // Design points to view pixels of the surface, as the headless host delivers them.
  const Vec2 view{x * static_cast<float>(surface_w_) / 1024.0f,
                  static_cast<float>(surface_h_) - y * static_cast<float>(surface_h_) / 768.0f};
  const std::vector<Touch> t{{0, view}};
  switch (phase) {
    case 0:
      director_->touches_began(t);
      break;
    case 1:
      director_->touches_moved(t);
      break;
    default:
      director_->touches_ended(t);
      break;
  }
}

void GameRig::tap(float x, float y) {
  touch(0, x, y);
  touch(2, x, y);
}

void GameRig::surface(int width, int height) {
  surface_w_ = width;
  surface_h_ = height;
  game_->native_init(width, height);
}

Layer* GameRig::layer() const {
  Scene* s = director_->running_scene();
  return s ? s->layer() : nullptr;
}

bool GameRig::run(const std::vector<headless::Command>& commands) {
  return headless::play_commands(*this, commands, [](headless::Command::Kind) {});
}

std::vector<headless::Command> load_replay(std::string_view name, std::string* error) {
  const std::string path = std::string(DUSK_REPLAY_DIR) + "/" + std::string(name);
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return {};
  }
  headless::ScriptError e;
  auto commands = headless::parse_script(in, &e);
  if (!commands) {
    *error = path + ": " + e.message;
    return {};
  }
  return *commands;
}

}  // namespace dusk::bench
